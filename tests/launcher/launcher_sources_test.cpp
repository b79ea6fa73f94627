// The launcher window runs the CAN source: entering the system makes row 0 through the row factory, the
// start button opens the stand-in adapter against devsim, frames reach the row by its address in order,
// and the stop ends the receive and send threads, closes the adapter and closes the row. Replay files reach
// the row in order and give the start button back at their end. The forwarding
// tool: its window switches forwarding on and off, its close box ends it, and the launcher's stop does not
// destroy it twice.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "pelloran/engine/commonfunc.h"
#include "tests/launcher/launcherfixture.h"
#include "tests/shell/shelltest.h"
#include "pelloran/sources/sourcemessage.h"
#include "tests/sources/sourcestest.h"

using namespace dialogtest;

namespace {

using launchertest::g_windows;

// The device window of the last entry (null before it or once deleted).
sourcestest::CRecordingSystem* LastRow()
{
    return g_windows.Rows.empty() ? nullptr : g_windows.Rows.back();
}

// The path in VBUS_LOG gets the "Z:" drive put in front of it before it is opened. With the
// variable unset the result is an empty string, so a test's search for its mark fails there, where
// building a string from a null pointer would be undefined.
std::string DevsimLog()
{
    const char* path = getenv("VBUS_LOG");
    return path ? sourcestest::ReadText(std::string("Z:") + path) : std::string();
}

// The launcher's "errinfo.txt" in the working folder.
std::string sourcesErrinfo(const shelltest::TempFolder& folder)
{
    return dialogtest::FileText(folder.File("errinfo.txt"));
}

class LauncherSources : public launchertest::LauncherTest {
protected:
    void SetUp() override { SetUpWith(";TAB,1,Cells\n"); }
};

// DoModal blocks until the launcher closes, so the work is done by driver steps that run inside
// its message loop. A step that returns false is tried again later, and one that returns true
// hands over to the next. Results go into locals captured by reference and are checked once
// DoModal has returned.
TEST_F(LauncherSources, StartCanFramesReachTheRowByAddressStopEndsThreadsAndClosesAdapter)
{
    // The mark separates this test's lines in the simulator's log from earlier ones; the checks at
    // the end search from it onwards.
    ASSERT_EQ("ok", m_devsim.Command("mark launcher"));
    CPelloranDlg launcher;
    DialogDriver driver;
    bool started = false, receiveRan = false, sendRan = false;
    // These start at the failing value, so a step that did not run cannot pass the checks after
    // the loop.
    bool threadsAfterStop = true, runningAfterStop = true;
    std::vector<long long> numbers;
    size_t otherFrames = 0;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND dlg = launcher.m_hWnd;
        // The address has to be typed before the row is entered, because entering hands it to the
        // device setup. 0x21 matches the low byte of frame id 0x18FF0021, while 0x18FF0022 belongs
        // to address 0x22.
        SetText(dlg, IDC_ROW_ADDRESS0, "0x21");
        ::SendDlgItemMessageA(dlg, IDC_ADAPTER, CB_SETCURSEL, 0, 0);   // USBCAN_II
        ::SendDlgItemMessageA(dlg, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);  // 500 kbit/s
        ::SendDlgItemMessageA(dlg, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
        Click(dlg, IDC_SRC_CAN);
        Click(dlg, IDC_ROW_SHOW0);  // entering starts the source when none runs
        started = launcher.Running();
        receiveRan = launcher.Can().ReceiveThreadRunning();
        sendRan = launcher.SendThread().IsRunning();
        return true;
    });
    driver.Add([&] {
        // Without a running source or a row there is nothing to send to. Returning true moves on
        // to the last step, which closes the launcher; false would repeat this step for ever.
        if (!started || !LastRow())
            return true;
        // The foreign frames go first. If they were routed to the row by mistake, they would be
        // there ahead of the 20 expected ones and be counted in otherFrames.
        EXPECT_EQ("ok", m_devsim.Command("burst CAN1 3 id 0x18FF0022"));  // another address: no row
        EXPECT_EQ("ok", m_devsim.Command("burst CAN1 20 id 0x18FF0021"));
        return true;
    });
    DWORD waitStart = 0;
    driver.Add([&] {
        // Zero means the wait has not begun, so the clock starts at this step's first run and not
        // when the test is set up. The unsigned subtraction below also holds when the tick count
        // wraps: from 0xFFFFFF00 to 0x00000100 gives 0x200, that is 512 ms.
        if (!waitStart)
            waitStart = GetTickCount();
        // Timer 1 of the launcher drains the row; wait for the frames (at most 10 s).
        sourcestest::CRecordingSystem* row = LastRow();
        if (row && row->Frames.size() < 20 && GetTickCount() - waitStart < 10000)
            return false;
        // The frames are copied before the stop is clicked, because the stop deletes the row and
        // its Frames with it.
        if (row) {
            for (const CanFrame& f : row->Frames) {
                if (GetRecvFrameId(f) == 0x18FF0021u)
                    numbers.push_back(sourcestest::NumberOf(f));
                else
                    otherFrames++;
            }
        }
        // The same button starts and stops. The state is read straight after the click, so both
        // threads must have ended by the time the click returns, not some time later.
        Click(launcher.m_hWnd, IDC_START_STOP);
        runningAfterStop = launcher.Running() || launcher.Can().IsRunning();
        threadsAfterStop = launcher.Can().ReceiveThreadRunning() || launcher.SendThread().IsRunning();
        // Posted rather than sent, so this step can return before the dialog handles the close and
        // leaves its loop.
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());

    // An assert, since the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(1u, g_windows.DeviceSetups.size());
    EXPECT_EQ(0x21, g_windows.DeviceSetups[0].Address);
    ASSERT_TRUE(started);
    EXPECT_TRUE(receiveRan);
    EXPECT_TRUE(sendRan);
    ASSERT_EQ(20u, numbers.size());
    // The burst numbers its frames from 0, so number i must sit at place i. A lost, doubled or
    // swapped frame breaks the match: with 3 missing, place 3 would hold 4.
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ((long long)i, numbers[i]) << i;
    EXPECT_EQ(0u, otherFrames);
    EXPECT_FALSE(runningAfterStop);
    EXPECT_FALSE(threadsAfterStop);
    // The count is read after the launcher has closed too, so it also shows that the close did not
    // delete the row a second time.
    EXPECT_EQ(1, g_windows.Deleted);  // the stop closed the row
    const std::string log = DevsimLog();
    const size_t mark = log.rfind("EV mark launcher\n");
    // If the mark were missing, the searches below would start at npos and find nothing, which
    // would point to the wrong cause.
    ASSERT_NE(std::string::npos, mark);
    EXPECT_NE(std::string::npos, log.find("CAN1 started at 500 kbit/s", mark));
    EXPECT_NE(std::string::npos, log.find("closed", mark));
    // No message is expected in this run, so whatever was recorded is reported with its text.
    for (const auto& m : m_messages.Messages())
        ADD_FAILURE() << "message box: " << m.text;
    for (const auto& m : m_sourceMessages.Entries)
        ADD_FAILURE() << "message: " << m.text;
}

// Both starts use the same button. The failed one must leave the launcher in its stopped state;
// otherwise the second click would act as a stop and runningAfterRetry would stay false.
TEST_F(LauncherSources, AnAdapterThatDoesNotOpenLeavesNothingRunningAndTheNextStartWorks)
{
    // Armed now, it hits the next adapter that connects.
    ASSERT_EQ(0u, m_devsim.Command("fault open code 0x2001").find("ok"));
    SourceMessage::Recorder sourceMessages;
    CPelloranDlg launcher;
    DialogDriver driver;
    bool runningAfterFailure = true, sendAfterFailure = true, runningAfterRetry = false;
    size_t messagesAfterFailure = 0;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND dlg = launcher.m_hWnd;
        Click(dlg, IDC_SRC_CAN);
        Click(dlg, IDC_START_STOP);
        runningAfterFailure = launcher.Running() || launcher.Can().IsRunning();
        sendAfterFailure = launcher.SendThread().IsRunning();
        // Counted before the retry, so a message from the second start cannot be mistaken for the
        // one about the failure.
        messagesAfterFailure = sourceMessages.Entries.size();
        Click(dlg, IDC_START_STOP);  // the fault was for one open only
        runningAfterRetry = launcher.Running() && launcher.SendThread().IsRunning();
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    // Cleared ahead of the checks, because an assert may leave the test early, and a fault that
    // was not used up would then hit a later test's adapter.
    m_devsim.Command("fault clear");
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(runningAfterFailure);
    EXPECT_FALSE(sendAfterFailure);
    ASSERT_EQ(1u, messagesAfterFailure);
    EXPECT_EQ("无法打开设备", sourceMessages.Entries[0].text);
    EXPECT_TRUE(runningAfterRetry);
    // No step clicked stop after the retry, so the source can have ended only through closing the
    // dialog. The launcher object outlives DoModal and can still be asked.
    EXPECT_FALSE(launcher.Can().IsRunning());  // the close stopped it
    // The fault code 0x2001 appears in the error file as eight hex digits.
    EXPECT_NE(std::string::npos, sourcesErrinfo(m_folder).find("ERRCODE:00002001"));
}

TEST_F(LauncherSources, ReplayFilesReachTheRowInOrderAndEnableStartAgainAtTheirEnd)
{
    // Two files of numbered records, 1 ms apart, for address 9; the browse dialog's choice is given to the
    // road directly.
    std::vector<std::string> files;
    for (int f = 0; f < 2; ++f) {
        std::vector<uint8_t> bytes;
        for (uint32_t n = 0; n < 40; ++n) {
            // The numbering runs on across the files: the first holds 0 to 39, the second 40 to
            // 79. The times follow it, from 1039 at the end of the first file to 1040 at the start
            // of the second, so one sequence check covers the order of the files as well.
            const uint32_t number = f * 40 + n;
            std::vector<uint8_t> r = sourcestest::ReplayRecord(1000 + number, 0x18FF0009, number);
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        files.push_back(m_folder.File(f == 0 ? "one.bin" : "two.bin"));
        sourcestest::WriteBytes(files.back(), bytes);
    }
    CPelloranDlg launcher;
    DialogDriver driver;
    bool disabledWhileRunning = false, enabledAtEnd = false;
    std::vector<long long> numbers;
    DWORD waitStart = 0;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND dlg = launcher.m_hWnd;
        SetText(dlg, IDC_ROW_ADDRESS0, "9");
        Click(dlg, IDC_SRC_FILE);
        // The files must be in place before the row is entered, as that click starts the replay.
        launcher.Road().Replay.SetFiles(files);
        Click(dlg, IDC_ROW_SHOW0);  // starts the replay
        // Read in the same step as the start: the 80 records span just 79 ms, so a later step
        // could find the replay already over.
        disabledWhileRunning = !::IsWindowEnabled(::GetDlgItem(dlg, IDC_START_STOP));
        return true;
    });
    driver.Add([&] {
        if (!waitStart)
            waitStart = GetTickCount();
        // The start button being enabled again is the sign that the replay has ended.
        const bool enabled = ::IsWindowEnabled(::GetDlgItem(launcher.m_hWnd, IDC_START_STOP)) != FALSE;
        if (!enabled && GetTickCount() - waitStart < 10000)
            return false;
        // Keeps the real state, so a wait that ran out of time is reported as a failure and not
        // taken for the end.
        enabledAtEnd = enabled;
        if (sourcestest::CRecordingSystem* row = LastRow()) {
            row->ProcessFrames(1);  // what the last round left in its ring
            // A frame for another address is stored as -1, which fits no place in the expected
            // sequence and makes the comparison fail there.
            for (const CanFrame& f : row->Frames)
                numbers.push_back(GetRecvFrameId(f) == 0x18FF0009u ? sourcestest::NumberOf(f) : -1);
        }
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(enabledAtEnd);
    ASSERT_EQ(80u, numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ((long long)i, numbers[i]) << i;
    EXPECT_EQ(1, g_windows.Deleted);  // the launcher's close closed the row
    for (const auto& m : m_messages.Messages())
        ADD_FAILURE() << "message box: " << m.text;
    for (const auto& m : m_sourceMessages.Entries)
        ADD_FAILURE() << "message: " << m.text;
}

TEST_F(LauncherSources, OnlyOneDeviceTickedAfterStartRoutesEveryAddressToTheRow)
{
    // Records for address 0x0B while the row listens on 9: only the "only one device" box lets them in.
    std::vector<uint8_t> bytes;
    // The low byte of 0x18FF000B is 0x0B, so address matching alone would keep all 30 records away
    // from a row set to 9.
    for (uint32_t n = 0; n < 30; ++n) {
        std::vector<uint8_t> r = sourcestest::ReplayRecord(1000 + n, 0x18FF000B, n);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    const std::string file = m_folder.File("other.bin");
    sourcestest::WriteBytes(file, bytes);
    CPelloranDlg launcher;
    DialogDriver driver;
    size_t routed = 0;
    DWORD waitStart = 0;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND dlg = launcher.m_hWnd;
        SetText(dlg, IDC_ROW_ADDRESS0, "9");
        ::CheckDlgButton(dlg, IDC_ONLY_ONE, BST_CHECKED);
        // The tick is set first so that it is in place when the click is handled, and both come
        // before the row is entered and the replay starts.
        Click(dlg, IDC_ONLY_ONE);
        Click(dlg, IDC_SRC_FILE);
        launcher.Road().Replay.SetFiles({file});
        Click(dlg, IDC_ROW_SHOW0);
        return true;
    });
    driver.Add([&] {
        if (!waitStart)
            waitStart = GetTickCount();
        const bool enabled = ::IsWindowEnabled(::GetDlgItem(launcher.m_hWnd, IDC_START_STOP)) != FALSE;
        if (!enabled && GetTickCount() - waitStart < 10000)
            return false;
        if (sourcestest::CRecordingSystem* row = LastRow()) {
            // Drains what is still in the row's ring, since the button may be enabled before the
            // row has processed its last frames.
            row->ProcessFrames(1);
            routed = row->Frames.size();
        }
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(30u, routed);
    EXPECT_EQ(1, launcher.LastSet().OnlyOneDevice);
}

TEST_F(LauncherSources, TheSystemListIsReadAgainWhenItDropsDown)
{
    CPelloranDlg launcher;
    DialogDriver driver;
    int before = -1, after = -1, selected = -1;
    std::string second;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND list = ::GetDlgItem(launcher.m_hWnd, IDC_SYSTEM);
        before = (int)::SendMessageA(list, CB_GETCOUNT, 0, 0);
        // The list is counted before this write and again after the drop-down message. The growth
        // from one entry to two therefore comes from reading the file again while the dialog is
        // open.
        shelltest::WriteText(m_folder.File("ServerConfig.txt"),
                             "Systems\\A\\Main.txt:Pack A\nSystems\\B\\Main.txt:Pack B\n");
        ::SendMessageA(launcher.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SYSTEM, CBN_DROPDOWN), (LPARAM)list);
        after = (int)::SendMessageA(list, CB_GETCOUNT, 0, 0);
        selected = (int)::SendMessageA(list, CB_GETCURSEL, 0, 0);
        // CB_GETLBTEXT takes no buffer size, so the buffer has to be larger than the entry; "Pack
        // B" needs 7 bytes with its terminator. The zeros leave an empty string when there is no
        // second entry.
        char text[64] = {};
        if (after > 1)
            ::SendMessageA(list, CB_GETLBTEXT, 1, (LPARAM)text);
        second = text;
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(1, before);
    EXPECT_EQ(2, after);
    EXPECT_EQ(0, selected);
    EXPECT_EQ("Pack B", second);
    EXPECT_EQ(2, launcher.Systems().Count());
}

// Three frames with different ids are sent on CAN1: one before forwarding is switched on, one
// while it is on and one after it is switched off. Only the middle one may show up on CAN2. After
// that the window is ended in two ways, by its own close box and by the launcher's stop.
TEST_F(LauncherSources, ForwardingToolWindowSwitchesForwardingAndClosesOnce)
{
    ASSERT_EQ("ok", m_devsim.Command("mark forward"));
    CPelloranDlg launcher;
    DialogDriver driver;
    std::string startText, firstText, onText, offText, stopText, title;
    bool sourceStarted = false, stateAlive = false, openAfterClose = true, stateDestroyed = false;
    bool pointerClearedAfterStop = false, secondWindowShown = false, secondWindowGone = false;
    unsigned long long pushedBefore = 0;
    HWND forward = NULL, second = NULL;
    DWORD waitStart = 0;
    // Shared by the waiting steps. A step that has finished waiting sets waitStart back to 0, so
    // the next one gets its own full 10 seconds.
    auto waited = [&] {
        if (!waitStart)
            waitStart = GetTickCount();
        return GetTickCount() - waitStart > 10000;
    };
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND dlg = launcher.m_hWnd;
        ::SendDlgItemMessageA(dlg, IDC_TOOL, CB_SETCURSEL, 2, 0);
        Click(dlg, IDC_START_TOOL);
        sourceStarted = launcher.Running();
        stopText = GetText(dlg, IDC_START_TOOL);
        stateAlive = App().ToolWindowState[CPelloranApp::kToolForwarding] == CPelloranApp::kToolAlive;
        if (!launcher.ForwardWindow())
            return true;
        // The bare handle is kept because the window object goes away later, while IsWindow can
        // still be asked about the old handle.
        forward = launcher.ForwardWindow()->m_hWnd;
        char text[64] = {};
        ::GetWindowTextA(forward, text, sizeof text);
        title = text;
        firstText = GetText(forward, IDC_TRANS_FORWARD);
        // Taken before the frame is sent, so a higher count later shows that the receive thread
        // has taken it.
        pushedBefore = launcher.Can().FramesPushed();
        EXPECT_EQ("ok", m_devsim.Command("send CAN1 0x18FF1121 01"));  // switched off: not forwarded
        return true;
    });
    driver.Add([&] {
        if (!forward)
            return true;
        // The receive thread has taken the frame before forwarding is switched on.
        if (launcher.Can().FramesPushed() <= pushedBefore && !waited())
            return false;
        waitStart = 0;
        Click(forward, IDC_TRANS_FORWARD);
        onText = GetText(forward, IDC_TRANS_FORWARD);
        EXPECT_EQ("ok", m_devsim.Command("send CAN1 0x18FF2221 02"));
        return true;
    });
    driver.Add([&] {
        if (!forward)
            return true;
        // This wait watches the log and not FramesPushed, because arrival on CAN1 does not yet
        // show that the frame went out again on CAN2.
        if (DevsimLog().find(" IN  CAN2 18FF2221 X 1 02") == std::string::npos && !waited())
            return false;
        waitStart = 0;
        Click(forward, IDC_TRANS_FORWARD);
        offText = GetText(forward, IDC_TRANS_FORWARD);
        pushedBefore = launcher.Can().FramesPushed();
        EXPECT_EQ("ok", m_devsim.Command("send CAN1 0x18FF3321 03"));
        return true;
    });
    driver.Add([&] {
        if (!forward)
            return true;
        // Once the third frame has been received with forwarding off, its absence from CAN2 means
        // it was held back, not that it was still on its way.
        if (launcher.Can().FramesPushed() <= pushedBefore && !waited())
            return false;
        // The close box, then the launcher's stop and a second start and stop.
        ::SendMessageA(forward, WM_CLOSE, 0, 0);
        openAfterClose = launcher.Forward().WindowOpen() || ::IsWindow(forward);
        stateDestroyed = App().ToolWindowState[CPelloranApp::kToolForwarding] == CPelloranApp::kToolDestroyed;
        HWND dlg = launcher.m_hWnd;
        // The tool still counts as started after its window was closed, so this click is a stop.
        // It finds the window already destroyed and must just clear the pointer and reset the
        // button's text.
        Click(dlg, IDC_START_TOOL);
        startText = GetText(dlg, IDC_START_TOOL);
        pointerClearedAfterStop = launcher.ForwardWindow() == nullptr;
        Click(dlg, IDC_START_TOOL);
        second = launcher.ForwardWindow() ? launcher.ForwardWindow()->m_hWnd : NULL;
        // The label also shows that the new window starts switched off: a fresh window reads
        // "打开转发", while one that was switched off by hand reads "开始转发".
        secondWindowShown = second && ::IsWindowVisible(second) && GetText(second, IDC_TRANS_FORWARD) == "打开转发";
        // Here the window is still open, so the stop itself has to destroy it, unlike the first
        // stop.
        Click(dlg, IDC_START_TOOL);
        secondWindowGone = second && !::IsWindow(second) && !launcher.Forward().WindowOpen();
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(launcher.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());

    EXPECT_TRUE(sourceStarted);  // the tool starts the source when none runs
    EXPECT_TRUE(stateAlive);
    EXPECT_EQ("停止工具", stopText);
    ASSERT_TRUE(forward != NULL);
    EXPECT_EQ("报文转发工具", title);
    EXPECT_EQ("打开转发", firstText);
    EXPECT_EQ("关闭转发", onText);
    EXPECT_EQ("开始转发", offText);
    EXPECT_FALSE(openAfterClose);
    EXPECT_TRUE(stateDestroyed);
    EXPECT_EQ("启动工具", startText);
    EXPECT_TRUE(pointerClearedAfterStop);
    EXPECT_TRUE(secondWindowShown);
    EXPECT_TRUE(secondWindowGone);
    const std::string log = DevsimLog();
    const size_t mark = log.rfind("EV mark forward\n");
    // Needed above all for the two checks that expect npos: with the mark missing they would
    // search nothing and pass.
    ASSERT_NE(std::string::npos, mark);
    EXPECT_NE(std::string::npos, log.find(" IN  CAN2 18FF2221 X 1 02", mark));
    EXPECT_EQ(std::string::npos, log.find(" IN  CAN2 18FF1121", mark));
    EXPECT_EQ(std::string::npos, log.find(" IN  CAN2 18FF3321", mark));
    EXPECT_NE(std::string::npos, log.find("closed", mark));
    for (const auto& m : m_messages.Messages())
        ADD_FAILURE() << "message box: " << m.text;
    for (const auto& m : m_sourceMessages.Entries)
        ADD_FAILURE() << "message: " << m.text;
}

}  // namespace
