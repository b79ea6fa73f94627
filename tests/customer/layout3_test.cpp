// Customer layout 3: the name table, the box statistics of page 1 and the texts of both pages.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "pelloran/customer/customercolours.h"
#include "pelloran/customer/layout3names.h"
#include "pelloran/customer/layout3statistics.h"
#include "tests/customer/customertestutil.h"

namespace {

using customertest::SignalSpec;

// Checks the layout 3 name table, its box records and the extremes computed from them, without any
// window. CLayout3Names supplies the signal names and owns the records; Read fills one record from
// the engine and computes the extremes, while Compute does the same for a record built by hand.
// GridCell then combines record and extremes into a text and a colour, so it needs one of those
// two calls first. ShownCell and GroupText are static and need only the record.
TEST(Layout3Names, NamesFollowTheBoxCmuCellPatternsInGbk)
{
    CLayout3Names names;
    // Indices are zero-based and the names one-based: (23, 41, 7) becomes G24-M42 and cell 8. The
    // literals are split before a digit because a hex escape takes in every hex digit after it, so
    // "\xB98" would be read as one oversized escape.
    struct Case {
        const char* name;
        const char* gbk;
    } const cases[] = {
        {names.CellName(23, 41, 7), "G24-M42\xB5\xA5\xCC\xE5\xB5\xE7\xD1\xB9" "8"},  // G24-M42单体电压8
        {names.CellName(0, 0, 0), "G1-M1\xB5\xA5\xCC\xE5\xB5\xE7\xD1\xB9" "1"},
        {names.PointName(2, 6, 1), "G3-M7\xCE\xC2\xB6\xC8\xB5\xE3" "2"},              // G3-M7温度点2
        {names.GroupName(4, 23), "\xD7\xE9" "5\xC8\xFD\xBC\xB6\xB1\xA8\xBE\xAF"},      // 组5三级报警
        {names.GroupName(23, 14), "\xD7\xE9" "24SOC"},
    };
    // The cases keep the returned pointers and compare them only after all calls, so a later call
    // must not overwrite an earlier name.
    for (const Case& c : cases)
        EXPECT_STREQ(c.gbk, c.name);
}

TEST(Layout3Names, EveryBoxReadsTheSameInsulationAndCollectedVoltageNames)
{
    CLayout3Names names;
    // Entries 16 to 20 are the same five names for each box, number included, so all boxes read
    // the same five signals.
    const char* shared[] = {"绝缘1正电压", "绝缘1负电压", "绝缘1正电阻", "绝缘1负电阻", "组1采集总压"};
    for (int box = 0; box < kLayout3Boxes; ++box)
        for (int k = 16; k <= 20; ++k)
            EXPECT_STREQ(shared[k - 16], names.GroupName(box, k)) << "box " << box << " k " << k;
    // Entry 12, by contrast, carries the box's own number: index 6 gives 组7.
    EXPECT_STREQ("组7总电压", names.GroupName(6, 12));
}

TEST(Layout3Names, StartWithBoxZeroAndEmptyRecords)
{
    CLayout3Names names;
    EXPECT_EQ(0u, names.SelectedBox);
    // Indices 23 and 41 are the last box and its last CMU, so the far end of the array is checked.
    EXPECT_EQ(0u, names.Boxes[23].cmus[41].sum);
    EXPECT_EQ(0u, names.Boxes[5].group[23]);
}

// A record whose CMU n has the given cells; all other CMUs hold `fill` in every cell.
Layout3BoxRecord RecordWith(std::initializer_list<std::pair<int, std::array<uint16_t, 8>>> cmus, uint16_t fill = 3300)
{
    Layout3BoxRecord r;
    // The structure starts uninitialised; clearing it leaves the temperature points and the group
    // values at 0, as only cells and sums are filled below.
    memset(&r, 0, sizeof r);
    for (auto& cmu : r.cmus) {
        uint16_t sum = 0;
        for (auto& c : cmu.cells) {
            c = fill;
            // The sum is kept in 16 bits, as in the records Read produces; with the default fill
            // it is 8 x 3300 = 26400.
            sum = (uint16_t)(sum + fill);
        }
        cmu.sum = sum;
    }
    // A listed CMU has all eight cells replaced and its sum rebuilt from 0, so sum and cells still
    // agree after the override.
    for (auto& [n, cells] : cmus) {
        uint16_t sum = 0;
        for (int c = 0; c < 8; ++c) {
            r.cmus[n].cells[c] = cells[c];
            sum = (uint16_t)(sum + cells[c]);
        }
        r.cmus[n].sum = sum;
    }
    return r;
}

TEST(Layout3Statistics, CellExtremesOfACmuKeepTheFirstCellOnTies)
{
    struct Case {
        const char* what;
        std::array<uint16_t, 8> cells;
        // Zero-based cell indices. In the first case 3350 stands at 1 and 3, and the earlier one
        // is expected.
        int lowCell, highCell;
    } const cases[] = {
        {"two cells at the highest", {3300, 3350, 3310, 3350, 3290, 3300, 3320, 3330}, 4, 1},
        {"all equal", {3300, 3300, 3300, 3300, 3300, 3300, 3300, 3300}, 0, 0},
        {"lowest last, ties at the lowest", {3400, 3200, 3300, 3300, 3300, 3300, 3300, 3200}, 1, 0},
        {"rising", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 7},
    };
    for (const Case& c : cases) {
        CLayout3Statistics s;
        const Layout3BoxRecord r = RecordWith({{3, c.cells}});
        s.Compute(r);
        EXPECT_EQ(c.lowCell, s.Cmu[3].lowCell) << c.what;
        EXPECT_EQ(c.highCell, s.Cmu[3].highCell) << c.what;
        // Page 1's grid: green the lowest, else red the highest; all equal gives cell 1 green and no red.
        int greens = 0, reds = 0;
        for (int row = 0; row < 8; ++row) {
            std::string text;
            uint32_t colour;
            s.GridCell(r, 0, row, 4, text, colour);  // column 4 = CMU index 3
            EXPECT_EQ(std::to_string(c.cells[row]), text);
            greens += colour == kCellGreen;
            reds += colour == kCellRed;
            // Lowest is tested before highest because both indices are 0 when all cells are equal,
            // and green wins there.
            if (row == c.lowCell)
                EXPECT_EQ(kCellGreen, colour) << c.what;
            else if (row == c.highCell)
                EXPECT_EQ(kCellRed, colour) << c.what;
            else
                EXPECT_EQ(kCellWhite, colour) << c.what;
        }
        EXPECT_EQ(1, greens) << c.what;
        // Counting the colours as well as checking each row shows that a tied cell gets no second
        // mark.
        EXPECT_EQ(c.lowCell == c.highCell ? 0 : 1, reds) << c.what;
    }
}

TEST(Layout3Statistics, CmuSumsWrapAtSixteenBitsAndTheEarlierCmuKeepsATie)
{
    CLayout3Names names;
    std::vector<SignalSpec> specs;
    // All 42 x 8 cells are configured, since an absent name would read as 0 and pull its CMU's sum
    // below the wrapped one.
    for (int m = 0; m < 42; ++m)
        for (int c = 0; c < 8; ++c)
            specs.push_back({names.CellName(0, m, c), "UINT16", 16});
    enginetest::Engine e(customertest::ConfigOf(specs));
    for (int m = 0; m < 42; ++m)
        for (int c = 0; c < 8; ++c)
            customertest::SetRaw(e.m, names.CellName(0, m, c), 3300);
    // CMU 5: 8 x 9000 = 72000, which wraps to 6464 (the lowest sum); CMUs 10 and 20 tie at the highest.
    for (int c = 0; c < 8; ++c)
        customertest::SetRaw(e.m, names.CellName(0, 5, c), 9000);
    // Both CMUs reach 7 x 3300 + 3400 = 26500, through different cells, so only the order of the
    // CMUs can settle the tie.
    customertest::SetRaw(e.m, names.CellName(0, 10, 2), 3400);
    customertest::SetRaw(e.m, names.CellName(0, 20, 7), 3400);

    CLayout3Statistics s;
    // Read writes into names.Boxes[0] as well as into the statistics, which is why the record can
    // be taken from names afterwards.
    s.Read(&e.m, names, 0);
    const Layout3BoxRecord& r = names.Boxes[0];
    EXPECT_EQ(6464, r.cmus[5].sum);
    EXPECT_EQ(5, s.LowSumCmu);
    EXPECT_EQ(6464, s.LowSum);
    EXPECT_EQ(10, s.HighSumCmu);
    EXPECT_EQ(26500, s.HighSum);
    std::string text;
    uint32_t colour;
    // Row 8 is the sum row, and column 0 holds the labels, so column 6 is CMU index 5.
    s.GridCell(r, 0, 8, 6, text, colour);
    EXPECT_EQ("6464", text);
    EXPECT_EQ(kCellGreen, colour);
    s.GridCell(r, 0, 8, 11, text, colour);
    EXPECT_EQ(kCellRed, colour);
    s.GridCell(r, 0, 8, 21, text, colour);  // CMU 21 (index 20) ties: stays white
    EXPECT_EQ(kCellWhite, colour);
    // Page 2 shows CMUs 22 to 42 of the same record: its column 1 is CMU 22 (index 21).
    EXPECT_EQ("26400", CLayout3Statistics::ShownCell(r, 8, 1));
    EXPECT_EQ("3300", CLayout3Statistics::ShownCell(r, 0, 21));
}

TEST(Layout3Statistics, TemperatureExtremesMayLieOnOnePointRow)
{
    Layout3BoxRecord r = RecordWith({});
    for (auto& cmu : r.cmus) {
        cmu.points[0] = 20;
        cmu.points[1] = 25;
    }
    r.cmus[7].points[0] = 40;   // the highest, on point 1
    r.cmus[9].points[0] = -5;   // the lowest, also on point 1
    CLayout3Statistics s;
    s.Compute(r);
    EXPECT_EQ(40, s.HighTemp);
    EXPECT_EQ(7, s.HighTempCmu);
    EXPECT_EQ(0, s.HighTempPoint);
    EXPECT_EQ(-5, s.LowTemp);
    EXPECT_EQ(9, s.LowTempCmu);
    EXPECT_EQ(0, s.LowTempPoint);
    std::string text;
    uint32_t colour;
    // Rows 9 and 10 are the first and second temperature point; column 8 is CMU index 7.
    s.GridCell(r, 0, 9, 8, text, colour);
    EXPECT_EQ("40", text);
    EXPECT_EQ(kCellRed, colour);
    s.GridCell(r, 0, 9, 10, text, colour);
    EXPECT_EQ("-5", text);
    EXPECT_EQ(kCellGreen, colour);
    int coloured = 0;
    // Two grids of 21 columns cover the 42 CMUs, and with two point rows that makes 84 cells. Only
    // the one highest and the one lowest may be coloured, although both lie in the same row.
    for (int g = 0; g < 2; ++g)
        for (int row = 9; row <= 10; ++row)
            for (int col = 1; col <= 21; ++col) {
                s.GridCell(r, g, row, col, text, colour);
                coloured += colour != kCellWhite;
            }
    EXPECT_EQ(2, coloured);
}

TEST(Layout3Statistics, EqualTemperaturesEverywhereMarkTheFirstCmusTwoPoints)
{
    Layout3BoxRecord r = RecordWith({});
    for (auto& cmu : r.cmus)
        cmu.points[0] = cmu.points[1] = 22;
    CLayout3Statistics s;
    // Ties are settled in two ways: between CMUs the earlier one is kept, while within a CMU the
    // second point is taken as the highest and the first as the lowest.
    s.Compute(r);
    EXPECT_EQ(0, s.HighTempCmu);
    EXPECT_EQ(1, s.HighTempPoint);  // the second point counts as the larger of two equal ones
    EXPECT_EQ(0, s.LowTempCmu);
    EXPECT_EQ(0, s.LowTempPoint);
}

TEST(Layout3Statistics, GroupValuesAreReadWithTheirGettersAndWidths)
{
    CLayout3Names names;
    const int box = 4;  // 组5
    std::vector<SignalSpec> specs = {
        {names.GroupName(box, 2), "UINT16", 16},  {names.GroupName(box, 8), "INT8", 8},
        {names.GroupName(box, 11), "INT8", 8},    {names.GroupName(box, 12), "UINT16", 16, "0.1"},
        {names.GroupName(box, 13), "INT16", 16, "0.1"},
        {names.GroupName(box, 23), "UINT32", 32}, {names.GroupName(box, 21), "UINT16", 16},
        {"绝缘1正电阻", "UINT16", 16},
        {names.PointName(box, 0, 0), "INT8", 8},  {names.PointName(box, 0, 1), "INT8", 8},
    };
    enginetest::Engine e(customertest::ConfigOf(specs));
    customertest::SetRaw(e.m, names.GroupName(box, 2), 3456);
    // Negative values are stored as their raw bit pattern: (uint8_t)-3 is 253, and the INT8 type
    // turns it back into -3.
    customertest::SetRaw(e.m, names.GroupName(box, 8), (uint8_t)-3);
    customertest::SetRaw(e.m, names.GroupName(box, 11), (uint8_t)-20);
    customertest::SetRaw(e.m, names.GroupName(box, 12), 5765);                 // 576.5 V
    customertest::SetRaw(e.m, names.GroupName(box, 13), (uint16_t)-1234);      // -123.4 A
    customertest::SetRaw(e.m, names.GroupName(box, 23), 0x1234);
    customertest::SetRaw(e.m, names.GroupName(box, 21), 0x1200);
    customertest::SetRaw(e.m, "绝缘1正电阻", 5000);
    customertest::SetRaw(e.m, names.PointName(box, 0, 0), (uint8_t)-5);

    CLayout3Statistics s;
    // The record read is the one at the box index passed in, so box 4 fills names.Boxes[4] under
    // the names of 组5.
    s.Read(&e.m, names, box);
    const Layout3BoxRecord& r = names.Boxes[box];
    struct Case {
        int k;
        const char* text;
    } const cases[] = {
        {2, "3456"}, {8, "-3"}, {11, "-20"}, {12, "576"}, {13, "-123"},
        // The whole level-3 word, unsigned: 0x1234 is 4660 (cut to its low byte it would show 52).
        {23, "4660"}, {21, "4608"}, {18, "5000"},
        {0, "0"},  // a name the configuration lacks reads as 0
    };
    // Scaled values lose their fraction towards zero on the way into the integer record: 5765 x
    // 0.1 = 576.5 shows 576, and -123.4 shows -123, not -124.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, CLayout3Statistics::GroupText(r, c.k)) << "k " << c.k;
    EXPECT_EQ(-5, r.cmus[0].points[0]);
    // Other boxes are untouched by a read of box 5.
    EXPECT_EQ(0u, names.Boxes[0].group[2]);
}

TEST(Layout3Statistics, ALevelThreeAlarmAboveSixteenBitsStaysWhole)
{
    Layout3BoxRecord r;
    memset(&r, 0, sizeof r);
    // The store narrows by the width of the field: entry 23 keeps all 32 bits and is printed
    // unsigned, and entry 13 keeps its sign.
    Layout3StoreGroup(r, 23, 0xFFFFFFFFu);
    EXPECT_EQ("4294967295", CLayout3Statistics::GroupText(r, 23));
    Layout3StoreGroup(r, 13, -1);
    EXPECT_EQ("-1", CLayout3Statistics::GroupText(r, 13));
    // 70000 - 65536 = 4464.
    Layout3StoreGroup(r, 12, 70000);  // a u16 field keeps its low 16 bits
    EXPECT_EQ("4464", CLayout3Statistics::GroupText(r, 12));
}

}  // namespace
