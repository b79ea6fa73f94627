// Layout 3 under Wine: page 1 reads the chosen box into the shared records and colours its grids, page 2
// shows CMUs 22 to 42 of what page 1 stored, and the two box combo boxes follow each other.
#include <gtest/gtest.h>

#include <cstring>

#include "pelloran/customer/customercolours.h"
#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_3_1.h"
#include "pelloran/customer/customizedlg_3_2.h"
#include "pelloran/customer/layout3names.h"
#include "tests/customer/customertestutil.h"
#include "tests/customer/pagehost.h"

using namespace customertest;

namespace {

class Layout3Page : public ::testing::Test {
protected:
    void SetUp() override
    {
        theLayout3Names.SelectedBox = 0;
        memset(theLayout3Names.Boxes, 0, sizeof theLayout3Names.Boxes);
        std::vector<SignalSpec> specs;
        for (int box : {0, 4}) {
            for (int m = 0; m < 42; ++m) {
                for (int c = 0; c < 8; ++c)
                    specs.push_back({theLayout3Names.CellName(box, m, c), "UINT16", 16});
                for (int t = 0; t < 2; ++t)
                    specs.push_back({theLayout3Names.PointName(box, m, t), "INT8", 8});
            }
            for (int k = 0; k < 24; ++k) {
                if (box == 4 && k >= 16 && k <= 20)
                    continue;  // the shared insulation names exist once
                const Layout3ValueKind kind = kLayout3GroupFields[k].kind;
                const char* type = kind == kLayout3U8 ? "UINT8" : kind == kLayout3U16 ? "UINT16"
                                 : kind == kLayout3U32 ? "UINT32" : kind == kLayout3I8 ? "INT8" : "INT16";
                const int bits = kind == kLayout3U8 || kind == kLayout3I8 ? 8 : kind == kLayout3U32 ? 32 : 16;
                specs.push_back({theLayout3Names.GroupName(box, k), type, bits});
            }
        }
        engine.reset(new enginetest::Engine(ConfigOf(specs)));
        for (int box : {0, 4})
            for (int m = 0; m < 42; ++m)
                for (int c = 0; c < 8; ++c)
                    Set(theLayout3Names.CellName(box, m, c), 3300 + box * 100);
    }
    void Set(const std::string& name, uint32_t raw) { SetRaw(engine->m, name, raw); }
    std::unique_ptr<enginetest::Engine> engine;
};

TEST_F(Layout3Page, PageOneFillsValueFieldsAndColoursTheExtremes)
{
    Set(theLayout3Names.CellName(0, 2, 5), 3350);   // CMU 3: cell 6 the highest
    Set(theLayout3Names.CellName(0, 2, 1), 3250);   // cell 2 the lowest
    Set(theLayout3Names.CellName(0, 30, 0), 3400);  // CMU 31 (grid 1, column 9): the highest sum
    Set(theLayout3Names.PointName(0, 7, 1), (uint8_t)-12);
    Set(theLayout3Names.PointName(0, 40, 0), 45);
    Set(theLayout3Names.GroupName(0, 13), (uint16_t)-35);   // current
    Set(theLayout3Names.GroupName(0, 23), 0x1234);          // level-3 alarm: shown whole
    Set(theLayout3Names.GroupName(0, 12), 576);

    PageHost host;
    auto* page = host.Add<CCustomizeDlg_3_1>(3, 0, &engine->m);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(nullptr, page->Partner());
    EXPECT_EQ(24, page->BoxCombo().GetCount());
    EXPECT_EQ("CMU", HeaderText(page->Grid(0), 0));
    EXPECT_EQ("21", HeaderText(page->Grid(0), 21));
    EXPECT_EQ("22", HeaderText(page->Grid(1), 1));
    Tick(page, CCustomizeDlg_3_1::kTimerRefresh);

    EXPECT_EQ("4660", Text(::GetDlgItem(page->m_hWnd, IDC_CUS3_VALUE_FIRST + 23)));
    EXPECT_EQ("-35", Text(::GetDlgItem(page->m_hWnd, IDC_CUS3_VALUE_FIRST + 13)));
    EXPECT_EQ("576", Text(::GetDlgItem(page->m_hWnd, IDC_CUS3_VALUE_FIRST + 12)));
    EXPECT_EQ("0", Text(::GetDlgItem(page->m_hWnd, IDC_CUS3_VALUE_FIRST + 18)));

    CListCtrlCl& g0 = page->Grid(0);
    CListCtrlCl& g1 = page->Grid(1);
    EXPECT_EQ("Cell 1", ItemText(g0, 0, 0));
    EXPECT_EQ("累加总压", ItemText(g0, 8, 0));
    EXPECT_EQ("3350", ItemText(g0, 5, 3));
    EXPECT_EQ(kCellRed, g0.CellBackColour(5, 3, false));
    EXPECT_EQ(kCellGreen, g0.CellBackColour(1, 3, false));
    EXPECT_EQ(kCellWhite, g0.CellBackColour(0, 3, false));
    // A CMU with all cells equal: cell 1 green, none red.
    EXPECT_EQ(kCellGreen, g0.CellBackColour(0, 1, false));
    EXPECT_EQ(kCellWhite, g0.CellBackColour(7, 1, false));
    EXPECT_EQ("26500", ItemText(g1, 8, 10));
    EXPECT_EQ(kCellRed, g1.CellBackColour(8, 10, false));
    EXPECT_EQ(kCellGreen, g0.CellBackColour(8, 1, false));  // all other sums tie: CMU 1 keeps the lowest
    EXPECT_EQ("-12", ItemText(g0, 10, 8));
    EXPECT_EQ(kCellGreen, g0.CellBackColour(10, 8, false));
    EXPECT_EQ("45", ItemText(g1, 9, 20));
    EXPECT_EQ(kCellRed, g1.CellBackColour(9, 20, false));

    // The record is shared: box 1 now holds what page 1 read.
    EXPECT_EQ(3350, theLayout3Names.Boxes[0].cmus[2].cells[5]);
}

TEST_F(Layout3Page, ABoxChosenOnEitherPageIsFollowedByTheOther)
{
    Set(theLayout3Names.CellName(4, 21, 0), 3999);  // box 5, CMU 22, cell 1
    PageHost host;
    auto* one = host.Add<CCustomizeDlg_3_1>(3, 0, &engine->m);
    auto* two = host.Add<CCustomizeDlg_3_2>(3, 1, &engine->m);
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(two, one->Partner());
    EXPECT_EQ(one, two->Partner());
    EXPECT_EQ("", one->Title());  // page 1's second InitPage gave it an empty title

    // Box 5 chosen on page 2: page 1's combo follows; page 2 shows zeros until page 1 has read box 5.
    Choose(two->BoxCombo(), 4);
    EXPECT_EQ(4, one->BoxCombo().GetCurSel());
    EXPECT_EQ(4u, theLayout3Names.SelectedBox);
    Tick(two, CCustomizeDlg_3_2::kTimerRefresh);
    EXPECT_EQ("0", ItemText(two->Grid(), 0, 1));
    Tick(one, CCustomizeDlg_3_1::kTimerRefresh);
    Tick(two, CCustomizeDlg_3_2::kTimerRefresh);
    EXPECT_EQ("3999", ItemText(two->Grid(), 0, 1));
    EXPECT_EQ("3700", ItemText(two->Grid(), 1, 1));
    EXPECT_EQ("22", HeaderText(two->Grid(), 1));
    EXPECT_EQ("42", HeaderText(two->Grid(), 21));

    // Box 1 chosen on page 1: page 2 follows and shows box 1's stored values (never read: zeros).
    Choose(one->BoxCombo(), 0);
    EXPECT_EQ(0, two->BoxCombo().GetCurSel());
    Tick(two, CCustomizeDlg_3_2::kTimerRefresh);
    EXPECT_EQ("0", ItemText(two->Grid(), 0, 1));
    Tick(one, CCustomizeDlg_3_1::kTimerRefresh);
    Tick(two, CCustomizeDlg_3_2::kTimerRefresh);
    EXPECT_EQ("3300", ItemText(two->Grid(), 0, 1));
}

TEST_F(Layout3Page, WithOnePageTheChoiceOnlyUpdatesTheSharedBox)
{
    PageHost host;
    auto* one = host.Add<CCustomizeDlg_3_1>(3, 0, &engine->m);
    ASSERT_NE(nullptr, one);
    Choose(one->BoxCombo(), 6);
    EXPECT_EQ(6u, theLayout3Names.SelectedBox);
    Tick(one, CCustomizeDlg_3_1::kTimerRefresh);
    EXPECT_EQ("0", ItemText(one->Grid(0), 0, 1));  // box 7 has no signals
}

TEST_F(Layout3Page, AWindowOpenedLaterKeepsBothPagesOnOneBox)
{
    theLayout3Names.SelectedBox = 4;  // left so by an earlier device window
    PageHost host;
    auto* one = host.Add<CCustomizeDlg_3_1>(3, 0, &engine->m);
    auto* two = host.Add<CCustomizeDlg_3_2>(3, 1, &engine->m);
    ASSERT_NE(nullptr, two);
    Choose(one->BoxCombo(), 4);
    EXPECT_EQ(4, two->BoxCombo().GetCurSel());
}

}  // namespace
