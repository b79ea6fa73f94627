#pragma once
// What the CS5480 and high-voltage measurement calibrations share: their poll rule, the trimmed mean of
// ten samples, the fixture's calibration source states and the step failure line.
//
// Poll rule: read the signals; fail when more than 100 polls were counted; count one poll and wait
// 100 ms; then test the condition (so a condition gets 101 tests about 100 ms apart, about 10 s). A signal
// that cannot be read keeps the value it had (the values start from 0). A poll counter may be shared by
// two waits that split one budget.
#include <cstdint>
#include <functional>

struct CalibrationPoll {
    int count = 0;  // polls counted so far
};

// Waits on `condition` over the values `read` refreshes; false once the budget is spent.
bool PollRule(CalibrationPoll& poll, const std::function<void()>& read, const std::function<bool()>& condition);

// Reads `signal` into `value` when it can be read (the value stays otherwise).
void ReadInto(const char* signal, int32_t* value);

// Polls one signal into min..max; `last` holds the last value read (for the deviation lines).
bool PollSignalInto(CalibrationPoll& poll, const char* signal, int32_t min, int32_t max, int32_t* last);

// Test validity; valid stops; more than 100 polls fail; else wait 100 ms and count one poll.
bool PollChannelValid(const char* channel);
// ClearChannel, send-enable, then PollChannelValid.
bool FreshChannel(const char* channel);

// Ten samples of a signal, `intervalMs` apart: minimum, maximum (from the first sample) and the mean of
// the eight others, (sum - min - max) / 8 truncated; the sum is 32-bit as the board's tool keeps it.
struct TrimmedMean {
    int32_t min = 0;
    int32_t max = 0;
    int32_t mean = 0;
};
TrimmedMean SampleTrimmedMean(const char* signal, uint32_t intervalMs);
// The same over samples already taken.
TrimmedMean TrimmedMeanOf(const int32_t (&samples)[10]);

// Fixture calibration sources (the commands of SarnC_电压控制 and their SarnS_ read-backs).
enum FixtureSource {
    SOURCE_VOLTAGE_ZERO,  // total voltage zero point
    SOURCE_VOLTAGE_TOP,   // total voltage top point
    SOURCE_VOLTAGE_TEST,  // total voltage test point
    SOURCE_SHUNT_ZERO,
    SOURCE_SHUNT_TOP,
    SOURCE_SHUNT_TEST
};
// ClearChannel(SarnC_电压控制), the writes, send-enable, the poll rule on the read-backs, then stop
// sending and ClearChannel. The fixture keeps the state it received. False when the read-backs did not
// follow.
bool SetFixtureSource(FixtureSource source, CalibrationPoll& poll);

// "               失败\n" in red on the console and in the report (a failed wait that ends the procedure).
void StepFailed();

// The relay output voltage lines of the console: minimum, maximum, mean (0.1 mV).
void PrintRelayVoltLines(const TrimmedMean& m);
