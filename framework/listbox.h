/*
 * Wraps a list box window: the inline methods each send LB messages to m_hWnd and keep no copy of
 * the items, so indexes are valid only until the next insertion or deletion. The four virtual item
 * handlers work the other way, from the control to the class: OnChildNotify receives the messages
 * its parent reflects, and a derived class overrides the handlers to draw, measure, compare or
 * clean up its items.
 */
#pragma once
// CListBox: a list box. Owner-drawn list boxes are drawn and measured by DrawItem / MeasureItem,
// reached through the parent's reflected WM_DRAWITEM / WM_MEASUREITEM.
#include "framework/str.h"
#include "framework/wnd.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Index results are LB_ERR (-1) on failure.
    int GetCount() const { return (int)::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0); }
    int SetCurSel(int index) { return (int)::SendMessageA(m_hWnd, LB_SETCURSEL, (WPARAM)index, 0); }
    // Positive when selected, 0 when not, and LB_ERR on failure, so a plain truth test would count
    // a failure as selected.
    int GetSel(int index) const { return (int)::SendMessageA(m_hWnd, LB_GETSEL, (WPARAM)index, 0); }
    // The flag travels in wParam and the index in lParam, the reverse of most calls here. It is
    // meant for multiple-selection boxes, where index -1 applies to every item.
    int SetSel(int index, BOOL select = TRUE) { return (int)::SendMessageA(m_hWnd, LB_SETSEL, select, index); }
    int GetSelCount() const { return (int)::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0); }
    // items must have room for maxItems ints.
    int GetSelItems(int maxItems, LPINT items) const { return (int)::SendMessageA(m_hWnd, LB_GETSELITEMS, (WPARAM)maxItems, (LPARAM)items); }
    // In a box with LBS_SORT the new item may land anywhere, so use the returned index;
    // InsertString does not sort.
    int AddString(LPCSTR text) { return (int)::SendMessageA(m_hWnd, LB_ADDSTRING, 0, (LPARAM)text); }
    int InsertString(int index, LPCSTR text) { return (int)::SendMessageA(m_hWnd, LB_INSERTSTRING, (WPARAM)index, (LPARAM)text); }
    // Returns the number of items left, not an index.
    int DeleteString(UINT index) { return (int)::SendMessageA(m_hWnd, LB_DELETESTRING, index, 0); }
    void ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
    // The buffer needs GetTextLen(index) + 1 bytes, as the length leaves out the terminating null.
    int GetText(int index, LPSTR buffer) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXT, (WPARAM)index, (LPARAM)buffer); }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXTLEN, (WPARAM)index, 0); }
    // Matches the start of an item's text. The search wraps around at the end, and startAfter -1
    // covers the whole list from the top.
    int FindString(int startAfter, LPCSTR text) const { return (int)::SendMessageA(m_hWnd, LB_FINDSTRING, (WPARAM)startAfter, (LPARAM)text); }
    int FindStringExact(int startAfter, LPCSTR text) const { return (int)::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, (WPARAM)startAfter, (LPARAM)text); }
    int SelectString(int startAfter, LPCSTR text) { return (int)::SendMessageA(m_hWnd, LB_SELECTSTRING, (WPARAM)startAfter, (LPARAM)text); }
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)::SendMessageA(m_hWnd, LB_GETITEMDATA, (WPARAM)index, 0); }
    int SetItemData(int index, DWORD_PTR data) { return (int)::SendMessageA(m_hWnd, LB_SETITEMDATA, (WPARAM)index, (LPARAM)data); }
    // A failed lookup gives LB_ERR cast to a pointer, not NULL.
    void* GetItemDataPtr(int index) const { return (void*)GetItemData(index); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, (DWORD_PTR)data); }
    int GetItemHeight(int index) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, (WPARAM)index, 0); }
    int SetItemHeight(int index, UINT height) { return (int)::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, (WPARAM)index, height); }
    int GetItemRect(int index, LPRECT rect) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMRECT, (WPARAM)index, (LPARAM)rect); }
    int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int index) { return (int)::SendMessageA(m_hWnd, LB_SETTOPINDEX, (WPARAM)index, 0); }
    void SetHorizontalExtent(int extent) { ::SendMessageA(m_hWnd, LB_SETHORIZONTALEXTENT, (WPARAM)extent, 0); }
    // Index of the item at a client point; outside is TRUE when the point lies past the last item.
    UINT ItemFromPoint(POINT pt, BOOL& outside) const;

    // Owner drawing (defaults: nothing; CompareItem 0).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT cis);
    // Called about an item that is going away, to free what belongs to it; DeleteString is what
    // removes one.
    virtual void DeleteItem(LPDELETEITEMSTRUCT dis);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
