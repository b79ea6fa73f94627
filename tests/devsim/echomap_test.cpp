// The value map of an echo rule: a device that answers a command code with a state of its own (a mode
// request 240 that shows as mode 1, an unlock code that sets the locker outputs), other codes unanswered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/devsim/testfiles.h"
#include "tools/devsim/bmsdevice.h"
#include "tools/devsim/framecodec.h"
#include "tools/devsim/words.h"

namespace {

// Sets up a CBmsDevice with script lines, writes command frames to it and reads back the state it
// would report. The order matters: SetUp loads this configuration first, since the echo rules name
// its signals, then a test adds its rules and calls Finish before any traffic. Time is passed in
// as seconds, so delays are tested without waiting. Mode starts at 7, a value no map here
// produces, which makes an unanswered code visible.
const char kConfig[] =
    ";CH,Command,1820F4XX,134,1800F4XX,SEND,200,S,B,0,0,1,DISABLE,\n"
    "@Code,DEC,,8,UINT8,1,0,0,FALSE,,\n@Enable,DEC,,8,UINT8,1,0,0,FALSE,,\n@end\n"
    ";CH,State,1815F4XX,6,1800F4XX,RECV,1000,S,B,0,0,1,ENABLE,\n"
    "@Mode,DEC,,8,UINT8,1,0,7,TRUE,,\n@Motor,DEC,,8,UINT8,1,0,0,TRUE,,\n@end\n";

struct QuietBus : CDeviceBus {
    std::vector<std::string> events;
    void Send(const BusFrame&) override {}
    void Event(const std::string& text) override { events.push_back(text); }
};

class EchoMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Line("config " + m_dir.Write("main.txt", kConfig)));
    }
    bool Line(const std::string& text)
    {
        std::vector<std::string> w;
        // Clearing first ties the message a test compares to this line and not to an earlier one.
        m_error.clear();
        return words::Split(text, &w, &m_error) && m_device.ParseLine(w, m_dir.Path(), &m_error);
    }
    void Write(uint8_t code, uint8_t enable, double t)
    {
        // An S frame as the program sends it: the channel's command 134, six payload bytes and the
        // sum. The identifier ends in 01 to match the device's address 1. For code 240 the sum is
        // 134 + 240 = 374, kept as 118.
        uint8_t d[8] = {134, code, enable, 0, 0, 0, 0, 0};
        d[7] = framecodec::Sum(d);
        m_device.OnFrame(BusFrame::Extended(0x1820F401, 0, d), t, m_bus);
    }
    // Mode and Motor as the device reports them at t.
    std::vector<uint8_t> State(double t)
    {
        // The device is brought up to t before the payload is built, so that an echo due by then
        // can show. Index 1 is the State channel, second in the configuration.
        m_device.Tick(t, m_bus);
        std::vector<uint8_t> p = m_device.BuildPayload(1, t);
        return {p[0], p[1]};
    }

    TempFolder m_dir;
    CBmsDevice m_device{"bms", "", 1};
    QuietBus m_bus;
    std::string m_error;
};

TEST_F(EchoMapTest, AMappedCodeMakesTheStateItsPairAndOtherCodesAreNotAnswered)
{
    // Both rules watch Code, each with its own map, so a code may change one state and leave the
    // other. The write at 1.0 is due at 1.2: Mode is still 7 at 1.1 and 1 at 1.25.
    ASSERT_TRUE(Line("echo Code -> Mode map 240:1 242:0 after 200ms")) << m_error;
    ASSERT_TRUE(Line("echo Code -> Motor map 1:1 0:0")) << m_error;
    ASSERT_TRUE(m_device.Finish(&m_error)) << m_error;
    EXPECT_EQ((std::vector<uint8_t>{7, 0}), State(0.5));
    Write(240, 0, 1.0);
    EXPECT_EQ((std::vector<uint8_t>{7, 0}), State(1.1));  // not yet
    EXPECT_EQ((std::vector<uint8_t>{1, 0}), State(1.25));
    Write(1, 0, 2.0);  // motor on; no pair of the mode map: the mode stays
    EXPECT_EQ((std::vector<uint8_t>{1, 1}), State(2.3));
    Write(99, 0, 3.0);  // no pair anywhere
    EXPECT_EQ((std::vector<uint8_t>{1, 1}), State(3.3));
    Write(242, 0, 4.0);
    EXPECT_EQ((std::vector<uint8_t>{0, 1}), State(4.3));
}

TEST_F(EchoMapTest, AMapWorksWithNeverAndWithACondition)
{
    ASSERT_TRUE(Line("echo Code -> Mode map 240:1 never")) << m_error;
    ASSERT_TRUE(Line("echo Code -> Motor map 1:1 if Enable = 165")) << m_error;
    ASSERT_TRUE(m_device.Finish(&m_error)) << m_error;
    Write(240, 0, 1.0);
    // Code 1 has a pair in Motor's map, but Enable is 0 in this write, so the condition holds the
    // echo back; the write at 2.0 brings 165 and Motor follows.
    Write(1, 0, 1.1);
    EXPECT_EQ((std::vector<uint8_t>{7, 0}), State(1.5));
    Write(1, 165, 2.0);
    EXPECT_EQ((std::vector<uint8_t>{7, 1}), State(2.5));
}

TEST_F(EchoMapTest, ABadMapIsRefusedWithAMessage)
{
    // The pairs run until a word such as after, so "map after 1s" is an empty map, while "soon" is
    // taken for a malformed pair. The line itself is refused, before Finish.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"echo Code -> Mode map", "an echo's map needs at least one pair VALUE:VALUE"},
        {"echo Code -> Mode map after 1s", "an echo's map needs at least one pair VALUE:VALUE"},
        {"echo Code -> Mode map 240-1", "expected a pair VALUE:VALUE in the echo's map, not \"240-1\""},
        {"echo Code -> Mode map 240:x", "expected a pair VALUE:VALUE in the echo's map, not \"240:x\""},
        {"echo Code -> Mode map 240:1 soon", "expected a pair VALUE:VALUE in the echo's map, not \"soon\""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Line(c.line)) << c.line;
        EXPECT_EQ(c.message, m_error) << c.line;
    }
}

}  // namespace
