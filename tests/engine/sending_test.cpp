// Frame sending: periodic requests (FE), data frames of enabled sending channels by type, the send-now
// byte of the control block, and the period test across the wrap of the tick counter.
#include <gtest/gtest.h>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/common/tickcount.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Checks which frames the engine puts in its send ring, when, and with which bytes. One
// configuration holds receiving and sending channels of several types and periods; the fixture
// loads it into an Engine, sets the fake clock to 10000 and the node address to 5, and switches
// the channels off. A test enables the channels it needs, moves g_fakeNow and usually calls Pass,
// which runs both send passes and empties the ring, so a result holds the frames of that pass
// alone. The last test checks the period arithmetic without an engine.
std::string SendingConfig()
{
    return ChannelLine("Req", "18FF00XX", 0x21, "18FE0000", "RECV", 1000, "G") + SignalLine("r", "UINT32", "", 32) +
           "@end\r\n" + ChannelLine("Never", "18FF0100", 0x22, "18FE0100", "RECV", 2, "G") +
           SignalLine("never", "UINT32", "", 32) + "@end\r\n" +
           ChannelLine("EveryPass", "18FF0200", 0x23, "18FE0200", "RECV", 0, "S") +
           SignalLine("every", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("ReqN", "18FF0300", 0x24, "18FE0300", "RECV", 100, "N") + SignalLine("reqn", "UINT8", "", 8) +
           "@end\r\n" +
           ChannelLine("SendS", "18FF1000", 0x31, "00000000", "SEND", 100, "S") + SignalLine("sa", "UINT8", "", 8) +
           SignalLine("sb", "UINT16", "", 16) + SignalLine("sc", "INT8", "", 8) + "@end\r\n" +
           ChannelLine("SendS2", "18FF1001", 0x32, "00000000", "SEND", 100, "S") +
           SignalLine("wide", "PCHAR", "", 56) + "@end\r\n" +
           ChannelLine("SendG", "18FF10XX", 0x33, "00000000", "SEND", 200, "G") + SignalLine("ga", "UINT32", "", 32) +
           SignalLine("gb", "UINT32", "", 32) + SignalLine("gc", "UINT32", "", 32) + "@end\r\n" +
           ChannelLine("SendE", "18FF1100", 0x34, "00000000", "SEND", 1000, "E") +
           SignalLine("ebytes", "PCHAR", "", 1542 * 8) + "@end\r\n" +
           ChannelLine("SendN", "000005XX", 0, "00000000", "SEND", 50, "N", "B") + SignalLine("na", "UINT16", "", 16) +
           SignalLine("nb", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("SendM", "18FF1200", 0x35, "00000000", "SEND", 10, "M") + SignalLine("ma", "UINT8", "", 8) +
           "@end\r\n" + ChannelLine("Never0", "18FF1300", 0x36, "00000000", "SEND", 0, "S") +
           SignalLine("n0", "UINT8", "", 8) + "@end\r\n";
}

class Sending : public ::testing::Test {
protected:
    Sending() : e(SendingConfig())
    {
        UseFakeClock(e.m, 10000);
        e.m.SetNodeAddress(5);
        // Clears whatever the configuration switched on, so a frame in a result can only come from
        // a channel that the test enabled itself.
        for (uint32_t i = 0; i < e.m.channelCount; ++i)
            e.m.channels[i].sendEnable = 0;
    }
    // The name has to be one from SendingConfig: FindChannel's result is used as an index without
    // a check, and it is negative for an unknown name.
    void Enable(const char* name) { e.m.channels[e.m.FindChannel(name)].sendEnable = 1; }
    std::vector<CanFrame> Pass()
    {
        // SendPeriodic runs first, so N frames, which only SendSingleFrames sends, stand last in
        // the result.
        e.m.SendPeriodic();
        e.m.SendSingleFrames();
        return DrainSendRing();
    }
    Engine e;
};

TEST_F(Sending, RequestIsArmedThenSentEveryPeriod)
{
    Enable("Req");
    // Never has a period of only 2 ticks, yet the counts below hold over 2000 ticks: a request
    // with so short a period is not sent.
    Enable("Never");
    EXPECT_TRUE(Pass().empty()) << "the first pass arms the request";
    g_fakeNow = 10999;
    EXPECT_TRUE(Pass().empty());
    g_fakeNow = 11000;
    std::vector<CanFrame> sent = Pass();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0x28, sent[0].info);
    EXPECT_EQ("05 00 FE 18", Hex(sent[0].id, 4)) << "node address in the low byte";
    // Byte 1 is the channel's 0x21. The last byte is the sum of the first seven modulo 256: FE +
    // 21 + FF + FF + 02 = 31F, so 1F.
    EXPECT_EQ("FE 21 FF FF 02 00 00 1F", Hex(sent[0].data, 8));
    // The period restarts at the send, so the next request is due at 11000 + 1000 = 12000 and
    // 11999 is one tick short.
    g_fakeNow = 11999;
    EXPECT_TRUE(Pass().empty());
    g_fakeNow = 12000;
    EXPECT_EQ(1u, Pass().size());
}

TEST_F(Sending, RequestsOnlyForCommandTypesAndEveryPassForPeriodZero)
{
    Enable("EveryPass");
    Enable("ReqN");
    // Even with period 0 the first pass only arms the request; after that each pass sends one,
    // although the clock stands still.
    EXPECT_TRUE(Pass().empty());
    for (int i = 0; i < 3; ++i) {
        std::vector<CanFrame> sent = Pass();
        ASSERT_EQ(1u, sent.size()) << "N channels are never requested";
        EXPECT_EQ(0x23, sent[0].data[1]);
    }
}

TEST_F(Sending, SChannelGoesOutAtOnceThenEveryPeriod)
{
    Enable("SendS");
    CChannelManager& m = e.m;
    m.signals[m.FindSignal("sa")].value = 0x12;
    m.signals[m.FindSignal("sb")].value = 0x3456;
    m.signals[m.FindSignal("sc")].value = 0xFE;
    // Unlike a request, a data frame needs no arming pass: it leaves at 10000 and is due again at
    // 10100.
    std::vector<CanFrame> sent = Pass();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("00 10 FF 18", Hex(sent[0].id, 4));
    // sb goes out low byte first, 56 then 34, and unused bytes are zero. Sum: 31 + 12 + 56 + 34 +
    // FE = 1CB, which leaves CB.
    EXPECT_EQ("31 12 56 34 FE 00 00 CB", Hex(sent[0].data, 8));
    EXPECT_EQ(1u, e.Sig("sa").valid) << "encoded signals are marked valid";
    g_fakeNow = 10099;
    EXPECT_TRUE(Pass().empty());
    g_fakeNow = 10100;
    EXPECT_EQ(1u, Pass().size());
}

TEST_F(Sending, SChannelWiderThanOneFrameSendsItsFirstSixBytes)
{
    Enable("SendS2");
    CChannelManager& m = e.m;
    // For a PCHAR signal, value is an offset into dataArea and not the data itself.
    uint8_t* d = m.dataArea + m.signals[m.FindSignal("wide")].value;
    for (int i = 0; i < 7; ++i)
        d[i] = (uint8_t)(0xA1 + i);
    std::vector<CanFrame> sent = Pass();
    ASSERT_EQ(1u, sent.size());
    // Byte 0 is the channel's 0x32 and byte 7 the sum, which leaves room for A1 to A6; A7 does not
    // get a second frame.
    EXPECT_EQ("32 A1 A2 A3 A4 A5 A6 07", Hex(sent[0].data, 8));
}

TEST_F(Sending, GChannelSendsItsFramesInOrder)
{
    Enable("SendG");
    CChannelManager& m = e.m;
    m.signals[m.FindSignal("ga")].value = 0x44332211;
    m.signals[m.FindSignal("gb")].value = 0x88776655;
    m.signals[m.FindSignal("gc")].value = 0xCCBBAA99;
    std::vector<CanFrame> sent = Pass();
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ("05 10 FF 18", Hex(sent[0].id, 4));
    // Byte 2 counts the frames from 0 and four data bytes follow, so 96 bits need three frames.
    // Sum of the first: 33 + 11 + 22 + 33 + 44 = DD.
    EXPECT_EQ("33 00 00 11 22 33 44 DD", Hex(sent[0].data, 8));
    EXPECT_EQ("33 00 01 55 66 77 88 EE", Hex(sent[1].data, 8));
    EXPECT_EQ("33 00 02 99 AA BB CC FF", Hex(sent[2].data, 8));
}

TEST_F(Sending, EChannelSends257FramesNumberedModulo256)
{
    Enable("SendE");
    std::vector<CanFrame> sent = Pass();
    // 1542 bytes at six per frame make 257 frames. The number has one byte, so frame 255 carries
    // FF and frame 256 carries 00 again.
    ASSERT_EQ(257u, sent.size());
    for (uint32_t n = 0; n < 257; ++n) {
        EXPECT_EQ(0x34, sent[n].data[0]);
        EXPECT_EQ((uint8_t)n, sent[n].data[1]);
    }
}

TEST_F(Sending, NChannelKeepsItsIdentifierAndSendsByItsOwnPass)
{
    Enable("SendN");
    CChannelManager& m = e.m;
    m.signals[m.FindSignal("na")].value = 0x1234;
    m.signals[m.FindSignal("nb")].value = 0x56;
    m.SendPeriodic();
    EXPECT_TRUE(DrainSendRing().empty()) << "N channels go out only from SendSingleFrames";
    m.SendSingleFrames();
    std::vector<CanFrame> sent = DrainSendRing();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("00 05 00 00", Hex(sent[0].id, 4)) << "no node address for N frames";
    EXPECT_EQ("12 34 56 00 00 00 00 00", Hex(sent[0].data, 8)) << "B order: most significant first";
    g_fakeNow = 10049;
    EXPECT_TRUE(Pass().empty());
    g_fakeNow = 10050;
    EXPECT_EQ(1u, Pass().size());
}

TEST_F(Sending, MChannelsAndPeriodZeroAreNeverSent)
{
    Enable("SendM");
    Enable("Never0");
    for (int i = 0; i < 3; ++i) {
        // Each step is far beyond SendM's period of 10, so the silence comes from the type M and
        // the period 0, not from a wait.
        g_fakeNow += 1000;
        EXPECT_TRUE(Pass().empty());
    }
}

TEST_F(Sending, SendNowByteSendsEverythingEnabledAtOnce)
{
    Enable("Req");
    Enable("SendS");
    Enable("SendG");
    Enable("SendN");
    e.m.controlBlock->sendNow = 1;
    std::vector<CanFrame> sent = Pass();
    // Request (not armed, not armed by this), S, three G frames, and N by its own period.
    ASSERT_EQ(6u, sent.size());
    EXPECT_EQ(0xFE, sent[0].data[0]);
    EXPECT_EQ(0x31, sent[1].data[0]);
    EXPECT_EQ(0x33, sent[2].data[0]);
    // The pass clears the byte, so one write gives one burst. The request is still unarmed, which
    // is why the next pass does not send it.
    EXPECT_EQ(0, e.m.controlBlock->sendNow);
    EXPECT_EQ(0, e.m.requestArmed[e.m.FindChannel("Req")]);
    g_fakeNow += 1;
    EXPECT_TRUE(Pass().empty()) << "everything went out a moment ago";
}

TEST_F(Sending, DisabledChannelsStaySilent)
{
    for (int i = 0; i < 3; ++i) {
        // 5000 ticks exceed the longest period in the configuration, 1000, so only sendEnable can
        // hold the channels back.
        g_fakeNow += 5000;
        EXPECT_TRUE(Pass().empty());
    }
}

TEST_F(Sending, NextFrameRunsThePassesAndFindsItsOwnRingEmpty)
{
    Enable("SendS");
    CanFrame f;
    // The frame that this call causes lies in the send ring, from which NextFrame does not read;
    // the count below shows that the passes ran.
    EXPECT_EQ(nullptr, e.m.NextFrame(&f));
    EXPECT_EQ(1u, DrainSendRing().size());
}

TEST(PeriodElapsed, WindowModulo2To32)
{
    struct Case {
        uint32_t start, now, period;
        int want;
    };
    // The elapsed time is now - start modulo 2^32. From FFFFFF00 to 16 that is 272, short of 512;
    // to 256 it is exactly 512, which counts as elapsed. A now one tick before start gives
    // FFFFFFFF, so it counts as elapsed too.
    const Case cases[] = {
        {1000, 1999, 1000, 0},       {1000, 2000, 1000, 1},       {1000, 999, 1000, 1},
        {5, 5, 0, 1},                {0xFFFFFF00u, 16, 512, 0},  {0xFFFFFF00u, 256, 512, 1},
        {0xFFFFFF00u, 0xFFFFFF00u, 512, 0}, {0xFFFFFF00u, 0xFFFFFEFFu, 512, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, IsPeriodElapsed(c.start, c.now, c.period)) << c.start << " " << c.now << " " << c.period;
    // The unsigned difference stays small even if the counter wraps between the two calls.
    uint32_t a = TickNow();
    EXPECT_LT(TickNow() - a, 1000u);
}

}  // namespace
