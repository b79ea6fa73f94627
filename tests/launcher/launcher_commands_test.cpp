// The launcher's commands on the real window under Wine: entering a system loads the tab display table and
// hands the device window its setup, a second press closes it, a window the user closed frees its row; the
// tool button with its refusals and the feeds of timers 4 and 5; the hidden upgrade button; the tool
// settings behind the administrator's right button; the tab display configuration; the replay file choice;
// entering at start by the tool settings' byte, the system list's missing-file message, the settings a
// close stores, what a user whose rights hide the configuration gets back, the EN_CRC box, the background.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "pelloran/shell/globalpararecord.h"
#include "tests/launcher/launcherfixture.h"
#include "tests/shell/shelltest.h"
#include "skinui/imageex.h"
#include "tests/sources/sourcestest.h"

using namespace dialogtest;
using launchertest::g_windows;

namespace {

// "@显示位控制" in the system's "TabPageControl.txt": tabs 0 and 2 shown; lists 0 and 1 of tab 0, none of
// tab 1, list 1 of tab 2.
const char kTabPageControl[] = "@显示位控制:5,0,3,0,2\n";

// Each test builds a launcher, queues steps on a DialogDriver and enters DoModal, whose message
// loop runs them. A step that returns false is tried again later, one that returns true makes way
// for the next. The last step ends the dialog, in most tests by posting WM_CLOSE, and DoModal must
// then return IDCANCEL. What a step sees goes into locals captured by reference, which are checked
// after the loop has ended.
class LauncherCommands : public launchertest::LauncherTest {
protected:
    void SetUp() override
    {
        // The last two fields of a row are its tab and its list: V2 with 0,1 lands in
        // tabs[0].lists[1], R1 with 2,1 in tabs[2].lists[1]. "Far" names tab 70, well past the
        // three declared, so the loading test also shows that such a row changes none of the
        // checked counts and raises no message.
        SetUpWith(";TAB,3,Cells,Temps,Relays,\n"
                  ";CH,V1,0,0,0,0,0,0,0,0,0,\n"
                  ";CH,V2,0,0,0,0,0,0,0,0,1,\n"
                  ";CH,R1,0,0,0,0,0,0,0,2,1,\n"
                  ";CH,Far,0,0,0,0,0,0,0,70,0,\n");
        shelltest::WriteText(m_folder.File("Systems/A/TabPageControl.txt"), kTabPageControl);
    }
};

TEST_F(LauncherCommands, EnteringLoadsTheTabTableHandsTheSetupAndASecondPressCloses)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    // Each flag starts at the value its check rejects, so a step that never ran cannot pass the
    // test. That is why rowAfterClose alone starts as true.
    bool minimised = false, checkDisabled = false, running = false, editEnabledWhileOpen = false;
    bool rowAfterClose = true, checkEnabledAfterClose = false;
    driver.Add([&] {
        // The driver may call the step before the window is on the screen; returning false makes
        // it come back later.
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        ChooseCan(dlg);
        SetText(dlg, IDC_ROW_ADDRESS0, "0x1A");
        // Below, CB_SETCURSEL changes the list without raising CBN_SELCHANGE. The test therefore
        // sends that notification itself, as the launcher would otherwise not hear of save mode 3.
        SetText(dlg, IDC_SAVE_CYCLE, "70000");  // the window takes its low 16 bits
        ::SendDlgItemMessageA(dlg, IDC_SAVE_MODE, CB_SETCURSEL, 3, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_SAVE_MODE, CBN_SELCHANGE),
                       (LPARAM)::GetDlgItem(dlg, IDC_SAVE_MODE));
        Click(dlg, IDC_ROW_SHOW0);
        // This state has to be read between the two presses, because the second press on the same
        // button closes the device window again.
        minimised = ::IsIconic(dlg) != FALSE;
        running = launcher.Running();
        checkDisabled = !::IsWindowEnabled(::GetDlgItem(dlg, IDC_ROW_CHECK0));
        editEnabledWhileOpen = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_ROW_ADDRESS0)) != FALSE;
        Click(dlg, IDC_ROW_SHOW0);
        rowAfterClose = launcher.Road().Rows.Row(0) != nullptr;
        checkEnabledAfterClose = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_ROW_CHECK0)) != FALSE;
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());

    EXPECT_TRUE(minimised);
    EXPECT_TRUE(running);  // no source ran: entering started it
    // An ASSERT, since the next line takes element 0 and must not run on an empty list.
    ASSERT_EQ(1u, g_windows.DeviceSetups.size());
    const DeviceWindowSetup& setup = g_windows.DeviceSetups[0];
    EXPECT_EQ("Systems\\A\\Main.txt", setup.SystemPath);
    EXPECT_EQ(0x1A, setup.Address);
    EXPECT_EQ(launcher.InstanceNumber(), setup.InstanceNumber);
    char title[32];
    // The title carries the address as two hex digits and the instance number in hex: with address
    // 0x1A, instance 11 would read "Server_1A_B".
    snprintf(title, sizeof title, "Server_1A_%X", launcher.InstanceNumber());
    EXPECT_EQ(title, setup.Title);
    // 70000 is 0x11170, so its low 16 bits are 0x1170, which is 4464.
    EXPECT_EQ(70000 & 0xFFFF, setup.AutoSavePeriod);
    EXPECT_EQ(3, setup.SaveMode);
    EXPECT_EQ(3, launcher.LastSet().SaveMode);
    EXPECT_TRUE(checkDisabled);
    EXPECT_TRUE(editEnabledWhileOpen);  // only the row's check box is locked
    EXPECT_FALSE(rowAfterClose);
    EXPECT_TRUE(checkEnabledAfterClose);
    // The one deletion belongs to the second press; the launcher's own close found no device
    // window left to delete.
    EXPECT_EQ(1, g_windows.Deleted);

    const TabDisplayTable& tabs = App().TabDisplay;
    EXPECT_EQ(3, tabs.tabCount);
    EXPECT_STREQ("Cells", tabs.tabs[0].name);
    EXPECT_STREQ("Relays", tabs.tabs[2].name);
    EXPECT_EQ(2, tabs.tabs[0].listCount);
    EXPECT_STREQ("V2", tabs.tabs[0].lists[1].name);
    EXPECT_EQ(2, tabs.tabs[2].listCount);
    EXPECT_STREQ("R1", tabs.tabs[2].lists[1].name);
    // In "5,0,3,0,2" the 5 is binary 101, tabs 0 and 2. The last three numbers are the list bits
    // of tabs 0, 1 and 2: 3 shows lists 0 and 1, while 2 is binary 10 and shows list 1 but not
    // list 0.
    EXPECT_EQ(1, tabs.tabs[0].shown);
    EXPECT_EQ(0, tabs.tabs[1].shown);
    EXPECT_EQ(1, tabs.tabs[2].shown);
    EXPECT_EQ(1, tabs.tabs[0].lists[0].shown);
    EXPECT_EQ(1, tabs.tabs[0].lists[1].shown);
    EXPECT_EQ(0, tabs.tabs[2].lists[0].shown);
    EXPECT_EQ(1, tabs.tabs[2].lists[1].shown);
    // Entering must raise no message at all. Failing once per entry puts the text of an unexpected
    // message in the test's output, which a comparison of counts would not do.
    for (const auto& m : m_sourceMessages.Entries)
        ADD_FAILURE() << "message: " << m.text;
    for (const auto& m : m_messages.Messages())
        ADD_FAILURE() << "message box: " << m.text;
}

// The row is not free the moment the window goes, but only when the launcher's pump notices it. So
// the close and the look at the row are separate steps, with the message loop running in between.
TEST_F(LauncherCommands, AWindowTheUserClosedFreesItsRowAtTheNextPumpTick)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    HWND deviceWindow = NULL;
    bool editEnabled = false, rowFreed = false;
    DWORD waitStart = 0;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        ChooseCan(launcher.m_hWnd);
        SetText(launcher.m_hWnd, IDC_ROW_ADDRESS0, "5");
        Click(launcher.m_hWnd, IDC_ROW_SHOW0);
        // If entering failed there is no window to close; deviceWindow then stays NULL and the
        // check after the loop reports it.
        if (!g_windows.Rows.empty() && g_windows.Rows[0]) {
            deviceWindow = g_windows.Rows[0]->Window();
            g_windows.Rows[0]->CloseByUser();
        }
        // Starts the five seconds the next step allows for the row to become free.
        waitStart = GetTickCount();
        return true;
    });
    driver.Add([&] {
        rowFreed = launcher.Road().Rows.Row(0) == nullptr;
        // After the time limit the step goes on with rowFreed still false, so a row that is never
        // freed fails the check instead of keeping the loop running forever.
        if (!rowFreed && GetTickCount() - waitStart < 5000)
            return false;
        editEnabled = ::IsWindowEnabled(::GetDlgItem(launcher.m_hWnd, IDC_ROW_ADDRESS0)) != FALSE;
        Click(launcher.m_hWnd, IDC_ROW_SHOW0);  // opens a new one
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(deviceWindow != NULL);
    EXPECT_TRUE(rowFreed);
    EXPECT_TRUE(editEnabled);
    // The second press opened a window instead of closing one, which shows that the launcher
    // really took the row for empty.
    EXPECT_EQ(2u, g_windows.DeviceSetups.size());
    EXPECT_EQ(2, g_windows.Deleted);  // the user's close, then the launcher's close
}

TEST_F(LauncherCommands, EnteringWithoutASystemIsRefusedAndLeavesTheLauncherMinimised)
{
    // Replaced before the launcher is built, so that it starts with an empty system list and
    // nothing can be selected in it.
    shelltest::WriteText(m_folder.File("ServerConfig.txt"), "");
    CPelloranDlg launcher;
    DialogDriver driver;
    bool minimised = false;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        ChooseCan(launcher.m_hWnd);
        Click(launcher.m_hWnd, IDC_ROW_SHOW0);
        // The press minimises the launcher even though entering is then refused, and the refusal
        // does not bring it back.
        minimised = ::IsIconic(launcher.m_hWnd) != FALSE;
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(g_windows.DeviceSetups.empty());
    ASSERT_EQ(1u, m_sourceMessages.Entries.size());
    EXPECT_EQ("请选择系统类型", m_sourceMessages.Entries[0].text);
    EXPECT_EQ("提示：", m_sourceMessages.Entries[0].caption);
}

// With a device window open, three presses must be refused with the same message: tool 0, tool 1
// and the hidden upgrade button. Tool 2, the forwarding, must start all the same.
TEST_F(LauncherCommands, ToolsAreRefusedBesideADeviceWindowExceptForwarding)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    bool forwardingRan = false;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        ChooseCan(dlg);
        Click(dlg, IDC_ROW_SHOW0);
        ChooseTool(dlg, 0);
        Click(dlg, IDC_START_TOOL);
        ChooseTool(dlg, 1);
        Click(dlg, IDC_START_TOOL);
        Click(dlg, IDC_START_UPGRADE);
        ChooseTool(dlg, 2);
        Click(dlg, IDC_START_TOOL);
        // Read while the forwarding is running, since the next press on the same button stops it.
        forwardingRan = launcher.ForwardWindow() != nullptr && launcher.ToolRunning();
        Click(dlg, IDC_START_TOOL);
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    // This list stays empty although the forwarding ran: the forwarding window is not recorded
    // here and is looked up through ForwardWindow() instead.
    EXPECT_TRUE(g_windows.ToolCalls.empty());
    EXPECT_TRUE(forwardingRan);
    ASSERT_EQ(3u, m_sourceMessages.Entries.size());
    for (const auto& m : m_sourceMessages.Entries) {
        EXPECT_EQ("请先关闭其他窗口再升级！", m.text);
        EXPECT_EQ("错误提示", m.caption);
    }
}

// The first step starts the upgrade tool and has the simulator send ten frames. The second waits
// until they have arrived, then chooses another tool and presses the button, which must stop the
// running tool and not start the chosen one.
TEST_F(LauncherCommands, TheToolButtonStopsTheRunningToolWhateverIsChosenAndTimersFeedTheTools)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    std::string runningText, stoppedText, upgradeTitle;
    bool upgradeGone = false, stateDestroyed = false, minimised = false;
    size_t upgradeFrames = 0;
    HWND upgrade = NULL;
    DWORD waitStart = 0;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        ChooseCan(dlg);
        SetText(dlg, IDC_ROW_ADDRESS0, "0x1FF");  // four characters are read: 0x1F
        ChooseTool(dlg, 0);
        Click(dlg, IDC_START_TOOL);
        minimised = ::IsIconic(dlg) != FALSE;
        runningText = GetText(dlg, IDC_START_TOOL);
        // The handle is kept next to the title, because after the stop ToolWindowOf(0) is null and
        // only the handle can still show that the window is gone.
        CWnd* window = launcher.ToolWindowOf(0);
        if (window) {
            upgrade = window->m_hWnd;
            char text[64] = {};
            ::GetWindowTextA(upgrade, text, sizeof text);
            upgradeTitle = text;
        }
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns bool.
        EXPECT_EQ("ok", m_devsim.Command("burst CAN1 10 id 0x18FF0031"));
        waitStart = GetTickCount();
        return true;
    });
    driver.Add([&] {
        // Timer 4 hands the upgrade tool every frame of the source.
        if (g_windows.ToolFrames.size() < 10 && GetTickCount() - waitStart < 10000)
            return false;
        // Taken before the stop, so the number tells what the tool received while it was running.
        upgradeFrames = g_windows.ToolFrames.size();
        HWND dlg = launcher.m_hWnd;
        ChooseTool(dlg, 2);
        Click(dlg, IDC_START_TOOL);  // stops the upgrade tool, starts nothing
        stoppedText = GetText(dlg, IDC_START_TOOL);
        upgradeGone = upgrade && !::IsWindow(upgrade) && launcher.ToolWindowOf(0) == nullptr &&
                      !launcher.ToolRunning();
        stateDestroyed = App().ToolWindowState[0] == CPelloranApp::kToolDestroyed;
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    // A single call proves that the second press only stopped a tool; had it also started the
    // forwarding, the button would not read "启动工具" either.
    ASSERT_EQ(1u, g_windows.ToolCalls.size());
    EXPECT_EQ(0, g_windows.ToolCalls[0].tool);
    EXPECT_EQ(0x1F, g_windows.ToolCalls[0].address);
    EXPECT_TRUE(minimised);
    EXPECT_EQ("停止工具", runningText);
    EXPECT_EQ("启动升级", upgradeTitle);
    // Exactly ten: a lost frame fails the check after the wait, and a frame handed over twice
    // makes the number too high.
    EXPECT_EQ(10u, upgradeFrames);
    EXPECT_EQ("启动工具", stoppedText);
    EXPECT_TRUE(upgradeGone);
    EXPECT_TRUE(stateDestroyed);
    EXPECT_TRUE(m_sourceMessages.Entries.empty());
}

TEST_F(LauncherCommands, AFlashHistoryWindowThatClosedItselfIsNotDestroyedAgainAndTakesNoFrames)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    std::string englishTitle;
    bool pointerCleared = false;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        ChooseCan(dlg);
        ChooseTool(dlg, 1);
        Click(dlg, IDC_START_TOOL);
        CWnd* window = launcher.ToolWindowOf(1);
        if (!window)
            return true;
        ::DestroyWindow(window->m_hWnd);  // its own close box: the object is gone, the word says 10
        // Sent after the window has gone, so a frame still handed to the tool would show up in
        // ToolFrames.
        EXPECT_EQ("ok", m_devsim.Command("burst CAN1 5 id 0x18FF0031"));
        return true;
    });
    int ticks = 0;
    // Returns false twenty times and true on the 21st call. Each false lets the message loop go
    // on, which gives the timer its chance to run; the counter lives outside the lambda to survive
    // between the calls.
    driver.Add([&] { return ++ticks > 20; });  // timer 5 runs meanwhile
    driver.Add([&] {
        // The launcher has not started anything new since the window closed itself. This press
        // must only drop the stale window and leave no tool running; ToolCalls staying at one
        // shows that it opened no second window.
        Click(launcher.m_hWnd, IDC_START_TOOL);
        pointerCleared = launcher.ToolWindowOf(1) == nullptr && !launcher.ToolRunning();
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(1u, g_windows.ToolCalls.size());
    EXPECT_EQ(1, g_windows.ToolCalls[0].tool);
    EXPECT_TRUE(g_windows.ToolFrames.empty());
    EXPECT_TRUE(pointerCleared);
}

// The hidden button works as a switch: the first press opens the upgrade window, the second closes
// it, and its caption follows. A press on the enter button between the two must be refused with a
// message and leave row 0 empty.
TEST_F(LauncherCommands, TheHiddenUpgradeButtonOpensAndClosesTheUpgradeWindowAndBlocksEntering)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    std::string openText, closedText, title;
    // Starts as true so that only an actual look at the empty row can satisfy the check.
    bool rowOpened = true;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        ChooseCan(dlg);
        Click(dlg, IDC_START_UPGRADE);
        openText = GetText(dlg, IDC_START_UPGRADE);
        if (CWnd* window = launcher.ToolWindowOf(0)) {
            char text[64] = {};
            ::GetWindowTextA(window->m_hWnd, text, sizeof text);
            title = text;
        }
        Click(dlg, IDC_ROW_SHOW0);  // refused while the upgrade window is open
        rowOpened = launcher.Road().Rows.Row(0) != nullptr;
        Click(dlg, IDC_START_UPGRADE);
        closedText = GetText(dlg, IDC_START_UPGRADE);
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ("关闭升级", openText);
    EXPECT_EQ("启动升级", title);
    ASSERT_EQ(1u, g_windows.ToolCalls.size());
    // Here the launcher passes no address, unlike the tool button, which hands over the one in the
    // row's box.
    EXPECT_EQ(ILauncherWindows::kNoAddress, g_windows.ToolCalls[0].address);  // the window keeps its own
    EXPECT_EQ("启动升级", closedText);
    EXPECT_FALSE(rowOpened);
    EXPECT_TRUE(g_windows.DeviceSetups.empty());
    ASSERT_EQ(1u, m_sourceMessages.Entries.size());
    EXPECT_EQ("请先关闭升级窗口！", m_sourceMessages.Entries[0].text);
    EXPECT_EQ(CPelloranApp::kToolDestroyed, App().ToolWindowState[0]);
}

// The right button over button 3532: posted to the button (the launcher's message loop offers it to
// PreTranslateMessage) with the cursor over it.
void RightPressOverTabButton(HWND dlg)
{
    HWND button = ::GetDlgItem(dlg, IDC_TAB_CONFIG);
    RECT rc;
    ::GetWindowRect(button, &rc);
    ::SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::PostMessageA(button, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
}

// The window may only open for "Admin" with the cursor over the button, and two presses must still
// make just one window. The third case sends the same message to the same button with the cursor
// elsewhere, so it shows that the cursor's position counts and not the message's target.
TEST_F(LauncherCommands, TheAdministratorsRightButtonOpensTheToolSettingsOnce)
{
    struct Case {
        const char* user;
        bool cursorOver;
        size_t opened;
    } cases[] = {{"Admin", true, 1}, {"Tester", true, 0}, {"Admin", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.cursorOver ? " over" : " away"));
        // The recorder is global, so each case has to start with empty lists or the counts would
        // add up over the rounds.
        g_windows.Reset();
        App().UserName = c.user;
        CPelloranDlg launcher;
        DialogDriver driver;
        std::string title;
        driver.Add([&] {
            if (!Visible(launcher))
                return false;
            RightPressOverTabButton(launcher.m_hWnd);
            // The press is only posted, so the launcher handles it after this step has returned.
            // Moving the cursor now still comes in time to put it away from the button.
            if (!c.cursorOver)
                ::SetCursorPos(0, 0);
            return true;
        });
        // A step of its own, so that the first press has left the queue and its window exists
        // before the second one is posted.
        driver.Add([&] {
            RightPressOverTabButton(launcher.m_hWnd);  // a second press shows the window it made
            if (!c.cursorOver)
                ::SetCursorPos(0, 0);
            return true;
        });
        driver.Add([&] {
            HWND settings = ::FindWindowA(NULL, "工具栏配置界面");
            // The title is filled only for a window that is found and visible; a window that was
            // made but stayed hidden fails the check.
            title = settings && ::IsWindowVisible(settings) ? "工具栏配置界面" : "";
            launcher.PostMessage(WM_CLOSE);
            return true;
        });
        EXPECT_EQ(launcher.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(c.opened, g_windows.SettingsPaths.size());
        if (c.opened) {
            EXPECT_EQ("Systems\\A\\Main.txt", g_windows.SettingsPaths[0]);
            EXPECT_EQ("工具栏配置界面", title);
        }
        EXPECT_TRUE(m_sourceMessages.Entries.empty());
    }
}

// Two presses with a system selected must make one window. With the selection taken away, a third
// press must ask for a system and make none.
TEST_F(LauncherCommands, TabDisplayConfigurationOpensForTheSystemOnceAndAsksForASystem)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    bool shown = false;
    size_t messagesWithoutSystem = 0;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        Click(dlg, IDC_TAB_CONFIG);
        Click(dlg, IDC_TAB_CONFIG);  // the window exists: shown again, no second one
        // Found by its title among the top-level windows, so this works without a pointer from the
        // launcher. The window is destroyed afterwards so that the last press starts without one.
        HWND window = ::FindWindowA(NULL, "Tab界面显示配置");
        shown = window && ::IsWindowVisible(window);
        if (window)
            ::DestroyWindow(window);
        ::SendDlgItemMessageA(dlg, IDC_SYSTEM, CB_SETCURSEL, (WPARAM)-1, 0);
        Click(dlg, IDC_TAB_CONFIG);
        // One message in total means that the two presses with a system selected raised none.
        messagesWithoutSystem = m_sourceMessages.Entries.size();
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(1u, g_windows.TabConfigPaths.size());
    // Both paths are compared character for character: the system path keeps its backslashes,
    // while the path of the control file starts with "./" and uses slashes.
    EXPECT_EQ("Systems\\A\\Main.txt", g_windows.TabConfigPaths[0].first);
    EXPECT_EQ("./Systems/A/TabPageControl.txt", g_windows.TabConfigPaths[0].second);
    EXPECT_TRUE(shown);
    ASSERT_EQ(1u, messagesWithoutSystem);
    EXPECT_EQ("请选择系统类型", m_sourceMessages.Entries[0].text);
    EXPECT_EQ("提示：", m_sourceMessages.Entries[0].caption);
}

TEST_F(LauncherCommands, OnlyOneDeviceShowsTheStoredReplayPathAgain)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    std::string shown;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        // Text typed into the box does not count as a choice of file. The press on the check box
        // must therefore put the stored path back in its place.
        SetText(dlg, IDC_REPLAY_PATH, "C:\\typed\\not-taken.bin");
        Click(dlg, IDC_ONLY_ONE);
        shown = GetText(dlg, IDC_REPLAY_PATH);
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ("E:\\snatch.bin", shown);
}

// Carries the question into the window enumeration and the answer out of it: owner is given, and
// found stays NULL when no window matches.
struct DialogSearch {
    HWND owner;
    HWND found;
};

// "#32770" is the window class of standard dialogs. The launcher is itself a dialog, so the class
// alone would not do; the owner test leaves only dialogs that belong to it. Returning FALSE ends
// the enumeration at the first match.
BOOL CALLBACK FindOwnedDialog(HWND hwnd, LPARAM p)
{
    DialogSearch* s = reinterpret_cast<DialogSearch*>(p);
    char cls[16] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (strcmp(cls, "#32770") == 0 && ::GetWindow(hwnd, GW_OWNER) == s->owner && ::IsWindowVisible(hwnd)) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The system's file-open dialog of the launcher (a dialog it owns), or null.
HWND OpenDialogOf(HWND launcher)
{
    DialogSearch search = {launcher, NULL};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindOwnedDialog, (LPARAM)&search);
    return search.found;
}

// Types the names into the dialog's file name box and presses OK; null names press Cancel.
bool AnswerOpenDialog(HWND launcher, const char* names)
{
    HWND dialog = OpenDialogOf(launcher);
    // False means that the dialog is not up yet, so a step that returns this result is simply
    // tried again.
    if (!dialog)
        return false;
    if (!names) {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    HWND box = ::GetDlgItem(dialog, 0x47C);  // the file name combo box
    if (!box)
        box = ::GetDlgItem(dialog, 0x480);  // or edit
    ::SetWindowTextA(box, names);
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
}

// Three rounds of browsing: two files, then one, then a cancel. Each round takes a step that
// answers the dialog and a step that waits for it to close, because the launcher can take over the
// names only after that.
TEST_F(LauncherCommands, ASecondBrowseReplacesTheReplayFilesAndACancelLeavesNone)
{
    // The names typed later belong to real files, as an open dialog may turn down names that do
    // not exist.
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        shelltest::WriteText(m_folder.File(name), std::string(16, '\0'));
    CPelloranDlg launcher;
    DialogDriver driver;
    std::vector<std::string> afterFirst, afterSecond, afterCancel;
    std::string pathShown;
    // Posted and not sent: the dialog runs its own message loop inside the command, so a sent
    // message would not return before the dialog closed, and the step that has to answer it could
    // not follow.
    auto browse = [&] {
        ::PostMessageA(launcher.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED),
                       (LPARAM)::GetDlgItem(launcher.m_hWnd, IDC_BROWSE));
    };
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        browse();
        return true;
    });
    // Taken once before the loop starts, so the 20 seconds are shared by all the waits of this
    // test and do not begin anew for each dialog.
    DWORD started = GetTickCount();
    auto late = [&] { return GetTickCount() - started > 20000; };  // a dialog that never comes fails the checks
    driver.Add([&] { return AnswerOpenDialog(launcher.m_hWnd, "\"a.bin\" \"b.bin\"") || late(); });
    driver.Add([&] {
        // While the dialog is open the replay files are still the old ones.
        if (OpenDialogOf(launcher.m_hWnd) && !late())
            return false;
        afterFirst = launcher.Road().Replay.Files();
        browse();
        return true;
    });
    driver.Add([&] { return AnswerOpenDialog(launcher.m_hWnd, "c.bin") || late(); });
    driver.Add([&] {
        if (OpenDialogOf(launcher.m_hWnd) && !late())
            return false;
        afterSecond = launcher.Road().Replay.Files();
        pathShown = GetText(launcher.m_hWnd, IDC_REPLAY_PATH);
        browse();
        return true;
    });
    driver.Add([&] { return AnswerOpenDialog(launcher.m_hWnd, nullptr) || late(); });
    driver.Add([&] {
        if (OpenDialogOf(launcher.m_hWnd) && !late())
            return false;
        afterCancel = launcher.Road().Replay.Files();
        // A dialog left over after the time limit would stand in the way of the launcher's close,
        // so it is cancelled first.
        if (HWND stuck = OpenDialogOf(launcher.m_hWnd))
            ::PostMessageA(stuck, WM_COMMAND, IDCANCEL, 0);
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(2u, afterFirst.size());
    EXPECT_NE(std::string::npos, afterFirst[0].find("a.bin"));
    EXPECT_NE(std::string::npos, afterFirst[1].find("b.bin"));
    // One file and not three: the second choice replaces the first and is not added to it.
    ASSERT_EQ(1u, afterSecond.size());
    EXPECT_NE(std::string::npos, afterSecond[0].find("c.bin"));
    EXPECT_EQ(afterSecond[0], pathShown);
    EXPECT_TRUE(afterCancel.empty());
}

}  // namespace

namespace {

// One press on the start button locks the source's settings, the next one stops the source,
// unlocks them and takes the forwarding tool down with it.
TEST_F(LauncherCommands, ARunningSourceLocksItsSettingsAndItsStopEndsTheForwardingTool)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    bool lockedWhileRunning = false, unlockedAfterStop = false, forwardGone = false;
    std::string toolText;
    uint32_t cycle = 0;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        ChooseCan(dlg);
        SetText(dlg, IDC_SAVE_CYCLE, "1234");
        Click(dlg, IDC_START_STOP);
        // Starting the source is what takes the typed save cycle over, before any close of the
        // launcher.
        cycle = launcher.LastSet().SaveCycleMs;
        // Starts as true and is combined with each control in turn, so a single control left
        // enabled turns it false.
        lockedWhileRunning = true;
        for (int id : {IDC_CAN_CHANNEL, IDC_BIT_RATE, IDC_ADAPTER, IDC_DEVICE_INDEX, IDC_SRC_CAN, IDC_SRC_FILE})
            lockedWhileRunning = lockedWhileRunning && !::IsWindowEnabled(::GetDlgItem(dlg, id));
        ChooseTool(dlg, 2);
        Click(dlg, IDC_START_TOOL);
        // The handle is taken before the stop, because the stop is expected to destroy the window
        // and only its handle can be asked about afterwards.
        HWND forward = launcher.ForwardWindow() ? launcher.ForwardWindow()->m_hWnd : NULL;
        Click(dlg, IDC_START_STOP);
        forwardGone = forward && !::IsWindow(forward) && !launcher.ToolRunning();
        toolText = GetText(dlg, IDC_START_TOOL);
        unlockedAfterStop = !launcher.Running();
        for (int id : {IDC_CAN_CHANNEL, IDC_BIT_RATE, IDC_ADAPTER, IDC_DEVICE_INDEX, IDC_SRC_CAN, IDC_SRC_FILE})
            unlockedAfterStop = unlockedAfterStop && ::IsWindowEnabled(::GetDlgItem(dlg, id));
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(1234u, cycle);
    EXPECT_TRUE(lockedWhileRunning);
    EXPECT_TRUE(forwardGone);
    EXPECT_EQ("启动工具", toolText);
    EXPECT_TRUE(unlockedAfterStop);
    // The save cycle reached "lastset.bin" (bytes 8 to 11).
    const std::vector<uint8_t> bytes = shelltest::ReadBytes(m_folder.File("lastset.bin"));
    ASSERT_EQ(24u, bytes.size());
    // The lowest byte comes first: 1234 is 0x04D2 and is stored as D2 04 00 00. The last byte is
    // made unsigned before its shift, as a value of 0x80 or more would otherwise run into the sign
    // bit of an int.
    EXPECT_EQ(1234u, bytes[8] | bytes[9] << 8 | bytes[10] << 16 | (uint32_t)bytes[11] << 24);
}

TEST_F(LauncherCommands, AnUnknownSourceInTheSettingsStartsNothing)
{
    // Byte 0 of the record holds the source, and 5 is none of the three that the launcher offers.
    // The file must be in place before the launcher is built.
    std::vector<uint8_t> lastSet(24, 0);
    lastSet[0] = 5;
    shelltest::WriteBytes(m_folder.File("lastset.bin"), lastSet);
    CPelloranDlg launcher;
    DialogDriver driver;
    bool running = true;
    // Starts at -1, so the 0 expected below can only come from the step having looked at all three
    // buttons.
    int checkedRadios = -1;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        checkedRadios = 0;
        for (int id : {IDC_SRC_CAN, IDC_SRC_SERIAL, IDC_SRC_FILE})
            checkedRadios += ::IsDlgButtonChecked(launcher.m_hWnd, id) == BST_CHECKED;
        Click(launcher.m_hWnd, IDC_START_STOP);
        running = launcher.Running();
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(running);
    EXPECT_EQ(0, checkedRadios);  // none of the three sources is shown as chosen
    ASSERT_EQ(1u, m_sourceMessages.Entries.size());
    EXPECT_EQ("请选择通讯设备", m_sourceMessages.Entries[0].text);
    EXPECT_EQ("信息提示：", m_sourceMessages.Entries[0].caption);
}

}  // namespace

namespace {

// With the feed mode set to one, the frames must arrive in the counted lists and none in
// ToolFrames, which is where timer 4 delivers them in the other mode.
TEST_F(LauncherCommands, InFeedModeTheUpgradeToolGetsItsFramesFromTheFeedThread)
{
    // Set before the launcher is built and the tool is started, so the tool runs in this mode from
    // its first frame.
    g_windows.FeedModeOne = true;
    CPelloranDlg launcher;
    DialogDriver driver;
    bool threadRan = false, threadAfterStop = true;
    DWORD waitStart = 0;
    size_t counted = 0;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        ChooseCan(dlg);
        ChooseTool(dlg, 0);
        Click(dlg, IDC_START_TOOL);
        EXPECT_EQ("ok", m_devsim.Command("burst CAN1 12 id 0x18FF0031"));
        waitStart = GetTickCount();
        return true;
    });
    driver.Add([&] {
        // The feed thread takes one frame a millisecond; timer 6 asks the window whether it finished.
        if ((g_windows.CountedCount < 12 || g_windows.FinishedAsked == 0) && GetTickCount() - waitStart < 10000)
            return false;
        threadRan = true;
        Click(launcher.m_hWnd, IDC_START_TOOL);
        // The waiting above polls only the counters; the list itself is measured after the press
        // that stops the tool.
        counted = g_windows.CountedFrames.size();
        threadAfterStop = false;
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(threadRan);
    EXPECT_FALSE(threadAfterStop);
    EXPECT_EQ(12u, counted);
    EXPECT_TRUE(g_windows.ToolFrames.empty());  // timer 4 leaves them to the thread
    EXPECT_GT(g_windows.FinishedAsked.load(), 0);
}

}  // namespace

namespace {

// "lastset.bin" with source CAN on CAN1 of the stand-in adapter at 500 kbit/s, system 0, row 0 at 0x1A, and
// byte 20 (the tool settings' "自动进入系统") as given.
std::vector<uint8_t> AutoEnterLastSet(uint8_t autoEnter)
{
    // Counted from zero, the row's address 1a is byte 14 and the bit rate's list index 02 is byte
    // 18. The groups add up to the 24 bytes of the record.
    std::vector<uint8_t> bytes = shelltest::FromHex("00 00 00 00 00 000000 00000000 00 01 1a 00 00 00 02 00 00 000000");
    bytes[20] = autoEnter;
    return bytes;
}

// The same settings run twice, with byte 20 set and clear. The step presses nothing before it
// looks, so an open row can only come from the launcher's own start.
TEST_F(LauncherCommands, TheAutoEnterSettingEntersRowZeroAtStartAndStartsTheSource)
{
    for (uint8_t autoEnter : {1, 0}) {
        SCOPED_TRACE(autoEnter);
        g_windows.Reset();
        shelltest::WriteBytes(m_folder.File("lastset.bin"), AutoEnterLastSet(autoEnter));
        CPelloranDlg launcher;
        DialogDriver driver;
        // Neither 0 nor 1, the two values expected below, so a step that never ran is noticed in
        // both rounds.
        size_t rowsAtFirstLook = 99;
        bool running = false, minimised = false, rowOpen = false;
        driver.Add([&] {
            if (!Visible(launcher))
                return false;
            rowsAtFirstLook = g_windows.DeviceSetups.size();
            running = launcher.Running();
            minimised = ::IsIconic(launcher.m_hWnd) != FALSE;
            rowOpen = launcher.Road().Rows.Row(0) != nullptr;
            launcher.PostMessage(WM_CLOSE);
            return true;
        });
        EXPECT_EQ(launcher.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(autoEnter ? 1u : 0u, rowsAtFirstLook);
        EXPECT_EQ(autoEnter != 0, running);
        EXPECT_EQ(autoEnter != 0, minimised);
        EXPECT_EQ(autoEnter != 0, rowOpen);
        if (autoEnter) {
            ASSERT_EQ(1u, g_windows.DeviceSetups.size());
            EXPECT_EQ(0x1A, g_windows.DeviceSetups[0].Address);
            EXPECT_EQ("Systems\\A\\Main.txt", g_windows.DeviceSetups[0].SystemPath);
        }
        for (const auto& m : m_sourceMessages.Entries)
            ADD_FAILURE() << "message: " << m.text;
        // The launcher does not own byte 20: its close writes it back as it was.
        const std::vector<uint8_t> bytes = shelltest::ReadBytes(m_folder.File("lastset.bin"));
        ASSERT_EQ(24u, bytes.size());
        EXPECT_EQ(autoEnter, bytes[20]);
    }
}

TEST_F(LauncherCommands, TheSystemListSaysAMissingFileUnderTheApplicationsTitle)
{
    struct Case {
        uint32_t english;
        const char* text;
    } cases[] = {{0, "ServerConfig.txt配置文件不存在!"}, {1, "File does not existed : ServerConfig.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GlobalParaRecord flags;
        flags.EnglishDisplay = c.english;
        ASSERT_TRUE(flags.Save(m_folder.File("gobalpara")));
        // Written anew in each round, because the step deletes it. The file has to exist while the
        // launcher starts, so that only the opening of the list finds it missing and exactly one
        // message results.
        shelltest::WriteText(m_folder.File("ServerConfig.txt"), "Systems\\A\\Main.txt:Pack A\n");
        m_sourceMessages.Entries.clear();
        CPelloranDlg launcher;
        DialogDriver driver;
        int count = -1;
        driver.Add([&] {
            if (!Visible(launcher))
                return false;
            ::DeleteFileA(m_folder.File("ServerConfig.txt").c_str());
            // The notification is sent without really dropping the list. It makes the launcher
            // read the file again, and the count of 0 shows that the old entries do not survive a
            // failed reading.
            HWND list = ::GetDlgItem(launcher.m_hWnd, IDC_SYSTEM);
            ::SendMessageA(launcher.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SYSTEM, CBN_DROPDOWN), (LPARAM)list);
            count = (int)::SendMessageA(list, CB_GETCOUNT, 0, 0);
            launcher.PostMessage(WM_CLOSE);
            return true;
        });
        EXPECT_EQ(launcher.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(0, count);
        ASSERT_EQ(1u, m_sourceMessages.Entries.size());
        EXPECT_EQ(c.text, m_sourceMessages.Entries[0].text);
        EXPECT_EQ(std::string(AfxGetAppName()), m_sourceMessages.Entries[0].caption);
    }
    // The flags are shared by the whole process. Without this, the English display of the second
    // round would still be in force for the tests that follow.
    GlobalPara() = GlobalParaRecord();
}

TEST_F(LauncherCommands, ListsWithoutASelectionAreStoredAsFFAtClose)
{
    // System 7 of one, adapter 9 of five, bit rate 12 of ten: those lists show no selection.
    shelltest::WriteBytes(m_folder.File("lastset.bin"),
                          shelltest::FromHex("00 00 00 07 00 000000 00000000 00 00 05 01 03 09 0c 00 00 000000"));
    CPelloranDlg launcher;
    DialogDriver driver;
    // Both start at 0, a valid index, so CB_ERR can only come from asking the lists.
    int system = 0, adapter = 0;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        system = (int)::SendDlgItemMessageA(launcher.m_hWnd, IDC_SYSTEM, CB_GETCURSEL, 0, 0);
        adapter = (int)::SendDlgItemMessageA(launcher.m_hWnd, IDC_ADAPTER, CB_GETCURSEL, 0, 0);
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(CB_ERR, system);
    EXPECT_EQ(CB_ERR, adapter);
    const std::vector<uint8_t> bytes = shelltest::ReadBytes(m_folder.File("lastset.bin"));
    ASSERT_EQ(24u, bytes.size());
    // CB_ERR is -1, whose low byte is 0xFF; this is how a missing selection differs from index 0,
    // the first entry.
    EXPECT_EQ(0xFF, bytes[3]);   // no system, not the first one
    EXPECT_EQ(0xFF, bytes[17]);  // no adapter type
    EXPECT_EQ(0xFF, bytes[18]);  // no bit rate
    EXPECT_EQ(0x01, bytes[15]);  // the lists that had one keep it
    EXPECT_EQ(0x03, bytes[16]);
}

// A user with hidden configuration may still enter a system, but none of the events that normally
// unlock the settings may do so for him. The steps go through three of them: the user closing the
// device window, a stop of the source, and a replay that reaches its end.
TEST_F(LauncherCommands, AUserWhoseRightsHideTheConfigurationGetsNoneOfItBack)
{
    // User and rights are set before the launcher is built, as the controls must already be locked
    // at the first look.
    App().UserName = "Tester";
    App().Rights.HideConfiguration = 1;
    std::vector<uint8_t> replay;
    for (uint32_t n = 0; n < 5; ++n) {
        std::vector<uint8_t> r = sourcestest::ReplayRecord(1000 + n, 0x18FF0005, n);
        replay.insert(replay.end(), r.begin(), r.end());
    }
    const std::string file = m_folder.File("five.bin");
    shelltest::WriteBytes(file, replay);
    CPelloranDlg launcher;
    DialogDriver driver;
    bool lockedAtStart = false, lockedAfterUserClose = false, checkBack = false, lockedAfterStop = false;
    bool startLockedAfterReplay = false, replayed = false;
    DWORD waitStart = 0;
    // Asks the control at the moment of the call, so the same lambda serves every step.
    auto locked = [&](int id) { return !::IsWindowEnabled(::GetDlgItem(launcher.m_hWnd, id)); };
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        lockedAtStart = locked(IDC_ROW_ADDRESS0) && locked(IDC_START_STOP);
        ChooseCan(dlg);
        SetText(dlg, IDC_ROW_ADDRESS0, "5");
        Click(dlg, IDC_ROW_SHOW0);  // the enter button is the user's: it starts the source too
        if (!g_windows.Rows.empty() && g_windows.Rows[0])
            g_windows.Rows[0]->CloseByUser();
        waitStart = GetTickCount();
        return true;
    });
    driver.Add([&] {
        if (launcher.Road().Rows.Row(0) && GetTickCount() - waitStart < 5000)
            return false;
        HWND dlg = launcher.m_hWnd;
        // For other users the freed row gets its address box back. Here it has to stay locked,
        // while the row's check box, which entering had disabled, is released.
        lockedAfterUserClose = locked(IDC_ROW_ADDRESS0);
        checkBack = !locked(IDC_ROW_CHECK0);
        Click(dlg, IDC_ROW_SHOW0);
        // Ends the source that the enter button had started.
        Click(dlg, IDC_START_STOP);  // the stop closes the row
        lockedAfterStop = !launcher.Running() && locked(IDC_ROW_ADDRESS0) && locked(IDC_SRC_CAN);
        Click(dlg, IDC_SRC_FILE);
        // The file is handed over directly, which spares the test the open dialog; the replay
        // source has to be chosen as well before the row is entered.
        launcher.Road().Replay.SetFiles({file});
        Click(dlg, IDC_ROW_SHOW0);  // starts the replay, which ends by itself
        waitStart = GetTickCount();
        return true;
    });
    driver.Add([&] {
        if (launcher.Replaying() && GetTickCount() - waitStart < 10000)
            return false;
        replayed = !launcher.Replaying();
        // The end of a replay is not a press by the user, so it needs its own look at the start
        // button.
        startLockedAfterReplay = locked(IDC_START_STOP);
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(lockedAtStart);
    // Three entries: the first on CAN, the second after the user's close, the third with the
    // replay.
    EXPECT_EQ(3u, g_windows.DeviceSetups.size());
    EXPECT_TRUE(lockedAfterUserClose);
    EXPECT_TRUE(checkBack);
    EXPECT_TRUE(lockedAfterStop);
    EXPECT_TRUE(replayed);
    EXPECT_TRUE(startLockedAfterReplay);
}

TEST_F(LauncherCommands, ALauncherThatGoesWithoutItsCloseLeavesNoUpgradeWindow)
{
    // An unknown source: the hidden button's start of the source fails and the window opens all the same.
    std::vector<uint8_t> lastSet(24, 0);
    lastSet[0] = 5;
    shelltest::WriteBytes(m_folder.File("lastset.bin"), lastSet);
    HWND upgrade = NULL;
    bool aliveAfterRun = false;
    {
        // The inner block decides when the launcher is destroyed. The upgrade window must outlive
        // DoModal and be gone after the block, which pins its removal to the launcher's
        // destruction.
        CPelloranDlg launcher;
        DialogDriver driver;
        driver.Add([&] {
            if (!Visible(launcher))
                return false;
            Click(launcher.m_hWnd, IDC_START_UPGRADE);
            if (CWnd* window = launcher.ToolWindowOf(0))
                upgrade = window->m_hWnd;
            // Ends the modal loop without sending WM_CLOSE, so whatever the launcher does in its
            // close handling is passed over.
            launcher.EndDialog(IDCANCEL);  // not through its close
            return true;
        });
        EXPECT_EQ(launcher.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Done());
        aliveAfterRun = upgrade && ::IsWindow(upgrade);
    }
    EXPECT_TRUE(aliveAfterRun);
    // A window that never existed would also pass here; the check before it rules that out.
    EXPECT_FALSE(upgrade && ::IsWindow(upgrade));
    EXPECT_EQ(CPelloranApp::kToolDestroyed, App().ToolWindowState[0]);
}

TEST_F(LauncherCommands, TheCrcBoxSwitchesTheSerialFramesAtOnce)
{
    // "lastset.bin" with EN_CRC on (byte 12).
    std::vector<uint8_t> lastSet(24, 0);
    lastSet[12] = 1;
    shelltest::WriteBytes(m_folder.File("lastset.bin"), lastSet);
    CPelloranDlg launcher;
    DialogDriver driver;
    std::vector<bool> seen;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        HWND dlg = launcher.m_hWnd;
        seen.push_back(::IsDlgButtonChecked(dlg, IDC_EN_CRC) == BST_CHECKED);
        for (UINT state : {BST_UNCHECKED, BST_CHECKED}) {
            ::CheckDlgButton(dlg, IDC_EN_CRC, state);
            // Setting the mark does not tell the dialog anything. The click delivers the command,
            // and the serial reader's setting is read straight after it.
            Click(dlg, IDC_EN_CRC);
            seen.push_back(launcher.Serial().Crc());  // no restart of the source needed
        }
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    // In order: the box as loaded from byte 12, then the reader's setting after the mark was
    // cleared, then after it was set again.
    EXPECT_EQ((std::vector<bool>{true, false, true}), seen);
    // The box was last checked, so 1 is stored. A file too short makes at() throw, where plain
    // indexing would read past its end.
    EXPECT_EQ(1, shelltest::ReadBytes(m_folder.File("lastset.bin")).at(12));
}

TEST_F(LauncherCommands, AClickOnTheTabDisplayButtonOpensItForEveryUser)
{
    // The button is shown to "Admin" only, but its command is not tied to the user.
    App().UserName = "Tester";
    CPelloranDlg launcher;
    DialogDriver driver;
    bool hidden = false;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        hidden = !::IsWindowVisible(::GetDlgItem(launcher.m_hWnd, IDC_TAB_CONFIG));
        // The command reaches the launcher although the button is hidden; only the button's
        // visibility depends on the user, so the window must open without a message.
        Click(launcher.m_hWnd, IDC_TAB_CONFIG);
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(hidden);
    EXPECT_EQ(1u, g_windows.TabConfigPaths.size());
    EXPECT_TRUE(m_sourceMessages.Entries.empty());
}

// Moves a file of the program's folder aside while it lives.
class FileAside {
public:
    // Taken from the path of the running program, not from the working folder, which may differ
    // from it. The name only gets ".aside" added, so the file stays in its folder.
    explicit FileAside(const char* relative)
    {
        char self[MAX_PATH] = {};
        ::GetModuleFileNameA(NULL, self, sizeof self);
        m_path = self;
        // Keeps everything up to the last separator: "C:\t\app.exe" with "res\x.jpg" gives
        // "C:\t\res\x.jpg".
        m_path = m_path.substr(0, m_path.find_last_of("\\/") + 1) + relative;
        // MoveFileA fails when the source is missing or the target already exists; the result is
        // kept for Moved() and for the destructor.
        m_moved = ::MoveFileA(m_path.c_str(), (m_path + ".aside").c_str()) != FALSE;
    }
    ~FileAside()
    {
        // Only a file that this object moved is moved back, so an ".aside" file of other origin
        // stays where it is.
        if (m_moved)
            ::MoveFileA((m_path + ".aside").c_str(), m_path.c_str());
    }
    // To be checked before relying on the absence of the file, since a failed move is not reported
    // in any other way.
    bool Moved() const { return m_moved; }

private:
    std::string m_path;
    bool m_moved = false;
};

TEST_F(LauncherCommands, TheBackgroundIsTheProgramsOwnPicture)
{
    CImageEx picture;
    // The picture from the program's resources serves as the reference; its size is compared with
    // the one the launcher reports.
    ASSERT_TRUE(picture.LoadFromResource(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_LAUNCHER_BK), "IMAGE"));
    // The picture file beside the program is not what the launcher draws.
    FileAside aside("res\\page-bk\\BK-main.jpg");
    // Without the move the launcher could still find the file, and equal sizes would prove nothing
    // about where its picture comes from.
    ASSERT_TRUE(aside.Moved());
    // Built after the file has been moved and destroyed before it is moved back, so the file is
    // away for the launcher's whole life.
    CPelloranDlg launcher;
    DialogDriver driver;
    int width = 0, height = 0;
    driver.Add([&] {
        if (!Visible(launcher))
            return false;
        // The sizes are copied here because the picture belongs to the launcher, and the checks
        // run after its window has closed.
        if (const CImageEx* background = launcher.Background()) {
            width = background->GetWidth();
            height = background->GetHeight();
        }
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    // Keeps a missing background, which leaves the width at 0, from matching a reference picture
    // that is empty too.
    EXPECT_GT(width, 0);
    EXPECT_EQ(picture.GetWidth(), width);
    EXPECT_EQ(picture.GetHeight(), height);
}

}  // namespace
