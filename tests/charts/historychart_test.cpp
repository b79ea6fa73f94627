// The history chart pop-up's points: each type in both byte orders with factor and offset, the point counts
// of a read range, the cases that give no points, and the value cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pelloran/pages/historychartpoints.h"

namespace {

// Zeroes the whole record first, so a member the test does not name cannot hold leftover stack
// bytes; only the rows per entry are set.
RTDSAPPINFO App(uint16_t ticks)
{
    RTDSAPPINFO app;
    memset(&app, 0, sizeof app);
    app.ticksPerItem = ticks;
    return app;
}

// Starts the value cursor at 77, a count no test here expects, so a Build that leaves the cursor
// alone is noticed whether the right answer is 0 or the number of points.
RTDSDATAINFO Field(uint32_t type, uint16_t size, double factor, double offset, uint8_t step,
                   std::vector<uint8_t> values)
{
    RTDSDATAINFO f{};
    f.type = type;
    f.size = size;
    f.factor = factor;
    f.offset = offset;
    f.step = step;
    f.values = std::move(values);
    f.valueIndex = 77;
    return f;
}

TEST(HistoryChart, ValuesAreMadeByTypeByteOrderFactorAndOffset)
{
    // Each row is one raw slot and the value it must give, raw * factor + offset. INT8 0x80 is
    // -128, so -128 * 0.5 + 10 = -54. The UINT32 row of four 0xFF bytes plus 1 gives 4294967296,
    // which no longer fits 32 bits, so the sum has to be made in double.
    struct {
        uint32_t type;
        uint16_t size;
        std::vector<uint8_t> slot;
        bool little;
        double factor, offset;
        double expected;
    } cases[] = {
        {RTDS_TYPE_UINT8, 1, {0xFF}, false, 1, 0, 255},
        {RTDS_TYPE_INT8, 1, {0xFF}, false, 1, 0, -1},
        {RTDS_TYPE_INT8, 1, {0x80}, true, 0.5, 10, -54},
        {RTDS_TYPE_UINT16, 2, {0xFF, 0xFE}, false, 1, 0, 65534},
        {RTDS_TYPE_UINT16, 2, {0xFF, 0xFE}, true, 1, 0, 65279},
        {RTDS_TYPE_INT16, 2, {0xFF, 0xFE}, false, 1, 0, -2},     // not 65534
        {RTDS_TYPE_INT16, 2, {0xFF, 0xFE}, true, 1, 0, -257},
        {RTDS_TYPE_INT16, 2, {0xFF, 0xFF}, false, 0.1, 0, -0.1},
        {RTDS_TYPE_INT16, 1, {0x12, 0x00}, false, 1, 0, 0x12},   // a size below the width: its bytes only
        {RTDS_TYPE_UINT32, 4, {0x01, 0x02, 0x03, 0x04}, false, 1, 0, 0x01020304},
        {RTDS_TYPE_UINT32, 4, {0x01, 0x02, 0x03, 0x04}, true, 1, 0, 0x04030201},
        {RTDS_TYPE_UINT32, 3, {0x01, 0x02, 0x03, 0x00}, false, 1, 0, 0x010203},
        {RTDS_TYPE_UINT32, 4, {0xFF, 0xFF, 0xFF, 0xFF}, true, 1, 1, 4294967296.0},
        {RTDS_TYPE_INT32, 4, {0xFF, 0xFF, 0xFF, 0xFE}, false, 2, -1, -5},
        {RTDS_TYPE_INT32, 4, {0x00, 0x00, 0x00, 0x80}, true, 1, 0, -2147483648.0},
    };
    // One row per entry, the single entry 5 to 5 and a step of 1 make exactly one point.
    RTDSAPPINFO app = App(1);
    for (auto& c : cases) {
        RTDSDATAINFO f = Field(c.type, c.size, c.factor, c.offset, 1, c.slot);
        std::vector<double> x, y;
        // Fatal on a wrong count, because the next lines read x[0] and y[0].
        ASSERT_EQ(1u, CHistoryChartPoints::Build(&app, &f, 5, 5, c.little, x, y)) << c.type;
        EXPECT_EQ(1.0, x[0]);
        EXPECT_DOUBLE_EQ(c.expected, y[0]) << "type " << c.type << " size " << c.size << (c.little ? " L" : " B");
    }
}

TEST(HistoryChart, EntriesTimesTicksOverStepPointsNumberedFromOne)
{
    // Entries 5 to 14, 60 rows per entry: 600 points with a step of 1, 60 with a step of 10.
    RTDSAPPINFO app = App(60);
    for (uint8_t step : {1, 10, 7}) {
        // The division is made per entry before multiplying: 10 * (60 / 7) = 80, where 600 / 7
        // would give 85.
        const uint32_t expected = 10 * (60 / step);  // 7: 8 per entry, the remainder dropped
        RTDSDATAINFO f = Field(RTDS_TYPE_UINT16, 2, 1, 0, step, std::vector<uint8_t>(2 * expected));
        // Fills the low byte of each big-endian slot and leaves the high byte 0, so the values
        // wrap after 255. With 600 points the last one is 599 & 0xFF = 87.
        for (uint32_t i = 0; i < expected; ++i)
            f.values[2 * i + 1] = (uint8_t)i;
        std::vector<double> x, y;
        ASSERT_EQ(expected, CHistoryChartPoints::Build(&app, &f, 5, 14, false, x, y)) << (int)step;
        EXPECT_EQ(1.0, x.front());
        EXPECT_EQ((double)expected, x.back());
        EXPECT_EQ((double)((expected - 1) & 0xFF), y.back());
        EXPECT_EQ(expected, f.valueIndex) << "the cursor is left at the point count";
    }
    // The fields hold no values here: PointCount goes by range, rows and step alone, while Build
    // also stops at the end of the values.
    EXPECT_EQ(600u, CHistoryChartPoints::PointCount(app, Field(RTDS_TYPE_INT8, 1, 1, 0, 1, {}), 5, 14));
    EXPECT_EQ(60u, CHistoryChartPoints::PointCount(app, Field(RTDS_TYPE_INT8, 1, 1, 0, 10, {}), 5, 14));
}

TEST(HistoryChart, FieldsThatCannotBeDrawnGiveAnEmptyChart)
{
    RTDSAPPINFO app = App(4);
    // Apart from the empty one, the fields hold 64 bytes, enough for 4 entries of 4 rows even at 4
    // bytes a value. So a short buffer cannot be what empties the chart; the fault named in the
    // row must be.
    struct {
        const char* why;
        RTDSDATAINFO field;
        uint32_t first, last;
    } cases[] = {
        {"TYPE_CHAR", Field(RTDS_TYPE_CHAR, 4, 1, 0, 1, std::vector<uint8_t>(64, 'A')), 0, 3},
        {"unknown type", Field(9, 2, 1, 0, 1, std::vector<uint8_t>(64)), 0, 3},
        {"step 0", Field(RTDS_TYPE_UINT8, 1, 1, 0, 0, std::vector<uint8_t>(64)), 0, 3},
        {"no values", Field(RTDS_TYPE_UINT8, 1, 1, 0, 1, {}), 0, 3},
        {"backwards range", Field(RTDS_TYPE_UINT8, 1, 1, 0, 1, std::vector<uint8_t>(64)), 9, 3},
    };
    for (auto& c : cases) {
        // Both vectors start with an old point, to prove that Build clears them also when it
        // refuses the field.
        std::vector<double> x = {1}, y = {1};
        EXPECT_EQ(0u, CHistoryChartPoints::Build(&app, &c.field, c.first, c.last, false, x, y)) << c.why;
        EXPECT_TRUE(x.empty() && y.empty()) << c.why;
        EXPECT_EQ(0u, c.field.valueIndex) << c.why;
    }
    // Null records count as nothing to draw and are not dereferenced.
    std::vector<double> x, y;
    EXPECT_EQ(0u, CHistoryChartPoints::Build(nullptr, nullptr, 0, 0, false, x, y));
}

TEST(HistoryChart, ARangeLongerThanTheValuesStopsAtTheLastValue)
{
    // Ten entries asked for, values of three decoded: three points, nothing read beyond them.
    RTDSAPPINFO app = App(1);
    RTDSDATAINFO f = Field(RTDS_TYPE_UINT8, 1, 1, 0, 1, {7, 8, 9});
    std::vector<double> x, y;
    EXPECT_EQ(3u, CHistoryChartPoints::Build(&app, &f, 0, 9, false, x, y));
    EXPECT_EQ((std::vector<double>{7, 8, 9}), y);
    // The cursor ends at the points really made, not at the ten the range asks for.
    EXPECT_EQ(3u, f.valueIndex);
}

}  // namespace
