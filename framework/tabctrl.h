#pragma once
// CTabCtrl: a tab control. An owner-drawn tab control (TCS_OWNERDRAWFIXED) draws its tabs in DrawItem,
// reached through the parent's reflected WM_DRAWITEM. Index results are -1 on failure.
#include "framework/size.h"
#include "framework/wnd.h"

#include <commctrl.h>

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0); }
    // A tab with this label at `index` (appended when past the end); the new tab's index.
    int InsertItem(int index, LPCSTR label);
    BOOL GetItem(int index, TCITEMA* item) const { return (BOOL)::SendMessageA(m_hWnd, TCM_GETITEMA, (WPARAM)index, (LPARAM)item); }
    BOOL SetItem(int index, TCITEMA* item) { return (BOOL)::SendMessageA(m_hWnd, TCM_SETITEMA, (WPARAM)index, (LPARAM)item); }
    BOOL DeleteItem(int index) { return (BOOL)::SendMessageA(m_hWnd, TCM_DELETEITEM, (WPARAM)index, 0); }
    BOOL DeleteAllItems() { return (BOOL)::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0); }
    // The previous selection (-1 when there was none or the index is not a tab).
    int SetCurSel(int index) { return (int)::SendMessageA(m_hWnd, TCM_SETCURSEL, (WPARAM)index, 0); }
    BOOL GetItemRect(int index, LPRECT rect) const { return (BOOL)::SendMessageA(m_hWnd, TCM_GETITEMRECT, (WPARAM)index, (LPARAM)rect); }
    CSize SetItemSize(CSize size);
    // larger: the window rectangle for a display area; otherwise the display area of a window rectangle.
    void AdjustRect(BOOL larger, LPRECT rect) { ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, larger, (LPARAM)rect); }
    int HitTest(TCHITTESTINFO* info) const { return (int)::SendMessageA(m_hWnd, TCM_HITTEST, 0, (LPARAM)info); }

    // Owner drawing (default: nothing).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
