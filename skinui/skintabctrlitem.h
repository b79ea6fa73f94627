#pragma once
// CSkinTabCtrlItem: one tab of a CSkinTabCtrl (see skintabctrl.h), owned by the strip. Every number starts at
// 0, the texts empty and the pictures null (null: the strip's common picture applies). The destructor gives
// its seven picture references back to the render manager.
#include "framework/framework.h"

class CImageEx;

class CSkinTabCtrlItem {
public:
    CSkinTabCtrlItem();
    ~CSkinTabCtrlItem();
    CSkinTabCtrlItem(const CSkinTabCtrlItem&) = delete;
    CSkinTabCtrlItem& operator=(const CSkinTabCtrlItem&) = delete;

    int id;
    DWORD style;       // TABITEM_DROPDOWN (0x08): the tab has a drop-down arrow zone
    int width, height;
    int arrowOffset;   // the arrow zone starts this far right of the tab's left edge...
    int arrowWidth;    // ...is this wide, and spans the tab's height
    int spacing;       // gap to the next tab
    CString text;
    CString toolTipText;  // empty: no tip
    CImageEx* ownImageNormal;
    CImageEx* ownImageHighlight;
    CImageEx* ownImageDown;
    CImageEx* ownArrowImageHighlight;
    CImageEx* ownArrowImageDown;
    CImageEx* iconImage;
    CImageEx* selectedIconImage;
};
