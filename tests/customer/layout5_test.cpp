// Customer layout 5: the group names, the reading of all groups and the texts of the page.
#include <gtest/gtest.h>

#include "pelloran/customer/layout5groups.h"
#include "tests/customer/customertestutil.h"

namespace {

using customertest::SignalSpec;

// Checks the layout 5 data class without a window. CLayout5Groups holds the signal names and the
// last values read for each group; ReadAll copies the values from the engine, and ValueText and
// GridText format what is stored without going back to it. A change in the signal table therefore
// needs another ReadAll before the texts can show it.
TEST(Layout5Groups, NamesCarryGroupBmuAndIndex)
{
    CLayout5Groups groups;
    EXPECT_STREQ("G3-2\xB5\xA5\xCC\xE5\xB5\xE7\xD1\xB9" "32", groups.Groups[2].cellNames[1][31]);  // G3-2单体电压32
    EXPECT_STREQ("G8-7温度点16", groups.Groups[7].pointNames[6][15]);
    // The insulation names carry the group's own number here, so index 3 gives 绝缘4; layout 3 uses
    // one set for all its boxes.
    EXPECT_STREQ("绝缘4正电压", groups.Groups[3].groupNames[16]);
    EXPECT_STREQ("组1采集总压", groups.Groups[0].groupNames[20]);
    EXPECT_STREQ("组8三级报警", groups.Groups[7].groupNames[23]);
}

TEST(Layout5Groups, ValueTextsFollowEachFieldsFormat)
{
    std::vector<SignalSpec> specs = {
        {"组3总电流", "INT16", 16, "0.01"}, {"组3三级报警", "UINT32", 32}, {"组3最高温单体", "INT8", 8},
        {"组3总电压", "UINT16", 16, "0.1"}, {"组3最低压单体", "UINT16", 16}, {"绝缘3正电阻", "UINT16", 16},
        {"组3最高温单体编号", "UINT8", 8},
    };
    enginetest::Engine e(customertest::ConfigOf(specs));
    // Scaled by 0.01 this is -12.34, and the text keeps one decimal: -12.3.
    customertest::SetRaw(e.m, "组3总电流", (uint16_t)-1234);   // -12.34 A
    // 0x12345 is 74565, which does not fit in 16 bits, so a narrowed alarm word would show a
    // different number.
    customertest::SetRaw(e.m, "组3三级报警", 0x12345);
    customertest::SetRaw(e.m, "组3最高温单体", (uint8_t)-40);
    customertest::SetRaw(e.m, "组3总电压", 5765);
    customertest::SetRaw(e.m, "组3最低压单体", 3291);
    customertest::SetRaw(e.m, "绝缘3正电阻", 4000);
    customertest::SetRaw(e.m, "组3最高温单体编号", 12);
    CLayout5Groups groups;
    groups.ReadAll(&e.m);
    struct Case {
        int k;
        const char* text;
    } const cases[] = {
        {13, "-12.3"}, {23, "74565"}, {8, "-40"}, {12, "576.5"}, {5, "3291"}, {18, "4000"}, {6, "12"},
        {14, "0.0"},  // a missing double
        {0, "0"},
    };
    // The group argument is zero-based, so 2 selects 组3.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, groups.ValueText(2, c.k)) << "k " << c.k;
    EXPECT_EQ("0", groups.ValueText(1, 23));  // another group's values are its own
}

TEST(Layout5Groups, AnUnsignedAlarmWordAboveTwoToTheThirtyOneStaysPositive)
{
    CLayout5Groups groups;
    // Stored directly, without ReadAll. The value is 2^32 - 16 = 4294967280; taken as a signed
    // 32-bit number it would print as -16.
    groups.Groups[0].values[23] = 0xFFFFFFF0u;
    EXPECT_EQ("4294967280", groups.ValueText(0, 23));
}

TEST(Layout5Groups, GridsShowCellsAndPointsWithBmuOnesGapsEmpty)
{
    std::vector<SignalSpec> specs = {
        {"G1-1单体电压24", "UINT16", 16}, {"G1-1单体电压25", "UINT16", 16}, {"G1-2单体电压25", "UINT16", 16},
        {"G1-1温度点12", "INT8", 8},      {"G1-1温度点13", "INT8", 8},      {"G1-3温度点16", "INT8", 8},
        {"G1-7单体电压1", "UINT16", 16},  {"G1-4温度点1", "INT8", 8},
    };
    enginetest::Engine e(customertest::ConfigOf(specs));
    customertest::SetRaw(e.m, "G1-1单体电压24", 3324);
    customertest::SetRaw(e.m, "G1-1单体电压25", 9999);  // BMU 1 has no cell 25: never read
    customertest::SetRaw(e.m, "G1-2单体电压25", 3325);
    customertest::SetRaw(e.m, "G1-1温度点12", 12);
    // Point 13 of BMU 1 has a signal and a value, yet its grid cell must be empty: the gap belongs
    // to the layout and does not depend on the configuration.
    customertest::SetRaw(e.m, "G1-1温度点13", 13);
    customertest::SetRaw(e.m, "G1-3温度点16", (uint8_t)-40);
    customertest::SetRaw(e.m, "G1-7单体电压1", 3001);
    customertest::SetRaw(e.m, "G1-4温度点1", (uint8_t)-1);
    CLayout5Groups groups;
    groups.ReadAll(&e.m);
    // Row is the BMU number less one. Grid 0 has cells 1 to 24 in the columns of the same number;
    // grid 1 has cells 25 to 32 in columns 1 to 8 and points 1 to 16 in columns 9 to 24, so point
    // 12 is at 8 + 12 = 20.
    struct Case {
        int grid, row, column;
        const char* text;
    } const cases[] = {
        {0, 0, 24, "3324"}, {0, 6, 1, "3001"}, {0, 1, 1, "0"},
        {1, 0, 1, ""}, {1, 0, 8, ""},            // V_25 .. V_32 of BMU_1: empty
        {1, 1, 1, "3325"},                       // V_25 of BMU_2
        {1, 0, 9, "0"}, {1, 0, 20, "12"},        // T_1 and T_12 of BMU_1
        {1, 0, 21, ""}, {1, 0, 24, ""},          // T_13 .. T_16 of BMU_1: empty
        {1, 2, 24, "-40"}, {1, 3, 9, "-1"},
    };
    // An empty text and "0" mean different things: empty marks a place BMU 1 does not have, "0" a
    // place whose signal is missing or zero.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, groups.GridText(0, c.grid, c.row, c.column))
            << "grid " << c.grid << " row " << c.row << " column " << c.column;
}

}  // namespace
