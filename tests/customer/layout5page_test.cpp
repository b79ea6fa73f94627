// Layout 5 under Wine: timer 0 reads all groups, timer 1 shows the chosen one.
#include <gtest/gtest.h>

#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_5_1.h"
#include "tests/customer/customertestutil.h"
#include "tests/customer/pagehost.h"

using namespace customertest;

namespace {

// Follows values from the signal table to the layout 5 page through its two timers. The read timer
// copies every group into the page's store, and the show timer writes the group chosen in the
// combo from that store to the fields and grids. A changed raw value therefore needs a read tick
// and then a show tick, while a changed choice needs only the show tick.
TEST(Layout5Page, TheChosenGroupShowsItsStatisticsAndGridsWithBmuOnesGapsEmpty)
{
    std::vector<SignalSpec> specs = {
        {"组3总电流", "INT16", 16, "0.01"}, {"组3三级报警", "UINT32", 32}, {"组3最低温单体", "INT8", 8},
        {"组1总电流", "INT16", 16, "0.01"}, {"G3-1单体电压1", "UINT16", 16}, {"G3-1单体电压24", "UINT16", 16},
        {"G3-2单体电压25", "UINT16", 16}, {"G3-1温度点12", "INT8", 8}, {"G3-7温度点16", "INT8", 8},
        {"G1-1单体电压1", "UINT16", 16},
    };
    enginetest::Engine e(ConfigOf(specs));
    SetRaw(e.m, "组3总电流", (uint16_t)-1234);
    SetRaw(e.m, "组3三级报警", 0x12345);
    SetRaw(e.m, "组3最低温单体", (uint8_t)-40);
    // 500 x 0.01 = 5.00, shown with one decimal as 5.0.
    SetRaw(e.m, "组1总电流", 500);
    SetRaw(e.m, "G3-1单体电压1", 3301);
    SetRaw(e.m, "G3-1单体电压24", 3324);
    SetRaw(e.m, "G3-2单体电压25", 3325);
    SetRaw(e.m, "G3-1温度点12", (uint8_t)-7);
    SetRaw(e.m, "G3-7温度点16", 31);
    SetRaw(e.m, "G1-1单体电压1", 3001);

    PageHost host;
    auto* page = host.Add<CCustomizeDlg_5_1>(5, 0, &e.m);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(8, page->GroupCombo().GetCount());
    EXPECT_EQ(0, page->GroupCombo().GetCurSel());
    EXPECT_TRUE(page->Grid(0).IsWindowVisible());
    EXPECT_EQ("V", HeaderText(page->Grid(0), 0));
    EXPECT_EQ("V_24", HeaderText(page->Grid(0), 24));
    EXPECT_EQ("V/T", HeaderText(page->Grid(1), 0));
    // Grid 1 continues the cells where grid 0 stops: column 8 is cell 24 + 8 = 32, and the points
    // start at column 9.
    EXPECT_EQ("V_32", HeaderText(page->Grid(1), 8));
    EXPECT_EQ("T_1", HeaderText(page->Grid(1), 9));
    EXPECT_EQ("T_16", HeaderText(page->Grid(1), 24));
    EXPECT_EQ("BMU_7", ItemText(page->Grid(1), 6, 0));

    Tick(page, CCustomizeDlg_5_1::kTimerRead);
    Tick(page, CCustomizeDlg_5_1::kTimerShow);
    // The value fields have consecutive control ids in the order of the group entries, so FIRST +
    // 13 is the total current.
    EXPECT_EQ("5.0", Text(::GetDlgItem(page->m_hWnd, IDC_CUS5_VALUE_FIRST + 13)));
    EXPECT_EQ("3001", ItemText(page->Grid(0), 0, 1));

    // Group 3 chosen: shown at the next display tick.
    page->GroupCombo().SetCurSel(2);
    // No read tick is needed here, because the earlier one stored group 3 along with group 1.
    Tick(page, CCustomizeDlg_5_1::kTimerShow);
    EXPECT_EQ(2, page->ShownGroup());
    EXPECT_EQ("-12.3", Text(::GetDlgItem(page->m_hWnd, IDC_CUS5_VALUE_FIRST + 13)));
    EXPECT_EQ("74565", Text(::GetDlgItem(page->m_hWnd, IDC_CUS5_VALUE_FIRST + 23)));
    EXPECT_EQ("-40", Text(::GetDlgItem(page->m_hWnd, IDC_CUS5_VALUE_FIRST + 11)));
    EXPECT_EQ("3301", ItemText(page->Grid(0), 0, 1));
    EXPECT_EQ("3324", ItemText(page->Grid(0), 0, 24));
    // These are the first and last columns of both gaps, so a gap shifted by one column would be
    // noticed.
    for (int column : {1, 8, 21, 24})
        EXPECT_EQ("", ItemText(page->Grid(1), 0, column)) << column;  // BMU_1 has no V_25..32, T_13..16
    EXPECT_EQ("-7", ItemText(page->Grid(1), 0, 20));
    EXPECT_EQ("3325", ItemText(page->Grid(1), 1, 1));
    EXPECT_EQ("31", ItemText(page->Grid(1), 6, 24));
    // BMU_2 does have a point 16; its signal is only absent from the table, so the cell shows 0
    // and is not empty.
    EXPECT_EQ("0", ItemText(page->Grid(1), 1, 24));

    // A value changed in the table needs a reading tick before it shows.
    SetRaw(e.m, "G3-1单体电压1", 3311);
    // A show tick alone repeats the stored 3301, which proves that this timer does not read the
    // table.
    Tick(page, CCustomizeDlg_5_1::kTimerShow);
    EXPECT_EQ("3301", ItemText(page->Grid(0), 0, 1));
    Tick(page, CCustomizeDlg_5_1::kTimerRead);
    Tick(page, CCustomizeDlg_5_1::kTimerShow);
    EXPECT_EQ("3311", ItemText(page->Grid(0), 0, 1));
}

}  // namespace
