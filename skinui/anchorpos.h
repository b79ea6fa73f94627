#pragma once
// tagAnchorPos: a rectangle inside a window given by two anchored corners, so that it follows the window's
// edges as the window changes size. The first corner (point1, anchor1) is the left-top corner, the second
// (point2, anchor2) the right-bottom one; modes as in anchorcorner.h. Texts and images of window
// descriptions are placed by CRenderManager::CalcAnchorRect, controls by CSkinDialog::LayoutControls.
#include "framework/framework.h"
#include "skinui/anchorcorner.h"

struct tagAnchorPos {
    int anchor1;
    int anchor2;
    CPoint point1;
    CPoint point2;
    tagAnchorPos() : anchor1(0), anchor2(0), point1(0, 0), point2(0, 0) {}
};

// The rectangle of an anchored position in a client area of width x height; a corner whose mode is not
// one of 0 to 3 lies at (0, 0).
inline CRect AnchoredRect(int anchor1, int anchor2, POINT point1, POINT point2, int width, int height)
{
    CRect rect(0, 0, 0, 0);
    int x = 0, y = 0;
    if (AnchorCorner(anchor1, point1.x, point1.y, width, height, x, y)) {
        rect.left = x;
        rect.top = y;
    }
    if (AnchorCorner(anchor2, point2.x, point2.y, width, height, x, y)) {
        rect.right = x;
        rect.bottom = y;
    }
    return rect;
}
