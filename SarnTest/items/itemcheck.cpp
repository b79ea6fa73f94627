#include "SarnTest/items/itemcheck.h"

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

void PrintAttempt(int attempt, const char* label)
{
    char line[REPORT_TEXT_SIZE];
    FormatLine(line, "         第%d次尝试下发%s\n", attempt, label);
    ConsolePrint("%s", line);
    WriteReport(ReportFile, line);
}

void PrintOutcome(int color, const char* consoleFormat, const char* reportFormat, const char* label)
{
    char line[REPORT_TEXT_SIZE];
    SetConsoleColor(color);
    ConsolePrint(consoleFormat, label);
    SetConsoleColor(CONSOLE_NORMAL);
    FormatLine(line, reportFormat, label);
    WriteReport(ReportFile, line);
}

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
