// The upgrade window under Wine, driven by messages and by the calls the launcher makes: opening with and
// without "updcfg.txt", the English texts, keys that do nothing, the status display, the mode box, the
// tasks through the real file dialog, and what closing does (state word, firmware file released).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/sources/sourcemessage.h"
#include "pelloran/tools/updatedlg.h"
#include "tests/upgrade/upgradetest.h"

using namespace upgradetest;

namespace {

// A missing control and an empty one both read as "", because the buffer starts zeroed. Longer
// texts are cut at 1023 characters.
std::string Text(HWND dlg, int id)
{
    char text[1024] = {};
    ::GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// Sends the notification straight to the window without touching the control, so a check box would
// not toggle; ClickBox is for those. The handler has finished when this returns.
void Click(HWND dlg, int id)
{
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

// A real click on a check box: it toggles, then tells the window.
void ClickBox(HWND dlg, int id)
{
    ::SendDlgItemMessageA(dlg, id, BM_CLICK, 0, 0);
}

// Runs the thread's messages for a while (posted texts, timers).
void Pump(DWORD ms)
{
    // The unsigned difference from the start stays right when the tick count wraps. The do-loop
    // empties the queue at least once, even for 0 ms.
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        // The inner loop drains the whole queue before each sleep, so messages posted by a handler
        // are dispatched in the same round.
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    } while (::GetTickCount() - start < ms);
}

// Each test runs in its own folder as the current directory, so the window's relative names
// ("./updcfg.txt", "UpdateLog.txt") land there. No launcher and no send thread are involved: the
// tests call the functions of the returned ToolWindow themselves.
class UpdateWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::GetCurrentDirectoryA(sizeof m_oldFolder, m_oldFolder);
        ::SetCurrentDirectoryA(m_folder.Path().c_str());
        // The record and the state word are global to the process. Without this reset the English
        // flag or a "destroyed" state of one test would carry into the next.
        GlobalPara() = GlobalParaRecord();
        PelloranApp().ToolWindowState[0] = CPelloranApp::kToolNeverOpened;
    }
    void TearDown() override
    {
        // Some tests close the window themselves, so the handle may already be dead here.
        if (m_window && ::IsWindow(m_window))
            ::DestroyWindow(m_window);
        GlobalPara() = GlobalParaRecord();
        ::SetCurrentDirectoryA(m_oldFolder);
    }
    // The window as the launcher gets it, for a device address.
    ToolWindow Open(int address = 5)
    {
        // Tool 0 is the upgrade window; its state word is ToolWindowState[0].
        ToolWindow made = m_maker.CreateToolWindow(0, address);
        m_window = made.Window ? made.Window->m_hWnd : NULL;
        if (m_window)
            ::ShowWindow(m_window, SW_SHOW);
        return made;
    }
    // The cast is unchecked and holds only for a ToolWindow made by Open, whose Context is the
    // dialog object.
    CUpdateDlg* Dialog(const ToolWindow& made) { return static_cast<CUpdateDlg*>(made.Context); }

    Folder m_folder;
    char m_oldFolder[MAX_PATH] = {};
    CProgramWindows m_maker;
    HWND m_window = NULL;
    SourceMessage::Recorder m_messages;
};

}  // namespace

TEST_F(UpdateWindow, OpeningShowsTheParametersAndTheFirmwarePathAndSetsTheStateWord)
{
    // The line starting with "@" is a title; the values must still be taken from the line below
    // it.
    m_folder.Write("updcfg.txt", "@标题\n" + ParameterLine("fw.bin", 1));
    ToolWindow made = Open();
    ASSERT_TRUE(m_window);
    EXPECT_EQ(CPelloranApp::kToolAlive, PelloranApp().ToolWindowState[0]);
    const struct {
        int id;
        const char* text;
    } shown[] = {{IDC_UPD_DEV_NO, "1"},        {IDC_UPD_MANU_INFO, "ABCD"},  {IDC_UPD_HARD_VER, "258"},
                 {IDC_UPD_FILE_NAME, "fw.bin"}, {IDC_UPD_START_ADDR, "33"},  {IDC_UPD_END_ADDR, "34"},
                 {IDC_UPD_COMMAND_PF, "239"},  {IDC_UPD_COMMAND_PS, "1"},   {IDC_UPD_DATA_PF, "239"},
                 {IDC_UPD_DATA_PS, "2"},       {IDC_UPD_ANS_PF, "239"},     {IDC_UPD_ANS_PS, "3"},
                 {IDC_UPD_ACCESS_VAL, "1"},    {IDC_UPD_END_VAL, "2"},      {IDC_UPD_ERR_VAL, "3"},
                 {IDC_UPD_CHECK_ERR_VAL, "4"}, {IDC_UPD_CONFIG_PATH, "./updcfg.txt"},
                 {IDC_UPD_FILE_PATH, "./fw.bin"}, {IDC_UPD_START, "开始升级"}};
    for (const auto& s : shown)
        EXPECT_EQ(s.text, Text(m_window, s.id)) << s.id;
    // The device address comes from Open's argument (5), not from the configuration, whose start
    // and end addresses are 33 and 34. The two must not be mixed up.
    EXPECT_EQ(5, Dialog(made)->Session().DeviceAddress());
    EXPECT_STREQ("./fw.bin", Dialog(made)->Session().Parameters().UpgradeFilePath);
    EXPECT_TRUE(m_messages.Entries.empty());
    ::DestroyWindow(m_window);
    EXPECT_EQ(CPelloranApp::kToolDestroyed, PelloranApp().ToolWindowState[0]);
}

TEST_F(UpdateWindow, OpeningWithoutUpdcfgShowsTheMessageAndEmptyParameters)
{
    Open();
    ASSERT_TRUE(m_window);
    // An ASSERT, because the next lines read Entries[0].
    ASSERT_EQ(1u, m_messages.Entries.size());
    EXPECT_EQ("升级配置文件 updcfg.txt 打开失败\n请仔细核对文件是否存在及其正确性！", m_messages.Entries[0].text);
    EXPECT_EQ("错误提示", m_messages.Entries[0].caption);
    // The path box keeps the "./" prefix with an empty file name behind it, and numbers show as 0.
    EXPECT_EQ("./", Text(m_window, IDC_UPD_FILE_PATH));
    EXPECT_EQ("0", Text(m_window, IDC_UPD_DEV_NO));
}

TEST_F(UpdateWindow, AReadOnlyConfigurationLoads)
{
    const std::string path = m_folder.Write("updcfg.txt", ParameterLine("fw.bin"));
    // Opening the file with write access would fail on this attribute. The test clears it again at
    // its end, since Windows does not delete read-only files.
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Open();
    EXPECT_EQ("33", Text(m_window, IDC_UPD_START_ADDR));
    EXPECT_TRUE(m_messages.Entries.empty());
    ::DestroyWindow(m_window);
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(UpdateWindow, EnglishTextsAreExactlyTheTables)
{
    m_folder.Write("updcfg.txt", ParameterLine("fw.bin"));
    // The flag is set before Open, so the window is built with it; nothing is refreshed between
    // opening and comparing.
    GlobalPara().EnglishDisplay = 1;
    Open();
    // The strings are compared letter by letter with their present spelling, so a changed caption
    // in the program needs the same change here.
    const struct {
        int id;
        const char* text;
    } english[] = {{IDC_UPD_BROWSE, "Brower"},
                   {IDC_UPD_GROUP_INFO, "Update Infomation"},
                   {IDC_UPD_LBL_COMMAND_PS, "CommandP"},
                   {IDC_UPD_LBL_LAST_STATE, "LataUpdateAddr:"},
                   {IDC_UPD_LBL_STATE, "CurUpdateAddr:"},
                   {IDC_UPD_LBL_ADDRESS, "CurUpdateAddr:"},
                   {IDC_UPD_START, "StartUp"},
                   {IDC_UPD_GROUP_TASKS, "Multiple Device Sequence Update"},
                   {IDC_UPD_LBL_MULTI, "Multiple Device Update"},
                   {IDC_UPD_EXECUTE_TASKS, "Execute Update Task"}};
    for (const auto& e : english)
        EXPECT_EQ(e.text, Text(m_window, e.id)) << e.id;
}

TEST_F(UpdateWindow, EnterAndEscapeDoNothing)
{
    m_folder.Write("updcfg.txt", ParameterLine("fw.bin"));
    Open();
    ::SetFocus(::GetDlgItem(m_window, IDC_UPD_DEV_NO));
    // The keys are posted to a focused edit box and go through the message loop. Afterwards the
    // window must both exist and be visible, since an ended dialog can be merely hidden.
    for (WPARAM key : {(WPARAM)VK_RETURN, (WPARAM)VK_ESCAPE}) {
        ::PostMessageA(::GetDlgItem(m_window, IDC_UPD_DEV_NO), WM_KEYDOWN, key, 0);
        Pump(50);
    }
    EXPECT_TRUE(::IsWindow(m_window) && ::IsWindowVisible(m_window));
}

// Walks one upgrade by hand: each Producer.Pass is one turn of the sender, each Take hands in one
// device answer, and RefreshUpgradeStatus updates the display at once instead of waiting for a
// timer. The order of these calls decides the state that is read.
TEST_F(UpdateWindow, TheStatusShowsStateAddressAndProgressAndTheModeBoxHoldsDuringAnUpgrade)
{
    m_folder.Write("updcfg.txt", ParameterLine("fw.bin"));
    m_folder.Write("fw.bin", "ABCDEFGH");
    ToolWindow made = Open();
    CUpdateDlg* dlg = Dialog(made);
    // ClickBox is needed here, because the mode follows the box's real check state. Two clicks
    // bring it back to single-device mode.
    ClickBox(m_window, IDC_UPD_MULTI_DEVICE);
    EXPECT_TRUE(made.FeedMode(made.Context)) << "multiple-device mode while idle";
    ClickBox(m_window, IDC_UPD_MULTI_DEVICE);
    EXPECT_FALSE(made.FeedMode(made.Context));
    Click(m_window, IDC_UPD_START);
    EXPECT_EQ("升级中...", Text(m_window, IDC_UPD_START));
    // The first call after a start reports true and resets the flag, so the second reports false.
    EXPECT_TRUE(made.TakeFinished(made.Context)) << "the launcher empties its ring once";
    EXPECT_FALSE(made.TakeFinished(made.Context));
    ClickBox(m_window, IDC_UPD_MULTI_DEVICE);
    EXPECT_EQ(BST_UNCHECKED, ::SendDlgItemMessageA(m_window, IDC_UPD_MULTI_DEVICE, BM_GETCHECK, 0, 0))
        << "the click is undone";
    EXPECT_FALSE(made.FeedMode(made.Context));
    dlg->RefreshUpgradeStatus();
    EXPECT_EQ("请求升级", Text(m_window, IDC_UPD_STATE));
    // This is the start address from the configuration, not the 5 passed to Open.
    EXPECT_EQ("33", Text(m_window, IDC_UPD_ADDRESS));
    made.Producer.Pass(made.Producer.Context);
    // The first argument matches a configured answer value: 1 is the access value here, and 4,
    // used further down, is the check-error value.
    made.Take(Answer(1, 1), made.Context);  // access
    for (int i = 0; i < 3; ++i)
        made.Producer.Pass(made.Producer.Context);
    dlg->RefreshUpgradeStatus();
    EXPECT_EQ("发送升级数据", Text(m_window, IDC_UPD_STATE));
    EXPECT_EQ("75 %", Text(m_window, IDC_UPD_PROGRESS_TEXT));
    // The bar and the text must agree, so both are read after the same refresh.
    EXPECT_EQ(75, (int)::SendDlgItemMessageA(m_window, IDC_UPD_PROGRESS, PBM_GETPOS, 0, 0));
    made.Take(Answer(4, 0), made.Context);  // check error
    dlg->RefreshUpgradeStatus();
    // The last-state box first shows the answer's text on a refresh, then the final outcome once
    // the end command has gone out.
    EXPECT_EQ("校验错误", Text(m_window, IDC_UPD_LAST_STATE));
    ::Sleep(100);  // 50 ms after the first end answer by a tick that moves in 16 ms steps
    made.Producer.Pass(made.Producer.Context);  // the end command; the texts are posted
    // The outcome texts are posted to the window, so without pumping the boxes would still hold
    // the old ones.
    Pump(50);
    EXPECT_EQ("升级校验错误", Text(m_window, IDC_UPD_LAST_STATE));
    EXPECT_EQ("开始升级", Text(m_window, IDC_UPD_START));
    dlg->RefreshUpgradeStatus();
    EXPECT_EQ("空闲中", Text(m_window, IDC_UPD_STATE));
    // A refresh after the end sets the state to idle but must leave the outcome in place.
    EXPECT_EQ("升级校验错误", Text(m_window, IDC_UPD_LAST_STATE));
}

TEST_F(UpdateWindow, ClosingMidUpgradeReleasesTheFirmwareFileWithoutAnEndCommand)
{
    m_folder.Write("updcfg.txt", ParameterLine("fw.bin"));
    // 600 bytes keep the transfer unfinished after the two passes, so the close comes in the
    // middle of it.
    const std::string firmware = m_folder.Write("fw.bin", std::string(600, 'z'));
    ToolWindow made = Open();
    Click(m_window, IDC_UPD_START);
    made.Producer.Pass(made.Producer.Context);
    made.Take(Answer(1, 1), made.Context);
    made.Producer.Pass(made.Producer.Context);
    // A failing delete is the probe for an open file: Windows refuses it while a handle without
    // delete sharing exists.
    EXPECT_FALSE(::DeleteFileA(firmware.c_str())) << "open during the upgrade";
    ::SendMessageA(m_window, WM_CLOSE, 0, 0);
    // WM_CLOSE was sent, not posted, so the window must be gone by now without any pumping.
    EXPECT_FALSE(::IsWindow(m_window));
    EXPECT_EQ(CPelloranApp::kToolDestroyed, PelloranApp().ToolWindowState[0]);
    EXPECT_TRUE(::DeleteFileA(firmware.c_str())) << "released with the window";
}

TEST_F(UpdateWindow, AFirmwareFileThatDoesNotOpenShowsItsMessageAndEndsAsAnError)
{
    // The configuration itself is valid and loads without a message; only the file it names does
    // not exist.
    m_folder.Write("updcfg.txt", ParameterLine("missing.bin"));
    ToolWindow made = Open();
    Click(m_window, IDC_UPD_START);
    made.Producer.Pass(made.Producer.Context);
    made.Take(Answer(1, 1), made.Context);
    Pump(50);
    ASSERT_EQ(1u, m_messages.Entries.size());
    EXPECT_EQ("升级文件打开失败，升级失败", m_messages.Entries[0].text);
    // One more pass after the failure is needed before the outcome text is posted.
    made.Producer.Pass(made.Producer.Context);
    Pump(50);
    EXPECT_EQ("升级错误", Text(m_window, IDC_UPD_LAST_STATE));
    const std::string log = ReadFile(m_folder.File("UpdateLog.txt"));
    // The leading space follows the time stamp and the CR LF ends the line, so the whole text of
    // the entry is matched without its time.
    EXPECT_NE(std::string::npos, log.find(" 开始升级\r\n"));
    EXPECT_NE(std::string::npos, log.find(" 升级错误\r\n"));
}
