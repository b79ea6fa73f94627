#pragma once
// Lines, polls and halts shared by the test items. Every outcome of an item is a console line (often
// coloured, then back to normal) and a report line (WriteReport on ReportFile) whose text may differ; the
// formatters below bound each line to the report's 256 bytes.
#include <cstdint>
#include <string>

// Formats the text once (a 256-byte line) and puts it on the console and into the report.
void PrintBoth(const char* format, const char* label);
void PrintAttempt(int attempt, const char* label);  // "第%d次尝试下发%s"

// One outcome: the console line in `color`, back to normal, then the report line; both take the label.
void PrintOutcome(int color, const char* consoleFormat, const char* reportFormat, const char* label);
// The same with texts already made: `console` in `color`, back to normal, then `report`.
void PrintOutcomeText(int color, const char* console, const char* report);

// Checks the channel's valid flag up to `checks` times, `intervalMs` apart.
bool WaitChannelValid(const char* channel, int checks, uint32_t intervalMs);

// Writes a numeric signal; a signal the table does not hold prints its message (console and report, red)
// and halts, because the item cannot work without it.
void WriteSignalOrHalt(const char* name, uint32_t value);

// Formats once and puts the line on the console (in `color`, then normal; no colour change for
// NO_COLOR) and into the report.
enum { NO_COLOR = -1 };
void ItemLine(int color, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// The console only, or the report only.
void ConsoleLine(int color, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void ReportLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// One outcome with the same values in a console text and a report text.
void ItemOutcome(int color, const char* consoleFormat, const char* reportFormat, ...);

// A configuration gap that makes the item impossible: the message in red on the console (and, when
// `toReport`, in the report), then the halt.
[[noreturn]] void HaltOnConfig(const char* message, bool toReport);
// "“<name>”通道查找失败,请检查配置文件" / "“<name>”数据查找失败,请检查配置文件".
std::string MissingChannelMessage(const char* name);
std::string MissingSignalMessage(const char* name);

// A signal's raw value word, `fallback` when it cannot be read (absent, not valid, not numeric).
uint32_t ReadOr(const char* signal, uint32_t fallback);

// The bounded poll of the high-voltage items: a counter from 0; each poll checks the condition and stops
// on success; otherwise it fails once the counter has passed `bound`, else waits `pauseMs` and counts one
// (bound + 2 checks in all).
template <typename Condition>
bool BoundedPoll(Condition condition, int bound, uint32_t pauseMs);

// Clears a status channel and switches its request off (the end of most checks).
void StopChannel(const char* channel);
// A fresh reception of each channel: cleared, then its request switched on; and back: request off, cleared.
void StartChannels(const char* const* channels, size_t count);
void StopChannels(const char* const* channels, size_t count);

// A signal's value word as a signed number, 0 when it cannot be read (as ReadOr).
int32_t ReadSigned(const char* name);

// A fresh reception of a block's status channel, and the batch's values of its write channel comparable.
void RequestBlockStatus(const char* status, const char* write);

// The downloads of a block that differs from the batch's: up to `attempts`, each announced, sending the
// write channel for 7 s, power-cycling the board and running `check` on a fresh reception; true as soon
// as one passes.
template <typename Check>
bool DownloadBlock(const char* status, const char* write, const char* label, int attempts, Check check);

#include "SarnTest/fixturecontrol.h"
#include "SarnTest/signalaccess.h"

template <typename Check>
bool DownloadBlock(const char* status, const char* write, const char* label, int attempts, Check check)
{
    bool result = false;
    for (int attempt = 1; attempt <= attempts && !result; ++attempt) {
        PrintAttempt(attempt, label);
        SetChannelSendEnable(write, 1);
        DelayMs(7000);
        SetChannelSendEnable(write, 0);
        PowerCycleBoard();
        RequestBlockStatus(status, write);
        result = check();
        StopChannel(status);
    }
    return result;
}

template <typename Condition>
bool BoundedPoll(Condition condition, int bound, uint32_t pauseMs)
{
    for (int counter = 0;; ++counter) {
        if (condition())
            return true;
        if (counter > bound)
            return false;
        DelayMs(pauseMs);
    }
}
