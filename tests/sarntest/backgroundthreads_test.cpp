// The relay-voltage monitor and the fail-lamp blinker: one pass at a time on a tick count the test
// moves, then both threads started and stopped for real.
#include <gtest/gtest.h>

#include <vector>

#include "SarnTest/backgroundthreads.h"
#include "SarnTest/signalaccess.h"
#include "os/tick.h"
#include "tests/sarntest/sarntable.h"

using namespace sarntest;
using enginetest::ChannelLine;
using enginetest::SignalLine;

namespace {

std::string FixtureConfig()
{
    return ChannelLine("SarnC_Lamps", "18FF0080", 0x80, "00000000", "SEND", 100, "S", "L", "DISABLE") +
           SignalLine("SarnC_LEDR", "UINT8", "", 8) + SignalLine("SarnC_LEDG", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("SarnS_Relay", "18FF0081", 0x81, "18FE0081", "RECV", 1000, "S") +
           SignalLine("SarnS_RLY2_Volt", "INT32", "", 32) + "@end\r\n";
}

class Threads : public ::testing::Test {
protected:
    Threads()
    {
        RelayMonitorArmed = 0;
        RelayVoltMin = 0;
        RelayVoltMax = 0;
        StopFailBlink();
        FailBlinkCount = 0;
    }
    ~Threads() override
    {
        StopBackgroundThreads();  // before the table goes, also after a failed assertion
        StopFailBlink();
    }
    SharedTable t{FixtureConfig()};
    FakeTicks ticks{10000, 0};

    void Volt(int32_t v, uint32_t valid = 1)
    {
        t.Sig("SarnS_RLY2_Volt").value = (uint32_t)v;
        t.Sig("SarnS_RLY2_Volt").valid = valid;
    }
    // One blinker pass at the given time; the value written to the lamp, or -1 for no write.
    int BlinkAt(uint32_t* last, uint32_t now)
    {
        FakeTicks::now = now;
        SignalRecord& lamp = t.Sig("SarnC_LEDR");
        lamp.valid = 0;
        lamp.value = 0xEE;
        FailBlinkPass(last);
        return lamp.valid ? (int)lamp.value : -1;
    }
};

TEST_F(Threads, TheMonitorSamplesOnlyWhileArmedAndKeepsTheExtremes)
{
    uint32_t last = 10000;
    Volt(500);
    FakeTicks::now = 20000;
    RelayMonitorPass(&last);
    EXPECT_EQ(10000u, last) << "not armed: nothing read";

    RelayMonitorArmed = 1;
    RelayVoltMin = 400;
    RelayVoltMax = 400;
    struct Step {
        uint32_t now;
        int32_t volt;
        uint32_t valid;
        int32_t min, max;
    } steps[] = {
        {20000, 500, 1, 400, 500},    // more than 500 ms since the thread started: a sample
        {20500, 900, 1, 400, 500},    // exactly 500 ms later: too early
        {20501, 900, 1, 400, 900},    // a larger sample raises the maximum only
        {21100, -300, 1, -300, 900},  // signed comparison
        {21700, 5000, 0, -300, 900},  // a failed read changes nothing
        {22300, 100, 1, -300, 900},
    };
    for (const Step& s : steps) {
        Volt(s.volt, s.valid);
        FakeTicks::now = s.now;
        RelayMonitorPass(&last);
        EXPECT_EQ(s.min, RelayVoltMin.load()) << s.now;
        EXPECT_EQ(s.max, RelayVoltMax.load()) << s.now;
    }
    // Across the wrap of the tick counter.
    last = 0xFFFFFF00u;
    Volt(7000);
    FakeTicks::now = 0x00000200u;
    RelayMonitorPass(&last);
    EXPECT_EQ(7000, RelayVoltMax.load());
}

TEST_F(Threads, ABlinkRunWritesNineteenTimesAndEndsDark)
{
    uint32_t last = 10000;
    EXPECT_EQ(-1, BlinkAt(&last, 20000)) << "nothing requested";
    StartFailBlink();
    std::vector<int> writes;
    uint32_t now = 20000;
    for (int pass = 0; pass < 60; ++pass, now += 550) {
        int w = BlinkAt(&last, now);
        if (w >= 0)
            writes.push_back(w);
    }
    std::vector<int> expected;
    for (int i = 1; i < 20; ++i)
        expected.push_back(i % 2 ? 0 : 1);
    EXPECT_EQ(expected, writes);
    EXPECT_EQ(0, FailBlinkActive.load());
    EXPECT_EQ(-1, BlinkAt(&last, now + 5000)) << "the run is over";
}

TEST_F(Threads, StopEndsARunAndASecondStartBeginsAgain)
{
    uint32_t last = 0;
    StartFailBlink();
    EXPECT_EQ(0, BlinkAt(&last, 20000));
    EXPECT_EQ(-1, BlinkAt(&last, 20900)) << "not yet a second later";
    EXPECT_EQ(1, BlinkAt(&last, 21100));
    StopFailBlink();
    EXPECT_EQ(-1, BlinkAt(&last, 23000));
    EXPECT_EQ(0, FailBlinkActive.load());

    StartFailBlink();
    int count = 0;
    for (uint32_t now = 30000; now < 32200; now += 1100)
        count += BlinkAt(&last, now) >= 0;
    EXPECT_EQ(2, FailBlinkCount.load());
    StartFailBlink();  // during the run: the count starts again
    int writes = 0;
    for (uint32_t now = 40000; now < 40000 + 30 * 1001; now += 1001)
        writes += BlinkAt(&last, now) >= 0;
    EXPECT_EQ(19, writes);
}

// Waits (really) until the condition holds or ten seconds have passed.
template <class F>
bool Eventually(F condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        os::SleepMs(10);
    }
    return condition();
}

TEST_F(Threads, BothThreadsRunUntilStopped)
{
    // Before anything is armed or requested the threads touch nothing.
    Volt(1234);
    t.Sig("SarnC_LEDR").valid = 0;
    ASSERT_TRUE(StartBackgroundThreads());
    FakeTicks::now = 20000;
    os::SleepMs(300);
    EXPECT_EQ(0, RelayVoltMax.load());
    EXPECT_EQ(0u, t.Sig("SarnC_LEDR").valid);

    RelayVoltMin = 1000;
    RelayVoltMax = 1000;
    RelayMonitorArmed = 1;
    FakeTicks::now = 25000;  // more than 500 ms after any start time the thread can have taken
    EXPECT_TRUE(Eventually([] { return RelayVoltMax.load() == 1234; })) << "the monitor samples";
    RelayMonitorArmed = 0;

    StartFailBlink();
    FakeTicks::now = 30000;
    EXPECT_TRUE(Eventually([this] { return t.Sig("SarnC_LEDR").valid == 1; })) << "the blinker writes";
    EXPECT_EQ(0u, t.Sig("SarnC_LEDR").value) << "the first step darkens the lamp";

    StopBackgroundThreads();  // returns: both threads ended
    StopFailBlink();
    t.Sig("SarnC_LEDR").valid = 0;
    StartFailBlink();
    FakeTicks::now = 40000;
    os::SleepMs(300);
    EXPECT_EQ(0u, t.Sig("SarnC_LEDR").valid) << "nothing runs after the stop";
}

}  // namespace
