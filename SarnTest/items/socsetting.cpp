/*
 * Brings the board's state of charge and QMax to the target values and proves that they survive a
 * power cycle. SetAndVerifySoc reads the targets once, then calls Verify up to four times: before
 * any download, after each of at most two downloads, and after the restart. Verify repeats Look
 * until the answer matches or the polls run out. The status channels must be requested and cleared
 * of old data before a check, because Look trusts whatever is marked valid.
 */
#include "SarnTest/items/socsetting.h"

#include <cstdint>
#include <cstdlib>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"

namespace {

const char kSocInfo[] = "SOC信息";
const char kSummary[] = "电池概要";
const int kLastPoll = 20;  // polls counted from 0, 500 ms apart; poll 20 is the last
const uint32_t kIntervalMs = 500;
const uint32_t kFirstWaitMs = 5000;
const uint32_t kDownloadWaitMs = 10000;
const int kAttempts = 2;
const int64_t kSocTolerance = 20;  // raw units, exclusive

// The wording of one verification stage; each text takes the label as its only %s.
struct Texts {
    const char* passConsole;
    const char* passReport;
    const char* failConsole;
    const char* failReport;
};

const Texts kCheck = {"         %s校验成功\n", "        测试结果： %s校验通过\n", "         %s校验失败\n",
                      "                测试结果: %s校验失败\n"};
const Texts kAfterDownload = {"         %s校验成功\n", "        测试结果： %s校验成功\n", "         %s校验失败\n",
                              "                测试结果: %s校验失败\n"};
const Texts kAfterPowerCycle = {"         %s掉电校验成功\n", "        测试结果： %s掉电校验成功\n",
                                "         %s掉电校验失败\n", "                测试结果: %s掉电校验失败\n"};

struct Targets {
    uint32_t soc;
    uint32_t qmax;
};

// Widened to signed 64 bits because an unsigned difference would wrap: reported 5 against target
// 10 must give 5, not 4294967291. With target 500, 481 to 519 pass while 480 and 520 do not.
bool SocNear(uint32_t reported, uint32_t target)
{
    return std::llabs((int64_t)reported - (int64_t)target) < kSocTolerance;
}

enum PollOutcome { NO_DATA, UNREADABLE, DIFFERENT, MATCH };

// One look at the board's answer; `unreadable` names the signal that could not be read.
PollOutcome Look(const char* status, const Targets& t, const char** unreadable)
{
    const char* names[3];
    uint32_t values[3];
    int count;
    // The status channel is needed in both cases. The SOC information channel is preferred, and
    // the summary serves only when that one is not valid. S_QMax must stay the last name, since
    // the comparison below treats the last value as QMax.
    if (IsChannelValid(kSocInfo) && IsChannelValid(status)) {
        names[0] = "电池组VSOC";
        names[1] = "电池组SOC";
        names[2] = "S_QMax";
        count = 3;
    } else if (IsChannelValid(kSummary) && IsChannelValid(status)) {
        names[0] = "SOC";
        names[1] = "S_QMax";
        count = 2;
    } else {
        return NO_DATA;
    }
    // All values are read before any is compared, so an unreadable signal outranks a difference in
    // an earlier one.
    for (int i = 0; i < count; ++i) {
        if (!GetSignalValue(names[i], &values[i])) {
            *unreadable = names[i];
            return UNREADABLE;
        }
    }
    // With three names, values 0 and 1 are held against the SOC target within the tolerance; value
    // 2 is QMax and must be equal.
    for (int i = 0; i < count - 1; ++i)
        if (!SocNear(values[i], t.soc))
            return DIFFERENT;
    return values[count - 1] == t.qmax ? MATCH : DIFFERENT;
}

// The verification: up to 21 polls; an unreadable signal counts like any other poll and is named when it
// ends the check.
bool Verify(const char* status, const char* label, const Targets& t, const Texts& texts)
{
    // Polls 0 to 20 have 20 pauses of 500 ms, about 10 s. A difference on an early poll is simply
    // retried, and the last look alone chooses the failure text.
    for (int poll = 0;; ++poll) {
        const char* unreadable = nullptr;
        PollOutcome outcome = Look(status, t, &unreadable);
        if (outcome == MATCH) {
            ItemOutcome(CONSOLE_GREEN, texts.passConsole, texts.passReport, label);
            return true;
        }
        // Tested after the match, so a match on poll 20 still passes.
        if (poll >= kLastPoll) {
            if (outcome == NO_DATA)
                ItemOutcome(CONSOLE_RED, "         SOC信息读取失败\n", "        测试结果： SOC信息读取失败\n");
            else if (outcome == UNREADABLE)
                ItemOutcome(CONSOLE_RED, "         %s读取失败\n", "        测试结果： %s读取失败\n", unreadable);
            else
                ItemOutcome(CONSOLE_RED, texts.failConsole, texts.failReport, label);
            return false;
        }
        DelayMs(kIntervalMs);
    }
}

void RequestSummary()
{
    ClearChannel(kSummary);
    SetChannelSendEnable(kSummary, 1);
}

}  // namespace

bool RunSocSetting(int /*runMode*/)
{
    EnterFactoryTestMode();
    ConsolePrint(">>>Soc设置...\n");
    WriteReport(ReportFile, "\n\n>>>Soc设置:\n");
    WriteReport(ReportFile, "        测试依据： Soc及Qmax设置为指定值\n");
    SetSignalValue("SarnC_SHUNTCTRL_ZERO", 1);
    return SetAndVerifySoc("SOC_QMAX状态", "SOC_QMAX控制", "SOC");
}

bool SetAndVerifySoc(const char* status, const char* control, const char* label)
{
    PrintBoth("    > %s校验：\n", label);
    // The relay and the wake-up source stay on until the end of this method; an early return in
    // between would leave them on.
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    ClearChannel(status);
    SetChannelSendEnable(status, 1);
    ClearChannel(kSocInfo);
    SetChannelSendEnable(kSocInfo, 1);
    SetChannelValid(control, 1);

    Targets t = {0, 0};
    // Marked valid by hand so that the target can be read back, since a signal that is not valid
    // cannot be read.
    SetSignalValid("C_SOC", 1);
    GetSignalValue("C_SOC", &t.soc);
    ItemLine(NO_COLOR, "         目标SOC=%d\n", (int)t.soc);
    SetSignalValid("C_QMax", 1);
    GetSignalValue("C_QMax", &t.qmax);
    ItemLine(NO_COLOR, "         目标QMAX=%d\n", (int)t.qmax);

    RequestSummary();
    DelayMs(kFirstWaitMs);
    // A board that already holds the targets passes here and is sent nothing.
    bool result = Verify(status, label, t, kCheck);
    if (!result) {
        SetChannelSendEnable(control, 1);  // sent through all attempts
        for (int attempt = 1; attempt <= kAttempts && !result; ++attempt) {
            PrintAttempt(attempt, label);
            RequestSummary();
            // The wait comes before the polls, so one failed attempt takes about 20 s in all.
            DelayMs(kDownloadWaitMs);
            result = Verify(status, label, t, kAfterDownload);
        }
    }
    // Sending has to end before the power cycle: otherwise the board could receive the values
    // anew, and the last check would not show that it had kept them.
    SetChannelSendEnable(control, 0);
    // Without these clears, answers from before the restart could satisfy the check after it.
    ClearChannel(kSocInfo);
    ClearChannel(status);

    if (result) {
        // The status channels stay requested through the power cycle: only their old data is gone.
        PowerCycleBoard();
        // The board has restarted, so the mode set by RunSocSetting is entered again.
        EnterFactoryTestMode();
        RequestSummary();
        // Replaces the earlier pass: values that were accepted but lost over the restart fail the
        // item.
        result = Verify(status, label, t, kAfterPowerCycle);
    }

    // Passed and failed runs both end here, undoing the relay, the wake-up source and the validity
    // mark set at the start.
    SwitchOffPowerRelay();
    SetDefaultWakeSource(0);
    StopChannel(kSocInfo);
    StopChannel(status);
    SetChannelValid(control, 0);
    return result;
}
