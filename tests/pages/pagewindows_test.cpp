// The page windows under Wine, driven by messages: the tab display window and its pages (strips, checks,
// Save), a TAB page (lists, refresh, editing), the main page (layout, values, alarms, RTC set, parameter
// buttons) and a display page, each in a host window that stands in for the device window's page tab.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>

#include "os/messagesink.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/pageresource.h"
#include "pelloran/pages/serverviewtab1.h"
#include "pelloran/pages/serverviewtab2.h"
#include "pelloran/pages/serverviewtab2_1.h"
#include "pelloran/pages/tabconfigdlg.h"
#include "pelloran/pages/tabconfigview.h"
#include "pelloran/programwindows.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/pages/pagestest.h"
#include "tests/pages/pagewindows.h"

using namespace pagewindows;

namespace {

// The window's own visible style (its parents may be hidden: the launcher shows the window).
bool Shown(HWND window)
{
    return window && (::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// "@显示位控制" in GBK.
const std::string kKey = "@\xCF\xD4\xCA\xBE\xCE\xBB\xBF\xD8\xD6\xC6";

// Makes a configuration of 25 tabs with two channels each, one signal per channel. For t = 3 and l
// = 1 it writes channel Ch3_1 with id 1811F4XX on tab 3, list 1, holding the signal Ch3_1_s. The
// ids repeat from tab to tab; the names are unique.
std::string TwentyFiveTabs()
{
    std::string text = ";TAB,25,";
    for (int t = 0; t < 25; ++t)
        text += "Tab" + std::to_string(t + 1) + ",";
    text += "\r\n";
    for (int t = 0; t < 25; ++t)
        for (int l = 0; l < 2; ++l) {
            std::string name = "Ch" + std::to_string(t) + "_" + std::to_string(l);
            text += ";CH," + name + ",18" + std::to_string(10 + l) + "F4XX,1,1800F4XX,RECV,1000,G,B," + std::to_string(t) +
                    "," + std::to_string(l) + ",4,ENABLE,\r\n@" + name + "_s,DEC,,8,UINT8,1,0,0,TRUE,,\r\n@end\r\n";
        }
    return text;
}

// Each test writes its files first and then calls Open, because the dialog reads both while it is
// created. The test destroys the dialog itself.
struct TabConfigWindow : ::testing::Test {
    // The global parameters outlive a test, so each one starts from the defaults.
    void SetUp() override { GlobalPara() = GlobalParaRecord(); }
    CTabConfigDlg* Open()
    {
        // The window is made through the same factory class as in the program, which returns it as
        // a plain CWnd pointer; the cast restores the dialog type.
        CProgramWindows maker;
        CWnd* window = maker.CreateTabConfig(NULL, folder.File("MainConfig.txt"), folder.File("TabPageControl.txt"));
        return static_cast<CTabConfigDlg*>(window);
    }
    SystemFolder folder;
    PageMessage::Recorder messages;
};

TEST_F(TabConfigWindow, ATwentyFiveTabSystemHasThreeStrips)
{
    folder.Write("MainConfig.txt", TwentyFiveTabs());
    // The first word has one bit per tab: 3 checks tabs 0 and 1. From the third word on, each tab
    // has a word with one bit per list: 1 checks list 0 of tab 0, 2 checks list 1 of tab 1.
    folder.Write("TabPageControl.txt", kKey + ":00000003,00000000,00000001,00000002,");
    CTabConfigDlg* dlg = Open();
    ASSERT_TRUE(dlg != NULL);
    // A page holds ten tabs, so 25 tabs need three pages, starting at tabs 0, 10 and 20, and the
    // last one has 5.
    ASSERT_EQ(3, dlg->PageCount());
    EXPECT_EQ(3, dlg->Strip().GetItemCount());
    EXPECT_EQ(0, dlg->Page(0)->First());
    EXPECT_EQ(20, dlg->Page(2)->First());
    EXPECT_EQ(5, dlg->Page(2)->Count());
    EXPECT_EQ("Tab界面显示配置", ItemText(dlg->m_hWnd, IDC_TABCONFIG_TITLE));
    CTabConfigView* first = dlg->Page(0);
    EXPECT_EQ("Tab1", Text(first->Check(0).m_hWnd));
    EXPECT_EQ(BST_CHECKED, first->Check(0).GetCheck());
    EXPECT_EQ(BST_CHECKED, first->Check(1).GetCheck());
    EXPECT_EQ(BST_UNCHECKED, first->Check(2).GetCheck());
    EXPECT_EQ(2, first->List(0).GetItemCount());
    // Rows follow the list numbers of the tab: row 1 has the number 1 in column 1 and the
    // channel's name in column 2.
    EXPECT_EQ(std::string("Ch0_1"), (LPCSTR)first->List(0).GetItemText(1, 2));
    EXPECT_EQ(std::string("1"), (LPCSTR)first->List(0).GetItemText(1, 1));
    EXPECT_TRUE(first->List(0).GetCheck(0));
    EXPECT_FALSE(first->List(0).GetCheck(1));
    EXPECT_TRUE(first->List(1).GetCheck(1));
    EXPECT_TRUE(Shown(first->m_hWnd));
    EXPECT_FALSE(Shown(dlg->Page(2)->m_hWnd));
    EXPECT_FALSE(Shown(dlg->Page(2)->Check(5).m_hWnd)) << "slots without a tab stay hidden";
    dlg->ShowPage(2);
    EXPECT_TRUE(Shown(dlg->Page(2)->m_hWnd));
    // Check 0 of the third page stands for tab index 20, whose name counts from 1.
    EXPECT_EQ("Tab21", Text(dlg->Page(2)->Check(0).m_hWnd));
    dlg->DestroyWindow();
    // Compared after the dialog is gone, so a message shown while closing would count as well.
    EXPECT_TRUE(messages.Entries.empty());
}

TEST_F(TabConfigWindow, SaveWritesTheWholeTableFromThePagesChecks)
{
    folder.Write("MainConfig.txt", TwentyFiveTabs());
    folder.Write("TabPageControl.txt", kKey + ":00000003,00000000,00000001,00000002,");
    CTabConfigDlg* dlg = Open();
    ASSERT_TRUE(dlg != NULL);
    // Check All on the first page changes only the window ...
    dlg->Page(0)->OnCheckAll();
    EXPECT_EQ(BST_CHECKED, dlg->Page(0)->Check(9).GetCheck());
    // ... so Save on the third page writes the first page's tabs as they were loaded.
    dlg->Page(2)->Check(4).SetCheck(BST_CHECKED);
    dlg->Page(2)->List(4).SetCheck(1, TRUE);
    dlg->Page(2)->SaveTabMasks();
    // Bit 24 joins the loaded 3 to give 01000003. The list words of tabs 0 and 1 are the loaded
    // ones, although the first page's checks differ by now.
    std::string expected = kKey + ":01000003,00000000,00000001,00000002,";
    // Tabs 2 to 23 have no word in the loaded file and are written as zero, so the saved table
    // covers all 25 tabs.
    for (int t = 2; t < 24; ++t)
        expected += "00000000,";
    expected += "00000002,";
    EXPECT_EQ(expected, folder.Read("TabPageControl.txt"));
    // The second Save replaces the ten tabs of the first page and keeps what the third page saved
    // before: bits 0 to 9 are 3FF, and with bit 24 the word is 010003FF.
    dlg->Page(0)->SaveTabMasks();
    std::string all = kKey + ":010003FF,00000000,";
    // Check All also checked both lists of each tab on the page, which makes every one of these
    // ten words 3.
    for (int t = 0; t < 10; ++t)
        all += "00000003,";
    for (int t = 10; t < 24; ++t)
        all += "00000000,";
    all += "00000002,";
    EXPECT_EQ(all, folder.Read("TabPageControl.txt"));
    dlg->DestroyWindow();
}

TEST_F(TabConfigWindow, AMissingMainConfigurationIsReportedAndNoStripIsMade)
{
    // Nothing was written into the folder, so the main configuration cannot be opened. The dialog
    // is still created, but without pages, and exactly one message is recorded.
    CTabConfigDlg* dlg = Open();
    ASSERT_TRUE(dlg != NULL);
    EXPECT_EQ(0, dlg->PageCount());
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("主配置文件打开失败！", messages.Entries[0].text);
    EXPECT_EQ("错误提示", messages.Entries[0].caption);
    dlg->DestroyWindow();
}

TEST_F(TabConfigWindow, EnglishTexts)
{
    // Set before Open, because the texts are chosen while the dialog and its pages are created.
    GlobalPara().EnglishDisplay = 1;
    folder.Write("MainConfig.txt", TwentyFiveTabs());
    CTabConfigDlg* dlg = Open();
    ASSERT_TRUE(dlg != NULL);
    EXPECT_EQ("Tab Interface display configuration", ItemText(dlg->m_hWnd, IDC_TABCONFIG_TITLE));
    EXPECT_EQ("Save", ItemText(dlg->Page(0)->m_hWnd, IDC_TABVIEW_SAVE));
    EXPECT_EQ("Check All", ItemText(dlg->Page(0)->m_hWnd, IDC_TABVIEW_CHECK_ALL));
    dlg->DestroyWindow();
    GlobalPara() = GlobalParaRecord();
}

// A TAB page over the page tests' channel configuration (tab 2: SetLimits list 0, Limits list 1,
// RtcSet list 2, RtcRead list 3).
struct TabPageWindow : ::testing::Test {
    // The order matters: the file must exist before the engine loads it, and the tab table and
    // SetTab must be done before Create builds the lists from them.
    void SetUp() override
    {
        GlobalPara() = GlobalParaRecord();
        folder.Write("MainConfig.txt", pagestest::Configuration());
        engine = Engine(folder);
        // The configuration enables some channels; with all switches off, a switch that is on
        // later was set by the test or the page.
        for (uint32_t c = 0; c < engine->channelCount; ++c)
            engine->channels[c].sendEnable = 0;
        // This table belongs to the application object and is shared by all tests, so it is
        // cleared and filled anew for the three tabs of the configuration.
        TabDisplayTable& table = App().TabDisplay;
        table.Clear();
        table.tabCount = 3;
        for (auto& tab : table.tabs) {
            tab.shown = 1;
            tab.listCount = 40;
            for (auto& l : tab.lists)
                l.shown = 1;
        }
        // List 3 has a channel, RtcRead, so only this flag can keep it off the page.
        table.tabs[2].lists[3].shown = 0;
        page.SetTab(2, engine.get());
        ASSERT_TRUE(page.Create(CServerViewTab1::IDD, host.Window()));
        page.ShowWindow(SW_SHOW);
    }
    // Destroys the window while the host and the engine still exist; the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override { page.DestroyWindow(); }
    // The name must be one from the configuration, as the found index is used directly.
    SignalRecord& Sig(const char* name) { return engine->signals[engine->FindSignal(name)]; }

    SystemFolder folder;
    std::unique_ptr<CChannelManager> engine;
    Host host{1366, 728};
    CServerViewTab1 page;
    PageMessage::Recorder messages;
};

TEST_F(TabPageWindow, ListsOfTheTabAreShownWithTheirRows)
{
    EXPECT_TRUE(Shown(page.List(0).m_hWnd));
    EXPECT_TRUE(Shown(page.List(1).m_hWnd));
    EXPECT_TRUE(Shown(page.List(2).m_hWnd));
    EXPECT_FALSE(Shown(page.List(3).m_hWnd)) << "hidden in the table";
    EXPECT_EQ("SetLimits", Text(page.Check(0).m_hWnd));
    // The send switches can be clicked only in edit mode.
    EXPECT_FALSE(::IsWindowEnabled(page.Check(0).m_hWnd));
    EXPECT_EQ(2, page.List(0).GetItemCount());
    EXPECT_EQ(std::string("OverVoltageSet"), (LPCSTR)page.List(0).GetItemText(0, 0));
    EXPECT_EQ(std::string("V"), (LPCSTR)page.List(0).GetItemText(0, 2));
    EXPECT_EQ(std::string("名称 "), (LPCSTR)page.List(0).GetColumnText(0));
    RECT client;
    ::GetClientRect(page.m_hWnd, &client);
    EXPECT_EQ(1366, client.right);
    // The page takes the full width of the host but leaves 25 of its 728 pixels of height free,
    // which gives 703.
    EXPECT_EQ(728 - 25, client.bottom);
}

TEST_F(TabPageWindow, AHiddenPageShowsItsValuesWhenItIsShown)
{
    page.ShowWindow(SW_HIDE);
    // Raw 3600 with the factor 0.001 is 3.6, shown without trailing zeros.
    Sig("OverVoltage").value = 3600;
    page.RefreshLists();
    EXPECT_EQ(std::string(""), (LPCSTR)page.List(1).GetItemText(0, 1)) << "not written while hidden";
    // Showing the page is enough to fill the lists; no second refresh is called.
    page.ShowWindow(SW_SHOW);
    EXPECT_EQ(std::string("3.6"), (LPCSTR)page.List(1).GetItemText(0, 1));
}

TEST_F(TabPageWindow, RefreshShowsValuesAndSendSwitches)
{
    Sig("OverVoltage").value = 3650;
    // Limits is list 1 of the tab, so its switch appears in check 1.
    engine->channels[engine->FindChannel("Limits")].sendEnable = 1;
    page.RefreshLists();
    EXPECT_EQ(std::string("3.65"), (LPCSTR)page.List(1).GetItemText(0, 1));
    EXPECT_EQ(BST_CHECKED, page.Check(1).GetCheck());
}

TEST_F(TabPageWindow, EditingWritesTypedCellsAndSwitches)
{
    // Fills the cells with the current values first, so that a cell the test leaves alone is
    // applied with the value the signal already has.
    page.RefreshLists();
    page.SetEditMode(1);
    EXPECT_TRUE(::IsWindowEnabled(page.Check(0).m_hWnd));
    EXPECT_TRUE(page.List(0).IsEditable());
    page.List(0).SetItemText(0, 1, "3.7");
    page.Check(0).SetCheck(BST_CHECKED);
    page.ApplyEditedValues();
    page.SetEditMode(0);
    EXPECT_TRUE(messages.Entries.empty());
    // "3.7" divided by the factor 0.001 gives raw 3700. The mask keeps the 16 bits that a UINT16
    // signal uses.
    EXPECT_EQ(3700u, Sig("OverVoltageSet").value & 0xFFFF);
    EXPECT_EQ(2800u, Sig("UnderVoltageSet").value & 0xFFFF) << "untouched";
    EXPECT_EQ(1, engine->channels[engine->FindChannel("SetLimits")].sendEnable);

    page.SetEditMode(1);
    // The raw value would be 70000, above the limit of 65535.
    page.List(0).SetItemText(1, 1, "70");  // 70 V does not fit UINT16 x 0.001
    // Changed together with the invalid cell, to show that one bad value also holds back the
    // switches.
    page.Check(0).SetCheck(BST_UNCHECKED);
    page.ApplyEditedValues();
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("数据：UnderVoltageSet设置值无效.", messages.Entries[0].text);
    EXPECT_EQ(1, engine->channels[engine->FindChannel("SetLimits")].sendEnable) << "nothing of the page written";
}

// The main page over a system folder with "displayConfig.txt" and "AlarmConfig.txt".
struct MainPageWindow : ::testing::Test {
    // A test that needs parameter buttons must fill ButtonConfigList before this call. The page
    // title given here is what the entries are matched against.
    void Open(const std::string& display, const std::string& alarm, int width = 1366, int height = 728)
    {
        GlobalPara() = GlobalParaRecord();
        folder.Write("MainConfig.txt", pagestest::Configuration());
        folder.Write("displayConfig.txt", display);
        folder.Write("AlarmConfig.txt", alarm);
        engine = Engine(folder);
        host.reset(new Host(width, height));
        page.InitPage(0, engine.get(), folder.Entry().c_str(), "Main page");
        ASSERT_TRUE(page.Create(CServerViewTab2::IDD, host->Window()));
        page.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        page.DestroyWindow();
        // The list is global, so entries left in it would make buttons on the page of the next
        // test.
        ButtonConfigList.clear();
    }
    SignalRecord& Sig(const char* name) { return engine->signals[engine->FindSignal(name)]; }
    ChannelRecord& Ch(const char* name) { return engine->channels[engine->FindChannel(name)]; }

    SystemFolder folder;
    std::unique_ptr<CChannelManager> engine;
    std::unique_ptr<Host> host;
    CServerViewTab2 page;
    PageMessage::Recorder messages;
    os::RecordingSink configMessages;
};

// Describes one group and the values in the picture. The row Volts scales a raw signal by 0.1,
// while Sum has the factor 1 and a formula whose terms are already physical values: 576.1 + 1.5 =
// 577.6.
const char kDisplay[] =
    ";TN,Main page,\r\n;图片是否显示:,是,\r\n;RTC时间设置:,RtcSet,RtcSetTime,RtcRead,RtcReadTime,\r\n"
    "-->SOC,Pack,Soc,%,0.1,\r\n-->I,Pack,Current,A,0.1,\r\n-->U,Pack,Voltage,V,0.1,\r\n-->RTC,Pack,Rtc,t,1,\r\n"
    ";GP,Pack,2,\r\n@Volts,Pack,Voltage,0.1,,255-0-0,\r\n@Sum,,,1,Voltage+Current,\r\n@end\r\n";
// Alarm numbers count from 1 and bits from 0: entry 2 belongs to bit 1 of the signal Alarm.
const char kAlarm[] = ";ALARMTYPE,Warnings,2,ALL,\r\n@1,Bit0,Alarm,TRUE,\r\n@2,Bit1,Alarm,TRUE,\r\n@end\r\n";

TEST_F(MainPageWindow, GroupsAlarmsAndPictureArePlaced)
{
    Open(kDisplay, kAlarm);
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_MAIN_GROUP0));
    // The display configuration has a single group, so the second group box stays hidden.
    EXPECT_FALSE(Visible(page.m_hWnd, IDC_MAIN_GROUP0 + 1));
    EXPECT_EQ("Pack", ItemText(page.m_hWnd, IDC_MAIN_GROUP0));
    EXPECT_EQ("Volts", ItemText(page.m_hWnd, IDC_MAIN_LABEL0));
    // No value timer has been handled yet, so the field still holds its placeholder.
    EXPECT_EQ("---", ItemText(page.m_hWnd, IDC_MAIN_VALUE0));
    RECT label = Place(page.m_hWnd, IDC_MAIN_LABEL0);
    EXPECT_EQ(30, label.left);
    EXPECT_EQ(27, label.top);
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_MAIN_ALARMGROUP0));
    EXPECT_EQ("Bit1", ItemText(page.m_hWnd, IDC_MAIN_ALARMNAME0 + 1));
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_MAIN_PICTURE));
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_MAIN_SET_RTC));
    EXPECT_EQ("RTC时间设置", ItemText(page.m_hWnd, IDC_MAIN_SET_RTC));
    EXPECT_TRUE(configMessages.Messages().empty());
}

TEST_F(MainPageWindow, TimersRefreshValuesAlarmsAndThePicture)
{
    Open(kDisplay, kAlarm);
    Sig("Voltage").value = 5761;
    Sig("Current").value = 15;  // 1.5 A
    Sig("Soc").value = 500;
    Sig("Alarm").value = 2;
    // The timer messages are sent directly, so the refresh is finished when SendMessage returns
    // and the test need not wait.
    page.SendMessage(WM_TIMER, CServerViewTab2::kValueTimer);
    page.SendMessage(WM_TIMER, CServerViewTab2::kAlarmTimer);
    // Raw 5761 times 0.1, shown with three decimals; the state of charge below has one.
    EXPECT_EQ("576.100", ItemText(page.m_hWnd, IDC_MAIN_VALUE0));
    EXPECT_EQ("577.600", ItemText(page.m_hWnd, IDC_MAIN_VALUE0 + 1));
    EXPECT_EQ("576.100V", ItemText(page.m_hWnd, IDC_MAIN_VOLTAGE));
    EXPECT_EQ("1.500A", ItemText(page.m_hWnd, IDC_MAIN_CURRENT));
    EXPECT_EQ("50.0%", ItemText(page.m_hWnd, IDC_MAIN_SOC));
    EXPECT_TRUE(Visible(page.m_hWnd, IDC_MAIN_ARROW1));
    // Raw 2 sets bit 1 alone, so the second indicator turns red and the first stays green.
    EXPECT_EQ(CMainPageModel::IMAGE_RED, page.Model().GetState().indicators[1].image);
    EXPECT_EQ(CMainPageModel::IMAGE_GREEN, page.Model().GetState().indicators[0].image);
}

TEST_F(MainPageWindow, TheRtcButtonWritesTheClockAndReportsAFailure)
{
    Open(kDisplay, kAlarm);
    Ch("RtcSet").sendEnable = 0;
    // Carries the id, the notification code and the button's handle, as a real click does.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_SET_RTC, BN_CLICKED), (LPARAM)::GetDlgItem(page.m_hWnd, IDC_MAIN_SET_RTC));
    // Read after the click, so the difference is not negative. A clock value later than this would
    // wrap to a huge unsigned number and fail the check.
    uint32_t now = (uint32_t)time(nullptr);
    EXPECT_LE(now - Sig("RtcSetTime").value, 2u);
    EXPECT_EQ(1, Ch("RtcSet").sendEnable);
    // The page also enables the read-back channel, which it needs to see whether the new time has
    // arrived.
    EXPECT_EQ(1, Ch("RtcRead").sendEnable);
    EXPECT_EQ("RTC时间设置中...", ItemText(page.m_hWnd, IDC_MAIN_SET_RTC));
    // RtcReadTime never changes here, so the read-back fails. Within eleven value ticks the page
    // gives up, reports it once, restores the caption and switches the write channel off.
    for (int i = 0; i < 11; ++i)
        page.SendMessage(WM_TIMER, CServerViewTab2::kValueTimer);
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("RTC设置失败!", messages.Entries[0].text);
    EXPECT_EQ("RTC时间设置", ItemText(page.m_hWnd, IDC_MAIN_SET_RTC));
    EXPECT_EQ(0, Ch("RtcSet").sendEnable);
}

TEST_F(MainPageWindow, ParameterButtonsOfThePageTitleStartWrites)
{
    BUTTONCONFIGINFO b;
    b.pageName = "Main page";
    // Left, top, right and bottom of the button; the edit field next to it uses the same order.
    b.buttonRect[0] = 20, b.buttonRect[1] = 400, b.buttonRect[2] = 120, b.buttonRect[3] = 430;
    b.editRect[0] = 130, b.editRect[1] = 400, b.editRect[2] = 230, b.editRect[3] = 430;
    b.caption = "Over voltage";
    b.writeSignal = "OverVoltageSet";
    b.readBackSignal = "OverVoltage";
    b.writeChannel = "SetLimits";
    b.readChannel = "Limits";
    b.retryLimit = 10;
    ButtonConfigList.push_back(b);
    // Differs from the first entry only in the page name, so that alone decides whether a button
    // is made.
    BUTTONCONFIGINFO other = b;
    other.pageName = "Another page";
    ButtonConfigList.push_back(other);
    Open(kDisplay, kAlarm);
    // Taken after the last push_back, since a growing list may move its entries.
    BUTTONCONFIGINFO& entry = ButtonConfigList[0];
    // The page assigns the control ids when it creates the buttons and stores them in the entry.
    ASSERT_GE(entry.buttonId, 50000u);
    EXPECT_EQ(0u, ButtonConfigList[1].buttonId) << "another page's entry makes no button here";
    HWND button = ::GetDlgItem(page.m_hWnd, (int)entry.buttonId);
    HWND edit = ::GetDlgItem(page.m_hWnd, (int)entry.editId);
    ASSERT_TRUE(button && edit);
    EXPECT_EQ("Over voltage", Text(button));
    Ch("SetLimits").sendEnable = 0;
    ::SetWindowTextA(edit, "3.7x");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(entry.buttonId, BN_CLICKED), (LPARAM)button);
    // The trailing letter makes the whole text invalid; it is not read as 3.7. No write is
    // started, so pending stays 0.
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("数据：OverVoltageSet设置值无效.", messages.Entries[0].text);
    EXPECT_EQ(0, entry.pending);
    ::SetWindowTextA(edit, "3.712");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(entry.buttonId, BN_CLICKED), (LPARAM)button);
    EXPECT_EQ(1, entry.pending);
    // 3.712 divided by 0.001 is 3712. The click also enables both channels, one to send the limit
    // and one to read it back.
    EXPECT_EQ(3712u, Sig("OverVoltageSet").value & 0xFFFF);
    EXPECT_EQ(1, Ch("SetLimits").sendEnable);
    EXPECT_EQ(1, Ch("Limits").sendEnable);
}

TEST_F(MainPageWindow, ANarrowPageWithoutPictureStartsBelowTheRtcRow)
{
    // Switches the clock row on and the picture off, and gives an empty alarm configuration.
    Open(";RTC是否显示:,是,\r\n;图片是否显示:,否,\r\n;GP,G,1,\r\n@a,Pack,Voltage,1,,\r\n@end\r\n", "", 1024, 728);
    RECT group = Place(page.m_hWnd, IDC_MAIN_GROUP0);
    EXPECT_EQ(8, group.left);
    // Without the picture the groups move up, but only to 55, which leaves room for the clock row
    // at 11.
    EXPECT_EQ(55, group.top);
    RECT rtc = Place(page.m_hWnd, IDC_MAIN_RTC_TIME);
    EXPECT_EQ(90, rtc.left);
    EXPECT_EQ(11, rtc.top);
    EXPECT_FALSE(Visible(page.m_hWnd, IDC_MAIN_PICTURE));
}

TEST(DisplayPageWindow, GroupsOfTheDisplayConfigurationAreShownAndRefreshed)
{
    GlobalPara() = GlobalParaRecord();
    SystemFolder folder;
    folder.Write("MainConfig.txt", pagestest::Configuration());
    folder.Write("DisplayConfig_1.txt", ";TN,Cells,\r\n;GP,Cells,3,100,\r\n@Cell 1,Cells,Cell1,0.001,,\r\n"
                                        "@Cell 2,Cells,Cell2,0.001,,\r\n@Cell 3,Cells,Cell3,0.001,,\r\n@end\r\n");
    std::unique_ptr<CChannelManager> engine = Engine(folder);
    CViewManager view;
    // The view is loaded before it is handed to the page, so the title can be read even before the
    // window exists.
    view.LoadDisplayConfig(folder.File("DisplayConfig_1.txt").c_str(), engine.get());
    Host host(1366, 728);
    ServerViewTab2_1 page;
    page.SetViewManager(0, &view);
    page.SetChannelManager(0, engine.get());
    EXPECT_EQ("Cells", page.Title());
    ASSERT_TRUE(page.Create(ServerViewTab2_1::IDD, host.Window()));
    page.ShowWindow(SW_SHOW);
    EXPECT_EQ("Cell 2", ItemText(page.m_hWnd, IDC_DISPLAY_LABEL0 + 1));
    RECT value = Place(page.m_hWnd, IDC_DISPLAY_VALUE0);
    // The width is the 100 at the end of the group's line in the display configuration.
    EXPECT_EQ(100, value.right - value.left);
    engine->signals[engine->FindSignal("Cell2")].value = 3301;
    page.RefreshDisplayPage();
    // Raw 3301 times 0.001 is 3.301; the display page puts a space in front, which belongs to the
    // expected text.
    EXPECT_EQ(" 3.301", ItemText(page.m_hWnd, IDC_DISPLAY_VALUE0 + 1));
    page.DestroyWindow();
}

}  // namespace
