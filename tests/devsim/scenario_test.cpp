// Scenarios: value sources, the bms device's behaviour on its bus, and the messages for bad lines.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "tools/devsim/bmsdevice.h"
#include "tools/devsim/framecodec.h"
#include "tools/devsim/simulator.h"
#include "tests/devsim/testfiles.h"
#include "tools/devsim/valuesource.h"
#include "tools/devsim/words.h"

namespace {

// The order of the channels matters: BuildPayload takes their index, so 0 is Pack, 1 Cells, 2
// Relays, 3 Write, 4 Readback, 5 Enable and 6 Rtc. Add new channels at the end. The number after
// the identifier is the command that requests and writes carry, and XX gives way to the device
// address.
const char kConfig[] =
    ";CH,Pack,1810F4XX,1,1800F4XX,RECV,1000,G,B,0,0,3,ENABLE,\n"
    "@V,DEC,,16,UINT16,0.1,0,0,TRUE,,\n"
    "@I,DEC,,16,INT16,0.1,0,0,TRUE,,\n"
    "@Name,DEC,,32,STR,1,0,\"ab\",FALSE,,\n"
    "@end\n"
    ";CH,Cells,1811F4XX,2,1800F4XX,RECV,1000,E,B,0,0,3,ENABLE,\n"
    "@Cell1,DEC,,16,UINT16,0.001,0,0,TRUE,,\n"
    "@Cell2,DEC,,16,UINT16,0.001,0,0,TRUE,,\n"
    "@Cell3,DEC,,16,UINT16,0.001,0,0,TRUE,,\n"
    "@end\n"
    ";CH,Relays,1814F4XX,0,1800F4XX,RECV,500,N,L,0,0,1,ENABLE,\n"
    "@Relay1,DEC,,1,UINT8,1,0,1,TRUE,,\n"
    "@end\n"
    ";CH,Write,1820F4XX,134,1800F4XX,SEND,200,S,B,0,0,1,DISABLE,\n"
    "@Setpoint,DEC,,16,UINT16,0.1,0,0,FALSE,,\n"
    "@Other,DEC,,16,UINT16,0.1,0,0,FALSE,,\n"
    "@end\n"
    ";CH,Readback,1815F4XX,6,1800F4XX,RECV,1000,S,B,0,0,1,ENABLE,\n"
    "@Limit,DEC,,16,UINT16,0.1,0,0,TRUE,,\n"
    "@Limit2,DEC,,16,UINT16,0.1,0,0,TRUE,,\n"
    "@end\n"
    ";CH,Enable,1821F4XX,135,1800F4XX,SEND,200,S,B,0,0,1,DISABLE,\n"
    "@WriteEnable,DEC,,8,UINT8,1,0,0,FALSE,,\n"
    "@end\n"
    ";CH,Rtc,1816F4XX,7,1800F4XX,RECV,1000,S,B,0,0,1,ENABLE,\n"
    "@RtcNow,DEC,,32,UINT32,1,0,0,TRUE,,\n"
    "@end\n";

// Keeps what the device sends and reports, in order. Nothing empties the lists by itself, so a
// test that looks at a later step clears them or remembers the size.
struct FakeBus : CDeviceBus {
    std::vector<BusFrame> frames;
    std::vector<std::string> events;
    void Send(const BusFrame& f) override { frames.push_back(f); }
    void Event(const std::string& text) override { events.push_back(text); }
};

// Parses the text from its first word and asks for the value at t seconds. k is the position among
// several signals set by one line, which "each" multiplies. EXPECT is used because ASSERT needs a
// function that returns void.
double Evaluate(const std::string& text, double t, uint32_t k = 0)
{
    std::vector<std::string> w;
    std::string error;
    EXPECT_TRUE(words::Split(text, &w, &error));
    CValueSource s;
    EXPECT_TRUE(CValueSource::Parse(w, 0, &s, &error)) << text << ": " << error;
    CRandom random;
    return s.Value(t, k, random);
}

TEST(ValueSource, Shapes)
{
    // Some expected values traced: the ramp starts over after 10 s, so 12.5 s reads like 2.5 s.
    // The triangle is on its way down at 7.5 s. The bits change every 0.5 s, so 1.6 s is slot 3,
    // which is the first value again. With a repeat of 30 s, 41 s reads like 11 s. Before the
    // first step its value already holds.
    struct Case {
        const char* text;
        double t;
        uint32_t k;
        double expected;
    } cases[] = {
        {"12.5", 99, 0, 12.5},
        {"const -3", 0, 0, -3},
        {"ramp 0 10 10s", 2.5, 0, 2.5},
        {"ramp 0 10 10s", 12.5, 0, 2.5},
        {"triangle 0 10 10s", 7.5, 0, 5},
        {"sine 100 10 4s", 1, 0, 110},
        {"sine 100 10 4s 90", 0, 0, 110},
        {"bits 0x1 0b10 4 every 500ms", 1.2, 0, 4},
        {"bits 0x1 0b10 4 every 500ms", 1.6, 0, 1},
        {"steps 0s 1 10s 2 20s 3", 15, 0, 2},
        {"steps 0s 1 10s 2 20s 3", 99, 0, 3},
        {"steps 1s 1 10s 2 repeat 30s", 41, 0, 2},
        {"steps 5s 7 10s 2", 0, 0, 7},
        {"3.3 each 0.01", 0, 2, 3.32},
        {"ramp 0 1 1min", 30, 0, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, Evaluate(c.text, c.t, c.k), 1e-9) << c.text << " at " << c.t;
}

// The fraction of .75 tells cutting off from rounding, which would give 1700000001.
double FixedWallClock()
{
    return 1700000000.75;
}

TEST(ValueSource, ClockGivesTheWholeSecondsOfTheComputersTime)
{
    CValueSource::SetWallClock(FixedWallClock);
    EXPECT_EQ(1700000000.0, Evaluate("clock", 5));
    // The clock can be combined with "each": 1700000000 plus 2 times 1. The scenario time of 5 s
    // plays no part.
    EXPECT_EQ(1700000002.0, Evaluate("clock each 1", 5, 2));
    // The clock is set for the whole class, not for one source, so it has to go back to the real
    // time or later tests would see the fixed one.
    CValueSource::SetWallClock(nullptr);
    // Reading the time before and after brackets the value, so a second that ends in between does
    // not fail the test.
    double before = (double)time(nullptr);
    double v = Evaluate("clock", 0);
    EXPECT_LE(before, v);
    EXPECT_LE(v, (double)time(nullptr));
}

TEST(ValueSource, NoiseStaysInItsBand)
{
    for (int i = 0; i < 100; i++) {
        double v = Evaluate("50 noise 2", i);
        // The band is 2 to either side, so values from 48 to 52 pass, both ends included.
        EXPECT_LE(std::fabs(v - 50), 2.0);
    }
}

// Each test gets its own device, bus and folder. Text lines set the device up, and frames and
// ticks carry their time as an argument, so delays are tested without waiting.
class BmsDeviceTest : public ::testing::Test {
protected:
    // The configuration comes first because later lines refer to its signals by name. Address 1
    // turns 1810F4XX into 1810F401.
    void SetUp() override
    {
        std::string path = m_dir.Write("main.txt", kConfig);
        Line("config " + path);
        Line("address 1");
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // the line missing and may report further failures.
    void Line(const std::string& text)
    {
        std::vector<std::string> w;
        std::string error;
        ASSERT_TRUE(words::Split(text, &w, &error));
        ASSERT_TRUE(m_device.ParseLine(w, m_dir.Path(), &error)) << text << ": " << error;
    }
    // The data must hold at least 8 bytes. Fields other than the identifier and the data keep what
    // BusFrame starts with.
    void Frame(uint32_t id, std::vector<uint8_t> d, double now)
    {
        BusFrame f;
        f.id = id;
        memcpy(f.data, d.data(), 8);
        m_device.OnFrame(f, now, m_bus);
    }
    // A valid request for a command. For command 1 the bytes add up to 0x2FF, so the sum is FF.
    static std::vector<uint8_t> Request(uint8_t command)
    {
        std::vector<uint8_t> d = {0xFE, command, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00};
        d[7] = framecodec::Sum(d.data());
        return d;
    }

    TempFolder m_dir;
    CBmsDevice m_device{"bms", "", -1};
    FakeBus m_bus;
};

TEST_F(BmsDeviceTest, PayloadFromPhysicalValues)
{
    // 576.1 in steps of 0.1 is 5761, or 1681 in hex. The -35.5 below is -355, which as 16 bits in
    // two's complement is FE9D.
    Line("V = 576.1");
    Line("I = -35.5");
    Line("Name = text BMS1");
    EXPECT_EQ((std::vector<uint8_t>{0x16, 0x81, 0xFE, 0x9D, 'B', 'M', 'S', '1'}), m_device.BuildPayload(0, 0));
    // The star matches the three cells, and "each" adds 0.01 per cell: 3300, 3310 and 3320 in
    // steps of 0.001.
    Line("Cell* = 3.3 each 0.01");
    EXPECT_EQ((std::vector<uint8_t>{0x0C, 0xE4, 0x0C, 0xEE, 0x0C, 0xF8}), m_device.BuildPayload(1, 0));
    // Beyond the type's range the raw value stops at its end.
    Line("V = 99999");
    // 99999 V would be 999990 raw. UINT16 ends at 65535, so both bytes read FF and the value does
    // not wrap round.
    EXPECT_EQ(0xFF, m_device.BuildPayload(0, 0)[0]);
    EXPECT_EQ(0xFF, m_device.BuildPayload(0, 0)[1]);
}

TEST_F(BmsDeviceTest, InitialValuesOfTheConfiguration)
{
    std::vector<uint8_t> pack = m_device.BuildPayload(0, 0);
    EXPECT_EQ('a', pack[4]);
    EXPECT_EQ('b', pack[5]);
    EXPECT_EQ(1, m_device.BuildPayload(2, 0)[0]);  // Relay1 starts at 1
}

TEST_F(BmsDeviceTest, AnswersRequestsAndChecksAcknowledges)
{
    Frame(0x1800F401, Request(1), 1.0);
    m_device.Tick(1.0, m_bus);
    std::vector<BusFrame> pack;
    // Relays sends without being asked and may go out in the same tick, so the reply is picked out
    // by its identifier.
    for (const BusFrame& f : m_bus.frames)
        if (f.id == 0x1810F401u)
            pack.push_back(f);
    ASSERT_EQ(2u, pack.size());  // 8 bytes in G frames of 4
    EXPECT_EQ(0, pack[0].data[2]);
    EXPECT_EQ(1, pack[1].data[2]);

    // A request for another address is not ours.
    m_bus.frames.clear();
    Frame(0x1800F402, Request(1), 1.1);
    m_device.Tick(1.1, m_bus);
    for (const BusFrame& f : m_bus.frames)
        EXPECT_NE(0x1810F401u, f.id);

    // The first acknowledge gives 2 frames, as many as the reply had. The next one gives 3 with a
    // correct sum, so it is refused for its count.
    Frame(0x1800F401, {0xFF, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02}, 1.2);
    Frame(0x1800F401, {0xFF, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03}, 1.3);
    std::vector<uint8_t> badRequest = Request(2);
    // One more than the right sum, so the request is reported and not treated as valid.
    badRequest[7]++;
    Frame(0x1800F401, badRequest, 1.4);
    // Three events for five frames: neither the valid request nor the one for the other address is
    // reported.
    ASSERT_EQ(3u, m_bus.events.size());
    EXPECT_EQ("ack Pack", m_bus.events[0]);
    EXPECT_EQ("bad-ack Pack FF 01 00 03 00 00 00 03", m_bus.events[1]);
    EXPECT_EQ(0u, m_bus.events[2].find("bad-request Cells"));
}

TEST_F(BmsDeviceTest, ReplyDelayAndPeriodicChannels)
{
    Line("reply-delay 50ms");
    Frame(0x1800F401, Request(6), 2.0);
    m_device.Tick(2.0, m_bus);
    // The tick at the time of the request may send Relays but not the reply, so only what comes
    // after this size counts.
    size_t before = m_bus.frames.size();
    // 60 ms after the request the 50 ms have passed, while a periodic Relays frame is not due
    // again.
    m_device.Tick(2.06, m_bus);
    ASSERT_EQ(before + 1, m_bus.frames.size());
    EXPECT_EQ(0x1815F401u, m_bus.frames.back().id);

    // Relays is an N channel: sent every 500 ms without being asked.
    int relays = 0;
    // The clock jumps from about 2 s to 10 s. Four frames in the two seconds that follow, one per
    // 500 ms, also mean that the periods skipped by the jump are not made up for.
    for (double t = 0; t < 2.0; t += 0.01) {
        m_bus.frames.clear();
        m_device.Tick(10 + t, m_bus);
        for (const BusFrame& f : m_bus.frames)
            relays += f.id == 0x1814F401;
    }
    EXPECT_EQ(4, relays);
}

TEST_F(BmsDeviceTest, WritesAreEchoedAfterTheirDelay)
{
    Line("echo Setpoint -> Limit after 300ms");
    Line("echo Other -> Limit2 never");
    // Write channel, S, command 134: Setpoint 123.4 (raw 1234), Other 5.0 (raw 50)
    std::vector<uint8_t> d = {134, 0x04, 0xD2, 0x00, 0x32, 0x00, 0x00, 0x00};
    d[7] = framecodec::Sum(d.data());
    Frame(0x1820F401, d, 5.0);
    ASSERT_EQ(1u, m_bus.events.size());
    // The event gives raw values, so 123.4 appears as 1234.
    EXPECT_EQ("write Write Setpoint=1234 Other=50", m_bus.events[0]);
    m_device.Tick(5.2, m_bus);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0, 0}), m_device.BuildPayload(4, 5.2));
    // Written at 5.0 s, the echo is due at 5.3 s. Bytes 0 and 1 then hold Limit, and bytes 2 and 3
    // stay 0 because Other is not echoed.
    m_device.Tick(5.31, m_bus);
    EXPECT_EQ((std::vector<uint8_t>{0x04, 0xD2, 0, 0, 0, 0}), m_device.BuildPayload(4, 5.31));

    // The sum no longer fits, so the frame is reported as damaged.
    d[7]++;
    Frame(0x1820F401, d, 6.0);
    EXPECT_EQ(0u, m_bus.events.back().find("bad-checksum Write"));
}

// S frame of the Write channel (command 134): Setpoint and Other as raw values.
std::vector<uint8_t> WriteFrame(uint16_t setpoint, uint16_t other)
{
    // High byte first: 1234 becomes 04 D2. The casts are needed because a braced list does not
    // accept a narrowing conversion.
    std::vector<uint8_t> d = {134, (uint8_t)(setpoint >> 8), (uint8_t)setpoint, (uint8_t)(other >> 8), (uint8_t)other, 0, 0, 0};
    d[7] = framecodec::Sum(d.data());
    return d;
}

// The single byte of the Enable channel behind its command 135. Value 1 gives the sum 0x87 + 0x01
// = 0x88.
std::vector<uint8_t> EnableFrame(uint8_t value)
{
    std::vector<uint8_t> d = {135, value, 0, 0, 0, 0, 0, 0};
    d[7] = framecodec::Sum(d.data());
    return d;
}

TEST_F(BmsDeviceTest, AGatedEchoAnswersOnlyWhileItsSignalHasItsValue)
{
    Line("echo Setpoint -> Limit if WriteEnable = 1");
    Frame(0x1820F401, WriteFrame(1234, 0), 1.0);  // WriteEnable still 0, as the configuration starts it
    m_device.Tick(1.1, m_bus);
    // Byte 1 is the low byte of Limit and would be D2 if the write had been taken.
    EXPECT_EQ(0, m_device.BuildPayload(4, 1.1)[1]);

    Frame(0x1821F401, EnableFrame(1), 2.0);
    EXPECT_EQ("write Enable WriteEnable=1", m_bus.events.back());
    // The write has to be sent again: the one made while the gate was closed is not caught up on
    // when it opens.
    Frame(0x1820F401, WriteFrame(1234, 0), 2.1);
    m_device.Tick(2.2, m_bus);
    EXPECT_EQ((std::vector<uint8_t>{0x04, 0xD2, 0, 0, 0, 0}), m_device.BuildPayload(4, 2.2));

    // Switched off again: a new value is written but not taken.
    Frame(0x1821F401, EnableFrame(0), 3.0);
    Frame(0x1820F401, WriteFrame(99, 0), 3.1);
    m_device.Tick(3.2, m_bus);
    // Limit keeps 1234 from the last write that passed the gate. A closed gate stops new values
    // and does not reset the old one.
    EXPECT_EQ((std::vector<uint8_t>{0x04, 0xD2, 0, 0, 0, 0}), m_device.BuildPayload(4, 3.2));
}

TEST_F(BmsDeviceTest, AGateInTheSameWriteCountsWithItsNewValue)
{
    // The gate compares the physical value: raw 1234 in steps of 0.1 is 123.4.
    Line("echo Other -> Limit2 after 100ms if Setpoint = 123.4");
    Frame(0x1820F401, WriteFrame(1234, 50), 1.0);
    Frame(0x1820F401, WriteFrame(1000, 60), 1.05);  // not 123.4: not echoed
    // The first echo is due at 1.1 s, when Setpoint already holds 100.0. That 50 still arrives
    // shows the gate is judged when the write comes in, not when the echo is due.
    m_device.Tick(1.2, m_bus);
    std::vector<uint8_t> readback = m_device.BuildPayload(4, 1.2);
    EXPECT_EQ(0, readback[2]);
    EXPECT_EQ(50, readback[3]);
}

TEST_F(BmsDeviceTest, AGateOnADeviceSignalReadsWhatTheDeviceReportsNow)
{
    // The device's own signal reads 0 until 10 s and 7 from then on, so the write at 5 s meets a
    // closed gate and the same write at 11 s an open one.
    Line("RtcNow = steps 0s 0 10s 7");
    Line("echo Setpoint -> Limit if RtcNow = 7");
    Frame(0x1820F401, WriteFrame(1234, 0), 5.0);
    m_device.Tick(5.0, m_bus);
    EXPECT_EQ(0, m_device.BuildPayload(4, 5.0)[1]);
    Frame(0x1820F401, WriteFrame(1234, 0), 11.0);
    m_device.Tick(11.0, m_bus);
    EXPECT_EQ(0xD2, m_device.BuildPayload(4, 11.0)[1]);
}

TEST_F(BmsDeviceTest, AClockSignalReportsTheComputersSeconds)
{
    CValueSource::SetWallClock(FixedWallClock);
    Line("RtcNow = clock");
    // 1700000000 is 6553F100 in hex, sent high byte first.
    EXPECT_EQ((std::vector<uint8_t>{0x65, 0x53, 0xF1, 0x00, 0, 0}), m_device.BuildPayload(6, 0));  // 1700000000
    CValueSource::SetWallClock(nullptr);
}

// Scenario files: each bad line is reported with the file and its line number.
TEST(Scenario, FaultsNameFileAndLine)
{
    // Lines count from 1, and blank lines and comments count too. The message is a part of the
    // error, so the wording around it may change.
    struct Case {
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"device toaster\n", 1, "unknown device kind \"toaster\""},
        {"config main.txt\nV = sine 1 2 3\n", 2, "expected the period with a unit"},
        {"config main.txt\n\nV = wobble 1\n", 3, "unknown value source \"wobble\""},
        {"config main.txt\nNoSuch = 1\n", 2, "no signal of the configuration is named \"NoSuch\""},
        {"config main.txt\nSetpoint = 1\n", 2, "belongs to a SEND channel"},
        {"config main.txt\necho Setpoint Limit\n", 2, "expected echo SIGNAL -> SIGNAL"},
        {"config main.txt\necho Setpoint -> Limit after 3\n", 2, "expected a delay with a unit"},
        {"config main.txt\necho Setpoint -> Limit if WriteEnable 1\n", 2, "expected 'if SIGNAL = VALUE'"},
        {"config main.txt\necho Setpoint -> Limit if WriteEnable = on\n", 2, "expected 'if SIGNAL = VALUE'"},
        {"config main.txt\necho Setpoint -> Limit if Nobody = 1\n", 2, "no signal of the configuration is named \"Nobody\""},
        {"config main.txt\necho Setpoint -> Limit if Name = 1\n", 2, "takes one number signal"},
        {"config main.txt\necho Setpoint -> Limit soon if WriteEnable = 1\n", 2, "expected 'after DURATION', 'never' or 'if"},
        {"config main.txt\nat 5 silent\n", 2, "expected at TIME COMMAND"},
        {"config main.txt\n# comment\n\nat 5s drop lots\n", 4, "expected drop P% | every N | off"},
        {"config main.txt\nchannel Nope off\n", 2, "no channel of the configuration is named \"Nope\""},
        {"config main.txt\nchannel Relays on-request\n", 2, "requests only G, S and E channels"},
        {"config main.txt\nName = text \"abc\n", 2, "a quoted text is not closed"},
        {"config main.txt\nV = text abc\n", 2, "is a number: text and bytes do not fit it"},
        {"address 3\n", 1, "has no config line"},
        {"config main.txt\naddress 300\n", 2, "address needs a number from 0 to 255"},
        {"config missing.txt\n", 1, "missing.txt: cannot open the channel configuration"},
        {"config bad.txt\n", 1, "bad.txt:2: a signal line needs 10 commas"},
        {"config main.txt\nat 2s set NoSuch = 1\n", 2, "no signal of the configuration is named"},
        {"config main.txt\nfault explode\n", 2, "unknown call \"explode\""},
        {"config main.txt\nfault open CAN1\n", 2, "open and close belong to the adapter"},
        {"config main.txt\nV = steps 2s 1 1s 2\n", 2, "step times must not go backwards"},
        {"config main.txt\nbus CAN3\n", 2, "bus needs CAN1 or CAN2"},
        {"config main.txt\nflux 3\n", 2, "\"flux\" is not a line a bms device understands"},
        {"config main.txt\ndevice counter\nrate fast\n", 3, "rate needs frames per second"},
        {"config main.txt\nburst CAN1 many\n", 2, "burst needs a count"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        // The scenarios name their configuration without a path, so it has to lie in the same
        // folder as the scenario.
        dir.Write("main.txt", kConfig);
        dir.Write("bad.txt", ";CH,A,18000001,1,0,RECV,1000,G,B,0,0,1,ENABLE,\n@a,DEC,,8,UINT8,1,0,0,TRUE,\n@end\n");
        SimulatorOptions options;
        options.scenarioPath = dir.Write("test.scn", c.text);
        options.port = 0;
        options.readStdin = false;
        options.quiet = true;
        CSimulator simulator;
        std::string error;
        EXPECT_FALSE(simulator.Start(options, &error)) << c.text;
        std::string where = options.scenarioPath + ":" + std::to_string(c.line) + ": ";
        // Position 0 means the error starts with the scenario's path and line, with nothing in
        // front.
        EXPECT_EQ(0u, error.find(where)) << c.text << " -> " << error;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.text << " -> " << error;
    }
}

TEST(Scenario, ChineseNamesMeetTheGbkConfiguration)
{
    TempFolder dir;
    // The configuration is GBK while the scenario is UTF-8, so the names match only if both are
    // brought to one encoding.
    dir.Write("main.txt", Gbk(";CH,电池,1810F4XX,1,1800F4XX,RECV,1000,S,B,0,0,1,ENABLE,\n"
                              "@总电压,DEC,,16,UINT16,0.1,0,0,TRUE,,\n@end\n"));
    SimulatorOptions options;
    // The name is used twice, because a signal line and a timed set command both have to find it.
    options.scenarioPath = dir.Write("test.scn", "config main.txt\n总电压 = 576.1\nat 1s set 总电压 = 570\n");
    options.port = 0;
    options.readStdin = false;
    options.quiet = true;
    CSimulator simulator;
    std::string error;
    EXPECT_TRUE(simulator.Start(options, &error)) << error;

    options.scenarioPath = dir.Write("bad.scn", "config main.txt\n总电流 = 1\n");
    // A second simulator, since the first one has already started with the good scenario.
    CSimulator other;
    EXPECT_FALSE(other.Start(options, &error));
    EXPECT_NE(std::string::npos, error.find("bad.scn:2: no signal of the configuration is named \"总电流\"")) << error;
}

}  // namespace

TEST_F(BmsDeviceTest, SignalPatternsWithStars)
{
    // A star may stand for nothing: C, e, l and l match directly, and the last star takes the
    // digit.
    Line("C*e*l*l* = 3.3 each 0.01");
    EXPECT_EQ((std::vector<uint8_t>{0x0C, 0xE4, 0x0C, 0xEE, 0x0C, 0xF8}), m_device.BuildPayload(1, 0));
    Line("Ce**ll* = 3.4");
    // 3.4 is 3400 raw, or 0D48. The three cells are equal because the new line replaces the
    // earlier one together with its "each".
    EXPECT_EQ((std::vector<uint8_t>{0x0D, 0x48, 0x0D, 0x48, 0x0D, 0x48}), m_device.BuildPayload(1, 0));
    // Patterns with many stars and no match are refused quickly (a star is not tried at every split of
    // the text for each other star).
    const std::string stars(60, '*');
    // No signal name ends in zz or q, so both patterns have to fail after the stars have been
    // tried.
    for (const std::string& pattern : {stars + "zz", stars + "C" + stars + "q"}) {
        std::vector<std::string> w = {pattern, "=", "1"};
        std::string error;
        EXPECT_FALSE(m_device.ParseLine(w, m_dir.Path(), &error)) << pattern;
        EXPECT_FALSE(error.empty());
    }
}
