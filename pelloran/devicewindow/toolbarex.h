#pragma once
// CToolBarEx: the device window's tool bar, a plain tool bar whose background is the bitmap resource 339
// (1378 x 40) stretched over the bar, two pixels beyond its top and bottom edges.
#include "framework/framework.h"

class CToolBarEx : public CToolBar {
    DECLARE_DYNAMIC(CToolBarEx)
public:
    CToolBarEx() {}

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
