/*
 * Sets up a chart with a fixed order of series and later replaces their points when the data
 * differ. Create adds the series in the order of kColours, and Redraw relies on that order to pair
 * values[s] with series s. Before writing, Redraw has Holds compare each series with the points it
 * would add, so the chart itself serves as the record of what was last drawn.
 */
#include "pelloran/customer/layout4chart.h"

namespace {

// COLORREF values (0x00BBGGRR): green bars, blue, yellow, red and green lines.
const uint32_t kColours[CLayout4Chart::kSeries] = {0x00FF00, 0xFF0000, 0x00FFFF, 0x0000FF, 0x00FF00};

}  // namespace

// An index outside the series gives 0, which is black.
uint32_t CLayout4Chart::SeriesColour(int s)
{
    return s >= 0 && s < kSeries ? kColours[s] : 0;
}

bool CLayout4Chart::Create(CChartCtrl& chart, CWnd* parent, const CRect& rect, UINT id, const Setup& setup)
{
    if (!chart.Create(rect, parent, id))
        return false;
    chart.SetGradientVisible(true);
    chart.SetGradientStartColor(0xC0C0C0);
    chart.SetGradientEndColor(0xFFFFFF);
    chart.SetHeaderText(0, setup.header);
    chart.SetView3D(false);
    chart.SetOption(27, 3, 0);
    chart.SetOption(19, 1, 2);
    chart.SetOption(15, 17, 0);
    const int kinds[kSeries] = {1, 0, 0, 0, 0};
    // Without a right axis title every series is on the left.
    const bool right[kSeries] = {false, setup.rightTitle != nullptr, setup.rightTitle != nullptr, false, false};
    for (int s = 0; s < kSeries; ++s) {
        const int index = chart.AddSeries(kinds[s]);
        CChartSeries* series = chart.Series(index);
        series->SetColor(kColours[s]);
        series->SetVerticalAxis(right[s] ? CChartSeries::kRightAxis : CChartSeries::kLeftAxis);
    }
    chart.LeftAxis().SetTitle(setup.leftTitle);
    chart.LeftAxis().SetAutomatic(false);
    chart.LeftAxis().SetMinimum(setup.leftMin);
    chart.LeftAxis().SetMaximum(setup.leftMax);
    if (setup.rightTitle) {
        chart.RightAxis().SetTitle(setup.rightTitle);
        chart.RightAxis().SetAutomatic(false);
        chart.RightAxis().SetMinimum(-20);
        chart.RightAxis().SetMaximum(80);
    }
    chart.Series(0)->SetOption(30, 2, 0);
    chart.Series(0)->SetOption(4, 40, setup.barWidth);
    return true;
}

namespace {

// The series holds exactly the points Redraw would give it.
bool Holds(const CChartSeries& series, const double* values, const std::string* labels, int first, int last,
           double xBase, uint32_t colour)
{
    // Checking the count first keeps k within the series below. A window of 10 to 12 needs three
    // points; an empty one, such as 5 to 4, matches an empty series.
    if (series.Count() != (size_t)(last - first + 1))
        return false;
    for (int i = first; i <= last; ++i) {
        const size_t k = (size_t)(i - first);
        // Exact comparison of doubles works because x is computed by the same expression as in
        // Redraw. A NaN value never equals itself, so it forces a redraw each time.
        if (series.X()[k] != xBase + i || series.Y()[k] != values[i] || series.PointColor(k) != colour ||
            series.Label(k) != labels[i])
            return false;
    }
    return true;
}

}  // namespace

void CLayout4Chart::Redraw(CChartCtrl& chart, const double* const values[kSeries], const std::string* labels,
                           int first, int last, double xBase)
{
    // Most refreshes bring the same values: the chart is then left as it is, without a repaint.
    const int n = chart.SeriesCount() < kSeries ? chart.SeriesCount() : kSeries;
    // A chart without series, as before Create, has n = 0: same stays true and nothing is touched.
    bool same = true;
    for (int s = 0; s < n && same; ++s)
        same = Holds(*chart.Series(s), values[s], labels, first, last, xBase, kColours[s]);
    if (same)
        return;
    // One differing point rewrites all the series, not just its own. Values and labels are indexed
    // by i itself, not by the position in the window.
    for (int s = 0; s < n; ++s) {
        CChartSeries* series = chart.Series(s);
        series->Clear();
        for (int i = first; i <= last; ++i)
            series->AddXY(xBase + i, values[s][i], labels[i].c_str(), kColours[s]);
    }
}
