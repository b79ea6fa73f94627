// The device window against devsim (e2e.scn, started by the virtual-bus script): frames from devsim through
// the CAN source and the launcher's frame road into real device windows, and their frames back. Parameter
// buttons confirmed or not by devsim's echo rules, DTU resets answered after 3 s or never, alarm lines from
// the device's alarm words, record rows of the decoded values, record failures while traffic goes on, and
// a window killed while recording.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "os/messagesink.h"
#include "pelloran/devicewindow/alarmdlg.h"
#include "pelloran/devicewindow/alarmrecorder.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/resource.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/sources/sourcemessage.h"
#include "tests/shelldialogs/dialogdriver.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/xls/xlsbook.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/sources/launcherharness.h"
#include "tests/vbus/vbusclient.h"

using namespace dwtest;
namespace fs = std::filesystem;

// Opens device windows in this process and checks what they decode, report and write to disk. The
// EndToEnd tests attach windows to rows of a launcher harness and turn its frame road by hand
// through Run, then read the recorded messages, the engine's values and the files in the work
// folder. LauncherEntry drives the whole launcher dialog through queued steps, and the kill test
// starts this same program again with --record and ends it. The tests share one application object
// and the process's current directory, so both fixtures set these up before a window is opened.
static CPelloranApp g_app;

namespace {

const uint8_t kDefaultOrder[5] = {0, 1, 2, 3, 4};
// Relative, so the current directory must be the work folder's "run" before a window is created
// with it.
const char kSystem[] = "Systems\\E2E\\Main.txt";

std::string FileText(const std::string& path)
{
    // Binary mode keeps the "\r\n" pairs that the tests search for. A file that cannot be opened
    // gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The window's stand-in pages hand out the main page's alarms.
TestPages* PagesWithAlarms(TestPages::Log* log)
{
    TestPages* pages = new TestPages(log);
    DeviceAlarmItem over;
    over.Name = "过压";
    over.Signal = "告警字1";
    // Value is a bit within the signal's word: 告警字1 = 5 holds both 0x0001 (过压) and 0x0004 (过温), so
    // one word can raise two alarms.
    over.Value = 0x0001;
    over.SaveFlag = 1;
    // The copies keep over's SaveFlag, and temp also keeps its signal; what differs is set below.
    DeviceAlarmItem temp = over;
    temp.Name = "过温";
    temp.Value = 0x0004;
    DeviceAlarmItem low = over;
    low.Name = "欠压";
    low.Signal = "告警字2";
    low.Value = 0x8000;
    pages->Alarms.Items = {over, temp, low};
    pages->Alarms.Groups = {{0, 2}};
    return pages;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object outlives each test, so rights, page locks and tab display are put
        // back here, or one test's settings would reach the next.
        CPelloranApp& app = PelloranApp();
        app.Rights = UserRights::All();
        app.PageUnlock = PageUnlockTable();
        for (int t = 0; t < TabDisplayTable::kTabs; ++t)
            app.TabDisplay.tabs[t].shown = 1;
        GlobalPara() = GlobalParaRecord();
        // The record folders are expected beside "run", not inside it: the tests look for them
        // directly under the work folder.
        fs::create_directories(work.File("run/Systems/E2E"));
        ::SetCurrentDirectoryA(work.File("run").c_str());
        fs::copy_file(fs::path(DW_FIXTURES) / "Systems" / "E2E" / "Main.txt", "Systems/E2E/Main.txt");
        WriteGbk("Systems/E2E/displayConfig.txt", ";TN,总览,\n");
        // Two buttons, one for each outcome: the test writes 单体过压阈值 through the first and has it
        // confirmed, and 单体欠压阈值 through the second and has it fail.
        WriteGbk("Systems/E2E/ButtonConfig.txt",
                 "@按钮,总览,10-10-100-30,120-10-80-30,过压,单体过压阈值设置,参数设置,单体过压阈值,参数读取,3,,,,\n"
                 "@按钮,总览,10-50-100-30,120-50-80-30,欠压,单体欠压阈值设置,参数设置,单体欠压阈值,参数读取,3,,,,\n");
        WriteToolSettings(0x1FFF, 0, kDefaultOrder);
        WriteGbk("password.bin", "");
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(harness.StartCan(0, 1, 0, 0));
    }
    void TearDown() override
    {
        harness.StopCan();  // closes the rows: their windows are deleted
    }
    // Opens a window for a device address and attaches it to a launcher row; null means the dialog
    // could not be created. Path, address, save mode and pages are set before Create. Once
    // attached, the window is deleted when its row closes, so a test must not delete it.
    CServerDlg* Open(uint8_t address, int row, uint8_t saveMode = 0)
    {
        CServerDlg* window = new CServerDlg(NULL);
        window->SetSystemPath(kSystem);
        window->SetInstanceNumber((uint32_t)(10 + row));
        window->SetAddress(address);
        window->SetAutoSavePeriod(0);
        window->SetSaveMode(saveMode);
        window->SetPages(PagesWithAlarms(&log));
        if (!window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow())) {
            delete window;
            return nullptr;
        }
        char title[32];
        // Both numbers are in hex: address 1 on row 0 gives "Server_1_A", address 2 on row 1 gives
        // "Server_2_B".
        snprintf(title, sizeof title, "Server_%X_%X", address, 10 + row);
        window->SetWindowText(title);
        window->ShowWindow(SW_SHOW);
        harness.Road.AttachWindow(row, window);
        return window;
    }
    // The launcher's timer 1 and the windows' own timers, until `done` or `ms`.
    template <typename F>
    bool Run(F done, DWORD ms)
    {
        // The unsigned difference taken from this start stays right even when the tick count wraps
        // to zero.
        const DWORD start = ::GetTickCount();
        // The condition is tested before the clock, so a result that came with the last pump still
        // counts, and a condition already true returns without pumping. The windows live on this
        // thread, so nothing moves while a test waits in any other way.
        while (!done()) {
            if (::GetTickCount() - start > ms)
                return false;
            harness.Road.PumpTick();
            Pump(1);
        }
        return true;
    }
    bool HasMessage(const std::string& text)
    {
        // The whole text must match. Messages pile up over the test, so this tells that a text has
        // come at some time, not that it came last.
        for (const auto& m : messages.Messages())
            if (m.text == text)
                return true;
        return false;
    }
    double Value(CServerDlg* w, const char* name)
    {
        // A name for which GetDouble stores nothing reads as -1 instead of an uninitialised
        // number.
        double v = -1;
        theCommonFunc.GetDouble(w->Engine(), name, v);
        return v;
    }

    // Members are destroyed in reverse order, so the work folder goes last and log outlives the
    // harness. The pages are built with log's address, which is why log must stay until the
    // windows are gone.
    WorkFolder work;
    os::RecordingSink messages;
    TestPages::Log log;
    CLauncherHarness harness;
    DevsimLine devsim;
};

TEST_F(EndToEnd, AParameterButtonIsConfirmedByTheDeviceOrFailsAfterItsRetries)
{
    CServerDlg* w = Open(1, 0);
    ASSERT_TRUE(w);
    std::vector<BUTTONCONFIGINFO>& buttons = w->ParameterButtons();
    // Guards buttons[0] and buttons[1] below.
    ASSERT_EQ(2u, buttons.size());
    // StartParameterWrite is given a buttonId, so the ids are taken before the first write.
    for (BUTTONCONFIGINFO& b : buttons)
        w->TakeButtonIds(b.buttonId, b.editId);
    // Waits for the device's own value first. Since it is above 3.6, the later 3.0 can only come
    // from the write.
    ASSERT_TRUE(Run([&] { return Value(w, "单体过压阈值") > 3.6; }, 5000));
    const DWORD start = ::GetTickCount();
    ASSERT_TRUE(w->StartParameterWrite(buttons[0].buttonId, "3"));
    EXPECT_TRUE(Run([&] { return HasMessage("单体过压阈值设置 Set Succeed"); }, 4000));
    EXPECT_NEAR(3.0, Value(w, "单体过压阈值"), 1e-6);
    ASSERT_TRUE(w->StartParameterWrite(buttons[1].buttonId, "2"));
    EXPECT_TRUE(Run([&] { return HasMessage("单体欠压阈值设置 Set Failed"); }, 7000));
    EXPECT_GE(::GetTickCount() - start, 3000u);  // four one-second checks at least
    // The refused 2 must not show up: the value stays at the 2.8 the device holds.
    EXPECT_NEAR(2.8, Value(w, "单体欠压阈值"), 1e-6);
    // devsim saw the write frames.
    const std::string frames = FileText(getenv("VBUS_LOG") ? getenv("VBUS_LOG") : "");
    // Without VBUS_LOG the text is empty and this check fails, so the variable must be set for the
    // run.
    EXPECT_NE(std::string::npos, frames.find("EV write"));
}

TEST_F(EndToEnd, ADtuResetIsAnsweredAfterThreeSecondsOrFailsAtTheTenthTick)
{
    // The device at address 1 answers the reset and the one at address 2 stays silent. Both resets
    // start together, so the silent window's ticks are already counting while the first answer is
    // awaited.
    CServerDlg* answering = Open(1, 0);
    CServerDlg* silent = Open(2, 1);
    ASSERT_TRUE(answering && silent);
    const DWORD start = ::GetTickCount();
    answering->SendMessage(WM_COMMAND, ID_TOOL_DTU_RESET);
    silent->SendMessage(WM_COMMAND, ID_TOOL_DTU_RESET);
    ASSERT_TRUE(Run([&] { return HasMessage("复位成功."); }, 7000));
    const DWORD answered = ::GetTickCount() - start;
    EXPECT_GE(answered, 3000u);
    // At about three seconds the silent window must still be waiting; a failure reported this
    // early would mean it gave up before its tenth tick.
    EXPECT_FALSE(HasMessage("复位失败."));
    ASSERT_TRUE(Run([&] { return HasMessage("复位失败."); }, 12000));
    // Ten one-second ticks with half a second allowed for timer jitter.
    EXPECT_GE(::GetTickCount() - start, 9500u);
    // One message per window: neither reports twice, and the answered one does not fail later.
    EXPECT_EQ(2u, messages.Messages().size());
}

TEST_F(EndToEnd, TheDevicesAlarmWordsGiveAlarmLinesAndWarningSnapshots)
{
    CServerDlg* w = Open(1, 0);
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->Alarms().Empty());
    EXPECT_EQ("ok", devsim.Command("set 告警字1 = 5 raw").substr(0, 2));
    // The decoded word must have arrived before the timer message is sent, or the alarm check
    // would still see the old value.
    ASSERT_TRUE(Run([&] { return Value(w, "告警字1") == 5; }, 5000));
    // SendMessage returns after the handler has run, so this alarm check is finished before the
    // next word is set.
    w->SendMessage(WM_TIMER, 4);
    // One word changes at a time, so the window's own ticks can only record the same lines.
    EXPECT_EQ("ok", devsim.Command("set 告警字1 = 4 raw").substr(0, 2));
    ASSERT_TRUE(Run([&] { return Value(w, "告警字1") == 4; }, 5000));
    w->SendMessage(WM_TIMER, 4);
    EXPECT_EQ("ok", devsim.Command("set 告警字2 = -1 raw").substr(0, 2));
    ASSERT_TRUE(Run([&] { return Value(w, "告警字2") == -1; }, 5000));
    w->SendMessage(WM_TIMER, 4);
    // Times masked: the lines as the alarm words came and went.
    std::string text = FileText(work.File("RecordWarnInfoFile/AlarmRecord.txt"));
    std::string masked;
    // Everything before a line's first comma is replaced by TIME, so the comparison does not
    // depend on the clock. A tail without "\r\n" is left out.
    for (size_t p = 0; p < text.size();) {
        size_t end = text.find("\r\n", p);
        if (end == std::string::npos)
            break;
        const std::string line = text.substr(p, end - p);
        masked += "TIME" + line.substr(line.find(',')) + "\n";
        p = end + 2;
    }
    // Each line holds the signal, the whole word, the changed bit, its name and whether it came or
    // went. From 0 to 5 bits 0 and 2 come; from 5 to 4 bit 0 goes, and the line shows the new word
    // 4.
    std::string want = "TIME,告警字1,0x00000005,0x00000001,过压,产生,\n"
                       "TIME,告警字1,0x00000005,0x00000004,过温,产生,\n"
                       "TIME,告警字1,0x00000004,0x00000001,过压,结束,\n";
    // -1 sets all 32 bits, so each one gets a line. Bit 15 is 0x8000, the one named 欠压; bits
    // without an alarm item are recorded with an empty name.
    for (int b = 0; b < 32; ++b) {
        char line[96];
        snprintf(line, sizeof line, "TIME,告警字2,0xFFFFFFFF,0x%08X,%s,产生,\n", 1u << b, b == 15 ? "欠压" : "");
        want += line;
    }
    EXPECT_EQ(want, masked);
    // Compared unmasked: the backup must match byte for byte, times included.
    EXPECT_EQ(text, FileText(work.File("RecordWarnInfoFile/AlarmRecord-backup.txt")));
    // Two snapshots: the first set {告警字1}, then {告警字1, 告警字2}.
    int snapshots = 0;
    // The file name carries a date, so the file is recognised by the length of its name, and the
    // day folder is found by walking the directory.
    for (const auto& day : fs::directory_iterator(work.File("RecordWarnInfoFile")))
        if (day.is_directory())
            for (const auto& f : fs::directory_iterator(day.path()))
                if (f.path().filename().string().size() == std::string("warninfo-20240517.txt").size()) {
                    const std::string t = FileText(f.path().string());
                    // One line of the file is not a snapshot, hence the minus one. Three alarm
                    // checks give two snapshots because going from 5 to 4 leaves the same set of
                    // words in alarm.
                    snapshots = (int)std::count(t.begin(), t.end(), '\n') - 1;
                    EXPECT_TRUE(::GetFileAttributesA(f.path().string().c_str()) & FILE_ATTRIBUTE_HIDDEN);
                }
    EXPECT_EQ(2, snapshots);
    // The viewer lists them and clears them.
    w->SendMessage(WM_COMMAND, ID_TOOL_QUERY_ALARM);
    CAlarmDlg* viewer = static_cast<CAlarmDlg*>(w->OpenPanel(CServerDlg::kPanelAlarm));
    ASSERT_TRUE(viewer);
    // 2 lines for the word 5, 1 for the change to 4 and 32 for -1 make 35.
    EXPECT_EQ(35, viewer->List().GetItemCount());
    viewer->OnClear();
    EXPECT_EQ(0, viewer->List().GetItemCount());
    EXPECT_EQ("", FileText(work.File("RecordWarnInfoFile/AlarmRecord.txt")));
}

TEST_F(EndToEnd, RecordRowsHoldTheDecodedValuesAndFailuresAreToldOnceWhileTrafficGoesOn)
{
    CServerDlg* w = Open(1, 0, 0);
    ASSERT_TRUE(w);
    // devsim runs for the whole program: quiet alarm words whatever an earlier test left.
    devsim.Command("set 告警字1 = 0");
    devsim.Command("set 告警字2 = 0");
    // 3000000000 does not fit a signed 32-bit integer, so this also shows that the counter is
    // decoded as unsigned; a double holds it exactly, which makes == sound here.
    ASSERT_TRUE(Run([&] { return Value(w, "计数") == 3000000000.0 && Value(w, "状态") == 1 && Value(w, "告警字1") == 0 &&
                                 Value(w, "告警字2") == 0; },
                    5000));
    // A file stands where the record folder must be: one message, rows go on being tried.
    fs::remove_all(work.File("RecordDataFile"));  // the cell-information workbook made it at set-up
    { std::ofstream block(work.File("RecordDataFile")); block << "x"; }
    // Three tries, each followed by 150 ms of pumping: the condition is never true, so Run serves
    // as a delay that keeps the windows working.
    for (int i = 0; i < 3; ++i) {
        harness.Road.RecordTick();
        Run([] { return false; }, 150);
    }
    int told = 0;
    for (const auto& m : messages.Messages())
        told += m.text.find("Can not open file") == 0;
    EXPECT_EQ(1, told);
    // Traffic goes on meanwhile: a new value arrives.
    EXPECT_EQ("ok", devsim.Command("set 常量 = 9").substr(0, 2));
    EXPECT_TRUE(Run([&] { return Value(w, "常量") == 9; }, 5000));
    // The folder can be made again: recording resumes.
    fs::remove(work.File("RecordDataFile"));
    harness.Road.RecordTick();
    harness.Road.RecordTick();
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(work.File("RecordDataFile")))
        if (f.path().extension() == ".txt")
            files.push_back(f.path().string());
    ASSERT_EQ(1u, files.size());
    const std::string text = FileText(files[0]);
    // Finds the row numbered 1 behind the heading line. The failed tries used up no numbers, or
    // the new file would start higher.
    const size_t row = text.find("\r\n1\t");
    ASSERT_NE(std::string::npos, row);
    // Steps over the row number and the second column, which is not compared: the inner find gives
    // the tab after the number, the outer one the tab after the next column.
    const std::string cells = text.substr(text.find('\t', text.find('\t', row + 2) + 1) + 1);
    // The alarm words, the constants (INT32 -3 with offset 0.6 truncates to -2), the alarm columns.
    const std::string want = std::string("0\t0\t9\t123.400000\t3000000000\t-2\tV2.1.07") + std::string(1, '\0') +
                             "\t01 AB 00 \t运行\t否\t否\t否\t\r\n";
    EXPECT_EQ(0u, cells.find(want)) << cells.substr(0, 80);
}

}  // namespace


namespace {

// The launcher itself with the program's window maker: entering the system opens the real device window
// on devsim's frames; the user's close frees the launcher's row.
class LauncherEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogtest::ResetApp(work.Path());
        dialogtest::App().UserName = "Admin";
        dialogtest::App().Rights = UserRights::All();
        fs::create_directories(work.File("run/Systems/E2E"));
        ::SetCurrentDirectoryA(work.File("run").c_str());
        dialogtest::App().Paths = ShellPaths::InFolder(work.File("run"));
        fs::copy_file(fs::path(DW_FIXTURES) / "Systems" / "E2E" / "Main.txt", "Systems/E2E/Main.txt");
        WriteGbk("Systems/E2E/TabPageControl.txt", "@显示位控制:1,0,1,\n");
        WriteGbk("ServerConfig.txt", "Systems\\E2E\\Main.txt:E2E\n");
        WriteToolSettings(0x0105, 2, kDefaultOrder);
        WriteGbk("password.bin", "");
        // The maker is held statically and points at this fixture's member, so TearDown must clear
        // it before the member is destroyed.
        CPelloranDlg::SetWindowMaker(&program);
    }
    void TearDown() override { CPelloranDlg::SetWindowMaker(nullptr); }

    WorkFolder work;
    os::RecordingSink messages;
    SourceMessage::Recorder sourceMessages;
    CProgramWindows program;
};

TEST_F(LauncherEntry, EnteringOpensTheDeviceWindowAndItsCloseFreesTheRow)
{
    CPelloranDlg launcher;
    dialogtest::DialogDriver driver;
    CServerDlg* window = nullptr;
    HWND hwnd = NULL;
    int tabs = 0, buttons = 0;
    bool decoded = false, freed = false;
    DWORD start = 0;
    // The steps are queued before DoModal, which blocks until the launcher closes. A step returns
    // false to be tried again and true when it is finished; the steps pass results on through the
    // captured locals.
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        ::SendDlgItemMessageA(launcher.m_hWnd, IDC_ADAPTER, CB_SETCURSEL, 0, 0);
        ::SendDlgItemMessageA(launcher.m_hWnd, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);
        ::SendDlgItemMessageA(launcher.m_hWnd, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
        // Adapter, bit rate and channel are chosen before the source is switched on, and the row's
        // address is typed before the row is shown.
        dialogtest::Click(launcher.m_hWnd, IDC_SRC_CAN);
        dialogtest::SetText(launcher.m_hWnd, IDC_ROW_ADDRESS0, "1");
        dialogtest::Click(launcher.m_hWnd, IDC_ROW_SHOW0);
        start = ::GetTickCount();
        return true;
    });
    driver.Add([&] {
        // Walks the top-level windows for a title with address 1. FromHandlePermanent gives just
        // those objects MFC already holds, and the dynamic_cast leaves window null for another
        // class.
        for (HWND h = ::FindWindowA(NULL, NULL); h && !window; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char title[64] = {};
            ::GetWindowTextA(h, title, sizeof title);
            if (strncmp(title, "Server_1_", 9) == 0)
                window = dynamic_cast<CServerDlg*>(CWnd::FromHandlePermanent(h));
        }
        // After five seconds the step counts as finished with hwnd still null, so the test fails
        // at its assertion instead of hanging in DoModal.
        if (!window)
            return ::GetTickCount() - start > 5000;
        // The handle is kept apart from the object because the object may be gone after the close,
        // while IsWindow can still be asked about the handle.
        hwnd = window->m_hWnd;
        tabs = window->TabCount();
        buttons = window->ToolBar().GetButtonCount();
        double v = 0;
        theCommonFunc.GetDouble(window->Engine(), "计数", v);
        decoded = v == 3000000000.0;
        return decoded || ::GetTickCount() - start > 8000;
    });
    driver.Add([&] {
        ::SendMessageA(hwnd, WM_CLOSE, 0, 0);
        start = ::GetTickCount();
        return true;
    });
    driver.Add([&] {
        freed = launcher.Road().Rows.Row(0) == nullptr;
        if (!freed && ::GetTickCount() - start < 5000)
            return false;
        // Sent whether or not the row was freed, so DoModal returns in both cases; posted, so the
        // close is handled after this step has returned.
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    launcher.DoModal();
    EXPECT_TRUE(driver.Done());
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(1, tabs);
    EXPECT_EQ(3, buttons);
    EXPECT_TRUE(decoded);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(freed);
}

// Killed while recording: the text file loses at most the row being written, the workbook holds every row
// up to its last write, whole (our reader and python3-xlrd open it).
TEST(KilledWhileRecording, TheFilesStayWhole)
{
    WorkFolder work;
    fs::create_directories(work.File("run/Systems/E2E"));
    fs::copy_file(fs::path(DW_FIXTURES) / "Systems" / "E2E" / "Main.txt", work.File("run/Systems/E2E/Main.txt"));
    WriteGbk(work.File("run/password.bin"), "");
    ::SetCurrentDirectoryA(work.File("run").c_str());
    WriteToolSettings(0x00FF, 0, kDefaultOrder);
    // The child is this same executable; main sees --record and records instead of running tests.
    char self[MAX_PATH];
    ::GetModuleFileNameA(NULL, self, sizeof self);
    for (int mode : {0, 3}) {
        // Clears the previous mode's output, so the search below can find just this child's file.
        fs::remove_all(work.File("RecordDataFile"));
        std::string command = std::string("\"") + self + "\" --record \"" + work.File("run") + "\" " + std::to_string(mode);
        STARTUPINFOA si = {sizeof si};
        PROCESS_INFORMATION pi = {};
        // The child gets a few seconds to write before it is ended. TerminateProcess does not wait
        // for the end, so the wait on the handle must come before the file is opened.
        ASSERT_TRUE(::CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi));
        ::Sleep(mode == 3 ? 4000 : 2500);
        ::TerminateProcess(pi.hProcess, 9);
        ::WaitForSingleObject(pi.hProcess, 10000);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        std::string file;
        for (const auto& f : fs::directory_iterator(work.File("RecordDataFile")))
            if (f.path().extension() == (mode == 3 ? ".xls" : ".txt"))
                file = f.path().string();
        ASSERT_FALSE(file.empty()) << mode;
        if (mode == 0) {
            const std::string text = FileText(file);
            // Starts behind the heading line; after the loop p stands at the first byte that
            // follows the last whole row.
            size_t rows = 0, p = text.find("\r\n") + 2;
            for (size_t end; (end = text.find("\r\n", p)) != std::string::npos; p = end + 2) {
                // Numbers must run 1, 2, 3 without a gap, so a lost or torn row in the middle
                // shows up here.
                EXPECT_EQ(rows + 1, strtoul(text.c_str() + p, nullptr, 10));
                ++rows;
            }
            EXPECT_GT(rows, 20u);
            // What follows the last whole row is at most one row being written.
            EXPECT_EQ(std::string::npos, text.find('\n', p));
        } else {
            Xls::XlsBook book;
            ASSERT_TRUE(book.Load(file.c_str()));
            Xls::XlsSheet* sheet = book.GetSheetByName("Sheet1");
            ASSERT_TRUE(sheet);
            int rows = 0;
            // Sheet row 0 is the heading. The workbook counts its records from 0, unlike the text
            // file, so sheet row 1 must hold 0.
            while (Xls::XlsCell* cell = sheet->PeekCell(rows + 1, 0)) {
                if (cell->GetKind() == Xls::XlsCell::EMPTY)
                    break;
                EXPECT_EQ(rows, (int)cell->GetReal());
                ++rows;
            }
            book.Close();
            EXPECT_GE(rows, 10);
            // An independent reader: the test's driver script reads a copy with python3-xlrd afterwards.
            if (const char* out = getenv("DW_XLRD_DIR")) {
                // The directory must start with a slash: "/tmp/x" and 120 rows give
                // "Z:/tmp/x/killed-120-rows.xls". The count in the name tells the other reader how
                // many rows to expect.
                const std::string copy = std::string("Z:") + out + "/killed-" + std::to_string(rows) + "-rows.xls";
                EXPECT_TRUE(::CopyFileA(file.c_str(), copy.c_str(), FALSE)) << copy;
            }
        }
    }
}

}  // namespace

// "--record FOLDER MODE": a device window of the E2E system in FOLDER writing a row every 10 ms in save
// mode MODE until the process is killed (the kill test's child).
static int RecordUntilKilled(const std::string& folder, int mode)
{
    os::RecordingSink messages;
    ::SetCurrentDirectoryA(folder.c_str());
    // This process runs no fixture, so the rights are set here, before the window is created.
    g_app.Rights = UserRights::All();
    CServerDlg* window = new CServerDlg(NULL);
    window->SetSystemPath(kSystem);
    window->SetInstanceNumber(30);
    window->SetAddress(1);
    window->SetSaveMode((uint8_t)mode);
    window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow());
    // Has no exit, so the file is never closed in an orderly way, which is the state the kill test
    // wants to look at.
    for (;;) {
        window->ProcessFrames(3);
        Pump(10);
    }
}

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    // Checked before GoogleTest starts, so a child never runs the tests and cannot start children
    // of its own.
    if (argc == 4 && strcmp(argv[1], "--record") == 0)
        return RecordUntilKilled(argv[2], atoi(argv[3]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
