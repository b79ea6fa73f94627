// The identifier index of reception: for every frame it gives the channel that the table scan gives (the
// first channel in table order that takes the frame), on hand-made tables with overlapping identifiers,
// node-addressed masks, every frame type and command, on random tables, and in the engine itself before
// and after a reload with a different configuration or a table rewritten through the shared block.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pelloran/engine/frameindex.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

struct Row {
    int32_t direction;
    uint32_t type;
    uint32_t id, mask;
    uint8_t nodeAddressed, command, usable;
};

std::vector<ChannelRecord> Table(const std::vector<Row>& rows, std::vector<uint8_t>& usable)
{
    std::vector<ChannelRecord> table(rows.size());
    usable.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        ChannelRecord& c = table[i];
        c = ChannelRecord();
        c.direction = rows[i].direction;
        c.frameType = rows[i].type;
        c.frameId = rows[i].id;
        c.frameIdMask = rows[i].mask;
        c.nodeAddressed = rows[i].nodeAddressed;
        c.command = rows[i].command;
        usable.push_back(rows[i].usable);
    }
    return table;
}

const uint32_t ALL = 0xFFFFFFFFu, NODE = 0xFFFFFF00u;

// Channels that overlap in every way the scan resolves by table order.
const std::vector<Row> OVERLAPPING = {
    {CHANNEL_SEND, FRAME_S, 0x18FF0010, ALL, 0, 0x10, 1},         // 0 sending: takes nothing
    {CHANNEL_RECV, FRAME_S, 0x18FF0010, ALL, 0, 0x10, 0},         // 1 unusable: takes nothing
    {CHANNEL_RECV, FRAME_S, 0x18FF0010, ALL, 0, 0x11, 1},         // 2
    {CHANNEL_RECV, FRAME_G, 0x18FF0000, NODE, 1, 0x10, 1},        // 3 node-addressed, before the exact 4
    {CHANNEL_RECV, FRAME_S, 0x18FF0010, ALL, 0, 0x10, 1},         // 4 behind 3 for command 0x10
    {CHANNEL_RECV, FRAME_N, 0x00000300, ALL, 0, 0x00, 1},         // 5 any first byte
    {CHANNEL_RECV, FRAME_M, 0x00000300, ALL, 0, 0x00, 1},         // 6 behind 5
    {CHANNEL_RECV, FRAME_E, 0x18FF0030, ALL, 0, 0x30, 1},         // 7
    {CHANNEL_RECV, 7, 0x00000400, ALL, 0, 0x00, 1},               // 8 unknown type: skipped
    {CHANNEL_RECV, FRAME_N, 0x00000400, ALL, 0, 0x00, 1},         // 9
    {CHANNEL_RECV, FRAME_S, 0x18F00000, 0xFFF0FF00, 1, 0x50, 1},  // 10 "18FX00XX"
    {CHANNEL_RECV, FRAME_M, 0x18F00000, NODE, 1, 0x00, 1},        // 11 another mask, same identifier
    {CHANNEL_RECV, FRAME_S, 0x18FE0000, NODE, 0, 0x01, 1},        // 12 masked digits, matched exactly
    {CHANNEL_RECV, FRAME_G, 0x18FF0010, ALL, 0, 0x10, 1},         // 13 behind 3 and 4
    {CHANNEL_RECV, FRAME_S, 0x18FF00AB, NODE, 1, 0x10, 1},        // 14 bits outside its mask: never
    {CHANNEL_RECV, FRAME_E, 0x18FF0000, NODE, 1, 0x30, 1},        // 15
    {CHANNEL_RECV, FRAME_N, 0x00000500, ALL, 0, 0x00, 1},         // 16
    {-1, FRAME_N, 0x00000501, ALL, 0, 0x00, 1},                   // 17 neither RECV nor SEND
};

TEST(FrameIndex, GivesTheChannelOfTheScanForOverlappingChannels)
{
    std::vector<uint8_t> usable;
    std::vector<ChannelRecord> table = Table(OVERLAPPING, usable);
    CFrameIndex index;
    index.Build(table.data(), usable.data(), (uint32_t)table.size());

    // What the scan gives, as the reception rules say it.
    struct Case {
        uint32_t id;
        uint8_t d0;
        int channel;
    } cases[] = {
        {0x18FF0010, 0x10, 3},  {0x18FF0010, 0x11, 2},  {0x18FF0005, 0x10, 3},  {0x18FF0005, 0x11, -1},
        {0x00000300, 0x00, 5},  {0x00000300, 0xFF, 5},  {0x18FF0030, 0x30, 7},  {0x18FF0030, 0x31, -1},
        {0x18FF0031, 0x30, 15}, {0x00000400, 0x42, 9},  {0x18F30007, 0x50, 10}, {0x18F30007, 0x51, -1},
        {0x18F00007, 0x50, 10}, {0x18F00007, 0x51, 11}, {0x18FE0000, 0x01, 12}, {0x18FE0001, 0x01, -1},
        {0x18FF00AB, 0x10, 3},  {0x00000500, 0x00, 16}, {0x00000501, 0x00, -1}, {0x12345678, 0x10, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.channel, CFrameIndex::Scan(table.data(), usable.data(), (uint32_t)table.size(), c.id, c.d0))
            << std::hex << c.id << " " << int(c.d0);
        EXPECT_EQ(c.channel, index.Find(c.id, c.d0)) << std::hex << c.id << " " << int(c.d0);
    }

    // And every identifier of the table with every node address and first byte in use.
    for (const Row& r : OVERLAPPING)
        for (uint32_t low : {0x00u, 0x05u, 0x10u, 0x31u, 0xABu, 0xFFu})
            for (uint32_t high : {0x00000000u, 0x00030000u})
                for (int d0 : {0x00, 0x01, 0x10, 0x11, 0x30, 0x42, 0x50, 0xFF}) {
                    uint32_t id = ((r.id & ~0xFFu) ^ high) | low;
                    EXPECT_EQ(CFrameIndex::Scan(table.data(), usable.data(), (uint32_t)table.size(), id, (uint8_t)d0),
                              index.Find(id, (uint8_t)d0))
                        << std::hex << id << " " << d0;
                }
}

TEST(FrameIndex, GivesTheChannelOfTheScanOnRandomTables)
{
    std::mt19937 random(26);
    const uint32_t ids[] = {0x18FF0010, 0x18FF0000, 0x18FF0011, 0x00000300, 0x18F00000, 0x18FF1000};
    const uint32_t masks[] = {ALL, NODE, 0xFFFF0F00, 0xFFFFFFF0, 0x0000FF00};
    for (int round = 0; round < 300; ++round) {
        std::vector<Row> rows(1 + random() % 40);
        for (Row& r : rows)
            r = {(int32_t)(random() % 3) - (random() % 8 == 0), (uint32_t)(random() % 7), ids[random() % 6],
                 masks[random() % 5], (uint8_t)(random() % 3), (uint8_t)(random() % 3), (uint8_t)(random() % 5 != 0)};
        std::vector<uint8_t> usable;
        std::vector<ChannelRecord> table = Table(rows, usable);
        CFrameIndex index;
        index.Build(table.data(), usable.data(), (uint32_t)table.size());
        EXPECT_TRUE(index.Matches(table.data(), (uint32_t)table.size()));
        for (int k = 0; k < 200; ++k) {
            uint32_t id = ids[random() % 6] | (random() % 4 == 0 ? random() & 0xFFF : 0);
            uint8_t d0 = (uint8_t)(random() % 4);
            ASSERT_EQ(CFrameIndex::Scan(table.data(), usable.data(), (uint32_t)table.size(), id, d0),
                      index.Find(id, d0))
                << "round " << round << " id " << std::hex << id << " first byte " << int(d0);
        }
    }
}

TEST(FrameIndex, NoticesRewrittenDispatchFields)
{
    std::vector<uint8_t> usable;
    std::vector<ChannelRecord> table = Table(OVERLAPPING, usable);
    CFrameIndex index;
    index.Build(table.data(), usable.data(), (uint32_t)table.size());
    EXPECT_TRUE(index.Matches(table.data(), (uint32_t)table.size()));
    table[5].frameType = FRAME_S;
    EXPECT_FALSE(index.Matches(table.data(), (uint32_t)table.size()));
    table[5].frameType = FRAME_N;
    table[16].frameId = 0x00000600;
    EXPECT_FALSE(index.Matches(table.data(), (uint32_t)table.size()));
    table[16].frameId = 0x00000500;
    table[3].direction = CHANNEL_SEND;
    EXPECT_FALSE(index.Matches(table.data(), (uint32_t)table.size()));
    EXPECT_FALSE(index.Matches(table.data(), (uint32_t)table.size() - 1));
    CFrameIndex empty;
    empty.Build(nullptr, nullptr, 0);
    EXPECT_EQ(-1, empty.Find(0x18FF0010, 0x10));
}

// ---- in the engine ----

// One channel of each kind, each complete with a single frame, so a frame's taker shows as the one
// channel that turned valid.
std::string Channel(const std::string& name, const std::string& id, int command, const std::string& type,
                    const std::string& direction = "RECV")
{
    int bits = type == "G" ? 32 : type == "M" || type == "N" ? 64 : 48;
    return ChannelLine(name, id, command, "18FE0000", direction, 0, type) + SignalLine(name + "_v", "PCHAR", "", bits) +
           "@end\r\n";
}

const std::string CONFIG_A = Channel("Send", "18FF0010", 16, "S", "SEND") + Channel("S17", "18FF0010", 17, "S") +
                             Channel("GNode", "18FF00XX", 16, "G") + Channel("S16", "18FF0010", 16, "S") +
                             Channel("N300", "00000300", 0, "N") + Channel("M300", "00000300", 0, "M") +
                             Channel("E30", "18FF0030", 48, "E") + Channel("SMasked", "18FX00XX", 80, "S") +
                             Channel("MNode", "18F000XX", 0, "M") + Channel("SExact", "18FE00X0", 1, "S");
// The same identifiers in another order, one channel gone, one new.
const std::string CONFIG_B = Channel("S16", "18FF0010", 16, "S") + Channel("GNode", "18FF00XX", 16, "G") +
                             Channel("M300", "00000300", 0, "M") + Channel("N300", "00000300", 0, "N") +
                             Channel("E30", "18FF00XX", 48, "E") + Channel("N400", "00000400", 0, "N") +
                             Channel("MNode", "18F000XX", 0, "M") + Channel("SMasked", "18FX00XX", 80, "S");

std::vector<CanFrame> Probes()
{
    std::vector<CanFrame> frames;
    for (uint32_t id : {0x18FF0010u, 0x18FF0005u, 0x00000300u, 0x18FF0030u, 0x18FF0031u, 0x18F30007u, 0x18F00007u,
                        0x18FE0000u, 0x18FE0001u, 0x00000400u, 0x12345678u})
        for (uint8_t d0 : {0x00, 0x01, 0x10, 0x11, 0x30, 0x50, 0xFF}) {
            CanFrame f = CheckedFrame(id, {d0, 0, 0, 1, 2, 3, 4});
            frames.push_back(f);
        }
    return frames;
}

// The channel that took the frame (the one that turned valid), or -1.
int Taker(CChannelManager& m, const CanFrame& f)
{
    for (uint32_t i = 0; i < m.channelCount; ++i)
        m.SetChannelValid(i, 0, 0);
    m.OnFrame(&f);
    int taker = -1;
    for (uint32_t i = 0; i < m.channelCount; ++i)
        if (m.channels[i].valid) {
            EXPECT_EQ(-1, taker) << "a frame feeds one channel";
            taker = (int)i;
        }
    DrainSendRing();
    return taker;
}

int ScanOf(CChannelManager& m, const CanFrame& f)
{
    std::vector<uint8_t> usable;
    for (uint32_t i = 0; i < m.channelCount; ++i)
        usable.push_back(m.runtime[i].usable);
    return CFrameIndex::Scan(m.channels, usable.data(), m.channelCount, GetRecvFrameId(f), f.data[0]);
}

void ExpectScanOrder(CChannelManager& m, const char* when)
{
    int taken = 0;
    for (const CanFrame& f : Probes()) {
        int scan = ScanOf(m, f);
        EXPECT_EQ(scan, Taker(m, f)) << when << ": id " << std::hex << GetRecvFrameId(f) << " first byte "
                                     << int(f.data[0]);
        taken += scan >= 0;
    }
    EXPECT_GT(taken, 20) << "the probes reach the channels";
}

TEST(FrameIndex, OnFrameFeedsTheChannelOfTheScanBeforeAndAfterAReload)
{
    Engine e(CONFIG_A);
    UseFakeClock(e.m, 100000);
    ASSERT_EQ(10u, e.m.channelCount);
    ExpectScanOrder(e.m, "configuration A");
    EXPECT_EQ(e.m.FindChannel("GNode"), Taker(e.m, CheckedFrame(0x18FF0010, {0x10, 0, 0, 1, 2, 3, 4})));

    WriteFile(e.path, CONFIG_B);
    e.m.Init(e.path.c_str(), "", 1);
    ASSERT_EQ(8u, e.m.channelCount);
    ExpectScanOrder(e.m, "configuration B");
    EXPECT_EQ(e.m.FindChannel("S16"), Taker(e.m, CheckedFrame(0x18FF0010, {0x10, 0, 0, 1, 2, 3, 4})));
    EXPECT_EQ(e.m.FindChannel("M300"), Taker(e.m, CheckedFrame(0x00000300, {0x00, 0, 0, 1, 2, 3, 4})));
    EXPECT_EQ(e.m.FindChannel("N400"), Taker(e.m, CheckedFrame(0x00000400, {0x00, 0, 0, 1, 2, 3, 4})));
}

TEST(FrameIndex, FollowsATableRewrittenThroughTheSharedBlock)
{
    Engine e(CONFIG_A);
    UseFakeClock(e.m, 100000);
    const int gnode = e.m.FindChannel("GNode"), s16 = e.m.FindChannel("S16"), n300 = e.m.FindChannel("N300");
    // The channel the index points at is rewritten: the very next frame goes where the scan sends it.
    e.m.channels[gnode].command = 0x20;
    EXPECT_EQ(s16, Taker(e.m, CheckedFrame(0x18FF0010, {0x10, 0, 0, 1, 2, 3, 4})));
    // A channel that newly matches is found after the once-a-second check.
    e.m.channels[n300].frameId = 0x00000600;
    e.m.channels[e.m.FindChannel("SExact")].frameId = 0x00000601;
    e.m.channels[e.m.FindChannel("SExact")].nodeAddressed = 0;
    e.m.CheckTimeouts();
    ExpectScanOrder(e.m, "rewritten");
    EXPECT_EQ(n300, Taker(e.m, CheckedFrame(0x00000600, {0x00, 0, 0, 1, 2, 3, 4})));
    EXPECT_EQ(e.m.FindChannel("M300"), Taker(e.m, CheckedFrame(0x00000300, {0x00, 0, 0, 1, 2, 3, 4})));
}

}  // namespace
