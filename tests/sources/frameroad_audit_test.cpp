// The frame road's corners: the full-ring trace, the launcher's start-up emptying, rows whose window the
// user closed (launcher close, stop, replay), the upgrade feeds (timer 4 and the tool feed thread), the
// device ring of a window that is not drained and the refresh clock near the tick's wrap.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "pelloran/common/debugtrace.h"
#include "pelloran/sources/frameroad.h"
#include "tests/sources/sourcestest.h"
#include "pelloran/sources/toolfeedthread.h"

using namespace sourcestest;

namespace {

std::vector<std::string> g_traces;
void CollectTrace(const char* text)
{
    g_traces.push_back(text);
}

class TraceCapture {
public:
    TraceCapture()
    {
        g_traces.clear();
        SetDebugTraceSink(CollectTrace);
    }
    ~TraceCapture() { SetDebugTraceSink(nullptr); }
};

uint32_t g_tick = 0;
uint32_t FakeTick()
{
    return g_tick;
}

class Host : public IFrameRoadHost {
public:
    bool WindowExists = true;
    std::vector<int> Released;
    int Refreshes = 0;
    bool DeviceWindowExists() override { return WindowExists; }
    void OnRowReleased(int row) override { Released.push_back(row); }
    void RequestRefresh(int) override { Refreshes++; }
    void OnReplayEnded() override {}
};

void PushNumbered(CFrameRoad& road, uint32_t id, uint32_t from, uint32_t count)
{
    for (uint32_t n = from; n < from + count; n++) {
        CanFrame f = NumberedFrame(id, n);
        road.PushFrame(&f);
    }
}

}  // namespace

TEST(FrameRoadAudit, AFullRingTracesBothIndexesAndStartUpEmptyingLeavesTheProducersIndex)
{
    TraceCapture capture;
    CFrameRoad road;
    PushNumbered(road, 0x18FF0001, 0, 30000);
    ASSERT_EQ(1u, g_traces.size());
    EXPECT_EQ("recv:队列满.WritePoint = 29999,ReadPoint = 0.", g_traces[0]);

    // The launcher's start-up empties the ring by moving the read index: a receive thread already pushing
    // keeps its write index.
    CFrameRoad second;
    PushNumbered(second, 0x18FF0001, 0, 5);
    second.Ring.Reset();
    EXPECT_EQ(0u, second.Ring.Count());
    g_traces.clear();
    PushNumbered(second, 0x18FF0001, 100, 30000);
    ASSERT_EQ(1u, g_traces.size());
    EXPECT_EQ("recv:队列满.WritePoint = 4,ReadPoint = 5.", g_traces[0]);
    CanFrame f;
    ASSERT_TRUE(second.PopRingFrame(&f));
    EXPECT_EQ(100, NumberOf(f));
    EXPECT_EQ(0x0400 + 1001, WM_DEVICE_REFRESH);
}

// The user closed the device window (it deleted itself) and the launcher closes the row before the pump
// has looked: by the row's button, by the source's stop, or at its own close.
TEST(FrameRoadAudit, ClosingARowWhoseWindowIsGoneOnlyForgetsIt)
{
    for (bool all : {false, true}) {
        CFrameRoad road;
        Host host;
        road.SetHost(&host);
        int deleted = 0;
        CRecordingSystem* gone = new CRecordingSystem(1);
        gone->DeletedFlag = &deleted;
        road.AttachWindow(0, gone);
        host.WindowExists = false;
        if (all)
            road.CloseAllRows();
        else
            road.CloseRow(0);
        EXPECT_EQ(0, gone->Closed) << all;
        EXPECT_EQ(0, deleted) << "deleted a second time";
        EXPECT_EQ(nullptr, road.Rows.Row(0));
        EXPECT_FALSE(road.WindowOpen());
        delete gone;  // stands for the window's own delete

        // A window that still exists is closed and deleted.
        host.WindowExists = true;
        CRecordingSystem* open = new CRecordingSystem(1);
        open->DeletedFlag = &deleted;
        road.AttachWindow(0, open);
        if (all)
            road.CloseAllRows();
        else
            road.CloseRow(0);
        EXPECT_EQ(1, deleted) << all;
    }
}

// No timer 1 runs during a replay: the dispatch thread itself notices a window the user closed.
TEST(FrameRoadAudit, TheReplayRoundReleasesARowWhoseWindowTheUserClosed)
{
    TempFolder dir;
    std::vector<uint8_t> bytes;
    for (uint32_t n = 0; n < 300; n++) {
        std::vector<uint8_t> r = ReplayRecord(1000 + n, 0x18FF0001, n);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    WriteBytes(dir.File("r.bin"), bytes);
    CFrameRoad road;
    Host host;
    road.SetHost(&host);
    road.Replay.SetFiles({dir.File("r.bin")});
    ASSERT_TRUE(road.Replay.Rewind());
    road.SetSource(SOURCE_REPLAY);
    std::atomic<uint8_t> stop(0);

    CRecordingSystem* row = new CRecordingSystem(1);
    road.AttachWindow(0, row);
    EXPECT_EQ(CFrameRoad::DISPATCH_MORE, road.DispatchRound(stop));
    EXPECT_EQ(100, row->Drains);
    EXPECT_EQ(1, host.Refreshes);

    host.WindowExists = false;
    EXPECT_EQ(CFrameRoad::DISPATCH_WAITING, road.DispatchRound(stop));
    EXPECT_EQ(100, row->Drains) << "the round used a window that is gone";
    EXPECT_EQ(std::vector<int>{0}, host.Released);
    EXPECT_EQ(nullptr, road.Rows.Row(0));
    EXPECT_FALSE(road.WindowOpen());
    EXPECT_EQ(1, host.Refreshes);
    delete row;
    road.Replay.Close();
}

namespace {

// A host that, at every call, checks from another thread that the rows' lock is free: the launcher's
// handlers wait for its GUI thread, which may itself be waiting for that lock.
class LockCheckingHost : public IFrameRoadHost {
public:
    explicit LockCheckingHost(CFrameRoad& road) : m_road(road) {}
    bool Exists = true;
    std::vector<std::string> HeldIn;
    int Calls = 0;
    bool DeviceWindowExists() override { return Check("DeviceWindowExists"), Exists; }
    void OnRowReleased(int) override { Check("OnRowReleased"); }
    void RequestRefresh(int) override { Check("RequestRefresh"); }
    void OnReplayEnded() override { Check("OnReplayEnded"); }

private:
    void Check(const char* what)
    {
        Calls++;
        bool free = false;
        std::thread other([&] {
            free = m_road.Rows.Lock().TryAcquire();
            if (free)
                m_road.Rows.Lock().Release();
        });
        other.join();
        if (!free)
            HeldIn.push_back(what);
    }
    CFrameRoad& m_road;
};

}  // namespace

TEST(FrameRoadAudit, TheReplayRoundTellsTheHostWithoutHoldingTheRowsLock)
{
    TempFolder dir;
    std::vector<uint8_t> bytes;
    for (uint32_t n = 0; n < 30; n++) {
        std::vector<uint8_t> r = ReplayRecord(1000 + 50 * n, 0x18FF0001, n);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    WriteBytes(dir.File("r.bin"), bytes);
    CFrameRoad road;
    LockCheckingHost host(road);
    road.SetHost(&host);
    road.Replay.SetFiles({dir.File("r.bin")});
    ASSERT_TRUE(road.Replay.Rewind());
    road.SetSource(SOURCE_REPLAY);
    std::atomic<uint8_t> stop(0);
    CRecordingSystem* row = new CRecordingSystem(1);
    road.AttachWindow(0, row);
    EXPECT_EQ(CFrameRoad::DISPATCH_ENDED, road.DispatchRound(stop));
    row->ProcessFrames(1);
    EXPECT_EQ(30u, row->Frames.size());
    EXPECT_EQ(std::vector<std::string>{}, host.HeldIn);
    EXPECT_LT(15, host.Calls);  // a refresh every 100 ms of replay time, the end
    road.CloseRow(0);

    // A window the user closed, found by the next round.
    CRecordingSystem* second = new CRecordingSystem(1);
    road.AttachWindow(0, second);
    host.Exists = false;
    EXPECT_EQ(CFrameRoad::DISPATCH_WAITING, road.DispatchRound(stop));
    EXPECT_EQ(std::vector<std::string>{}, host.HeldIn);
    delete second;
    road.CloseAllRows();
}

namespace {

// The upgrade window as the feeds see it.
struct UpgradeWindow {
    bool Running = true;       // ToolWindowState 11
    bool FeedMode = false;     // feed-mode byte 1
    int SwitchAfter = -1;      // OnUpgradeAnswer sets the feed mode after this many frames
    std::vector<CanFrame> Answers;
    std::atomic<int> Counted{0};
    std::vector<long long> CountedNumbers;  // read after the feed thread has stopped

    static void Answer(const CanFrame& f, void* c)
    {
        UpgradeWindow& w = *static_cast<UpgradeWindow*>(c);
        w.Answers.push_back(f);
        if ((int)w.Answers.size() == w.SwitchAfter)
            w.FeedMode = true;
    }
    static bool ThreadFeeds(void* c) { return static_cast<UpgradeWindow*>(c)->FeedMode; }
    static void AnswerCounted(const CanFrame& f, void* c)
    {
        UpgradeWindow& w = *static_cast<UpgradeWindow*>(c);
        w.CountedNumbers.push_back(NumberOf(f));
        w.Counted++;
    }
    static bool Ready(void* c)
    {
        UpgradeWindow& w = *static_cast<UpgradeWindow*>(c);
        return w.Running && w.FeedMode;
    }
};

}  // namespace

TEST(FrameRoadAudit, TimerFourFeedsOnlyWhileTheFeedThreadDoesNot)
{
    struct Case {
        const char* what;
        bool present, running, feedMode;
        int switchAfter;
        uint32_t handed, left;
    };
    const Case cases[] = {
        {"running, timer 4 feeds", true, true, false, -1, 10, 0},
        {"switches to the feed thread after 3", true, true, false, 3, 3, 7},
        {"feed thread feeds: nothing taken", true, true, true, -1, 0, 10},
        {"not running: one discarded", true, false, false, -1, 0, 9},
        {"not running, feed mode 1: nothing taken", true, false, true, -1, 0, 10},
        {"absent: one discarded", false, false, false, -1, 0, 9},
    };
    for (const Case& c : cases) {
        CFrameRoad road;
        PushNumbered(road, 0x18FF0001, 0, 10);
        UpgradeWindow window;
        window.Running = c.running;
        window.FeedMode = c.feedMode;
        window.SwitchAfter = c.switchAfter;
        uint32_t handed = road.UpgradeFeedTick(c.present && c.running ? UpgradeWindow::Answer : nullptr,
                                               c.present ? &window : nullptr,
                                               c.present ? UpgradeWindow::ThreadFeeds : nullptr);
        EXPECT_EQ(c.handed, handed) << c.what;
        EXPECT_EQ(c.left, road.Ring.Count()) << c.what;
        for (size_t i = 0; i < window.Answers.size(); i++)
            EXPECT_EQ((long long)i, NumberOf(window.Answers[i])) << c.what;
    }
}

TEST(FrameRoadAudit, AFeedPassTakesOneFrameOnlyForAReadyWindow)
{
    CFrameRoad road;
    PushNumbered(road, 0x18FF0001, 0, 3);
    UpgradeWindow window;
    EXPECT_FALSE(road.ToolFeedPass(UpgradeWindow::AnswerCounted, UpgradeWindow::Ready, &window));
    EXPECT_FALSE(road.ToolFeedPass(UpgradeWindow::AnswerCounted, nullptr, &window));
    EXPECT_EQ(3u, road.Ring.Count());
    window.FeedMode = true;
    EXPECT_TRUE(road.ToolFeedPass(UpgradeWindow::AnswerCounted, UpgradeWindow::Ready, &window));
    EXPECT_EQ(2u, road.Ring.Count());
    EXPECT_EQ(std::vector<long long>{0}, window.CountedNumbers);
    window.Running = false;
    EXPECT_FALSE(road.ToolFeedPass(UpgradeWindow::AnswerCounted, UpgradeWindow::Ready, &window));
    EXPECT_EQ(2u, road.Ring.Count());
    // An empty source: a pass that takes nothing.
    window.Running = true;
    road.Ring.Empty();
    EXPECT_TRUE(road.ToolFeedPass(UpgradeWindow::AnswerCounted, UpgradeWindow::Ready, &window));
    EXPECT_EQ(1, window.Counted.load());
}

TEST(FrameRoadAudit, TheToolFeedThreadFeedsTheReadyUpgradeWindowAndStopsByItsByte)
{
    CFrameRoad road;
    road.SetSource(SOURCE_CAN);
    UpgradeWindow window;
    window.FeedMode = true;
    CToolFeedThread feed;
    PushNumbered(road, 0x18FF0001, 0, 20);
    ASSERT_TRUE(feed.Start(road, UpgradeWindow::AnswerCounted, UpgradeWindow::Ready, &window));
    EXPECT_FALSE(feed.Start(road, UpgradeWindow::AnswerCounted, UpgradeWindow::Ready, &window))
        << "one feed thread at a time";
    for (int i = 0; i < 1000 && window.Counted.load() < 20; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    feed.Stop();
    EXPECT_FALSE(feed.IsRunning());
    EXPECT_EQ(0, feed.ToolFeedStopByte().load());
    ASSERT_EQ(20u, window.CountedNumbers.size());
    for (size_t i = 0; i < 20; i++)
        EXPECT_EQ((long long)i, window.CountedNumbers[i]);

    // Started again after the stop; a window that does not run leaves the frames in the ring.
    window.Running = false;
    PushNumbered(road, 0x18FF0001, 20, 5);
    ASSERT_TRUE(feed.Start(road, UpgradeWindow::AnswerCounted, UpgradeWindow::Ready, &window));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    feed.Stop();
    EXPECT_EQ(5u, road.Ring.Count());
    EXPECT_EQ(20, window.Counted.load());
}

class FrameRoadPumpAudit : public ::testing::Test {
protected:
    void SetUp() override
    {
        road.SetTickSource(FakeTick);
        road.SetHost(&host);
        road.SetSource(SOURCE_CAN);
    }
    void TearDown() override { road.CloseAllRows(); }
    CFrameRoad road;
    Host host;
};

TEST_F(FrameRoadPumpAudit, AWindowThatIsNotDrainedKeepsTheFirst399FramesRoutedToIt)
{
    g_tick = 1000;
    CRecordingSystem* row = new CRecordingSystem(7);
    row->DrainOnProcess = false;
    road.AttachWindow(0, row);
    PushNumbered(road, 0x18FF0007, 0, 1000);
    EXPECT_EQ(1000u, road.PumpTick());
    row->DrainOnProcess = true;
    row->ProcessFrames(1);
    ASSERT_EQ(399u, row->Frames.size());
    for (uint32_t n = 0; n < 399; n++)
        ASSERT_EQ(n, NumberOf(row->Frames[n]));
}

TEST_F(FrameRoadPumpAudit, TheRefreshWaits500MsAcrossTheTicksWrap)
{
    CRecordingSystem* row = new CRecordingSystem(1);
    road.AttachWindow(0, row);
    g_tick = 0xFFFFFF00u;
    road.PumpTick();
    EXPECT_EQ(1, row->Refreshes);
    // last refresh + 500 passes 2^32 here; 16 ms later is still no refresh.
    g_tick = 0xFFFFFF10u;
    road.PumpTick();
    EXPECT_EQ(1, row->Refreshes);
    g_tick = 0xFFFFFF00u + 499;
    road.PumpTick();
    EXPECT_EQ(2, row->Refreshes) << "the wrapped tick is below the last refresh: refresh at once";
}

// The device-window interface as laid out for its implementations: the ring of 400 records, the two u16
// indexes and the time after the table of virtual operations, and the 14-byte send record.
TEST(FrameRoadAudit, DeviceWindowInterfaceLayout)
{
    EXPECT_EQ(sizeof(void*) + 400 * 13 + 2 + 2 + 4, sizeof(CVSystem));
    EXPECT_EQ(14u, sizeof(TaggedCanFrame));
    EXPECT_EQ(1u, offsetof(TaggedCanFrame, frame));
    EXPECT_EQ(3, TaggedCanFrame::kTag);
}

namespace {

// A launcher that knows each row's window by its own title.
class PerRowHost : public Host {
public:
    bool Gone[CDeviceRows::kRowCount] = {};
    bool DeviceWindowExists() override
    {
        for (bool gone : Gone)
            if (!gone)
                return true;
        return false;
    }
    bool RowWindowExists(int row) override { return !Gone[row]; }
};

}  // namespace

// Two windows open, the user closes one: only its row is released, by the pump, the record tick and the
// launcher's close alike; the other window goes on being drained and is closed properly.
TEST(FrameRoadAudit, OnlyTheRowWhoseWindowIsGoneIsReleased)
{
    enum { kPump, kRecord, kClose };
    for (int by : {kPump, kRecord, kClose}) {
        CFrameRoad road;
        PerRowHost host;
        road.SetHost(&host);
        road.SetTickSource(FakeTick);
        int deleted[2] = {};
        CRecordingSystem* rows[2] = {new CRecordingSystem(1), new CRecordingSystem(2)};
        for (int i = 0; i < 2; i++) {
            rows[i]->DeletedFlag = &deleted[i];
            road.AttachWindow(i, rows[i]);
        }
        int gone = by == kRecord ? 0 : 1;  // the record tick looks at row 0 only
        int kept = 1 - gone;
        host.Gone[gone] = true;
        if (by == kPump)
            road.PumpTick();
        else if (by == kRecord)
            road.RecordTick();
        else
            road.CloseAllRows();
        EXPECT_EQ(nullptr, road.Rows.Row(gone)) << by;
        EXPECT_EQ(0, rows[gone]->Closed) << by;
        EXPECT_EQ(0, deleted[gone]) << by;
        if (by == kPump) {
            EXPECT_EQ(100, rows[kept]->Drains);
        }
        if (by == kClose) {
            EXPECT_EQ(1, deleted[kept]);
        } else {
            EXPECT_EQ(rows[kept], road.Rows.Row(kept)) << by;
            EXPECT_EQ(std::vector<int>{gone}, host.Released) << by;
            road.CloseAllRows();
            EXPECT_EQ(1, deleted[kept]) << by;
        }
        delete rows[gone];
    }
}
