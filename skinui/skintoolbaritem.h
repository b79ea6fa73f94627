#pragma once
// CSkinToolBarItem: one item of a CSkinToolBar (see skintoolbar.h), owned by the bar. Every number starts at
// 0 (spacing too: new items touch), the texts empty, unchecked, the pictures null. The destructor gives its
// ten picture references back to the render manager.
#include "framework/framework.h"

class CImageEx;

class CSkinToolBarItem {
public:
    CSkinToolBarItem();
    ~CSkinToolBarItem();
    CSkinToolBarItem(const CSkinToolBarItem&) = delete;
    CSkinToolBarItem& operator=(const CSkinToolBarItem&) = delete;

    int id;            // low 16 bits in WM_COMMAND, the whole value in TBN_DROPDOWN
    DWORD style;       // TBITEM_xxx of skintoolbar.h
    int width, height;
    int arrowOffset;   // the left part ends and the arrow zone starts this far right of the left edge...
    int arrowWidth;    // ...the zone is this wide; both span the item's height
    int spacing;       // gap to the next item
    CString text;
    CString toolTipText;  // empty: no tip
    BOOL checked;
    CImageEx* ownImageNormal;
    CImageEx* ownImageHighlight;
    CImageEx* ownImageDown;
    CImageEx* leftImageHighlight;
    CImageEx* leftImageDown;
    CImageEx* rightImageHighlight;
    CImageEx* rightImageDown;
    CImageEx* separatorImage;
    CImageEx* arrowImage;
    CImageEx* iconImage;
};
