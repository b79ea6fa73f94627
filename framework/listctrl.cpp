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
    item.cchTextMax = sizeof text;
    ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, (WPARAM)index, (LPARAM)&item);
    return CString(text);
}
