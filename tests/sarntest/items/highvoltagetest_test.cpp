// The high-voltage item's plain path (no CS5480, or factory mode): measuring points and relay lines
// against the fixture's voltage and a board whose relays switch the voltage onto their measuring points.
#include <gtest/gtest.h>

#include <array>

#include "SarnTest/backgroundthreads.h"
#include "SarnTest/items/highvoltagetest.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/hvboard.h"

using namespace sarntest;

namespace {

// The maximum stands before the minimum, as in the number columns that Points fills, so the brace
// lists below read signal, maximum, minimum, tolerance.
struct PointLine {
    const char* signal;
    int32_t max, min, tolerance;
};
// The tolerance comes after the command here, although Relays stores it in the number column right
// behind the two limits.
struct RelayLine {
    const char* signal;
    int32_t max, min;
    const char* command;
    int32_t tolerance;
};

// Adds two things to the simulated board: the configuration tables the item reads, and samples for
// the relay-voltage monitor. The plan and the monitor's variables are globals, so what a test sets
// there outlives the test object.
class HighVoltage : public HvBoardTest {
protected:
    HighVoltage()
    {
        g_ChannelRoles.entries[ROLE_HIGH_VOLTAGE_MEASURE].value = "高压测量信息";
        g_HighVoltageTest.outputFluctuation = 50;
        // Clearing the global flag keeps an armed state left by an earlier run from starting the
        // played samples too soon.
        RelayMonitorArmed.store(0);
    }
    void Board(uint64_t now) override
    {
        // The base board answers first, then the samples are written while the monitor is armed.
        // With a spread of 501 the item finds a minimum of 820000 and a maximum of 820501.
        HvBoardTest::Board(now);
        if (monitorSpread >= 0 && RelayMonitorArmed.load()) {
            RelayVoltMin.store(820000);
            RelayVoltMax.store(820000 + monitorSpread);
        }
    }
    // A negative spread turns the played samples off; 0 would already play a perfectly steady
    // voltage.
    int32_t monitorSpread = -1;
    void Points(std::initializer_list<PointLine> lines)
    {
        // The list is a set of parallel columns, so count, names, texts and numbers must stay
        // equally long: each line adds one entry to every column. The number columns are maximum,
        // minimum and tolerance, in that order.
        ConfigItemList& l = g_HighVoltageTest.points;
        l.Clear();
        l.count = (uint32_t)lines.size();
        l.texts.assign(1, {});
        l.numbers.assign(3, {});
        for (const PointLine& p : lines) {
            l.names.push_back("P");
            l.texts[0].push_back(p.signal);
            l.numbers[0].push_back(p.max);
            l.numbers[1].push_back(p.min);
            l.numbers[2].push_back(p.tolerance);
        }
    }
    void Relays(std::initializer_list<RelayLine> lines)
    {
        // Same scheme as Points, with a second text column for the command that closes the relay.
        // The tolerance still goes to number column 2.
        ConfigItemList& l = g_HighVoltageTest.relays;
        l.Clear();
        l.count = (uint32_t)lines.size();
        l.texts.assign(2, {});
        l.numbers.assign(3, {});
        for (const RelayLine& r : lines) {
            l.names.push_back("R");
            l.texts[0].push_back(r.signal);
            l.numbers[0].push_back(r.max);
            l.numbers[1].push_back(r.min);
            l.texts[1].push_back(r.command);
            l.numbers[2].push_back(r.tolerance);
        }
    }
};

// The board applies 820000 by default, which lies inside 700000..900000, while an open relay reads
// 0 and lies outside.
const RelayLine kRelay1{"继电器1电压", 900000, 700000, "C_RLY1", 10};
const RelayLine kRelay2{"继电器2电压", 900000, 700000, "C_RLY2", 10};
const RelayLine kRelay3{"继电器3电压", 900000, 700000, "C_RLY3", 10};

TEST_F(HighVoltage, AGoodBoardPassesEveryPointAndRelay)
{
    adFactor[3] = 1;  // no error on relay 3's measuring point
    Points({{"测量总压", 900000, 700000, 5}});
    Relays({kRelay1, kRelay2, kRelay3});
    EXPECT_TRUE(RunHighVoltageTest(1));
    const std::string& out = console.transcript;
    for (const char* line :
         {"<2>         高压测试，测量总压检测正常\n<7>", "<2>         高压测试，继电器1电压黏连检测正常\n<7>",
          "<2>         高压测试，继电器1电压检测正常\n<7>", "<2>         高压测试，继电器2电压检测断开正常\n<7>",
          "<2>         高压测试，继电器3电压黏连检测正常\n<7>"})
        EXPECT_NE(std::string::npos, out.find(line)) << line;
    EXPECT_EQ(std::string::npos, out.find("继电器1电压检测断开")) << "relay 1 is never checked for opening";
    EXPECT_EQ(0u, out.find(">>>高压检测...\n")) << out;
    EXPECT_EQ(0u, Report().find("\n\n>>>高压检测:\n        测试依据： 被测板能够上报测试工装接入高压，并在误差允许范围内\n"));
    EXPECT_EQ(0, RelayMonitorArmed.load()) << "disarmed";
    EXPECT_EQ(0u, Value("C_RLY3")) << "relays open again";
    EXPECT_EQ(0, table.Ch("高压测量信息").sendEnable);
    EXPECT_EQ(0, table.Ch("调试命令").sendEnable) << "the debug channel stays stopped";
}

TEST_F(HighVoltage, APointOutsideTheToleranceFailsAtOnceWithItsValue)
{
    // Limits of 0..2000000 leave the decision to the comparison with the 820000 the fixture
    // measures, from which a reading of 0 is far away.
    Points({{"继电器1电压", 2000000, 0, 5}});  // relay 1 open: reads 0, far from the fixture's voltage
    const uint64_t start = Now();
    EXPECT_FALSE(RunHighVoltageTest(1));
    EXPECT_LT(Now() - start, 5000u) << "no further polls";
    EXPECT_NE(std::string::npos,
              console.transcript.find("<4>         高压测试，继电器1电压检测错误\n<7>         继电器1电压:0\n"));
    EXPECT_NE(std::string::npos, Report().find("        测试结果: 高压测试，继电器1电压检测错误\n        测试结果: 继电器1电压:0\n"));
}

TEST_F(HighVoltage, APointMustHoldForTheCheckTimeBeyondAnEightBitCounter)
{
    Points({{"测量总压", 900000, 700000, 5}});
    // An 8-bit counter wraps at 256 and could not reach 300, so the lower bound of 150000 below
    // shows that the count went past it.
    g_HighVoltageTest.checkTime = 30;  // 301 polls: more than an 8-bit counter can count
    const uint64_t start = Now();
    EXPECT_TRUE(RunHighVoltageTest(1));
    EXPECT_GE(Now() - start, 300u * 500u);
}

TEST_F(HighVoltage, WithTheFixtureAtZeroVoltsOnlyTheLimitsCountAndTheWaitIsBounded)
{
    // The board derives its readings from the applied voltage, so the total reads 0 and stays
    // under the minimum of 700000 until the polls run out.
    testVolt = 0;
    Points({{"测量总压", 900000, 700000, 5}});
    const uint64_t start = Now();
    EXPECT_FALSE(RunHighVoltageTest(1));
    const uint64_t took = Now() - start;
    // 61 polls of 500 take at least 30500. The upper bound of 35330 grants 30 more per poll and
    // 3000 for the steps around them.
    EXPECT_GE(took, 61u * 500u);
    EXPECT_LT(took, 61u * 530u + 3000u);
}

TEST_F(HighVoltage, AWeldedRelayFailsItsNeighboursWeldCheck)
{
    adFactor[3] = 1;
    // Relay 3 now reads 820000 without its command. That shows up twice: while relay 2 is checked
    // for welding, and when relay 3 should have opened.
    weldedRelay = 3;
    Relays({kRelay1, kRelay2, kRelay3});
    EXPECT_FALSE(RunHighVoltageTest(1));
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("<4>         高压测试，继电器2电压黏连检测错误\n<7>")) << out;
    EXPECT_NE(std::string::npos, out.find("<4>         高压测试，继电器3电压检测断开错误\n<7>")) << out;
}

// Relay 5 closes the return line too: with relay 4 and the return line among the measured signals, its weld
// check takes the return line at 8000000..12000000 on the first read and at 11500000..12500000 on the
// second (the rule every other range of the relay is near).
TEST_F(HighVoltage, RelayFivesWeldCheckReadsTheReturnLineTwice)
{
    returnBehindRelay5 = true;
    const RelayLine relay4{"继电器4电压", 900000, 700000, "C_RLY4", 10};
    const RelayLine relay5{"继电器5电压", 900000, 700000, "C_RLY5", 10};
    const RelayLine returnLine{"S_ExtAD_RTN", 12500000, 8000000, "C_RLYN", 10};
    // 8000000 lies only in the first read's range, 12200000 and 12500000 only in the second's, and
    // 12600000 in neither, so just the last case fails.
    const struct {
        int32_t returnVolt;
        bool weldPasses;
    } cases[] = {{8000000, true}, {12200000, true}, {12500000, true}, {12600000, false}};
    for (const auto& c : cases) {
        // Without this, a verdict line from the previous case would still be found.
        console.transcript.clear();
        returnVolt = c.returnVolt;
        Relays({relay4, relay5, returnLine});
        RunHighVoltageTest(1);
        const std::string& out = console.transcript;
        EXPECT_EQ(c.weldPasses, out.find("<2>         高压测试，继电器5电压黏连检测正常\n<7>") != std::string::npos)
            << c.returnVolt << out;
        EXPECT_EQ(!c.weldPasses, out.find("<4>         高压测试，继电器5电压黏连检测错误\n<7>") != std::string::npos)
            << c.returnVolt;
        // Relay 5's own reading comes from the applied 820000 and not from returnVolt, so its
        // voltage check passes in all four cases.
        EXPECT_NE(std::string::npos, out.find("<2>         高压测试，继电器5电压检测正常\n<7>")) << c.returnVolt;
    }
}

// The relay-voltage monitor thread is not running here: the board plays its samples while it is armed.
TEST_F(HighVoltage, TheRelayMonitorSpreadIsCheckedAgainstTheFluctuationLimit)
{
    Points({{"测量总压", 900000, 700000, 5}});
    // The fluctuation of 50 set in the constructor corresponds to a spread of 500 in the monitor's
    // 0.1 mV samples: 500 still passes, 501 is one too many.
    for (int spread : {500, 501}) {
        console.transcript.clear();
        monitorSpread = spread;
        EXPECT_EQ(spread == 500, RunHighVoltageTest(1)) << spread;
        if (spread == 501) {
            EXPECT_NE(std::string::npos,
                      console.transcript.find("<4>         SarnS_RLY2_Volt波动大\n<7><4>         SarnS_RLY2_VoltMin（01mV）"
                                              "：820000\n<7><4>         SarnS_RLY2_VoltMax（01mV）：820501\n<7>"));
            EXPECT_NE(std::string::npos, Report().find("         SarnS_RLY2_VoltMax（01mV）：820501\n"));
        }
    }
}

}  // namespace
