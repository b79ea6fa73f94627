// Layout 6 under Wine: the dashboard's captions, pointer angles and bar width from the timers, the alarm
// button, and the tab pages in both languages.
#include <gtest/gtest.h>

#include "pelloran/customer/cus6_tabdlg_1.h"
#include "pelloran/customer/cus6_tabdlg_2.h"
#include "pelloran/customer/cus6_tabdlg_3.h"
#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_6_1.h"
#include "pelloran/customer/layout6dashboard.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/customer/customertestutil.h"
#include "tests/customer/pagehost.h"

using namespace customertest;

namespace {

// Holds the ends of the two series, cells 0 and 47 and points 0 and 23, and one relay. What is
// left out matters too: relay 2 has no signal here, and the statistics page still has to show it
// as open.
std::vector<SignalSpec> DashboardSignals()
{
    std::vector<SignalSpec> specs = {
        {"总压", "UINT32", 32},       {"电流值", "INT32", 32},      {"电池组SOX", "UINT16", 16},
        {"AbsoluteTime", "UINT32", 32}, {"电池报警1", "UINT32", 32}, {"电池报警2", "UINT32", 32},
        {"电池报警3", "UINT32", 32},  {"最高单体值", "UINT16", 16}, {"最低单体值", "UINT16", 16},
        {"S_继电器1", "UINT8", 8},    {"上报电压0", "UINT16", 16},  {"上报电压47", "UINT16", 16},
        {"上报温度0", "INT8", 8},     {"上报温度23", "INT8", 8},
    };
    return specs;
}

// EnglishDisplay is a global that outlives the pages, so it is cleared before and after a test;
// otherwise the English test would change the texts of whatever runs next.
class Layout6Page : public ::testing::Test {
protected:
    void SetUp() override { GlobalPara().EnglishDisplay = 0; }
    void TearDown() override { GlobalPara().EnglishDisplay = 0; }
};

// An id that the page lacks gives an empty string, since Text accepts a null window, so a
// comparison fails instead of crashing.
std::string Caption(CWnd* page, int id)
{
    return Text(::GetDlgItem(page->m_hWnd, id));
}

// GetWindowRect answers in screen coordinates; turning them into the parent's client coordinates
// makes the expected places independent of where the frame stands.
CRect PlaceIn(CWnd* child, CWnd* parent)
{
    CRect rc;
    child->GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    return rc;
}

TEST_F(Layout6Page, PointersBarAndCaptionsFollowTheSignals)
{
    enginetest::Engine e(ConfigOf(DashboardSignals()));
    PageHost host;
    int alarms = 0;
    auto* page = host.Add<CCustomizeDlg_6_1>(6, 0, &e.m, [&] { ++alarms; });
    ASSERT_NE(nullptr, page);
    // Before a tick the page shows its starting state: the pointers at the angles for zero voltage
    // and zero current, the bar at its full width (1080 - 870 = 210) and a placeholder caption
    // with two decimals, where VoltageText gives three.
    EXPECT_EQ(0, page->VoltagePointer().GetRotation());
    EXPECT_EQ(90, page->CurrentPointer().GetRotation());
    EXPECT_EQ("总电压：999.88V", Caption(page, IDC_CUS6_VOLTAGE_TEXT));
    EXPECT_EQ(CRect(109, 100, 309, 300), PlaceIn(&page->VoltagePointer(), page));
    EXPECT_EQ(CRect(870, 107, 1080, 184), PlaceIn(&page->BatteryBar(), page));

    // The order of the rows counts. Row 3 is out of range and expects the 179, 180 and 116 that
    // row 2 left behind; row 4 then shows that the pictures move again, down to a bar of no width.
    struct Case {
        uint32_t v;
        int32_t i;
        uint32_t s;
        int vAngle, iAngle, width;
        const char* vText;
        const char* iText;
        const char* sText;
    } const cases[] = {
        {450000, -300000, 1000, 90, 0, 210, "总电压：450.000V", "总电流：-300.000A", "SOC：100.0%"},
        {899999, 300000, 555, 179, 180, 116, "总电压：899.999V", "总电流：300.000A", "SOC：55.5%"},
        // Out of range: the pictures stay, the captions show the values.
        {900000, 300001, 1001, 179, 180, 116, "总电压：900.000V", "总电流：300.001A", "SOC：100.1%"},
        {0, 0, 0, 0, 90, 0, "总电压：0.000V", "总电流：0.000A", "SOC：0.0%"},
    };
    for (const Case& c : cases) {
        SetRaw(e.m, "总压", c.v);
        SetRaw(e.m, "电流值", (uint32_t)c.i);
        SetRaw(e.m, "电池组SOX", c.s);
        // The ticks are sent as messages, so they have been handled when the calls return and the
        // test need not wait for a timer.
        Tick(page, CCustomizeDlg_6_1::kTimerPower);
        Tick(page, CCustomizeDlg_6_1::kTimerStatus);
        EXPECT_EQ(c.vAngle, page->VoltagePointer().GetRotation()) << c.v;
        EXPECT_EQ(c.iAngle, page->CurrentPointer().GetRotation()) << c.i;
        // Just the right edge may move: the width follows the SOC while the top left corner and
        // the height of 77 stay.
        const CRect bar = PlaceIn(&page->BatteryBar(), page);
        EXPECT_EQ(c.width, bar.Width()) << c.s;
        EXPECT_EQ(77, bar.Height());
        EXPECT_EQ(CPoint(870, 107), bar.TopLeft());
        EXPECT_EQ(c.vText, Caption(page, IDC_CUS6_VOLTAGE_TEXT));
        EXPECT_EQ(c.iText, Caption(page, IDC_CUS6_CURRENT_TEXT));
        EXPECT_EQ(c.sText, Caption(page, IDC_CUS6_SOC_TEXT));
    }
    // The expected text is made by ClockText and not written out, because the clock shows local
    // time and the zone is not fixed here. The two ends of the 32-bit range are used, and the
    // length check at the end makes sure that two empty strings cannot pass as equal.
    SetRaw(e.m, "AbsoluteTime", 0);
    Tick(page, CCustomizeDlg_6_1::kTimerStatus);
    EXPECT_EQ(Layout6Dashboard::ClockText(0), Caption(page, IDC_CUS6_CLOCK_TEXT));
    SetRaw(e.m, "AbsoluteTime", 0xFFFFFFFF);
    Tick(page, CCustomizeDlg_6_1::kTimerStatus);
    EXPECT_EQ(Layout6Dashboard::ClockText(0xFFFFFFFF), Caption(page, IDC_CUS6_CLOCK_TEXT));
    EXPECT_EQ(24u, Caption(page, IDC_CUS6_CLOCK_TEXT).size());
}

// Goes through the button's own mouse handling rather than sending a command to the page, with
// press and release at one point inside the control. Pump then runs whatever the click has queued
// before the caller looks at the result.
void Click(CWnd& button)
{
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    Pump();
}

TEST_F(Layout6Page, TheAlarmButtonTurnsRedAndOpensTheViewerOnlyWhileAnAlarmWordIsSet)
{
    enginetest::Engine e(ConfigOf(DashboardSignals()));
    PageHost host;
    // The callback counts in place of opening a viewer, so this is the number of clicks that got
    // through.
    int opened = 0;
    auto* page = host.Add<CCustomizeDlg_6_1>(6, 0, &e.m, [&] { ++opened; });
    ASSERT_NE(nullptr, page);
    Tick(page, CCustomizeDlg_6_1::kTimerStatus);
    EXPECT_FALSE(page->AlarmShown());
    Click(page->AlarmButton());
    EXPECT_EQ(0, opened);

    // 0xFFFFFFFF and 1: their 32-bit sum is 0, the alarm is still shown.
    SetRaw(e.m, "电池报警1", 0xFFFFFFFF);
    SetRaw(e.m, "电池报警2", 1);
    Tick(page, CCustomizeDlg_6_1::kTimerStatus);
    EXPECT_TRUE(page->AlarmShown());
    Click(page->AlarmButton());
    EXPECT_EQ(1, opened);

    // Word 3 alone has to be enough, so the other two are cleared first; the count goes from 1 to
    // 2.
    SetRaw(e.m, "电池报警1", 0);
    SetRaw(e.m, "电池报警2", 0);
    SetRaw(e.m, "电池报警3", 0x10);
    Tick(page, CCustomizeDlg_6_1::kTimerStatus);
    Click(page->AlarmButton());
    EXPECT_EQ(2, opened);

    // With the three words back at zero, the tick takes the alarm away and the click leaves the
    // count at 2.
    SetRaw(e.m, "电池报警3", 0);
    Tick(page, CCustomizeDlg_6_1::kTimerStatus);
    EXPECT_FALSE(page->AlarmShown());
    Click(page->AlarmButton());
    EXPECT_EQ(2, opened);
    Click(page->VoltagePointer());  // the pointers do nothing
    EXPECT_EQ(2, opened);
}

TEST_F(Layout6Page, TabPagesShowTheirValuesAndSwitchWithTheTabs)
{
    enginetest::Engine e(ConfigOf(DashboardSignals()));
    SetRaw(e.m, "最高单体值", 3300);
    SetRaw(e.m, "最低单体值", 3310);
    SetRaw(e.m, "S_继电器1", 2);
    SetRaw(e.m, "电池报警1", 0x1F);
    SetRaw(e.m, "上报电压0", 3456);
    SetRaw(e.m, "上报电压47", 3999);
    SetRaw(e.m, "上报温度0", (uint8_t)-20);
    SetRaw(e.m, "上报温度23", 41);
    PageHost host;
    auto* page = host.Add<CCustomizeDlg_6_1>(6, 0, &e.m);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(3, page->Tabs().GetItemCount());
    EXPECT_STREQ("统计信息", page->Tabs().GetItemByIndex(0)->text.GetString());
    EXPECT_STREQ("单体电压(mv)", page->Tabs().GetItemByIndex(1)->text.GetString());
    EXPECT_STREQ("温度(℃)", page->Tabs().GetItemByIndex(2)->text.GetString());
    auto* stats = dynamic_cast<CCus6_TabDlg_1*>(page->TabPage(0));
    auto* cells = dynamic_cast<CCus6_TabDlg_2*>(page->TabPage(1));
    auto* points = dynamic_cast<CCus6_TabDlg_3*>(page->TabPage(2));
    // The casts settle which class stands behind which tab. The lines below use the pointers, so a
    // null has to end the test here.
    ASSERT_TRUE(stats && cells && points);
    // IsWindowVisible also asks the parent windows, so this holds because the host's frame is
    // visible and the first page added is shown.
    EXPECT_TRUE(stats->IsWindowVisible());
    EXPECT_FALSE(cells->IsWindowVisible());
    EXPECT_EQ(GetParent(stats->m_hWnd), page->Tabs().m_hWnd);
    EXPECT_EQ("压差(mv)：", Text(::GetDlgItem(stats->m_hWnd, 3626)));

    // The tab pages have a refresh timer of their own beside the dashboard's two. Hidden pages are
    // ticked as well, and their texts can be read without showing them.
    for (CCus6TabPage* p : {page->TabPage(0), page->TabPage(1), page->TabPage(2)})
        Tick(p, CCus6TabPage::kTimerRefresh);
    // The value ids checked on this page are 4074 plus the index in StatisticsTexts: 4078 is index
    // 4, the difference 3300 - 3310, and 4084 and 4085 are the relays at 10 and 11.
    EXPECT_EQ("-10", Text(::GetDlgItem(stats->m_hWnd, 4078)));
    EXPECT_EQ("闭合", Text(::GetDlgItem(stats->m_hWnd, 4084)));
    EXPECT_EQ("断开", Text(::GetDlgItem(stats->m_hWnd, 4085)));
    EXPECT_EQ("0000001F", Text(::GetDlgItem(stats->m_hWnd, 4087)));
    // Here the ids run on from 4073, so cell 47 is at 4120. The number ranges of the pages
    // overlap, so the lookup has to start from the right page's window.
    EXPECT_EQ("3456", Text(::GetDlgItem(cells->m_hWnd, 4073)));
    EXPECT_EQ("3999", Text(::GetDlgItem(cells->m_hWnd, 4120)));
    // These ids are not one unbroken run: point 0 is at 4076 and point 23 at 4100, one more than
    // 4076 + 23, so adding the index to the first id does not find them all.
    EXPECT_EQ("-20", Text(::GetDlgItem(points->m_hWnd, 4076)));
    EXPECT_EQ("41", Text(::GetDlgItem(points->m_hWnd, 4100)));
    EXPECT_EQ("单体电压1：", Text(::GetDlgItem(cells->m_hWnd, IDC_CUS6_CELL_LABEL_FIRST)));

    // The third tab chosen: only its page shows.
    page->Tabs().SetCurSel(2);
    // SetCurSel changes the selection without telling the parent, so the TCN_SELCHANGE that a
    // user's click would cause is sent by hand.
    NMHDR header = {page->Tabs().m_hWnd, (UINT_PTR)IDC_CUS6_TAB, (UINT)TCN_SELCHANGE};
    page->SendMessage(WM_NOTIFY, IDC_CUS6_TAB, (LPARAM)&header);
    EXPECT_FALSE(stats->IsWindowVisible());
    EXPECT_FALSE(cells->IsWindowVisible());
    EXPECT_TRUE(points->IsWindowVisible());
    CRect tab;
    page->Tabs().GetClientRect(&tab);
    // In the tab control's own coordinates the page begins below the labels, at 30, and leaves one
    // pixel free on the left and on the right.
    EXPECT_EQ(CRect(1, 30, tab.Width() - 1, tab.Height()), PlaceIn(points, &page->Tabs()));
}

TEST_F(Layout6Page, WithTheEnglishFlagTheTextsAreEnglishButSocAndClockKeepTheirForm)
{
    // Set before the page is made: the captions and tab titles below are read ahead of the first
    // tick, so they take their language while the page is being built.
    GlobalPara().EnglishDisplay = 1;
    enginetest::Engine e(ConfigOf(DashboardSignals()));
    // A 1 here and a 2 in the test above both give a closed relay.
    SetRaw(e.m, "S_继电器1", 1);
    SetRaw(e.m, "电池组SOX", 555);
    PageHost host;
    auto* page = host.Add<CCustomizeDlg_6_1>(6, 0, &e.m);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("Voltage：999.88V", Caption(page, IDC_CUS6_VOLTAGE_TEXT));
    EXPECT_EQ("Current：999.88A", Caption(page, IDC_CUS6_CURRENT_TEXT));
    EXPECT_STREQ("StatisticalInfo", page->Tabs().GetItemByIndex(0)->text.GetString());
    EXPECT_STREQ("CellVoltage(mv)", page->Tabs().GetItemByIndex(1)->text.GetString());
    EXPECT_STREQ("Temp(℃)", page->Tabs().GetItemByIndex(2)->text.GetString());
    auto* stats = page->TabPage(0);
    EXPECT_EQ("DiffCellVol:", Text(::GetDlgItem(stats->m_hWnd, 3626)));
    EXPECT_EQ("CellVoltage48:", Text(::GetDlgItem(page->TabPage(1)->m_hWnd, IDC_CUS6_CELL_LABEL_FIRST + 47)));
    EXPECT_EQ("Temp1:", Text(::GetDlgItem(page->TabPage(2)->m_hWnd, IDC_CUS6_POINT_LABEL_FIRST)));
    // The voltage signal was left unset, so this tick replaces the starting 999.88V with 0.000V.
    // The statistics page needs its own tick for the relay texts.
    Tick(page, CCustomizeDlg_6_1::kTimerPower);
    Tick(page, CCustomizeDlg_6_1::kTimerStatus);
    Tick(stats, CCus6TabPage::kTimerRefresh);
    EXPECT_EQ("Voltage：0.000V", Caption(page, IDC_CUS6_VOLTAGE_TEXT));
    EXPECT_EQ("SOC：55.5%", Caption(page, IDC_CUS6_SOC_TEXT));
    EXPECT_EQ(Layout6Dashboard::ClockText(0), Caption(page, IDC_CUS6_CLOCK_TEXT));
    EXPECT_EQ("Close", Text(::GetDlgItem(stats->m_hWnd, 4084)));
    EXPECT_EQ("Break", Text(::GetDlgItem(stats->m_hWnd, 4085)));
}

}  // namespace
