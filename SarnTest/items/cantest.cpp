/*
 * Brings the fixture's CAN ports to the planned baud rates, then runs a probe and reply exchange
 * for each plan line that has a status channel. RunCanTest drives both stages from the same plan
 * lines: SetCanBaudRates goes through them first, because the exchange depends on the port speeds,
 * and CheckCanChannel then handles one line at a time. A failed baud setup does not stop the
 * exchanges, but the item can no longer pass.
 */
#include "SarnTest/items/cantest.h"

#include <string>

#include "SarnTest/console.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const int kPorts = 3;
const char* const kPortNames[kPorts] = {"CAN0", "CAN1", "CAN2"};
const char* const kCommandCodes[kPorts] = {"SarnC_CAN0BUAD", "SarnC_CAN1BUAD", "SarnC_CAN2BUAD"};
const char* const kStatusCodes[kPorts] = {"SarnS_CAN0BUAD", "SarnS_CAN1BUAD", "SarnS_CAN2BUAD"};
const ChannelRole kStatusRoles[] = {ROLE_CAN1_TEST_STATUS, ROLE_CAN2_TEST_STATUS, ROLE_CAN3_TEST_STATUS,
                                    ROLE_CAN4_TEST_STATUS};
const uint32_t kProbe = 0x55;
const int32_t kReply = 0xA5;
const int kChecks = 22;
const uint32_t kIntervalMs = 500;

// Fields of a [CAN测试项目] line.
const size_t kReplyField = 0, kProbeField = 1, kPortField = 2;  // texts
// Text and Number count their own kind of field, so field 3 of a line, the baud rate, is number 0,
// while field 4, the port, is text 2.
const size_t kBaudField = 0;                                     // numbers

// Code 0 marks a rate without a port code; SetCanBaudRates rejects such a line.
int BaudCode(int32_t kbits)
{
    switch (kbits) {
    case 125: return 1;
    case 250: return 2;
    case 500: return 4;
    default: return 0;
    }
}

int PortIndex(const std::string& name)
{
    for (int p = 0; p < kPorts; ++p)
        if (name == kPortNames[p])
            return p;
    return -1;
}

}  // namespace

bool SetCanBaudRates()
{
    ClearChannel("SarnS_SysCfg");
    SetChannelSendEnable("SarnS_SysCfg", 1);
    DelayMs(1000);
    uint32_t current[kPorts], wanted[kPorts];
    bool named[kPorts] = {};
    // `wanted` starts as a copy of the codes read back, so a port that no line names is later
    // written with the code it already has.
    for (int p = 0; p < kPorts; ++p)
        current[p] = wanted[p] = ReadOr(kStatusCodes[p], 0);

    const ConfigItemList& items = g_CanTest.items;
    bool change = false;
    for (uint32_t i = 0; i < items.count; ++i) {
        int code = BaudCode(items.Number(kBaudField, i));
        if (code == 0) {
            ConsoleLine(CONSOLE_RED, "        CAN0通道波特率设置不合理\n");
            continue;
        }
        int port = PortIndex(items.Text(kPortField, i));
        if (port < 0)
            continue;
        named[port] = true;
        // When two lines name one port, the last one decides the code. `change` stays set once a
        // line differed: with code 2 on the port, a 500 line asks for code 4 and triggers the
        // write.
        wanted[port] = (uint32_t)code;
        if (current[port] != wanted[port])
            change = true;
    }
    // Ports that already match are left alone, which also saves the 5 s wait.
    if (!change)
        return true;

    ClearChannel("SarnC_SysCfg");
    SetChannelSendEnable("SarnC_SysCfg", 1);
    for (int p = 0; p < kPorts; ++p)
        SetSignalValue(kCommandCodes[p], wanted[p]);  // a port no line names gets its own code back
    ClearChannel("Sarn下发控制使能开关");
    SetChannelSendEnable("Sarn下发控制使能开关", 1);
    SetSignalValue("SarnC_PARA4", 86);
    DelayMs(5000);
    bool result = true;
    for (int p = 0; p < kPorts; ++p)
        if (named[p] && ReadOr(kStatusCodes[p], 0) != wanted[p])
            result = false;
    return result;
}

bool CheckCanChannel(const char* statusChannel, const char* controlChannel, const char* replySignal,
                     const char* probeSignal, const char* itemName)
{
    ClearChannel(statusChannel);
    SetChannelSendEnable(statusChannel, 1);
    ClearChannel(controlChannel);
    SetChannelSendEnable(controlChannel, 1);
    SetSignalValue(probeSignal, kProbe);
    bool result = false;
    if (!WaitChannelValid(statusChannel, kChecks, kIntervalMs)) {
        ItemOutcome(CONSOLE_RED, "         %s测试信息读取失败\n", "        测试结果： %s测试信息读取失败\n", itemName);
    } else if (SignalInRange(replySignal, kReply, kReply)) {
        ItemOutcome(CONSOLE_GREEN, "         %s测试成功\n", "        测试结果： %s测试成功\n", itemName);
        result = true;
    } else {
        ItemOutcome(CONSOLE_RED, "         %s测试失败\n", "        测试结果： %s测试失败\n", itemName);
    }
    // Reached from all three outcomes, so both channels are stopped before the next line starts
    // them again.
    StopChannel(statusChannel);
    StopChannel(controlChannel);
    return result;
}

bool RunCanTest(int /*runMode*/)
{
    ConsolePrint(">>>CAN检测开始...\n");
    WriteReport(ReportFile, "\n\n>>>CAN功能测试:\n");
    WriteReport(ReportFile, "        测试依据： 被测板能够检测到探测帧，并回复指定报文\n");
    bool result = SetCanBaudRates();
    const ConfigItemList& items = g_CanTest.items;
    const std::string& control = g_ChannelRoles.Channel(ROLE_CAN_TEST_CONTROL);
    for (uint32_t i = 0; i < items.count; ++i) {
        const char* name = items.names[i].c_str();
        // Guards the index into kStatusRoles, which has four entries: line index 4 has no status
        // channel.
        if (i >= sizeof kStatusRoles / sizeof kStatusRoles[0]) {
            ConsoleLine(CONSOLE_RED, "        没有%s的测试通道，请核对CAN测试数量\n", name);
            continue;
        }
        if (!CheckCanChannel(g_ChannelRoles.Channel(kStatusRoles[i]).c_str(), control.c_str(),
                             items.Text(kReplyField, i).c_str(), items.Text(kProbeField, i).c_str(), name))
            result = false;
    }
    return result;
}
