/*
 * Reads a run of neighbouring current signals, one for each configured top cell, and judges it in
 * two phases. RunAfeCurrentTest finds the index of the first signal once, and both phases read by
 * offset from it, so the signals must be adjacent in the signal table. The working phase compares
 * each current with an absolute window; only after it passes is the default wake-up source
 * switched off and the sleep phase started. That phase has its own window and also limits the
 * spread.
 */
#include "SarnTest/items/afecurrenttest.h"

#include <cstdint>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplanhv.h"
#include "SarnTest/testplanitems.h"

namespace {

const char kAmmeterChannel[] = "UCS采集电流表信息";
const char kAmmeterClearChannel[] = "CUCS采集电流表信息";
const char kFirstCurrent[] = "UCSS_CA_CUR1";
// The last poll is not followed by a delay: 22 polls wait 21 * 500 ms = 10.5 s at most.
const int kWorkPolls = 22;
const int kSleepPolls = 162;  // 80 s at 500 ms

// Prints in the colour (normal afterwards) and writes the same text to the report.
void Both(int color, const char* text)
{
    PrintOutcomeText(color, text, text);
}

// The m currents; an ammeter not received (or beyond the table) reads 0.
void ReadCurrents(uint32_t first, uint32_t count, int32_t* currents)
{
    for (uint32_t a = 0; a < count; ++a) {
        uint32_t value = 0;
        GetSignalValueAt(first + a, &value);
        // The signal table hands out unsigned values; the cast turns the bit pattern back into a
        // signed current.
        currents[a] = (int32_t)value;
    }
}

void PrintCurrents(int color, const char* format, const int32_t* currents, uint32_t count)
{
    char line[REPORT_TEXT_SIZE];
    for (uint32_t a = 0; a < count; ++a) {
        FormatLine(line, format, (int)(a + 1), (int)currents[a]);
        Both(color, line);
    }
}

bool WorkingCurrentsPass(uint32_t first, uint32_t count)
{
    const AfeCurrentTestConfig& cfg = g_AfeCurrentTest;
    int32_t currents[AfeCurrentTestConfig::kMaxTopCells] = {};
    char line[REPORT_TEXT_SIZE];
    for (int poll = 1;; ++poll) {
        ReadCurrents(first, count, currents);
        // The value count stands for none outside. The inner loop stops at the first current
        // outside the window, and that index picks the value in the failure message. With count 0
        // the phase passes at once.
        uint32_t outside = count;
        for (uint32_t a = 0; a < count && outside == count; ++a) {
            if (currents[a] < cfg.workMin || currents[a] > cfg.workMax)
                outside = a;
        }
        if (outside == count) {
            PrintCurrents(CONSOLE_GREEN, "      AFE-%d工作电流: %d uA\n", currents, count);
            Both(CONSOLE_GREEN, "      AFE工作电流检测通过\n");
            return true;
        }
        if (poll >= kWorkPolls) {
            PrintCurrents(CONSOLE_RED, "      AFE-%d工作电流: %d uA\n", currents, count);
            FormatLine(line, "      AFE工作电流检测不通过,电流: %d 不在允许范围内\n", (int)currents[outside]);
            Both(CONSOLE_RED, line);
            return false;
        }
        DelayMs(500);
    }
}

bool SleepCurrentsPass(uint32_t first, uint32_t count)
{
    const AfeCurrentTestConfig& cfg = g_AfeCurrentTest;
    int32_t currents[AfeCurrentTestConfig::kMaxTopCells] = {};
    char line[REPORT_TEXT_SIZE];
    for (int i = 0;; ++i) {
        ReadCurrents(first, count, currents);
        // With no AFE there is nothing to spread: smallest = largest = 0.
        int32_t smallest = count ? currents[0] : 0;
        int32_t largest = smallest;
        bool inWindow = true;
        for (uint32_t a = 0; a < count; ++a) {
            if (currents[a] < smallest)
                smallest = currents[a];
            if (currents[a] > largest)
                largest = currents[a];
            if (currents[a] < cfg.sleepMin || currents[a] > cfg.sleepMax)
                inWindow = false;
        }
        // The spread in 64 bits: readings far apart must not wrap into a small difference.
        int64_t spread = (int64_t)largest - (int64_t)smallest;
        // Currents of 10, 14 and 25 can each lie in the window and still fail when the allowed
        // deviation is 10, since the spread is 15.
        if (inWindow && spread <= (int64_t)cfg.sleepDeviation) {
            ConsolePrint("\n");
            PrintCurrents(CONSOLE_GREEN, "      AFE-%d休眠电流: %d uA\n", currents, count);
            Both(CONSOLE_GREEN, "      AFE休眠电流检测通过\n");
            return true;
        }
        // Tested before the countdown is printed, so the last printed value is for i = 160, which
        // is 00, and it never goes negative.
        if (i + 1 >= kSleepPolls) {
            ConsolePrint("\n");
            PrintCurrents(CONSOLE_RED, "      AFE-%d休眠电流: %d uA\n", currents, count);
            FormatLine(line, "      AFE休眠电流检测不通过,电流值或电流偏差不在允许范围: 最大值: %d 最小值: %d\n",
                       (int)largest, (int)smallest);
            Both(CONSOLE_RED, line);
            return false;
        }
        ConsolePrint("\b\b");
        ConsolePrint("\b\b");
        // Two polls make one second: i = 0 gives 80, 1 and 2 give 79.
        ConsolePrint("%02d", (160 - i) / 2);
        DelayMs(500);
    }
}

}  // namespace

bool RunAfeCurrentTest(int runMode)
{
    (void)runMode;
    const AfeCurrentTestConfig& cfg = g_AfeCurrentTest;
    Both(CONSOLE_LIGHT_CYAN, ">>>AFE电流采样检测...\n");
    if (!cfg.present) {
        Both(CONSOLE_RED, "      ini文件未配置AFE电流采样检测\n");
        return false;
    }
    if (!SetChannelSendEnable(kAmmeterChannel, 1)) {
        Both(CONSOLE_RED, "      配置文件没有找到: UCS采集电流表信息\n");
        return false;
    }
    // Held to the size of the arrays in both phases, so extra configured cells are not measured.
    uint32_t count = cfg.topCellCount;
    if (count > AfeCurrentTestConfig::kMaxTopCells)
        count = AfeCurrentTestConfig::kMaxTopCells;
    uint32_t first = 0;
    // Without the first ammeter signal there is no index to read from: a plan error, not a reading of 0.
    if (count && !FindSignal(kFirstCurrent, &first)) {
        Both(CONSOLE_RED, "      配置文件没有找到: UCSS_CA_CUR1\n");
        return false;
    }
    // Cleared before the first poll; a current not yet received reads 0, and the polling gives it
    // time to arrive.
    ClearChannel(kAmmeterClearChannel);

    if (!WorkingCurrentsPass(first, count))
        return false;

    ConsolePrint("      控制板子进入休眠.....\n");
    WriteReport(ReportFile, "      控制板子进入休眠.....\n");
    ConsolePrint("      判断每个AFE的电流\n");
    WriteReport(ReportFile, "      判断每个AFE的电流\n");
    // This must follow the working phase, whose limits apply to a board that is awake.
    SetSignalValue(g_WakeupTest.defaultWakeSource.value.c_str(), 0);
    SetConsoleColor(CONSOLE_LIGHT_CYAN);
    ConsolePrint("      剩余超时时间(s): 80");
    SetConsoleColor(CONSOLE_NORMAL);
    return SleepCurrentsPass(first, count);
}
