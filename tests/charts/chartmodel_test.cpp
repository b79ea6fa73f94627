// The chart control's window-free parts: axis ranges, ticks and the value-to-pixel mapping; series with
// labels, colours and extents; the per-column reduction of long curves.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <vector>

#include "pelloran/controls/chartaxis.h"
#include "pelloran/controls/chartcolumnreducer.h"
#include "pelloran/controls/chartpixels.h"
#include "pelloran/controls/chartseries.h"

namespace {

// Each row gives the axis settings, the data's extent and the range expected. A range without
// width is widened by 1 on both sides (4 becomes 3 to 5), since mapping a value divides by the
// width. An extent that is not finite falls back to 0 to 1, the same as no data.
TEST(ChartAxis, TheRangeIsFixedOrTheDataExtent)
{
    struct {
        bool automatic;
        double min, max;      // the fixed range
        bool hasData;
        double dataMin, dataMax;
        double low, high;     // what is shown
    } cases[] = {
        {true, 0, 0, true, -3.5, 7.25, -3.5, 7.25},
        {true, 0, 0, false, 0, 0, 0, 1},                 // no data
        {true, 0, 0, true, 4, 4, 3, 5},                  // one value: in the middle
        {false, -20, 80, true, -300, 300, -20, 80},
        {false, 10, 5, true, 0, 1, 10, 5},               // minimum above maximum is kept
        {false, 5, 5, true, 0, 1, 4, 6},                 // an empty fixed range is widened
        {true, 0, 0, true, -INFINITY, 2, 0, 1},
    };
    for (auto& c : cases) {
        CChartAxis axis;
        axis.SetAutomatic(c.automatic);
        axis.SetMinimum(c.min);
        axis.SetMaximum(c.max);
        double low, high;
        axis.Range(c.hasData, c.dataMin, c.dataMax, &low, &high);
        EXPECT_EQ(c.low, low);
        EXPECT_EQ(c.high, high);
    }
}

TEST(ChartAxis, TicksAreNiceStepsInsideTheRange)
{
    EXPECT_EQ((std::vector<double>{0, 20, 40, 60, 80, 100}), CChartAxis::Ticks(0, 100, 6));
    EXPECT_EQ((std::vector<double>{-20, 0, 20, 40, 60, 80}), CChartAxis::Ticks(-20, 80, 6));
    EXPECT_EQ((std::vector<double>{-20, 0, 20, 40, 60, 80}), CChartAxis::Ticks(80, -20, 6)) << "either way round";
    // The step is 0.1, so the multiples inside 3.15 to 3.45 are 3.2, 3.3 and 3.4: the third
    // argument asks for about that many ticks and does not promise them. The values are compared
    // loosely because 0.1 has no exact double.
    std::vector<double> fine = CChartAxis::Ticks(3.15, 3.45, 4);
    ASSERT_EQ(3u, fine.size());
    EXPECT_NEAR(3.2, fine[0], 1e-12);
    EXPECT_NEAR(3.4, fine[2], 1e-12);
    EXPECT_EQ(0.5, CChartAxis::TickStep(0, 2, 5));
    // The number of decimals follows the step, not the value: a step of 0.05 needs two, so 3.3 is
    // written 3.30, and labels along one axis have the same number of decimals.
    EXPECT_EQ("3.30", CChartAxis::FormatTick(3.3, 0.05));
    EXPECT_EQ("1000", CChartAxis::FormatTick(1000, 200));
    EXPECT_EQ("-0.4", CChartAxis::FormatTick(-0.4, 0.2));
    EXPECT_TRUE(CChartAxis::Ticks(NAN, 1, 5).empty());
}

// The arguments are the value, the range's low and high, then the pixels those two fall on. For 30
// on -20 to 80 the share is 0.5, and 199 + 0.5 * (0 - 199) = 99.5. Either pair may run downwards.
TEST(ChartAxis, ValuesMapOntoPixelsAndFarOnesStayInsideIntegers)
{
    // A vertical axis from row 199 (low) up to row 0 (high).
    EXPECT_EQ(199, CChartAxis::ToPixel(-20, -20, 80, 199, 0));
    EXPECT_EQ(0, CChartAxis::ToPixel(80, -20, 80, 199, 0));
    EXPECT_EQ(100, CChartAxis::ToPixel(30, -20, 80, 199, 0));  // 99.5 rounds away from zero
    EXPECT_EQ(0, CChartAxis::ToPixel(10, 10, 5, 0, 100)) << "an axis that runs the other way";
    EXPECT_EQ(100, CChartAxis::ToPixel(5, 10, 5, 0, 100));
    // Converting a double beyond the range of int is undefined, so results are held within a
    // million either way. The sign follows the pixel direction: here the axis runs to -100, so a
    // huge value ends at -1000000. NaN gives the low end's pixel.
    EXPECT_EQ(-1000000, CChartAxis::ToPixel(1e300, 0, 1, 0, -100));
    EXPECT_EQ(1000000, CChartAxis::ToPixel(INFINITY, 0, 1, 0, 100));
    EXPECT_EQ(7, CChartAxis::ToPixel(NAN, 0, 1, 7, 100));
}

TEST(ChartSeries, PointsKeepTheirLabelsAndColours)
{
    CChartSeries s(CChartSeries::kBar);
    s.SetColor(0x00FF00);
    s.AddXY(128, 4000, "80H", CChartSeries::kSeriesColour);
    double xs[] = {129, 130}, ys[] = {4100, 3900};
    // Points added as an array have no label and take the series' colour; Label gives an empty
    // string for them, just as for a point added with "".
    s.AddArray(2, ys, xs);
    s.AddXY(131, 4200, "", 0x0000FF);
    ASSERT_EQ(4u, s.Count());
    EXPECT_EQ("80H", s.Label(0));
    EXPECT_EQ("", s.Label(1));
    EXPECT_EQ("", s.Label(3));
    EXPECT_EQ(0x00FF00u, s.PointColor(0));
    EXPECT_EQ(0x00FF00u, s.PointColor(2));
    EXPECT_EQ(0x0000FFu, s.PointColor(3));
    double lo, hi;
    ASSERT_TRUE(s.YExtent(&lo, &hi));
    EXPECT_EQ(3900, lo);
    EXPECT_EQ(4200, hi);
    EXPECT_TRUE(s.XAscending());
    // The point's y is NaN, yet its x of 100 still counts: it breaks the ascending order and
    // becomes the lowest x.
    s.AddXY(100, NAN, nullptr, CChartSeries::kSeriesColour);
    EXPECT_FALSE(s.XAscending());
    ASSERT_TRUE(s.XExtent(&lo, &hi));
    EXPECT_EQ(100, lo);
    EXPECT_EQ(131, hi);
    s.Clear();
    EXPECT_EQ(0u, s.Count());
    EXPECT_FALSE(s.HasLabels());
    EXPECT_FALSE(s.YExtent(&lo, &hi));
    // Without y values nothing is added, whatever the count says.
    s.AddArray(3, nullptr, xs);
    EXPECT_EQ(0u, s.Count());
}

// Runs the reducer in the order it needs: Begin, then Add for each point by ascending x, then
// Finish, before the output is read. Each value's index is its x, and y must not be empty because
// size() - 1 would wrap round.
std::vector<double> Reduce(const std::vector<double>& y, int columns, std::vector<double>* xs = nullptr)
{
    std::vector<double> outX, outY;
    CChartColumnReducer r;
    r.Begin(0, (double)(y.size() - 1), columns, &outX, &outY);
    for (size_t i = 0; i < y.size(); ++i)
        r.Add((double)i, y[i]);
    r.Finish();
    if (xs)
        *xs = outX;
    return outY;
}

TEST(ChartReduction, ASpikeOfOneSampleIsKeptAndTheCountIsBounded)
{
    // 360 points share a column, and each odd value is a single sample among them, one above and
    // one below the rest.
    std::vector<double> y(360000, 1.0);
    y[123457] = 50.0;
    y[200001] = -7.0;
    std::vector<double> x;
    std::vector<double> out = Reduce(y, 1000, &x);
    EXPECT_LE(out.size(), CChartColumnReducer::MaxPoints(1000));
    EXPECT_NE(std::find(out.begin(), out.end(), 50.0), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), -7.0), out.end());
    EXPECT_EQ(0.0, x.front()) << "the first point stays";
    EXPECT_EQ(359999.0, x.back()) << "and the last";
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    // The two outputs run in parallel, so the position found in x also indexes the values. The
    // spike must keep its own x and not be moved to its column's edge or middle.
    auto at = std::find(x.begin(), x.end(), 123457.0);
    ASSERT_NE(at, x.end()) << "the spike at its own x";
    EXPECT_EQ(50.0, out[at - x.begin()]);
}

TEST(ChartReduction, EachColumnGivesItsLowestAndHighestInTheirOrder)
{
    // Two columns of four points each.
    std::vector<double> y = {5, 9, 1, 4, 2, 3, 8, 6};
    std::vector<double> x;
    std::vector<double> out = Reduce(y, 2, &x);
    // first point, column 0 max (9 at 1) then min (1 at 2), column 1 min (2 at 4) then max (8 at 6), last.
    EXPECT_EQ((std::vector<double>{5, 9, 1, 2, 8, 6}), out);
    EXPECT_EQ((std::vector<double>{0, 1, 2, 4, 6, 7}), x);
}

// Pixels are centred on their values, so the first and last columns are half as wide as the
// others. For -2 to 2 on 7 pixels, -1.6 lies at 0.4 / 4 * 6 = 0.6 and belongs to pixel 1, where
// seven equal parts would give 0. If reducer and drawing disagreed, a column's extremes could land
// on its neighbour.
TEST(ChartReduction, PixelColumnsAreThePixelsPointsAreDrawnOn)
{
    const struct {
        double first, last;
        int pixels;
    } ranges[] = {{0, 3599.99, 1027}, {7200.5, 10800.49, 1040}, {-2, 2, 7}, {0, 1, 2}};
    for (const auto& r : ranges) {
        CChartColumnReducer reducer;
        std::vector<double> x, y;
        reducer.BeginPixels(r.first, r.last, r.pixels, &x, &y);
        int differing = 0;
        for (int i = 0; i <= 100000; ++i) {
            const double v = r.first + (r.last - r.first) * i / 100000.0;
            const double pixel = (v - r.first) / (r.last - r.first) * (r.pixels - 1);
            if (std::fabs(pixel - std::floor(pixel) - 0.5) < 1e-6)
                continue;  // halfway between two pixels: either is right
            differing += reducer.ColumnOf(v) != CChartAxis::ToPixel(v, r.first, r.last, 0, r.pixels - 1);
        }
        EXPECT_EQ(0, differing) << r.first << ".." << r.last << " over " << r.pixels;
    }
}

TEST(ChartReduction, NaNValuesAreLeftOutAndAFlatCurveStaysFlat)
{
    std::vector<double> y(1000, 2.0);
    y[10] = NAN;
    std::vector<double> out = Reduce(y, 100);
    // NaN equals nothing, not even itself, so one that got through would fail here. The limit of
    // 202 is two points for each of the 100 columns plus the first and last.
    for (double v : out)
        EXPECT_EQ(2.0, v);
    EXPECT_LE(out.size(), 202u);
}

// A 20 x 10 buffer of 4-byte pixels, clipped to columns 2..17 and rows 1..8.
struct Canvas {
    // Must stay declared before pixels, which is built from its data pointer; members are
    // initialised in the order of declaration. A copied Canvas would not have its drawing go to
    // its own bits.
    std::vector<uint8_t> bits = std::vector<uint8_t>(20 * 10 * 4, 0);
    // Row stride 80, 4 bytes a pixel, then the clip's left, top, right and bottom; right and
    // bottom are exclusive.
    CChartPixels pixels{bits.data(), 20 * 4, 4, 2, 1, 18, 9};
    // Looks at the red byte alone, so colours drawn in these tests must end in 0x11.
    bool Set(int x, int y) const { return bits[(y * 20 + x) * 4 + 2] == 0x11; }  // red byte of 0x0000__11
    int Count() const
    {
        int n = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                n += Set(x, y);
        return n;
    }
};

TEST(ChartPixels, LinesIncludeBothEndsAndStayInsideTheClip)
{
    Canvas c;
    c.pixels.Line(3, 2, 9, 2, 0x332211);
    EXPECT_EQ(7, c.Count());
    EXPECT_TRUE(c.Set(3, 2) && c.Set(9, 2));
    EXPECT_EQ(0x33, c.bits[(2 * 20 + 3) * 4 + 0]) << "blue, green, red in memory";
    EXPECT_EQ(0x22, c.bits[(2 * 20 + 3) * 4 + 1]);

    Canvas v;
    v.pixels.Line(5, 8, 5, 3, 0x11);  // upwards
    EXPECT_EQ(6, v.Count());

    Canvas far;  // from far outside through the whole clip: only its inside pixels, in no time
    // Columns 2 to 17 of the row remain, which makes 16 pixels.
    far.pixels.Line(-1000000, 5, 1000000, 5, 0x11);
    EXPECT_EQ(16, far.Count());
    EXPECT_FALSE(far.Set(1, 5));
    EXPECT_FALSE(far.Set(18, 5));

    Canvas diagonal;
    diagonal.pixels.Line(0, 0, 19, 9, 0x11);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            if (diagonal.Set(x, y))
                EXPECT_TRUE(x >= 2 && x < 18 && y >= 1 && y < 9) << x << "," << y;
    EXPECT_GT(diagonal.Count(), 10);

    Canvas outside;
    // Three ways to miss the clip: a row above it, a single pixel left of it, and a slanted line
    // wholly to its right.
    outside.pixels.Line(0, 0, 19, 0, 0x11);
    outside.pixels.Pixel(1, 5, 0x11);
    outside.pixels.Line(50, -5, 60, 40, 0x11);
    EXPECT_EQ(0, outside.Count());
}

TEST(ChartPixels, ThreeBytePixelsAndBottomUpRows)
{
    // 4 x 3 pixels of 3 bytes, rows padded to 12 bytes, bottom-up: the top row is last in memory.
    std::vector<uint8_t> bits(3 * 12, 0);
    // The pointer is to the top row, at byte 24, and the negative stride leads back to row 2 at
    // byte 0.
    CChartPixels pixels(bits.data() + 2 * 12, -12, 3, 0, 0, 4, 3);
    pixels.Pixel(1, 0, 0x0000FF);
    EXPECT_EQ(0xFF, bits[2 * 12 + 1 * 3 + 2]) << "top row, second pixel, red";
    pixels.Line(0, 2, 3, 2, 0xFF0000);
    EXPECT_EQ(0xFF, bits[0]) << "bottom row first in memory, blue";
    // Byte 9 is the blue of the fourth pixel (3 * 3), so the line reached its end point.
    EXPECT_EQ(0xFF, bits[9]);
}

}  // namespace
