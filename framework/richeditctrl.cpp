/*
 * Creates a rich edit window once its library is loaded, and reads text, formats and the OLE
 * interface from it by messages.
 */
#include "framework/richeditctrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::LoadLibrary()
{
    // The static runs the load once and remembers the outcome, failure included. The module is not
    // freed, as the window class lives in it.
    static HMODULE module = ::LoadLibraryA("riched20.dll");
    return module != NULL;
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!LoadLibrary())
        return FALSE;
    return CWnd::Create(RICHEDIT_CLASSA, NULL, style, rect, parent, id);
}

void CRichEditCtrl::SetSel(long start, long end)
{
    CHARRANGE range = {start, end};
    SetSel(range);
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE range = {0, 0};
    GetSel(range);
    return GetTextRange(range.cpMin, range.cpMax);
}

CString CRichEditCtrl::GetTextRange(long start, long end) const
{
    // An empty selection ends here with an empty string.
    if (end <= start)
        return CString();
    // Two bytes per character at most (GBK), and the terminator.
    std::vector<char> buffer((size_t)(end - start) * 2 + 2, '\0');
    TEXTRANGEA range = {{start, end}, buffer.data()};
    ::SendMessageA(m_hWnd, EM_GETTEXTRANGE, 0, (LPARAM)&range);
    return CString(buffer.data());
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2A& format) const
{
    // The control reads cbSize to tell which structure version it was given, so it is set before
    // the message.
    format.cbSize = sizeof format;
    return (DWORD)::SendMessageA(m_hWnd, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
}

IRichEditOle* CRichEditCtrl::GetIRichEditOle() const
{
    // The control adds a reference for the caller, who must release it; NULL means that no
    // interface was given.
    IRichEditOle* ole = NULL;
    ::SendMessageA(m_hWnd, EM_GETOLEINTERFACE, 0, (LPARAM)&ole);
    return ole;
}
