/*
 * Declares the tab control wrapper, whose short methods send a single message to m_hWnd and return
 * its raw answer, so the window has to exist first.
 */
#pragma once
// CTabCtrl: a tab control.
#include "framework/wnd.h"

#include <commctrl.h>

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0); }
    // The new item's index, or -1.
    int InsertItem(int index, LPCSTR text);
    BOOL DeleteItem(int index) { return (BOOL)::SendMessageA(m_hWnd, TCM_DELETEITEM, (WPARAM)index, 0); }
    BOOL DeleteAllItems() { return (BOOL)::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0); }
    // -1 when no tab is selected.
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0); }
    // Returns the index selected before, or -1. A selection made this way sends no TCN_SELCHANGE
    // to the parent.
    int SetCurSel(int index) { return (int)::SendMessageA(m_hWnd, TCM_SETCURSEL, (WPARAM)index, 0); }
    BOOL GetItemRect(int index, LPRECT rect) const { return (BOOL)::SendMessageA(m_hWnd, TCM_GETITEMRECT, (WPARAM)index, (LPARAM)rect); }
    // The fixed item size (TCS_FIXEDWIDTH); returns the previous one.
    CSize SetItemSize(CSize size);
};
