// The replay dispatch thread with a real GUI thread under Wine: the refresh goes to the launcher's window
// as WM_DEVICE_REFRESH (sent, so the thread waits until the GUI thread has run it), and the launcher's
// close stops the thread while handling those messages, so a thread blocked on one can finish.
#include <gtest/gtest.h>

#include <windows.h>

#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/replaydispatcher.h"
#include "pelloran/sources/sentmessagewait.h"
#include "tests/sources/sourcestest.h"

using namespace sourcestest;

namespace {

CFrameRoad* g_road = nullptr;
DWORD g_guiThread = 0;
int g_refreshesOffThread = 0;

LRESULT CALLBACK LauncherProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == DEVICE_REFRESH_MESSAGE) {
        if (GetCurrentThreadId() != g_guiThread)
            g_refreshesOffThread++;
        g_road->RefreshRow((int)wParam, (uint32_t)lParam);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

class WindowHost : public IFrameRoadHost {
public:
    HWND Window = nullptr;
    volatile LONG Ended = 0;
    bool DeviceWindowExists() override { return true; }
    void OnRowReleased(int) override {}
    void RequestRefresh(int row) override { SendMessageA(Window, DEVICE_REFRESH_MESSAGE, (WPARAM)row, 2); }
    void OnReplayEnded() override { InterlockedExchange(&Ended, 1); }
};

class ReplayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_road = &road;
        g_guiThread = GetCurrentThreadId();
        g_refreshesOffThread = 0;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = LauncherProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ReplayLauncherTest";
        RegisterClassA(&wc);
        host.Window = CreateWindowA("ReplayLauncherTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(host.Window != nullptr);
        road.SetHost(&host);
    }
    void TearDown() override
    {
        dispatcher.Stop(HandleSentMessages);
        road.CloseAllRows();
        DestroyWindow(host.Window);
    }
    std::string Records(uint32_t count, uint32_t step)
    {
        std::string path = dir.File("replay.bin");
        std::vector<uint8_t> bytes;
        for (uint32_t n = 0; n < count; n++) {
            std::vector<uint8_t> r = ReplayRecord(1000 + n * step, 0x18FF0009, n);
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        WriteBytes(path, bytes);
        return path;
    }

    TempFolder dir;
    CFrameRoad road;
    WindowHost host;
    CReplayDispatcher dispatcher;
};

}  // namespace

TEST_F(ReplayWindow, RefreshesRunOnTheGuiThreadWhileTheThreadDecodesAndRecords)
{
    road.Replay.SetFiles({Records(2000, 10)});
    CRecordingSystem* row = new CRecordingSystem(9);
    road.AttachWindow(0, row);
    ASSERT_TRUE(dispatcher.Start(road));
    DWORD start = GetTickCount();
    while (!host.Ended && GetTickCount() - start < 20000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    ASSERT_TRUE(host.Ended);
    dispatcher.Stop(HandleSentMessages);
    EXPECT_FALSE(dispatcher.IsRunning());
    // 2000 records 10 ms apart: a record row and a refresh every 100 ms of replay time.
    EXPECT_EQ(200u, row->RecordTimes.size());
    EXPECT_EQ(row->RecordTimes, row->RefreshTimes);
    EXPECT_EQ(0, g_refreshesOffThread);
    row->ProcessFrames(1);
    EXPECT_EQ(2000u, row->Frames.size());
}

TEST_F(ReplayWindow, TheCloseStopsAThreadThatWaitsOnItsRefresh)
{
    road.Replay.SetFiles({Records(100000, 1)});
    CRecordingSystem* row = new CRecordingSystem(9);
    road.AttachWindow(0, row);
    ASSERT_TRUE(dispatcher.Start(road));
    unsigned long id = dispatcher.ThreadId();
    // The GUI thread handles nothing for a while: the thread blocks in its first refresh.
    Sleep(100);
    dispatcher.Stop(HandleSentMessages);
    EXPECT_FALSE(dispatcher.IsRunning());
    HANDLE h = OpenThread(SYNCHRONIZE, FALSE, id);
    if (h) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
        CloseHandle(h);
    }
    EXPECT_FALSE(road.Replay.FileOpen());
    EXPECT_FALSE(host.Ended) << "stopped, not ended";
}
