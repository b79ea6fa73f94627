/*
 * Drives fixture signals from the test plan and judges the readings that follow against windows,
 * for AD inputs and for PWM inputs. Each of the two entry points sets its control signals, starts
 * its channels, walks plan lines by index and then puts the signals and channels back. A failed
 * line sets the overall result to false, but the remaining lines still run. Errors found in the
 * PWM plan lines halt the program instead, so the closing steps are not reached then. Field
 * numbers must match the order in which the plan lists hold their fields.
 */
#include "SarnTest/items/adpwmtest.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "SarnTest/testplanio.h"

namespace {

// Poll budgets: at kPollMs = 500 these come to about 16 s, 6 s and 5 s before a reading counts as
// failed.
const int kAdChecks = 32;
const int kPwmChecks = 12;
const int kGenericChecks = 10;
const uint32_t kPollMs = 500;
const char kNull[] = "NULL";

void Both(int color, const char* text)
{
    PrintOutcomeText(color, text, text);
}

// A plan error that makes the test impossible: the message in red, without a line end, and the halt.
[[noreturn]] void HaltWith(const char* format, int number)
{
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint(format, number);
    HaltProgram();
}

[[noreturn]] void HaltWithText(const char* format, const char* text)
{
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint(format, text);
    HaltProgram();
}

// One row of the AD check table: the two switch states to set, which bounds apply, and the line
// formats, each taking the input name.
struct AdCheck {
    size_t upperField;  // number field of the upper bound; the lower bound follows it
    uint32_t floatSwitch;
    uint32_t levelSwitch;
    const char* pass;
    const char* fail;
    const char* failValue;
};

const char kAdValue[] = "                     %s:%dmv\n";

// Row order matters: a plan line states how many checks it wants and gets that many from the top.
// With 2 it runs the level and grounded rows and leaves out floating.
const AdCheck kAdChecksTable[] = {
    {0, 0, 1, "         测试结果：%s电平输入测试成功\n", "        测试结果：%s电平输入测试偏差大\n", kAdValue},
    {2, 0, 0, "         测试结果：%s接地测试成功\n", "        测试结果：%s接地测试偏差大\n",
     "                   %s:%dmv\n"},
    {4, 1, 0, "         测试结果：%s浮空测试成功\n", "        测试结果：%s浮空测试偏差大\n", kAdValue},
};

struct PwmStep {
    uint32_t highTime;
    int32_t min;
    int32_t max;
    const char* passConsole;
    const char* passReport;
    const char* failConsole;
    const char* failReport;
};

// Windows for the high time at a period of 1000: 500 and 900 allow 30 either way, while 50 allows
// 20 below and 30 above.
const PwmStep kPwmSteps[] = {
    {50, 30, 80, "         %s输入1K5%%测试OK\n", "        测试结果: %s输入1K5%%测试OK\n",
     "         %s输入1K5%%测试测试偏差大\n", "        测试结果: %s输入1K5%%测试测试偏差大\n"},
    {500, 470, 530, "         %s输入1K50%%测试OK\n", "        测试结果: %s输入1K50%%测试OK\n",
     "         %s输入1K50%%测试测试偏差大\n", "        测试结果: %s输入1K50%%测试测试偏差大\n"},
    {900, 870, 930, "         %s输入1K90%%测试OK\n", "        测试结果: %s输入1K90%%测试OK\n",
     "         %s输入1K90%%测试测试偏差大\n", "        测试结果: %s输入1K90%%测试测试偏差大\n"},
};
const uint32_t kPwmPeriod = 1000;
const int32_t kPwmPeriodMin = 980;
const int32_t kPwmPeriodMax = 1020;

}  // namespace

// Reads through strtoll and accepts the text only when it is used up to its end, so 12mV is
// refused. Since -1 means invalid, a plan cannot state -1 as a value. Leading blanks pass, as
// strtoll skips them.
int32_t ParsePlanNumber(const char* text)
{
    if (!text || !*text)
        return -1;
    // strtoll sets errno on overflow but does not reset it, so an older error would otherwise
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long value = strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return -1;
    return (int32_t)value;
}

bool TestAdSampling(const char* inputStatus, const char* outputStatus, const char* currentSampling,
                    const char* adStatus, const char* mainTemperature)
{
    ConsolePrint("\n    > AD采样测试\n");
    WriteReport(ReportFile, "     AD采样测试:\n");
    WriteReport(ReportFile, "        测试依据：上位机控制IO输出，生产工装能够检测到高低电平的变化\n\n");

    const char* const channels[] = {inputStatus, outputStatus, currentSampling, adStatus, mainTemperature};
    SetSignalValue("SarnC_SHUNTCTRL_ZERO", 0);
    StartChannels(channels, 5);
    bool pass = true;
    for (size_t i = 0; i < g_IoTest.adSampling.count; ++i)
        CheckAdInput(i, &pass);
    SetSignalValue("SarnC_SHUNTCTRL_ZERO", 1);
    StopChannels(channels, 5);
    return pass;
}

void CheckAdInput(size_t line, bool* pass)
{
    const ConfigItemList& list = g_IoTest.adSampling;
    const char* name = list.names[line].c_str();
    const char* board = list.Text(0, line).c_str();
    const char* floatSwitch = list.Text(1, line).c_str();
    const char* levelSwitch = list.Text(2, line).c_str();
    // The number of checks follows the three upper and lower pairs in fields 0 to 5. Zero or less
    // runs none, and more than 3 is held to the table.
    const int32_t checks = list.Number(6, line);
    char text[REPORT_TEXT_SIZE];

    for (int32_t c = 0; c < 3 && c < checks; ++c) {
        const AdCheck& check = kAdChecksTable[c];
        const int32_t upper = list.Number(check.upperField, line);
        const int32_t lower = list.Number(check.upperField + 1, line);
        SetSignalValue(floatSwitch, check.floatSwitch);
        SetSignalValue(levelSwitch, check.levelSwitch);
        bool ok = Poll([&] { return SignalInRange(board, lower, upper); }, kAdChecks, kPollMs);
        FormatLine(text, ok ? check.pass : check.fail, name);
        Both(ok ? CONSOLE_GREEN : CONSOLE_RED, text);
        // Read anew after the poll, so the printed value can differ from the one that was judged.
        FormatLine(text, ok ? kAdValue : check.failValue, name, ReadSigned(board));
        ConsolePrint("%s", text);
        WriteReport(ReportFile, text);
        if (!ok)
            *pass = false;
        // Both switches go back to 0 so the next check or line does not inherit this state.
        SetSignalValue(floatSwitch, 0);
        SetSignalValue(levelSwitch, 0);
    }
}

bool TestPwmInputs(const char* pwmStatus)
{
    ConsolePrint("\n    > PWM测试\n");
    WriteReport(ReportFile, "     PWM测试:\n");
    WriteReport(ReportFile,
                "        测试依据：上位机控制生产工装PWM输出，被测板能够检测到PWM的周期和脉宽，且满足误差要求\n\n");

    const char* debug = g_ChannelRoles.Channel(ROLE_DEBUG_COMMAND).c_str();
    SetChannelSendEnable(debug, 0);
    SetSignalValue("SarnC_1CC100R", 1);
    StartChannels(&pwmStatus, 1);

    // A line with a signal but no value writes the value of the nearest earlier line that had one (0
    // before any).
    const ConfigItemList& prep = g_IoTest.pwmPreparation;
    int32_t value = 0;
    for (size_t i = 0; i < prep.count; ++i) {
        const std::string& channel = prep.Text(0, i);
        const std::string& signal = prep.Text(1, i);
        const std::string& valueText = prep.Text(2, i);
        if (!SetChannelSendEnable(channel.c_str(), 1))
            HaltWithText("PWM初始状态:%s 通道不存在\n", channel.c_str());
        if (valueText != kNull) {
            // Values 5, NULL, 7 on three lines that name signals write 5, 5 and 7.
            value = ParsePlanNumber(valueText.c_str());
            if (value == -1)
                HaltWithText("PWM初始状态:%s 通道不存在\n", valueText.c_str());
        }
        if (signal != kNull && !SetSignalValue(signal.c_str(), (uint32_t)value))
            HaltWithText("PWM初始状态:%s 通道不存在\n", signal.c_str());
    }

    bool pass = true;
    // One switch selects which list runs; both loops go on after a failed line, so the report
    // covers each one.
    if (IsEnabled(g_DeviceInfo.genericPwmCheck)) {
        for (size_t i = 0; i < g_IoTest.pwmChecks.count; ++i)
            if (!CheckGenericPwmItem(i))
                pass = false;
    } else {
        for (size_t i = 0; i < g_IoTest.pwmInputs.count; ++i)
            CheckPwmMeasurement(i, &pass);
    }

    SetChannelSendEnable(debug, 1);
    SetSignalValue("SarnC_1CC100R", 0);
    StopChannels(&pwmStatus, 1);
    return pass;
}

// Sets the three duty steps in turn and polls until high time and period are within their windows
// in the same check. On a failure the two times are read again for the console and report.
void CheckPwmMeasurement(size_t line, bool* pass)
{
    const ConfigItemList& list = g_IoTest.pwmInputs;
    const char* name = list.names[line].c_str();
    const char* high = list.Text(0, line).c_str();
    const char* period = list.Text(1, line).c_str();
    char console[REPORT_TEXT_SIZE];
    char report[REPORT_TEXT_SIZE];

    for (const PwmStep& step : kPwmSteps) {
        SetSignalValue("周期", kPwmPeriod);
        SetSignalValue("高电平", step.highTime);
        bool ok = Poll(
            [&] {
                return SignalInRange(high, step.min, step.max) && SignalInRange(period, kPwmPeriodMin, kPwmPeriodMax);
            },
            kPwmChecks, kPollMs);
        if (ok) {
            FormatLine(console, step.passConsole, name);
            FormatLine(report, step.passReport, name);
            PrintOutcomeText(CONSOLE_GREEN, console, report);
            continue;
        }
        FormatLine(console, step.failConsole, name);
        FormatLine(report, step.failReport, name);
        PrintOutcomeText(CONSOLE_RED, console, report);
        FormatLine(console, "         %s高电平:%dus\n", name, ReadSigned(high));
        FormatLine(report, "        测试结果: %s高电平:%dus\n", name, ReadSigned(high));
        ConsolePrint("%s", console);
        WriteReport(ReportFile, report);
        FormatLine(console, "         %s周期:%dus\n", name, ReadSigned(period));
        FormatLine(report, "        测试结果: %s周期:%dus\n", name, ReadSigned(period));
        ConsolePrint("%s", console);
        WriteReport(ReportFile, report);
        *pass = false;
    }
}

// Works in a fixed order: write the source signals, confirm the destination direction, parse the
// limits, then poll. The field checks ahead of the poll halt the program, so a false result comes
// from the poll alone.
bool CheckGenericPwmItem(size_t line)
{
    const ConfigItemList& list = g_IoTest.pwmChecks;
    const int n = (int)(line + 1);
    const char* name = list.names[line].c_str();
    const std::string& srcDir = list.Text(0, line);
    const char* srcHigh = list.Text(1, line).c_str();
    const char* srcPeriod = list.Text(2, line).c_str();
    const std::string& dstDir = list.Text(3, line);
    const char* dstHigh = list.Text(4, line).c_str();
    const char* dstPeriod = list.Text(5, line).c_str();

    // With the 1 s before the first check, each line takes at least 5 s.
    DelayMs(4000);
    if (srcDir != kNull && !SetSignalValue(srcDir.c_str(), 0))
        HaltWith("PWM%d的src_Dir名称不正确", n);
    const int32_t highValue = ParsePlanNumber(list.Text(6, line).c_str());
    if (highValue == -1)
        HaltWith("PWM%d的src_HighTime数据不正确", n);
    if (!SetSignalValue(srcHigh, (uint32_t)highValue))
        HaltWith("PWM%d的src_HighTime名称不正确", n);
    const int32_t periodValue = ParsePlanNumber(list.Text(7, line).c_str());
    if (periodValue == -1)
        HaltWith("PWM%d的src_PeriodTime数据不正确", n);
    if (!SetSignalValue(srcPeriod, (uint32_t)periodValue))
        HaltWith("PWM%d的src_PeriodTime名称不正确", n);
    // The destination must already read 1, whereas the source direction was written as 0 above;
    // NULL skips this test.
    if (dstDir != kNull) {
        uint32_t direction = 0;
        if (!GetSignalValue(dstDir.c_str(), &direction))
            HaltWith("PWM%d的dst_Dir不能获取数据", n);
        if (direction != 1)
            HaltWith("PWM%d的dst_Dir方向不正确", n);
    }
    static const char* const kLimitMessages[] = {"PWM%d的dst_HighTimeMax数据不正确", "PWM%d的dst_HighTimeMin数据不正确",
                                                 "PWM%d的dst_PeriodTimeMax数据不正确",
                                                 "PWM%d的dst_PeriodTimeMin数据不正确"};
    int32_t limits[4];
    for (int i = 0; i < 4; ++i) {
        // Fields 8 to 11 hold high max, high min, period max and period min, in step with
        // kLimitMessages. The range calls below therefore take index 1 before 0 and 3 before 2.
        limits[i] = ParsePlanNumber(list.Text(8 + i, line).c_str());
        if (limits[i] == -1)
            HaltWith(kLimitMessages[i], n);
    }

    DelayMs(1000);
    bool ok = false;
    for (int check = 0; check < kGenericChecks && !ok; ++check) {
        ok = SignalInRange(dstHigh, limits[1], limits[0]) && SignalInRange(dstPeriod, limits[3], limits[2]);
        if (!ok)
            DelayMs(kPollMs);
    }
    char text[REPORT_TEXT_SIZE];
    FormatLine(text, ok ? "        %s检测成功,高电平时间%d,周期时间%d\n" : "        %s检测失败,高电平时间%d,周期时间%d\n", name,
               ReadSigned(dstHigh), ReadSigned(dstPeriod));
    Both(ok ? CONSOLE_GREEN : CONSOLE_RED, text);
    return ok;
}
