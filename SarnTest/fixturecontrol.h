#pragma once
// Fixture and board control through the shared channel table: the board's power relay, the default
// wake-up source, the rest state of the fixture outputs, the debug-command defaults and the board's one-key
// test mode, plus the poll and tick helpers every test item uses. Everything runs on the test thread and
// returns when its waits are over. Fixture commands are the SarnC_ signals; their read-backs carry the same
// name with SarnS_.
#include <cstdint>
#include <string>

// The board's constants of its one-key test mode ("一键检测模式": C_FACTORY1, C_FACTORY2).
const uint8_t FACTORY_GUARD_1 = 0x5A;
const uint8_t FACTORY_GUARD_2 = 0xA5;

// Send-enables the debug command channel of the plan and writes entries 1 to 6 of [DEBUG调试命令通道]
// to their signals, in order; an entry naming no signal is skipped.
void ApplyFixtureDefaults();
// Board power off, then the debug-command defaults; run before and after each board's items.
void PrepareFixture();
// The fixture at rest with every channel's sending stopped first: outputs to their rest values, status
// channels cleared and requested again (and the ammeter channel when the plan tests AFE currents).
void ResetFixtureOutputs();
// The fixture outputs to rest (PWM outputs included) without touching send-enable flags.
void ResetFixtureIo();
void EnterFactoryTestMode();
void LeaveFactoryTestMode();
// Power relay on (with the blue lamp) or off, then up to 50 waits of 100 ms for the read-back; true when
// it matched. Without the read-back it prints "SarnC_HRLY1设置<value>失败" in red and halts.
bool SwitchOnPowerRelay();
bool SwitchOffPowerRelay();
// Drives the plan's default wake-up source ([唤醒测试项目开关] 默认唤醒源) to `on`. A fixture DIO status
// pin is first made an output, confirmed within 5000 ms or the program halts.
void SetDefaultWakeSource(uint8_t on);
// Off, wake-up source off, 3000 ms, on, wake-up source on.
void PowerCycleBoard();

// True when the signal reads (present, valid, numeric) and its whole value word equals `value`.
bool SignalEquals(const char* name, uint32_t value);
// True when the span is 0; false when start + span overflows; else now >= start + span.
bool TickSpanElapsed(uint64_t start, uint64_t now, uint64_t span);

// Writes a fixture command and waits up to 5000 ms for its SarnS_ read-back to equal the value; without
// it prints "<name>设置<value>失败" in red and halts.
void WriteFixtureConfirmed(const char* command, uint32_t value);
// The read-back name of a fixture command: SarnC_X gives SarnS_X (other names come back unchanged).
std::string FixtureStatusName(const char* command);

// Checks `condition` up to `checks` times, `intervalMs` apart; true as soon as it holds.
template <typename Condition>
bool Poll(Condition condition, int checks, uint32_t intervalMs);
// A fresh reception: clear the channel, send-enable it, then poll for its valid flag.
bool WaitFreshReception(const char* channel, int checks, uint32_t intervalMs);

#include "SarnTest/signalaccess.h"

template <typename Condition>
bool Poll(Condition condition, int checks, uint32_t intervalMs)
{
    for (int i = 1;; ++i) {
        if (condition())
            return true;
        if (i >= checks)
            return false;
        DelayMs(intervalMs);
    }
}
