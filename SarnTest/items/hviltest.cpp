#include "SarnTest/items/hviltest.h"

#include <cstdint>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"

namespace {

const char kPwmChannel[] = "PWM状态";
const char kPeriodSignal[] = "S_HVIL_IN周期时间";
const char kHighTimeSignal[] = "S_HVIL_IN高电平时间";
const char kRelay[] = "SarnC_HRLY2";
const int kChecks = 22;
const uint32_t kIntervalMs = 500;

// The open loop reads as "no pulse": the period counter at its end value, no high time.
const uint32_t kOpenPeriod = 0xFFFF;
const uint32_t kOpenHighTime = 0;

struct LoopReading {
    uint32_t period = 0;
    uint32_t highTime = 0;
};

// Reads both measurements into `last` (a signal that cannot be read keeps its previous value) and
// tells whether both were read and lie inside the windows.
bool ReadLoop(LoopReading& last, bool closed)
{
    bool havePeriod = GetSignalValue(kPeriodSignal, &last.period);
    bool haveHigh = GetSignalValue(kHighTimeSignal, &last.highTime);
    if (!havePeriod || !haveHigh)
        return false;
    if (closed)
        return last.period >= 900 && last.period <= 1500 && last.highTime >= 300 && last.highTime <= 600;
    return last.period == kOpenPeriod && last.highTime == kOpenHighTime;
}

// One loop check with its console and report line; true when the loop read as expected in time.
bool CheckLoop(bool closed)
{
    LoopReading last;
    bool ok = Poll([&] { return ReadLoop(last, closed); }, kChecks, kIntervalMs);
    char line[REPORT_TEXT_SIZE];
    if (ok)
        FormatLine(line, "         互锁检测成功, 周期: %d 高电平时间: %d\n", (int)last.period, (int)last.highTime);
    else
        FormatLine(line, "         互锁检测失败, 周期: %d 高电平时间: %d\n", (int)last.period, (int)last.highTime);
    SetConsoleColor(ok ? CONSOLE_GREEN : CONSOLE_RED);
    ConsolePrint("%s", line);
    SetConsoleColor(CONSOLE_NORMAL);
    WriteReport(ReportFile, line);
    return ok;
}

}  // namespace

bool RunHvilTest(int /*runMode*/)
{
    const char* start = ">>>高压互锁测试开始...\n";
    SetConsoleColor(CONSOLE_LIGHT_CYAN);
    ConsolePrint("%s", start);
    WriteReport(ReportFile, start);
    SetConsoleColor(CONSOLE_NORMAL);

    SetChannelSendEnable(kPwmChannel, 1);
    SetSignalValue(kRelay, 1);
    SetChannelSendEnable("SarnC_IOOut", 1);

    if (!CheckLoop(true)) {
        SetSignalValue(kRelay, 0);
        SetChannelSendEnable(kPwmChannel, 0);
        return false;
    }

    SetSignalValue(kRelay, 0);
    const char* open = "        断开高压互锁继电器\n";
    ConsolePrint("%s", open);
    WriteReport(ReportFile, open);

    bool passed = CheckLoop(false);

    SetSignalValue(kRelay, 0);
    SetChannelSendEnable(kPwmChannel, 0);
    return passed;
}
