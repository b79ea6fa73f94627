#include "SarnTest/items/powertest.h"

#include <cstdint>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplanitems.h"

namespace {

const char kProbe[] = "IO数量";
const char kAmmeter[] = "UCS采集电流表信息";
const char kCurrent[] = "UCSS_CA_CUR1";
const char kSleepControl[] = "休眠控制";
const char kLightSleep[] = "C_浅休眠_CtrlStatus";
const char kDeepSleep[] = "C_深度休眠_CtrlStatus";
const uint32_t kIntervalMs = 500;

void Print(const char* console, const char* report)
{
    ConsolePrint("%s", console);
    WriteReport(ReportFile, report);
}

// The plan's default wake-up source, written directly (no direction step).
void SetWakeSource(uint32_t on)
{
    SetSignalValue(g_WakeupTest.defaultWakeSource.value.c_str(), on);
}

// Waits (0 for a negative plan value) without letting a negative number become a huge unsigned wait.
void WaitPlanMs(int32_t ms)
{
    DelayMs(ms > 0 ? (uint32_t)ms : 0);
}

// Polls the current into [min, max]; prints "<what>测试成功，功耗: %d" or "<what>测试失败, 功耗: %d" with
// the last value read, green or red, on the console and in the report.
bool CheckCurrent(const char* successFormat, const char* failFormat, int32_t max, int32_t min)
{
    uint32_t last = 0;
    bool ok = Poll(
        [&] {
            GetSignalValue(kCurrent, &last);
            return SignalInRange(kCurrent, min, max);
        },
        52, kIntervalMs);
    char line[REPORT_TEXT_SIZE];
    FormatLine(line, ok ? successFormat : failFormat, (int)last);
    PrintOutcomeText(ok ? CONSOLE_GREEN : CONSOLE_RED, line, line);
    return ok;
}

// After a low-power state: the board must be received again on its probe channel.
bool CheckWake()
{
    bool woken = Poll([] { return IsChannelValid(kProbe) != 0; }, 52, kIntervalMs);
    if (woken)
        PrintOutcomeText(CONSOLE_GREEN, "         唤醒成功\n", "        唤醒成功\n");
    else
        PrintOutcomeText(CONSOLE_RED, "         唤醒失败\n", "        唤醒失败\n");
    return woken;
}

void SelectSleep(uint32_t light, uint32_t deep)
{
    SetSignalValue(kLightSleep, light);
    SetSignalValue(kDeepSleep, deep);
    SetChannelSendEnable(kSleepControl, 1);
}

// The later checks; false at the first failed current check or wake. `closing` tells whether the channels
// are still to be stopped (a failed wake leaves them to the next board's reset).
bool RunChecks(bool& closing)
{
    const PowerTestConfig& plan = g_PowerTest;
    closing = true;
    if (plan.workTestOn) {
        Print("    # 工作功耗测试开始\n", "    # 工作功耗测试开始\n");
        if (!CheckCurrent("        工作功耗测试成功，功耗: %d\n", "        工作功耗测试失败, 功耗: %d\n", plan.workMax,
                          plan.workMin))
            return false;
    }
    if (plan.sleepTestOn) {
        Print("    # 休眠功耗测试开始\n", "    # 休眠功耗测试开始\n");
        Print("        切换到低功耗模式\n", "        切换到低功耗模式\n");
        SelectSleep(10, 0);
        if (!CheckCurrent("        休眠功耗测试成功，功耗: %d\n", "        休眠功耗测试失败, 功耗: %d\n", plan.sleepMax,
                          plan.sleepMin))
            return false;
        SetChannelSendEnable(kSleepControl, 0);
        ClearChannel(kProbe);
        Print("         去掉默认唤醒源......\n", "        去掉默认唤醒源......\n");
        SetWakeSource(0);
        WaitPlanMs(plan.wakeSourceRemoveDelayMs);
        Print("        从低功耗模式唤醒\n", "        从低功耗模式唤醒\n");
        SetWakeSource(1);
        if (!CheckWake()) {
            closing = false;
            return false;
        }
    }
    if (plan.powerDownTestOn) {
        Print("    # 掉电功耗测试开始\n", "    # 掉电功耗测试开始\n");
        char line[REPORT_TEXT_SIZE];
        FormatLine(line, "        延时 %d ms ...\n", (int)plan.powerDownPrepareMs);
        Print(line, line);
        WaitPlanMs(plan.powerDownPrepareMs);
        Print("        切换到掉电模式\n", "        切换到掉电模式\n");
        SelectSleep(0, 20);
        SetWakeSource(0);
        if (!CheckCurrent("        掉电功耗测试成功，功耗: %d\n", "        掉电功耗测试失败, 功耗: %d\n",
                          plan.powerDownMax, plan.powerDownMin))
            return false;
        SetChannelSendEnable(kSleepControl, 0);
        ClearChannel(kProbe);
        Print("        从掉电模式唤醒\n", "        从掉电模式唤醒\n");
        SetWakeSource(1);
        if (!CheckWake()) {
            closing = false;
            return false;
        }
    }
    return true;
}

}  // namespace

bool RunPowerConsumptionTest(int /*runMode*/)
{
    Print(">>> 功耗测试开始\n", ">>> 功耗测试开始\n");
    ClearChannel(kProbe);
    SetChannelSendEnable(kProbe, 1);
    ClearChannel(kAmmeter);
    SetChannelSendEnable(kAmmeter, 1);
    SetChannelSendEnable("SarnC_IOOut", 1);
    SetWakeSource(1);

    Print("        判断IO数量通道是否有信息\n", "       判断IO数量通道是否有信息\n");
    bool received = Poll([] { return IsChannelValid(kProbe) && IsChannelValid(kAmmeter); }, 22, kIntervalMs);
    if (!received) {
        PrintOutcomeText(CONSOLE_RED, "        IO数量和UCS采集电流表信息通道读取数据失败\n",
                     "       IO数量和UCS采集电流表信息通道读取数据失败\n");
        return false;
    }
    PrintOutcomeText(CONSOLE_GREEN, "        IO数量和UCS采集电流表信息通道正常有数据......\n",
                 "       IO数量和UCS采集电流表信息通道正常有数据......\n");

    bool closing = true;
    bool passed = RunChecks(closing);
    if (closing) {
        SetChannelSendEnable(kSleepControl, 0);
        SetChannelSendEnable(kProbe, 0);
        SetChannelSendEnable(kAmmeter, 0);
    }
    return passed;
}
