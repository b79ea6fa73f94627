#pragma once
// Lines and polls shared by the items that compare a board's status channel with the batch's write
// channel (device information, configuration parameters).
#include <cstdint>

// Formats the text once (a 256-byte line) and puts it on the console and into the report.
void PrintBoth(const char* format, const char* label);
void PrintAttempt(int attempt, const char* label);  // "第%d次尝试下发%s"

// One outcome: the console line in `color`, back to normal, then the report line; both take the label.
void PrintOutcome(int color, const char* consoleFormat, const char* reportFormat, const char* label);

// Checks the channel's valid flag up to `checks` times, `intervalMs` apart.
bool WaitChannelValid(const char* channel, int checks, uint32_t intervalMs);

// Writes a numeric signal; a signal the table does not hold prints its message (console and report, red)
// and halts, because the item cannot work without it.
void WriteSignalOrHalt(const char* name, uint32_t value);
