/*
 * Runs the sub-tests the plan enables for the board's inputs and outputs and passes only if each
 * of them passed. Outputs and relays are driven from here and judged by a digital and an analogue
 * reading, inputs are driven by the fixture and judged by what the board reports, and the baud
 * rate switch is judged by a channel falling silent and coming back. The sub-tests run in a fixed
 * order and a failed one does not stop the next. Each starts the channels it needs itself, and the
 * helpers report failure through a shared `pass` flag that they only ever clear.
 */
#include "SarnTest/items/iotest.h"

#include <cstdint>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/adpwmtest.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "SarnTest/testplanio.h"
#include "SarnTest/testplanitems.h"

namespace {

const int kChecks = 32;           // polls of an output, relay or input level
const uint32_t kPollMs = 500;
const int kBaudFirstChecks = 22;  // polls for the IO count channel before the switch
const int kBaudChecks = 52;       // polls for its silence and for its return
const char kIoCountChannel[] = "IO数量";

// Console and report text alike.
void Both(const char* text)
{
    ConsolePrint("%s", text);
    WriteReport(ReportFile, text);
}

// Starts from 0, so a read that stores nothing shows as 0 in the result line. The cast lets
// negative readings print with their sign.
int32_t ReadValueAt(uint32_t index)
{
    uint32_t value = 0;
    GetSignalValueAt(index, &value);
    return (int32_t)value;
}

const char* DebugChannel()
{
    return g_ChannelRoles.Channel(ROLE_DEBUG_COMMAND).c_str();
}

}  // namespace

bool RunIoTest(int /*runMode*/)
{
    ConsolePrint(">>>IO功能测试...");
    WriteReport(ReportFile, "\n\n>>>IO功能测试:\n");

    const char* input = g_ChannelRoles.Channel(ROLE_IO_INPUT_STATUS).c_str();
    const char* output = g_ChannelRoles.Channel(ROLE_IO_OUTPUT_STATUS).c_str();
    const char* control = g_ChannelRoles.Channel(ROLE_IO_OUTPUT_CONTROL).c_str();
    const char* ad = g_ChannelRoles.Channel(ROLE_AD_SAMPLING_STATUS).c_str();
    int runs = 0;
    int passes = 0;
    auto count = [&](bool passed) {
        ++runs;
        if (passed)
            ++passes;
    };
    if (IsEnabled(g_IoTest.ioOutputTest))
        count(TestIoOutputs(input, output, control, ad));
    if (IsEnabled(g_IoTest.pwmInputTest))
        count(TestPwmInputs(g_ChannelRoles.Channel(ROLE_PWM_SAMPLING_STATUS).c_str()));
    if (IsEnabled(g_IoTest.adSamplingTest))
        count(TestAdSampling(input, output, g_ChannelRoles.Channel(ROLE_CURRENT_SAMPLING).c_str(), ad,
                             g_ChannelRoles.Channel(ROLE_MAIN_TEMPERATURE).c_str()));
    if (IsEnabled(g_IoTest.ioInputTest))
        count(TestIoInputs(input, output, control, ad));
    if (IsEnabled(g_IoTest.baudSwitchTest))
        count(TestBaudSwitchPort());

    LeaveFactoryTestMode();
    DelayMs(2000);
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    // With no sub-test enabled both counters are 0 and the item passes.
    return runs == passes;
}

bool TestIoOutputs(const char* inputStatus, const char* outputStatus, const char* outputControl,
                   const char* adStatus)
{
    ConsolePrint("\n    > IO输出测试\n");
    WriteReport(ReportFile, "     IO输出测试:\n");
    WriteReport(ReportFile, "        测试依据： 上位机控制IO输出，生产工装能够检测到高低电平的变化\n\n");

    const char* const channels[] = {inputStatus, outputStatus, outputControl, adStatus};
    EnterFactoryTestMode();
    SetChannelSendEnable(DebugChannel(), 1);
    StartChannels(channels, 4);

    bool pass = true;
    for (size_t i = 0; i < g_IoTest.ioOutputs.count; ++i)
        CheckIoOutput(i, &pass);
    for (size_t i = 0; i < g_IoTest.relayOutputs.count; ++i)
        CheckRelayOutputs(i, &pass);

    StopChannels(channels, 4);
    SetChannelSendEnable(DebugChannel(), 1);
    // The power relay and the default wake source go off together, stay off for 3 s and come back
    // on, so the next sub-test follows a power cycle instead of finding the board in factory test
    // mode.
    SwitchOffPowerRelay();
    SetDefaultWakeSource(0);
    LeaveFactoryTestMode();
    DelayMs(3000);
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    return pass;
}

// Texts of a line are the control, digital and analogue signals; numbers are upper and lower limit
// when on, then upper and lower limit when off. The upper limit comes first, so the indexes look
// swapped in the range calls. The off half also runs after a failed on half, which returns the
// control to 0 either way.
void CheckIoOutput(size_t line, bool* pass)
{
    const ConfigItemList& list = g_IoTest.ioOutputs;
    const char* name = list.names[line].c_str();
    const char* control = list.Text(0, line).c_str();
    const char* digital = list.Text(1, line).c_str();
    const char* analogue = list.Text(2, line).c_str();
    char console[REPORT_TEXT_SIZE];
    char report[REPORT_TEXT_SIZE];

    SetSignalValue(control, 1);
    // The digital and the analogue reading must agree within one check. The number printed
    // afterwards is read again and can differ slightly from the one that passed.
    bool on = Poll([&] { return SignalEquals(digital, 1) && SignalInRange(analogue, list.Number(1, line), list.Number(0, line)); },
                   kChecks, kPollMs);
    if (on) {
        FormatLine(console, "         %s输出测试通过,数值为%d\n", name, ReadSigned(analogue));
        FormatLine(report, "        测试结果： %s输出测试通过,数值为%d\n", name, ReadSigned(analogue));
        PrintOutcomeText(CONSOLE_GREEN, console, report);
    } else {
        FormatLine(console, "         %s输出测试失败,数值为%d\n", name, ReadSigned(analogue));
        FormatLine(report, "        测试结果： %s输出测试失败,数值为%d\n", name, ReadSigned(analogue));
        PrintOutcomeText(CONSOLE_RED, console, report);
        *pass = false;
    }

    SetSignalValue(control, 0);
    bool off = Poll([&] { return SignalEquals(digital, 0) && SignalInRange(analogue, list.Number(3, line), list.Number(2, line)); },
                    kChecks, kPollMs);
    if (off) {
        FormatLine(console, "         %s浮空测试通过,数值为%d\n", name, ReadSigned(analogue));
        FormatLine(report, "        测试结果： %s浮空测试通过,数值为%d\n", name, ReadSigned(analogue));
        PrintOutcomeText(CONSOLE_GREEN, console, report);
    } else {
        FormatLine(console, "         %s浮空测试失败,数值为%d\n", name, ReadSigned(analogue));
        FormatLine(report, "        测试结果： %s浮空测试失败,数值为%d\n", name, ReadSigned(analogue));
        PrintOutcomeText(CONSOLE_RED, console, report);
        *pass = false;
    }
}

// Switches on one relay of the group at a time and looks at all the others meanwhile, which finds
// both a relay that does not respond and one that is connected to a neighbour. The number fields
// differ from those of CheckIoOutput: the group size comes first, then the two on limits and the
// two off limits.
void CheckRelayOutputs(size_t line, bool* pass)
{
    const ConfigItemList& list = g_IoTest.relayOutputs;
    const char* name = list.names[line].c_str();
    const int32_t relays = list.Number(0, line);
    const int32_t onUpper = list.Number(1, line);
    const int32_t onLower = list.Number(2, line);
    const int32_t offUpper = list.Number(3, line);
    const int32_t offLower = list.Number(4, line);
    char console[REPORT_TEXT_SIZE];
    char report[REPORT_TEXT_SIZE];

    // The relays of a group are the signals following each first signal. Without the first signals (or
    // room for the whole group after them) there is nothing that may be written: the group fails as it
    // stands, rather than driving whatever signals lie at the start of the table.
    uint32_t control = 0, digital = 0, analogue = 0;
    uint32_t signalCount = SarnChannelManager().signalCount;
    bool found = FindSignal(list.Text(0, line).c_str(), &control) && FindSignal(list.Text(1, line).c_str(), &digital) &&
                 FindSignal(list.Text(2, line).c_str(), &analogue);
    // Comes before the signal check, so a line with a group size of 0 or less is skipped without a
    // failure, even if its names are unknown.
    if (relays <= 0)
        return;
    // The sums are formed in 64 bits so that a large group size cannot wrap round and pass. With
    // 104 signals, a group of 4 starting at 100 just fits (last index 103); starting at 101 it is
    // refused.
    if (!found || (uint64_t)control + (uint32_t)relays > signalCount ||
        (uint64_t)digital + (uint32_t)relays > signalCount || (uint64_t)analogue + (uint32_t)relays > signalCount) {
        FormatLine(console, "         %s信号不存在\n", name);
        FormatLine(report, "        测试结果: %s信号不存在\n", name);
        PrintOutcomeText(CONSOLE_RED, console, report);
        *pass = false;
        return;
    }
    const uint32_t n = (uint32_t)relays;

    // All relays must be off before the first is tested, because the search for shorts expects the
    // off window on each of the others.
    for (uint32_t k = 0; k < n; ++k)
        SetSignalValueAt(control + k, 0);
    for (uint32_t k = 0; k < n; ++k) {
        SetSignalValueAt(control + k, 1);
        bool on = Poll(
            [&] {
                uint32_t state = 0;
                return GetSignalValueAt(digital + k, &state) && state == 1 &&
                       SignalInRangeAt(analogue + k, onLower, onUpper);
            },
            kChecks, kPollMs);
        if (on) {
            bool shorted = false;
            // Relay k has just reached its on window, so any other relay outside its off window is
            // taken as connected to it. In a group of three with k = 0, a wrong reading at m = 2
            // is reported as 1 and 3. This is a single look without polling, and the loop goes on
            // after a hit so that further shorts are listed too.
            for (uint32_t m = 0; m < n; ++m) {
                if (m == k || SignalInRangeAt(analogue + m, offLower, offUpper))
                    continue;
                FormatLine(console, "         %s%d和%s%d短路\n", name, (int)(k + 1), name, (int)(m + 1));
                FormatLine(report, "        测试结果： %s%d和%s%d短路\n", name, (int)(k + 1), name, (int)(m + 1));
                PrintOutcomeText(CONSOLE_RED, console, report);
                *pass = false;
                shorted = true;
            }
            if (!shorted) {
                FormatLine(console, "         %s%d检测通过,数值为%d\n", name, (int)(k + 1), ReadValueAt(analogue + k));
                FormatLine(report, "        测试结果: %s%d检测通过,数值为%d\n", name, (int)(k + 1),
                           ReadValueAt(analogue + k));
                PrintOutcomeText(CONSOLE_GREEN, console, report);
            } else {
                FormatLine(console, "          %s%d检测异常\n", name, (int)(k + 1));
                FormatLine(report, "        测试结果:  %s%d检测异常\n", name, (int)(k + 1));
                PrintOutcomeText(CONSOLE_RED, console, report);
            }
        } else {
            FormatLine(console, "         %s%d检测错误,数值为%d\n", name, (int)(k + 1), ReadValueAt(analogue + k));
            FormatLine(report, "        测试结果: %s%d检测错误,数值为%d\n", name, (int)(k + 1), ReadValueAt(analogue + k));
            PrintOutcomeText(CONSOLE_RED, console, report);
            *pass = false;
        }
        // Must happen after success and failure alike, or this relay would show up as a short when
        // the next one is tested.
        SetSignalValueAt(control + k, 0);
    }
}

bool TestIoInputs(const char* inputStatus, const char* outputStatus, const char* outputControl,
                  const char* /*adStatus*/)
{
    ConsolePrint("\n    > IO输入测试\n");
    WriteReport(ReportFile, "     IO输入测试:\n");
    WriteReport(ReportFile, "        测试依据： 上位机检测IO输入状态会随着测试电平变化而变化\n\n");

    const char* const channels[] = {inputStatus, outputStatus, outputControl};
    StartChannels(channels, 3);
    SetSignalValue("C_MCUHOLD", 1);
    bool pass = true;
    TestIoInputLevels(&pass);
    SetSignalValue("C_MCUHOLD", 0);
    StopChannels(channels, 3);
    return pass;
}

namespace {

// One drive state for all inputs, with its four result texts. The texts are used as format strings
// with the name as sole argument, so each must hold exactly one %s.
struct InputPhase {
    uint32_t floatControl;
    uint32_t level;
    const char* passConsole;
    const char* passReport;
    const char* failConsole;
    const char* failReport;
};

// The order is fixed: TestIoInputLevels picks the expected value by row number, with 0 for
// floating, 1 for low and 2 for high. A further row needs a change of the loop bound and of that
// choice.
const InputPhase kInputPhases[] = {
    {1, 0, "         %s浮空测试通过\n", "        测试结果: %s浮空测试通过\n", "          %s浮空测试失败\n",
     "        测试结果：  %s浮空测试失败\n"},
    {0, 0, "         %s输入低测试通过\n", "        测试结果: %s输入低测试通过\n", "          %s输入低测试失败\n",
     "        测试结果：  %s输入低测试失败\n"},
    {0, 1, "         %s输入高测试通过\n", "        测试结果: %s输入高测试通过\n", "          %s输入高测试失败\n",
     "        测试结果：  %s输入高测试失败\n"},
};

}  // namespace

// Drives all inputs into the same state, waits once, then checks them one after the other, so the
// 2 s are spent once per phase and not per input. A line's texts are the board's signal (0), the
// float control (1), the level control (2) and the fixture's read-back (4).
void TestIoInputLevels(bool* pass)
{
    const ConfigItemList& list = g_IoTest.ioInputs;
    char console[REPORT_TEXT_SIZE];
    char report[REPORT_TEXT_SIZE];

    SetDefaultWakeSource(1);
    for (size_t phase = 0; phase < 3; ++phase) {
        const InputPhase& p = kInputPhases[phase];
        for (size_t i = 0; i < list.count; ++i) {
            SetSignalValue(list.Text(1, i).c_str(), p.floatControl);
            SetSignalValue(list.Text(2, i).c_str(), p.level);
        }
        DelayMs(2000);
        for (size_t i = 0; i < list.count; ++i) {
            const char* board = list.Text(0, i).c_str();
            const char* readBack = list.Text(4, i).c_str();
            const int32_t high = list.Number(0, i);
            // Number 0 is what the board reports for a high input, number 1 what it reports when
            // floating. The low value is derived as the opposite of high: an inverting input with
            // number 0 = 0 must report 1 when low and 0 when high.
            uint32_t expected;
            if (phase == 0)
                expected = (uint32_t)list.Number(1, i);
            else if (phase == 1)
                expected = high == 0 ? 1 : 0;
            else
                expected = (uint32_t)high;
            // The read-back shows that the driven level is really present, so a fault of the drive
            // is not mistaken for a good input. While the input floats no level is driven, and
            // only the board's value counts.
            bool ok = Poll(
                [&] { return SignalEquals(board, expected) && (phase == 0 || SignalEquals(readBack, p.level)); },
                kChecks, kPollMs);
            const char* name = list.names[i].c_str();
            if (ok) {
                FormatLine(console, p.passConsole, name);
                FormatLine(report, p.passReport, name);
                PrintOutcomeText(CONSOLE_GREEN, console, report);
            } else {
                FormatLine(console, p.failConsole, name);
                FormatLine(report, p.failReport, name);
                PrintOutcomeText(CONSOLE_RED, console, report);
                *pass = false;
            }
        }
    }
    // The last phase leaves the levels at 1, so they are taken back here.
    for (size_t i = 0; i < list.count; ++i)
        SetSignalValue(list.Text(2, i).c_str(), 0);
}

// Proves the switch indirectly in three stages: data arrives, it stops when ACC goes high, and it
// returns when ACC goes low. A failed stage ends the test, since the following one would prove
// nothing.
bool TestBaudSwitchPort()
{
    Both("   >>> 波特率切换端口测试\n");
    ClearChannel(kIoCountChannel);
    SetChannelSendEnable(kIoCountChannel, 1);
    SetChannelSendEnable("SarnC_IOOut", 1);
    SetSignalValue(g_WakeupTest.defaultWakeSource.value.c_str(), 1);

    auto received = [] { return IsChannelValid(kIoCountChannel) != 0; };
    ConsolePrint("         判断IO数量通道是否有信息\n");
    WriteReport(ReportFile, "        判断IO数量通道是否有信息\n");
    // Without data at this point, silence after the switch could not be told from a channel that
    // never worked.
    if (!Poll(received, kBaudFirstChecks, kPollMs)) {
        PrintOutcomeText(CONSOLE_RED, "         IO数量通道读取数据失败\n", "        IO数量通道读取数据失败\n");
        return false;
    }
    PrintOutcomeText(CONSOLE_GREEN, "         IO数量通道正常有数据......\n", "        IO数量通道正常有数据......\n");

    SetSignalValue("SarnC_ACC", 1);
    Both("        ACC端口置高...\n");
    ConsolePrint("         判断IO数量通道是否有信息\n");
    WriteReport(ReportFile, "        判断IO数量通道是否有信息\n");
    // Pelloran clears the valid flag of a channel that stays silent; the board, now at its other baud
    // rate, is no longer heard.
    if (!Poll([&] { return !received(); }, kBaudChecks, kPollMs)) {
        PrintOutcomeText(CONSOLE_RED, "         有信息，切换波特率失败\n", "        有信息，切换波特率失败\n");
        // Puts ACC back low before leaving, as the passing path does further down, so the sub-test
        // does not leave it high.
        SetSignalValue("SarnC_ACC", 0);
        return false;
    }
    PrintOutcomeText(CONSOLE_GREEN, "         没有信息，切换波特率成功\n", "        没有信息，切换波特率成功\n");

    // Cleared while ACC is still high, so that a message counted in the last poll has to arrive
    // after this point and not before the switch.
    ClearChannel(kIoCountChannel);
    SetChannelSendEnable(kIoCountChannel, 1);
    SetSignalValue("SarnC_ACC", 0);
    Both("        ACC端口置低...\n");
    ConsolePrint("         判断IO数量通道是否有信息\n");
    WriteReport(ReportFile, "        判断IO数量通道是否有信息\n");
    if (!Poll(received, kBaudChecks, kPollMs)) {
        PrintOutcomeText(CONSOLE_RED, "         IO数量通道读取数据失败\n", "        IO数量通道读取数据失败\n");
        return false;
    }
    PrintOutcomeText(CONSOLE_GREEN, "         IO数量通道正常有数据,波特率切回成功\n", "        IO数量通道正常有数据,波特率切回成功\n");
    SetChannelSendEnable(kIoCountChannel, 1);
    return true;
}
