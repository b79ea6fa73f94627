// The device-window ring, the launcher's frame ring, the routing rule and the frame pump's timers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "pelloran/sources/frameroad.h"
#include "tests/sources/sourcestest.h"

using sourcestest::CRecordingSystem;
using sourcestest::NumberedFrame;
using sourcestest::NumberOf;

namespace {

// Clock shared by the tests that install FakeTick. Time stands still between pump calls and moves
// only when a test assigns this variable.
uint32_t g_tick = 0;
uint32_t FakeTick()
{
    return g_tick;
}

// One WindowExists answer stands for all rows, and Released keeps the row numbers in the order the
// road reported them.
class FakeHost : public IFrameRoadHost {
public:
    bool WindowExists = true;
    std::vector<int> Released;
    bool DeviceWindowExists() override { return WindowExists; }
    void OnRowReleased(int row) override { Released.push_back(row); }
    void RequestRefresh(int) override {}
    void OnReplayEnded() override {}
};

}  // namespace

TEST(DeviceWindowRing, HoldsAtMost399FramesAndKeepsTheFirst)
{
    CRecordingSystem row;
    row.DrainOnProcess = false;
    // The numbers 0 to 398 fill the ring. The 400th push, number 399, finds it full and is the one
    // dropped, so older frames are never overwritten. One of the 400 slots stays free, which keeps
    // a full ring distinct from an empty one.
    for (uint32_t n = 0; n < 400; n++) {
        CanFrame f = NumberedFrame(0x18FF0001, n);
        row.SetCanDta(&f);
    }
    row.SetCanDta(nullptr);
    CanFrame f;
    for (uint32_t n = 0; n < 399; n++) {
        ASSERT_TRUE(row.PopFrame(&f));
        EXPECT_EQ(n, NumberOf(f));
    }
    EXPECT_EQ(nullptr, row.PopFrame(&f));
    EXPECT_EQ(nullptr, row.PopFrame(nullptr));
    // The base class does nothing of its own.
    CVSystem plain;
    EXPECT_EQ(0, plain.GetAddress());
    TaggedCanFrame buffer;
    EXPECT_EQ(nullptr, plain.NextSendFrame(&buffer));
    plain.SetTime(1234);
    EXPECT_EQ(1234u, plain.GetTime());
}

TEST(LauncherFrameRing, Holds29999FramesAndEmptyingMovesTheReadIndex)
{
    CFrameRing ring;
    // Same rule as the device ring: number 29999 is refused and counted as dropped, while 0 stays
    // at the front.
    for (uint32_t n = 0; n < 30000; n++) {
        CanFrame f = NumberedFrame(0x18FF0001, n);
        ring.PushFrame(&f);
    }
    EXPECT_EQ(29999u, ring.Count());
    EXPECT_EQ(1u, ring.DroppedCount());
    CanFrame f;
    ASSERT_TRUE(ring.PopRingFrame(&f));
    EXPECT_EQ(0, NumberOf(f));
    EXPECT_EQ(nullptr, ring.PopRingFrame(nullptr));

    // Emptying brings the read index up to the write index, so the next frame pushed, 77, is also
    // the next one popped.
    ring.Empty();
    EXPECT_EQ(0u, ring.Count());
    EXPECT_EQ(nullptr, ring.PopRingFrame(&f));
    // The producer carries on where it was.
    CanFrame next = NumberedFrame(0x18FF0001, 77);
    ring.PushFrame(&next);
    ring.PushFrame(nullptr);
    ASSERT_TRUE(ring.PopRingFrame(&f));
    EXPECT_EQ(77, NumberOf(f));
}

// A producer thread and two consumers: every record comes out whole, each exactly once, in order per consumer.
TEST(LauncherFrameRing, OneProducerAndLockedConsumersLoseNothingThatWasTaken)
{
    CFrameRing ring;
    const uint32_t kFrames = 200000;
    std::atomic<bool> done(false);
    std::thread producer([&] {
        for (uint32_t n = 0; n < kFrames; n++) {
            CanFrame f = NumberedFrame(0x18FF0001, n);
            // Only this thread adds frames, so the count can only fall between this check and the
            // push. Waiting below capacity means no push meets a full ring, which the DroppedCount
            // check at the end relies on.
            while (ring.Count() >= CFrameRing::kCapacity - 2)
                std::this_thread::yield();
            ring.PushFrame(&f);
        }
        // Set after the last push, so a consumer that sees it knows the count can no longer grow.
        done = true;
    });
    // Each consumer appends to its own vector, so no lock is needed. The vectors are read only
    // after both threads have been joined.
    std::vector<long long> seen[2];
    auto consume = [&](int k) {
        CanFrame f;
        // The order of the two tests matters: done is read first, then the count. Reading the
        // count first could see 0, miss a final push and then see done, leaving a frame behind.
        while (!done || ring.Count()) {
            // The other consumer may take the last frame after Count was read, so a null result is
            // normal here and the loop tries again.
            if (ring.PopRingFrame(&f))
                seen[k].push_back(NumberOf(f));
        }
    };
    std::thread c1(consume, 0), c2(consume, 1);
    producer.join();
    c1.join();
    c2.join();
    EXPECT_EQ(0u, ring.DroppedCount());
    // No number may appear twice, and the two sizes must add up to kFrames, so together these
    // checks prove that no frame is missing.
    std::vector<bool> got(kFrames, false);
    for (auto& v : seen) {
        for (size_t i = 0; i < v.size(); i++) {
            ASSERT_GE(v[i], 0) << "a torn record";
            if (i) {
                ASSERT_LT(v[i - 1], v[i]);
            }
            ASSERT_FALSE(got[(size_t)v[i]]);
            got[(size_t)v[i]] = true;
        }
    }
    EXPECT_EQ(kFrames, seen[0].size() + seen[1].size());
}

TEST(Routing, ByAddressByteOnlyOneDeviceAndDroppedWhenNoRowMatches)
{
    struct Case {
        bool onlyOne;
        uint32_t id;
        int expectRow;  // -1: dropped
    };
    // Only the low byte of the id selects the row: 0x18FF0022 goes to row 2, 0x18FF0033 matches no
    // row, and the 0x22 inside 0x11223311 does not draw it away from row 1. With onlyOne set, row
    // 1 gets the frame whatever its address.
    const Case cases[] = {
        {false, 0x18FF0011, 1}, {false, 0x18FF0022, 2}, {false, 0x18FF0033, -1},
        {true, 0x18FF0033, 1},  {true, 0x18FF0022, 1},  {false, 0x11223311, 1},
    };
    for (const Case& c : cases) {
        CDeviceRows rows;
        CRecordingSystem a(0x11), b(0x22), unused(0x11);
        rows.SetRow(1, &a);
        rows.SetRow(2, &b);
        rows.SetRow(5, &unused);  // a later row of the same address gets nothing
        rows.SetOnlyOneDevice(c.onlyOne);
        CanFrame f = NumberedFrame(c.id, 9);
        EXPECT_EQ(c.expectRow >= 0, rows.RouteFrame(f)) << std::hex << c.id;
        // Routing only puts the frame in the row's device ring; processing moves it to Frames,
        // where it can be counted.
        a.ProcessFrames(1);
        b.ProcessFrames(1);
        unused.ProcessFrames(1);
        EXPECT_EQ(c.expectRow == 1 ? 1u : 0u, a.Frames.size()) << std::hex << c.id;
        EXPECT_EQ(c.expectRow == 2 ? 1u : 0u, b.Frames.size()) << std::hex << c.id;
        EXPECT_EQ(0u, unused.Frames.size());
    }
    EXPECT_EQ(159, CDeviceRows::AddressEditId(0));
    EXPECT_EQ(158, CDeviceRows::CheckBoxId(29));
    EXPECT_EQ(191, CDeviceRows::ShowButtonId(2));
}

class FramePump : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Well above zero, so a test can set a lower tick to imitate the wrap.
        g_tick = 100000;
        road.SetTickSource(FakeTick);
        road.SetHost(&host);
        road.SetSource(SOURCE_CAN);
    }
    void Push(uint32_t id, uint32_t from, uint32_t count)
    {
        for (uint32_t n = from; n < from + count; n++) {
            CanFrame f = NumberedFrame(id, n);
            road.PushFrame(&f);
        }
    }
    CFrameRoad road;
    FakeHost host;
};

TEST_F(FramePump, NothingLeavesTheRingWhileNoWindowIsOpen)
{
    Push(0x18FF0001, 0, 10);
    EXPECT_EQ(0u, road.PumpTick());
    EXPECT_EQ(10u, road.Ring.Count());
}

TEST_F(FramePump, OneTickRoutesUpTo10000FramesInOrderToTheirRows)
{
    // Attached rows come from the heap because closing a row deletes its window.
    CRecordingSystem* a = new CRecordingSystem(1);
    CRecordingSystem* b = new CRecordingSystem(2);
    road.AttachWindow(0, a);
    road.AttachWindow(1, b);
    EXPECT_TRUE(road.WindowOpen());
    // Interleaved, more than one tick can take: the device rings (399) are drained at every pass.
    for (uint32_t n = 0; n < 6000; n++) {
        Push(0x18FF0001, n, 1);
        Push(0x18FF0002, n, 1);
    }
    Push(0x18FF0003, 0, 5);  // nobody's
    // 12005 frames were pushed. The first tick stops at its limit of 10000 and leaves 2005, which
    // the next one takes, including the five that match no row.
    EXPECT_EQ(10000u, road.PumpTick());
    EXPECT_EQ(2005u, road.Ring.Count());
    road.PumpTick();
    road.PumpTick();
    a->ProcessFrames(1);
    b->ProcessFrames(1);
    ASSERT_EQ(6000u, a->Frames.size());
    ASSERT_EQ(6000u, b->Frames.size());
    for (uint32_t n = 0; n < 6000; n++) {
        ASSERT_EQ(n, NumberOf(a->Frames[n]));
        ASSERT_EQ(n, NumberOf(b->Frames[n]));
        ASSERT_EQ(0x02, b->Frames[n].id[3]);
    }
    road.CloseAllRows();
    EXPECT_FALSE(road.WindowOpen());
}

TEST_F(FramePump, RefreshRunsEvery500MsOfTickTimeAndAtOnceWhenTheTickWraps)
{
    CRecordingSystem* row = new CRecordingSystem(1);
    road.AttachWindow(0, row);
    // A value other than 0, so the 0 recorded at the refresh must have been set by the pump.
    row->SetTime(55);
    road.PumpTick();  // the first pass refreshes
    EXPECT_EQ(1, row->Refreshes);
    EXPECT_EQ(0u, row->RefreshTimes[0]) << "SetTime(0) outside a replay";
    // 499 ms is still too early; one more makes exactly 500, which is enough.
    g_tick += 499;
    road.PumpTick();
    EXPECT_EQ(1, row->Refreshes);
    g_tick += 1;
    road.PumpTick();
    EXPECT_EQ(2, row->Refreshes);
    g_tick = 10;  // wrapped below the last refresh
    road.PumpTick();
    EXPECT_EQ(3, row->Refreshes);
    // Four ticks with 100 drains each, although no frame was ever pushed: draining does not depend
    // on traffic.
    EXPECT_EQ(100 * 4, row->Drains);
    road.CloseRow(0);
}

TEST_F(FramePump, ARowWhoseWindowTheUserClosedIsReleasedAtTheNextTick)
{
    int deleted = 0;
    CRecordingSystem* row = new CRecordingSystem(1);
    row->DeletedFlag = &deleted;
    road.AttachWindow(3, row);
    host.WindowExists = false;
    // The road still holds the old pointer here, so PumpTick has to ask the host before it touches
    // the row.
    delete row;  // the window deleted itself
    road.PumpTick();
    EXPECT_EQ(std::vector<int>{3}, host.Released);
    EXPECT_EQ(nullptr, road.Rows.Row(3));
    EXPECT_FALSE(road.WindowOpen());
}

TEST_F(FramePump, RecordTickWritesRowZeroOnlyAndReleasesItWhenItsWindowIsGone)
{
    CRecordingSystem* first = new CRecordingSystem(1);
    CRecordingSystem* second = new CRecordingSystem(2);
    road.AttachWindow(0, first);
    road.AttachWindow(1, second);
    road.RecordTick();
    road.RecordTick();
    EXPECT_EQ(2, first->RecordRows);
    EXPECT_EQ(0, second->RecordRows);
    road.CloseRow(1);  // the launcher's own close clears WindowOpenFlag
    // With the flag cleared the record tick does nothing, even though row 0 is still attached.
    road.RecordTick();
    EXPECT_EQ(2, first->RecordRows);

    // Without the flag set again, RecordTick would stop early and never find that the window is
    // gone.
    road.SetWindowOpen(true);
    host.WindowExists = false;
    delete first;
    road.RecordTick();
    // Released as the pump releases it, so the row's controls come back too.
    EXPECT_EQ(std::vector<int>{0}, host.Released);
    EXPECT_EQ(nullptr, road.Rows.Row(0));
    EXPECT_FALSE(road.WindowOpen());
}

TEST_F(FramePump, CloseRowCallsCloseSystemThenDeletesTheWindow)
{
    int deleted = 0;
    CRecordingSystem* row = new CRecordingSystem(1);
    // The counter lives outside the row, so it can still be read after CloseRow has deleted the
    // object.
    row->DeletedFlag = &deleted;
    road.AttachWindow(0, row);
    road.CloseRow(0);
    EXPECT_EQ(1, deleted);
    EXPECT_FALSE(road.WindowOpen());
    EXPECT_EQ(nullptr, road.Rows.Row(0));
}

namespace {
// The context pointer is the vector handed to the feed tick beside this callback; each frame is
// copied into it.
void Collect(const CanFrame& frame, void* context)
{
    static_cast<std::vector<CanFrame>*>(context)->push_back(frame);
}
}  // namespace

TEST_F(FramePump, ToolFeedsAndTheUpgradeEmptyingTheRing)
{
    std::vector<CanFrame> tool;
    Push(0x18FF0001, 0, 5);
    // Timer 5 with only the forwarding window open: the flash-history reader does not run, nothing is taken.
    EXPECT_EQ(0u, road.FlashHistoryFeedTick(nullptr, nullptr));
    EXPECT_EQ(5u, road.Ring.Count());
    EXPECT_EQ(5u, road.FlashHistoryFeedTick(Collect, &tool));
    EXPECT_EQ(5u, tool.size());
    // Timer 4 with the upgrade window gone: one frame is discarded and the tick ends.
    Push(0x18FF0001, 5, 3);
    EXPECT_EQ(0u, road.UpgradeFeedTick(nullptr, nullptr));
    EXPECT_EQ(2u, road.Ring.Count());
    EXPECT_EQ(2u, road.UpgradeFeedTick(Collect, &tool));
    // The first five entries are 0 to 4. Frame 5 was the one discarded, so the sixth is 6.
    EXPECT_EQ(6, NumberOf(tool[5]));
    // The upgrade window finished.
    Push(0x18FF0001, 10, 30);
    road.OnUpgradeFinished();
    EXPECT_EQ(0u, road.Ring.Count());
    // Any other source gives no frames.
    Push(0x18FF0001, 50, 1);
    // The ring still holds a frame, so the null result comes from the source and not from an empty
    // ring.
    road.SetSource(7);
    CanFrame f;
    EXPECT_EQ(nullptr, road.PopFrame(&f));
}

TEST(DeviceRows, AddressTextTitleAndRecordTickPeriod)
{
    struct Case {
        const char* text;
        uint8_t address;
    };
    // Hex text counts only its first two digits, so "0x1FF" gives 0x1F. Decimal text wraps to a
    // byte: 300 - 256 = 44. Text without a number gives 0.
    const Case cases[] = {{"0x1F", 31}, {"0X1a", 0x1A}, {"31", 31}, {"0x1FF", 31}, {"300", 44}, {"", 0}, {"abc", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.address, CDeviceRows::AddressFromText(c.text)) << c.text;
    EXPECT_EQ("Server_1A_3", CDeviceRows::DeviceWindowTitle(0x1A, 3));
    // A period of 0 stays 0, while the short periods 10 and 20 are raised to 50.
    EXPECT_EQ(0u, CFrameRoad::RecordTickPeriod(0));
    EXPECT_EQ(50u, CFrameRoad::RecordTickPeriod(10));
    EXPECT_EQ(50u, CFrameRoad::RecordTickPeriod(20));
    EXPECT_EQ(1000u, CFrameRoad::RecordTickPeriod(1000));
}
