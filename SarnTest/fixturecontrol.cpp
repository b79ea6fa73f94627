/*
 * Drives the fixture by writing command signals and waiting until their read-backs agree. Some
 * waits count checks through Poll, others measure elapsed ticks through ReadBackWithin. When the
 * relay, a pin direction or a confirmed write does not read back, the program halts, so the code
 * after such a call can rely on the confirmed state.
 */
#include "SarnTest/fixturecontrol.h"

#include <cstring>

#include "SarnTest/console.h"
#include "SarnTest/testplan.h"
#include "SarnTest/tickclock.h"

namespace {

const char kFactoryModeChannel[] = "一键检测模式";
const char kAmmeterChannel[] = "UCS采集电流表信息";
// Waits of 100 ms for the power relay's read-back: the 5 s of a confirmed fixture write. A relay that
// never answers halts the station rather than leaving it waiting for hours.
const uint32_t kRelayWaits = 50;
const uint32_t kWakeSourceWaits = 40;  // waits of 100 ms for the wake-up source's read-back
const uint64_t kConfirmSpanMs = 5000;  // a confirmed fixture write's read-back time

const char* const kStatusChannels[] = {"SarnS_IONum", "SarnS_IOOut", "SarnS_ADIn", "SarnS_DIO"};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, or the loop would find a match without end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Outputs to rest: IO outputs 0, DIO pins 1 (inputs), DAC 0, CP (and PWM when asked) 1000.
void OutputsToRest(bool withPwm)
{
    FillChannel("SarnC_IOOut", 0);
    FillChannel("SarnC_DIO", 1);
    FillChannel("SarnC_DAC", 0);
    FillChannel("SarnC_CP", 1000);
    if (withPwm)
        FillChannel("SarnC_PWM", 1000);
    SetSignalValue("SarnC_SHUNTCTRL_ZERO", 1);
    SetSignalValue("SarnC_DACMODE", 1);
    for (const char* channel : kStatusChannels)
        ClearChannel(channel);
}

bool WaitRelayReadBack(uint32_t expected)
{
    // One more check than waits: 51 checks have 50 pauses of 100 ms between them, 5 s in all.
    if (Poll([&] { return SignalEquals("SarnS_HRLY1", expected); }, kRelayWaits + 1, 100))
        return true;
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint("         %s设置%d失败\n", "SarnC_HRLY1", (int)expected);
    SetConsoleColor(CONSOLE_NORMAL);
    HaltProgram();
}

// Waits for `status` to read `value` within the confirm span; false when the span elapsed first.
bool ReadBackWithin(const char* status, uint32_t value)
{
    uint64_t start = TickCount64();
    // The signal is read before the time is tested, so a value that already matches returns
    // without any delay.
    while (!SignalEquals(status, value)) {
        if (TickSpanElapsed(start, TickCount64(), kConfirmSpanMs))
            return false;
        DelayMs(1);
    }
    return true;
}

}  // namespace

void ApplyFixtureDefaults()
{
    SetChannelSendEnable(g_ChannelRoles.Channel(ROLE_DEBUG_COMMAND).c_str(), 1);
    for (int k = 0; k < 6; ++k) {
        const ConfigIntEntry& entry = g_DebugCommands.entries[k];
        if (!entry.key.empty())
            SetSignalValue(entry.key.c_str(), (uint32_t)entry.value);
    }
}

void PrepareFixture()
{
    // Returns only after the relay has read back as off, so the defaults are written while the
    // board has no power.
    SwitchOffPowerRelay();
    ApplyFixtureDefaults();
}

void ResetFixtureOutputs()
{
    // All sending stops first; the channels needed are enabled again only after their rest values
    // have been written.
    SetAllChannelsSendEnable(0);
    OutputsToRest(false);
    for (const char* channel : kStatusChannels)
        SetChannelSendEnable(channel, 1);
    for (const char* channel : {"SarnS_PWM", "SarnC_IOOut", "SarnC_DIO", "SarnC_DAC", "SarnC_CP"})
        SetChannelSendEnable(channel, 1);
    // A missing ammeter channel is only reported here; the reset itself goes on.
    if (g_AfeCurrentTest.present && !SetChannelSendEnable(kAmmeterChannel, 1)) {
        SetConsoleColor(CONSOLE_RED);
        ConsolePrint("      配置文件没有找到: %s\n", kAmmeterChannel);
        SetConsoleColor(CONSOLE_NORMAL);
    }
}

void ResetFixtureIo()
{
    OutputsToRest(true);
}

void EnterFactoryTestMode()
{
    SetChannelSendEnable(kFactoryModeChannel, 1);
    SetSignalValue("C_FACTORY1", FACTORY_GUARD_1);
    SetSignalValue("C_FACTORY2", FACTORY_GUARD_2);
}

void LeaveFactoryTestMode()
{
    ClearChannel(kFactoryModeChannel);
    SetChannelSendEnable(kFactoryModeChannel, 0);
}

bool SwitchOnPowerRelay()
{
    // The lamp is written before the relay is confirmed, and SwitchOffPowerRelay does not touch
    // it.
    SetSignalValue("SarnC_HRLY1", 1);
    SetSignalValue("SarnC_LEDB", 1);
    return WaitRelayReadBack(1);
}

bool SwitchOffPowerRelay()
{
    SetSignalValue("SarnC_HRLY1", 0);
    return WaitRelayReadBack(0);
}

void SetDefaultWakeSource(uint8_t on)
{
    const std::string source = g_WakeupTest.defaultWakeSource.value;
    if (source.find("DIO") != std::string::npos && source.find("Status") != std::string::npos) {
        // A fixture DIO pin drives the source: make it an output first.
        const std::string direction = ReplaceAll(source, "Status", "Dir");
        // A source SarnC_DIO3_Status, for example, gives the direction SarnC_DIO3_Dir and its
        // read-back SarnS_DIO3_Dir. OutputsToRest makes the pins inputs again, so the direction is
        // set on each call.
        const std::string directionStatus = ReplaceAll(direction, "SarnC", "SarnS");
        SetSignalValue(direction.c_str(), 0);
        if (!ReadBackWithin(directionStatus.c_str(), 0)) {
            ConsolePrint("         %s设置%d失败\n", direction.c_str(), 0);
            HaltProgram();
        }
    }
    SetSignalValue(source.c_str(), on);
    // The result is dropped: after 41 checks, about 4 s, the caller goes on even without a match.
    // The source is read back under its own name, not a SarnS_ name.
    Poll([&] { return SignalEquals(source.c_str(), on); }, kWakeSourceWaits + 1, 100);
}

void PowerCycleBoard()
{
    // The relay is confirmed off before the 3000 ms begin, so the board is without power for at
    // least that long.
    SwitchOffPowerRelay();
    SetDefaultWakeSource(0);
    DelayMs(3000);
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
}

bool SignalEquals(const char* name, uint32_t value)
{
    uint32_t read = 0;
    // A failed read counts as unequal, even when the expected value is 0.
    return GetSignalValue(name, &read) && read == value;
}

bool TickSpanElapsed(uint64_t start, uint64_t now, uint64_t span)
{
    if (span == 0)
        return true;
    uint64_t end = start + span;
    // A sum that wraps past 64 bits ends at or below the start: 2^64 - 10 plus 20 gives 10. The
    // span then counts as not elapsed.
    if (end <= start)
        return false;
    return now >= end;
}

std::string FixtureStatusName(const char* command)
{
    std::string name = command ? command : "";
    // Index 4 is the C of the prefix: SarnC_IOOut becomes SarnS_IOOut. A null command gives an
    // empty name.
    if (name.compare(0, 6, "SarnC_") == 0)
        name[4] = 'S';
    return name;
}

void WriteFixtureConfirmed(const char* command, uint32_t value)
{
    SetSignalValue(command, value);
    // A command without the SarnC_ prefix is compared with its own signal.
    if (!ReadBackWithin(FixtureStatusName(command).c_str(), value)) {
        SetConsoleColor(CONSOLE_RED);
        ConsolePrint("         %s设置%d失败\n", command ? command : "", (int)value);
        SetConsoleColor(CONSOLE_NORMAL);
        HaltProgram();
    }
}

bool WaitFreshReception(const char* channel, int checks, uint32_t intervalMs)
{
    // Cleared first, so the valid flag of an earlier reception cannot satisfy the first check,
    // which comes without a delay. Ten checks 100 ms apart wait at most about 900 ms.
    ClearChannel(channel);
    SetChannelSendEnable(channel, 1);
    return Poll([&] { return IsChannelValid(channel) != 0; }, checks, intervalMs);
}
