/*
 * Implements the edit control calls that need more than one plain message, on top of the system's
 * EDIT window class.
 */
#include "framework/edit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("EDIT", NULL, style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    ::SendMessageA(m_hWnd, EM_SETSEL, (WPARAM)start, end);
    if (!noScroll)
        ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}

void CEdit::GetSel(int& start, int& end) const
{
    // The message writes 32-bit positions through these pointers, which avoids the 16-bit limit of
    // its packed return value.
    DWORD s = 0, e = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    start = (int)s;
    end = (int)e;
}

int CEdit::GetLine(int index, LPSTR buffer, int maxLength) const
{
    if (!buffer || maxLength < 2)
        return 0;  // the message needs room for its length word
    *(WORD*)buffer = (WORD)(maxLength > 0xFFFF ? 0xFFFF : maxLength);
    return (int)::SendMessageA(m_hWnd, EM_GETLINE, (WPARAM)index, (LPARAM)buffer);
}
