#pragma once
// CSkinComboBox_Edit: the edit part of a CSkinComboBox (the native combo box's own edit window, subclassed
// by the box). It tells the box when the mouse enters (0x401) and leaves (0x402), shows the box's default
// text while it is empty and unfocused, and, when read-only, turns every click into a click on the box
// (which opens or closes the drop list), shows the arrow cursor and never selects text.
// Colours: the default text colour while the default text shows, else the read-only text colour when
// read-only and the normal text colour otherwise; the background colour behind the text.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

// Private messages between a skinned combo box and its parts (and 0x405 to the box's parent).
enum {
    WM_SKINCOMBO_EDITENTER = WM_USER + 1,  // edit part -> box: the mouse entered the edit part
    WM_SKINCOMBO_EDITLEAVE = WM_USER + 2,  // edit part -> box: the mouse left the edit part
    WM_SKINCOMBO_LISTHIDDEN = WM_USER + 3, // list part -> box: the drop list was hidden
    WM_SKINCOMBO_LISTRBUTTONUP = WM_USER + 4,  // list part -> box (posted): wParam = item under the mouse or -1
    WM_SKINCOMBO_RBUTTONUP = WM_USER + 5,  // box -> its parent (posted): the same wParam and lParam
};

class CSkinComboBox_Edit : public CEdit, public ISkinControl {
public:
    CSkinComboBox_Edit();
    ~CSkinComboBox_Edit() override;

    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    void SetOwnerWnd(HWND owner) { m_owner = owner; }
    void SetDefaultText(LPCSTR text) { m_defaultText = text ? text : ""; }
    const CString& GetDefaultText() const { return m_defaultText; }
    BOOL IsDefaultTextShown() const { return m_defaultTextShown; }
    void ShowDefaultText(BOOL show);
    BOOL IsReadOnly() const { return m_hWnd && (GetStyle() & ES_READONLY) != 0; }
    // Caret to the start with nothing selected (past the read-only block on selections).
    void ClearSelection();

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    HWND m_owner;
    BOOL m_tracking;
    BOOL m_defaultTextShown;
    CString m_defaultText;

private:
    void SetOwnText(LPCSTR text);

    HBRUSH m_bkBrush;
    COLORREF m_bkBrushColor;
    bool m_settingOwnText;
};
