/*
 * Compares the board's parameter blocks with the batch's values and, where allowed, downloads a
 * block that differs. RunConfigParamTest walks the block table and hands each enabled entry to
 * VerifyParamBlock, which requests the status, checks it and may start a download. CheckBlock is
 * the single pass criterion: it judges the first reading and is also handed to DownloadBlock as
 * its check.
 */
#include "SarnTest/items/configparamtest.h"

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const int kChecks = 22;  // checks of the status channel, 700 ms apart
const uint32_t kIntervalMs = 700;
const int kAttempts = 2;

struct ParamBlock {
    // Pointer to the switch inside the plan's configuration, so one loop can test the switch of
    // each block.
    ConfigEntry ConfigParamTestConfig::*enable;
    ChannelRole status;
    ChannelRole write;
    const char* label;
};

const ParamBlock kBlocks[] = {
    {&ConfigParamTestConfig::fparaTest, ROLE_FPARA_STATUS, ROLE_FPARA_WRITE, "FPARA信息"},
    {&ConfigParamTestConfig::calibTest, ROLE_CALIBRATION_STATUS, ROLE_CALIB_INFO_WRITE, "校准信息"},
    {&ConfigParamTestConfig::factoryInfoTest, ROLE_FACTORY_INFO_STATUS, ROLE_FACTORY_INFO_WRITE, "出厂信息"},
    {&ConfigParamTestConfig::vehicleInfoTest, ROLE_VEHICLE_INFO_STATUS, ROLE_VEHICLE_INFO_WRITE, "车辆信息"},
    {&ConfigParamTestConfig::customerInfoTest, ROLE_CUSTOMER_INFO_STATUS, ROLE_CUSTOMER_INFO_WRITE,
     "客户信息"},
};

// A fresh reception of the status channel compared whole with the write channel.
bool CheckBlock(const char* status, const char* write, const char* label)
{
    if (!WaitChannelValid(status, kChecks, kIntervalMs)) {
        PrintOutcome(CONSOLE_RED, "         %s读取失败\n", "        测试结果： %s读取失败\n", label);
        return false;
    }
    if (CompareChannels(status, write, 0, 0, 0)) {
        PrintOutcome(CONSOLE_GREEN, "         %s校验成功\n", "        测试结果： %s校验通过\n", label);
        return true;
    }
    PrintOutcome(CONSOLE_RED, "         %s校验失败\n", "                测试结果: %s校验失败\n", label);
    return false;
}

}  // namespace

bool RunConfigParamTest(int runMode)
{
    ConsolePrint(">>>配置参数校验开始...\n");
    WriteReport(ReportFile, "\n\n>>>配置参数校验:\n");
    WriteReport(ReportFile, "        测试依据： 被测板的配置参数应与该批次配置参数信息完全一致\n");
    // Both counts are needed. With a planned count of 3, two enabled blocks that pass give 2 and
    // fail the item; four enabled blocks with one failure give passed 3 but ran 4, and fail too.
    int ran = 0;
    int passed = 0;
    for (const ParamBlock& block : kBlocks) {
        if (!IsEnabled(g_ConfigParamTest.*block.enable))
            continue;
        ++ran;
        if (VerifyParamBlock(g_ChannelRoles.Channel(block.status).c_str(), g_ChannelRoles.Channel(block.write).c_str(),
                             block.label, runMode))
            ++passed;
    }
    // The plan's count of blocks that must pass; a block that failed fails the item whatever that count.
    return passed == g_ConfigParamTest.itemCount.value && passed == ran;
}

bool VerifyParamBlock(const char* status, const char* write, const char* label, int runMode)
{
    PrintBoth("    > %s校验：\n", label);
    RequestBlockStatus(status, write);
    bool result = CheckBlock(status, write, label);
    StopChannel(status);
    // The one download switch covers all five blocks, not just FPARA. The result of the download
    // replaces that of the first check, so a block repaired here counts as passed.
    if (!result && runMode == 1 && IsEnabled(g_ConfigParamTest.fparaDownload))
        result = DownloadBlock(status, write, label, kAttempts, [&] { return CheckBlock(status, write, label); });
    StopChannel(status);
    SetChannelValid(write, 0);
    return result;
}
