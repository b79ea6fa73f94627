#pragma once
// CSkinMenuItem: the record a skinned menu keeps as the item data of each of its native items.
#include <windows.h>

class CSkinMenuItem {
public:
    enum { TypeString = 0, TypeSeparator = 1 };

    explicit CSkinMenuItem(UINT type) : m_type(type), m_subMenu(0) {}
    virtual ~CSkinMenuItem() {}

    UINT m_type;
    // Non-zero for an item that opens a sub-menu (the sub-menu's handle): such items get the skin's arrow.
    UINT_PTR m_subMenu;
};
