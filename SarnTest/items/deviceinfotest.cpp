/*
 * Checks that the board under test reports the same device information as the batch's configured
 * values. RunDeviceInfoTest picks the whole-block or the range style from the plan, and both
 * styles share one frame: StartCheck clears and requests the status channel and makes the write
 * channel comparable, then the run mode decides between a plain comparison and a download with
 * read-back, and EndCheck withdraws what was opened. A download is judged after a power cycle, on
 * a freshly cleared status channel, so that the verdict rests on what the board kept.
 */
#include "SarnTest/items/deviceinfotest.h"

#include <cstdint>
#include <vector>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const char kLabel[] = "设备信息";
const int kChecks = 22;            // checks of a reception, 500 ms apart
const int kReadBackChecks = 12;    // checks of the range read-back after a power cycle
const uint32_t kIntervalMs = 500;
const uint32_t kDownloadMs = 7000;  // the write channel is sent this long
const int kAttempts = 2;

const int kControlLine = 5;   // [DEBUG调试命令通道] line 6: control signal and rest value
const int kDownloadLine = 6;  // line 7: download value

// Production mode downloads whatever the plan says; factory mode downloads if the plan's mode is
// 2. For run modes 1 and 2 exactly one of this and CompareOnly holds, so a check either downloads
// or compares.
bool DownloadDecided(int runMode)
{
    return runMode == 1 || g_DeviceInfo.idDownloadMode.value == 2;
}

bool CompareOnly(int runMode)
{
    return runMode == 2 && g_DeviceInfo.idDownloadMode.value != 2;
}

uint32_t ControlRestValue()
{
    return (uint32_t)g_DebugCommands.entries[kControlLine].value;
}

uint32_t ControlDownloadValue()
{
    return (uint32_t)g_DebugCommands.entries[kDownloadLine].value;
}

void StartCheck(const char* status, const char* write, const char* label)
{
    PrintBoth("    > %s校验：\n", label);
    // Cleared before it is requested, so that a reception left from an earlier item cannot satisfy
    // WaitChannelValid.
    ClearChannel(status);
    SetChannelSendEnable(status, 1);
    SetChannelValid(write, 1);  // the batch's values become comparable
}

void StopStatus(const char* status)
{
    SetChannelSendEnable(status, 0);
    ClearChannel(status);
}

void EndCheck(const char* status, const char* write, const char* control)
{
    StopStatus(status);
    SetChannelValid(write, 0);
    // The rest value is written after a plain comparison too, although the control signal was not
    // changed there.
    SetSignalValue(control, ControlRestValue());
}

// The whole channel without the device-ID signal at `idIndex`. A part that holds no signal (the ID
// first or last in the channel) is not compared: it cannot differ.
bool BlockEqualWithoutId(const char* status, const char* write)
{
    const int32_t idIndex = g_DeviceInfo.idProjectNumber.value;
    if (idIndex < 0)
        return CompareChannels(status, write, 0, 0, 0);  // no ID signal inside the channel
    uint32_t count = 0;
    if (!GetChannelSignalCount(status, &count))
        return false;
    const uint32_t before = (uint32_t)idIndex;
    // A count of 0 makes CompareChannels run to the end of the channel, so an ID at index 0 must
    // skip this call or the ID itself would be compared. With 10 signals and the ID at 3, this
    // call covers 0 to 2 and the next one 4 to 9.
    if (before > 0 && !CompareChannels(status, write, 0, 0, before))
        return false;
    const uint64_t after = (uint64_t)before + 1;
    if (after < count && !CompareChannels(status, write, (uint32_t)after, (uint32_t)after, 0))
        return false;
    return true;
}

// Every pair of [StageComparion区间] in line order; the first pair that differs ends it.
bool RangesEqual(const char* status, const char* write)
{
    const std::vector<ConfigIntEntry>& ranges = g_DeviceInfo.comparisonRanges;
    // The configured count can shorten the list but not extend it past the entries present.
    size_t lines = ranges.size();
    if (g_DeviceInfo.comparisonRangeCount < lines)
        lines = g_DeviceInfo.comparisonRangeCount;
    // Lines are taken in pairs of start and count, and a last line without a partner is ignored: 5
    // lines give the pairs 0-1 and 2-3. With fewer than two lines nothing is compared and the
    // result is equal.
    for (size_t i = 0; i + 1 < lines; i += 2) {
        const uint32_t start = (uint32_t)ranges[i].value;
        const uint32_t count = (uint32_t)ranges[i + 1].value;
        if (!CompareChannels(status, write, start, start, count))
            return false;
    }
    return true;
}

}  // namespace

bool RunDeviceInfoTest(int runMode)
{
    ConsolePrint(">>>设备信息校对测试...\n");
    WriteReport(ReportFile, "\n\n>>>设备信息校对测试:\n");
    WriteReport(ReportFile, "        测试依据： 被测板的设备信息应与该批次设备信息完全一致。\n");
    const char* status = g_ChannelRoles.Channel(ROLE_DEVICE_INFO_STATUS).c_str();
    const char* write = g_ChannelRoles.Channel(ROLE_DEVICE_INFO_WRITE).c_str();
    const char* control = g_DebugCommands.entries[kControlLine].key.c_str();
    // The whole-block style wins when both are enabled; with neither, the item passes without
    // touching a channel.
    if (IsEnabled(g_DeviceInfo.typicalComparison))
        return VerifyDeviceInfoBlock(status, write, kLabel, control, runMode);
    if (IsEnabled(g_DeviceInfo.stageComparison))
        return VerifyDeviceInfoRanges(status, write, kLabel, control, runMode);
    return true;
}

// The two branches compare differently: a plain comparison leaves the device ID out, while the
// read-back after a download covers the whole channel, ID included, because the download has just
// sent it.
bool VerifyDeviceInfoBlock(const char* status, const char* write, const char* label, const char* control,
                           int runMode)
{
    bool result = true;
    StartCheck(status, write, label);
    if (CompareOnly(runMode)) {
        if (!WaitChannelValid(status, kChecks, kIntervalMs)) {
            PrintOutcome(CONSOLE_RED, "         %s读取失败\n", "        测试结果： %s读取失败\n", label);
            result = false;
        } else if (BlockEqualWithoutId(status, write)) {
            PrintOutcome(CONSOLE_GREEN, "         %s比对一致\n", "        测试结果： %s比对一致\n", label);
            result = true;
        } else {
            PrintOutcome(CONSOLE_RED, "         %s当前状态不一致\n", "                测试结果: %s当前状态不一致\n",
                         label);
            result = false;
        }
    }
    // Reception is off during the download; each attempt opens it again after the power cycle.
    StopStatus(status);

    if (DownloadDecided(runMode)) {
        // The control signal takes its download value before the first batch frame is sent and
        // keeps it through both attempts, until EndCheck.
        WriteSignalOrHalt(control, ControlDownloadValue());
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            PrintAttempt(attempt, label);
            SetChannelSendEnable(write, 1);
            DelayMs(kDownloadMs);
            SetChannelSendEnable(write, 0);
            PowerCycleBoard();
            ClearChannel(status);
            SetChannelSendEnable(status, 1);
            SetChannelValid(write, 1);
            if (!WaitChannelValid(status, kChecks, kIntervalMs)) {
                PrintOutcome(CONSOLE_RED, "         %s读取失败\n", "        测试结果： %s读取失败\n", label);
                result = false;
            } else if (CompareChannels(status, write, 0, 0, 0)) {
                PrintOutcome(CONSOLE_GREEN, "         %s下发成功\n", "        测试结果： %s下发成功\n", label);
                result = true;
            } else {
                PrintOutcome(CONSOLE_RED, "         %s下发失败\n", "                测试结果: %s下发失败\n", label);
                result = false;
            }
            StopStatus(status);
            // The last attempt made decides, so a failure followed by a success passes.
            if (result)
                break;
        }
    }
    EndCheck(status, write, control);
    return result;
}

bool VerifyDeviceInfoRanges(const char* status, const char* write, const char* label, const char* control,
                            int runMode)
{
    bool result = true;
    StartCheck(status, write, label);
    // Shared by the download and the compare-only branch; it writes the outcome lines itself, so
    // the callers just take the result.
    auto readBack = [&](int checks) {
        if (!WaitChannelValid(status, checks, kIntervalMs)) {
            PrintOutcome(CONSOLE_RED, "         %s读取失败\n", "        测试结果： %s读取失败\n", label);
            return false;
        }
        if (RangesEqual(status, write)) {
            PrintOutcome(CONSOLE_GREEN, "         %s校验成功\n", "        测试结果： %s校验成功\n", label);
            return true;
        }
        PrintOutcome(CONSOLE_RED, "         %s校验失败\n", "                测试结果: %s校验失败\n", label);
        return false;
    };

    if (DownloadDecided(runMode)) {
        WriteSignalOrHalt(control, ControlDownloadValue());
        // The request made by StartCheck is still active, so the status channel can be polled
        // while the batch's values go out.
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            PrintAttempt(attempt, label);
            SetChannelSendEnable(write, 1);
            // The board takes the batch's values while they are sent and reports them on the status channel.
            if (!Poll([&] { return RangesEqual(status, write); }, kChecks, kIntervalMs)) {
                PrintOutcome(CONSOLE_RED, "         %s校验失败\n", "                测试结果: %s校验失败\n", label);
                result = false;
            }
            SetChannelSendEnable(write, 0);
            PowerCycleBoard();
            // A fresh reception after the power cycle: what the board reported before it must not count
            // as what it kept.
            ClearChannel(status);
            SetChannelSendEnable(status, 1);
            SetChannelValid(write, 1);
            // This read-back decides the attempt, whatever the poll during the download found.
            result = readBack(kReadBackChecks);
            if (result)
                break;
        }
    }
    if (CompareOnly(runMode)) {
        result = readBack(kChecks);
        StopStatus(status);
    }
    EndCheck(status, write, control);
    return result;
}
