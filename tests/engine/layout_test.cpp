// The channel table's byte layout, the block's size and offsets, and the frame-buffer sizes.
#include <gtest/gtest.h>

#include <cstddef>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/engine/pararuleinfo.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Pins the binary format of the shared table at three levels: the record types at compile time,
// the placing of whole parts within the block, and the frame buffer each channel gets at run time.
// The block tests build configuration text, let Init parse it, and compare the resulting counts
// and pointers with offsets worked out by hand. The parts follow each other without padding, as
// channels, signals, data area and control block, so one changed record size moves everything
// behind it. The last tests cover the empty cases: no text signals, a channel without signals, and
// an engine on which Init was never called.
static_assert(sizeof(ChannelRecord) == 120, "");
static_assert(sizeof(SignalRecord) == 160, "");
// 258 is divisible by 2 but not by 4, so this type's alignment can be at most 2.
static_assert(sizeof(SharedControlBlock) == 258, "");
static_assert(sizeof(PARARULEINFO) == 88, "");

// Total sizes alone would not notice two fields of equal size changing places, so the offsets are
// compared field by field.
TEST(TableLayout, FieldOffsetsMatchTheSharedFormat)
{
    struct Field {
        size_t offset, want;
        const char* name;
    };
    const Field fields[] = {
        {offsetof(ChannelRecord, direction), 52, "direction"},
        {offsetof(ChannelRecord, periodMs), 56, "periodMs"},
        {offsetof(ChannelRecord, frameType), 60, "frameType"},
        {offsetof(ChannelRecord, byteOrder), 64, "byteOrder"},
        {offsetof(ChannelRecord, command), 68, "command"},
        {offsetof(ChannelRecord, sendEnable), 69, "sendEnable"},
        {offsetof(ChannelRecord, frameId), 72, "frameId"},
        {offsetof(ChannelRecord, frameIdMask), 76, "frameIdMask"},
        {offsetof(ChannelRecord, nodeAddressed), 80, "nodeAddressed"},
        {offsetof(ChannelRecord, requestId), 84, "requestId"},
        {offsetof(ChannelRecord, requestIdMask), 88, "requestIdMask"},
        {offsetof(ChannelRecord, requestNodeAddressed), 92, "requestNodeAddressed"},
        {offsetof(ChannelRecord, tab), 96, "tab"},
        {offsetof(ChannelRecord, list), 97, "list"},
        {offsetof(ChannelRecord, rows), 100, "rows"},
        {offsetof(ChannelRecord, firstSignal), 104, "firstSignal"},
        {offsetof(ChannelRecord, lastSignal), 108, "lastSignal"},
        {offsetof(ChannelRecord, lastSendTick), 112, "lastSendTick"},
        {offsetof(ChannelRecord, valid), 117, "channel valid"},
        {offsetof(SignalRecord, displayFormat), 50, "displayFormat"},
        {offsetof(SignalRecord, firstBit), 100, "firstBit"},
        {offsetof(SignalRecord, lastBit), 104, "lastBit"},
        {offsetof(SignalRecord, dataType), 108, "dataType"},
        {offsetof(SignalRecord, offset), 112, "offset"},
        {offsetof(SignalRecord, factor), 120, "factor"},
        {offsetof(SignalRecord, value), 128, "value"},
        {offsetof(SignalRecord, valid), 132, "signal valid"},
        {offsetof(SignalRecord, saveFlag), 136, "saveFlag"},
        {offsetof(SignalRecord, typeName), 138, "typeName"},
        {offsetof(PARARULEINFO, rule), 24, "rule"},
        {offsetof(PARARULEINFO, signedValue), 28, "signedValue"},
        {offsetof(PARARULEINFO, unsignedValue), 32, "unsignedValue"},
        {offsetof(PARARULEINFO, stringValue), 36, "stringValue"},
    };
    // EXPECT rather than ASSERT keeps the loop going, so one run names every field that has moved.
    for (const Field& f : fields)
        EXPECT_EQ(f.want, f.offset) << f.name;
}

// The last argument of SignalLine is a length in bits. Each of the three text signals a3, b3 and
// c4 has 32 bits and so takes 4 bytes of the data area, which gives the 12 bytes that the tests
// below count on.
std::string ThreeChannelsTenSignals()
{
    // 3 channels, 10 signals, 12 data bytes (an 8-byte STR and a 4-byte PCHAR).
    return ChannelLine("A", "18FF0001", 1, "18FE0001", "RECV", 1000, "N") + SignalLine("a1", "UINT8", "", 8) +
           SignalLine("a2", "UINT16", "", 16) + SignalLine("a3", "STR", "", 32) + "@end\r\n" +
           ChannelLine("B", "18FF0002", 2, "18FE0002", "RECV", 1000, "G") + SignalLine("b1", "UINT32", "", 32) +
           SignalLine("b2", "INT16", "", 16) + SignalLine("b3", "STR", "", 32) + "@end\r\n" +
           ChannelLine("C", "18FF0003", 3, "18FE0003", "SEND", 100, "S") + SignalLine("c1", "UINT8", "", 8) +
           SignalLine("c2", "INT8", "", 8) + SignalLine("c3", "UINT16", "", 16) +
           SignalLine("c4", "PCHAR", "", 32) + "@end\r\n";
}

TEST(TableLayout, BlockSizeAndOffsetsFromTheCounts)
{
    // The sum is 3 * 120 for the channels, 10 * 160 for the signals, 12 data bytes and 258 for the
    // control block: 360 + 1600 + 12 + 258 = 2230.
    EXPECT_EQ(2230u, SharedChannelTable::Size(3, 10, 12));
    EXPECT_EQ(360u, SharedChannelTable::SignalsOffset(3));
    // The signals start at 360 and take 1600 bytes, so the data area starts at 1960 and the
    // control block 12 bytes later at 1972.
    EXPECT_EQ(1960u, SharedChannelTable::DataAreaOffset(3, 10));
    EXPECT_EQ(1972u, SharedChannelTable::ControlBlockOffset(3, 10, 12));

    TempDir dir;
    std::string path = dir.File("three.txt");
    WriteFile(path, ThreeChannelsTenSignals());
    CChannelManager m;
    // An empty table name makes Init keep the table unshared, which IsShared confirms below.
    m.Init(path.c_str(), "", 1);
    EXPECT_EQ(3u, m.channelCount);
    EXPECT_EQ(10u, m.signalCount);
    EXPECT_EQ(12u, m.dataSize);
    EXPECT_FALSE(m.IsShared());
    // Signal values of the two text signals are their offsets in the data area, in signal order.
    EXPECT_EQ(0u, m.signals[m.FindSignal("a3")].value);
    // a3 takes bytes 0 to 3, so b3 starts at 4 and c4 at 8. The numeric signals between them use
    // no space in the data area.
    EXPECT_EQ(4u, m.signals[m.FindSignal("b3")].value);
    EXPECT_EQ(8u, m.signals[m.FindSignal("c4")].value);
}

// Loads the same configuration under a table name and checks that the engine's pointers lie in the
// mapped view exactly where the size functions place the parts.
TEST(TableLayout, SharedBlockHoldsThePartsAtTheirOffsets)
{
    TempDir dir;
    CurrentDir cwd(dir.Path());
    std::string path = dir.File("three.txt");
    WriteFile(path, ThreeChannelsTenSignals());
    std::string name = UniqueTableName();
    CChannelManager m;
    m.Init(path.c_str(), name.c_str(), 1);
    // The pointer checks mean something only for a mapped block, so the test stops here if sharing
    // failed.
    ASSERT_TRUE(m.IsShared());
    const uint8_t* base = static_cast<const uint8_t*>(m.view);
    EXPECT_EQ(base, reinterpret_cast<const uint8_t*>(m.channels));
    EXPECT_EQ(base + 360, reinterpret_cast<const uint8_t*>(m.signals));
    EXPECT_EQ(base + 1960, m.dataArea);
    EXPECT_EQ(base + 1972, reinterpret_cast<const uint8_t*>(m.controlBlock));
}

// With a data size of 0 the control block directly follows the signals: both offsets are 120 + 160
// = 280. The engine reports this as a null dataArea, not as a pointer to an empty area, so code
// must check dataSize or the pointer before using it.
TEST(TableLayout, NoTextSignalsMeansNoDataArea)
{
    Engine e(ChannelLine("A", "00000100", 1, "00000200", "RECV", 0, "N") + SignalLine("x", "UINT8", "", 8) +
             "@end\r\n");
    EXPECT_EQ(0u, e.m.dataSize);
    EXPECT_EQ(nullptr, e.m.dataArea);
    EXPECT_EQ(SharedChannelTable::ControlBlockOffset(1, 1, 0), SharedChannelTable::DataAreaOffset(1, 1));
}

// The buffer holds whole frames: the bits are rounded up to bytes, then to a multiple of the data
// bytes per frame, which is 4 for G, 6 for S and E, and 8 for M and N. For example, 33 bits in a G
// channel are 5 bytes, need two frames and give 8, while 49 bits in an S channel are 7 bytes and
// give 12.
TEST(TableLayout, FrameBufferSizesByType)
{
    struct Case {
        const char* type;
        int bits;
        uint32_t size;
    };
    // The pairs 48 and 49 for S, 32 and 33 for G, and 64 and 65 for M sit on both sides of a frame
    // boundary, where a rounding mistake would show.
    const Case cases[] = {{"G", 33, 8}, {"S", 48, 6}, {"S", 49, 12}, {"E", 49, 12}, {"M", 65, 16},
                          {"N", 8, 8},  {"N", 64, 8}, {"G", 32, 4},  {"M", 64, 8}};
    for (const Case& c : cases) {
        // Split the bits over two signals to check that the lengths add up.
        Engine e(ChannelLine("A", "00000100", 1, "00000200", "RECV", 0, c.type) +
                 SignalLine("x", "UINT8", "", 1) + SignalLine("y", "PCHAR", "", c.bits - 1) + "@end\r\n");
        // runtime[0] is read next, so the channel must have been accepted first.
        ASSERT_EQ(1u, e.m.channelCount);
        EXPECT_EQ(c.size, e.m.runtime[0].bufferSize) << c.type << " " << c.bits;
    }
}

// Channel A has no signals and channel B has one, so a wrong range for A would reach into B's
// signal.
TEST(TableLayout, ChannelWithoutSignalsIsEmpty)
{
    Engine e(ChannelLine("A", "00000100", 1, "00000200", "RECV", 0, "S") + "@end\r\n" +
             ChannelLine("B", "00000101", 1, "00000200", "RECV", 0, "N") + SignalLine("b", "UINT8", "", 8) +
             "@end\r\n");
    EXPECT_EQ(0u, e.m.channels[0].firstSignal);
    // An empty range is stored with the last index one below the first. In 32-bit unsigned
    // arithmetic 0 - 1 is 0xFFFFFFFF, and last - first + 1 wraps back to a count of 0. A plain
    // loop from first up to and including last would run through the whole table instead.
    EXPECT_EQ(0xFFFFFFFFu, e.m.channels[0].lastSignal);
    uint32_t first, count;
    // GetSignalRange still succeeds for an empty channel; callers tell it apart by the count of 0.
    ASSERT_TRUE(e.m.GetSignalRange(0, &first, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(0u, e.m.runtime[0].bufferSize);
    // A frame for the empty channel decodes nothing and leaves the other channel's signal alone.
    CanFrame f = CheckedFrame(0x100, {1, 9, 9, 9, 9, 9, 9});
    e.m.OnFrame(&f);
    EXPECT_EQ(0u, e.Sig("b").valid);
    // Setting the state of a channel without signals is accepted and returns 1.
    EXPECT_EQ(1, e.m.SetChannelValid(0, 0, 0));
}

// Init is never called, so the pointers are still null when the destructor runs at the end of the
// test, and the calls below must cope with them too.
TEST(TableLayout, DestroyingAnUninitialisedEngineFreesNoTable)
{
    CChannelManager m;
    EXPECT_EQ(0u, m.channelCount);
    EXPECT_EQ(nullptr, m.channels);
    EXPECT_EQ(nullptr, m.runtime);
    EXPECT_EQ(nullptr, m.view);
    // Construction alone already sets createMode to 1, unlike the counts and pointers, which start
    // at zero.
    EXPECT_EQ(1, m.createMode);
    // Operations on an empty engine do nothing.
    CanFrame f = RecvFrame(1, {1, 2, 3});
    m.OnFrame(&f);
    m.SendPeriodic();
    m.SendSingleFrames();
    m.CheckTimeouts();
    CanFrame out;
    EXPECT_EQ(nullptr, m.NextFrame(&out));
}

}  // namespace
