#pragma once
// What the two chart windows (the curve window and the history chart pop-up) share in their make-up: the
// size they take from their parent, and the look of their chart.
#include "framework/framework.h"

class CChartCtrl;

class ChartWindowLook {
public:
    // The parent's client size, or the window's own size without a parent (or with an empty one).
    static CSize ParentClientSize(CWnd* window, CWnd* parent);
    // Background gradient from 0xC0C0C0 to 0xFFFFFF, header line 0 "Chart", drawn flat.
    static void SetChartLook(CChartCtrl& chart);
};
