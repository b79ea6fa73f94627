// Customer layout 1: the module names and the scan of the module page.
#include <gtest/gtest.h>

#include "pelloran/customer/layout1modules.h"
#include "tests/customer/customertestutil.h"

namespace {

using customertest::SignalSpec;

TEST(Layout1Modules, NamesCarryCellAndModuleNumbers)
{
    CLayout1Modules modules;
    // Spelled bytes make this check independent of how the compiler encodes the Chinese literals.
    // The string is split because the digit 1 would otherwise join the hex escape before it.
    EXPECT_STREQ("\xB5\xE7\xB3\xD8" "1 1#", modules.Names[0].cells[0]);  // 电池1 1#
    // Indexes start at 0 but the numbers in the names at 1: cell index 7 of module index 25 is
    // cell 8 of module 26.
    EXPECT_STREQ("电池8 26#", modules.Names[25].cells[7]);
    EXPECT_STREQ("模组电压 3#", modules.Names[2].moduleVoltage);
    EXPECT_STREQ("温度1 26#", modules.Names[25].temperature);
    EXPECT_STREQ("均衡状态3 4#", modules.Names[3].balance[2]);
    EXPECT_STREQ("平均电压 1#", modules.Names[0].average);
}

TEST(Layout1Modules, ScanStoresRawValuesCutToTheirFields)
{
    // Cells 3 to 8 of module 5 have no signal and 均衡状态2 is given no value, so the checks below
    // also cover fields that stay 0.
    std::vector<SignalSpec> specs = {
        {"电池1 5#", "UINT32", 32},  {"电池2 5#", "UINT16", 16},   {"温度1 5#", "UINT8", 8, "1", "-40"},
        {"模组电压 5#", "UINT16", 16}, {"平均电压 5#", "UINT16", 16}, {"均衡状态1 5#", "UINT8", 8},
        {"均衡状态2 5#", "UINT8", 8},  {"均衡状态3 5#", "UINT8", 8},   {"平均电压 6#", "UINT16", 16},
        {"电池1 6#", "UINT16", 16},    {"其他信号", "UINT16", 16},
    };
    enginetest::Engine e(customertest::ConfigOf(specs));
    customertest::SetRaw(e.m, "电池1 5#", 70000);     // a 32-bit cell: its low 16 bits, 4464
    customertest::SetRaw(e.m, "电池2 5#", 3310);
    customertest::SetRaw(e.m, "温度1 5#", 0xF6);      // raw, signed: -10 (the offset is not applied)
    customertest::SetRaw(e.m, "模组电压 5#", 26500);
    customertest::SetRaw(e.m, "平均电压 5#", 3300);
    customertest::SetRaw(e.m, "均衡状态1 5#", 1);
    customertest::SetRaw(e.m, "均衡状态3 5#", 2);
    customertest::SetRaw(e.m, "平均电压 6#", 0);
    customertest::SetRaw(e.m, "电池1 6#", 40000);

    CLayout1Modules modules;
    modules.Scan(&e.m);
    const Layout1ModuleRecord& r = modules.Records[4];
    EXPECT_EQ(4464, r.cells[0]);
    EXPECT_EQ(-10, r.temperature);
    EXPECT_EQ(1, r.balanceInput);
    EXPECT_EQ(0, r.balanceOutput);
    EXPECT_EQ(2, r.balanceInternal);
    EXPECT_EQ(0, r.communication);
    // Row 8 shows the module voltage and row 9 the temperature. The 40000 needs an unsigned cell;
    // signed 16 bits would show -25536.
    struct Case {
        int row, module;
        const char* text;
    } const cases[] = {
        {0, 4, "4464"}, {1, 4, "3310"}, {8, 4, "26500"}, {9, 4, "-10"}, {2, 4, "0"}, {0, 5, "40000"},
        {0, 0, "0"},  // a module without signals shows zeros
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, modules.TableText(c.row, c.module)) << c.row << "/" << c.module;
    // Deviation = average − cell in 16 bits: 3300 − 3310 = −10; 0 − 40000 wraps to 25536.
    EXPECT_EQ(-10, r.deviations[1]);
    EXPECT_EQ(25536, modules.Records[5].deviations[0]);
    EXPECT_EQ(3300, r.deviations[2]);  // a cell without signal counts as 0
}

TEST(Layout1Modules, ALaterRecordOfANameWins)
{
    std::vector<SignalSpec> specs = {{"电池3 2#", "UINT16", 16}, {"填充", "UINT16", 16}, {"电池3 2#", "UINT16", 16}};
    enginetest::Engine e(customertest::ConfigOf(specs, 2));  // the two records lie in two channels
    customertest::SetRawNth(e.m, "电池3 2#", 0, 1111);
    customertest::SetRawNth(e.m, "电池3 2#", 1, 2222);
    CLayout1Modules modules;
    modules.Scan(&e.m);
    // The later record overwrites the earlier one; a scan that stopped at the first match would
    // leave 1111 here.
    EXPECT_EQ(2222, modules.Records[1].cells[2]);
}

TEST(Layout1Modules, FieldsKeepTheirValuesWhenNoSignalFeedsThem)
{
    CLayout1Modules modules;
    // A value set by hand reveals whether Scan clears the records before filling them; it must
    // not.
    modules.Records[7].cells[0] = 1234;
    enginetest::Engine e(customertest::ConfigOf({{"别的", "UINT16", 16}}));
    modules.Scan(&e.m);
    EXPECT_EQ(1234, modules.Records[7].cells[0]);
    // A null engine is accepted and leaves the records as they were.
    modules.Scan(nullptr);
    EXPECT_EQ("1234", modules.TableText(0, 7));
    // Row 10 and module index 26 are each one past the end, and give empty text rather than a
    // zero.
    EXPECT_EQ("", modules.TableText(10, 7));
    EXPECT_EQ("", modules.TableText(0, 26));
}

}  // namespace
