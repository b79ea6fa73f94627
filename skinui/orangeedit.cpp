/*
 * The notice is sent, not posted, so the parent's handler finishes before OnKillFocus returns.
 */
#include "skinui/orangeedit.h"

IMPLEMENT_DYNAMIC(COrangeEdit, CEdit)

BEGIN_MESSAGE_MAP(COrangeEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void COrangeEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, WM_EDIT_LOSTFOCUS, 0, 0);
}
