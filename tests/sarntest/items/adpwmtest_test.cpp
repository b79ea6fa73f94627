// The AD sampling and PWM input sub-tests of the IO item, against the fake fixture with a board that
// answers at every tick read; plan errors halt through the halt seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "SarnTest/items/adpwmtest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "SarnTest/testplanio.h"
#include "tests/sarntest/items/ioboard.h"

using namespace sarntest;

namespace {

// One letter for each field after the '=': three T for the names, then seven N for the numbers.
const char kAdLayout[] = "TTTNNNNNNN";

// The numbers are three windows, upper limit first: 3400 to 3200 mV for the level, 20 to 0 for
// ground and 1100 to 900 for floating. The last field says how many of these checks to run.
std::string AdLine(int checks)
{
    return "AD1=AD1,SarnC_AD1_Float,SarnC_AD1_Level,3400,3200,20,0,1100,900," + std::to_string(checks);
}

// Each test starts with one AD line that asks for all three checks; tests that need another count
// replace the list.
class AdSampling : public IoItemTest {
protected:
    AdSampling() { g_IoTest.adSampling = Items({AdLine(3)}, kAdLayout); }
    // The five channels handed over here are the ones whose sending must be off again after the
    // run.
    bool Run() { return TestAdSampling("IO输入", "IO输出", "电流采样", "AD采样", "主控温度"); }
};

// The untouched board answers 3300, 0 and 1000 mV, each inside its window. The marks in angle
// brackets appear on the console but not in the report, so the two texts are compared separately.
TEST_F(AdSampling, LevelGroundAndFloatingWithinTheirWindowsPass)
{
    EXPECT_TRUE(Run());
    EXPECT_EQ("\n    > AD采样测试\n"
              "<2>         测试结果：AD1电平输入测试成功\n<7>                     AD1:3300mv\n"
              "<2>         测试结果：AD1接地测试成功\n<7>                     AD1:0mv\n"
              "<2>         测试结果：AD1浮空测试成功\n<7>                     AD1:1000mv\n",
              console.transcript);
    EXPECT_EQ("     AD采样测试:\n        测试依据：上位机控制IO输出，生产工装能够检测到高低电平的变化\n\n"
              "         测试结果：AD1电平输入测试成功\n                     AD1:3300mv\n"
              "         测试结果：AD1接地测试成功\n                     AD1:0mv\n"
              "         测试结果：AD1浮空测试成功\n                     AD1:1000mv\n",
              Report());
    // The shunt signal stays at 1 after the run, while the two signals that drive the AD input
    // return to 0.
    EXPECT_EQ(1u, Value("SarnC_SHUNTCTRL_ZERO"));
    EXPECT_EQ(0u, Value("SarnC_AD1_Float"));
    EXPECT_EQ(0u, Value("SarnC_AD1_Level"));
    for (const char* channel : {"IO输入", "IO输出", "电流采样", "AD采样", "主控温度"})
        EXPECT_EQ(0, table.Ch(channel).sendEnable) << channel;
}

// The checks run in the order level, ground, floating, and the count takes that many from the
// front. A count of 7 runs the three there are; 0 or -1 runs none and still passes.
TEST_F(AdSampling, TheCheckCountChoosesTheChecks)
{
    const struct {
        int checks;
        size_t lines;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-1, 0}};
    for (const auto& c : cases) {
        g_IoTest.adSampling = Items({AdLine(c.checks)}, kAdLayout);
        console.transcript.clear();
        // The check reports through this flag, so it has to start as true: with no checks to run
        // it must stay as it was.
        bool pass = true;
        CheckAdInput(0, &pass);
        EXPECT_TRUE(pass) << c.checks;
        // A check prints a result line and a value line, so half the line breaks is the number of
        // checks: six breaks for three. Calling the check directly keeps the heading and its line
        // breaks out of the count.
        EXPECT_EQ(c.lines, (size_t)std::count(console.transcript.begin(), console.transcript.end(), '\n') / 2)
            << c.checks;
    }
}

// The three voltages in mV that the board gives for the three checks, and the expected verdict.
struct AdCase {
    int32_t level, ground, floating;
    bool pass;
    const char* expected;  // part of the console
};

// Both edges of a window pass and one millivolt beyond fails: 3400 passes, 3401 does not. Each
// failing case has just one value outside, so the message found must come from that check.
TEST_F(AdSampling, WindowsAreInclusiveAndAFailureStillShowsItsValue)
{
    // The value line after a ground failure is indented less than the others, and the expected
    // text keeps that difference.
    const AdCase cases[] = {
        {3400, 20, 1100, true, "<2>         测试结果：AD1浮空测试成功\n<7>                     AD1:1100mv\n"},
        {3200, 0, 900, true, "<2>         测试结果：AD1电平输入测试成功\n<7>                     AD1:3200mv\n"},
        {3199, 0, 1000, false, "<4>        测试结果：AD1电平输入测试偏差大\n<7>                     AD1:3199mv\n"},
        {3401, 0, 1000, false, "<4>        测试结果：AD1电平输入测试偏差大\n<7>                     AD1:3401mv\n"},
        {3300, 21, 1000, false, "<4>        测试结果：AD1接地测试偏差大\n<7>                   AD1:21mv\n"},
        {3300, 0, 1101, false, "<4>        测试结果：AD1浮空测试偏差大\n<7>                     AD1:1101mv\n"},
        {3300, 0, 899, false, "<4>        测试结果：AD1浮空测试偏差大\n<7>                     AD1:899mv\n"},
    };
    for (const AdCase& c : cases) {
        board.adLevel = c.level;
        board.adGround = c.ground;
        board.adFloat = c.floating;
        console.transcript.clear();
        bool pass = true;
        // The fixture counts tick reads of 10 ms, so the difference measures the simulated time
        // spent in the check.
        uint64_t before = fixture.ticks;
        CheckAdInput(0, &pass);
        EXPECT_EQ(c.pass, pass) << c.expected;
        EXPECT_NE(std::string::npos, console.transcript.find(c.expected)) << console.transcript;
        if (!c.pass) {
            // A failure is declared after 32 tries, which have 31 gaps of 500 ms between them:
            // 15500 ms or 1550 ticks. It is a lower bound, because other tick reads advance the
            // clock too.
            EXPECT_GE(fixture.ticks - before, 31u * 500 / 10) << "32 checks, 500 ms apart";
        }
    }
    // The report collects the output of all the cases, so the ground failure is still found after
    // the loop.
    EXPECT_NE(std::string::npos, Report().find("        测试结果：AD1接地测试偏差大\n                   AD1:21mv\n"));
}

// The two names are the signals in which the board returns the measured high time and period.
const char kPwmLine[] = "PWM1=PWM1_High,PWM1_Period";

class PwmInputs : public IoItemTest {
protected:
    PwmInputs()
    {
        g_IoTest.pwmInputs = Items({kPwmLine}, "TT");
        // The debug channel starts as sending, so that a test can see whether the run leaves it in
        // that state.
        table.Ch("调试命令").sendEnable = 1;
    }
    bool Run() { return TestPwmInputs("PWM采样"); }
};

// At 1 kHz the period is 1000 us, so the three steps expect high times of 50, 500 and 900 us.
TEST_F(PwmInputs, TheBoardMeasuresThreeDutyCyclesAt1kHz)
{
    EXPECT_TRUE(Run());
    EXPECT_EQ("\n    > PWM测试\n<2>         PWM1输入1K5%测试OK\n<7><2>         PWM1输入1K50%测试OK\n<7>"
              "<2>         PWM1输入1K90%测试OK\n<7>",
              console.transcript);
    EXPECT_EQ("     PWM测试:\n"
              "        测试依据：上位机控制生产工装PWM输出，被测板能够检测到PWM的周期和脉宽，且满足误差要求\n\n"
              "        测试结果: PWM1输入1K5%测试OK\n        测试结果: PWM1输入1K50%测试OK\n"
              "        测试结果: PWM1输入1K90%测试OK\n",
              Report());
    // The debug channel must be sending after the run, while the PWM sampling channel and the
    // SarnC_1CC100R signal must be off.
    EXPECT_EQ(1, table.Ch("调试命令").sendEnable);
    EXPECT_EQ(0u, Value("SarnC_1CC100R"));
    EXPECT_EQ(0, table.Ch("PWM采样").sendEnable);
}

// The period may differ by 20 us, so 1021 us fails although the high time of 50 us is right. The
// later steps still run, and each reports its own measured values.
TEST_F(PwmInputs, APeriodOutOfItsWindowFailsEveryStepWithTheMeasuredValues)
{
    board.periodOffset = 21;
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos,
              console.transcript.find("<4>         PWM1输入1K5%测试测试偏差大\n<7>         PWM1高电平:50us\n"
                                      "         PWM1周期:1021us\n"));
    EXPECT_NE(std::string::npos, console.transcript.find("PWM1输入1K50%测试测试偏差大"));
    EXPECT_NE(std::string::npos, console.transcript.find("PWM1输入1K90%测试测试偏差大"));
    EXPECT_NE(std::string::npos, Report().find("        测试结果: PWM1输入1K90%测试测试偏差大\n"
                                               "        测试结果: PWM1高电平:900us\n"
                                               "        测试结果: PWM1周期:1021us\n"));
}

// The high time may be up to 30 us too long in each step, but the lower limit depends on the step:
// 21 us short fails just the 5% step (29 us), while 31 us short fails all three. The period window
// of 980 to 1020 us is common to them.
TEST_F(PwmInputs, EachStepHasItsOwnInclusiveWindow)
{
    const struct {
        int32_t highOffset, periodOffset;
        const char* failing;  // steps that fail, by duty cycle
    } cases[] = {
        {30, 20, ""}, {-20, -20, ""}, {31, 0, "5 50 90"}, {-21, 0, "5"}, {0, -21, "5 50 90"}, {-31, 0, "5 50 90"},
    };
    for (const auto& c : cases) {
        board.highOffset = c.highOffset;
        board.periodOffset = c.periodOffset;
        console.transcript.clear();
        bool pass = true;
        CheckPwmMeasurement(0, &pass);
        std::string failing;
        // The "1K" before and the "%" after the number keep step 5 from matching the line of step
        // 50.
        for (const char* step : {"5", "50", "90"})
            if (console.transcript.find(std::string("1K") + step + "%测试测试偏差大") != std::string::npos)
                failing += failing.empty() ? step : std::string(" ") + step;
        EXPECT_EQ(c.failing, failing) << c.highOffset << "/" << c.periodOffset;
        EXPECT_EQ(failing.empty(), pass);
    }
}

// A preparation line holds a channel to switch to sending, a signal and a value, and NULL leaves a
// part out. The third line names no value and so takes the 7 of the line before it.
TEST_F(PwmInputs, PreparationSendEnablesAndWritesItsSignals)
{
    g_IoTest.pwmPreparation = Items({"只开通道=SarnC_PWMDir,NULL,NULL", "写值=SarnC_PWMGen,SarnC_PWM1_High,7",
                                     "沿用=SarnC_PWMGen,SarnC_PWM1_Period,NULL"},
                                    "TTT");
    EXPECT_TRUE(Run());
    EXPECT_EQ(1, table.Ch("SarnC_PWMDir").sendEnable);
    EXPECT_EQ(1, table.Ch("SarnC_PWMGen").sendEnable);
    EXPECT_EQ(7u, Value("SarnC_PWM1_High"));
    EXPECT_EQ(7u, Value("SarnC_PWM1_Period")) << "the nearest earlier value";

    // The 7 of the previous run must not carry over: a first line without a value writes 0.
    g_IoTest.pwmPreparation = Items({"无值=SarnC_PWMGen,SarnC_PWM1_Period,NULL"}, "TTT");
    EXPECT_TRUE(Run());
    EXPECT_EQ(0u, Value("SarnC_PWM1_Period")) << "no earlier value: 0";
}

// The message quotes the text that could not be used, whether channel, value or signal. The value
// must be a whole number that is not negative, so "7x" is refused and not read as 7.
TEST_F(PwmInputs, APreparationLineThatCannotBeCarriedOutHalts)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"a=NoChannel,NULL,NULL", "<4>PWM初始状态:NoChannel 通道不存在\n"},
        {"a=SarnC_PWMGen,SarnC_PWM1_High,-1", "<4>PWM初始状态:-1 通道不存在\n"},
        {"a=SarnC_PWMGen,SarnC_PWM1_High,7x", "<4>PWM初始状态:7x 通道不存在\n"},
        {"a=SarnC_PWMGen,NoSignal,5", "<4>PWM初始状态:NoSignal 通道不存在\n"},
    };
    for (const auto& c : cases) {
        g_IoTest.pwmPreparation = Items({c.line}, "TTT");
        console.transcript.clear();
        // The catcher must exist before the run, as it turns the halt into an exception the test
        // can expect.
        HaltCatcher catcher;
        EXPECT_THROW(Run(), Halted) << c.line;
        const std::string& t = console.transcript;
        // Finding the message exactly its own length before the end proves that nothing was
        // printed after the halt.
        EXPECT_EQ(t.size() - strlen(c.message), t.rfind(c.message)) << t;
    }
}

// Three signals to write, three to read back, the high time and period to generate (300 and 1000
// us), then the limits, upper before lower: 320 and 280 for the high time, 1010 and 990 for the
// period.
const char kGenericLine[] =
    "G1=SarnC_PWM1_Dir,SarnC_PWM1_High,SarnC_PWM1_Period,PWM1_Dir,PWM1_High,PWM1_Period,300,1000,320,280,1010,990";

// Switches the PWM sub-test to the lines of the plan, where each line brings its own signals and
// limits instead of the three fixed duty cycles.
class GenericPwm : public PwmInputs {
protected:
    GenericPwm()
    {
        g_DeviceInfo.genericPwmCheck.value = "ENABLE";
        g_IoTest.pwmChecks = Items({kGenericLine}, "TTTTTTTTTTTT");
        board.pwmGeneric = true;
        // Starts at 1 so that the 0 expected after a run proves that the direction was written.
        table.Sig("SarnC_PWM1_Dir").value = 1;
    }
};

TEST_F(GenericPwm, ALineWithinItsLimitsPasses)
{
    EXPECT_TRUE(Run());
    // The three fixed duty-cycle lines are absent: with the generic check enabled, just the plan's
    // line is measured.
    EXPECT_EQ("\n    > PWM测试\n<2>        G1检测成功,高电平时间300,周期时间1000\n<7>", console.transcript);
    EXPECT_NE(std::string::npos, Report().find("\n\n        G1检测成功,高电平时间300,周期时间1000\n"));
    EXPECT_EQ(0u, Value("SarnC_PWM1_Dir"));
    EXPECT_EQ(300u, Value("SarnC_PWM1_High"));
    EXPECT_EQ(1000u, Value("SarnC_PWM1_Period"));
}

TEST_F(GenericPwm, LimitsAreInclusiveAndOneFailedLineFailsTheSubTest)
{
    const struct {
        int32_t highOffset, periodOffset;
    } cases[] = {{20, 10}, {-20, -10}, {21, 0}, {-21, 0}, {0, 11}, {0, -11}};
    for (const auto& c : cases) {
        board.highOffset = c.highOffset;
        board.periodOffset = c.periodOffset;
        console.transcript.clear();
        // The offsets apply to 300 and 1000 us, so the limits of the line allow 20 us either way
        // for the high time and 10 for the period.
        bool expected = c.highOffset >= -20 && c.highOffset <= 20 && c.periodOffset >= -10 && c.periodOffset <= 10;
        EXPECT_EQ(expected, CheckGenericPwmItem(0)) << c.highOffset << "/" << c.periodOffset;
    }
    // A high time of 321 us is one above the limit, and both lines below share it.
    board.highOffset = 21;
    board.periodOffset = 0;
    // The second line differs in its name alone, so its own failure message shows that the first
    // failure did not end the loop.
    g_IoTest.pwmChecks = Items({kGenericLine, std::string(kGenericLine).replace(0, 2, "G2")}, "TTTTTTTTTTTT");
    console.transcript.clear();
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("<4>        G1检测失败,高电平时间321,周期时间1000\n<7>"));
    EXPECT_NE(std::string::npos, console.transcript.find("G2检测失败")) << "every line runs";
}

// Each case spoils one field of the second line and leaves the first line intact. Lines are
// numbered from 1 in the messages, hence PWM2. A signal that exists is still refused as dst_Dir if
// its direction is wrong.
TEST_F(GenericPwm, ALineThatCannotBeCarriedOutHaltsBeforeMeasuring)
{
    const struct {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {0, "NoDir", "PWM2的src_Dir名称不正确"},
        {6, "-1", "PWM2的src_HighTime数据不正确"},
        {1, "NoHigh", "PWM2的src_HighTime名称不正确"},
        {7, "-1", "PWM2的src_PeriodTime数据不正确"},
        {2, "NoPeriod", "PWM2的src_PeriodTime名称不正确"},
        {3, "NoDstDir", "PWM2的dst_Dir不能获取数据"},
        {3, "SarnC_PWM1_Dir", "PWM2的dst_Dir方向不正确"},
        {8, "-1", "PWM2的dst_HighTimeMax数据不正确"},
        {9, "-1", "PWM2的dst_HighTimeMin数据不正确"},
        {10, "-1", "PWM2的dst_PeriodTimeMax数据不正确"},
        {11, "-1", "PWM2的dst_PeriodTimeMin数据不正确"},
        {11, "abc", "PWM2的dst_PeriodTimeMin数据不正确"},
    };
    for (const auto& c : cases) {
        ConfigItemList list = Items({kGenericLine, kGenericLine}, "TTTTTTTTTTTT");
        // The texts are stored by field first and line second, so this changes one field of the
        // second line.
        list.texts[c.field][1] = c.text;
        g_IoTest.pwmChecks = list;
        console.transcript.clear();
        HaltCatcher catcher;
        EXPECT_THROW(Run(), Halted) << c.message;
        std::string tail = std::string("<4>") + c.message;
        const std::string& t = console.transcript;
        EXPECT_EQ(t.size() - tail.size(), t.rfind(tail)) << t;
        // This rules out a result for the second line; it leaves open whether the first was
        // measured before the halt.
        EXPECT_EQ(std::string::npos, t.find("G2检测")) << "no measurement";
    }
}

// The result -1 stands for text that is not a whole number in the 32-bit range, so a plan value of
// "-1" cannot be told from an error, while -5 comes through. The two large numbers would turn into
// 0 and a negative value if they wrapped.
TEST(PlanNumbers, OnlyWholeDecimalNumbersCount)
{
    EXPECT_EQ(300, ParsePlanNumber("300"));
    EXPECT_EQ(-5, ParsePlanNumber("-5"));
    EXPECT_EQ(0, ParsePlanNumber("0"));
    EXPECT_EQ(2147483647, ParsePlanNumber("2147483647"));
    for (const char* bad : {"", "-1", "abc", "12x", "4294967296", "2147483648"})
        EXPECT_EQ(-1, ParsePlanNumber(bad)) << bad;
    EXPECT_EQ(-1, ParsePlanNumber(nullptr));
}

}  // namespace
