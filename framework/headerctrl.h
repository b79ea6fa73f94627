/*
 * Turns calls on a header control into HDM messages sent straight to m_hWnd, with the control's
 * answer cast back to the caller's type. No item state is kept here, so a window has to exist
 * before the calls mean anything.
 */
#pragma once
// CHeaderCtrl: a header control (the column header of a report list, or one of its own).
#include "framework/wnd.h"

#include <commctrl.h>

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0); }
    BOOL GetItemRect(int index, LPRECT rect) const { return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMRECT, (WPARAM)index, (LPARAM)rect); }
    // The caller sets item->mask first, since it tells the control which fields to fill.
    BOOL GetItem(int index, HDITEMA* item) const { return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMA, (WPARAM)index, (LPARAM)item); }
    BOOL SetItem(int index, HDITEMA* item) { return (BOOL)::SendMessageA(m_hWnd, HDM_SETITEMA, (WPARAM)index, (LPARAM)item); }
    int InsertItem(int index, HDITEMA* item) { return (int)::SendMessageA(m_hWnd, HDM_INSERTITEMA, (WPARAM)index, (LPARAM)item); }
    BOOL Layout(HDLAYOUT* layout) { return (BOOL)::SendMessageA(m_hWnd, HDM_LAYOUT, 0, (LPARAM)layout); }
};
