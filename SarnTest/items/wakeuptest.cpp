/*
 * Applies the wake sources one after another through the fixture and judges the board by whether
 * the probe channel is received or silent. RunWakeupTest walks the enabled groups of the plan and
 * counts the passes. A source check starts with StartSourceCheck, which must leave the board
 * asleep, then applies its source and polls the probe. A wake check goes on to release the board
 * and poll for silence, and with POWERDOWN测试 enabled it wakes the board again and forces it down.
 * The checks share the power relay, the output control and the probe channel, so the order of
 * their steps matters.
 */
#include "SarnTest/items/wakeuptest.h"

#include <string>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "SarnTest/tickclock.h"

namespace {

const char kPwmLevel[] = "高电平";
// Written to the PWM level after a poll, so that the tested level no longer acts as a wake source.
const uint32_t kPwmRest = 1000;
const char kRtcProbe[] = "IO数量";
const char kFactoryMode[] = "一键检测模式";
const uint32_t kIntervalMs = 500;
const uint32_t kSettleMs = 2000;

// The search goes on behind the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty, because an empty text is found at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

const char* OutputControl()
{
    return g_ChannelRoles.Channel(ROLE_IO_OUTPUT_CONTROL).c_str();
}

// The pointer leads into the plan's own string and holds only as long as that string is not
// changed.
const char* McuHold()
{
    return g_WakeupTest.mcuHoldSignal.value.c_str();
}

const char* PowerDown()
{
    return g_WakeupTest.powerDownSignal.value.c_str();
}

bool PowerDownTest()
{
    return IsEnabled(g_WakeupTest.powerDownTest);
}

// The clear comes before the sending, so that a reception from an earlier step cannot pass for an
// answer to this request.
void RequestProbe(const char* probe)
{
    ClearChannel(probe);
    SetChannelSendEnable(probe, 1);
}

// Waits for at most `checks` looks spaced by `intervalMs`; 22 checks at 500 ms give the board
// about 11 s.
bool ProbeAnswers(const char* probe, int checks, uint32_t intervalMs)
{
    return WaitChannelValid(probe, checks, intervalMs);
}

bool ProbeSilent(const char* probe, int checks, uint32_t intervalMs)
{
    return Poll([&] { return IsChannelValid(probe) == 0; }, checks, intervalMs);
}

// Release: MCUHOLD low for a second, then the output control is no longer sent.
void Release()
{
    SetChannelSendEnable(OutputControl(), 1);
    SetSignalValue(McuHold(), 0);
    // MCUHOLD has to be sent low for this second before the sending stops, otherwise the board
    // might not receive the release.
    DelayMs(1000);
    SetChannelSendEnable(OutputControl(), 0);
}

// Forced release: MCUHOLD low and POWERDOWN high; the output control stays sent.
void ForcedRelease()
{
    SetChannelSendEnable(OutputControl(), 1);
    SetSignalValue(McuHold(), 0);
    SetSignalValue(PowerDown(), 1);
}

// Takes back the POWERDOWN level that ForcedRelease leaves high. The IO and CAN checks call it
// whether or not their forced round ran, so both paths end with POWERDOWN at 0 and the output
// control not sent.
void PowerDownReset()
{
    SetChannelSendEnable(OutputControl(), 1);
    SetSignalValue(PowerDown(), 0);
    SetChannelSendEnable(OutputControl(), 0);
}

bool PowerDownCheck(const char* probe, int checks, uint32_t intervalMs)
{
    ClearChannel(probe);
    // A board that is still awake can be received again during these 2 s. Polled at once, the
    // channel would still be empty from the clear and would count as silence.
    DelayMs(kSettleMs);
    if (ProbeSilent(probe, checks, intervalMs)) {
        ItemOutcome(CONSOLE_GREEN, "         掉电测试成功\n", "                   掉电测试成功\n");
        return true;
    }
    ItemOutcome(CONSOLE_RED, "         掉电测试失败\n", "                   掉电测试失败\n");
    return false;
}

// Works like PowerDownCheck but expects ForcedRelease before it and allows 82 checks, about 41 s,
// where the ordinary power-down gets about 20 s.
bool ForcedPowerDownCheck(const char* probe)
{
    ClearChannel(probe);
    DelayMs(kSettleMs);
    if (ProbeSilent(probe, 82, kIntervalMs)) {
        ItemOutcome(CONSOLE_GREEN, "         强制下电测试成功\n", "                   强制下电测试成功\n");
        return true;
    }
    ItemOutcome(CONSOLE_RED, "         强制下电测试失败\n", "                   强制下电测试失败\n");
    return false;
}

// A wake-up poll with its two outcomes.
bool WakePoll(const char* probe, int checks, uint32_t intervalMs, const char* label, const char* passConsole,
              const char* passReport, const char* failConsole, const char* failReport)
{
    if (ProbeAnswers(probe, checks, intervalMs)) {
        ItemOutcome(CONSOLE_GREEN, passConsole, passReport, label);
        return true;
    }
    ItemOutcome(CONSOLE_RED, failConsole, failReport, label);
    return false;
}

// A disabled source: the board must stay silent through 12 checks.
bool StaysAsleep(const char* probe, const char* label)
{
    if (ProbeSilent(probe, 12, kIntervalMs)) {
        ItemOutcome(CONSOLE_GREEN, "         %s禁止唤醒测试成功\n", "        测试结果：%s禁止唤醒测试成功\n", label);
        return true;
    }
    ItemOutcome(CONSOLE_RED, "         %s禁止唤醒测试失败\n", "        测试结果：%s禁止唤醒测试失败\n", label);
    return false;
}

// The direction of a fixture DIO input pin (…DIO…Status): the pin is made an output (0) before the check
// and an input (1) again after it, each confirmed by its read-back.
class CDirection {
public:
    // Only a name holding both DIO and Status gets a direction: "X_DIO3_Status" leads to
    // "X_DIO3_Dir". For other names, and for null, m_direction stays empty and MakeOutput and
    // Restore do nothing.
    explicit CDirection(const char* control)
    {
        const std::string name = control ? control : "";
        if (name.find("DIO") != std::string::npos && name.find("Status") != std::string::npos)
            m_direction = ReplaceAll(name, "Status", "Dir");
    }
    void MakeOutput()
    {
        if (!m_direction.empty() && !m_done) {
            Write(0);
            m_done = true;
        }
    }
    void Restore()
    {
        if (!m_direction.empty())
            Write(1);
    }

private:
    // The direction's read-back is its SarnS_ twin; without it within 5 s the station halts.
    void Write(uint32_t value) { WriteFixtureConfirmed(m_direction.c_str(), value); }

    std::string m_direction;
    // Set by the first MakeOutput and not reset by Restore, so one object serves one change to
    // output and back.
    bool m_done = false;
};

// The header of a source check, the fixture IO at rest, the board asleep first.
bool StartSourceCheck(const char* format, const char* label)
{
    PrintBoth(format, label);
    ResetFixtureIo();
    return ClearPowerOnSelfWake();
}

}  // namespace

namespace {

// Writes a fixture IO control and waits up to 5 s for the line's status signal; halts without it.
void ConfirmedWrite(const char* control, const char* status, uint32_t value)
{
    SetSignalValue(control, value);
    const uint64_t start = TickCount64();
    // The status is compared before the time limit, so a line that already shows the value passes
    // without delay.
    while (!SignalEquals(status, value)) {
        if (TickSpanElapsed(start, TickCount64(), 5000)) {
            SetConsoleColor(CONSOLE_RED);
            ConsolePrint("         %s设置%d失败\n", control, (int)value);
            SetConsoleColor(CONSOLE_NORMAL);
            HaltProgram();
        }
        DelayMs(1);
    }
}

// Makes its own probe request, unlike the CAN and PWM polls, whose callers must do it first. The
// 252 checks at 100 ms last about 25 s, close to the 26 s of the 52 CAN checks at 500 ms.
bool IoWakePoll(const char* probe, const char* label)
{
    RequestProbe(probe);
    return WakePoll(probe, 252, 100, label, "         %s唤醒测试成功\n", "        测试结果：%s唤醒测试成功\n",
                    "         %s唤醒测试失败\n", "        测试结果：%s唤醒测试失败\n");
}

bool CanWakePoll(const char* probe, const char* label)
{
    return WakePoll(probe, 52, kIntervalMs, label, "         %s唤醒测试成功\n", "        测试结果：%s唤醒测试成功\n",
                    "         %s唤醒测试失败\n", "        测试结果：%s唤醒测试失败\n");
}

bool PwmWakePoll(const char* probe, const char* label)
{
    return WakePoll(probe, 22, kIntervalMs, label, "         %s正确唤醒\n", "        测试结果：%s正确唤醒\n",
                    "         %s未唤醒\n", "        测试结果：%s未唤醒\n");
}

// The forced power-down after a wake-up, with POWERDOWN测试: the output control is no longer sent after it.
bool ForcedPart(const char* probe)
{
    ForcedRelease();
    const bool ok = ForcedPowerDownCheck(probe);
    SetChannelSendEnable(OutputControl(), 0);
    return ok;
}

}  // namespace

// Gives the board about 6 s to answer after power-on, then lets it fall asleep: with POWERDOWN测试
// by MCUHOLD low and POWERDOWN high for a second, without it by waiting the configured time. The
// relay is left on.
bool ClearPowerOnSelfWake()
{
    const char* probe = g_ChannelRoles.Channel(ROLE_IO_COUNT).c_str();
    RequestProbe(probe);
    SwitchOnPowerRelay();
    const bool answered = ProbeAnswers(probe, 12, kIntervalMs);
    if (answered)
        ConsoleLine(CONSOLE_GREEN, "         12V上电成功，等待休眠\n");
    else
        ConsoleLine(CONSOLE_GREEN, "         清除上电自唤醒成功\n");
    if (PowerDownTest()) {
        SetChannelSendEnable(OutputControl(), 1);
        SetSignalValue(McuHold(), 0);
        SetSignalValue(PowerDown(), 1);
        DelayMs(1000);
        SetChannelSendEnable(OutputControl(), 0);
    } else {
        DelayMs((uint32_t)g_WakeupTest.powerOnSelfWakeMs);
    }
    // A board that did not answer at all already counts as asleep; only one that answered has to
    // be seen going silent, within about 26 s.
    bool asleep = true;
    if (answered) {
        // Not cleared first: the board is asleep once Pelloran has found the probe silent.
        asleep = ProbeSilent(probe, 52, kIntervalMs);
        ConsoleLine(asleep ? CONSOLE_GREEN : CONSOLE_RED,
                    asleep ? "         清除上电自唤醒成功\n" : "         清除上电自唤醒失败\n");
    }
    StopChannel(probe);
    return asleep;
}

bool TestPwmWake(const char* label, int32_t value, const char* probe)
{
    if (!StartSourceCheck("    > %s唤醒测试：\n", label))
        return false;
    ClearChannel(probe);
    SwitchOnPowerRelay();
    DelayMs(kSettleMs);
    SetSignalValue(kPwmLevel, (uint32_t)value);
    DelayMs(kSettleMs);
    SetChannelSendEnable(probe, 1);
    bool result = PwmWakePoll(probe, label);
    // The level goes back to rest before the release, or the source would still be there to wake
    // the board during the power-down check.
    SetSignalValue(kPwmLevel, kPwmRest);
    if (result) {
        Release();
        result = PowerDownCheck(probe, 42, kIntervalMs);
    }
    // The second round keeps the tested level applied during the forced power-down, so the board
    // has to go silent although its wake source is still present. If the first round failed, the
    // wake poll is still run and reported, but the forced part is skipped and the result stays
    // false.
    if (PowerDownTest()) {
        SetSignalValue(kPwmLevel, (uint32_t)value);
        SetChannelSendEnable(probe, 1);
        if (!PwmWakePoll(probe, label))
            result = false;
        else if (result)
            result = ForcedPart(probe);
    }
    SwitchOffPowerRelay();
    DelayMs(kSettleMs);
    StopChannel(probe);
    return result;
}

// The level is already applied when the probe is cleared and requested, and the 2 s after that
// leave time for a board that wrongly wakes to be received before StaysAsleep looks.
bool TestPwmWakeDisabled(const char* label, int32_t value, const char* probe)
{
    if (!StartSourceCheck("    > %s禁止唤醒测试：\n", label))
        return false;
    SwitchOnPowerRelay();
    SetSignalValue(kPwmLevel, (uint32_t)value);
    RequestProbe(probe);
    DelayMs(kSettleMs);
    const bool result = StaysAsleep(probe, label);
    SetSignalValue(kPwmLevel, kPwmRest);
    SwitchOffPowerRelay();
    DelayMs(kSettleMs);
    StopChannel(probe);
    return result;
}

bool TestIoInputWake(const char* label, const char* control, const char* status, const char* probe)
{
    if (!StartSourceCheck("    > %s唤醒测试：\n", label))
        return false;
    CDirection direction(control);
    RequestProbe(probe);
    // The pin must be an output before the line is driven, since ConfirmedWrite halts when the
    // status does not follow within 5 s.
    direction.MakeOutput();
    ConfirmedWrite(control, status, 1);
    bool result = IoWakePoll(probe, label);
    // The input is taken low again before the release, so that it cannot keep the board awake or
    // wake it anew.
    ConfirmedWrite(control, status, 0);
    if (result) {
        Release();
        result = PowerDownCheck(probe, 202, 100);
    }
    RequestProbe(probe);
    // The input goes high again for the forced round and stays high through it, so POWERDOWN has
    // to win against an active source. It is driven even when no forced round follows; the closing
    // steps take it low.
    ConfirmedWrite(control, status, 1);
    if (PowerDownTest()) {
        if (!IoWakePoll(probe, label))
            result = false;
        else if (result)
            result = ForcedPart(probe);
    }
    PowerDownReset();
    direction.Restore();
    ConfirmedWrite(control, status, 0);
    SwitchOffPowerRelay();
    StopChannel(probe);
    return result;
}

// The input is high and confirmed before the probe is requested, so the silence is judged with the
// disabled source really present.
bool TestIoInputWakeDisabled(const char* label, const char* control, const char* status, const char* probe)
{
    if (!StartSourceCheck("    > %s禁止唤醒测试：\n", label))
        return false;
    CDirection direction(control);
    SwitchOnPowerRelay();
    direction.MakeOutput();
    ConfirmedWrite(control, status, 1);
    RequestProbe(probe);
    DelayMs(kSettleMs);
    const bool result = StaysAsleep(probe, label);
    ConfirmedWrite(control, status, 0);
    SwitchOffPowerRelay();
    DelayMs(kSettleMs);
    direction.Restore();
    SwitchOffPowerRelay();
    DelayMs(kSettleMs);
    StopChannel(probe);
    return result;
}

bool TestCanWake(const char* label, const char* wakeChannel, const char* probe)
{
    if (!StartSourceCheck("    > %s唤醒测试：\n", label))
        return false;
    // Sending this channel is the wake source itself; RequestProbe is used here to clear it and
    // start the sending, not to look for an answer.
    RequestProbe(wakeChannel);
    RequestProbe(probe);
    bool result = CanWakePoll(probe, label);
    // The message must stop before the release, otherwise the bus would go on waking the board
    // while its silence is checked.
    SetChannelSendEnable(wakeChannel, 0);
    if (result) {
        Release();
        result = PowerDownCheck(probe, 42, kIntervalMs);
    }
    RequestProbe(wakeChannel);
    RequestProbe(probe);
    if (PowerDownTest()) {
        // Requested once more directly before the poll, so that only what is received from here on
        // counts as the second wake-up. The wake message keeps being sent during the forced part.
        RequestProbe(probe);
        if (!CanWakePoll(probe, label))
            result = false;
        else if (result)
            result = ForcedPart(probe);
    }
    PowerDownReset();
    SwitchOffPowerRelay();
    DelayMs(kSettleMs);
    SetChannelSendEnable(wakeChannel, 0);
    StopChannel(probe);
    return result;
}

// Wakes the board with the default wake source, takes the source away and looks whether the board
// is still received. Without a wake-up there is nothing to hold, so the second part is skipped and
// the check fails.
bool TestMcuHold()
{
    const char* probe = g_ChannelRoles.Channel(ROLE_IO_COUNT).c_str();
    ConsolePrint("    > MCUHOLD测试\n");
    WriteReport(ReportFile, "    >MCUHOLD测试：\n");
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    RequestProbe(probe);
    bool result = false;
    if (ProbeAnswers(probe, 22, kIntervalMs)) {
        ItemOutcome(CONSOLE_GREEN, "         唤醒成功\n", "        测试结果： 唤醒成功\n");
        result = true;
    } else {
        ItemOutcome(CONSOLE_RED, "         唤醒失败\n", "        测试结果： 唤醒失败\n");
    }
    SetDefaultWakeSource(0);
    if (result) {
        DelayMs(kSettleMs);
        // Cleared after the source has been off for 2 s: a channel that is valid 7 s later must
        // have been received without it.
        ClearChannel(probe);
        DelayMs(7000);
        result = IsChannelValid(probe) != 0;  // the board holds its own supply
        if (result)
            ItemOutcome(CONSOLE_GREEN, "         MCUHOLD电源自锁成功\n", "                   MCUHOLD电源自锁成功\n");
        else
            ItemOutcome(CONSOLE_RED, "         MCUHOLD电源自锁失败\n", "                   MCUHOLD电源自锁失败\n");
    }
    StopChannel(probe);
    SwitchOffPowerRelay();
    return result;
}

// Proves normal operation first, then sleep, then waking, and stops at the first stage that fails.
// It uses the fixed probe channel kRtcProbe instead of the role channel that the other checks
// receive.
bool RunRtcWakeupTest()
{
    ItemLine(NO_COLOR, "    > RTC唤醒检测开始...\n");
    SetSignalValue("C_FACTORY1", FACTORY_GUARD_1);
    SetSignalValue("C_FACTORY2", FACTORY_GUARD_2);
    SetChannelSendEnable(kFactoryMode, 1);
    SetSignalValue("SarnC_HRLY1", 1);
    SetSignalValue("SarnC_ON", 1);
    SetChannelSendEnable("SarnC_IOOut", 1);
    RequestProbe(kRtcProbe);
    if (!ProbeAnswers(kRtcProbe, 22, kIntervalMs)) {
        ItemLine(CONSOLE_RED, "         正常工作失败\n");
        return false;
    }
    ItemLine(CONSOLE_GREEN, "         正常工作成功\n");
    ItemOutcome(NO_COLOR, "        休眠...\n", "      休眠...\n");
    // Both the mode message and SarnC_ON are taken away for the sleep, while SarnC_HRLY1 stays at
    // 1.
    SetChannelSendEnable(kFactoryMode, 0);
    SetSignalValue("SarnC_ON", 0);
    // Cleared first: the reception from before the sleep must not count as an answer.
    ClearChannel(kRtcProbe);
    if (!ProbeSilent(kRtcProbe, 22, kIntervalMs)) {
        ItemLine(CONSOLE_RED, "         休眠失败\n");
        return false;
    }
    ItemLine(CONSOLE_GREEN, "         休眠成功\n");
    ItemOutcome(NO_COLOR, "        判断是否唤醒...\n", "      判断是否唤醒...\n");
    ClearChannel(kRtcProbe);
    // No source is applied here, so the board has to wake by itself within 162 checks, about 81 s.
    // A later wake-up counts as a failure.
    if (ProbeAnswers(kRtcProbe, 162, kIntervalMs)) {
        ItemLine(CONSOLE_GREEN, "         唤醒成功\n");
        return true;
    }
    ItemLine(CONSOLE_RED, "         唤醒失败\n");
    return false;
}

bool RunWakeupTest(int /*runMode*/)
{
    EnterFactoryTestMode();
    ConsolePrint(">>>唤醒测试...\n");
    WriteReport(ReportFile, "\n\n>>>唤醒测试:\n");
    WriteReport(ReportFile, "        测试依据： 仅当上电成功并正常通讯，上位机才能接收到被测板的通讯报文\n");
    SetDefaultWakeSource(0);
    const char* probe = g_ChannelRoles.Channel(ROLE_IO_COUNT).c_str();
    const WakeupTestConfig& w = g_WakeupTest;
    int runs = 0, passes = 0;
    // A failed check does not stop the item; the rest still run. With three checks and one
    // failure, runs is 3 and passes 2, so the item fails. With no check enabled both stay 0 and
    // the item passes.
    auto count = [&](bool passed) {
        ++runs;
        passes += passed ? 1 : 0;
    };
    if (IsEnabled(w.pwmWake))
        for (const ConfigIntEntry& line : w.pwmItems)
            count(TestPwmWake(line.key.c_str(), line.value, probe));
    // A CAN message is tested only when the group and the switch of its bus are both enabled.
    if (IsEnabled(w.canWake))
        for (int bus = 0; bus < 3; ++bus)
            if (IsEnabled(g_CanWakeupSwitches.can[bus]))
                for (const ConfigEntry& line : w.canMessages[bus])
                    count(TestCanWake(line.key.c_str(), line.value.c_str(), probe));
    if (IsEnabled(w.ioInputWake))
        for (const WakeupIoItem& line : w.ioInputItems)
            count(TestIoInputWake(line.label.c_str(), line.control.c_str(), line.status.c_str(), probe));
    if (IsEnabled(w.ioWakeDisabled))
        for (const WakeupIoItem& line : w.ioDisabledItems)
            count(TestIoInputWakeDisabled(line.label.c_str(), line.control.c_str(), line.status.c_str(), probe));
    if (IsEnabled(w.pwmWakeDisabled))
        for (const ConfigIntEntry& line : w.pwmDisabledItems)
            count(TestPwmWakeDisabled(line.key.c_str(), line.value, probe));
    if (IsEnabled(w.mcuHoldTest))
        count(TestMcuHold());
    if (IsEnabled(w.rtcWake))
        count(RunRtcWakeupTest());

    // The closing steps run whatever the checks returned. The supply is cycled, and the item ends
    // with the relay on and the default wake source at 1, the opposite of the source state the
    // checks started from.
    SetDefaultWakeSource(1);
    SwitchOffPowerRelay();
    SetDefaultWakeSource(0);
    LeaveFactoryTestMode();
    DelayMs(1500);
    LeaveFactoryTestMode();
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    return runs == passes;
}
