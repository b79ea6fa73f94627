/*
 * Creates a status bar and wraps its part and text messages.
 */
#include "framework/statusbarctrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

BOOL CStatusBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(STATUSCLASSNAMEA, NULL, style, rect, parent, id);
}

BOOL CStatusBarCtrl::SetParts(int count, const int* rightEdges)
{
    return (BOOL)::SendMessageA(m_hWnd, SB_SETPARTS, (WPARAM)count, (LPARAM)rightEdges);
}

int CStatusBarCtrl::GetParts(int count, int* rightEdges) const
{
    // The result is the bar's number of parts, while at most count edges are copied.
    return (int)::SendMessageA(m_hWnd, SB_GETPARTS, (WPARAM)count, (LPARAM)rightEdges);
}

BOOL CStatusBarCtrl::SetText(LPCSTR text, int part, int type)
{
    // The part index fills the low byte and the drawing type the bits above: part 2 with
    // SBT_NOBORDERS (0x0100) gives 0x0102.
    return (BOOL)::SendMessageA(m_hWnd, SB_SETTEXTA, (WPARAM)(part | type), (LPARAM)text);
}

CString CStatusBarCtrl::GetText(int part) const
{
    // The length may count characters, not bytes: room for two bytes each (GBK's widest).
    const int length = LOWORD(::SendMessageA(m_hWnd, SB_GETTEXTLENGTHA, (WPARAM)part, 0));
    // A length of 10 gives 22 bytes, which includes the terminator.
    std::vector<char> buffer(2 * (size_t)length + 2, 0);
    ::SendMessageA(m_hWnd, SB_GETTEXTA, (WPARAM)part, (LPARAM)buffer.data());
    return CString(buffer.data());
}
