/*
 * Checks the board's stored parameters against the batch's values and proves that they survive a
 * loss of power. RunEepromTest runs the parts the plan enables and passes when none of them fails.
 * Both power-loss tests read a reset counter, take the power away and bring it back, request the
 * status channel afresh and hand over to CounterAfter, which waits for the counter to have grown.
 * The status channel has to be cleared before that second reading, or the value from before the
 * loss would be judged.
 */
#include "SarnTest/items/eepromtest.h"

#include <cstdint>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const int kChecks = 22;
const uint32_t kIntervalMs = 500;
const int kAttempts = 3;
const char kProbe[] = "IO数量";
const char kSleepControl[] = "休眠控制";
const uint32_t kDeepSleep = 20;

// Every pair of [EEPROM参数比对区间] in line order; the first pair that differs ends it.
bool RangesEqual(const char* status, const char* write)
{
    const std::vector<ConfigIntEntry>& ranges = g_EepromTest.compareRanges;
    // Start and count lie on consecutive lines; an unpaired last line is skipped, and an empty
    // list counts as equal.
    for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
        const uint32_t start = (uint32_t)ranges[i].value, count = (uint32_t)ranges[i + 1].value;
        if (!CompareChannels(status, write, start, start, count))
            return false;
    }
    return true;
}

// One reception and its verdict, with the result lines written here. It serves as the first check
// and is also handed to DownloadBlock as the check for its attempts.
bool Check(const char* status, const char* write, const char* label)
{
    if (!WaitChannelValid(status, kChecks, kIntervalMs)) {
        ItemOutcome(CONSOLE_RED, "         %s读取失败\n", "        测试结果： %s读取失败\n", label);
        return false;
    }
    if (RangesEqual(status, write)) {
        ItemOutcome(CONSOLE_GREEN, "         %s校验通过\n", "        测试结果： %s校验通过\n", label);
        return true;
    }
    ItemOutcome(CONSOLE_RED, "         %s校验失败\n", "                测试结果: %s校验失败\n", label);
    return false;
}

// The texts of the two power-loss variants.
struct LossTexts {
    // kPlain and kPbcu are filled by position, so reordering these fields would silently swap
    // their texts.
    const char* readFailed[2];    // S not received: console, report
    const char* counterFailed[2]; // B unreadable or 0
    // The status channel was valid again after the loss, but the counter in it could not be read.
    const char* afterUnreadable[2];
    const char* passed[2];
    const char* failed[2];
};

const LossTexts kPlain = {
    {"         EPara运存信息读取失败\n", "        测试结果： EPara运存信息读取失败\n"},
    {"         EPara运存信息掉电次数读取失败\n", "        测试结果： EPara运存信息掉电次数读取失败\n"},
    {"         EPara运存信息掉电次数读取失败\n", "        测试结果： EPara运存信息读取失败\n"},
    {"         EPara运存信息掉电测试成功\n", "        测试结果： EPara运存信息掉电测试成功\n"},
    {"         EPara运存信息掉电测试失败\n", "        测试结果： EPara运存信息掉电测试失败\n"},
};

const LossTexts kPbcu = {
    {"         PBCU EPara运存信息读取失败\n", "        测试结果： PBCU EPara运存信息读取失败\n"},
    {"         PBCU EPara运存信息掉电次数读取失败\n", "        测试结果： PBCU EPara运存信息掉电次数读取失败\n"},
    {"         PBCU EPara运存信息掉电次数读取失败\n", "        测试结果： PBCU EPara运存信息读取失败\n"},
    {"         PBCU EPara运存信息掉电测试成功\n", "        测试结果： PBCU EPara运存信息掉电测试成功\n"},
    {"         PBCU EPara运存信息掉电测试失败\n", "        测试结果： PBCU EPara运存信息掉电测试失败\n"},
};

// The reference to an array of exactly two makes the compiler reject a text list of another
// length.
void Outcome(int color, const char* const (&texts)[2])
{
    ItemOutcome(color, texts[0], texts[1]);
}

// Counter value B before the loss; false (lines written) when unreadable or 0.
bool CounterBefore(const char* counter, const LossTexts& t, uint32_t* before)
{
    // Zero is refused like an unreadable counter, which ends the test before any power is
    // switched.
    if (!GetSignalValue(counter, before) || *before == 0) {
        Outcome(CONSOLE_RED, t.counterFailed);
        return false;
    }
    return true;
}

// The read-back polls after the loss: the counter must have grown by 1 or 2.
bool CounterAfter(const char* status, const char* counter, uint32_t before, const LossTexts& t)
{
    // One poll count serves two limits: without a reception the wait ends at poll 21, after about
    // 10.5 s, while a valid channel with the wrong count gets until poll 41, about 20.5 s. A
    // channel that turns invalid after poll 20 therefore fails at once.
    for (int poll = 0;; ++poll) {
        if (IsChannelValid(status)) {
            uint32_t after = 0;
            if (!GetSignalValue(counter, &after)) {
                Outcome(CONSOLE_RED, t.afterUnreadable);
                return false;
            }
            // Unsigned subtraction keeps the growth right across a wrap: from 4294967295 to 0 it
            // is 1. Starting from 7, a reading of 8 or 9 passes, while 7 or 10 polls on; a reading
            // of 6 gives a huge growth and polls on as well.
            const uint32_t grown = after - before;
            if (grown == 1 || grown == 2) {
                Outcome(CONSOLE_GREEN, t.passed);
                return true;
            }
            if (poll > 40) {
                Outcome(CONSOLE_RED, t.failed);
                return false;
            }
        } else if (poll > 20) {
            Outcome(CONSOLE_RED, t.readFailed);
            return false;
        }
        DelayMs(kIntervalMs);
    }
}

}  // namespace

// A failed comparison does not keep the power-loss test from running. With both parts disabled, 0
// runs equal 0 passes and the item passes.
bool RunEepromTest(int runMode)
{
    ConsolePrint(">>>EEPROM测试开始...\n");
    WriteReport(ReportFile, "\n\n>>>EEPROM测试:\n");
    WriteReport(ReportFile, "        测试依据： EEPROM能够正常写入，参数配置正确\n");
    const char* status = g_ChannelRoles.Channel(ROLE_EPARA_STATUS).c_str();
    const char* write = g_ChannelRoles.Channel(ROLE_EPARA_WRITE).c_str();
    const char* counter = g_EepromTest.resetCountSignal.value.c_str();
    int runs = 0, passes = 0;
    if (IsEnabled(g_EepromTest.paramCompare)) {
        ++runs;
        passes += VerifyEepromParams(status, write, "EPara运存信息", runMode) ? 1 : 0;
    }
    if (IsEnabled(g_EepromTest.powerLossTest)) {
        ++runs;
        const bool pbcu = IsEnabled(g_EepromTest.pbcuFlag);
        passes += (pbcu ? TestPbcuEParaPowerLoss(status, counter) : TestEParaPowerLoss(status, counter)) ? 1 : 0;
    }
    return runs == passes;
}

bool VerifyEepromParams(const char* status, const char* write, const char* label, int runMode)
{
    PrintBoth("    > %s校验：\n", label);
    RequestBlockStatus(status, write);
    bool result = Check(status, write, label);
    StopChannel(status);
    // Factory mode leaves a differing board as it is; in production mode the outcome of the
    // download replaces the first verdict.
    if (!result && runMode == 1)
        result = DownloadBlock(status, write, label, kAttempts, [&] { return Check(status, write, label); });
    StopChannel(status);
    // Reached on every way through, so the batch's values do not stay comparable for a later item.
    SetChannelValid(write, 0);
    return result;
}

// Cuts the supply through the power relay and drops the default wake-up source with it, then
// restores both in the same order after two seconds.
bool TestEParaPowerLoss(const char* status, const char* counter)
{
    ConsolePrint("    > EPara运存信息掉电测试\n");
    WriteReport(ReportFile, "    >EPara运存信息掉电测试：\n");
    ClearChannel(status);
    SetChannelSendEnable(status, 1);
    if (!WaitChannelValid(status, kChecks, kIntervalMs)) {
        Outcome(CONSOLE_RED, kPlain.readFailed);
        return false;
    }
    uint32_t before = 0;
    if (!CounterBefore(counter, kPlain, &before))
        return false;
    SwitchOffPowerRelay();
    SetDefaultWakeSource(0);
    // Cleared after the power is gone, so that CounterAfter judges a reception from the restarted
    // board.
    ClearChannel(status);
    SetChannelSendEnable(status, 0);
    DelayMs(2000);
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    SetChannelSendEnable(status, 1);
    return CounterAfter(status, counter, before, kPlain);
}

// Here the board is made to power down by deep sleep, and the tool has to notice it: the probe
// channel must be seen alive first, because its later silence is the evidence that the power is
// gone.
bool TestPbcuEParaPowerLoss(const char* status, const char* counter)
{
    ConsolePrint("    > PBCU EPara运存信息掉电测试\n");
    WriteReport(ReportFile, "    > PBCU EPara运存信息掉电测试：\n");
    ClearChannel(status);
    SetChannelSendEnable(status, 1);
    ClearChannel(kProbe);
    SetChannelSendEnable(kProbe, 1);
    if (!WaitChannelValid(status, kChecks, kIntervalMs)) {
        Outcome(CONSOLE_RED, kPbcu.readFailed);
        return false;
    }
    uint32_t before = 0;
    if (!CounterBefore(counter, kPbcu, &before))
        return false;
    ItemOutcome(NO_COLOR, "         判断IO数量通道是否有信息\n", "        判断IO数量通道是否有信息\n");
    if (!WaitChannelValid(kProbe, kChecks, kIntervalMs)) {
        ItemOutcome(CONSOLE_RED, "         IO数量通道读取数据失败\n", "        IO数量通道读取数据失败\n");
        return false;
    }
    ItemOutcome(CONSOLE_GREEN, "         IO数量通道正常有数据......\n", "        IO数量通道正常有数据......\n");
    ItemOutcome(NO_COLOR, "         执行掉电操作......\n", "        执行掉电操作......\n");
    // The sleep value is set before its channel is sent, so the first frame already carries it.
    SetSignalValue("C_深度休眠_CtrlStatus", kDeepSleep);
    SetChannelSendEnable(kSleepControl, 1);
    ClearChannel(status);
    SetChannelSendEnable(status, 0);
    ItemOutcome(NO_COLOR, "         判断是否掉电......\n", "        判断是否掉电......\n");
    // Not cleared first: the board is silent once Pelloran has invalidated the probe.
    if (Poll([] { return IsChannelValid(kProbe) == 0; }, 52, kIntervalMs)) {
        ItemOutcome(CONSOLE_GREEN, "         掉电成功......\n", "        掉电成功......\n");
    } else {
        ItemOutcome(CONSOLE_RED, "         掉电失败\n", "        掉电失败\n");
        SetChannelSendEnable(kSleepControl, 0);
        return false;
    }
    // Stopped before the wake-up, since the channel still carries the deep-sleep value.
    SetChannelSendEnable(kSleepControl, 0);
    const char* source = g_WakeupTest.defaultWakeSource.value.c_str();
    ItemOutcome(NO_COLOR, "         去掉默认唤醒源......\n", "        去掉默认唤醒源......\n");
    // The source is dropped and raised again with the planned delay between, so that the wake-up
    // is a real change of the signal and not a level that was already there.
    SetSignalValue(source, 0);
    DelayMs((uint32_t)g_PowerTest.wakeSourceRemoveDelayMs);
    ItemOutcome(NO_COLOR, "         默认唤醒源唤醒......\n", "        默认唤醒源唤醒......\n");
    SetSignalValue(source, 1);
    // The clear above happened while the board could still send, so anything received between then
    // and its falling asleep is removed here.
    ClearChannel(status);
    SetChannelSendEnable(status, 1);
    return CounterAfter(status, counter, before, kPbcu);
}
