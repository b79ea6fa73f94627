#pragma once
// CMenu: a menu handle with owner-drawn item hooks. A CMenu that created or attached a menu is its
// permanent object: a window whose owner-drawn menu items need measuring or drawing (WM_MEASUREITEM /
// WM_DRAWITEM with ODT_MENU) hands them to that object's MeasureItem / DrawItem (see CWnd::OnDrawItem).
// The object destroys the menu it holds when it is destroyed. GUI thread only.
#include <windows.h>

class CMenu {
public:
    CMenu() : m_hMenu(NULL) {}
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();
    operator HMENU() const { return m_hMenu; }

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR item = NULL)
    {
        return ::AppendMenuA(m_hMenu, flags, id, item);
    }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR item = NULL)
    {
        return ::InsertMenuA(m_hMenu, position, flags, id, item);
    }
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    UINT CheckMenuItem(UINT id, UINT check) { return (UINT)::CheckMenuItem(m_hMenu, id, check); }
    UINT EnableMenuItem(UINT id, UINT enable) { return (UINT)::EnableMenuItem(m_hMenu, id, enable); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, HWND owner, LPCRECT rect = NULL)
    {
        return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner, rect);
    }

    // Owner-drawn items; the base draws and measures nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

    // The object that holds the menu, or null.
    static CMenu* FromHandlePermanent(HMENU menu);
    // The object holding a menu (sub-menus searched too) that has an owner-drawn item with this id and item
    // data: what WM_MEASUREITEM, which names no menu, is for. Null when none.
    static CMenu* FindOwnerOfItem(UINT id, ULONG_PTR data);

    HMENU m_hMenu;
};
