/*
 * Calibrates the voltage and current inputs of the CS5480 against the fixture, stores the result
 * in the board and verifies it at a test point. Run is one fixed sequence: each input goes through
 * initialisation, zero and top point, and the recorded tops and chip registers collect in the
 * members until WriteBlock sends them. The chip then returns to sampling mode, where CheckVoltage
 * and CheckCurrent compare its readings with the fixture's. A step that cannot be completed ends
 * the run with 0, while a reading outside its tolerance only marks the result and lets the later
 * steps run.
 */
#include "SarnTest/items/cs5480calibration.h"

#include <cstdlib>

#include "SarnTest/console.h"
#include "SarnTest/items/calibrationsteps.h"
#include "SarnTest/items/hvmcalibration.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const char kChipStatus[] = "CS5480运行状态";
const char kChipControl[] = "CS5480运行控制";
const char kFixtureStatus[] = "SarnS_电压控制";
const char kFixtureControl[] = "SarnC_电压控制";
const char kExtAd[] = "ExtAD采集";
const char kBlockStatus[] = "电压校准参数状态";
const char kBlockWrite[] = "电压校准参数";
const char kFixtureVolt[] = "SarnS_RLY2_Volt";
const char kFixtureShunt[] = "SarnS_SHUNT_Volt";
const uint32_t kSampleMs = 400;
const uint32_t kPollMs = 100;
const int kPollBudget = 100;

// Step commands of the chip and the states that acknowledge them.
const uint32_t kInit = 255, kEnterCalibration = 1, kZero = 3, kTop = 6, kBackToStepZero = 127;
// Initialisation (255) and the return to step 0 (127) are both acknowledged by state 0, so the
// state alone does not tell which command was carried out.
const uint32_t kInitDone = 0, kCalibrationMode = 2, kZeroDone = 5, kTopDone = 10, kStepZero = 0;
// The run mode is read back as the same number that was written, unlike the calibration steps,
// where for example command 3 is acknowledged by 5.
const uint32_t kCalibrationRunMode = 2, kSamplingRunMode = 1;

// Holds the state of one calibration run. The steps depend on each other through the members, so
// the private methods must be called in the order Run uses.
class CCalibration {
public:
    uint8_t Run();

private:
    bool Prepare();
    bool ChipStep(const char* title, const char* command, uint32_t value, const char* state, uint32_t expected);
    bool RecordTop(const char* signal, int32_t min, int32_t max, const char* deviationConsole,
                   const char* deviationReport, const char* const lines[3], const char* reportLine, int32_t* top);
    bool ReadRegisters(const char* adTimeout, const char* offsetSignal, const char* gainSignal,
                       const char* const consoleLines[2], const char* const reportLines[2], int32_t* offset,
                       int32_t* gain);
    bool WriteBlock();
    bool CheckVoltage();
    bool CheckCurrent();
    void Close();

    // Register values taken from the chip by ReadRegisters after each top point; WriteBlock copies
    // them unchanged into the parameter block.
    int32_t m_vinOffset = 0, m_vinGain = 0, m_in1Offset = 0, m_in1Gain = 0;
    // Trimmed means of the fixture's top values, in 0.1 mV as the fixture reports them.
    int32_t m_vtop = 0, m_itop = 0;
    // Starts as passed and is only ever lowered to 0, so a later check that succeeds cannot hide
    // an earlier one that failed.
    uint8_t m_result = 1;
};

void Title(const char* title, bool toReport = true)
{
    if (toReport)
        ItemLine(NO_COLOR, "%s", title);
    else
        ConsolePrint("%s", title);
}

bool CCalibration::Prepare()
{
    const struct {
        const char* channel;
        const char* timeout;
    } waits[] = {
        {kChipStatus, "    “CS5480运行状态”通道数据读取失败\n"},
        {kFixtureStatus, "    “SarnS_电压控制”通道数据读取失败\n"},
        {kExtAd, "    “ExtAD采集”通道数据读取失败\n"},
    };
    ItemLine(NO_COLOR, ">>>高压测试准备工作......\n");
    // Each channel must deliver fresh data before the next is tried, so the first silent one ends
    // the preparation with its own message, and the chip's control channel has not been opened by
    // then.
    for (const auto& w : waits) {
        if (!FreshChannel(w.channel)) {
            ItemLine(CONSOLE_RED, "%s", w.timeout);
            return false;
        }
    }
    // Cleared before sending starts, so no command left from earlier use goes out; ChipStep then
    // writes its commands while the channel is already sending.
    ClearChannel(kChipControl);
    SetChannelSendEnable(kChipControl, 1);
    ConsolePrint(">>>高压校准...\n");
    WriteReport(ReportFile, "\n\n");
    WriteReport(ReportFile, ">>>高压校准:\n");
    WriteReport(ReportFile, "        测试依据： 1.完成总压校准\n");
    WriteReport(ReportFile, "                   2.被测板能够上报测试工装接入高压，并在误差允许范围内\n");
    return true;
}

// A chip step: the title, the command written, the acknowledgement awaited.
bool CCalibration::ChipStep(const char* title, const char* command, uint32_t value, const char* state,
                            uint32_t expected)
{
    if (title)
        Title(title);
    SetSignalValue(command, value);
    // A new counter for each step, so a slow acknowledgement does not shorten the wait of the next
    // step.
    CalibrationPoll poll;
    int32_t read = 0;
    if (!PollRule(poll, [&] { ReadInto(state, &read); }, [&] { return (uint32_t)read == expected; })) {
        StepFailed();
        return false;
    }
    return true;
}

// STEP7 and STEP14: the fixture's top value, polled into its window, then its trimmed mean.
bool CCalibration::RecordTop(const char* signal, int32_t min, int32_t max, const char* deviationConsole,
                             const char* deviationReport, const char* const lines[3], const char* reportLine,
                             int32_t* top)
{
    CalibrationPoll poll;
    int32_t last = 0;
    // This wait lets the fixture's output reach its window before sampling begins. The ten samples
    // that follow are not tested against the window again.
    if (!PollSignalInto(poll, signal, min, max, &last)) {
        SetConsoleColor(CONSOLE_RED);
        ConsolePrint("               失败\n");
        ConsolePrint(deviationConsole, (int)last);
        SetConsoleColor(CONSOLE_NORMAL);
        ReportLine(deviationReport, (int)last);
        return false;
    }
    // Ten samples at 400 ms spacing take about 3.6 s, and dropping the lowest and the highest
    // keeps a single outlier out of the reference value.
    TrimmedMean m = SampleTrimmedMean(signal, kSampleMs);
    ConsolePrint(lines[0], (int)m.min);
    ConsolePrint(lines[1], (int)m.max);
    ConsolePrint(lines[2], (int)m.mean);
    ReportLine(reportLine, (int)m.mean);
    *top = m.mean;
    return true;
}

// STEP8 and STEP15 after the acknowledgement: a fresh external AD reception, then the chip's registers.
bool CCalibration::ReadRegisters(const char* adTimeout, const char* offsetSignal, const char* gainSignal,
                                 const char* const consoleLines[2], const char* const reportLines[2],
                                 int32_t* offset, int32_t* gain)
{
    // The registers are read only after the external AD channel has delivered again; on a timeout
    // the offset and gain members stay as they were.
    if (!FreshChannel(kExtAd)) {
        ConsoleLine(CONSOLE_RED, "%s", adTimeout);
        return false;
    }
    *offset = (int32_t)ReadOr(offsetSignal, 0);
    *gain = (int32_t)ReadOr(gainSignal, 0);
    // The cast to unsigned matches %08X, so a register value of -1 would be shown as FFFFFFFF.
    ConsolePrint(consoleLines[0], (unsigned)*offset);
    ConsolePrint(consoleLines[1], (unsigned)*gain);
    ReportLine(reportLines[0], (unsigned)*offset);
    ReportLine(reportLines[1], (unsigned)*gain);
    return true;
}

// STEP16: the board's current block with the new calibration, written and read back.
bool CCalibration::WriteBlock()
{
    // The board's present block is read first because the write covers the whole block: fields
    // that this calibration does not set must go back with the values they had.
    ClearChannel(kBlockStatus);
    SetChannelSendEnable(kBlockStatus, 1);
    uint32_t count = 0, statusFirst = 0, writeFirst = 0;
    GetChannelSignalCount(kBlockStatus, &count);
    GetChannelFirstSignal(kBlockStatus, &statusFirst);
    GetChannelFirstSignal(kBlockWrite, &writeFirst);
    if (!PollChannelValid(kBlockStatus)) {
        ConsoleLine(CONSOLE_RED, "        失败\n    “校准参数状态”通道数据读取失败\n");
        return false;
    }
    // Copies by position, so the i-th signal of the status channel must correspond to the i-th of
    // the write channel. A signal that cannot be read stops the copy before this method enables
    // sending, so no partly filled block is sent from here.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        if (!GetSignalValueAt(statusFirst + i, &value)) {
            ConsoleLine(CONSOLE_RED, "        失败\n    第%d条参数获取失败\n", (int)i);
            WriteReport(ReportFile, "               失败\n");
            return false;
        }
        SetSignalValueAt(writeFirst + i, value);
    }
    // Overwrites the copied values, so it must follow the copy loop. The references change from
    // 0.1 mV to µV by the factor 100: a top of 1650000 becomes 165000000, which still fits 32
    // bits. The IN2 fields get constants, since no step here calibrates that input.
    const struct {
        const char* signal;
        int32_t value;
    } fields[] = {
        {"C_FCalib_VIN_OFFSET", m_vinOffset}, {"C_FCalib_VIN_GAIN", m_vinGain},
        {"C_FCalib_VIN_REF", m_vtop * 100},   {"C_FCalib_IN1_OFFSET", m_in1Offset},
        {"C_FCalib_IN1_GAIN", m_in1Gain},     {"C_FCalib_IN1_REF", m_itop * 100},
        {"C_FCalib_IN2_OFFSET", 16769574},    {"C_FCalib_IN2_GAIN", 3067325},
        {"C_FCalib_IN2_REF", 200000},
    };
    for (const auto& f : fields)
        SetSignalValue(f.signal, (uint32_t)f.value);
    SetChannelSendEnable(kBlockWrite, 1);
    SetChannelValid(kBlockWrite, 1);
    DelayMs(2000);
    // Bounded by the poll rule also while the board answers with other values than written.
    bool valid = false;
    // Validity alone proves nothing here, because the channel was already valid when the old block
    // was read; only the comparison shows that the new values arrived. `valid` keeps the outcome
    // of the latest test, so the failure message can tell a silent board from one that answers
    // with other values.
    for (int count = 0;; ++count) {
        valid = IsChannelValid(kBlockStatus) != 0;
        if (valid && CompareChannels(kBlockStatus, kBlockWrite, 0, 0, 0)) {
            ConsolePrint("            校准参数刷入成功\n");
            break;
        }
        if (count > kPollBudget) {
            ConsoleLine(CONSOLE_RED, valid ? "               失败\n            校准参数刷入失败\n"
                                           : "               失败\n            “校准参数状态”通道数据读取失败\n");
            return false;
        }
        DelayMs(kPollMs);
    }
    SetChannelSendEnable(kBlockWrite, 0);
    return true;
}

// STEP20.
bool CCalibration::CheckVoltage()
{
    // Returns false only when a reading never reaches its window, which ends the run. A reading
    // beyond the tolerance lowers m_result and still returns true, so the current is checked as
    // well.
    CalibrationPoll poll;
    int32_t last = 0;
    // 780000 to 860000 in 0.1 mV is 78 V to 86 V, the same window that the chip's reading must
    // meet below in µV.
    if (!PollSignalInto(poll, kFixtureVolt, 780000, 860000, &last)) {
        ItemLine(CONSOLE_RED, "            SarnS_RLY2_Volt偏差大：%d\n", (int)last);
        return false;
    }
    TrimmedMean vtest = SampleTrimmedMean(kFixtureVolt, kSampleMs);
    PrintRelayVoltLines(vtest);
    // Clearing the channel drops the earlier external AD values, so the window is tested on data
    // received after the fixture moved to the test point.
    ClearChannel(kExtAd);
    SetChannelSendEnable(kExtAd, 1);
    // The device's configured base selects which chip input carries the total voltage; whatever is
    // not \"GPV\" is read from RTP1. The texts below name GPV in both cases.
    const char* signal = g_DeviceInfo.cs5480Base.value == "GPV" ? "S_ExtAD_GPV" : "S_ExtAD_RTP1";
    CalibrationPoll adPoll;
    if (!PollSignalInto(adPoll, signal, 78000000, 86000000, &last)) {
        ItemLine(CONSOLE_RED, "            S_5480_GPV偏差大：%d\n", (int)last);
        return false;
    }
    TrimmedMean g = SampleTrimmedMean(signal, kSampleMs);
    ConsolePrint("            ExtAD_GPVMin（uv）：%d\n", (int)g.min);
    ConsolePrint("            ExtAD_GPVMax（uv）：%d\n", (int)g.max);
    ConsolePrint("            ExtAD_GPVAve（uv）：%d\n", (int)g.mean);
    ReportLine("            总压平均值：%d（uv）\n", (int)g.mean);
    // The fixture's mean is scaled from 0.1 mV to µV, in 64 bits so that the product cannot
    // overflow. A fixture mean of 820000 becomes 82000000, and a chip mean of 82050000 then gives
    // an error of 50000 µV.
    const int64_t error = std::llabs((int64_t)g.mean - (int64_t)vtest.mean * 100);
    // The limit comes from the device configuration and is exclusive: an error equal to it fails.
    if (error < g_DeviceInfo.hvmGpvError) {
        ItemLine(NO_COLOR, "            GPV电压校验通过，平均误差%d（uv）\n", (int)error);
    } else {
        ItemLine(CONSOLE_RED, "            GPV电压校验失败，平均误差%d（uv）\n", (int)error);
        m_result = 0;
    }
    return true;
}

// STEP22.
bool CCalibration::CheckCurrent()
{
    // Follows the same pattern as CheckVoltage: the fixture first, then the chip. The two are
    // sampled one after the other, so the comparison relies on the fixture holding its test point
    // meanwhile.
    CalibrationPoll poll;
    int32_t last = 0;
    if (!PollSignalInto(poll, kFixtureShunt, 500, 700, &last)) {
        ConsoleLine(CONSOLE_RED, "        失败\n");
        ItemOutcome(CONSOLE_RED, "            SarnS_SHUNT_Volt偏差大：%d\n", "            SarnS_SHUNT_Volt偏差大：%d\n",
                    (int)last);
        return false;
    }
    TrimmedMean itest = SampleTrimmedMean(kFixtureShunt, kSampleMs);
    ConsolePrint("            ShuntOutVoltMin（0.1mv）：%d\n", (int)itest.min);
    ConsolePrint("            ShuntOutVoltMax（0.1mv）：%d\n", (int)itest.max);
    ConsolePrint("            ShuntOutVoltAve（0.1mv）：%d\n", (int)itest.mean);
    ClearChannel(kExtAd);
    SetChannelSendEnable(kExtAd, 1);
    CalibrationPoll adPoll;
    // 50000 to 70000 µV equals the fixture's window of 500 to 700 in 0.1 mV, which is 50 mV to 70
    // mV.
    if (!PollSignalInto(adPoll, "S_ExtAD_SHUNT", 50000, 70000, &last)) {
        ConsoleLine(CONSOLE_RED, "        失败\n");
        ConsoleLine(CONSOLE_RED, "            ExtAD_SHUNT_采集偏差大：%d\n", (int)last);
        return false;
    }
    TrimmedMean s = SampleTrimmedMean("S_ExtAD_SHUNT", kSampleMs);
    ConsolePrint("            ExtAD_SHUNTMin（uv）：%d\n", (int)s.min);
    ConsolePrint("            ExtAD_SHUNTMax（uv）：%d\n", (int)s.max);
    ConsolePrint("            ExtAD_SHUNTAve（uv）：%d\n", (int)s.mean);
    ReportLine("            电流平均值：%d（uv）\n", (int)s.mean);
    const int64_t error = std::llabs((int64_t)s.mean - (int64_t)itest.mean * 100);
    // A fixed limit, unlike the configured one for the voltage: 499 µV still passes and 500 fails.
    // A fixture mean of 600 scales to 60000, so a chip mean of 60450 is off by 450 and passes.
    if (error > 499) {
        ItemLine(CONSOLE_RED, "            ExtAD_SHUNT电压校验失败，平均误差%d（uv）\n", (int)error);
        m_result = 0;
    } else {
        ItemLine(NO_COLOR, "            ExtAD_SHUNT电压校验通过，平均误差%d（uv）\n", (int)error);
    }
    return true;
}

void CCalibration::Close()
{
    // The two HVM channels are switched off whether or not the high-voltage part of the run was
    // enabled.
    StopChannel(kChipControl);
    StopChannel(kFixtureControl);
    SetChannelSendEnable("S_HVM_CALIB", 0);
    SetChannelSendEnable("C_HVM_CALIB", 0);
}

uint8_t CCalibration::Run()
{
    static const char* const kRlyLines[3] = {"            RlyOutVoltMin（0.1mv）：%d\n",
                                            "            RlyOutVoltMax（0.1mv）：%d\n",
                                            "            RlyOutVoltAve（0.1mv）：%d\n"};
    static const char* const kShuntLines[3] = {"            ShuntOutVoltMin（0.1mv）：%d\n",
                                              "            ShuntOutVoltMax（0.1mv）：%d\n",
                                              "            ShuntOutVoltAve（0.1mv）：%d\n"};
    static const char* const kVinConsole[2] = {"            S_CS5480_VIN_OFFSET（HEX）：%08X\n",
                                              "            S_CS5480_VIN_GAIN（HEX）：%08X\n"};
    static const char* const kVinReport[2] = {"        总压偏移参数: 0x%08X\n", "        总压增益参数: 0x%08X\n"};
    static const char* const kIn1Console[2] = {"            S_CS5480_IN1_OFFSET（HEX）：%08X\n",
                                              "            S_CS5480_IN1_GAIN（HEX）：%08X\n"};
    static const char* const kIn1Report[2] = {"        电流偏移参数: %08X\n", "        电流增益参数: %08X\n"};
    const char* vin = "C_CS5480_CaliStep_VIN";
    const char* vinState = "S_CS5480_CaliStep_VIN";
    const char* in1 = "C_CS5480_CaliStep_IN1";
    const char* in1State = "S_CS5480_CaliStep_IN1";

    if (!Prepare())
        return 0;
    CalibrationPoll fixture;
    // The && chain stops at the first step that is not acknowledged, so no later command reaches
    // the chip after a failure.
    bool ok =
        ChipStep("        ->STEP1: 芯片进入校准模式\n", "C_CS5480_RunMode", kCalibrationRunMode, "S_CS5480_RunMode",
                 kCalibrationRunMode) &&
        ChipStep("        ->STEP2: 总压采样通道初始化\n", vin, kInit, vinState, kInitDone) &&
        ChipStep("        ->STEP3: 总压采样通道进入校准模式\n", vin, kEnterCalibration, vinState, kCalibrationMode);
    if (!ok)
        return 0;

    Title("        ->STEP4: 校准工装总压设置为零点\n");
    if (!SetFixtureSource(SOURCE_VOLTAGE_ZERO, fixture)) {
        StepFailed();
        return 0;
    }
    // Gives the fixture's output another second at zero after its read-backs agree, before the
    // chip takes this level as its zero point.
    DelayMs(1000);
    if (!ChipStep("        ->STEP5: 总压采样进行零点校准\n", vin, kZero, vinState, kZeroDone))
        return 0;

    Title("        ->STEP6: 校准工装总压设置为顶点\n", false);
    CalibrationPoll top;
    if (!SetFixtureSource(SOURCE_VOLTAGE_TOP, top)) {
        ConsoleLine(CONSOLE_RED, "               失败\n");
        return 0;
    }
    Title("        ->STEP7: 生产工装记录顶点电压\n");
    // 1500000 to 1800000 in 0.1 mV is 150 V to 180 V. The mean kept in m_vtop becomes the voltage
    // reference of the block.
    if (!RecordTop(kFixtureVolt, 1500000, 1800000, "    SarnS_RLY2_Volt偏差大：%d\n", "    SarnS_RLY2_Volt偏差大：%d\n",
                   kRlyLines, "        工装检测总压: %d(0.1mV)\n", &m_vtop))
        return 0;
    // The registers are read only once state 10 confirms the top calibration; before that they
    // would not hold its result.
    if (!ChipStep("        ->STEP8: 总压采样进行顶点校准\n", vin, kTop, vinState, kTopDone) ||
        !ReadRegisters("            “ExtAD采集”通道数据读取失败\n", "S_CS5480_VIN_OFFSET", "S_CS5480_VIN_GAIN",
                       kVinConsole, kVinReport, &m_vinOffset, &m_vinGain))
        return 0;

    // The current input now repeats the sequence of the voltage input, with the shunt output of
    // the fixture as its source.
    ok = ChipStep("        ->STEP9: 电流采样通道初始化\n", in1, kInit, in1State, kInitDone) &&
         ChipStep("        ->STEP10: 电流采样通道进入校准模式\n", in1, kEnterCalibration, in1State, kCalibrationMode);
    if (!ok)
        return 0;
    Title("        ->STEP11: 校准工装电流设置为零点\n");
    CalibrationPoll shuntZero;
    if (!SetFixtureSource(SOURCE_SHUNT_ZERO, shuntZero)) {
        StepFailed();
        return 0;
    }
    if (!ChipStep("        ->STEP12: 电流采样进行零点校准\n", in1, kZero, in1State, kZeroDone))
        return 0;
    Title("        ->STEP13: 校准工装电流设置为顶点\n");
    CalibrationPoll shuntTop;
    if (!SetFixtureSource(SOURCE_SHUNT_TOP, shuntTop)) {
        StepFailed();
        return 0;
    }
    Title("        ->STEP14: 生产工装记录顶点电流\n");
    // The window is 110 mV to 120 mV in units of 0.1 mV.
    if (!RecordTop(kFixtureShunt, 1100, 1200, "            SarnS_SHUNT_Volt偏差大：%d\n",
                   "            SarnS_SHUNT_Volt偏差大：%d\n", kShuntLines, "        工装检测电流: %d(0.1mV)\n", &m_itop))
        return 0;
    if (!ChipStep("        ->STEP15: 电流采样进行顶点校准\n", in1, kTop, in1State, kTopDone) ||
        !ReadRegisters("    “ExtAD采集”通道数据读取失败\n", "S_CS5480_IN1_OFFSET", "S_CS5480_IN1_GAIN", kIn1Console,
                       kIn1Report, &m_in1Offset, &m_in1Gain))
        return 0;

    Title("        ->STEP16: 写入校准参数\n");
    // Needs all six values from the steps above, so it cannot move ahead of STEP15.
    if (!WriteBlock())
        return 0;

    Title("        ->STEP17: 上位机设置VIN、IN1通道进入校准步骤0\n");
    SetSignalValue(vin, kBackToStepZero);
    SetSignalValue(in1, kBackToStepZero);
    {
        // Both inputs share one wait and must show state 0 in the same poll; one that returns
        // early does not end it.
        CalibrationPoll poll;
        int32_t v = 0, i = 0;
        auto read = [&] {
            ReadInto(vinState, &v);
            ReadInto(in1State, &i);
        };
        if (!PollRule(poll, read, [&] { return (uint32_t)v == kStepZero && (uint32_t)i == kStepZero; })) {
            StepFailed();
            return 0;
        }
    }
    // Sampling mode comes after both inputs have left calibration, and the checks from STEP20 on
    // depend on it.
    if (!ChipStep("        ->STEP18: 芯片进入采样模式\n", "C_CS5480_RunMode", kSamplingRunMode, "S_CS5480_RunMode",
                  kSamplingRunMode))
        return 0;

    Title("        ->STEP19: 校准工装总压输出为测试点\n");
    CalibrationPoll voltageTest;
    if (!SetFixtureSource(SOURCE_VOLTAGE_TEST, voltageTest)) {
        StepFailed();
        return 0;
    }
    Title("        ->STEP20: 总压检测\n");
    if (!CheckVoltage())
        return 0;
    Title("        ->STEP21: 校准工装点电流输出为测试点\n");
    CalibrationPoll shuntTest;
    if (!SetFixtureSource(SOURCE_SHUNT_TEST, shuntTest)) {
        StepFailed();
        return 0;
    }
    Title("        ->STEP22: 电流检测\n");
    if (!CheckCurrent())
        return 0;

    // Runs last, on a chip that is already calibrated and sampling. HVM_ENDED ends the run at
    // once, whereas HVM_CHECK_FAILED lowers the result and still goes on to Close.
    if (IsEnabled(g_DeviceInfo.hvmCalib)) {
        uint8_t hvm = CalibrateHighVoltageChannels();
        if (hvm == HVM_ENDED)
            return 0;
        if (hvm == HVM_CHECK_FAILED)
            m_result = 0;
    }
    Close();
    return m_result;
}

}  // namespace

uint8_t CalibrateCs5480()
{
    // A new object for each call, so the result starts at 1 again and no offset, gain or top value
    // carries over from an earlier run.
    CCalibration calibration;
    return calibration.Run();
}
