/*
 * Fills the structures that the list view's messages expect and reads the answers back, for
 * columns, items, text, state, rectangles and application values. Each structure starts zeroed,
 * and where it has a mask, only the fields named there are used by the control. The CString
 * getters go through fixed local buffers, so long text comes back cut short.
 */
#include "framework/listctrl.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxInitCommonControls();
    return CWnd::Create(WC_LISTVIEWA, NULL, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width)
{
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    col.fmt = format;
    col.pszText = (LPSTR)heading;
    col.iSubItem = column;
    // A negative width, the default, leaves LVCF_WIDTH out of the mask, so the control chooses the
    // width itself.
    if (width >= 0) {
        col.mask |= LVCF_WIDTH;
        col.cx = width;
    }
    return (int)::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, (WPARAM)column, (LPARAM)&col);
}

CString CListCtrl::GetColumnText(int column) const
{
    char text[256] = {};
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT;
    col.pszText = text;
    // At most 255 characters and the terminating null fit.
    col.cchTextMax = sizeof text;
    if (!::SendMessageA(m_hWnd, LVM_GETCOLUMNA, (WPARAM)column, (LPARAM)&col))
        return CString();
    return CString(text);
}

int CListCtrl::InsertItem(int index, LPCSTR text)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = (LPSTR)text;
    return (int)::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, (LPARAM)&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text)
{
    // This message takes the item index in wParam and needs no mask; only the subitem and the text
    // are read from the structure.
    LVITEMA item = {};
    item.iSubItem = subItem;
    item.pszText = (LPSTR)text;
    return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, (WPARAM)index, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    char text[512] = {};
    LVITEMA item = {};
    item.iSubItem = subItem;
    item.pszText = text;
    // Room for 511 characters; the overload with a caller's buffer can fetch more.
    item.cchTextMax = sizeof text;
    ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, (WPARAM)index, (LPARAM)&item);
    return CString(text);
}

int CListCtrl::InsertItem(int index, LPCSTR text, int image)
{
    // The state and data zeros are placeholders, ignored because the mask names only text and
    // image.
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM data)
{
    LVITEMA item = {};
    item.mask = mask;
    item.iItem = index;
    item.pszText = (LPSTR)text;
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = data;
    return InsertItem(&item);
}

int CListCtrl::GetItemText(int index, int subItem, LPSTR buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    // Leaves an empty string in the buffer if the control writes nothing, as for a missing item.
    buffer[0] = '\0';
    LVITEMA item = {};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = size;
    return (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, (WPARAM)index, (LPARAM)&item);
}

// Only the bits in mask change. SetCheck(3) arrives here with state 0x2000 and mask 0xF000, so the
// selection and focus bits of item 3 stay as they were.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMA item = {};
    item.state = state;
    item.stateMask = mask;
    return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMSTATE, (WPARAM)index, (LPARAM)&item);
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT area) const
{
    // rect is input as well as output: the control reads the wanted area from left before it
    // overwrites the rectangle.
    rect->left = (LONG)area;
    return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMRECT, (WPARAM)index, (LPARAM)rect);
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int area, LPRECT rect) const
{
    // Here two inputs travel in the rectangle: top holds the one-based subitem and left the area,
    // so subitem 2 with LVIR_BOUNDS sends top = 2, left = 0.
    rect->top = subItem;
    rect->left = area;
    return (BOOL)::SendMessageA(m_hWnd, LVM_GETSUBITEMRECT, (WPARAM)index, (LPARAM)rect);
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = (LPARAM)data;
    return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMA, 0, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A missing item and a stored value of 0 look the same to the caller.
    if (!::SendMessageA(m_hWnd, LVM_GETITEMA, 0, (LPARAM)&item))
        return 0;
    return (DWORD_PTR)item.lParam;
}

void CListCtrl::RemeasureRows()
{
    if (!m_hWnd)
        return;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    WINDOWPOS pos = {};
    pos.hwnd = m_hWnd;
    pos.cx = rc.right - rc.left;
    pos.cy = rc.bottom - rc.top;
    // SWP_NOSIZE is left out on purpose of the message: the control sees a size change although cx
    // and cy are its present size. SWP_NOMOVE makes the zero x and y irrelevant, and the window
    // itself is not moved or resized.
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    ::SendMessageA(m_hWnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
}
