// The device window's commands under Wine: toggled button texts in both languages, the rights that guard
// panels, panels opened once per window (also with two windows open), the trigger save, the cell samples,
// the DTU reset's answer, the alarm viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "pelloran/devicewindow/alarmdlg.h"
#include "pelloran/devicewindow/alarmrecorder.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/engine/canframe.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/passwordset.h"
#include "tests/devicewindow/windowtest.h"

using namespace dwtest;
namespace fs = std::filesystem;

namespace {

std::string dialogtest_GetText(CServerDlg* w, int id)
{
    // The buffer is zeroed first, so a control without text reads as an empty string. Text longer
    // than 127 bytes would be cut.
    char text[128] = {};
    ::GetDlgItemTextA(w->m_hWnd, id, text, sizeof text);
    return text;
}

// The identity order. WriteToolSettings copies five bytes from it, so the array may not be
// shorter.
const uint8_t kDefaultOrder[5] = {0, 1, 2, 3, 4};

// A system with the channels the commands use: the DTU reset pair and a link row.
std::string CommandSystem(bool hideTabs = false)
{
    // Two tabs bring two receive channels, 通道0 and 通道1. The silence test feeds the first and reads
    // its signal 值0 back from the record file.
    std::string text = MainConfig(2, hideTabs);
    // The DTU reset test looks these rows up by channel and signal name, so a renamed row has to
    // be renamed there too.
    text += ";CH,DTUC_ResetInfo,18A0F4XX,1,1800F4XX,SEND,100,N,L,0,0,1,DISABLE,\n"
            "@DTUC_Reset,DEC,     ,32,UINT32,1,0,0,FALSE,,\n@end\n"
            ";CH,DTUS_ResetInfo,18A1F4XX,1,1800F4XX,RECV,1000,N,L,0,0,1,DISABLE,\n"
            "@DTUS_Reset,DEC,     ,32,UINT32,1,0,0,FALSE,,\n@end\n";
    return text;
}

// Runs each test in "run", one level below the work folder. The window's relative paths then put
// the clear log inside "run", while the record and alarm folders land beside it, which is why some
// checks read from work.File("run/...") and others from work.File("Record...").
class WindowCommands : public ::testing::Test {
protected:
    // The order matters: the application state is reset first, and the relative file names below
    // mean "run" only once the current directory has changed.
    void SetUp() override
    {
        ResetWindowApp();
        fs::create_directory(work.File("run"));
        ::SetCurrentDirectoryA(work.File("run").c_str());
        // WorkFolder made a Systems/Test of its own one level up. The window is opened with a
        // relative system path, so the folder is needed here as well.
        fs::create_directories("Systems/Test");
        WriteGbk("Systems/Test/Main.txt", CommandSystem());
        // One link row, disabled at the start. The obtain-state test expects linkCount 1 from it
        // and watches its enabled flag.
        WriteGbk("Systems/Test/connectChannl.txt", "@通道0,通道1,DISABLE,\n");
        WriteToolSettings(0x1FFF, 0, kDefaultOrder);
        // An empty file, not a missing one: a missing file would put up a message and keep the
        // user on the first tab, and the tests that compare the whole message list would fail.
        WriteGbk("password.bin", "");
    }
    // gtest calls this before the fixture's members are destroyed, so the pages can still write
    // their "Destroy" into the log while the windows are being deleted.
    void TearDown() override
    {
        // The check reads m_hWnd through the pointer. A test that deletes a window therefore has
        // to null the pointer or open a new window into it before it ends.
        for (CServerDlg* w : {window, second})
            if (w && ::IsWindow(w->m_hWnd))
                delete w;
    }
    // Returns null if the dialog cannot be created. Each window gets its own TestPages but they
    // share one log, so with two windows open the calls of both are mixed in it.
    CServerDlg* Open(uint8_t saveMode = 0, uint16_t period = 0, const char* title = "Server_1_0")
    {
        return OpenWindow(new TestPages(&log), 1, saveMode, period, title);
    }
    // SendMessage returns after the handler has run, so the result can be checked on the next
    // line. A high word of 0 is a menu or tool bar command and also BN_CLICKED, so one helper
    // serves the bar and the dialog buttons.
    void Command(CServerDlg* w, UINT id) { w->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // The tick is sent straight to the window, so tests count ticks without waiting for real time.
    void Timer(CServerDlg* w, UINT id) { w->SendMessage(WM_TIMER, id, 0); }
    std::string Button(CServerDlg* w, int bit) { return std::string(w->ToolBar().GetButtonText(bit)); }
    // Keeps the order and any repeats, so comparing the whole list also catches a message too
    // many.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const auto& m : messages.Messages())
            texts.push_back(m.text);
        return texts;
    }
    // rfind with position 0 matches just at the start of the string: "SetTabPageEditMode" counts
    // "SetTabPageEditMode 0 1" and "SetTabPageEditMode 1 1" as two.
    int CountCalls(const std::string& prefix)
    {
        return (int)std::count_if(log.Calls.begin(), log.Calls.end(),
                                  [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    // Counts line ends, so a last line without one is not counted. A missing file gives 0, the
    // same as an empty one.
    size_t Lines(const std::string& path)
    {
        std::string text = shelltest::Exists(path) ? dialogtestText(path) : "";
        return (size_t)std::count(text.begin(), text.end(), '\n');
    }
    // Gives the bytes as they are on disk, so expected texts have to spell out "\r\n".
    static std::string dialogtestText(const std::string& path)
    {
        std::vector<uint8_t> b = shelltest::ReadBytes(path);
        return std::string(b.begin(), b.end());
    }
    // Names that start with "CellInfo" are left out, as the cell workbook exists as soon as a
    // window is open and would pass for a record workbook. The directory order is not defined, so
    // callers make sure there is one file before they take the first.
    std::vector<std::string> Records(const char* ext)
    {
        std::vector<std::string> names;
        if (fs::exists(work.File("RecordDataFile")))
            for (const auto& e : fs::directory_iterator(work.File("RecordDataFile")))
                if (e.path().extension() == ext && e.path().filename().string().rfind("CellInfo", 0) != 0)
                    names.push_back(e.path().string());
        return names;
    }

    // Declared first and so destroyed last: the working directory is restored after the sink and
    // the log are gone.
    WorkFolder work;
    os::RecordingSink messages;
    TestPages::Log log;
    // Plain owning pointers. Tests may delete the windows themselves; TearDown deletes what is
    // left.
    CServerDlg* window = nullptr;
    CServerDlg* second = nullptr;
};

TEST_F(WindowCommands, ObtainStateTogglesItsTextAndTheLinkRowsInBothLanguages)
{
    window = Open();
    ASSERT_TRUE(window);
    CControlManager* links = window->ControlConfig(0);
    ASSERT_EQ(1u, links->linkCount);
    EXPECT_EQ("获取状态", Button(window, 0));
    // The bar's button changes its text and the link row together. The second press takes both
    // back.
    Command(window, ID_TOOL_OBTAIN_STATE);
    EXPECT_EQ("停止获取", Button(window, 0));
    EXPECT_EQ(1u, links->links[0].enabled);
    Command(window, ID_TOOL_OBTAIN_STATE);
    EXPECT_EQ("获取状态", Button(window, 0));
    EXPECT_EQ(0u, links->links[0].enabled);
    // Button 432 keeps its own text.
    EXPECT_EQ("获取状态", dialogtest_GetText(window, IDC_OBTAIN_STATE_BUTTON));
    // The presses on the bar left the row at 0, so the 1 below comes from this button alone.
    Command(window, IDC_OBTAIN_STATE_BUTTON);
    EXPECT_EQ("停止获取", dialogtest_GetText(window, IDC_OBTAIN_STATE_BUTTON));
    EXPECT_EQ(1u, links->links[0].enabled);
    delete window;

    // Set while no window is open, so that the next window's set-up already builds the English
    // texts.
    GlobalPara().EnglishDisplay = 1;
    window = Open();
    // The earlier pointer came from the window just deleted and has to be fetched again.
    links = window->ControlConfig(0);
    EXPECT_EQ("     ObtainState", Button(window, 0));
    Command(window, ID_TOOL_OBTAIN_STATE);
    EXPECT_EQ("    StopState", Button(window, 0));
    EXPECT_EQ(1u, links->links[0].enabled);
    EXPECT_EQ("ObtainState", dialogtest_GetText(window, IDC_OBTAIN_STATE_BUTTON));
    // The hidden button's English texts have leading blanks: "ObtainState" as the set-up gives it is
    // neither of them, so the first press changes nothing.
    Command(window, IDC_OBTAIN_STATE_BUTTON);
    EXPECT_EQ("ObtainState", dialogtest_GetText(window, IDC_OBTAIN_STATE_BUTTON));
    // With the five leading blanks the text is one the handler knows, so the next press toggles
    // it.
    window->GetDlgItem(IDC_OBTAIN_STATE_BUTTON)->SetWindowText("     ObtainState");
    Command(window, IDC_OBTAIN_STATE_BUTTON);
    // The two buttons differ in their English stop text: the bar shows "    StopState" for the
    // same state.
    EXPECT_EQ("    StopObtain", dialogtest_GetText(window, IDC_OBTAIN_STATE_BUTTON));
}

TEST_F(WindowCommands, HiddenTabPagesSilenceTheBarsStateAndEditButtonsOnly)
{
    // Replaces the file from SetUp. This has to happen before Open, which reads it.
    WriteGbk("Systems/Test/Main.txt", CommandSystem(true));
    window = Open();
    Command(window, ID_TOOL_OBTAIN_STATE);
    Command(window, ID_TOOL_START_EDITING);
    EXPECT_EQ("获取状态", Button(window, 0));
    EXPECT_EQ("启动编辑", Button(window, 1));
    EXPECT_EQ(0, CountCalls("SetTabPageEditMode"));
    // Ctrl+W reaches button 430 through the accelerator table.
    MSG key = {window->m_hWnd, WM_KEYDOWN, 'W', 0};
    // The key message carries only the W; whether Ctrl is down is looked up in the thread's key
    // state, so that is set by hand.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    const BOOL handled = window->PreTranslateMessage(&key);
    // Ctrl is released again before any check, so that no later test in this process starts with
    // it held down.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(handled);
    EXPECT_EQ("编辑完成", dialogtest_GetText(window, IDC_START_EDITING_BUTTON));
    // One call for each of the two tab pages. The same edit command from the bar made none above.
    EXPECT_EQ(2, CountCalls("SetTabPageEditMode"));
    EXPECT_EQ(0, window->IsReady());
}

TEST_F(WindowCommands, FinishingAnEditAppliesEveryPageBeforeEditingEnds)
{
    window = Open();
    Command(window, ID_TOOL_START_EDITING);
    EXPECT_EQ("编辑完成", Button(window, 1));
    EXPECT_EQ(0, window->IsReady());
    // While an edit is open, a ProcessFrames pass must not reach the pages with a refresh.
    window->ProcessFrames(2);
    EXPECT_EQ(0, CountCalls("RefreshTabPage"));
    // Drops the calls of the opening and of the edit's start, so that the exact list below holds
    // just those of the finish.
    log.Calls.clear();
    Command(window, ID_TOOL_START_EDITING);
    EXPECT_EQ("启动编辑", Button(window, 1));
    // Page by page, the edits are applied before the page's edit mode goes to 0. Swapping the two
    // steps within a page breaks this order.
    EXPECT_EQ((std::vector<std::string>{"ApplyTabPageEdits 0", "SetTabPageEditMode 0 0", "ApplyTabPageEdits 1",
                                        "SetTabPageEditMode 1 0"}),
              log.Calls);
    EXPECT_EQ(1, window->IsReady());
    // Enter, Escape and Space do nothing.
    for (WPARAM key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
        MSG msg = {window->m_hWnd, WM_KEYDOWN, key, 0};
        // TRUE means the key was used up, so the dialog manager never sees it and Enter or Escape
        // cannot close the window.
        EXPECT_TRUE(window->PreTranslateMessage(&msg));
    }
    EXPECT_TRUE(::IsWindow(window->m_hWnd));
}

TEST_F(WindowCommands, SimulatedMasterTogglesItsTextAndThePagesFlag)
{
    window = Open();
    // The text offers to stop, so the simulation is on when the window opens and the first press
    // has to send 0.
    EXPECT_EQ("      停止模拟主控", Button(window, 8));
    Command(window, ID_TOOL_SIMULATE_MASTER);
    EXPECT_EQ("      开启模拟主控", Button(window, 8));
    Command(window, ID_TOOL_SIMULATE_MASTER);
    EXPECT_EQ("      停止模拟主控", Button(window, 8));
    // Only the last two calls are compared, as opening the window has logged others before them.
    EXPECT_EQ((std::vector<std::string>{"SetSimulatedMaster 0", "SetSimulatedMaster 1"}),
              std::vector<std::string>(log.Calls.end() - 2, log.Calls.end()));
}

TEST_F(WindowCommands, MissingRightsAreRefusedWithTheirText)
{
    // ResetWindowApp has granted every right. With this mask the page passwords and the chart are
    // both refused.
    PelloranApp().Rights.OtherPageRights = 0x01;
    window = Open();
    Command(window, ID_TOOL_PAGE_PASSWORD);
    Command(window, ID_TOOL_CHART);
    EXPECT_EQ((std::vector<std::string>{"该用户无此权限！", "该用户无此权限！"}), Texts());
    EXPECT_EQ("提示", messages.Messages()[0].caption);
    // This is the editor's title, as the panel test below shows, so a refused command must not
    // have made that window.
    EXPECT_FALSE(::FindWindowA(NULL, "页面密码设置"));
    delete window;
    // The sink lives as long as the test, so the Chinese messages have to go before the English
    // one is compared.
    messages.Clear();
    GlobalPara().EnglishDisplay = 1;
    window = Open();
    Command(window, ID_TOOL_CHART);
    EXPECT_EQ((std::vector<std::string>{"This user does not have this permission！"}), Texts());
    EXPECT_EQ("tips", messages.Messages()[0].caption);
}

TEST_F(WindowCommands, TheChartNeedsItsConfigurationAndCopiesNothing)
{
    window = Open();
    Command(window, ID_TOOL_CHART);
    EXPECT_EQ((std::vector<std::string>{"图表配置文件打开失败！"}), Texts());
    // An empty file is enough: the command asks whether the configuration is there and hands its
    // path to the pages.
    WriteGbk("Systems/Test/ChartConfig.txt", "");
    Command(window, ID_TOOL_CHART);
    // Still the one message from the first press. The null that TestPages returns for the chart
    // adds none.
    EXPECT_EQ(1u, Texts().size());
    EXPECT_EQ(1, CountCalls("CreateChartWindow ./Systems/Test/ChartConfig.txt"));
}

TEST_F(WindowCommands, EachPanelOpensOncePerWindowAlsoWithTwoWindows)
{
    window = Open(0, 0, "Server_1_0");
    second = Open(0, 0, "Server_2_0");
    ASSERT_TRUE(window && second);
    Command(window, ID_TOOL_QUERY_ALARM);
    // OpenPanel looks a panel up and does not make one, which is why it can return null for the
    // second window below.
    CWnd* viewer = window->OpenPanel(CServerDlg::kPanelAlarm);
    ASSERT_TRUE(viewer);
    Command(window, ID_TOOL_QUERY_ALARM);
    EXPECT_EQ(viewer, window->OpenPanel(CServerDlg::kPanelAlarm));
    // The second window finds the first one's viewer by its title but shows only its own.
    EXPECT_FALSE(second->OpenPanel(CServerDlg::kPanelAlarm));
    Command(second, ID_TOOL_QUERY_ALARM);
    CWnd* own = second->OpenPanel(CServerDlg::kPanelAlarm);
    ASSERT_TRUE(own);
    EXPECT_NE(viewer, own);
    // The owner tells the two viewers apart, since both carry the same title.
    EXPECT_EQ(::GetWindow(own->m_hWnd, GW_OWNER), second->m_hWnd);
    // A closed panel is made again.
    viewer->SendMessage(WM_CLOSE);
    EXPECT_FALSE(window->OpenPanel(CServerDlg::kPanelAlarm));
    Command(window, ID_TOOL_QUERY_ALARM);
    EXPECT_TRUE(window->OpenPanel(CServerDlg::kPanelAlarm));
    // The page-password editor counts the window's pages.
    Command(window, ID_TOOL_PAGE_PASSWORD);
    CWnd* editor = window->OpenPanel(CServerDlg::kPanelPagePassword);
    ASSERT_TRUE(editor);
    Command(window, ID_TOOL_PAGE_PASSWORD);
    EXPECT_EQ(editor, window->OpenPanel(CServerDlg::kPanelPagePassword));
    char title[64];
    ::GetWindowTextA(editor->m_hWnd, title, sizeof title);
    EXPECT_STREQ("页面密码设置", title);
    // The window's end takes its panels with it.
    HWND editorWindow = editor->m_hWnd;
    // The handle was saved above because the editor object may not be touched after this. The
    // other window's viewer has to survive.
    delete window;
    window = nullptr;
    EXPECT_FALSE(::IsWindow(editorWindow));
    EXPECT_TRUE(second->OpenPanel(CServerDlg::kPanelAlarm));
}

TEST_F(WindowCommands, TriggerSaveWritesTwoRowsFirstThenOneAndOnlyInTextMode)
{
    window = Open(0, 0);
    Command(window, ID_TOOL_TRIGGER_SAVE);
    ASSERT_EQ(1u, Records(".txt").size());
    // Safe to index because exactly one file was asserted. The path is kept to check later that
    // the other windows add nothing to this file.
    const std::string path = Records(".txt")[0];
    EXPECT_EQ(2u, Lines(path));  // header and row 1
    Command(window, ID_TOOL_TRIGGER_SAVE);
    EXPECT_EQ(3u, Lines(path));
    delete window;
    // In save mode 3 the trigger must leave no record workbook behind, however often it is
    // pressed.
    window = Open(3, 0);
    Command(window, ID_TOOL_TRIGGER_SAVE);
    Command(window, ID_TOOL_TRIGGER_SAVE);
    EXPECT_TRUE(Records(".xls").empty());
    delete window;
    // A period other than 0 means automatic saving, so the trigger is refused with a message and
    // the first file keeps its three lines.
    window = Open(0, 100);
    Command(window, ID_TOOL_TRIGGER_SAVE);
    EXPECT_EQ((std::vector<std::string>{"自动保存周期设置为0，才能启动触发保存模式！"}), Texts());
    EXPECT_EQ(3u, Lines(path));
}

TEST_F(WindowCommands, EachCellSampleCommandAddsASample)
{
    window = Open();
    ASSERT_TRUE(window->CellInfo());
    EXPECT_TRUE(fs::exists(window->CellInfo()->FileName()));
    for (int i = 0; i < 129; ++i)
        Command(window, ID_TOOL_SAVE_CELL_INFO);
    // One sample for each press, with none lost or merged over the whole run.
    EXPECT_EQ(129u, window->CellInfo()->Samples());
    // Each sample is on disk at once: the workbook reads back with its two sheets.
    Xls::XlsBook book;
    ASSERT_TRUE(book.Load(window->CellInfo()->FileName().c_str()));
    EXPECT_EQ(2, book.GetSheetCount());
    book.Close();
}

TEST_F(WindowCommands, ADtuResetEndsWithSuccessWhenAnsweredAndFailureAtTheTenthTick)
{
    window = Open();
    Command(window, ID_TOOL_DTU_RESET);
    CChannelManager* e = window->Engine();
    const int control = e->FindChannel("DTUC_ResetInfo");
    // The command switches on both channels of the pair and puts the reset code into the control
    // signal.
    EXPECT_EQ(1, e->channels[control].sendEnable);
    EXPECT_EQ(1, e->channels[e->FindChannel("DTUS_ResetInfo")].sendEnable);
    EXPECT_EQ((uint32_t)CServerDlg::kDtuResetCode, e->signals[e->FindSignal("DTUC_Reset")].value);
    for (int i = 0; i < 3; ++i)
        Timer(window, 3);
    EXPECT_TRUE(Texts().empty());
    // Writing the signal directly takes the place of a received answer. The next tick, the fourth,
    // compares it and ends the reset.
    e->signals[e->FindSignal("DTUS_Reset")].value = CServerDlg::kDtuResetCode;
    Timer(window, 3);
    EXPECT_EQ((std::vector<std::string>{"复位成功."}), Texts());
    EXPECT_EQ(0, e->channels[control].sendEnable);
    EXPECT_EQ(0, window->ResetPending());

    messages.Clear();
    // Takes the old answer away; otherwise the second reset would find the code still there and
    // succeed.
    e->signals[e->FindSignal("DTUS_Reset")].value = 0;
    Command(window, ID_TOOL_DTU_RESET);
    // The count starts afresh with the command: nine ticks stay silent although the first reset
    // had already used four, and the tenth reports the failure.
    for (int i = 0; i < 9; ++i)
        Timer(window, 3);
    EXPECT_TRUE(Texts().empty());
    Timer(window, 3);
    EXPECT_EQ((std::vector<std::string>{"复位失败."}), Texts());
    EXPECT_EQ(0, e->channels[control].sendEnable);
}

TEST_F(WindowCommands, TheAlarmViewerListsTheBackupAndClearsAfterKeepingACopy)
{
    fs::create_directory(work.File("RecordWarnInfoFile"));
    // The middle line has no comma and must be skipped. A3 AC is the full-width comma in GBK,
    // which separates fields like the ASCII one. The literal is broken before B because B is a hex
    // digit and would be read as part of the escape.
    const std::string lines = "2024/05/17-10:20:30,A,0x00000005,0x00000001,过压,产生,\r\n"
                              "no comma\r\n"
                              "2024/05/17-10:20:31\xA3\xAC" "B\xA3\xAC" "0x1,\r\n";
    // Deliberately different from the backup: the list must show the backup's lines, while the
    // copy kept on clearing must hold this one.
    WriteGbk(work.File("RecordWarnInfoFile/AlarmRecord.txt"), "x,y,\n");
    // Written directly because the text already has its "\r\n"; WriteGbk would put a second '\r'
    // before each '\n'.
    FILE* f = fopen(CAlarmRecorder::kBackupFile, "wb");
    fwrite(lines.data(), 1, lines.size(), f);
    fclose(f);
    window = Open();
    Command(window, ID_TOOL_QUERY_ALARM);
    CAlarmDlg* viewer = static_cast<CAlarmDlg*>(window->OpenPanel(CServerDlg::kPanelAlarm));
    ASSERT_TRUE(viewer);
    CSkinListCtrl& list = viewer->List();
    ASSERT_EQ(2, list.GetItemCount());
    // The number counts listed rows, not file lines: the third line of the file becomes row 00001.
    // It takes column 0, so field n of a line stands in column n, as 过压, the fifth field, does.
    EXPECT_EQ("00000", std::string(list.GetItemText(0, 0)));
    EXPECT_EQ("过压", std::string(list.GetItemText(0, 5)));
    EXPECT_EQ("产生", std::string(list.GetItemText(0, 6)));
    EXPECT_EQ("00001", std::string(list.GetItemText(1, 0)));
    EXPECT_EQ("B", std::string(list.GetItemText(1, 2)));
    EXPECT_EQ("0x1", std::string(list.GetItemText(1, 3)));
    // The last line has three fields, so its columns from 4 on stay empty.
    EXPECT_EQ("", std::string(list.GetItemText(1, 4)));
    char header[32] = {};
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = header;
    item.cchTextMax = sizeof header;
    list.GetHeader().GetItem(5, &item);
    EXPECT_STREQ("报警原因解析", header);
    viewer->OnClear();
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_EQ(0u, Lines(work.File("RecordWarnInfoFile/AlarmRecord.txt")));
    EXPECT_EQ(0u, Lines(work.File("RecordWarnInfoFile/AlarmRecord-backup.txt")));
    // The copy holds what the live file had before it was emptied, with the '\r' that WriteGbk
    // added.
    EXPECT_EQ("x,y,\r\n", dialogtestText(work.File("RecordWarnInfoFile/AlarmRecord_clear.txt")));
    EXPECT_TRUE(::GetFileAttributesA(CAlarmDlg::kClearFile) & FILE_ATTRIBUTE_HIDDEN);
}

// The silence watch of timer 4 with the window's own ticks instead of seconds: the 50th silent second
// clears the receive channels once and logs it, the rows repeat the last values built while frames came;
// past the 100th they show the cleared table; a frame starts the count again.
TEST_F(WindowCommands, SilenceClearsAtFiftySecondsAndRowsRepeatUntilPastAHundred)
{
    window = Open(0, 0);
    ASSERT_TRUE(window);
    // Feeds one frame as if received: SetCanDta hands it over and ProcessFrames(1) works it into
    // the table, so the value is there when the call returns.
    auto frame = [&](uint8_t value) {
        CanFrame f = {};
        f.info = CANFRAME_INFO_RECV;
        SetRecvFrameId(f, 0x1830F401);  // channel 通道0 of device address 1
        f.data[0] = value;
        window->SetCanDta(&f);
        window->ProcessFrames(1);
    };
    auto seconds = [&](int n) {
        for (int i = 0; i < n; ++i)
            Timer(window, 4);
    };
    auto lastValue = [&]() {  // the 值0 cell of the last row: number, time, 值0, 值1
        const std::string text = dialogtestText(Records(".txt").at(0));
        // Starting at size - 2 steps over the last row's own '\n' and finds the one before it. In
        // a row "5\t900\t22\t0" the tabs are at 1, 5 and 8, so the cell begins at 6 and is two
        // characters long: "22".
        const size_t row = text.rfind('\n', text.size() - 2) + 1;
        const size_t begin = text.find('\t', text.find('\t', row) + 1) + 1;
        return text.substr(begin, text.find('\t', begin) - begin);
    };
    const std::string clearLog = work.File("run/R_ClearData.txt");
    frame(11);
    window->ProcessFrames(3);  // the first tick writes the header
    window->ProcessFrames(3);
    ASSERT_EQ(1u, Records(".txt").size());
    EXPECT_EQ("11", lastValue());
    // This frame also starts the silence count again, so the 49 ticks that follow stop one short
    // of the limit.
    frame(22);
    seconds(49);
    window->ProcessFrames(3);
    EXPECT_EQ("22", lastValue());
    EXPECT_FALSE(fs::exists(clearLog));
    seconds(1);  // the 50th silent second
    EXPECT_EQ(50u, window->SilenceSeconds());
    ASSERT_TRUE(fs::exists(clearLog));
    EXPECT_EQ(1u, Lines(clearLog));
    EXPECT_NE(std::string::npos, dialogtestText(clearLog).find("清除数据"));
    window->ProcessFrames(3);
    EXPECT_EQ("22", lastValue());  // repeated, not the cleared 0
    seconds(50);                   // the 100th
    window->ProcessFrames(3);
    EXPECT_EQ("22", lastValue());
    seconds(1);  // past the 100th: the table as it is
    window->ProcessFrames(3);
    EXPECT_EQ("0", lastValue());
    seconds(200);
    EXPECT_EQ(1u, Lines(clearLog));  // cleared once per silence
    // The rows hold 11, 22, 22, 22 and 0: one for the first frame, then one each after 49, 50, 100
    // and 101 silent ticks.
    EXPECT_EQ(6u, Lines(Records(".txt").at(0)));  // header and five rows
    frame(33);
    EXPECT_EQ(0u, window->SilenceSeconds());
    window->ProcessFrames(3);
    EXPECT_EQ("33", lastValue());
    // Counted from the last frame, this is the 50th silent tick again, so a second line is logged.
    seconds(50);
    EXPECT_EQ(2u, Lines(clearLog));
}

// A replay in save mode 3: the replay pump's text rows (its own thread, its own record state) and the
// workbook rows of the GUI thread, with the deferred close between them, leave both files whole.
TEST_F(WindowCommands, AReplayInSaveModeThreeWritesBothFilesWhole)
{
    window = Open(3, 0);
    ASSERT_TRUE(window);
    const int replayTicks = 400, saveTicks = 60;
    // The lambda uses window and replayTicks by reference, so both must outlive the thread. No
    // ASSERT may stand before the join: it would return from the test and destroy a running
    // thread, which ends the process.
    std::thread pump([&] {
        for (int i = 0; i < replayTicks; ++i) {
            // The tick times are 100, 200 and so on up to 40000, which lets each row be traced to
            // the tick that wrote it.
            window->SetTime(100u * (uint32_t)(i + 1));
            window->WriteRecordTxt();
        }
    });
    for (int i = 0; i < saveTicks; ++i) {
        window->ProcessFrames(3);
        // Timer 3 runs at i = 0, 10, 20, 30, 40 and 50, so it falls between the saves while the
        // pump is still writing.
        if (i % 10 == 0)
            Timer(window, 3);
    }
    pump.join();
    delete window;  // the files are closed, the workbook written
    window = nullptr;

    ASSERT_EQ(1u, Records(".txt").size());
    const std::string text = dialogtestText(Records(".txt")[0]);
    std::vector<std::string> lines;
    for (size_t p = 0; p < text.size();) {
        const size_t end = text.find("\r\n", p);
        ASSERT_NE(std::string::npos, end) << "a row without its end at " << p;
        lines.push_back(text.substr(p, end - p));
        p = end + 2;
    }
    ASSERT_EQ((size_t)replayTicks, lines.size());  // the header, then a row for every later tick
    // Row 1 comes from the second tick and must begin "1\t200\t"; row 399 begins "399\t40000\t". A
    // lost, doubled or mixed row breaks the sequence.
    for (int n = 1; n < replayTicks; ++n) {
        // Number, then the replay time of the tick that wrote it (the first tick wrote the header).
        const std::string want = std::to_string(n) + "\t" + std::to_string(100 * (n + 1)) + "\t";
        EXPECT_EQ(0u, lines[n].find(want)) << lines[n];
    }

    ASSERT_EQ(1u, Records(".xls").size());
    Xls::XlsBook book;
    ASSERT_TRUE(book.Load(Records(".xls")[0].c_str()));
    Xls::XlsSheet* sheet = book.GetSheetByName("Sheet1");
    ASSERT_TRUE(sheet);
    int rows = 0;
    // Sheet row 0 is the header. The numbers count from 0 here, so sheet row 1 holds 0 and sheet
    // row 60 holds 59.
    while (Xls::XlsCell* cell = sheet->PeekCell(rows + 1, 0)) {
        if (cell->GetKind() == Xls::XlsCell::EMPTY)
            break;
        EXPECT_EQ((double)rows, cell->GetReal());
        ++rows;
    }
    // All sixty saves give a row. In the text file, by contrast, the first tick is spent on the
    // header.
    EXPECT_EQ(saveTicks, rows);
    book.Close();
}

}  // namespace
