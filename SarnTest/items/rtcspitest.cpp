/*
 * Runs the two self-test items through one shared check. Each item writes its heading, takes its
 * channel from g_ChannelRoles and its result signal from the plan, and passes both on; the RTC and
 * SPI wrappers differ only in the haltOnGap flag they hand to CheckSelfTest.
 */
#include "SarnTest/items/rtcspitest.h"

#include "SarnTest/console.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

// 22 checks have 21 gaps of 500 ms, so a silent board is given about 10.5 s.
const int kChecks = 22;
const uint32_t kIntervalMs = 500;

bool CheckSelfTest(const char* channel, const char* signal, const char* label, bool haltOnGap)
{
    // The clear stands on the left of && so that it runs for both items; its result matters only
    // when haltOnGap is set.
    if (!ClearChannel(channel) && haltOnGap)
        HaltOnConfig(MissingChannelMessage(channel).c_str(), true);
    SetChannelSendEnable(channel, 1);
    bool result = false;
    if (!WaitChannelValid(channel, kChecks, kIntervalMs)) {
        ItemOutcome(CONSOLE_RED, "         %s数据读取失败\n", "        测试结果： %s数据读取失败\n", label);
    } else {
        uint32_t value = 0;
        // Read only once the channel is valid, so silence and an unreadable result stay separate
        // cases.
        if (!GetSignalValue(signal, &value)) {
            if (haltOnGap)
                HaltOnConfig(MissingChannelMessage(signal).c_str(), true);
            value = 0;  // an unreadable result is no pass
        }
        // Exactly 1 passes; 0, 2 or any other value is a failed self-test.
        result = value == 1;
        if (result)
            ItemOutcome(CONSOLE_GREEN, "         %s测试通过\n", "        测试结果： %s测试通过\n", label);
        else
            ItemOutcome(CONSOLE_RED, "         %s检测失败\n", "        测试结果： %s检测失败\n", label);
    }
    // Timeouts, failures and passes all come through here, so the request does not stay on for the
    // next item.
    StopChannel(channel);
    return result;
}

}  // namespace

bool RunRtcTest(int /*runMode*/)
{
    ConsolePrint(">>>RTC检测开始...\n");
    WriteReport(ReportFile, "\n\n>>>RTC检测:\n");
    WriteReport(ReportFile, "        测试依据： 被测板RTC时钟正常，自检成功\n");
    return CheckRtcSelfTest(g_ChannelRoles.Channel(ROLE_RTC_STATUS).c_str(), g_RtcTest.selfTestSignal.value.c_str(),
                            "RTC");
}

bool RunSpiTest(int /*runMode*/)
{
    ConsolePrint(">>>SpiFlash检测开始...\n");
    WriteReport(ReportFile, "\n\n>>>SpiFlash检测:\n");
    WriteReport(ReportFile, "        测试依据： 被测板SpiFlash正常，自检成功\n");
    return CheckSpiSelfTest(g_ChannelRoles.Channel(ROLE_SPI_STATUS).c_str(), g_SpiTest.selfTestSignal.value.c_str(),
                            "SpiFlash");
}

bool CheckRtcSelfTest(const char* channel, const char* signal, const char* label)
{
    return CheckSelfTest(channel, signal, label, false);
}

bool CheckSpiSelfTest(const char* channel, const char* signal, const char* label)
{
    return CheckSelfTest(channel, signal, label, true);
}
