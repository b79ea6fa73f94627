#pragma once
// CSkinEdit: a native edit whose frame is a picture painted in the non-client area (normal, and hot while
// the mouse is over it), with an optional icon at the right end of the frame that acts as a small button
// (a click posts WM_COMMAND with the edit's id and code 0 to the parent), and a grey default text shown
// while the edit is empty and has no focus. While the default text shows, the window text IS that text
// (callers compare with it to treat the edit as empty) and a password edit shows it unmasked.
//
// Text area: 3 pixels in from the left, top and right and 1 from the bottom of the window (inside the
// window's own border, if any); with an icon, the client inset (x, y) and the icon's width instead.
// Colours: the default text colour while the default text shows, else the normal text colour; the
// background colour (white unless set) behind the text.
//
// Description ("Edit"; "MulitiEdit" makes a CMultiSkinEdit): attributes "defaulttext" (shown at once),
// "iconimage", "passwordchar", "clientpos" (x,y), "handcur" ("true": hand cursor over the icon),
// "scrollimage", and the common ones of iskincontrol.h; child elements "bknormalimg" and "bkhotimg" with
// "value" (picture path) and then "ninepart" (left,top,right,bottom).
// Pictures come from the render manager's cache and are given back when the window is destroyed.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

class CImageEx;

class CSkinEdit : public CEdit, public ISkinControl {
    DECLARE_DYNAMIC(CSkinEdit)
public:
    CSkinEdit();
    ~CSkinEdit() override;

    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // A bordered edit (WS_EX_CLIENTEDGE) with WS_CHILD, WS_VISIBLE, WS_TABSTOP and ES_AUTOHSCROLL added.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    // Frame pictures; insets (may be null) are the nine-part borders. TRUE when the path gave a picture.
    BOOL SetBkNormalImage(LPCSTR path, const RECT* insets);
    BOOL SetBkHotImage(LPCSTR path, const RECT* insets);
    // The icon also sets whether the hand cursor shows over it.
    BOOL SetIconImage(LPCSTR path, bool handCursor);
    void SetHandCursor(bool hand) { m_handCursor = hand; }
    // Stores the default text; nothing is shown until ShowDefaultText or the edit loses the focus empty.
    void SetDefaultText(LPCSTR text);
    const CString& GetDefaultText() const { return m_defaultText; }
    void ShowDefaultText(BOOL show);
    BOOL IsDefaultTextShown() const { return m_defaultTextShown; }
    void SetClientInset(int x, int y) { m_clientInset = CPoint(x, y); }

    BOOL IsHover() const { return m_hover; }
    // The icon's rectangle in screen coordinates (empty width without an icon).
    CRect GetIconRect() const;

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    void OnChildElement(CXmlNode* node) override;
    BOOL Create(CWnd* parent) override;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Gives the new window the default font and makes it the owner window.
    BOOL FinishCreate();

    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonUp(UINT hitTest, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CImageEx* m_normalImage;
    CImageEx* m_hotImage;
    CImageEx* m_iconImage;
    BOOL m_pressed;
    BOOL m_hover;
    BOOL m_tracking;
    int m_iconWidth;
    bool m_handCursor;
    CString m_defaultText;
    BOOL m_defaultTextShown;
    char m_passwordChar;  // the password character to restore when the default text goes
    CPoint m_clientInset;

private:
    void Redraw();
    void PaintFrame();
    bool OverIcon() const;
    // Sets the window text as the default-text logic does (not taken for a caller's text).
    void SetOwnText(LPCSTR text);

    HBRUSH m_bkBrush;
    COLORREF m_bkBrushColor;
    bool m_settingOwnText;
};
