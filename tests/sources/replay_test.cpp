// Replay files: records in file order across chunks and files, short tails, and the dispatch thread's
// timing by the records' time stamps.
#include <gtest/gtest.h>

#include <thread>

#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/replaydispatcher.h"
#include "pelloran/sources/sourcemessage.h"
#include "tests/sources/sourcestest.h"

using namespace sourcestest;

namespace {

// `count` records numbered from `first`, time = number, for device address 1.
std::vector<uint8_t> Records(uint32_t first, uint32_t count, uint32_t id = 0x18FF0001)
{
    std::vector<uint8_t> bytes;
    for (uint32_t n = first; n < first + count; n++) {
        std::vector<uint8_t> r = ReplayRecord(n, id, n);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

std::vector<long long> ReadAll(CReplayReader& reader, int maxNulls = 100)
{
    std::vector<long long> numbers;
    CanFrame f;
    int nulls = 0;
    while (!reader.UsedUp() && nulls < maxNulls) {
        if (reader.PopFrame(&f))
            numbers.push_back(NumberOf(f));
        else
            nulls++;
    }
    return numbers;
}

}  // namespace

TEST(ReplayReader, FilesInOrderAcrossTheChunkBoundaryWithShortTailsAndSkippedFiles)
{
    TempFolder dir;
    // 390016 bytes: 24375 records in the first chunk, 1 in the second.
    WriteBytes(dir.File("a.bin"), Records(0, 24376));
    WriteBytes(dir.File("empty.bin"), {});
    std::vector<uint8_t> seventeen = Records(24376, 1);
    seventeen.push_back(0xAB);  // 17 bytes: one record and a partial one
    WriteBytes(dir.File("b.bin"), seventeen);
    std::vector<uint8_t> fifteen = Records(99999, 1);
    fifteen.resize(15);  // no whole record at all
    WriteBytes(dir.File("c.bin"), fifteen);
    std::vector<uint8_t> tail = Records(24377, 3);
    tail.resize(tail.size() + 9, 0x88);  // a short tail after three records
    WriteBytes(dir.File("d.bin"), tail);

    CReplayReader reader;
    reader.SetFiles({dir.File("a.bin"), dir.File("missing.bin"), dir.File("empty.bin"), dir.File("b.bin"),
                     dir.File("c.bin"), dir.File("d.bin")});
    EXPECT_EQ(6, reader.FileCount());
    ASSERT_TRUE(reader.Rewind());
    std::vector<long long> numbers = ReadAll(reader);
    ASSERT_EQ(24380u, numbers.size());
    for (size_t i = 0; i < numbers.size(); i++)
        ASSERT_EQ((long long)i, numbers[i]);
    EXPECT_TRUE(reader.UsedUp());
    EXPECT_FALSE(reader.FileOpen());
    CanFrame f;
    EXPECT_EQ(nullptr, reader.PopFrame(&f)) << "nothing once the list is used up";

    // The start button plays the same list again from the first file.
    ASSERT_TRUE(reader.Rewind());
    EXPECT_EQ(24380u, ReadAll(reader).size());
}

TEST(ReplayReader, RecordBecomesAFrameRecordWithItsTimeAndAddressByte)
{
    TempFolder dir;
    std::vector<uint8_t> r = ReplayRecord(0x01020304, 0x1810F4A5, 7);
    WriteBytes(dir.File("r.bin"), r);
    CReplayReader reader;
    reader.SetFiles({dir.File("r.bin")});
    ASSERT_TRUE(reader.Rewind());
    CanFrame f;
    ASSERT_TRUE(reader.PopFrame(&f));
    EXPECT_EQ(0x88, f.info);
    EXPECT_EQ(0x1810F4A5u, GetRecvFrameId(f)) << "big-endian as stored";
    EXPECT_EQ(r[7], f.id[3]) << "record byte 7 is the device address";
    EXPECT_EQ(0x01020304u, reader.CurrentTime());
    EXPECT_EQ(7, NumberOf(f));
}

TEST(ReplayReader, StartRefusedForAnEmptyListOrAMissingFirstFile)
{
    TempFolder dir;
    CReplayReader reader;
    EXPECT_FALSE(reader.Rewind());
    reader.SetFiles({dir.File("missing.bin")});
    EXPECT_FALSE(reader.Rewind());
    std::vector<std::string> many(200, dir.File("x.bin"));
    reader.SetFiles(many);
    EXPECT_EQ(127, reader.FileCount());

    CFrameRoad road;
    CReplayDispatcher dispatcher;
    SourceMessage::Recorder messages;
    road.Replay.SetFiles({dir.File("missing.bin")});
    EXPECT_FALSE(dispatcher.Start(road));
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_FALSE(dispatcher.IsRunning());
}

namespace {

// The launcher as the dispatch thread sees it: the refresh runs at once (the test has no GUI thread).
class ReplayHost : public IFrameRoadHost {
public:
    explicit ReplayHost(CFrameRoad& road) : m_road(road) {}
    bool DeviceWindowExists() override { return true; }
    void OnRowReleased(int) override {}
    void RequestRefresh(int row) override
    {
        Refreshes++;
        // While Hold is set the thread waits here, as it waits for a busy GUI thread.
        while (Hold.load()) {
            Held = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_road.RefreshRow(row, 2);
    }
    void OnReplayEnded() override { Ended++; }
    std::atomic<int> Refreshes{0}, Ended{0}, Held{0};
    std::atomic<bool> Hold{false};

private:
    CFrameRoad& m_road;
};

bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000 && !done(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

}  // namespace

TEST(ReplayDispatch, RecordRowsFollowTheRecordedTimeline)
{
    struct Case {
        std::vector<uint32_t> times;
        std::vector<uint32_t> rows;
        size_t firstFile;  // records in the first file; the second file continues
    };
    const Case cases[] = {
        {{1000, 1050, 1120, 1240}, {1000, 1120, 1240}, 2},
        // A time stamp of 0 (no step yet) makes the next record step as well; a jump back steps at once.
        {{500, 0, 40, 90, 300}, {500, 0, 40, 300}, 3},
        {{2000, 2100, 150, 200, 260}, {2000, 2100, 150, 260}, 2},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < c.times.size(); i++) {
            std::vector<uint8_t> r = ReplayRecord(c.times[i], 0x18FF0001, (uint32_t)i);
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
        size_t half = c.firstFile * 16;
        WriteBytes(dir.File("1.bin"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + half));
        WriteBytes(dir.File("2.bin"), std::vector<uint8_t>(bytes.begin() + half, bytes.end()));

        CFrameRoad road;
        ReplayHost host(road);
        road.SetHost(&host);
        road.Replay.SetFiles({dir.File("1.bin"), dir.File("2.bin")});
        CRecordingSystem* row = new CRecordingSystem(1);
        CReplayDispatcher dispatcher;
        ASSERT_TRUE(dispatcher.Start(road));
        EXPECT_TRUE(dispatcher.Start(road)) << "a second start while it runs does nothing";
        // It waits for a device window.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_TRUE(dispatcher.IsRunning());
        EXPECT_EQ(0, host.Refreshes.load());
        road.AttachWindow(0, row);
        ASSERT_TRUE(WaitFor([&] { return !dispatcher.IsRunning(); }));
        dispatcher.Stop();
        EXPECT_EQ(1, host.Ended.load());
        EXPECT_EQ(c.rows, row->RecordTimes);
        EXPECT_EQ(c.rows, row->RefreshTimes);
        EXPECT_EQ((int)c.rows.size(), host.Refreshes.load());
        row->ProcessFrames(1);
        ASSERT_EQ(c.times.size(), row->Frames.size());
        EXPECT_FALSE(road.Replay.FileOpen());
        road.CloseAllRows();
    }
}

TEST(ReplayDispatch, StoppingMidwayEndsTheThreadAndClosesTheFile)
{
    TempFolder dir;
    WriteBytes(dir.File("big.bin"), Records(0, 100000));
    CFrameRoad road;
    ReplayHost host(road);
    road.SetHost(&host);
    road.Replay.SetFiles({dir.File("big.bin")});
    CRecordingSystem* row = new CRecordingSystem(1);
    row->DrainOnProcess = true;
    road.AttachWindow(0, row);
    CReplayDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Start(road));
    ASSERT_TRUE(WaitFor([&] { return road.Replay.FileOpen() || !dispatcher.IsRunning(); }));
    dispatcher.Stop();
    EXPECT_FALSE(dispatcher.IsRunning());
    EXPECT_FALSE(road.Replay.FileOpen());
    EXPECT_NE(0u, dispatcher.ThreadId());
    road.CloseAllRows();
}

// A browse while a replay runs (the launcher leaves the browse button enabled) chooses the files of the
// next start; the running replay plays its own list to the end, its open file untouched.
TEST(ReplayDispatch, ABrowseDuringAReplayChoosesTheFilesOfTheNextStart)
{
    TempFolder dir;
    WriteBytes(dir.File("a.bin"), Records(0, 30000));  // two chunks
    WriteBytes(dir.File("b.bin"), Records(500000, 10));
    CFrameRoad road;
    ReplayHost host(road);
    road.SetHost(&host);
    road.Replay.SetFiles({dir.File("a.bin")});
    CRecordingSystem* row = new CRecordingSystem(1);
    CReplayDispatcher dispatcher;
    host.Hold = true;
    ASSERT_TRUE(dispatcher.Start(road));
    road.AttachWindow(0, row);
    // The thread waits on its first refresh, with the first file open in the middle of its first chunk.
    ASSERT_TRUE(WaitFor([&] { return host.Held.load() == 1; }));
    road.Replay.SetFiles({dir.File("b.bin")});
    EXPECT_EQ(1, road.Replay.FileCount());
    host.Hold = false;
    ASSERT_TRUE(WaitFor([&] { return !dispatcher.IsRunning(); }));
    dispatcher.Stop();
    row->ProcessFrames(1);
    ASSERT_EQ(30000u, row->Frames.size());
    for (uint32_t n = 0; n < 30000; n++)
        ASSERT_EQ(n, NumberOf(row->Frames[n]));

    // The next start plays the newly chosen file.
    row->Frames.clear();
    ASSERT_TRUE(dispatcher.Start(road));
    ASSERT_TRUE(WaitFor([&] { return !dispatcher.IsRunning(); }));
    dispatcher.Stop();
    row->ProcessFrames(1);
    ASSERT_EQ(10u, row->Frames.size());
    EXPECT_EQ(500000, NumberOf(row->Frames[0]));
    road.CloseAllRows();
}
