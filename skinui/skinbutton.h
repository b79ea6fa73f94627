#pragma once
// CSkinButton: an image button. A native button underneath keeps its own behaviour (capture, BN_CLICKED to
// the parent, automatic check and radio toggling); the skin paints it completely, off screen, as one of five
// types, following hover, the left button, the focus and the check state:
//   0 push   state picture (pushed > hot > focused > normal, no fall-back) stretched over the button, then
//            icon and/or text centred (text in the selected colour under the mouse); moved 1 pixel when pressed
//   1 check  box picture (tick or check, hot or normal) at the left, text 4 pixels right of it
//   2 radio  as check
//   3 icon   pushed or hot picture drawn in nine parts behind icon and/or text (the window's own font)
//   4 menu   pushed or hot picture behind an icon and a drop-down arrow at the right; opens its popup menu
// A menu button opens its menu, and a button with a "url" opens it (http:// and https:// only), when the
// left button is released over the button after being pressed on it.
//
// A push button draws its picture turned about the picture's centre by its rotation angle (degrees,
// clockwise on the screen; 0 at construction draws it unturned), as the pointers of a dial do.
//
// A new text or enabled state repaints the skin over the native button's own painting.
// Pictures come from the render manager's cache (paths relative to the program's folder, e.g.
// "res\\Button\\btn_close_normal.png") and are given back when the window is destroyed. Description
// attributes: "type" (push, check, radio, icon, menu), "normalimage", "hotimage", "pushedimage",
// "focusedimage", "checkimgnormal", "checkimghot", "checkimgtickn", "checkimgtickh", "iconimage",
// "menuimage", "size" (cx,cy), "checked" ("true" or not), "url", and the common ones of iskincontrol.h.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

class CImageEx;

class CSkinButton : public CButton, public ISkinControl {
    DECLARE_DYNAMIC(CSkinButton)
public:
    enum { TypePush = 0, TypeCheck = 1, TypeRadio = 2, TypeIcon = 3, TypeMenu = 4 };

    CSkinButton();
    ~CSkinButton() override;

    using CButton::Create;
    using ISkinControl::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // Types 1 and 2 add BS_AUTOCHECKBOX / BS_AUTORADIOBUTTON to the window's style (it must exist).
    void SetButtonType(int type);
    int GetButtonType() const { return m_type; }
    // Null paths are skipped; insets (may be null) go to every picture fetched. FALSE when a given path gave
    // no picture.
    BOOL SetBackImage(LPCSTR normal, LPCSTR hot, LPCSTR pushed, LPCSTR focused, const RECT* insets = NULL);
    // TRUE only when all four gave a picture.
    BOOL SetCheckImage(LPCSTR checkNormal, LPCSTR checkHot, LPCSTR tickNormal, LPCSTR tickHot);
    // Box size used when there is no check picture.
    void SetCheckSize(int cx, int cy);
    BOOL SetIconImage(LPCSTR path);
    BOOL SetMenuImage(LPCSTR path);
    // Sizes the window (and brings it to the top of its siblings).
    void SetSize(int cx, int cy);
    // Not owned: the caller keeps the menu alive while the button may open it.
    void SetPopupMenu(HMENU menu) { m_popupMenu = menu; }
    void SetToggleMode(bool toggle);
    void SetUrl(LPCSTR url) { m_url = url ? url : ""; }
    // The picture's turn at the next paint (the caller repaints).
    void SetRotation(int degrees) { m_rotation = degrees; }
    int GetRotation() const { return m_rotation; }
    const CString& GetUrl() const { return m_url; }

    BOOL IsHover() const { return m_hover; }
    BOOL IsPressed() const { return m_pressed; }
    BOOL IsFocused() const { return m_focused; }

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    BOOL Create(CWnd* parent) override;

    // An address the button may open: http:// or https:// (either case).
    static bool IsWebAddress(LPCSTR url);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Opens the button's address in the user's browser.
    virtual void OpenUrl(LPCSTR url);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CImageEx* m_normalImage;
    CImageEx* m_hotImage;
    CImageEx* m_pushedImage;
    CImageEx* m_focusedImage;
    CImageEx* m_checkNormalImage;
    CImageEx* m_checkHotImage;
    CImageEx* m_tickNormalImage;
    CImageEx* m_tickHotImage;
    CImageEx* m_menuImage;
    CImageEx* m_iconImage;
    BOOL m_focused;
    BOOL m_pressed;
    BOOL m_hover;
    BOOL m_tracking;
    int m_type;
    HMENU m_popupMenu;
    bool m_toggleMode;
    CString m_url;
    CSize m_checkSize;
    int m_rotation;

private:
    // The picture stretched over `rc` and turned by m_rotation about the rectangle's centre.
    void DrawRotated(CDC* dc, const CRect& rc, CImageEx* picture);
    void Redraw();
    void SetImage(CImageEx*& field, LPCSTR path);
    void ReleaseImages();
    void DrawPush(CDC* dc, CRect rc);
    void DrawCheck(CDC* dc, CRect rc);
    void DrawIcon(CDC* dc, CRect rc);
    void DrawMenu(CDC* dc, CRect rc);
    // Icon and text centred side by side (push and icon types).
    void DrawIconAndText(CDC* dc, const CRect& rc, const CString& text, HFONT font, COLORREF color);

    static bool s_toggleLatch;  // shared by all skinned buttons
};
