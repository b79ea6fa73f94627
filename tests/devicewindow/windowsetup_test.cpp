// The device window's set-up and tab strip under Wine: the pages in the order of the tool settings, a
// slot per tab that the tab change shows and hides, page passwords, rights, the tool bar and status bar,
// and the window's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/shelldialogs/dialogdriver.h"

using namespace dwtest;

namespace {

const uint8_t kDefaultOrder[5] = {0, 1, 2, 3, 4};

// Runs directly in the work folder. SetUp writes a usable set of files, and a test replaces or
// deletes some of them before it opens its window.
class WindowSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindowApp();
        // Six tabs, T0 to T5, with no control or display configuration. A test that wants those
        // pages adds their files.
        WriteGbk(work.SystemFile("Main.txt"), MainConfig(6));
        WriteToolSettings(0x1FFF, 0, kDefaultOrder);
        WriteGbk(work.File("password.bin"), "");
    }
    void TearDown() override
    {
        // Reads through the pointer, so a test whose window has deleted itself must null it first.
        if (window && ::IsWindow(window->m_hWnd))
            delete window;
    }
    std::vector<std::string> Labels() { return TabLabels(window); }
    // Compares the whole logged call, arguments included.
    bool Called(const std::string& call)
    {
        return std::find(log.Calls.begin(), log.Calls.end(), call) != log.Calls.end();
    }

    WorkFolder work;
    os::RecordingSink messages;
    TestPages::Log log;
    CServerDlg* window = nullptr;
};

TEST_F(WindowSetup, EveryTabGetsItsLabelAndASlotThatTheTabChangeShows)
{
    // The file gives the window a control page, whose tab takes its label from the ;TN line and
    // stands before the six from Main.txt.
    WriteGbk(work.SystemFile("ControlConfig_1.txt"), ";TN,控制一,\n");
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    EXPECT_EQ(1, window->IsReady());
    EXPECT_EQ((std::vector<std::string>{"控制一", "T0", "T1", "T2", "T3", "T4", "T5"}), Labels());
    EXPECT_EQ(0, VisibleSlot(window));
    // Goes to a middle tab, the last, back to the first and on to its neighbour, so a slot that is
    // shown but not hidden again would be noticed.
    for (int t : {3, 6, 0, 1}) {
        SelectTab(window, t);
        EXPECT_EQ(t, VisibleSlot(window));
        EXPECT_EQ(t, window->SelectedTab());
        EXPECT_EQ(t, window->ConfirmedTab());
    }
    // The control page has no page in these stand-ins: an empty slot of the page rectangle.
    CRect slot, tab;
    window->SlotWindow(0)->GetWindowRect(&slot);
    window->TabControl().GetClientRect(&tab);
    window->TabControl().ClientToScreen(&tab);
    EXPECT_EQ(tab.left + 1, slot.left);
    EXPECT_EQ(tab.top + 25, slot.top);
    EXPECT_EQ(tab.right - 1, slot.right);
    // The control page holds tab 0, yet the sixth tab page is still numbered 5: the numbers count
    // tab pages, not positions in the strip.
    EXPECT_TRUE(Called("CreateTabPage 5 5"));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(WindowSetup, ThePageOrderOfTheToolSettingsOrdersTheTabs)
{
    // Kind 4, the tab pages, comes first, so T0 to T5 lead the strip. Kinds with nothing to show
    // here leave no gap.
    const uint8_t order[5] = {4, 1, 0, 2, 3};
    WriteToolSettings(0x1FFF, 1, order);
    WriteGbk(work.SystemFile("displayConfig.txt"), ";TN,总览,\n");
    // There is no ControlConfig_1.txt; the second control page still gets its tab.
    WriteGbk(work.SystemFile("ControlConfig_2.txt"), ";TN,控制二,\n");
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    EXPECT_EQ((std::vector<std::string>{"T0", "T1", "T2", "T3", "T4", "T5", "总览", "控制二"}), Labels());
    // Resolution 1 from the tool settings. The default asks for a width of 1366 instead.
    EXPECT_EQ(1280, window->WindowWidth());
    EXPECT_EQ(760, window->WindowHeight());
    CRect rect;
    window->TabControl().GetWindowRect(&rect);
    EXPECT_EQ(677, rect.Height());
    // Tab 6 is 总览, after six tab pages. Selecting it must make the main page draw its picture.
    SelectTab(window, 6);
    EXPECT_TRUE(Called("DrawMainPicture"));
}

TEST_F(WindowSetup, APageOrderWithARepeatedKindFallsBackToTheDefault)
{
    // Kind 4 stands twice and kind 0 is missing. If this order were used, T0 would come first; the
    // control page in front shows that the default replaced it as a whole.
    const uint8_t order[5] = {4, 4, 2, 3, 1};
    WriteToolSettings(0x1FFF, 0, order);
    WriteGbk(work.SystemFile("ControlConfig_1.txt"), ";TN,控制一,\n");
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    EXPECT_EQ("控制一", Labels().front());
}

TEST_F(WindowSetup, OnlyTabsTheUserMayAndTheTabDisplayShowsGetPages)
{
    CPelloranApp& app = PelloranApp();
    // ResetWindowApp showed every tab; this leaves T1 and T4.
    for (int t = 0; t < TabDisplayTable::kTabs; ++t)
        app.TabDisplay.tabs[t].shown = (t == 1 || t == 4) ? 1 : 0;
    // 0x05 has bits 0 and 2 set, which lets in control pages 1 and 3 and drops 二.
    app.Rights.ControlPageRights = 0x05;
    WriteGbk(work.SystemFile("ControlConfig_1.txt"), ";TN,一,\n");
    WriteGbk(work.SystemFile("ControlConfig_2.txt"), ";TN,二,\n");
    WriteGbk(work.SystemFile("ControlConfig_3.txt"), ";TN,三,\n");
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    EXPECT_EQ((std::vector<std::string>{"一", "三", "T1", "T4"}), Labels());
    // T4 is the second page made, so its index is 1 while its tab number stays 4.
    EXPECT_TRUE(Called("CreateTabPage 1 4"));
}

TEST_F(WindowSetup, WithoutPagesEveryTabStillSwitches)
{
    window = OpenWindow(nullptr);
    ASSERT_TRUE(window);
    // The slots belong to the window, so the tab change works even when nothing fills them.
    EXPECT_EQ(6, window->TabCount());
    SelectTab(window, 2);
    EXPECT_EQ(2, VisibleSlot(window));
}

TEST_F(WindowSetup, ATabWithAPagePasswordAsksOnce)
{
    PagePasswordTable table;
    // Without control pages in front, number 3 is both the tab T3 and its place in the strip.
    table.SetPassword(3, "pw3");
    table.Write(work.File("password.bin"), 50);
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    dialogtest::DialogDriver driver;
    int prompts = 0;
    // The prompt is modal and runs inside SelectTab, so the driver has to be ready before the tab
    // changes. The step returns false until the prompt is up.
    driver.Add([&] {
        HWND dlg = dialogtest::FindTitle(" 密码输入框");
        if (!dlg)
            return false;
        ++prompts;
        dialogtest::SetText(dlg, IDC_PW_EDIT, "pw3");
        dialogtest::Click(dlg, IDC_PW_OK);
        return true;
    });
    SelectTab(window, 3);
    EXPECT_EQ(1, prompts);
    EXPECT_EQ(3, VisibleSlot(window));
    SelectTab(window, 0);
    SelectTab(window, 3);
    // The tab stays unlocked after the first right answer, so coming back to it must not ask
    // again.
    EXPECT_EQ(1, prompts);
    EXPECT_EQ(3, VisibleSlot(window));
}

TEST_F(WindowSetup, AWrongPagePasswordKeepsThePageThatWasShown)
{
    PagePasswordTable table;
    table.SetPassword(2, "pw2");
    table.Write(work.File("password.bin"), 50);
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    // Starts from tab 1 so that keeping the shown page can be told from falling back to the first.
    SelectTab(window, 1);
    dialogtest::DialogDriver driver;
    driver.Add([&] {
        HWND dlg = dialogtest::FindTitle(" 密码输入框");
        if (!dlg)
            return false;
        dialogtest::Click(dlg, IDC_PW_CANCEL);
        return true;
    });
    SelectTab(window, 2);
    EXPECT_EQ(1, VisibleSlot(window));
    // SelectTab had already moved the highlight to 2, so the window has to set it back itself.
    EXPECT_EQ(1, window->TabControl().GetCurSel());
    EXPECT_EQ(1, window->ConfirmedTab());
}

TEST_F(WindowSetup, NoPasswordFileLeavesOnlyTheFirstPage)
{
    ::DeleteFileA("password.bin");
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_EQ("passwordfile open fialure", messages.Messages()[0].text);
    SelectTab(window, 2);
    // Tab 2 is refused without a prompt, and both the page and the highlight stay on the first
    // tab.
    EXPECT_EQ(0, VisibleSlot(window));
    EXPECT_EQ(0, window->TabControl().GetCurSel());
}

TEST_F(WindowSetup, HiddenTabPagesLastKeepTheHighlightOnTheConfirmedTab)
{
    WriteGbk(work.SystemFile("Main.txt"), MainConfig(3, true));
    WriteGbk(work.SystemFile("ControlConfig_1.txt"), ";TN,控制一,\n");
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    // The hidden pages keep their places in the strip but have empty labels.
    EXPECT_EQ((std::vector<std::string>{"控制一", "", "", ""}), Labels());
    SelectTab(window, 2);
    EXPECT_EQ(0, window->TabControl().GetCurSel());
    EXPECT_EQ(0, window->ConfirmedTab());
    // Only the selection moves to 2. The highlight and the confirmed tab stay at 0, so code that
    // reads one of the three must pick the right one.
    EXPECT_EQ(2, window->SelectedTab());
}

TEST_F(WindowSetup, MissingToolSettingsSayWhichFileAndUseTheDefaults)
{
    ::DeleteFileA("toolbarpara.bin");
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_EQ("工具栏参数文件打开失败！", messages.Messages()[0].text);
    EXPECT_EQ("错误提示", messages.Messages()[0].caption);
    // The default button mask shows eight buttons, and the default resolution is 1366 wide.
    EXPECT_EQ(8, window->ToolBar().GetButtonCount());
    EXPECT_EQ(1366, window->WindowWidth());
}

TEST_F(WindowSetup, TheStatusBarShowsTheTitleAndTheClockUnlessHidden)
{
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    EXPECT_EQ(std::string(PelloranApp().ProductTitle), std::string(window->StatusBar().GetText(0)));
    // Date and time change from run to run, so only the start of each text is compared.
    EXPECT_EQ(0u, std::string(window->StatusBar().GetText(1)).find("当前日期："));
    EXPECT_EQ(0u, std::string(window->StatusBar().GetText(2)).find("时间："));
    delete window;
    // Both flags are set with no window open, so that the next set-up reads them.
    GlobalPara().HideDateTime = 1;
    GlobalPara().EnglishDisplay = 1;
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    EXPECT_EQ("", std::string(window->StatusBar().GetText(1)));
    EXPECT_EQ("", std::string(window->StatusBar().GetText(2)));
}

TEST_F(WindowSetup, ClosingTheWindowDeletesItAndItsPages)
{
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    // Saved first, because closing deletes the window object and m_hWnd can no longer be read.
    HWND hwnd = window->m_hWnd;
    ::SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    // Logged by the TestPages destructor, which shows that the window owns the pages it was given.
    EXPECT_TRUE(Called("Destroy"));
    // Keeps TearDown from reading the deleted object.
    window = nullptr;
}

TEST_F(WindowSetup, TheProgramOpensTheWindowOverTheDesktopWithItsTitle)
{
    CProgramWindows program;
    DeviceWindowSetup setup;
    setup.SystemPath = kSystemPath;
    setup.Address = 0x21;
    setup.Title = "Server_21_0";
    CVSystem* system = program.CreateDeviceWindow(setup);
    ASSERT_TRUE(system);
    // Searched by title alone, which proves that the title from the set-up reached the window.
    HWND hwnd = ::FindWindowA(NULL, "Server_21_0");
    ASSERT_TRUE(hwnd);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(0x21, system->GetAddress());
    // Deleting through the CVSystem pointer has to take down the whole dialog, window handle
    // included.
    delete system;
    EXPECT_FALSE(::IsWindow(hwnd));
}

// The set-up empties the clear log of the silence watch but keeps "MsgLog.csv": its login-skip and
// write-failure lines are the program's record.
TEST_F(WindowSetup, TheSetUpKeepsTheMessageLogAndEmptiesTheClearLog)
{
    // Both files are written before the window opens, in the directory the set-up will look in.
    WriteGbk(work.File("MsgLog.csv"), "2024-05-17 10:20:30,login skipped,\n");
    WriteGbk(work.File("R_ClearData.txt"), "2024-05-17 10:20:30 清除数据\n");
    window = OpenWindow(new TestPages(&log));
    ASSERT_TRUE(window);
    const std::vector<uint8_t> kept = shelltest::ReadBytes(work.File("MsgLog.csv"));
    // The '\r' comes from WriteGbk; otherwise the line has to be unchanged.
    EXPECT_EQ("2024-05-17 10:20:30,login skipped,\r\n", std::string(kept.begin(), kept.end()));
    EXPECT_FALSE(std::filesystem::exists(work.File("R_ClearData.txt")));
}

}  // namespace
