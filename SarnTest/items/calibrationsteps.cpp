/*
 * Bounded waiting, sampling and fixture switching for the calibration procedures. PollRule is the
 * core wait: PollSignalInto builds a range wait on it, and SetFixtureSource uses it to confirm
 * that the fixture took over a set of commands. TrimmedMeanOf condenses ten readings into minimum,
 * maximum and mean. The caller owns the poll counter, so a counter used for two waits leaves the
 * second only what the first did not spend.
 */
#include "SarnTest/items/calibrationsteps.h"

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/signalaccess.h"

namespace {

const int kPollBudget = 100;
const uint32_t kPollMs = 100;
const char kSourceChannel[] = "SarnC_电压控制";

struct SourceWrite {
    const char* signal;  // SarnC_ command; its read-back is the SarnS_ twin
    uint32_t value;
};

struct SourceState {
    SourceWrite writes[4];
    int count;
};

// Indexed directly by FixtureSource, so the rows must stay in the order of its enumerators; row 1,
// for example, is SOURCE_VOLTAGE_TOP.
const SourceState kSources[] = {
    {{{"SarnC_GNV_State", 0}, {"SarnC_RLY234_State", 1}}, 2},
    {{{"SarnC_HIGHVOLT_State", 1}, {"SarnC_BP2_State", 0}, {"SarnC_GNV_State", 1}, {"SarnC_RLY234_State", 0}}, 4},
    {{{"SarnC_HIGHVOLT_State", 0}, {"SarnC_BP2_State", 0}, {"SarnC_GNV_State", 1}, {"SarnC_RLY234_State", 0}}, 4},
    {{{"SarnC_SHUNT_State", 0}}, 1},
    {{{"SarnC_SHUNT_State", 1}}, 1},
    {{{"SarnC_SHUNT_State", 2}}, 1},
};

}  // namespace

bool PollRule(CalibrationPoll& poll, const std::function<void()>& read, const std::function<bool()>& condition)
{
    for (;;) {
        read();
        // Checked after the read, so a wait that fails has done one last read that no condition
        // saw.
        if (poll.count > kPollBudget)
            return false;
        ++poll.count;
        DelayMs(kPollMs);
        if (condition())
            return true;
    }
}

void ReadInto(const char* signal, int32_t* value)
{
    uint32_t v = 0;
    if (GetSignalValue(signal, &v))
        *value = (int32_t)v;
}

bool PollSignalInto(CalibrationPoll& poll, const char* signal, int32_t min, int32_t max, int32_t* last)
{
    int32_t value = 0;
    const bool ok = PollRule(poll, [&] { ReadInto(signal, &value); }, [&] { return value >= min && value <= max; });
    if (last)
        *last = value;
    return ok;
}

bool PollChannelValid(const char* channel)
{
    // The test comes before the wait, so a channel that is already valid costs no delay; otherwise
    // up to 102 tests are made with 101 waits between them.
    for (int count = 0;; ++count) {
        if (IsChannelValid(channel))
            return true;
        if (count > kPollBudget)
            return false;
        DelayMs(kPollMs);
    }
}

bool FreshChannel(const char* channel)
{
    ClearChannel(channel);
    SetChannelSendEnable(channel, 1);
    return PollChannelValid(channel);
}

TrimmedMean TrimmedMeanOf(const int32_t (&samples)[10])
{
    TrimmedMean m;
    m.min = m.max = samples[0];
    uint32_t sum = 0;  // 32-bit, wrapping like the board's tool
    for (int32_t s : samples) {
        sum += (uint32_t)s;
        if (s < m.min)
            m.min = s;
        if (s > m.max)
            m.max = s;
    }
    // The cast applies before the division, so a negative total divides as a signed number.
    // Samples 1 to 10 give 55 - 1 - 10 = 44, and 44 / 8 = 5.
    m.mean = (int32_t)(sum - (uint32_t)m.min - (uint32_t)m.max) / 8;
    return m;
}

TrimmedMean SampleTrimmedMean(const char* signal, uint32_t intervalMs)
{
    int32_t samples[10];
    int32_t value = 0;
    for (int i = 0; i < 10; ++i) {
        if (i > 0)
            DelayMs(intervalMs);
        // `value` lives outside the loop, so a sample that cannot be read repeats the one before
        // it.
        ReadInto(signal, &value);
        samples[i] = value;
    }
    TrimmedMean m = TrimmedMeanOf(samples);
    return m;
}

bool SetFixtureSource(FixtureSource source, CalibrationPoll& poll)
{
    const SourceState& state = kSources[source];
    // The whole set is written before sending is enabled, so that the fixture is not sent a
    // half-written state.
    ClearChannel(kSourceChannel);
    for (int i = 0; i < state.count; ++i)
        SetSignalValue(state.writes[i].signal, state.writes[i].value);
    SetChannelSendEnable(kSourceChannel, 1);
    int32_t values[4] = {};
    const bool ok = PollRule(
        poll,
        [&] {
            for (int i = 0; i < state.count; ++i)
                ReadInto(FixtureStatusName(state.writes[i].signal).c_str(), &values[i]);
        },
        [&] {
            for (int i = 0; i < state.count; ++i)
                if ((uint32_t)values[i] != state.writes[i].value)
                    return false;
            return true;
        });
    // Stopped before it is cleared: the fixture never receives the cleared (all 0) commands.
    SetChannelSendEnable(kSourceChannel, 0);
    ClearChannel(kSourceChannel);
    return ok;
}

void StepFailed()
{
    ItemLine(CONSOLE_RED, "               失败\n");
}

void PrintRelayVoltLines(const TrimmedMean& m)
{
    ConsolePrint("            RlyOutVoltMin（0.1mv）：%d\n", (int)m.min);
    ConsolePrint("            RlyOutVoltMax（0.1mv）：%d\n", (int)m.max);
    ConsolePrint("            RlyOutVoltAve（0.1mv）：%d\n", (int)m.mean);
}
