#pragma once
// CListCtrl: a list-view control (report view for the tool windows' frame lists). Index results are -1 on
// failure.
#include "framework/str.h"
#include "framework/wnd.h"

#include <commctrl.h>

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // An owner-drawn list measures its rows (WM_MEASUREITEM) again only when its size changes: this tells it
    // the size it has, so a new row height takes effect.
    void RemeasureRows();

    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnWidth(int column) const { return (int)::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, (WPARAM)column, 0); }
    BOOL SetColumnWidth(int column, int width) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, (WPARAM)column, MAKELPARAM(width, 0)); }
    // The heading of a column (empty when there is none).
    CString GetColumnText(int column) const;
    DWORD GetExtendedStyle() const { return (DWORD)::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
    DWORD SetExtendedStyle(DWORD style) { return (DWORD)::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)style); }

    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
    int InsertItem(int index, LPCSTR text);
    BOOL SetItemText(int index, int subItem, LPCSTR text);
    CString GetItemText(int index, int subItem) const;
    BOOL DeleteAllItems() { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0); }
    BOOL EnsureVisible(int index, BOOL partialOk) { return (BOOL)::SendMessageA(m_hWnd, LVM_ENSUREVISIBLE, (WPARAM)index, partialOk); }

    // Further insert forms (the item's fields as LVITEM has them).
    int InsertItem(int index, LPCSTR text, int image);
    int InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM data);
    int InsertItem(const LVITEMA* item) { return (int)::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, (LPARAM)item); }
    BOOL DeleteItem(int index) { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETEITEM, (WPARAM)index, 0); }
    // The item's text into a buffer of `size` bytes; the length copied.
    int GetItemText(int index, int subItem, LPSTR buffer, int size) const;

    // State: LVIS_xxx bits; the check state is state image 2 (checked) or 1 (unchecked).
    UINT GetItemState(int index, UINT mask) const { return (UINT)::SendMessageA(m_hWnd, LVM_GETITEMSTATE, (WPARAM)index, (LPARAM)mask); }
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL GetCheck(int index) const { return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    BOOL SetCheck(int index, BOOL check = TRUE) { return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
    int GetSelectionMark() const { return (int)::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0); }
    int SetSelectionMark(int index) { return (int)::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, (LPARAM)index); }
    int GetNextItem(int start, int flags) const { return (int)::SendMessageA(m_hWnd, LVM_GETNEXTITEM, (WPARAM)start, MAKELPARAM(flags, 0)); }

    // Geometry (LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL).
    BOOL GetItemRect(int index, LPRECT rect, UINT area) const;
    BOOL GetSubItemRect(int index, int subItem, int area, LPRECT rect) const;
    int SubItemHitTest(LVHITTESTINFO* info) const { return (int)::SendMessageA(m_hWnd, LVM_SUBITEMHITTEST, 0, (LPARAM)info); }
    HWND GetHeaderWnd() const { return (HWND)::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0); }
    BOOL Scroll(SIZE size) { return (BOOL)::SendMessageA(m_hWnd, LVM_SCROLL, (WPARAM)size.cx, (LPARAM)size.cy); }

    // The item's 32-bit application value (LVITEM's lParam); 0 for a missing item.
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL DeleteColumn(int column) { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETECOLUMN, (WPARAM)column, 0); }
    // The list view compares the items' application values with compare(value1, value2, data).
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) { return (BOOL)::SendMessageA(m_hWnd, LVM_SORTITEMS, (WPARAM)data, (LPARAM)compare); }
    int FindItem(LVFINDINFOA* find, int start = -1) const { return (int)::SendMessageA(m_hWnd, LVM_FINDITEMA, (WPARAM)start, (LPARAM)find); }
    COLORREF GetTextBkColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0); }
    COLORREF GetTextColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETTEXTCOLOR, 0, 0); }
    BOOL SetTextBkColor(COLORREF colour) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETTEXTBKCOLOR, 0, (LPARAM)colour); }
    BOOL SetTextColor(COLORREF colour) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETTEXTCOLOR, 0, (LPARAM)colour); }
    BOOL RedrawItems(int first, int last) { return (BOOL)::SendMessageA(m_hWnd, LVM_REDRAWITEMS, (WPARAM)first, (LPARAM)last); }
};
