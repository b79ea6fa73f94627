// The power consumption item against the shared table, with a board that is received on "IO数量" while
// awake, falls asleep (light or power-down) when "休眠控制" commands it, and wakes when the default
// wake-up source rises again; the fixture's ammeter reports the current of the board's state.
#include <gtest/gtest.h>

#include <string>

#include "SarnTest/items/powertest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplanitems.h"
#include "SarnTest/tickclock.h"
#include "tests/sarntest/items/boardhook.h"

using namespace sarntest;

namespace {

// Runs RunPowerConsumptionTest against a simulated board and checks its verdict, its console and
// report text, and which channels stay requested afterwards. The PowerTest fixture fills the
// shared table and the global settings; its BoardHook calls Board with the time, and Board reads
// what the item wrote to the table, moves BoardState and writes the answers back. Tests steer the
// board through fields such as wakes or workCurrent before Run. Two parameterized fixtures repeat
// one run with different currents or with a failed wake.
enum BoardState { AWAKE, SLEEPING, POWERED_DOWN };

class PowerTest : public ::testing::Test {
protected:
    PowerTest() : table(It2Config()), fixture(table), board([this](uint64_t now) { Board(now); })
    {
        // Both settings are globals that outlive a test, so they start from defaults here and go
        // back to them in the destructor; a value changed by one test would otherwise reach the
        // next.
        g_WakeupTest = WakeupTestConfig();
        g_WakeupTest.defaultWakeSource.value = "SarnC_ON";
        g_PowerTest = PowerTestConfig();
        g_PowerTest.workTestOn = g_PowerTest.sleepTestOn = g_PowerTest.powerDownTestOn = 1;
        g_PowerTest.workMax = 50;
        g_PowerTest.workMin = 10;
        g_PowerTest.sleepMax = 8;
        g_PowerTest.sleepMin = 2;
        g_PowerTest.powerDownMax = 1;
        g_PowerTest.powerDownMin = 0;
        g_PowerTest.powerDownPrepareMs = 300;
        g_PowerTest.wakeSourceRemoveDelayMs = 1000;
    }
    ~PowerTest() override
    {
        g_WakeupTest = WakeupTestConfig();
        g_PowerTest = PowerTestConfig();
    }

    void Board(uint64_t now)
    {
        uint32_t source = table.Sig("SarnC_ON").value;
        // Works on changes, not levels: a sleeping board stays asleep while the source is simply
        // on, and wakes when it goes off and then on again. lastSource starts at 0, so a source
        // already on at the first call counts as a rise, which leaves an awake board as it is.
        if (source != lastSource) {
            (source ? sourceOnAt : sourceOffAt) = now;
            if (source && state != AWAKE && wakes)
                state = AWAKE;
            lastSource = source;
        }
        // Runs after the wake above, in the same call: if the sleep command were still being sent
        // when the source rises, the board would wake and fall straight back asleep. The wake
        // therefore holds only once the command is no longer sent or its values have changed.
        if (state == AWAKE && table.Ch("休眠控制").sendEnable) {
            if (table.Sig("C_浅休眠_CtrlStatus").value == 10)
                state = SLEEPING;
            else if (table.Sig("C_深度休眠_CtrlStatus").value == 20)
                state = POWERED_DOWN;
        }
        // A sleeping board gives no answer here, so a fresh receipt on this channel shows that it
        // is awake. The ammeter below answers in each state.
        if (state == AWAKE && probeAnswers && table.Ch("IO数量").sendEnable)
            table.Ch("IO数量").valid = 1;
        if (ammeterAnswers && table.Ch("UCS采集电流表信息").sendEnable) {
            SignalRecord& current = table.Sig("UCSS_CA_CUR1");
            current.value = state == AWAKE ? workCurrent : state == SLEEPING ? sleepCurrent : powerDownCurrent;
            current.valid = 1;
            table.Ch("UCS采集电流表信息").valid = 1;
        }
    }

    bool Run(int mode = 1) { return RunPowerConsumptionTest(mode); }
    int Sent(const char* channel) { return table.Ch(channel).sendEnable; }

    SharedTable table;
    FakeFixture fixture;
    BoardHook board;
    ConsoleRecorder console;
    ReportCapture report;
    BoardState state = AWAKE;
    bool wakes = true;
    bool probeAnswers = true;
    bool ammeterAnswers = true;
    uint32_t workCurrent = 30, sleepCurrent = 5, powerDownCurrent = 0;
    uint32_t lastSource = 0;
    uint64_t sourceOnAt = 0, sourceOffAt = 0;
};

// In the transcript, <2> up to <7> encloses success lines and <4> up to <7> failures. The report
// text has no such marks, and its indentation can differ by a space, so the two are compared
// separately.
const char kStartConsole[] = ">>> 功耗测试开始\n"
                             "        判断IO数量通道是否有信息\n"
                             "<2>        IO数量和UCS采集电流表信息通道正常有数据......\n<7>";
const char kStartReport[] = ">>> 功耗测试开始\n"
                            "       判断IO数量通道是否有信息\n"
                            "       IO数量和UCS采集电流表信息通道正常有数据......\n";

TEST_F(PowerTest, AllThreeStatesInRangeAndBothWakesPassInBothModes)
{
    const std::string console1 = std::string(kStartConsole) +
                                 "    # 工作功耗测试开始\n"
                                 "<2>        工作功耗测试成功，功耗: 30\n<7>"
                                 "    # 休眠功耗测试开始\n"
                                 "        切换到低功耗模式\n"
                                 "<2>        休眠功耗测试成功，功耗: 5\n<7>"
                                 "         去掉默认唤醒源......\n"
                                 "        从低功耗模式唤醒\n"
                                 "<2>         唤醒成功\n<7>"
                                 "    # 掉电功耗测试开始\n"
                                 "        延时 300 ms ...\n"
                                 "        切换到掉电模式\n"
                                 "<2>        掉电功耗测试成功，功耗: 0\n<7>"
                                 "        从掉电模式唤醒\n"
                                 "<2>         唤醒成功\n<7>";
    const std::string report1 = std::string(kStartReport) +
                                "    # 工作功耗测试开始\n"
                                "        工作功耗测试成功，功耗: 30\n"
                                "    # 休眠功耗测试开始\n"
                                "        切换到低功耗模式\n"
                                "        休眠功耗测试成功，功耗: 5\n"
                                "        去掉默认唤醒源......\n"
                                "        从低功耗模式唤醒\n"
                                "        唤醒成功\n"
                                "    # 掉电功耗测试开始\n"
                                "        延时 300 ms ...\n"
                                "        切换到掉电模式\n"
                                "        掉电功耗测试成功，功耗: 0\n"
                                "        从掉电模式唤醒\n"
                                "        唤醒成功\n";
    EXPECT_TRUE(Run(1));
    EXPECT_EQ(console1, console.transcript);
    EXPECT_EQ(report1, report.Text());
    for (const char* channel : {"休眠控制", "IO数量", "UCS采集电流表信息"})
        EXPECT_EQ(0, Sent(channel)) << channel;
    EXPECT_EQ(1, Sent("SarnC_IOOut"));
    EXPECT_EQ(1u, table.Sig("SarnC_ON").value) << "wake-up source back on";

    console.transcript.clear();
    EXPECT_TRUE(Run(2));
    EXPECT_EQ(console1, console.transcript);
}

TEST_F(PowerTest, TheWakeSourceStaysOffForTheConfiguredDelay)
{
    // The power-down part has its own wake, which would overwrite the recorded times of the sleep
    // part.
    g_PowerTest.powerDownTestOn = 0;
    g_PowerTest.wakeSourceRemoveDelayMs = 2500;
    EXPECT_TRUE(Run());
    // The order is asserted first, since the unsigned difference would wrap to a huge number if
    // the source had not come back on.
    ASSERT_GT(sourceOnAt, sourceOffAt);
    EXPECT_GE(sourceOnAt - sourceOffAt, 2500u);
    EXPECT_LT(sourceOnAt - sourceOffAt, 2600u);
}

TEST_F(PowerTest, AllSwitchesOffPassOnceBothChannelsAreReceived)
{
    g_PowerTest.workTestOn = g_PowerTest.sleepTestOn = g_PowerTest.powerDownTestOn = 0;
    EXPECT_TRUE(Run());
    EXPECT_EQ(kStartConsole, console.transcript);
    EXPECT_EQ(kStartReport, report.Text());
    EXPECT_EQ(0, Sent("IO数量"));
}

TEST_F(PowerTest, AMissingChannelFailsAtOnceAndLeavesTheChannelsRequested)
{
    for (int which = 0; which < 2; ++which) {
        console.transcript.clear();
        // Pass 0 silences the board's channel, pass 1 the ammeter. The ammeter was answered in
        // pass 0 and its channel left requested; that old receipt must not count as an answer in
        // pass 1.
        probeAnswers = which != 0;
        ammeterAnswers = which == 0;
        EXPECT_FALSE(Run()) << which;
        EXPECT_EQ(">>> 功耗测试开始\n"
                  "        判断IO数量通道是否有信息\n"
                  "<4>        IO数量和UCS采集电流表信息通道读取数据失败\n<7>",
                  console.transcript);
        EXPECT_EQ(1, Sent("IO数量"));
        EXPECT_EQ(1, Sent("UCS采集电流表信息"));
    }
    EXPECT_NE(std::string::npos, report.Text().find("       IO数量和UCS采集电流表信息通道读取数据失败\n"));
}

// One current check out of range: the item fails with that check's red line (last value read) and skips
// the later ones, and the closing step still stops the channels.
struct CurrentCase {
    uint32_t work, sleep, powerDown;
    bool passes;
    const char* lastLine;  // the last report line
};

class PowerCurrents : public PowerTest, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(PowerCurrents, RangesAreInclusiveAndAFailureSkipsTheLaterChecks)
{
    const CurrentCase& c = GetParam();
    workCurrent = c.work;
    sleepCurrent = c.sleep;
    powerDownCurrent = c.powerDown;
    EXPECT_EQ(c.passes, Run());
    std::string text = report.Text();
    // Starting two characters before the end skips the final line break: in a text of 20
    // characters the search runs back from index 18 and finds the break before the last line.
    size_t lastStart = text.rfind('\n', text.size() - 2);
    EXPECT_EQ(c.lastLine, text.substr(lastStart + 1));
    for (const char* channel : {"休眠控制", "IO数量", "UCS采集电流表信息"})
        EXPECT_EQ(0, Sent(channel)) << channel;
}

// The first two cases sit on the upper and lower limits, the rest are one step outside. The
// power-down check has no low case, because its minimum is 0 and the current is unsigned.
INSTANTIATE_TEST_SUITE_P(
    Edges, PowerCurrents,
    ::testing::Values(CurrentCase{50, 8, 1, true, "        唤醒成功\n"},
                      CurrentCase{10, 2, 0, true, "        唤醒成功\n"},
                      CurrentCase{51, 5, 0, false, "        工作功耗测试失败, 功耗: 51\n"},
                      CurrentCase{9, 5, 0, false, "        工作功耗测试失败, 功耗: 9\n"},
                      CurrentCase{30, 9, 0, false, "        休眠功耗测试失败, 功耗: 9\n"},
                      CurrentCase{30, 1, 0, false, "        休眠功耗测试失败, 功耗: 1\n"},
                      CurrentCase{30, 5, 2, false, "        掉电功耗测试失败, 功耗: 2\n"}));

// Limits are taken as written, not swapped: a current would have to be at least 50 and at most 5
// to pass, so 30 fails.
TEST_F(PowerTest, ARangeWrittenLowerFirstCannotPass)
{
    g_PowerTest.workMax = 5;  // "工作功耗范围" = 5,50
    g_PowerTest.workMin = 50;
    g_PowerTest.sleepTestOn = g_PowerTest.powerDownTestOn = 0;
    workCurrent = 30;
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("<4>        工作功耗测试失败, 功耗: 30\n<7>"));
}

TEST_F(PowerTest, ACurrentTimeOutTakes52Checks)
{
    g_PowerTest.sleepTestOn = g_PowerTest.powerDownTestOn = 0;
    // 60 is above the limit of 50 and does not change, so the item polls until it gives up. 52
    // checks have 51 pauses of 500 ms between them, hence at least 25,500 ms; the upper bound is
    // 26,000 plus 1,500, or 27,500 ms.
    workCurrent = 60;
    uint64_t start = 0;
    // The working check starts once both channels are received, at the first tick.
    start = TickCount64();
    EXPECT_FALSE(Run());
    uint64_t elapsed = TickCount64() - start;
    EXPECT_GE(elapsed, 51u * 500u);
    EXPECT_LT(elapsed, 52u * 500u + 1500u) << "with the first channel poll: 53 checks would take 500 ms more";
}

// A board that stays asleep: the wake fails at once and the channels stay requested (the next board's
// reset stops them).
struct WakeCase {
    bool sleepOn;
    const char* wakeLine;  // console line before the failed wake
};

class PowerWakeFailure : public PowerTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(PowerWakeFailure, AFailedWakeFailsAtOnceWithoutTheClosingStep)
{
    // The power-down test stays on in both cases, so with sleepOn false the first wake to fail is
    // the one from power-down.
    g_PowerTest.sleepTestOn = GetParam().sleepOn;
    wakes = false;
    EXPECT_FALSE(Run());
    std::string expected = std::string(GetParam().wakeLine) + "<4>         唤醒失败\n<7>";
    ASSERT_GE(console.transcript.size(), expected.size());
    EXPECT_EQ(expected, console.transcript.substr(console.transcript.size() - expected.size()));
    std::string text = report.Text();
    EXPECT_EQ("        唤醒失败\n", text.substr(text.size() - std::string("        唤醒失败\n").size()));
    if (GetParam().sleepOn) {
        EXPECT_EQ(std::string::npos, text.find("掉电功耗测试开始")) << "the power-down check is skipped";
    }
    // Differs from a current out of range, which ends with both channels stopped.
    EXPECT_EQ(1, Sent("IO数量"));
    EXPECT_EQ(1, Sent("UCS采集电流表信息"));
}

INSTANTIATE_TEST_SUITE_P(States, PowerWakeFailure,
                         ::testing::Values(WakeCase{true, "        从低功耗模式唤醒\n"},
                                           WakeCase{false, "        从掉电模式唤醒\n"}));

TEST_F(PowerTest, ANegativeDelayInThePlanDoesNotWaitForever)
{
    g_PowerTest.sleepTestOn = 0;
    // Taken as an unsigned 32-bit count, -1 would be 4,294,967,295 ms, about 50 days. The bound of
    // 60,000 ms rules that out, while the report still shows the plan's value.
    g_PowerTest.powerDownPrepareMs = -1;
    uint64_t start = TickCount64();
    EXPECT_TRUE(Run());
    EXPECT_LT(TickCount64() - start, 60000u);
    EXPECT_NE(std::string::npos, report.Text().find("        延时 -1 ms ...\n"));
}

}  // namespace
