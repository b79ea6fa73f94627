/*
 * Turns the results of the test items into console and report lines, and wraps the channel and
 * signal calls they repeat. The variadic functions format into a stack buffer through FormatInto,
 * then hand the finished text to Colored, to WriteReport or to both. Finished text reaches the
 * console as an argument of "%s", so a percent sign inside it is not interpreted a second time.
 * The two halting functions write their message before HaltProgram, since control does not come
 * back from there.
 */
#include "SarnTest/items/itemcheck.h"

#include <cstdarg>
#include <cstdio>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"

void PrintBoth(const char* format, const char* label)
{
    char line[REPORT_TEXT_SIZE];
    FormatLine(line, format, label);
    ConsolePrint("%s", line);
    WriteReport(ReportFile, line);
}

void PrintOutcomeText(int color, const char* console, const char* report)
{
    SetConsoleColor(color);
    ConsolePrint("%s", console);
    SetConsoleColor(CONSOLE_NORMAL);
    WriteReport(ReportFile, report);
}

void PrintAttempt(int attempt, const char* label)
{
    char line[REPORT_TEXT_SIZE];
    FormatLine(line, "         第%d次尝试下发%s\n", attempt, label);
    ConsolePrint("%s", line);
    WriteReport(ReportFile, line);
}

// Both texts are used as formats with one string argument, so neither may hold a conversion other
// than a single %s.
void PrintOutcome(int color, const char* consoleFormat, const char* reportFormat, const char* label)
{
    char line[REPORT_TEXT_SIZE];
    SetConsoleColor(color);
    ConsolePrint(consoleFormat, label);
    SetConsoleColor(CONSOLE_NORMAL);
    FormatLine(line, reportFormat, label);
    WriteReport(ReportFile, line);
}

// Neither clears nor requests the channel: the caller does both first, or a valid flag left from
// earlier data passes at the first check.
bool WaitChannelValid(const char* channel, int checks, uint32_t intervalMs)
{
    return Poll([&] { return IsChannelValid(channel) != 0; }, checks, intervalMs);
}

void WriteSignalOrHalt(const char* name, uint32_t value)
{
    if (SetSignalValue(name, value))
        return;
    char line[REPORT_TEXT_SIZE];
    FormatLine(line, "“%s”数据查找失败,请检查配置文件\n", name);
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint("%s", line);
    WriteReport(ReportFile, line);
    HaltProgram();
}

namespace {

// NO_COLOR leaves the current console colour alone; a real colour is reset afterwards so that it
// does not spill into the next line.
void Colored(int color, const char* text)
{
    if (color != NO_COLOR)
        SetConsoleColor(color);
    ConsolePrint("%s", text);
    if (color != NO_COLOR)
        SetConsoleColor(CONSOLE_NORMAL);
}

// `line` must have room for REPORT_TEXT_SIZE bytes, because the pointer carries no size. A longer
// text is cut and loses its closing newline.
void FormatInto(char* line, const char* format, va_list args)
{
    int n = vsnprintf(line, REPORT_TEXT_SIZE, format, args);
    // A negative result is a formatting error, after which the buffer cannot be relied on, so the
    // line becomes empty.
    if (n < 0)
        line[0] = 0;
}

}  // namespace

void ItemLine(int color, const char* format, ...)
{
    char line[REPORT_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    FormatInto(line, format, args);
    va_end(args);
    Colored(color, line);
    WriteReport(ReportFile, line);
}

void ConsoleLine(int color, const char* format, ...)
{
    char line[REPORT_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    FormatInto(line, format, args);
    va_end(args);
    Colored(color, line);
}

void ReportLine(const char* format, ...)
{
    char line[REPORT_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    FormatInto(line, format, args);
    va_end(args);
    WriteReport(ReportFile, line);
}

void ItemOutcome(int color, const char* consoleFormat, const char* reportFormat, ...)
{
    char console[REPORT_TEXT_SIZE], report[REPORT_TEXT_SIZE];
    va_list args;
    va_start(args, reportFormat);
    va_list again;
    // The first vsnprintf uses up `args`, so the second text needs its own copy. Both formats must
    // take the same values in the same order.
    va_copy(again, args);
    FormatInto(console, consoleFormat, args);
    FormatInto(report, reportFormat, again);
    va_end(again);
    va_end(args);
    Colored(color, console);
    WriteReport(ReportFile, report);
}

void HaltOnConfig(const char* message, bool toReport)
{
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint("%s", message);
    if (toReport)
        WriteReport(ReportFile, message);
    HaltProgram();
}

std::string MissingChannelMessage(const char* name)
{
    // A null name gives empty quotes, because appending a null pointer to a std::string is
    // undefined.
    return std::string("“") + (name ? name : "") + "”通道查找失败,请检查配置文件\n";
}

std::string MissingSignalMessage(const char* name)
{
    return std::string("“") + (name ? name : "") + "”数据查找失败,请检查配置文件\n";
}

// The caller cannot tell a fallback from a real reading of the same value, so choose one that the
// later comparison rejects.
uint32_t ReadOr(const char* signal, uint32_t fallback)
{
    uint32_t value = 0;
    return GetSignalValue(signal, &value) ? value : fallback;
}

void StopChannel(const char* channel)
{
    // The request goes off before the clear; the other way round, a channel still requested could
    // fill again.
    SetChannelSendEnable(channel, 0);
    ClearChannel(channel);
}

void StartChannels(const char* const* channels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // Cleared first, so that a later valid flag stands for data received after this point.
        ClearChannel(channels[i]);
        SetChannelSendEnable(channels[i], 1);
    }
}

void StopChannels(const char* const* channels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        StopChannel(channels[i]);
}

int32_t ReadSigned(const char* name)
{
    // The cast keeps the 32 bits and changes only their reading: 0xFFFFFFFF becomes -1.
    return (int32_t)ReadOr(name, 0);
}

void RequestBlockStatus(const char* status, const char* write)
{
    ClearChannel(status);
    SetChannelSendEnable(status, 1);
    SetChannelValid(write, 1);  // the batch's values become comparable
}
