#pragma once
// CSkinMenuString: the record of a text item of a skinned menu: its text and its two icons (shared pictures
// of the render manager, given back by the menu).
#include "framework/framework.h"
#include "skinui/skinmenuitem.h"

class CImageEx;

class CSkinMenuString : public CSkinMenuItem {
public:
    CSkinMenuString() : CSkinMenuItem(TypeString), m_normalIcon(NULL), m_hotIcon(NULL) {}

    CString m_text;
    CImageEx* m_normalIcon;
    CImageEx* m_hotIcon;
};
