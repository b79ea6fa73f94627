// IO test sections: switches and the seven item lists.
#include <gtest/gtest.h>

#include <string>

#include "tests/sarntest/plantestutil.h"
#include "SarnTest/testplan.h"

namespace {

// Loads INI plans into an IoTestConfig and checks its switches, its item lists and the message
// printed when a plan is refused. All sections go through the one loader LoadIoItems, so a short
// line in any tested section makes the whole load return false. Items are read as Text(column,
// item) and Number(column, item), with text and number columns counted apart. Lines makes numbered
// lines with distinct keys for the tests of the list limits. Apart from the full plan, each test
// writes its INI files before opening them.
std::string Lines(const char* key, int count, const char* value)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::string(key) + std::to_string(i) + "=" + value + "\r\n";
    return text;
}

TEST(TestPlanIo, FullPlan)
{
    CIniFile ini("full.ini");
    IoTestConfig io;
    ASSERT_TRUE(LoadIoItems(ini, io));
    EXPECT_TRUE(IsEnabled(io.ioInputTest));
    EXPECT_TRUE(IsEnabled(io.ioOutputTest));
    EXPECT_TRUE(IsEnabled(io.adSamplingTest));
    EXPECT_TRUE(IsEnabled(io.pwmInputTest));
    // A switch that is off still carries its key.
    EXPECT_FALSE(IsEnabled(io.baudSwitchTest));
    EXPECT_EQ(io.baudSwitchTest.key, "波特率切换测试");

    ASSERT_EQ(io.ioInputs.count, 2u);
    EXPECT_EQ(io.ioInputs.names[1], "输入2");
    EXPECT_EQ(io.ioInputs.Text(0, 1), "SarnC_IN2");
    // An input line has five texts and then two numbers, so text column 4 is the fifth field and
    // number column 0 the sixth.
    EXPECT_EQ(io.ioInputs.Text(4, 1), "低");
    EXPECT_EQ(io.ioInputs.Number(0, 0), 1);
    EXPECT_EQ(io.ioInputs.Number(1, 0), 0);
    // Text that is no number reads as 0 and does not stop the load.
    EXPECT_EQ(io.ioInputs.Number(0, 1), 0);  // "abc"
    EXPECT_EQ(io.ioInputs.Number(1, 1), 1);

    ASSERT_EQ(io.ioOutputs.count, 1u);
    EXPECT_EQ(io.ioOutputs.Text(2, 0), "SarnC_OUT1");
    EXPECT_EQ(io.ioOutputs.Number(3, 0), 200);
    ASSERT_EQ(io.relayOutputs.count, 1u);
    EXPECT_EQ(io.relayOutputs.Number(4, 0), 30);
    ASSERT_EQ(io.adSampling.count, 1u);
    ASSERT_EQ(io.adSampling.numbers.size(), 7u);  // the eleventh field is ignored
    EXPECT_EQ(io.adSampling.Number(6, 0), 7);
    ASSERT_EQ(io.pwmInputs.count, 1u);
    EXPECT_EQ(io.pwmInputs.Text(1, 0), "PWM1占空比");
    ASSERT_EQ(io.pwmChecks.count, 1u);
    // All twelve fields are kept as text, so column 11 is the last one; a line of eleven is
    // refused further down.
    EXPECT_EQ(io.pwmChecks.Text(11, 0), "l");
    ASSERT_EQ(io.pwmPreparation.count, 1u);
    EXPECT_EQ(io.pwmPreparation.Text(2, 0), "z");
}

TEST(TestPlanIo, DefaultsWithoutTheSections)
{
    // The last header has no lines below it, so an empty section is tried along with the missing
    // ones.
    WritePlanFile("io_none.ini", "[其他]\nx=1\n[PWM检测项目]\n");
    CIniFile ini("io_none.ini");
    IoTestConfig io;
    EXPECT_EQ(Printed([&] { EXPECT_TRUE(LoadIoItems(ini, io)); }), "");
    EXPECT_FALSE(IsEnabled(io.ioInputTest));
    // A missing switch has an empty value, not DISABLE, and IsEnabled takes that as off.
    EXPECT_EQ(io.ioInputTest.value, "");
    // Pointers to all seven lists, so that each gets the same two checks.
    const ConfigItemList* lists[] = {&io.ioInputs, &io.ioOutputs, &io.relayOutputs, &io.adSampling,
                                     &io.pwmInputs, &io.pwmChecks, &io.pwmPreparation};
    for (const ConfigItemList* list : lists) {
        EXPECT_EQ(list->count, 0u);
        EXPECT_TRUE(list->names.empty());
    }
}

TEST(TestPlanIo, ALineWithTooFewFieldsStopsWithItsSectionsMessage)
{
    // Each line has too few fields for its section: an input line needs seven and gets six. In the
    // last row the empty middle field does not count, so 1,,2 is refused although it has two
    // commas.
    struct Case {
        const char* section;
        const char* line;
        const char* message;
    } cases[] = {
        {"IO输入测试项目", "a=1,2,3,4,5,6", "INI_ERROR:IO输入测试项目信息不全，请检查SECTION[IO输入测试项目]\n"},
        {"IO输出测试项目", "a=1,2,3,4,5,6", "INI_ERROR:IO输出测试项目信息不全，请检查SECTION[IO输出测试项目]\n"},
        {"RLY输出测试项目", "a=1,2,3,4,5,6,7", "INI_ERROR:RLY输出测试项目信息不全，请检查SECTION[RLY输出测试项目]\n"},
        {"AD采样测试项目", "a=1,2,3,4,5,6,7,8,9", "INI_ERROR:AD测试项目配置信息不全，请检查SECTION[AD测试项目]\n"},
        {"PWM输入测试项目", "a=1", "INI_ERROR:PWM输入测试项目配置信息不全，请检查SECTION[PWM输入测试项目]\n"},
        {"PWM检测项目", "a=1,2,3,4,5,6,7,8,9,10,11", "INI_ERROR:PWM检测项目配置信息不全，请检查SECTION[PWM检测项目]\n"},
        {"PWM检测前期准备", "a=1,,2", "INI_ERROR:PWM前期准备项目配置信息不全，请检查SECTION[PWM测试前期准备]\n"},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string name = "io_short" + std::to_string(i++) + ".ini";
        // The plan holds this one section only, so no other section can be the source of the
        // message.
        WritePlanFile(name, std::string("[") + c.section + "]\n" + c.line + "\n");
        CIniFile ini(name.c_str());
        IoTestConfig io;
        // Starts as true, so the check for false passes only if the loader's result was stored.
        bool ok = true;
        EXPECT_EQ(Printed([&] { ok = LoadIoItems(ini, io); }), c.message) << c.section;
        EXPECT_FALSE(ok) << c.section;
    }
}

TEST(TestPlanIo, NumberListsHoldFiftyItems)
{
    // 50 lines are the most an input list takes; the output list below gets one more.
    WritePlanFile("io_50.ini", "[IO输入测试项目]\r\n" + Lines("in", 50, "a,b,c,d,e,1,2"));
    WritePlanFile("io_51.ini", "[IO输出测试项目]\r\n" + Lines("out", 51, "a,b,c,1,2,3,4"));
    IoTestConfig io;
    CIniFile ini50("io_50.ini"), ini51("io_51.ini");
    EXPECT_TRUE(LoadIoItems(ini50, io));
    EXPECT_EQ(io.ioInputs.count, 50u);
    // Keys start at 0, so the fiftieth item is in49.
    EXPECT_EQ(io.ioInputs.names[49], "in49");
    EXPECT_EQ(io.ioInputs.Number(1, 49), 2);
    bool ok = true;
    std::string printed = Printed([&] { ok = LoadIoItems(ini51, io); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, "INI_ERROR:SECTION[IO输出测试项目]第51行超过上限50行，请检查SECTION[IO输出测试项目]\n");
    // None of the first 50 lines is kept when the section is refused.
    EXPECT_EQ(io.ioOutputs.count, 0u);
    // The PWM lists have no limit.
    WritePlanFile("io_pwm.ini", "[PWM输入测试项目]\r\n" + Lines("pwm", 80, "a,b"));
    CIniFile pwm("io_pwm.ini");
    EXPECT_TRUE(LoadIoItems(pwm, io));
    EXPECT_EQ(io.pwmInputs.count, 80u);
}

}  // namespace
