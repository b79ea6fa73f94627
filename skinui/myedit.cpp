/*
 * Runs the edit's own focus handling first, then notifies the parent, if any, synchronously.
 */
#include "skinui/myedit.h"

IMPLEMENT_DYNAMIC(CMyEdit, CEdit)

BEGIN_MESSAGE_MAP(CMyEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CMyEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, WM_EDIT_LOSTFOCUS, 0, 0);
}
