/*
 * Starts the board's balancing self-test and turns its fault bits into messages by channel number.
 * Relay and wake-up source are switched off for the set-up and then on again, after which the
 * sampling data must turn valid and show the completion bit before the fault bytes are read. The
 * closing steps run after a pass, a fault or a timeout alike. A missing sampling or self-test
 * channel halts the program before them.
 */
#include "SarnTest/items/balancingtest.h"

#include <cstdint>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const char kSamplingChannel[] = "采样信息";
const char kSelfTestChannel[] = "均衡自检控制";
const char kProgressSignal[] = "自检完成项目";
const char kBalancingChannel[] = "均衡控制";
const char kIssueEnableChannel[] = "下发控制使能开关";
const char kVoltageControlChannel[] = "SarnC_电压控制";
const uint32_t kBalancingComplete = 0x08;  // bit 3 of the self-test progress

// One kind of fault: the signal of the first byte in its run, and the two formats that take the
// channel number. The following bytes are read at the next signal indexes.
struct FaultKind {
    const char* firstSignal;
    const char* console;
    const char* report;
};

const FaultKind kFaultKinds[] = {
    {"自检错误状态1", "        第%d路均衡检测失败\n", "        测试结果：第%d路均衡检测失败\n"},
    {"均衡开路状态1", "        第%d路均衡开路检测失败\n", "        测试结果：第%d路均衡开路检测失败\n"},
    {"均衡短路状态1", "        第%d路均衡短路检测失败\n", "        测试结果：第%d路均衡短路检测失败\n"},
};

void Red(const char* text)
{
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint("%s", text);
    SetConsoleColor(CONSOLE_NORMAL);
}

[[noreturn]] void HaltOnMissing(const char* message)
{
    Red(message);
    HaltProgram();
}

// Reports every set bit of one fault kind's byte run over the n balancing channels; false when any was set.
// A byte beyond the table (a run longer than the configuration holds) reads 0.
bool CheckFaultKind(const FaultKind& kind, uint32_t first, uint32_t channels)
{
    bool clean = true;
    char line[REPORT_TEXT_SIZE];
    // Eight channels to a byte, lowest bit first. With 18 channels three bytes are read: bits 0
    // and 1 of the third are channels 17 and 18, and bit 2 would be 19, so the loop stops there.
    for (uint32_t byte = 0; byte * 8 < channels; ++byte) {
        uint32_t value = 0;
        GetSignalValueAt(first + byte, &value);
        for (uint32_t bit = 0; bit < 8; ++bit) {
            uint32_t channel = byte * 8 + bit + 1;
            if (channel > channels)
                break;
            if (!(value & (1u << bit)))
                continue;
            clean = false;
            SetConsoleColor(CONSOLE_RED);
            ConsolePrint(kind.console, (int)channel);
            SetConsoleColor(CONSOLE_NORMAL);
            FormatLine(line, kind.report, (int)channel);
            WriteReport(ReportFile, line);
        }
    }
    return clean;
}

// Reads the fault bytes after a completed self-test; false when a fault bit is set or none of the three
// fault runs is configured.
bool ReadFaults()
{
    uint32_t channels = 0;
    // The number of signals in the balancing control channel sets how many channels are checked.
    if (!GetChannelSignalCount(kBalancingChannel, &channels))
        channels = 0;
    bool result = true;
    bool anyKind = false;
    for (const FaultKind& kind : kFaultKinds) {
        uint32_t first = 0;
        if (!FindSignal(kind.firstSignal, &first))
            continue;
        anyKind = true;
        // No early exit, so the faults of each kind found in the configuration are reported.
        if (!CheckFaultKind(kind, first, channels))
            result = false;
    }
    if (!anyKind) {
        const char* message = "“均衡自检状态”信号查找失败,请检查配置文件\n";
        Red(message);
        WriteReport(ReportFile, message);
        result = false;
    }
    return result;
}

bool SelfTestComplete()
{
    uint32_t progress = 0;
    // An unreadable progress signal counts as not complete, so the caller keeps polling until its
    // limit.
    return GetSignalValue(kProgressSignal, &progress) && (progress & kBalancingComplete) != 0;
}

}  // namespace

bool RunBalancingTest(int runMode)
{
    (void)runMode;
    SetChannelSendEnable(g_ChannelRoles.Channel(ROLE_DEBUG_COMMAND).c_str(), 0);
    SwitchOffPowerRelay();
    SetDefaultWakeSource(0);
    if (IsEnabled(g_DeviceInfo.useCs5480)) {
        SetSignalValue("SarnC_SHUNT_State", 0);
        SetChannelSendEnable(kVoltageControlChannel, 1);
    }
    SetSignalValue("SarnC_DACMODE", 1);
    bool result = true;
    ConsolePrint(">>>均衡检测开始...\n");
    WriteReport(ReportFile, "\n\n>>>均衡测试:\n");

    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    // Cleared before it is enabled, so that the validity awaited below comes from data received in
    // this run.
    if (!ClearChannel(kSamplingChannel))
        HaltOnMissing("“采样信息”通道查找失败,请检查配置文件\n");
    SetChannelSendEnable(kSamplingChannel, 1);
    if (!SetChannelSendEnable(kSelfTestChannel, 1))
        HaltOnMissing("“均衡自检控制”通道查找失败,请检查配置文件\n");

    // Two waits in order: about 11 s for sampling data (22 * 500 ms), then about 31 s for the
    // completion bit (62 * 500 ms). The first failure skips the rest.
    if (!Poll([] { return IsChannelValid(kSamplingChannel) != 0; }, 22, 500)) {
        Red("         均衡检测结果读取失败\n");
        WriteReport(ReportFile, "        测试结果: 均衡检测结果读取失败\n");
        result = false;
    } else if (!Poll(SelfTestComplete, 62, 500)) {
        Red("        均衡检测超时\n");
        WriteReport(ReportFile, "        测试结果: 均衡检测超时\n");
        result = false;
    } else {
        result = ReadFaults();
    }
    if (result) {
        SetConsoleColor(CONSOLE_GREEN);
        ConsolePrint("        均衡检测成功 \n");
        SetConsoleColor(CONSOLE_NORMAL);
        WriteReport(ReportFile, "        测试结果: 均衡检测成功 \n");
    }

    SetChannelSendEnable(kSamplingChannel, 0);
    ClearChannel(kSamplingChannel);
    SetChannelSendEnable(kSelfTestChannel, 0);
    SetSignalValue("SarnC_DACMODE", 0);
    SetChannelSendEnable(kIssueEnableChannel, 1);
    SetChannelSendEnable(kVoltageControlChannel, 0);
    return result;
}
