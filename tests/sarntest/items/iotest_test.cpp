// The IO item's output, relay, input and baud-rate switch sub-tests and the item itself, against the fake
// fixture with a board that answers at every tick read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SarnTest/items/iotest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testitems.h"
#include "SarnTest/testplan.h"
#include "SarnTest/testplanio.h"
#include "tests/sarntest/items/ioboard.h"

using namespace sarntest;

namespace {

// Three text fields name the output, its digital read-back and its analogue read-back; then come
// two bound pairs, upper value first: 2500..2300 while on and 50..0 while off. The layout string
// given to Items has one letter per field, so a changed field count needs a changed layout.
const char kOutputLine[] = "输出1=DO1,SarnS_DO1,SarnS_DO1_AD,2500,2300,50,0";
// The number after the three names is the size of the group: 3 makes this one row cover RLY1, RLY2
// and RLY3, though it names just the first relay and its read-backs.
const char kRelayLine[] = "继电器=RLY1,SarnS_RLY1,SarnS_RLY1_AD,3,2500,2300,50,0";

class IoOutputs : public IoItemTest {
protected:
    // The base constructor has already run its plan reset by now, so the rows set here survive it.
    // Each test starts with exactly one output row and one relay row, both at index 0.
    IoOutputs()
    {
        g_IoTest.ioOutputs = Items({kOutputLine}, "TTTNNNN");
        g_IoTest.relayOutputs = Items({kRelayLine}, "TTTNNNNN");
    }
};

TEST_F(IoOutputs, AnOutputThatSwitchesWithinItsBoundsPasses)
{
    bool pass = true;
    CheckIoOutput(0, &pass);
    EXPECT_TRUE(pass);
    // The comparison is exact: a pass is marked <2>, a failure <4>, and <7> follows each line.
    // 2400 and 10 are the board's default outputOn and outputOff.
    EXPECT_EQ("<2>         输出1输出测试通过,数值为2400\n<7><2>         输出1浮空测试通过,数值为10\n<7>",
              console.transcript);
    EXPECT_EQ("        测试结果： 输出1输出测试通过,数值为2400\n        测试结果： 输出1浮空测试通过,数值为10\n", Report());
    // The check has to leave the output switched off again.
    EXPECT_EQ(0u, Value("DO1"));
}

// One row sets the board's read-backs and holds what both checks must print, and the flag they
// must leave.
struct OutputCase {
    int32_t on, off;
    bool follows;
    const char* expected;  // the console of both checks
    bool pass;
};

TEST_F(IoOutputs, BoundsAreInclusiveAndEachCheckFailsOnItsOwn)
{
    // The values sit on and just past each bound: 2500 and 2300 pass, 2501 and 2299 fail, 50
    // passes and 51 fails. In the last row 2400 is within bounds, yet the output check fails
    // because the digital read-back does not follow, so both read-backs count.
    const OutputCase cases[] = {
        {2500, 0, true, "<2>         输出1输出测试通过,数值为2500\n<7><2>         输出1浮空测试通过,数值为0\n<7>", true},
        {2300, 50, true, "<2>         输出1输出测试通过,数值为2300\n<7><2>         输出1浮空测试通过,数值为50\n<7>", true},
        {2501, 10, true, "<4>         输出1输出测试失败,数值为2501\n<7><2>         输出1浮空测试通过,数值为10\n<7>", false},
        {2299, 10, true, "<4>         输出1输出测试失败,数值为2299\n<7><2>         输出1浮空测试通过,数值为10\n<7>", false},
        {2400, 51, true, "<2>         输出1输出测试通过,数值为2400\n<7><4>         输出1浮空测试失败,数值为51\n<7>", false},
        {2400, 10, false, "<4>         输出1输出测试失败,数值为2400\n<7><2>         输出1浮空测试通过,数值为10\n<7>", false},
    };
    for (const OutputCase& c : cases) {
        board.outputOn = c.on;
        board.outputOff = c.off;
        board.outputFollows = c.follows;
        console.transcript.clear();
        // Set anew for each case, as a failed check clears the flag and a later pass does not
        // restore it: with 2501 and 10 the floating check passes and the flag still ends false.
        bool pass = true;
        CheckIoOutput(0, &pass);
        EXPECT_EQ(c.pass, pass) << c.expected;
        EXPECT_EQ(c.expected, console.transcript);
    }
}

TEST_F(IoOutputs, AFailedOutputReportsItsFailureLine)
{
    board.outputOn = 0;
    bool pass = true;
    uint64_t before = fixture.ticks;
    CheckIoOutput(0, &pass);
    EXPECT_FALSE(pass);
    EXPECT_NE(std::string::npos, Report().find("        测试结果： 输出1输出测试失败,数值为0\n"));
    // 32 checks have 31 gaps of 500 ms, 15500 ms in all; at 10 ms a tick read that is at least
    // 1550 reads. It is a lower bound, so further waiting does not break the test.
    EXPECT_GE(fixture.ticks - before, 31u * 500 / 10) << "32 checks, 500 ms apart";
}

TEST_F(IoOutputs, RelaysOfAGroupAreSwitchedInTurn)
{
    bool pass = true;
    CheckRelayOutputs(0, &pass);
    EXPECT_TRUE(pass);
    EXPECT_EQ("<2>         继电器1检测通过,数值为2400\n<7><2>         继电器2检测通过,数值为2400\n<7>"
              "<2>         继电器3检测通过,数值为2400\n<7>",
              console.transcript);
    // Compared character for character: the relay pass lines have an ASCII colon after 测试结果,
    // whereas the output lines have a full-width one.
    EXPECT_EQ("        测试结果: 继电器1检测通过,数值为2400\n        测试结果: 继电器2检测通过,数值为2400\n"
              "        测试结果: 继电器3检测通过,数值为2400\n",
              Report());
    for (const char* relay : {"RLY1", "RLY2", "RLY3"})
        EXPECT_EQ(0u, Value(relay)) << relay;
}

TEST_F(IoOutputs, AShortNamesThePairAndMarksTheRelayUnderTest)
{
    // Board indexes start at 0 and printed names at 1, so 0 and 2 are 继电器1 and 继电器3. The short
    // works one way: relay 1 on lifts relay 3's read-back, but relay 3 on leaves relay 1 low,
    // which is why relay 3 still passes in its own turn.
    board.shortFrom = 0;
    board.shortTo = 2;
    bool pass = true;
    CheckRelayOutputs(0, &pass);
    EXPECT_FALSE(pass);
    // The shorted relay gets two failure lines, the pair and then the relay under test, and no
    // measured value.
    EXPECT_EQ("<4>         继电器1和继电器3短路\n<7><4>          继电器1检测异常\n<7>"
              "<2>         继电器2检测通过,数值为2400\n<7><2>         继电器3检测通过,数值为2400\n<7>",
              console.transcript);
    EXPECT_EQ("        测试结果： 继电器1和继电器3短路\n        测试结果:  继电器1检测异常\n"
              "        测试结果: 继电器2检测通过,数值为2400\n        测试结果: 继电器3检测通过,数值为2400\n",
              Report());
}

TEST_F(IoOutputs, ARelayThatDoesNotCloseIsAnError)
{
    // Index 1 is 继电器2. It stays at relayOff, so the message carries the value 5, below the lower
    // bound of 2300.
    board.deadRelay = 1;
    bool pass = true;
    CheckRelayOutputs(0, &pass);
    EXPECT_FALSE(pass);
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         继电器2检测错误,数值为5\n<7>"));
    EXPECT_NE(std::string::npos, Report().find("        测试结果: 继电器2检测错误,数值为5\n"));
    EXPECT_NE(std::string::npos, console.transcript.find("继电器3检测通过")) << "the next relay still runs";
}

TEST_F(IoOutputs, AGroupOfOneHasNoShortCheck)
{
    g_IoTest.relayOutputs = Items({"继电器=RLY1,SarnS_RLY1,SarnS_RLY1_AD,1,2500,2300,50,0"}, "TTTNNNNN");
    // Relay 1 on lifts relay 2's read-back, but a group size of 1 leaves relay 2 outside the
    // group, so the lifted value must not matter.
    board.shortFrom = 0;
    board.shortTo = 1;
    bool pass = true;
    CheckRelayOutputs(0, &pass);
    EXPECT_TRUE(pass);
    EXPECT_EQ("<2>         继电器1检测通过,数值为2400\n<7>", console.transcript);
}

TEST_F(IoOutputs, AGroupWhoseSignalsAreMissingOrRunOffTheTableFailsWithoutWriting)
{
    // The first row names a signal that the table does not have. The second starts at a real
    // relay, but 100000 signals from there run past the end of the table.
    const char* lines[] = {"继电器=NoSuchRelay,SarnS_RLY1,SarnS_RLY1_AD,3,2500,2300,50,0",
                           "继电器=RLY1,SarnS_RLY1,SarnS_RLY1_AD,100000,2500,2300,50,0"};
    for (const char* line : lines) {
        g_IoTest.relayOutputs = Items({line}, "TTTNNNNN");
        // Remembered because a failed lookup that was used as index 0 would write to this signal.
        uint32_t first = table.pelloran.signals[0].value;
        console.transcript.clear();
        bool pass = true;
        CheckRelayOutputs(0, &pass);
        EXPECT_FALSE(pass) << line;
        // Both rows give the same single message and no line for a single relay, so the group is
        // refused before any relay is switched.
        EXPECT_EQ("<4>         继电器信号不存在\n<7>", console.transcript);
        EXPECT_EQ(first, table.pelloran.signals[0].value) << "nothing written at the table's start";
        EXPECT_EQ(0u, Value("RLY1"));
    }
}

TEST_F(IoOutputs, TheOutputSubTestRunsOutputsThenRelaysAndRestartsTheBoard)
{
    EXPECT_TRUE(TestIoOutputs("IO输入", "IO输出", "IO输出控制", "AD采样"));
    std::string t = console.transcript;
    // A find result of 0 pins the heading to the very start of the console text; the report check
    // below works the same way.
    EXPECT_EQ(0u, t.find("\n    > IO输出测试\n"));
    EXPECT_LT(t.find("输出1浮空测试通过"), t.find("继电器1检测通过"));
    EXPECT_EQ(0u, Report().find("     IO输出测试:\n        测试依据： 上位机控制IO输出，生产工装能够检测到高低电平的变化\n\n"));
    EXPECT_EQ(1, table.Ch("调试命令").sendEnable);
    EXPECT_EQ(0, table.Ch("一键检测模式").sendEnable) << "left the one-key test mode";
    EXPECT_EQ(0, table.Ch("IO输出控制").sendEnable);
    // The sub-test must end with the power relay and the default wake-up signal on, so that the
    // next sub-test finds a running board.
    EXPECT_EQ(1u, Value("SarnC_HRLY1"));
    EXPECT_EQ(1u, Value("SarnC_ON"));

    // A second run on the same table with just the output spoilt: the relays still pass, so the
    // false result comes from the output.
    board.outputOn = 0;
    EXPECT_FALSE(TestIoOutputs("IO输入", "IO输出", "IO输出控制", "AD采样"));
}

class IoInputs : public IoItemTest {
protected:
    IoInputs()
    {
        // The first number is the reading expected with the level high. Input 2 is the inverted
        // one: it reads 0 when high and 1 when low or floating, so its row ends in 0,1 where input
        // 1 has 1,0.
        g_IoTest.ioInputs = Items({"输入1=DI1,SarnC_DI1_Float,SarnC_DI1_Level,x,SarnS_DI1_Level,1,0",
                                   "输入2=DI2,SarnC_DI2_Float,SarnC_DI2_Level,x,SarnS_DI2_Level,0,1"},
                                  "TTTTTNN");
        // Index 1 is DI2. DI1 keeps the board's defaults, which read 0 floating, 0 low and 1 high.
        board.inputFloat[1] = 1;
        board.inputLow[1] = 1;
        board.inputHigh[1] = 0;
    }
    bool Run() { return TestIoInputs("IO输入", "IO输出", "IO输出控制", "AD采样"); }
};

TEST_F(IoInputs, InputsFollowFloatingLowAndHigh)
{
    EXPECT_TRUE(Run());
    // The order is by level and not by input: both inputs floating, then both low, then both high.
    EXPECT_EQ("\n    > IO输入测试\n"
              "<2>         输入1浮空测试通过\n<7><2>         输入2浮空测试通过\n<7>"
              "<2>         输入1输入低测试通过\n<7><2>         输入2输入低测试通过\n<7>"
              "<2>         输入1输入高测试通过\n<7><2>         输入2输入高测试通过\n<7>",
              console.transcript);
    EXPECT_EQ("     IO输入测试:\n        测试依据： 上位机检测IO输入状态会随着测试电平变化而变化\n\n"
              "        测试结果: 输入1浮空测试通过\n        测试结果: 输入2浮空测试通过\n"
              "        测试结果: 输入1输入低测试通过\n        测试结果: 输入2输入低测试通过\n"
              "        测试结果: 输入1输入高测试通过\n        测试结果: 输入2输入高测试通过\n",
              Report());
    // After the run the hold signal and both driven levels are back at 0 and the input channel is
    // no longer requested.
    EXPECT_EQ(0u, Value("C_MCUHOLD"));
    EXPECT_EQ(0u, Value("SarnC_DI1_Level"));
    EXPECT_EQ(0u, Value("SarnC_DI2_Level"));
    EXPECT_EQ(0, table.Ch("IO输入").sendEnable);
}

TEST_F(IoInputs, AnExpectedHighOfTwoMeansZeroAtLowLevel)
{
    // The expected high reading need not be 0 or 1. With 2 expected, a low reading of 0 passes,
    // and the second run shows that a low reading of 1 fails.
    g_IoTest.ioInputs = Items({"输入1=DI1,SarnC_DI1_Float,SarnC_DI1_Level,x,SarnS_DI1_Level,2,0"}, "TTTTTNN");
    board.inputHigh[0] = 2;
    board.inputLow[0] = 0;
    EXPECT_TRUE(Run());
    board.inputLow[0] = 1;
    console.transcript.clear();
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("<4>          输入1输入低测试失败\n<7>"));
}

struct InputCase {
    uint32_t floating, low, high;
    const char* console;
    const char* report;
};

TEST_F(IoInputs, EachLevelFailsOnItsOwn)
{
    // Each row departs from the good 0, 0, 1 in one reading. Failure lines are indented one space
    // more than pass lines and have a full-width colon in the report, so the strings cannot be
    // derived from the pass texts.
    const InputCase cases[] = {
        {1, 0, 1, "<4>          输入1浮空测试失败\n<7>", "        测试结果：  输入1浮空测试失败\n"},
        {0, 1, 1, "<4>          输入1输入低测试失败\n<7>", "        测试结果：  输入1输入低测试失败\n"},
        {0, 0, 0, "<4>          输入1输入高测试失败\n<7>", "        测试结果：  输入1输入高测试失败\n"},
    };
    for (const InputCase& c : cases) {
        board.inputFloat[0] = c.floating;
        board.inputLow[0] = c.low;
        board.inputHigh[0] = c.high;
        console.transcript.clear();
        EXPECT_FALSE(Run()) << c.console;
        // Searched for and not compared whole, because input 2 stays good and its pass lines are
        // in the same transcript.
        EXPECT_NE(std::string::npos, console.transcript.find(c.console)) << console.transcript;
        EXPECT_NE(std::string::npos, Report().find(c.report));
    }
}

TEST_F(IoInputs, AMissingFixtureReadBackFailsTheDrivenLevelsOnly)
{
    // The fixture no longer echoes what it is told to drive. The low and high checks depend on
    // that read-back and fail, while the floating check still passes.
    fixture.echo = false;
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("<2>         输入1浮空测试通过\n"));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>          输入1输入低测试失败\n"));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>          输入2输入高测试失败\n"));
}

class BaudSwitch : public IoItemTest {};

// Silence is the success of the middle stage: data must arrive first, stop while SarnC_ACC is 1,
// and return once it is 0 again.
TEST_F(BaudSwitch, TheBoardFallsSilentWhileAccIsHighAndComesBack)
{
    EXPECT_TRUE(TestBaudSwitchPort());
    EXPECT_EQ("   >>> 波特率切换端口测试\n         判断IO数量通道是否有信息\n"
              "<2>         IO数量通道正常有数据......\n<7>        ACC端口置高...\n         判断IO数量通道是否有信息\n"
              "<2>         没有信息，切换波特率成功\n<7>        ACC端口置低...\n         判断IO数量通道是否有信息\n"
              "<2>         IO数量通道正常有数据,波特率切回成功\n<7>",
              console.transcript);
    EXPECT_EQ("   >>> 波特率切换端口测试\n        判断IO数量通道是否有信息\n        IO数量通道正常有数据......\n"
              "        ACC端口置高...\n        判断IO数量通道是否有信息\n        没有信息，切换波特率成功\n"
              "        ACC端口置低...\n        判断IO数量通道是否有信息\n        IO数量通道正常有数据,波特率切回成功\n",
              Report());
    EXPECT_EQ(0u, Value("SarnC_ACC"));
    EXPECT_EQ(1u, Value("SarnC_ON")) << "default wake-up source";
    // Both channels stay enabled after a successful run.
    EXPECT_EQ(1, table.Ch("IO数量").sendEnable);
    EXPECT_EQ(1, table.Ch("SarnC_IOOut").sendEnable);
}

struct BaudCase {
    bool answers, switches, returns;
    const char* console;
    const char* report;
};

TEST_F(BaudSwitch, EachStageFailsOnItsOwn)
{
    // The first and third rows expect the same message from different stages: with no answer at
    // all the first check fails, and with no return the check after ACC goes low fails. The second
    // row keeps the channel talking while ACC is high.
    const BaudCase cases[] = {
        {false, true, true, "<4>         IO数量通道读取数据失败\n<7>", "        IO数量通道读取数据失败\n"},
        {true, false, true, "<4>         有信息，切换波特率失败\n<7>", "        有信息，切换波特率失败\n"},
        {true, true, false, "<4>         IO数量通道读取数据失败\n<7>", "        IO数量通道读取数据失败\n"},
    };
    for (const BaudCase& c : cases) {
        // Clears the previous case's faults, so that a board which did not come back answers
        // again.
        board.Reset();
        IoBoard& b = board;
        b.ioCountAnswers = c.answers;
        b.baudSwitches = c.switches;
        b.baudReturns = c.returns;
        console.transcript.clear();
        EXPECT_FALSE(TestBaudSwitchPort()) << c.console;
        const std::string& t = console.transcript;
        // The last occurrence must end exactly where the transcript ends, so the sub-test prints
        // nothing after the failure and stops at that stage.
        EXPECT_EQ(t.size() - strlen(c.console), t.rfind(c.console)) << t;
        EXPECT_NE(std::string::npos, Report().find(c.report));
        // ACC has to be low again also when the test fails after raising it.
        EXPECT_EQ(0u, Value("SarnC_ACC"));
    }
}

class IoItem : public IoItemTest {
protected:
    IoItem()
    {
        g_IoTest.ioOutputs = Items({kOutputLine}, "TTTNNNN");
        g_IoTest.relayOutputs = Items({kRelayLine}, "TTTNNNNN");
        g_IoTest.ioInputs = Items({"输入1=DI1,SarnC_DI1_Float,SarnC_DI1_Level,x,SarnS_DI1_Level,1,0"}, "TTTTTNN");
        // The board's default AD readings lie inside these pairs: 3300 in 3200..3400 with the
        // level applied, 0 in 0..20 grounded and 1000 in 900..1100 floating.
        g_IoTest.adSampling = Items({"AD1=AD1,SarnC_AD1_Float,SarnC_AD1_Level,3400,3200,20,0,1100,900,3"}, "TTTNNNNNNN");
        g_IoTest.pwmInputs = Items({"PWM1=PWM1_High,PWM1_Period"}, "TT");
        for (ConfigEntry* e : {&g_IoTest.ioOutputTest, &g_IoTest.pwmInputTest, &g_IoTest.adSamplingTest,
                               &g_IoTest.ioInputTest, &g_IoTest.baudSwitchTest})
            e->value = "ENABLE";
    }
};

TEST_F(IoItem, RunsTheEnabledSubTestsInOrderAndPassesWhenAllPass)
{
    EXPECT_TRUE(RunIoTest(1));
    const std::string& t = console.transcript;
    EXPECT_EQ(0u, t.find(">>>IO功能测试...\n    > IO输出测试\n"));
    size_t outputs = t.find("> IO输出测试"), pwm = t.find("> PWM测试"), ad = t.find("> AD采样测试"),
           inputs = t.find("> IO输入测试"), baud = t.find(">>> 波特率切换端口测试");
    // npos is the largest size_t, so a missing heading cannot be less than the next one. With the
    // last heading checked against npos, the chain proves that all five are present and in order.
    EXPECT_LT(outputs, pwm);
    EXPECT_LT(pwm, ad);
    EXPECT_LT(ad, inputs);
    EXPECT_LT(inputs, baud);
    EXPECT_NE(std::string::npos, baud);
    EXPECT_EQ(0u, Report().find("\n\n>>>IO功能测试:\n     IO输出测试:\n"));
    EXPECT_EQ(0, table.Ch("一键检测模式").sendEnable);
    EXPECT_EQ(1u, Value("SarnC_HRLY1"));
    EXPECT_EQ(1u, Value("SarnC_ON"));
}

TEST_F(IoItem, OneFailedSubTestFailsTheItemAndTheRestStillRun)
{
    struct Case {
        // A plain function pointer is enough, since the lambdas capture nothing and get the board
        // as an argument.
        void (*spoil)(IoBoard&);
        const char* failure;
    };
    // One fault for each sub-test, in running order. The AD value is just past its bound: 1101
    // against an upper limit of 1100.
    const Case cases[] = {
        {[](IoBoard& b) { b.outputOn = 0; }, "输出1输出测试失败"},
        {[](IoBoard& b) { b.periodOffset = 21; }, "PWM1输入1K5%测试测试偏差大"},
        {[](IoBoard& b) { b.adFloat = 1101; }, "AD1浮空测试偏差大"},
        {[](IoBoard& b) { b.inputHigh[0] = 0; }, "输入1输入高测试失败"},
        {[](IoBoard& b) { b.baudSwitches = false; }, "切换波特率失败"},
    };
    for (const Case& c : cases) {
        // Without this the faults would add up and a failure could come from an earlier case.
        board.Reset();
        c.spoil(board);
        console.transcript.clear();
        EXPECT_FALSE(RunIoTest(2)) << c.failure;
        EXPECT_NE(std::string::npos, console.transcript.find(c.failure));
        // The baud-rate heading comes last, so finding it shows that a failure in an earlier
        // sub-test did not end the item.
        EXPECT_NE(std::string::npos, console.transcript.find(">>> 波特率切换端口测试"));
    }
}

TEST_F(IoItem, TheRunModeMakesNoDifferenceAndNothingEnabledPasses)
{
    EXPECT_TRUE(RunIoTest(1));
    // Must be a copy, as the transcript is cleared before the second run.
    std::string production = console.transcript;
    console.transcript.clear();
    EXPECT_TRUE(RunIoTest(2));
    EXPECT_EQ(production, console.transcript);

    for (ConfigEntry* e : {&g_IoTest.ioOutputTest, &g_IoTest.pwmInputTest, &g_IoTest.adSamplingTest,
                           &g_IoTest.ioInputTest, &g_IoTest.baudSwitchTest})
        e->value = "enable";
    // Lower-case "enable" does not count as enabled, so the item prints its heading alone and
    // passes.
    console.transcript.clear();
    EXPECT_TRUE(RunIoTest(1));
    EXPECT_EQ(">>>IO功能测试...", console.transcript);
}

TEST_F(IoItem, TheSequenceRunsThisItemForIo)
{
    bool found = false;
    for (size_t i = 0; i < kTestItemTableSize; ++i)
        if (kTestItemTable[i].item == ITEM_IO) {
            // Keeps the test from passing when the table has no IO entry and the comparison below
            // is not reached.
            found = true;
            EXPECT_EQ(&RunIoTest, kTestItemTable[i].run);
        }
    EXPECT_TRUE(found);
}

}  // namespace
