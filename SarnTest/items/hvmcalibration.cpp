/*
 * Calibrates the high-voltage measuring channels in two dependent steps and returns one outcome.
 * Step23 puts neutral gains on the board, samples its channels while the fixture outputs its top
 * voltage, and turns the ratio of both into new gains. Step24 then compares the board's converted
 * voltages with a lower fixture voltage. PlanReference decides in both steps which signal stands
 * behind channel 0. The check switches that Step23 sets to 1 stay there until the end of Step24,
 * which runs only after Step23 has passed.
 */
#include "SarnTest/items/hvmcalibration.h"

#include <cstdlib>
#include <string>

#include "SarnTest/console.h"
#include "SarnTest/items/calibrationsteps.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const char kBlock[] = "C_HVM_CALIB";
const char kBlockStatus[] = "S_HVM_CALIB";
const char kMeasuring[] = "高压测量信息";
const char kFixtureVolt[] = "SarnS_RLY2_Volt";
const int kChannels = 5;
const int kPollBudget = 100;
const uint32_t kPollMs = 100;
const char* const kCheckSwitches[] = {"SarnC_RLYCHECK1GB", "SarnC_RLYCHECK2GB", "SarnC_RLYCHECK3GB",
                                      "SarnC_RLYCHECK4GB"};

// The reference decides channel 0; none when it is neither text.
enum Reference { REF_GPV, REF_RTP1, REF_NONE };

Reference PlanReference()
{
    const std::string& base = g_DeviceInfo.cs5480Base.value;
    return base == "GPV" ? REF_GPV : base == "RTP1" ? REF_RTP1 : REF_NONE;
}

// Channel 0 is the partner of the reference: with GPV as reference RTP1 is sampled, and the other
// way round. REF_NONE gives nullptr, which callers must test. The other channels index the table
// with channel - 1, so `channel` must stay in 0 to 4.
const char* SampledSignal(int channel, Reference ref)
{
    static const char* const kFixed[] = {"S_ExtAD_RTP2", "S_ExtAD_RTP3", "S_ExtAD_RTP4", "S_ExtAD_RTP5"};
    if (channel == 0)
        return ref == REF_GPV ? "S_ExtAD_RTP1" : ref == REF_RTP1 ? "S_ExtAD_GPV" : nullptr;
    return kFixed[channel - 1];
}

// Must match SampledSignal channel by channel: the gain computed from S_ExtAD_RTP3 (channel 2) is
// checked here on 继电器3电压.
const char* CheckedSignal(int channel, Reference ref)
{
    static const char* const kFixed[] = {"继电器2电压", "继电器3电压", "继电器4电压", "继电器5电压"};
    if (channel == 0)
        return ref == REF_GPV ? "继电器1电压" : ref == REF_RTP1 ? "测量总压" : nullptr;
    return kFixed[channel - 1];
}

void SetCheckSwitches(uint32_t value)
{
    for (const char* s : kCheckSwitches)
        SetSignalValue(s, value);
}

// Sends the block and waits (poll rule, also while the board answers other values) for its read-back.
bool WriteBlock(bool first)
{
    SetChannelSendEnable(kBlock, 1);
    SetChannelValid(kBlock, 1);
    DelayMs(1000);
    // Only the first write clears the read-back channel. On the second it can still hold the
    // defaults, so success rests on the comparison with the new block, not on the valid flag
    // alone.
    if (first) {
        ClearChannel(kBlockStatus);
        SetChannelSendEnable(kBlockStatus, 1);
    }
    bool valid = false;
    // The budget is tested after the comparison, so 100 allows 102 checks and 101 waits, about 10
    // s. `valid` keeps the state of the last check and selects the failure text: other values read
    // back, or none at all.
    for (int count = 0;; ++count) {
        valid = IsChannelValid(kBlockStatus) != 0;
        if (valid && CompareChannels(kBlockStatus, kBlock, 0, 0, 0)) {
            ConsolePrint("            校准参数刷入成功\n");
            return true;
        }
        if (count > kPollBudget) {
            ConsoleLine(CONSOLE_RED, valid ? "               失败\n            校准参数刷入失败\n"
                                           : "               失败\n            “校准参数状态”通道数据读取失败\n");
            return false;
        }
        DelayMs(kPollMs);
    }
}

// Writes an offset and gain pair and shows it: the report lines carry one more leading blank.
void WritePair(const char* name, int32_t offset, int32_t gain)
{
    const std::string offsetSignal = std::string("C_") + name + "_Offset";
    const std::string gainSignal = std::string("C_") + name + "_Gain";
    SetSignalValue(offsetSignal.c_str(), (uint32_t)offset);
    SetSignalValue(gainSignal.c_str(), (uint32_t)gain);
    ConsolePrint("            %s（DEC）：%d\n", offsetSignal.c_str(), (int)offset);
    ConsolePrint("            %s（DEC）：%d\n", gainSignal.c_str(), (int)gain);
    ReportLine("             %s（DEC）：%d\n", offsetSignal.c_str(), (int)offset);
    ReportLine("             %s（DEC）：%d\n", gainSignal.c_str(), (int)gain);
}

void WriteDefaults()
{
    for (const char* name : {"GPV", "RTP1", "RTP2", "RTP3", "RTP4", "RTP5", "RTN"}) {
        SetSignalValue((std::string("C_") + name + "_Offset").c_str(), 0);
        SetSignalValue((std::string("C_") + name + "_Gain").c_str(), 1000);
    }
}

// Ten rounds over the channels, `intervalMs` apart; channel 0 only with a reference.
void SampleChannels(const char* (*signalOf)(int, Reference), Reference ref, uint32_t intervalMs,
                    TrimmedMean (&means)[kChannels])
{
    int32_t samples[kChannels][10] = {};
    int32_t values[kChannels] = {};
    for (int round = 0; round < 10; ++round) {
        if (round > 0)
            DelayMs(intervalMs);
        for (int c = 0; c < kChannels; ++c) {
            const char* signal = signalOf(c, ref);
            if (signal)
                ReadInto(signal, &values[c]);
            // Stores whatever the slot holds: a channel without a signal contributes zeros, and a
            // read that leaves the slot untouched repeats the previous round's value, or 0 in the
            // first round.
            samples[c][round] = values[c];
        }
    }
    for (int c = 0; c < kChannels; ++c)
        means[c] = TrimmedMeanOf(samples[c]);
}

HvmOutcome Step23()
{
    ItemLine(NO_COLOR, "        ->STEP23: 高压测量通道校准\n");
    const Reference ref = PlanReference();
    WriteDefaults();
    ConsolePrint("            写入默认校准参数\n");
    if (!WriteBlock(true))
        return HVM_ENDED;
    // Sending stops once the defaults are read back. WriteBlock(false) enables it again after all
    // pairs are filled in, so that no half-changed block goes out in between.
    SetChannelSendEnable(kBlock, 0);

    CalibrationPoll poll;  // the top point and the voltage share one budget
    if (!SetFixtureSource(SOURCE_VOLTAGE_TOP, poll)) {
        ConsoleLine(CONSOLE_RED, "               失败\n");
        return HVM_ENDED;
    }
    int32_t last = 0;
    if (!PollSignalInto(poll, kFixtureVolt, 1500000, 1800000, &last)) {
        ConsoleLine(CONSOLE_RED, "               失败\n");
        ItemLine(CONSOLE_RED, "    SarnS_RLY2_Volt偏差大：%d\n", (int)last);
        return HVM_ENDED;
    }
    TrimmedMean vref = SampleTrimmedMean(kFixtureVolt, 400);
    PrintRelayVoltLines(vref);
    ReportLine("        工装检测总压: %d(0.1mV)\n", (int)vref.mean);
    // The fixture average is taken before the switches go to 1; the 5 s wait separates the
    // switching from the first board sample.
    SetCheckSwitches(1);
    DelayMs(5000);

    TrimmedMean means[kChannels];
    SampleChannels(SampledSignal, ref, 400, means);
    int32_t gains[kChannels] = {};
    for (int c = 0; c < kChannels; ++c) {
        const char* signal = SampledSignal(c, ref);
        if (!signal) {
            ItemLine(CONSOLE_RED, "            5480校准基准“%s”不是GPV或RTP1，通道0没有采样值\n",
                     g_DeviceInfo.cs5480Base.value.c_str());
            return HVM_ENDED;
        }
        if (!ChannelGain(vref.mean, means[c].mean, &gains[c])) {
            ItemLine(CONSOLE_RED, "            %s采样平均值为%d，无法计算增益\n", signal, (int)means[c].mean);
            return HVM_ENDED;
        }
    }

    // The reference keeps gain 1000 and its partner takes gains[0]. REF_NONE has already returned,
    // so the else branch means REF_RTP1. Only there do the plan's gain limits apply, and a gain
    // equal to a limit is accepted.
    if (ref == REF_GPV) {
        WritePair("GPV", 0, 1000);
    } else {
        SetSignalValue("C_GPV_Offset", 0);
        if (gains[0] < g_DeviceInfo.hvmCalibGainMin) {
            ConsoleLine(CONSOLE_RED, "            增益值: %d 小于 设定的最小值: %d\n", (int)gains[0],
                        (int)g_DeviceInfo.hvmCalibGainMin);
            return HVM_ENDED;
        }
        if (gains[0] > g_DeviceInfo.hvmCalibGainMax) {
            ConsoleLine(CONSOLE_RED, "            增益值: %d 大于 设定的最大值: %d\n", (int)gains[0],
                        (int)g_DeviceInfo.hvmCalibGainMax);
            return HVM_ENDED;
        }
        WritePair("GPV", 0, gains[0]);
    }
    WritePair("RTP1", 0, ref == REF_RTP1 ? 1000 : gains[0]);
    for (int c = 1; c < kChannels; ++c) {
        // A gain outside 500 to 1500 does not end the step but is replaced by 1000: 1031 is
        // written as it is, 1600 becomes 1000.
        const int32_t gain = gains[c] < 500 || gains[c] > 1500 ? 1000 : gains[c];
        WritePair(("RTP" + std::to_string(c + 1)).c_str(), 0, gain);
    }
    WritePair("RTN", 0, 1000);
    ConsolePrint("            写入校准参数\n");
    return WriteBlock(false) ? HVM_PASSED : HVM_ENDED;
}

// The measured-signal names of [继电器状态检测项目].
bool Configured(const char* name)
{
    const ConfigItemList& relays = g_HighVoltageTest.relays;
    for (uint32_t i = 0; i < relays.count; ++i)
        if (relays.Text(0, i) == name)
            return true;
    return false;
}

HvmOutcome Step24()
{
    ItemLine(NO_COLOR, "        ->STEP24: 高压测量通道检测\n");
    const Reference ref = PlanReference();
    CalibrationPoll poll;
    if (!SetFixtureSource(SOURCE_VOLTAGE_TEST, poll)) {
        StepFailed();
        return HVM_ENDED;
    }
    int32_t last = 0;
    // In 0.1 mV this is 78 V to 86 V, about half the voltage at which the gains were computed, so
    // the check covers another point of the range.
    if (!PollSignalInto(poll, kFixtureVolt, 780000, 860000, &last)) {
        ItemLine(CONSOLE_RED, "            SarnS_RLY2_Volt偏差大：%d\n", (int)last);
        return HVM_ENDED;
    }
    TrimmedMean vt = SampleTrimmedMean(kFixtureVolt, 500);
    PrintRelayVoltLines(vt);
    SetChannelSendEnable(kBlock, 0);
    ClearChannel(kMeasuring);
    SetChannelSendEnable(kMeasuring, 1);
    DelayMs(5000);

    TrimmedMean means[kChannels];
    SampleChannels(CheckedSignal, ref, 500, means);
    ConsoleLine(CONSOLE_BRIGHT_YELLOW, "            设置允许误差: %d‰\n", (int)g_DeviceInfo.hvmErrorCoef);
    // A fixture mean of 820000 and a coefficient of 5 give a limit of 4100. The comparison below
    // is strict: an error of 4099 passes, 4100 fails, and a coefficient of 0 fails each checked
    // channel.
    const int32_t allowed = (int32_t)((int64_t)vt.mean * g_DeviceInfo.hvmErrorCoef / 1000);
    HvmOutcome outcome = HVM_PASSED;
    for (int c = 0; c < kChannels; ++c) {
        const char* signal = CheckedSignal(c, ref);
        if (!signal)
            continue;  // no reference: channel 0 was not read
        const bool total = c == 0 && ref == REF_RTP1;
        if (!total && !Configured(signal)) {
            if (c == 0)
                break;  // without relay 1 no channel is checked
            continue;
        }
        const TrimmedMean& m = means[c];
        if (total) {
            ConsolePrint("            测量总压Min（0.1mv）：%d\n", (int)m.min);
            ConsolePrint("            测量总压Max（0.1mv）：%d\n", (int)m.max);
            ConsolePrint("            测量总压Ave（0.1mv）：%d\n", (int)m.mean);
            ReportLine("            总压平均值：%d（0.1mv）\n", (int)m.mean);
        } else {
            ConsolePrint("            %sMin（0.1mv）：%d\n", signal, (int)m.min);
            ConsolePrint("            %sMax（0.1mv）：%d\n", signal, (int)m.max);
            ConsolePrint("            %sAve（0.1mv）：%d\n", signal, (int)m.mean);
            ReportLine("            %s平均值：%d（0.1mv）\n", signal, (int)m.mean);
        }
        const int64_t error = std::llabs((int64_t)m.mean - vt.mean);
        if (error < allowed) {
            ItemLine(NO_COLOR, "            %s校验通过，平均误差%d（0.1mv）\n", signal, (int)error);
        } else {
            ItemLine(CONSOLE_RED, "            %s校验失败，平均误差%d（0.1mv）\n", signal, (int)error);
            ConsoleLine(CONSOLE_RED, "            允许误差: %d\n", (int)allowed);
            // A failed channel only sets the outcome, so the channels after it are still checked
            // and reported.
            outcome = HVM_CHECK_FAILED;
        }
    }
    SetCheckSwitches(0);
    DelayMs(400);
    return outcome;
}

}  // namespace

// Both divisions cut off: a fixture value of 1650000 and a mean of 160000000 µV give a reading of
// 1600000 and a gain of 1031 (from 1031.25). Means from -99 to 99 give a reading of 0 and leave
// `gain` untouched. The product needs 64 bits from a fixture value of 2147484 upwards.
bool ChannelGain(int32_t fixtureVolt, int32_t adMean, int32_t* gain)
{
    const int32_t reading = adMean / 100;  // µV to 0.1 mV
    if (reading == 0)
        return false;
    *gain = (int32_t)((int64_t)fixtureVolt * 1000 / reading);
    return true;
}

HvmOutcome CalibrateHighVoltageChannels()
{
    HvmOutcome step23 = Step23();
    if (step23 != HVM_PASSED)
        return step23;
    return Step24();
}
