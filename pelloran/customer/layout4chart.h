#pragma once
// CLayout4Chart: the chart of the three layout-4 pages (our chart control, CChartCtrl): the shared
// set-up (background gradient, header, one bar series of module or cell voltages and four line series of
// the limits and extremes, the two value axes with fixed ranges) and the redraw of a window of points,
// each with its label and colour. The settings that have no visible meaning for our control are handed
// on and ignored there. GUI thread.
#include <string>

#include "pelloran/controls/chartctrl.h"

class CLayout4Chart {
public:
    enum { kSeries = 5 };

    struct Setup {
        const char* header;
        const char* leftTitle;
        const char* rightTitle;  // null: every series on the left axis
        double leftMin, leftMax;
        int barWidth;            // series 0 -> 4 -> put 40
    };

    // Creates the chart in `rect` of `parent` and sets it up.
    static bool Create(CChartCtrl& chart, CWnd* parent, const CRect& rect, UINT id, const Setup& setup);

    // Clears the five series and adds one point per x from `first` to `last` (inclusive): y from
    // values[s][i], the label `labels[i]`, the series' colour; x = xBase + i. When the series hold exactly
    // those points already, nothing changes: an unchanged refresh costs the chart no repaint.
    static void Redraw(CChartCtrl& chart, const double* const values[kSeries], const std::string* labels,
                       int first, int last, double xBase);

    static uint32_t SeriesColour(int s);
};
