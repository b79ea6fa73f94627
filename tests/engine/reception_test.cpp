// Frame reception: golden frames of the types G, S, N, M and E built by hand from the protocol's byte
// tables, the FF acknowledge, the incomplete-reception warning, time-outs and invalidation.
#include <gtest/gtest.h>

#include <cstring>

#include "os/messagesink.h"
#include "pelloran/common/debugtrace.h"
#include "pelloran/engine/commonfunc.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Feeds hand-made frames to an engine and checks what reaches the signals, the valid flags, the
// send ring and the warning queue. This configuration serves the whole fixture, with channels
// chosen to collide or to span several frames. A frame has to match a receiving channel's
// identifier and, for the types that carry one, its command. Its data then gathers in the
// channel's buffer, and only a complete set is decoded and marks the channel valid. Completed S, G
// and E channels also queue an acknowledge, which DrainSendRing takes out. Time comes from a fake
// clock, so time-outs are tested without waiting.
std::string ReceptionConfig()
{
    // The signal lengths set the number of frames: S1 has 48 bits, which fill one S frame; G1 has
    // 96 bits in three G frames of 4 bytes; M1 has 24 bytes in three M frames; E1 has 1542 bytes
    // in 257 E frames of 6 bytes; E2 has 12 bytes in two.
    return ChannelLine("S1", "18FF0010", 0x10, "18FE0010", "RECV", 1000, "S") + SignalLine("s_a", "UINT8", "", 8) +
           SignalLine("s_b", "UINT16", "", 16) + SignalLine("s_c", "UINT16", "", 16) +
           SignalLine("s_d", "UINT8", "", 8) + "@end\r\n" +
           // Same identifier and command: only reached when S1 does not take the frame.
           ChannelLine("S1twin", "18FF0010", 0x10, "18FE0010", "RECV", 1000, "S") +
           SignalLine("twin", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("G1", "18FF0020", 0x20, "18FE0020", "RECV", 500, "G") + SignalLine("g0", "UINT32", "", 32) +
           SignalLine("g1", "UINT32", "", 32) + SignalLine("g2", "UINT32", "", 32) + "@end\r\n" +
           ChannelLine("NL", "00000300", 0, "00000000", "RECV", 0, "N", "L") + SignalLine("nl_pad", "UINT8", "", 4) +
           SignalLine("nl_x", "UINT16", "", 12) + "@end\r\n" +
           ChannelLine("NB", "00000301", 0, "00000000", "RECV", 0, "N", "B") + SignalLine("nb_pad", "UINT8", "", 4) +
           SignalLine("nb_x", "UINT16", "", 12) + "@end\r\n" +
           ChannelLine("M1", "00000400", 0, "00000000", "RECV", 100, "M") + SignalLine("m_bytes", "PCHAR", "", 192) +
           "@end\r\n" +
           ChannelLine("E1", "18FF0030", 0x30, "18FE0030", "RECV", 1000, "E") +
           SignalLine("e_bytes", "PCHAR", "", 1542 * 8) + "@end\r\n" +
           ChannelLine("E2", "18FF0031", 0x31, "18FE0031", "RECV", 1000, "E") +
           SignalLine("e2_bytes", "PCHAR", "", 96) + "@end\r\n" +
           ChannelLine("Q1", "18FF0040", 0x41, "18FE0040", "RECV", 0, "S") + SignalLine("q1", "UINT8", "", 8) +
           "@end\r\n" + ChannelLine("Q2", "18FF0040", 0x42, "18FE0040", "RECV", 0, "S") +
           SignalLine("q2", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("Node", "18FF01XX", 0x50, "18FE01XX", "RECV", 5000, "S") + SignalLine("node_v", "UINT8", "", 8) +
           SignalLine("node_s", "STR", "", 40) + "@end\r\n" +
           ChannelLine("Out", "18FF0060", 0x60, "18FE0060", "SEND", 100, "S") + SignalLine("out", "UINT8", "", 8) +
           "@end\r\n";
}

// Every test gets a new engine, so no channel state carries over. The clock starts at 100000, a
// value the tests can recognise in the receive ticks.
class Reception : public ::testing::Test {
protected:
    Reception() : e(ReceptionConfig()) { UseFakeClock(e.m, 100000); }
    void Feed(const CanFrame& f) { e.m.OnFrame(&f); }
    Engine e;
};

TEST_F(Reception, SFrameStoresDecodesAndAcknowledges)
{
    // An S frame is the command, six data bytes and a checksum, the low byte of the sum of the
    // first seven: 0x10 + 1 + 2 + 3 + 4 + 5 + 6 = 0x25. Values of several bytes have the low byte
    // first, so 02 03 becomes 0x0302.
    Feed(RecvFrame(0x18FF0010, {0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x25}));
    EXPECT_EQ(0x01u, e.Sig("s_a").value);
    EXPECT_EQ(0x0302u, e.Sig("s_b").value);
    EXPECT_EQ(0x0504u, e.Sig("s_c").value);
    EXPECT_EQ(0x06u, e.Sig("s_d").value);
    EXPECT_EQ(1u, e.Sig("s_d").valid);
    EXPECT_EQ(1, e.Ch("S1").valid);
    EXPECT_EQ(0u, e.Sig("twin").valid) << "a frame feeds one channel";
    EXPECT_EQ(100000u, e.m.runtime[e.m.FindChannel("S1")].lastRecvTick);

    std::vector<CanFrame> sent = DrainSendRing();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0x28, sent[0].info);
    EXPECT_EQ("10 00 FE 18", Hex(sent[0].id, 4)) << "request identifier, least significant byte first";
    // The acknowledge holds FF, the command, the number of frames with the high byte first, three
    // zero bytes and the checksum. Here 0xFF + 0x10 + 0x01 = 0x110, of which 10 is kept.
    EXPECT_EQ("FF 10 00 01 00 00 00 10", Hex(sent[0].data, 8));
}

// The correct sum is 0x25, so 0x26 must fail. S1twin has the same identifier and command, and
// checking it shows that a rejected frame is not offered to the next matching channel.
TEST_F(Reception, SFrameWithAWrongChecksumIsDroppedForEveryChannel)
{
    Feed(RecvFrame(0x18FF0010, {0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x26}));
    EXPECT_EQ(0u, e.Sig("s_a").valid);
    EXPECT_EQ(0u, e.Sig("twin").valid);
    EXPECT_EQ(0, e.Ch("S1").valid);
    EXPECT_TRUE(DrainSendRing().empty());
}

TEST_F(Reception, GChannelOfThreeFramesInAnyOrder)
{
    // A G frame is the command, a two-byte frame index, four data bytes and the checksum. In the
    // second frame the sum is 0x1DB, so the last byte is 0xDB.
    const CanFrame frames[3] = {
        RecvFrame(0x18FF0020, {0x20, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0xCA}),
        RecvFrame(0x18FF0020, {0x20, 0x00, 0x01, 0x55, 0x66, 0x77, 0x88, 0xDB}),
        RecvFrame(0x18FF0020, {0x20, 0x00, 0x02, 0x99, 0xAA, 0xBB, 0xCC, 0xEC}),
    };
    // A -1 ends a shorter order. Each order begins with frame 0, since index 0 starts a new
    // sequence. The third one repeats frame 1: if a repeat were counted, three frames would seem
    // to complete the channel before frame 2 arrived.
    const int orders[][4] = {{0, 1, 2, -1}, {0, 2, 1, -1}, {0, 1, 1, 2}};
    for (const auto& order : orders) {
        for (int k = 0; k < 4 && order[k] >= 0; ++k) {
            EXPECT_EQ(0, e.Ch("G1").valid) << "complete only after the last missing frame";
            Feed(frames[order[k]]);
        }
        EXPECT_EQ(1, e.Ch("G1").valid);
        EXPECT_EQ(0x44332211u, e.Sig("g0").value);
        EXPECT_EQ(0x88776655u, e.Sig("g1").value);
        EXPECT_EQ(0xCCBBAA99u, e.Sig("g2").value);
        std::vector<CanFrame> sent = DrainSendRing();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ("20 00 FE 18", Hex(sent[0].id, 4));
        // The count is 3 for the three different frames, also in the order that feeds four.
        EXPECT_EQ("FF 20 00 03 00 00 00 22", Hex(sent[0].data, 8));
        // Clears the values and the valid flag, so that the next order has to complete the channel
        // again and cannot pass on old results.
        e.m.SetChannelValid(e.m.FindChannel("G1"), 0, 0);
    }
}

// A frame with index 0 that arrives while the channel is still incomplete counts as a restart. The
// very first one counts too, so 20 of them stay silent and the 21st queues the warning.
TEST_F(Reception, IncompleteGSequencesAreWarnedOnceAtThe21stRestart)
{
    CanFrame first = RecvFrame(0x18FF0020, {0x20, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0xCA});
    std::vector<std::string> warnings;
    for (int i = 1; i <= 20; ++i)
        Feed(first);
    e.m.TakeIncompleteWarnings(warnings);
    EXPECT_TRUE(warnings.empty());
    Feed(first);
    e.m.TakeIncompleteWarnings(warnings);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("通道：G1 收到的帧数据不全，请核对下位机发送的报文！", warnings[0]);
    for (int i = 1; i <= 20; ++i)
        Feed(first);
    e.m.TakeIncompleteWarnings(warnings);
    // TakeIncompleteWarnings appends to the vector without clearing it, so a size that stays at 1
    // means that nothing new was queued by these 20 restarts.
    EXPECT_EQ(1u, warnings.size()) << "the count starts again from 0";

    // The GUI thread shows the queued warning, outside the engine's lock.
    Feed(first);
    // This restart is the 21st since the last warning, so exactly one warning is waiting. The sink
    // records the message so that the test can compare its text.
    os::RecordingSink sink;
    e.m.ShowIncompleteWarnings();
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ(warnings[0], sink.Messages()[0].text);
    // Showing the warnings also empties the queue, so a second call adds no message.
    e.m.ShowIncompleteWarnings();
    EXPECT_EQ(1u, sink.Messages().size());
}

// Frame 1 is never sent, so the channel stays incomplete throughout. The frame with the last index
// still sets the count back to 0, and the 40 restarts, 20 before it and 20 after, never reach 21
// in a row.
TEST_F(Reception, LastFrameResetsTheRestartCount)
{
    const CanFrame f0 = RecvFrame(0x18FF0020, {0x20, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0xCA});
    const CanFrame f2 = RecvFrame(0x18FF0020, {0x20, 0x00, 0x02, 0x99, 0xAA, 0xBB, 0xCC, 0xEC});
    for (int i = 0; i < 20; ++i)
        Feed(f0);
    Feed(f2);
    for (int i = 0; i < 20; ++i)
        Feed(f0);
    std::vector<std::string> warnings;
    e.m.TakeIncompleteWarnings(warnings);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Reception, SuppressedWarningIsNeverQueued)
{
    // The setting line goes ahead of the channel lines and is written as byte escapes, so its
    // bytes do not depend on the encoding of the source file.
    Engine quiet(";\xC6\xC1\xB1\xCE\xCD\xA8\xB5\xC0\xCA\xFD\xBE\xDD\xBD\xD3\xCA\xD5\xB2\xBB\xC8\xAB\xCC\xE1\xCA\xBE:,"
                 "\xCA\xC7,\r\n" +
                 ReceptionConfig());
    CanFrame first = RecvFrame(0x18FF0020, {0x20, 0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0xCA});
    // 100 restarts would be enough for four warnings at one for every 21.
    for (int i = 0; i < 100; ++i)
        quiet.m.OnFrame(&first);
    std::vector<std::string> warnings;
    quiet.m.TakeIncompleteWarnings(warnings);
    EXPECT_TRUE(warnings.empty());
}

// Both channels get the same two bytes, AB CD, and split them into 4 and 12 bits. With L the bytes
// form 0xCDAB, so the upper 12 bits are 0xCDA. With B the remaining nibble A of the first byte
// comes first and CD follows, giving 0xACD.
TEST_F(Reception, NFramesDecodeInBothByteOrders)
{
    Feed(RecvFrame(0x300, {0xAB, 0xCD}));
    Feed(RecvFrame(0x301, {0xAB, 0xCD}));
    EXPECT_EQ(0xBu, e.Sig("nl_pad").value);
    EXPECT_EQ(0xCDAu, e.Sig("nl_x").value) << "L: bits 4..7 of AB are the low nibble";
    EXPECT_EQ(0xBu, e.Sig("nb_pad").value);
    EXPECT_EQ(0xACDu, e.Sig("nb_x").value) << "B: the run from byte 0 forms the top bits";
    EXPECT_EQ(1, e.Ch("NL").valid);
    EXPECT_TRUE(DrainSendRing().empty()) << "N channels are not acknowledged";
    Feed(RecvFrame(0x300, {0x00, 0x10}));
    EXPECT_EQ(0x100u, e.Sig("nl_x").value) << "every single N frame is complete";
}

// An M frame has no command or checksum. Its first byte is its position, counted from 1, and all
// eight bytes are stored, so position 3 goes to bytes 16 to 23 of the buffer.
TEST_F(Reception, MFramesAreReorderedByTheirFirstByte)
{
    Feed(RecvFrame(0x400, {3, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}));
    Feed(RecvFrame(0x400, {3, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));  // a repeat is ignored
    Feed(RecvFrame(0x400, {1, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}));
    EXPECT_EQ(0, e.Ch("M1").valid);
    Feed(RecvFrame(0x400, {2, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}));
    EXPECT_EQ(1, e.Ch("M1").valid);
    // The value of a text signal is an offset into the data area, not the text itself.
    const uint8_t* d = e.m.dataArea + e.Sig("m_bytes").value;
    // The position bytes 01, 02 and 03 are part of the decoded data, and the EE bytes of the
    // repeated frame have not replaced the first copy.
    EXPECT_EQ("01 11 12 13 14 15 16 17 02 21 22 23 24 25 26 27 03 31 32 33 34 35 36 37", Hex(d, 24));
    EXPECT_TRUE(DrainSendRing().empty()) << "M channels are not acknowledged";
}

// The index in an E frame is one byte, so 257 frames only fit if the engine counts pages: the
// frame number is page * 256 + index. Without that, the last frame, whose index is 0 again, would
// look like the start of a new sequence.
TEST_F(Reception, EChannelOf257FramesCountsPages)
{
    auto frame = [](uint32_t n) {
        CanFrame f = RecvFrame(0x18FF0030, {0x30, (uint8_t)(n % 256)});
        // Fills each data byte with its own position in the message, modulo 256, so the comparison
        // below finds any frame stored in the wrong place.
        for (int k = 0; k < 6; ++k)
            f.data[2 + k] = (uint8_t)(n * 6 + (uint32_t)k);
        return f;
    };
    for (uint32_t n = 0; n < 256; ++n)
        Feed(frame(n));
    EXPECT_EQ(0, e.Ch("E1").valid);
    // After index 255 the page counter has already moved to 1, before the next frame arrives.
    EXPECT_EQ(1, e.m.runtime[e.m.FindChannel("E1")].pageCounter);
    Feed(frame(256));  // index 0 on page 1
    EXPECT_EQ(1, e.Ch("E1").valid);
    EXPECT_EQ(0, e.m.runtime[e.m.FindChannel("E1")].pageCounter) << "the page counter is 0 again";
    const uint8_t* d = e.m.dataArea + e.Sig("e_bytes").value;
    bool same = true;
    for (uint32_t p = 0; p < 1542; ++p)
        same = same && d[p] == (uint8_t)p;
    EXPECT_TRUE(same);
    std::vector<CanFrame> sent = DrainSendRing();
    ASSERT_EQ(1u, sent.size());
    // 257 is 0x0101, so both bytes of the frame count are 01 here. The checksum is the low byte of
    // 0xFF + 0x30 + 1 + 1 = 0x131.
    EXPECT_EQ("FF 30 01 01 00 00 00 31", Hex(sent[0].data, 8));
}

TEST_F(Reception, EFramesBeyondTheBufferAreNotStored)
{
    // E2 holds 12 bytes (two frames): a frame at index 5 lies beyond and changes nothing.
    Feed(RecvFrame(0x18FF0031, {0x31, 0x05, 9, 9, 9, 9, 9, 9}));
    // Index 5 would start at byte 5 * 6 = 30, beyond the 12-byte buffer. The byte count has to
    // stay at 0, or the two real frames that follow would complete the channel at the wrong
    // moment.
    EXPECT_EQ(0u, e.m.runtime[e.m.FindChannel("E2")].bytesReceived);
    Feed(RecvFrame(0x18FF0031, {0x31, 0x00, 1, 2, 3, 4, 5, 6}));
    Feed(RecvFrame(0x18FF0031, {0x31, 0x01, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(1, e.Ch("E2").valid);
    EXPECT_EQ("01 02 03 04 05 06 07 08 09 0A 0B 0C", Hex(e.m.dataArea + e.Sig("e2_bytes").value, 12));
}

std::vector<std::string> g_traces;
void KeepTrace(const char* text)
{
    // The text is copied into a string, so the pointer is not needed after the call returns.
    g_traces.push_back(text);
}

TEST_F(Reception, EveryStoredEFrameLeavesTheDebugTrace)
{
    // The list is global and outlives the fixture, so entries from an earlier run have to be
    // removed first.
    g_traces.clear();
    SetDebugTraceSink(KeepTrace);
    Feed(RecvFrame(0x18FF0031, {0x31, 0x00, 1, 2, 3, 4, 5, 6}));
    Feed(RecvFrame(0x18FF0031, {0x31, 0x05, 9, 9, 9, 9, 9, 9}));  // beyond the buffer: not stored
    Feed(RecvFrame(0x18FF0031, {0x31, 0x00, 1, 2, 3, 4, 5, 6}));  // a new sequence
    Feed(RecvFrame(0x18FF0031, {0x31, 0x01, 7, 8, 9, 10, 11, 12}));
    Feed(RecvFrame(0x18FF0010, {0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x25}));  // S: no trace
    // The sink is not tied to this engine. Left in place, it would go on collecting traces from
    // the E frames of later tests.
    SetDebugTraceSink(nullptr);
    // Each entry gives the frame index and the bytes gathered so far. The second index 0 starts
    // the sequence again, so its total is 6 and not 12, and the frame beyond the buffer leaves no
    // entry.
    std::vector<std::string> expected = {"Datapoint：0 ----CurRecvSendDataLen: 6\n",
                                         "Datapoint：0 ----CurRecvSendDataLen: 6\n",
                                         "Datapoint：1 ----CurRecvSendDataLen: 12\n"};
    EXPECT_EQ(expected, g_traces);
    EXPECT_EQ(1, e.Ch("E2").valid);
}

// E channels warn sooner than G channels: ten restarts stay silent and the eleventh queues the
// warning.
TEST_F(Reception, IncompleteESequencesAreWarnedAtThe11thRestart)
{
    CanFrame first = RecvFrame(0x18FF0031, {0x31, 0x00, 1, 2, 3, 4, 5, 6});
    std::vector<std::string> warnings;
    for (int i = 0; i < 10; ++i)
        Feed(first);
    e.m.TakeIncompleteWarnings(warnings);
    EXPECT_TRUE(warnings.empty());
    Feed(first);
    e.m.TakeIncompleteWarnings(warnings);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("通道：E2 收到的帧数据不全，请核对下位机发送的报文！", warnings[0]);
}

TEST_F(Reception, SameIdentifierDifferentCommands)
{
    // Q1 stands before Q2 in the table with the same identifier, so this frame has to pass over Q1
    // because of its command alone.
    Feed(CheckedFrame(0x18FF0040, {0x42, 0x77}));
    EXPECT_EQ(0u, e.Sig("q1").valid);
    EXPECT_EQ(0x77u, e.Sig("q2").value);
    Feed(CheckedFrame(0x18FF0040, {0x41, 0x66}));
    EXPECT_EQ(0x66u, e.Sig("q1").value);
    Feed(CheckedFrame(0x18FF0040, {0x43, 0x55}));  // no channel has this command
    EXPECT_EQ(0x66u, e.Sig("q1").value);
    EXPECT_EQ(0x77u, e.Sig("q2").value);
}

// The XX in the identifiers of this channel leaves the low byte open. A frame from 0x18FF0105
// therefore matches 18FF01XX, while 0x18FF0205 differs in a byte that is still compared.
TEST_F(Reception, NodeAddressedChannelsMatchUnderTheMask)
{
    e.m.SetNodeAddress(0x05);
    Feed(CheckedFrame(0x18FF0105, {0x50, 0x42, 'H', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(0x42u, e.Sig("node_v").value);
    // The string is built with an explicit length of 5 because the text fills all 40 bits of the
    // signal and has no terminating zero of its own.
    EXPECT_EQ("Hello", std::string((const char*)e.m.dataArea + e.Sig("node_s").value, 5));
    Feed(CheckedFrame(0x18FF0205, {0x50, 0x43}));  // another identifier above the masked byte
    EXPECT_EQ(0x42u, e.Sig("node_v").value);
    std::vector<CanFrame> sent = DrainSendRing();
    ASSERT_EQ(1u, sent.size());
    // The request identifier 18FE01XX takes the node address 0x05 in its open byte and becomes
    // 18FE0105, sent with the low byte first.
    EXPECT_EQ("05 01 FE 18", Hex(sent[0].id, 4)) << "the acknowledge carries the node address";
    EXPECT_EQ(0, e.Ch("Out").valid);
}

// The first frame carries the identifier and command of Out, which is a SEND channel. The second
// uses the command of S1 under an unknown identifier, so a matching command alone is not enough.
TEST_F(Reception, SendChannelsAndUnknownIdentifiersTakeNoFrames)
{
    Feed(CheckedFrame(0x18FF0060, {0x60, 0x12}));
    Feed(CheckedFrame(0x12345678, {0x10, 0x12}));
    EXPECT_EQ(0u, e.Sig("out").valid);
    EXPECT_EQ(0u, e.Sig("out").value);
    // A null frame is accepted and ignored.
    e.m.OnFrame(nullptr);
}

TEST_F(Reception, SilentChannelsTimeOut)
{
    struct Case {
        const char* channel;
        CanFrame frame;
        uint32_t timeout;
        const char* signal;
    };
    // The limit depends on the channel's period but is not a fixed multiple of it: S1 with 1000 ms
    // times out after 20 periods, and Node with 5000 ms after 10.
    const Case cases[] = {
        {"S1", RecvFrame(0x18FF0010, {0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x25}), 20000, "s_b"},
        {"Node", CheckedFrame(0x18FF0101, {0x50, 7, 'a', 'b', 'c', 'd', 'e'}), 50000, "node_v"},
    };
    for (const Case& c : cases) {
        g_fakeNow = 200000;
        Feed(c.frame);
        ASSERT_EQ(1, e.Ch(c.channel).valid) << c.channel;
        // One tick before the limit the channel must still be valid, and at exactly the limit it
        // must not be, so the comparison includes the limit itself.
        g_fakeNow = 200000 + c.timeout - 1;
        e.m.CheckTimeouts();
        EXPECT_EQ(1, e.Ch(c.channel).valid) << c.channel;
        g_fakeNow = 200000 + c.timeout;
        e.m.CheckTimeouts();
        EXPECT_EQ(0, e.Ch(c.channel).valid) << c.channel;
        EXPECT_EQ(0u, e.Sig(c.signal).value) << c.channel;
        EXPECT_EQ(0u, e.Sig(c.signal).valid) << c.channel;
    }
    // The clearing writes to the data area and leaves the signal's value alone, since that is the
    // offset needed to find the text again.
    EXPECT_EQ(std::string(5, '\0'), std::string((const char*)e.m.dataArea + e.Sig("node_s").value, 5))
        << "text values are cleared too";
    // A channel never received stays untouched.
    EXPECT_EQ(0, e.Ch("G1").valid);
}

TEST_F(Reception, SetChannelValidFillsEveryValue)
{
    int node = e.m.FindChannel("Node");
    EXPECT_EQ(1, e.m.SetChannelValid(node, 0xAB, 1));
    // The fill byte is repeated over the whole 32-bit value, although node_v has only 8 bits. The
    // length of the signal is not applied here.
    EXPECT_EQ(0xABABABABu, e.Sig("node_v").value);
    EXPECT_EQ("AB AB AB AB AB", Hex(e.m.dataArea + e.Sig("node_s").value, 5));
    EXPECT_EQ(1u, e.Sig("node_s").valid);
    EXPECT_EQ(1, e.Ch("Node").valid);
    // The result is 1 even for an index that does not exist, so callers cannot use it to learn
    // whether a channel was changed.
    EXPECT_EQ(1, e.m.SetChannelValid(9999, 0, 0)) << "an index out of range changes nothing";
}

}  // namespace
