#include "skinui/skincombobox_edit.h"

BEGIN_MESSAGE_MAP(CSkinComboBox_Edit, CEdit)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSkinComboBox_Edit::CSkinComboBox_Edit()
    : m_owner(NULL), m_tracking(FALSE), m_defaultTextShown(FALSE), m_bkBrush(NULL), m_bkBrushColor(0),
      m_settingOwnText(false)
{
}

CSkinComboBox_Edit::~CSkinComboBox_Edit() {}

void CSkinComboBox_Edit::SetOwnText(LPCSTR text)
{
    m_settingOwnText = true;
    ::SetWindowTextA(m_hWnd, text);
    m_settingOwnText = false;
}

void CSkinComboBox_Edit::ShowDefaultText(BOOL show)
{
    show = show ? TRUE : FALSE;
    if (show == m_defaultTextShown || !m_hWnd)
        return;
    m_defaultTextShown = show;
    SetOwnText(show ? (LPCSTR)m_defaultText : "");
}

void CSkinComboBox_Edit::ClearSelection()
{
    if (m_hWnd)
        CEdit::DefWindowProc(EM_SETSEL, 0, 0);
}

LRESULT CSkinComboBox_Edit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EM_SETSEL && IsReadOnly())
        return 1;
    if (message == WM_SETTEXT && m_defaultTextShown && !m_settingOwnText) {
        // A text from the box (a chosen item, the caller's SetWindowText) ends the default text, or the
        // next focus would wipe it; an empty one keeps the default text on show.
        LPCSTR text = (LPCSTR)lParam;
        if (!text || !*text)
            return TRUE;
        m_defaultTextShown = FALSE;
    }
    return CEdit::DefWindowProc(message, wParam, lParam);
}

BOOL CSkinComboBox_Edit::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSkinComboBox_Edit::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_tracking) {
        m_tracking = TRUE;
        TrackMouseLeave(m_hWnd);
        if (::IsWindow(m_owner))
            ::SendMessageA(m_owner, WM_SKINCOMBO_EDITENTER, 0, 0);
    }
    CEdit::OnMouseMove(flags, point);
}

void CSkinComboBox_Edit::OnMouseLeave()
{
    m_tracking = FALSE;
    if (::IsWindow(m_owner))
        ::SendMessageA(m_owner, WM_SKINCOMBO_EDITLEAVE, 0, 0);
    Default();
}

void CSkinComboBox_Edit::OnSetFocus(CWnd* oldWnd)
{
    CEdit::OnSetFocus(oldWnd);
    if (m_defaultTextShown) {
        m_defaultTextShown = FALSE;
        SetOwnText("");
    }
    if (!IsReadOnly())
        return;
    ::HideCaret(m_hWnd);
    // A read-only part hands the focus back, except to its own box and drop list: the box passes its focus
    // on to the edit part, and the two would pass it back and forth for ever.
    HWND old = oldWnd ? oldWnd->GetSafeHwnd() : NULL;
    if (old && ::IsWindow(old) && old != m_owner && ::GetWindow(old, GW_OWNER) != m_owner &&
        ::GetParent(old) != m_owner)
        ::SetFocus(old);
}

void CSkinComboBox_Edit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    if (GetWindowTextLength() == 0 && !m_defaultText.IsEmpty())
        ShowDefaultText(TRUE);
}

void CSkinComboBox_Edit::OnLButtonDown(UINT flags, CPoint point)
{
    if (IsReadOnly()) {
        if (::IsWindow(m_owner))
            ::SendMessageA(m_owner, WM_LBUTTONDOWN, 0, 0);
        return;
    }
    CEdit::OnLButtonDown(flags, point);
}

void CSkinComboBox_Edit::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (IsReadOnly())
        return;
    CEdit::OnLButtonDblClk(flags, point);
}

BOOL CSkinComboBox_Edit::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (IsReadOnly()) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        return TRUE;
    }
    return CEdit::OnSetCursor(wnd, hitTest, message);
}

HBRUSH CSkinComboBox_Edit::CtlColor(CDC* dc, UINT)
{
    dc->SetBkMode(TRANSPARENT);
    COLORREF text = IsReadOnly() ? m_readOnlyTextColor : m_normalTextColor;
    if (m_defaultTextShown)
        text = m_defaultTextColor;
    dc->SetTextColor(text);
    // A brush of the background colour, white included: the value 5 as a brush would be painted as system
    // colour 4 (the menu colour), which is not white on every system.
    if (!m_bkBrush || m_bkBrushColor != m_bkColor) {
        if (m_bkBrush)
            ::DeleteObject(m_bkBrush);
        m_bkBrush = ::CreateSolidBrush(m_bkColor);
        m_bkBrushColor = m_bkColor;
    }
    return m_bkBrush;
}

void CSkinComboBox_Edit::OnDestroy()
{
    CEdit::OnDestroy();
    if (m_bkBrush) {
        ::DeleteObject(m_bkBrush);
        m_bkBrush = NULL;
    }
    m_tracking = FALSE;
}
