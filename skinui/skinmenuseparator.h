#pragma once
// CSkinMenuSeparator: the record of a separator of a skinned menu.
#include "skinui/skinmenuitem.h"

class CSkinMenuSeparator : public CSkinMenuItem {
public:
    CSkinMenuSeparator() : CSkinMenuItem(TypeSeparator) {}
};
