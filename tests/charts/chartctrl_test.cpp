// The chart control drawn into a memory bitmap under Wine: values on the rows their axes give them (fixed
// and automatic ranges, left and right), bars standing on zero in their points' colours, labels in place of
// the bottom axis' numbers, the background gradient, the header, a one-sample spike among 360,000 points;
// each picture is also compared pixel by pixel with its golden PNG in tests/charts/golden (made by
// tests/charts/make-goldens.sh, looked at by a person). The control as a window: a host's change repaints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/image.h"
#include "pelloran/controls/chartctrl.h"

namespace {

// ExpectGolden asserts equal sizes before it compares pixels, so changing either number makes the
// goldens fail until they are written again.
const int kWidth = 480;
const int kHeight = 300;

struct Picture {
    CImage image;
    CChartCtrl::Layout layout;

    COLORREF Pixel(int x, int y) const
    {
        // A 24-bit bitmap keeps each pixel as blue, green, red, so p[2] is the red byte. The
        // coordinates are not checked here: they must lie inside the image.
        const BYTE* p = (const BYTE*)const_cast<CImage&>(image).GetPixelAddress(x, y);
        return RGB(p[2], p[1], p[0]);
    }
};

// Draws the chart into a fresh 24-bit bitmap and keeps the layout worked out for the same DC and
// area, so a test can ask the layout for a row or column and find it in the picture. GDI may hold
// back drawing calls in a batch; the flush puts them into the bitmap's memory, which Pixel reads
// directly. The DC goes back to the image last, after the drawing is done.
void Render(CChartCtrl& chart, Picture* out, int width = kWidth, int height = kHeight)
{
    out->image.Create(width, height, 24);
    HDC dc = out->image.GetDC();
    CDC* cdc = CDC::FromHandle(dc);
    CRect area(0, 0, width, height);
    out->layout = chart.ComputeLayout(cdc, area);
    chart.Draw(cdc, area);
    ::GdiFlush();
    out->image.ReleaseDC();
}

// Text pixels: darker than mid-grey (the glyphs are smoothed).
bool Ink(COLORREF c)
{
    // The limit is 3 * 128 over the sum of the channels, so a pure red, green or blue pixel (sum
    // 255) counts as ink too. Count ink only where no curve or bar in such a colour can reach.
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 384;
}

// The sum of the three channels' differences, from 0 for equal colours to 765 between black and
// white.
int ColourDistance(COLORREF a, COLORREF b)
{
    return std::abs((int)GetRValue(a) - GetRValue(b)) + std::abs((int)GetGValue(a) - GetGValue(b)) +
           std::abs((int)GetBValue(a) - GetBValue(b));
}

// A golden picture: the same pixels as tests/charts/golden/NAME.png. CHARTS_UPDATE_GOLDENS=1 writes it
// instead; a mismatch leaves the picture drawn as NAME-actual.png in the working folder.
void ExpectGolden(const Picture& picture, const char* name)
{
    const std::string golden = std::string(CHARTS_GOLDEN_DIR) + "/" + name + ".png";
    const char* update = getenv("CHARTS_UPDATE_GOLDENS");
    // Only the first character is looked at. In this mode nothing is compared: the test passes if
    // the file could be saved.
    if (update && *update == '1') {
        ASSERT_EQ(S_OK, picture.image.Save(golden.c_str())) << golden;
        return;
    }
    CImage expected;
    ASSERT_EQ(S_OK, expected.Load(golden.c_str())) << "missing golden " << golden;
    // The loops below run over the golden's size but also read the drawn picture, so both sizes
    // must agree first. A failed ASSERT leaves only this function, not the test that called it;
    // the callers therefore have it as their last step.
    ASSERT_EQ(picture.image.GetWidth(), expected.GetWidth());
    ASSERT_EQ(picture.image.GetHeight(), expected.GetHeight());
    int differing = 0;
    for (int y = 0; y < expected.GetHeight(); ++y) {
        for (int x = 0; x < expected.GetWidth(); ++x) {
            // The golden may have a fourth byte per pixel; it is not compared.
            const BYTE* e = (const BYTE*)expected.GetPixelAddress(x, y);
            const int bytes = expected.GetBPP() / 8;
            COLORREF want = RGB(e[2], e[1], e[0]);
            if (bytes < 3)
                want = 0;
            if (want != picture.Pixel(x, y))
                ++differing;
        }
    }
    if (differing) {
        // Written only when pixels differ. A missing golden or one of another size has already
        // returned above and leaves no picture.
        picture.image.Save((std::string(name) + "-actual.png").c_str());
        FAIL() << differing << " pixels differ from " << golden << " (see " << name << "-actual.png)";
    }
}

// The caller owns the chart. The gradient runs between two greys, whose bytes are the same in
// either colour order.
CChartCtrl* NewChart()
{
    CChartCtrl* chart = new CChartCtrl;
    chart->SetGradientVisible(true);
    chart->SetGradientStartColor(0xC0C0C0);
    chart->SetGradientEndColor(0xFFFFFF);
    chart->SetView3D(false);
    return chart;
}

// Adds a horizontal curve of 101 points, x from 0 to 10, on the given axis. Colours are 0xBBGGRR,
// so 0x0000FF is red and 0x00A000 comes out as RGB(0, 160, 0).
void AddFlat(CChartCtrl& chart, int axis, double value, uint32_t color, const char* title)
{
    CChartSeries* s = chart.Series(chart.AddSeries(CChartSeries::kLine));
    s->SetColor(color);
    s->SetTitle(title);
    s->SetVerticalAxis(axis);
    std::vector<double> x, y;
    for (int i = 0; i <= 100; ++i) {
        x.push_back(i * 0.1);
        y.push_back(value);
    }
    // AddArray takes the y values before the x values; swapped, the curve would stand upright at x
    // = value.
    s->AddArray(x.size(), y.data(), x.data());
}

TEST(ChartControl, FixedRangesPutValuesOnTheirRowsOnBothAxes)
{
    std::unique_ptr<CChartCtrl> chart(NewChart());
    chart->SetHeaderText(0, "Chart");
    AddFlat(*chart, CChartSeries::kLeftAxis, 30, 0x0000FF, "左轴 30");
    // Drawn by mistake on the left axis' scale, 7.5 would lie at (7.5 + 20) / 100 = 0.275 of the
    // height instead of 0.75, so a mix-up of the axes cannot pass.
    AddFlat(*chart, CChartSeries::kRightAxis, 7.5, 0x00A000, "右轴 7.5");
    chart->LeftAxis().SetAutomatic(false);
    chart->LeftAxis().SetMinimum(-20);
    chart->LeftAxis().SetMaximum(80);
    chart->RightAxis().SetAutomatic(false);
    chart->RightAxis().SetMinimum(0);
    chart->RightAxis().SetMaximum(10);
    chart->LeftAxis().SetTitle("电压(V)");
    chart->RightAxis().SetTitle("温度(℃)");
    chart->BottomAxis().SetTitle("Cycle(s)");
    Picture p;
    Render(*chart, &p);
    const CChartCtrl::Layout& l = p.layout;
    EXPECT_TRUE(l.rightShown);
    EXPECT_EQ(-20, l.leftLow);
    EXPECT_EQ(80, l.leftHigh);
    const int left = l.Row(30, false), right = l.Row(7.5, true);
    // 30 lies half way up the left axis, 7.5 three quarters up the right one.
    EXPECT_EQ((int)std::lround(l.plot.bottom - 1 - 0.5 * (l.plot.Height() - 1)), left);
    EXPECT_EQ((int)std::lround(l.plot.bottom - 1 - 0.75 * (l.plot.Height() - 1)), right);
    // Near both ends and in the middle, to show that the curve runs across the whole plot. The
    // rows two above and two below must not be red, which limits the line to three rows.
    for (int x : {l.plot.left + 3, l.plot.left + l.plot.Width() / 2, l.plot.right - 4}) {
        EXPECT_EQ(RGB(255, 0, 0), p.Pixel(x, left)) << x;
        EXPECT_NE(RGB(255, 0, 0), p.Pixel(x, left - 2));
        EXPECT_NE(RGB(255, 0, 0), p.Pixel(x, left + 2));
        EXPECT_EQ(RGB(0, 160, 0), p.Pixel(x, right)) << x;
    }
    ExpectGolden(p, "fixed");
}

TEST(ChartControl, AutomaticRangesSpanTheDataOnBothAxes)
{
    std::unique_ptr<CChartCtrl> chart(NewChart());
    CChartSeries* ramp = chart->Series(chart->AddSeries(CChartSeries::kLine));
    ramp->SetColor(0xFF0000);
    CChartSeries* wave = chart->Series(chart->AddSeries(CChartSeries::kLine));
    wave->SetColor(0x241CED);
    wave->SetVerticalAxis(CChartSeries::kRightAxis);
    // The ramp goes from (0, 3) to (10, 9), so with automatic ranges its ends fall on two opposite
    // corners of the plot.
    for (int i = 0; i <= 200; ++i) {
        ramp->AddXY(i * 0.05, 3.0 + 6.0 * i / 200.0, nullptr, CChartSeries::kSeriesColour);
        wave->AddXY(i * 0.05, 1000.0 + 250.0 * std::sin(i * 0.1), nullptr, CChartSeries::kSeriesColour);
    }
    Picture p;
    Render(*chart, &p);
    const CChartCtrl::Layout& l = p.layout;
    EXPECT_EQ(3.0, l.leftLow);
    EXPECT_EQ(9.0, l.leftHigh);
    EXPECT_EQ(0.0, l.bottomLow);
    EXPECT_EQ(10.0, l.bottomHigh);
    // The plot's right and bottom are exclusive: the last column is right - 1 and the lowest row
    // bottom - 1.
    EXPECT_EQ(RGB(0, 0, 255), p.Pixel(l.plot.left, l.plot.bottom - 1)) << "the lowest value on the lowest row";
    EXPECT_EQ(RGB(0, 0, 255), p.Pixel(l.plot.right - 1, l.plot.top)) << "the highest on the top row";
    // The samples of the sine do not hit its peaks exactly, so the expected range is the series'
    // own extent and not 750 to 1250.
    double lo, hi;
    wave->YExtent(&lo, &hi);
    EXPECT_EQ(lo, l.rightLow);
    EXPECT_EQ(hi, l.rightHigh);
    ExpectGolden(p, "automatic");
}

TEST(ChartControl, BarsStandOnZeroInTheirPointsColoursAndLabelsNameTheBottomAxis)
{
    std::unique_ptr<CChartCtrl> chart(NewChart());
    chart->SetHeaderText(0, "模组总压/温度");
    CChartSeries* bars = chart->Series(chart->AddSeries(CChartSeries::kBar));
    bars->SetColor(0x00FF00);
    CChartSeries* line = chart->Series(chart->AddSeries(CChartSeries::kLine));
    line->SetVerticalAxis(CChartSeries::kRightAxis);
    chart->SetOption(27, 3, 0);  // layout-4 settings: accepted, no effect
    bars->SetOption(30, 2, 0);
    // With a minimum of -100 on a span of 32100, zero lies about 0.3 % above the plot's lower
    // edge, less than one row at this picture height.
    chart->LeftAxis().SetAutomatic(false);
    chart->LeftAxis().SetMinimum(-100);
    chart->LeftAxis().SetMaximum(32000);
    chart->RightAxis().SetAutomatic(false);
    chart->RightAxis().SetMinimum(-20);
    chart->RightAxis().SetMaximum(80);
    chart->LeftAxis().SetTitle("模组总压(mv)");
    chart->RightAxis().SetTitle("温度(℃)");
    const double volts[] = {15000, 16000, 24000, 8000, 31000, 12000};
    for (int i = 0; i < 6; ++i) {
        char label[8];
        snprintf(label, sizeof label, "%XH", 0x80 + i);
        // Only bar 4, the 31000 one, has a colour of its own (red); the others are given the same
        // green as the series.
        bars->AddXY(0x80 + i, volts[i], label, i == 4 ? 0x0000FF : 0x00FF00);
        line->AddXY(0x80 + i, 25 + i, label, 0xFF0000);
    }
    Picture p;
    Render(*chart, &p);
    const CChartCtrl::Layout& l = p.layout;
    for (int i = 0; i < 6; ++i) {
        const int x = l.Column(0x80 + i);
        // The row halfway between zero and the value lies inside a bar of any height; for 8000 it
        // is the row of about 4000.
        const int middle = (l.Row(0, false) + l.Row(volts[i], false)) / 2;
        EXPECT_EQ(i == 4 ? RGB(255, 0, 0) : RGB(0, 255, 0), p.Pixel(x + 3, middle)) << "bar " << i;
        // The label's ink lies under its bar.
        int ink = 0;
        // A box of 17 columns by 15 rows centred under the bar. It starts five rows below the
        // plot, clear of the bars, whose green and red would count as ink.
        for (int y = l.plot.bottom + 5; y < l.plot.bottom + 20; ++y)
            for (int dx = -8; dx <= 8; ++dx)
                ink += Ink(p.Pixel(x + dx, y));
        EXPECT_GT(ink, 5) << "label " << i;
    }
    EXPECT_EQ(RGB(0, 0, 0), p.Pixel(l.Column(0x80), l.Row(15000, false))) << "the bar's frame";
    ExpectGolden(p, "bars");
}

TEST(ChartControl, TheBackgroundRunsFromTheStartToTheEndColourAndTheHeaderStandsAboveThePlot)
{
    std::unique_ptr<CChartCtrl> chart(NewChart());
    Picture plain;
    Render(*chart, &plain);
    // The gradient changes each channel by 63 over 300 rows, about 0.2 per row, so one row from
    // the edge is still nearly the end colour. A distance of 6 leaves room for two levels in each
    // channel.
    EXPECT_LE(ColourDistance(RGB(0xC0, 0xC0, 0xC0), plain.Pixel(1, 1)), 6);
    EXPECT_LE(ColourDistance(RGB(0xFF, 0xFF, 0xFF), plain.Pixel(1, kHeight - 2)), 6);
    chart->SetHeaderText(0, "Chart");
    Picture headed;
    Render(*chart, &headed);
    // The same chart is laid out again, so the difference in the plot's top comes from the header
    // alone.
    EXPECT_GT(headed.layout.plot.top, plain.layout.plot.top + 10);
    int ink = 0;
    for (int y = 0; y < headed.layout.plot.top; ++y)
        for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x)
            ink += Ink(headed.Pixel(x, y));
    EXPECT_GT(ink, 10) << "the header's text";
    chart->SetGradientVisible(false);
    Picture white;
    Render(*chart, &white);
    // With the gradient on, this pixel was close to 0xC0 grey; the match is exact because a plain
    // fill has no steps to round.
    EXPECT_EQ(RGB(255, 255, 255), white.Pixel(1, 1));
}

TEST(ChartControl, ASpikeAmongManyPointsStaysVisible)
{
    std::unique_ptr<CChartCtrl> chart(NewChart());
    CChartSeries* s = chart->Series(chart->AddSeries(CChartSeries::kLine));
    s->SetColor(0xFF0000);
    // At most 480 columns share 360,000 points, so at least 750 fall into each. Drawing just every
    // n-th point would most likely miss the one at 123457.
    std::vector<double> x(360000), y(360000, 1.0);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = i * 0.01;
    y[123457] = 50.0;
    s->AddArray(x.size(), y.data(), x.data());
    Picture p;
    Render(*chart, &p);
    const CChartCtrl::Layout& l = p.layout;
    // The automatic range is 1 to 50, which puts the spike on the top row and the flat rest on the
    // bottom row. The spike lies about a third of the way across, well away from the column tested
    // at left + 10.
    EXPECT_EQ(l.plot.top, l.Row(50.0, false));
    EXPECT_EQ(RGB(0, 0, 255), p.Pixel(l.Column(x[123457]), l.plot.top)) << "the spike reaches the top row";
    EXPECT_EQ(RGB(0, 0, 255), p.Pixel(l.plot.left + 10, l.plot.bottom - 1));
    ExpectGolden(p, "spike");
}

TEST(ChartControl, AFastWaveOverManyPointsFillsItsBandInEveryPixelColumn)
{
    // 360,000 points of a wave of 10 points' period on a fixed range: drawn through all its points, every
    // pixel column of the plot would be covered from -1 to 1. The lowest and highest point per column must
    // cover the same rows, in the plot's own columns, whatever the plot's width.
    for (int width : {480, 473, 1040}) {
        // Names the width in the failure message, since all three widths share the same checks.
        SCOPED_TRACE(width);
        std::unique_ptr<CChartCtrl> chart(NewChart());
        chart->LeftAxis().SetAutomatic(false);
        chart->LeftAxis().SetMinimum(-2);
        chart->LeftAxis().SetMaximum(2);
        CChartSeries* s = chart->Series(chart->AddSeries(CChartSeries::kLine));
        s->SetColor(0x0000FF);
        std::vector<double> x(360000), y(360000);
        // Ten points a period make 36,000 periods, so more than 30 whole waves fall into each
        // column even at the widest picture.
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = i * 0.01;
            y[i] = std::sin(i * 2 * 3.14159265358979 / 10);
        }
        s->AddArray(x.size(), y.data(), x.data());
        Picture p;
        Render(*chart, &p, width, kHeight);
        const CChartCtrl::Layout& l = p.layout;
        int gaps = 0;
        // The samples are 36 degrees apart, so the highest is sin(72°) = 0.951 and not 1; 0.95 is
        // just inside what the points reach. Each pixel of the band is looked at, because one
        // column without its lowest or highest point would show as a gap.
        for (int column = l.plot.left; column < l.plot.right; ++column)
            for (int row = l.Row(0.95, false); row <= l.Row(-0.95, false); ++row)
                if (p.Pixel(column, row) != RGB(255, 0, 0))
                    ++gaps;
        EXPECT_EQ(0, gaps) << "pixels of the band left uncovered";
    }
}

TEST(ChartControl, AHostsChangeRepaintsTheWindow)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "chart host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 320, NULL, NULL));
    CChartCtrl chart;
    ASSERT_TRUE(chart.Create(CRect(10, 10, 490, 310), &parent, 40000));
    EXPECT_EQ(40000, chart.GetDlgCtrlID());
    CString name;
    chart.GetWindowText(name);
    EXPECT_TRUE(name.IsEmpty());
    // UpdateWindow has the pending paint done at once, without a message loop. That empties the
    // update region, so a region found later comes from the change made in between.
    chart.UpdateWindow();
    EXPECT_GT(chart.PlotWidth(), 300);
    RECT update;
    EXPECT_FALSE(::GetUpdateRect(chart.m_hWnd, &update, FALSE));
    int index = chart.AddSeries(CChartSeries::kLine);
    // Paints away whatever adding the series invalidated, so that the next check sees only the
    // effect of AddArray.
    chart.UpdateWindow();
    double xs[] = {0, 1}, ys[] = {2, 3};
    chart.Series(index)->AddArray(2, ys, xs);
    EXPECT_TRUE(::GetUpdateRect(chart.m_hWnd, &update, FALSE));
    chart.UpdateWindow();
    chart.LeftAxis().SetTitle("V");
    EXPECT_TRUE(::GetUpdateRect(chart.m_hWnd, &update, FALSE));
    // What the window shows on the screen: a value on its row (the curves are written into the back
    // buffer's pixels, which must not turn them upside down).
    chart.LeftAxis().SetAutomatic(false);
    chart.LeftAxis().SetMinimum(0);
    chart.LeftAxis().SetMaximum(100);
    // On a range of 0 to 100 the rows of 80 and 20 mirror each other. A picture turned upside down
    // would show the curve on the row of 20, which the second pixel check rules out.
    double flatX[] = {0, 1, 2}, flatY[] = {80, 80, 80};
    chart.Series(index)->SetColor(0x0000FF);
    chart.Series(index)->Clear();
    chart.Series(index)->AddArray(3, flatY, flatX);
    chart.UpdateWindow();
    CClientDC screen(&chart);
    CRect client;
    chart.GetClientRect(&client);
    // Uses the window's own DC and client area, so its rows can be compared with what the window
    // painted.
    CChartCtrl::Layout layout = chart.ComputeLayout(&screen, client);
    const int row = layout.Row(80, false);
    EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(screen.GetSafeHdc(), layout.plot.left + 20, row));
    EXPECT_NE(RGB(255, 0, 0), ::GetPixel(screen.GetSafeHdc(), layout.plot.left + 20, layout.Row(20, false)));
    // The chart has one series, so index 1 is the first one out of range; unknown indexes give
    // null and not a fallback object.
    EXPECT_EQ(nullptr, chart.Series(1));
    EXPECT_EQ(nullptr, chart.Axis(3));
    EXPECT_EQ(&chart.BottomAxis(), chart.Axis(CChartCtrl::kBottomAxis));
    // The child goes first; destroying the parent's window would take the chart's window with it.
    chart.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
