/*
 * Has the board erase its SPI flash and judges the result by the erase state it reports.
 * EraseSpiFlash clears the status channel, requests both the status and the erase, then hands over
 * to one of two procedures chosen by the configured module version. The procedures decide and
 * print the outcome. EraseSpiFlash switches both channels off again after success and failure
 * alike.
 */
#include "SarnTest/items/spicleartest.h"

#include "SarnTest/console.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const char kEraseCommand[] = "清除历史数据";
const char kEraseState[] = "芯片擦除状态";
const uint32_t kIntervalMs = 500;
const int kVersion2Bound = 100;  // polls counted from 0; the one after poll 100 gives up (about 50 s)
const int kVersion1Checks = 22;
const int kEraseSeconds = 100;
const uint32_t kErasing = 2;
const uint32_t kErased = 0;
const uint32_t kVersion2Done = 3;

// The erase state; a gap in the configuration halts (the check cannot tell anything without it).
uint32_t EraseStateOrHalt()
{
    uint32_t state = 0;
    if (!GetSignalValue(kEraseState, &state))
        HaltOnConfig(MissingChannelMessage(kEraseState).c_str(), true);
    return state;
}

bool EraseVersion2(const char* status)
{
    ConsolePrint("        SPI-FLASH模块版本为2...\n");
    for (int poll = 0;; ++poll) {
        // The validity test comes first and short-circuits, so the erase state is not looked up
        // until the status channel is valid. The erase command stays enabled during this wait; the
        // caller switches it off.
        if (IsChannelValid(status) && EraseStateOrHalt() == kVersion2Done) {
            ItemOutcome(CONSOLE_GREEN, "         清除完成\n", "        测试结果： 清除完成\n");
            return true;
        }
        if (poll > kVersion2Bound) {
            ItemOutcome(CONSOLE_RED, "         50S内未完成擦除\n", "        测试结果： 50S内未完成擦除\n");
            return false;
        }
        DelayMs(kIntervalMs);
    }
}

bool EraseVersion1(const char* status, const char* label)
{
    ConsolePrint("        SPI-FLASH模块版本为1...\n");
    if (!WaitChannelValid(status, kVersion1Checks, kIntervalMs)) {
        ItemOutcome(CONSOLE_RED, "         %s数据读取失败\n", "        测试结果： %s数据读取失败\n", label);
        return false;
    }
    // The erase must be seen running before the long wait starts: any state other than 2 at this
    // moment fails at once, without a second try.
    if (EraseStateOrHalt() != kErasing) {
        ItemOutcome(CONSOLE_RED, "         %s检测失败\n", "        测试结果： %s检测失败\n", label);
        return false;
    }
    SetChannelSendEnable(kEraseCommand, 0);
    ConsolePrint("        芯片擦除中...\n");
    ConsolePrint("        请等待100秒 :%2ds  ", 0);
    for (int second = 1; second <= kEraseSeconds; ++second) {
        // Up to 99 the count takes five characters ("%2ds" and two spaces), so five backspaces put
        // the next count over it.
        ConsolePrint("\b\b\b\b\b%2ds  ", second);
        DelayMs(1000);
    }
    ConsolePrint("\n");
    ConsolePrint("        开始检测...\n");
    if (ReadOr(kEraseState, 0) == kErased) {
        ItemOutcome(CONSOLE_GREEN, "         %s测试成功\n", "        测试结果： %s测试成功\n", label);
        return true;
    }
    ItemOutcome(CONSOLE_RED, "         %s擦除失败\n", "        测试结果： %s擦除失败\n", label);
    return false;
}

}  // namespace

bool RunSpiClearTest(int /*runMode*/)
{
    ConsolePrint(">>>清除SPI FLASH测试...\n");
    WriteReport(ReportFile, "\n\n>>>清除SPI FLASH测试:\n");
    WriteReport(ReportFile, "        测试依据： 被测板的SPI FLASH信息应被完全擦除\n");
    return EraseSpiFlash(g_ChannelRoles.Channel(ROLE_SPI_CLEAR).c_str(), g_SpiClear.resultSignal.value.c_str(),
                         "SpiFlashClear");
}

bool EraseSpiFlash(const char* statusChannel, const char* /*resultSignal*/, const char* label)
{
    if (!ClearChannel(statusChannel))
        HaltOnConfig(MissingChannelMessage(statusChannel).c_str(), true);
    SetChannelSendEnable(statusChannel, 1);
    SetChannelSendEnable(kEraseCommand, 1);
    // Any value other than exactly "2" takes the version 1 path.
    const bool result = g_SpiClear.flashModuleVersion.value == "2" ? EraseVersion2(statusChannel)
                                                                    : EraseVersion1(statusChannel, label);
    SetChannelSendEnable(statusChannel, 0);
    SetChannelSendEnable(kEraseCommand, 0);
    ClearChannel(statusChannel);
    ConsolePrint("\n\n");
    return result;
}
