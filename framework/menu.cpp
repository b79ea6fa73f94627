/*
 * Ties menu handles to the CMenu objects that hold them, through one shared map. Attach, which
 * both create calls go through, adds an entry; Detach, which DestroyMenu goes through, removes it.
 * The static lookups read that map, by handle or by searching the menus for an item.
 */
#include "framework/menu.h"

#include <map>

namespace {

std::map<HMENU, CMenu*>& Permanent()
{
    static std::map<HMENU, CMenu*> map;
    return map;
}

bool HasItem(HMENU menu, UINT id, ULONG_PTR data, int depth)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_DATA | MIIM_SUBMENU;
        if (!::GetMenuItemInfoA(menu, (UINT)i, TRUE, &info))
            continue;
        if (info.wID == id && info.dwItemData == data)
            return true;
        if (info.hSubMenu && depth < 8 && HasItem(info.hSubMenu, id, data, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::Attach(HMENU menu)
{
    if (!menu || m_hMenu)
        return FALSE;
    m_hMenu = menu;
    Permanent()[menu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    if (menu) {
        auto it = Permanent().find(menu);
        // If another object attached the same handle later, the entry is that object's and must
        // stay.
        if (it != Permanent().end() && it->second == this)
            Permanent().erase(it);
    }
    m_hMenu = NULL;
    return menu;
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first drops the map entry before Windows frees the handle and can reuse its value.
    HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

CMenu* CMenu::FromHandlePermanent(HMENU menu)
{
    auto it = Permanent().find(menu);
    return it == Permanent().end() ? nullptr : it->second;
}

CMenu* CMenu::FindOwnerOfItem(UINT id, ULONG_PTR data)
{
    // The menu's own items first, so that a skinned sub-menu answers for its items, not its parent.
    for (int depth : {8, 0}) {
        for (auto& entry : Permanent()) {
            // Starting at depth 8 already meets HasItem's limit, so the first pass sees direct
            // items only; starting at 0 reaches eight levels of sub-menus.
            if (HasItem(entry.first, id, data, depth))
                return entry.second;
        }
    }
    return nullptr;
}
