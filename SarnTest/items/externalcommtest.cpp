/*
 * Reads the results the board reports about its own external ports and compares them with the
 * configured values, repeating until a whole reception matches or the polls run out.
 * CompareResults rebuilds the text on each comparison, so the lines written at the end describe
 * the last one made.
 */
#include "SarnTest/items/externalcommtest.h"

#include <string>

#include "SarnTest/console.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const char kResultChannel[] = "S_SarnTest";
const int kLastPoll = 20;  // polls counted from 0; the one after poll 20 gives up
const uint32_t kIntervalMs = 500;

// Compares the configured signals in order into `text`; true when all matched.
bool CompareResults(std::string& text)
{
    text.clear();
    char line[REPORT_TEXT_SIZE];
    for (const ConfigIntEntry& item : g_ExternalCommTest.items) {
        uint32_t value = 0;
        if (!GetSignalValue(item.key.c_str(), &value)) {
            FormatLine(line, "%s: 无法读取\n", item.key.c_str());
            text += line;
            return false;
        }
        FormatLine(line, "%s: %d\n", item.key.c_str(), (int)value);
        text += line;
        // Compared as signed, so a configured -1 matches a raw 4294967295. The differing value is
        // already in the text when the comparison stops.
        if ((int32_t)value != item.value)
            return false;
    }
    return true;
}

}  // namespace

bool RunExternalCommTest(int /*runMode*/)
{
    ClearChannel(kResultChannel);
    SetChannelSendEnable(kResultChannel, 1);
    ConsolePrint(">>>外部通讯测试开始...\n");
    WriteReport(ReportFile, "\n\n>>>外部通讯测试:\n");
    WriteReport(ReportFile, "        测试依据: 相应测试结果和配置的相等\n");

    std::string text;
    bool result = false;
    for (int poll = 0;; ++poll) {
        if (IsChannelValid(kResultChannel) && CompareResults(text)) {
            SetConsoleColor(CONSOLE_GREEN);
            ConsolePrint("%s         外部通讯测试成功\n", text.c_str());
            SetConsoleColor(CONSOLE_NORMAL);
            WriteReport(ReportFile, text.c_str());
            WriteReport(ReportFile, "        测试结果: 外部通讯测试成功\n");
            result = true;
            break;
        }
        // Tested after the comparison, so poll 21 can still pass; the 22 checks have 21 waits
        // between them, about 10.5 s. If no reception came, the text is empty and just the verdict
        // is written.
        if (poll > kLastPoll) {
            SetConsoleColor(CONSOLE_RED);
            ConsolePrint("%s         外部通讯测试失败\n", text.c_str());
            SetConsoleColor(CONSOLE_NORMAL);
            WriteReport(ReportFile, text.c_str());
            WriteReport(ReportFile, "        测试结果: 外部通讯测试失败\n");
            break;
        }
        DelayMs(kIntervalMs);
    }
    SetChannelSendEnable(kResultChannel, 0);
    return result;
}
