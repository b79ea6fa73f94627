/*
 * Creates the list box window, copies item text into strings and routes owner-draw messages.
 * OnChildNotify offers a message to ReflectOwnerDrawnItem first and passes it to CWnd only when
 * that declines.
 */
#include "framework/listbox.h"
#include "framework/owneritems.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("LISTBOX", NULL, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const
{
    const int length = GetTextLen(index);
    if (length == LB_ERR) {
        text.Empty();
        return;
    }
    // The text can still fail after its length was read; the buffer is then released with length
    // 0, not -1.
    const int n = GetText(index, text.GetBuffer(length));
    text.ReleaseBuffer(n == LB_ERR ? 0 : n);
}

UINT CListBox::ItemFromPoint(POINT pt, BOOL& outside) const
{
    // The answer packs two 16-bit values: the nearest item's index low, the outside flag high.
    const DWORD result = (DWORD)::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    outside = HIWORD(result) != 0;
    return LOWORD(result);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (ReflectOwnerDrawnItem(*this, message, wParam, lParam, result))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}
