/*
 * Measures the fixture's high voltage through the board and checks the relays for opening, closing
 * and welded contacts. RunHighVoltageTest either prepares the channels directly or calibrates
 * first, then MeasuringChecks walks the plan's points and relay lines while the extremes of the
 * fixture voltage are tracked. Each relay line drives its own command signal, polls readings
 * against ranges and sets the command back to 0 before the next line starts. A failed check clears
 * the result but the remaining lines still run, whereas a failed calibration ends the item.
 */
#include "SarnTest/items/highvoltagetest.h"

#include <string>

#include "SarnTest/backgroundthreads.h"
#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/cs5480calibration.h"
#include "SarnTest/items/forcedhighvoltage.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

const char kFixtureVolt[] = "SarnS_RLY2_Volt";
const char kExtAd[] = "ExtAD采集";
const char kReturnAd[] = "S_ExtAD_RTN";
const uint32_t kPointIntervalMs = 500;
const int kZeroVoltBound = 60;
const uint32_t kRelayIntervalMs = 100;
const int kReturnBound = 200;  // the S_ExtAD_RTN line
const int kRelayBound = 300;   // every other relay line
const int32_t kLowMax = 50000; // an open relay reads 0..50000 (0.1 mV)

// Fields of the lines: [高压检测项目] T N N N; [继电器状态检测项目] T N N T N.
const size_t kSignalField = 0, kCommandField = 1;
// Text and number fields are counted apart: in T N N T N the command is text 1 although it is the
// fourth field, and the tolerance is number 2. The maximum stands before the minimum in both kinds
// of line.
const size_t kMaxField = 0, kMinField = 1, kPointToleranceField = 2, kRelayToleranceField = 2;

// An unreadable signal gives 0, so callers treat it like a line without voltage.
int32_t ReadInt(const char* signal)
{
    return (int32_t)ReadOr(signal, 0);
}

std::string RelayVoltage(int relay)
{
    return "继电器" + std::to_string(relay) + "电压";
}

// The measured signals of [继电器状态检测项目] (field 1 of every line).
bool Configured(const std::string& name)
{
    const ConfigItemList& relays = g_HighVoltageTest.relays;
    for (uint32_t i = 0; i < relays.count; ++i)
        if (relays.Text(kSignalField, i) == name)
            return true;
    return false;
}

// The limit of 50000 steps of 0.1 mV lets an open contact show up to 5 V.
bool Low(const std::string& name)
{
    return SignalInRange(name.c_str(), 0, kLowMax);
}

// lo and hi of the fixture voltage with a per-mille tolerance, truncated.
void ToleranceWindow(int32_t v, int32_t tolerance, int32_t* lo, int32_t* hi)
{
    *lo = (int32_t)((double)v * (1 - tolerance * 0.001));
    *hi = (int32_t)((double)v * (1 + tolerance * 0.001));
}

// Reads the signal anew, so the printed number can differ from the one the failed check saw.
void ValueLines(const char* signal)
{
    ItemOutcome(NO_COLOR, "         %s:%d\n", "        测试结果: %s:%d\n", signal, (int)ReadInt(signal));
}

void Pass(const char* console, const char* report, const char* signal)
{
    ItemOutcome(CONSOLE_GREEN, console, report, signal);
}

void Fail(const char* console, const char* report, const char* signal)
{
    ItemOutcome(CONSOLE_RED, console, report, signal);
}

// WELD_WAIT keeps the poll going and becomes a failure if it is still the verdict at the bound.
// WELD_NONE ends the poll without a result line and leaves the result as it was, because the plan
// holds no line to judge by.
enum WeldVerdict { WELD_WAIT, WELD_PASS, WELD_NONE };

// The relay-5 rule: the external AD of the return line, read after a fresh request.
WeldVerdict RelayFiveWeld()
{
    // Each poll makes up to two tries with a second of waiting before each. With relay 4 and the
    // return line both configured, a return reading of 12200000 misses the first window, which
    // ends at 12000000, yet passes the second, 11500000 to 12500000, if relay 4 is low.
    const bool relay4 = Configured(RelayVoltage(4));
    const bool ret = Configured(kReturnAd);
    SetChannelSendEnable(kExtAd, 1);
    DelayMs(1000);
    if (!relay4 ? SignalInRange(kReturnAd, 8000000, 12500000)
                : Low(RelayVoltage(4)) && SignalInRange(kReturnAd, 8000000, 12000000))
        return WELD_PASS;
    SetChannelSendEnable(kExtAd, 1);
    DelayMs(1000);
    // The second try depends on which lines the plan holds: with neither there is no verdict, with
    // one of them that one decides, and with both of them both must fit.
    if (!relay4 && !ret)
        return WELD_NONE;
    if (ret && !relay4)
        return SignalInRange(kReturnAd, 8000000, 12500000) ? WELD_PASS : WELD_WAIT;
    if (relay4 && !ret)
        return Low(RelayVoltage(4)) ? WELD_PASS : WELD_WAIT;
    return Low(RelayVoltage(4)) && SignalInRange(kReturnAd, 11500000, 12500000) ? WELD_PASS : WELD_WAIT;
}

// One poll of the weld check of path 2 for relay line `s` closed.
WeldVerdict WeldPoll(const std::string& s, int32_t min, int32_t max)
{
    // The numbered return lines are judged by their own limits, not by a neighbour.
    for (int n = 1; n <= 4; ++n)
        if (s == "S_ExtAD_RTN" + std::to_string(n))
            return SignalInRange(s.c_str(), min, max) ? WELD_PASS : WELD_WAIT;
    int relay = 0;
    // The voltage name and the status name of a relay lead to the same number, so both kinds of
    // line follow one rule.
    for (int n = 1; n <= 5; ++n)
        if (s == RelayVoltage(n) || s == "继电器" + std::to_string(n) + "状态")
            relay = n;
    switch (relay) {
    case 1:
        if (!Configured(RelayVoltage(2)))
            return WELD_NONE;
        return Low(RelayVoltage(2)) ? WELD_PASS : WELD_WAIT;
    case 2:
        // A reading of 0 or below, or an unreadable one, passes before the plan is asked whether
        // relay 3 is configured.
        if (ReadInt(RelayVoltage(3).c_str()) <= 0)
            return WELD_PASS;
        if (!Configured(RelayVoltage(3)))
            return WELD_NONE;
        return Low(RelayVoltage(3)) ? WELD_PASS : WELD_WAIT;
    case 3:
    case 4: {
        // Relay n: the neighbours n - 1 and n + 1.
        const std::string below = RelayVoltage(relay - 1), above = RelayVoltage(relay + 1);
        // With nothing on the upper neighbour, the lower one decides alone. For relay 3, a 0 on
        // relay 4 leaves relay 2 to be judged; 120 on relay 4 brings both in, and a single
        // neighbour that the plan does not hold is then taken as fulfilled.
        if (ReadInt(above.c_str()) <= 0) {
            if (!Configured(below))
                return WELD_NONE;
            return Low(below) ? WELD_PASS : WELD_WAIT;
        }
        const bool b = Configured(below), a = Configured(above);
        if (!b && !a)
            return WELD_NONE;
        return (!b || Low(below)) && (!a || Low(above)) ? WELD_PASS : WELD_WAIT;
    }
    case 5:
        return RelayFiveWeld();
    default:
        return WELD_WAIT;  // no rule for this name: the poll runs to its bound
    }
}

// Path 1, the return line S_ExtAD_RTN.
bool CheckReturnLine(const char* s, int32_t max, int32_t min, const char* command)
{
    bool result = true;
    // The external AD gets a second to deliver before the command goes out, as this line's
    // readings come from it.
    SetChannelSendEnable(kExtAd, 1);
    DelayMs(1000);
    SetSignalValue(command, 1);
    if (BoundedPoll([&] { return SignalInRange(s, min, max); }, kReturnBound, kRelayIntervalMs)) {
        Pass("         高压测试，%s检测正常\n", "        测试结果: 高压测试，%s检测正常\n", s);
    } else {
        Fail("         高压测试，%s检测错误\n", "        测试结果: 高压测试，%s检测错误\n", s);
        ConsoleLine(CONSOLE_BRIGHT_YELLOW, "         HighVoltValueMin: %d\n", (int)min);
        ConsoleLine(CONSOLE_BRIGHT_YELLOW, "         HighVoltValueMax: %d\n", (int)max);
        ValueLines(s);
        result = false;
    }
    // Weld: the highest-numbered relay voltage above 0 must be low, unless none is or it is not configured.
    bool noVerdict = false;
    // The poll also ends with true when there is nothing to judge; noVerdict tells this from a
    // real pass and suppresses the result line. With relays 2 and 4 above 0 the loop settles on 4,
    // and the choice is made anew on each poll.
    const bool welded = !BoundedPoll(
        [&] {
            int candidate = 0;
            for (int n = 1; n <= 5; ++n)
                if (ReadInt(RelayVoltage(n).c_str()) > 0)
                    candidate = n;
            if (candidate == 0 || !Configured(RelayVoltage(candidate))) {
                noVerdict = true;
                return true;
            }
            return Low(RelayVoltage(candidate));
        },
        kReturnBound, kRelayIntervalMs);
    if (welded) {
        Fail("         高压测试，%s黏连检测错误\n", "        测试结果: 高压测试，%s黏连检测错误\n", s);
        ConsoleLine(CONSOLE_RED, ">>>>>>>>>>>>>>>>>>>>>>><<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n");
        ValueLines(s);
        result = false;
    } else if (!noVerdict) {
        Pass("         高压测试，%s黏连检测正常\n", "        测试结果: 高压测试，%s黏连检测正常\n", s);
    }
    SetSignalValue(command, 0);
    return result;
}

// Path 2, a relay line: open, weld, closed.
bool CheckRelayLine(const char* s, int32_t max, int32_t min, const char* command, int32_t tolerance, int32_t v)
{
    bool result = true;
    // The open check drives the command to 0 itself; relay 1 is exempt and goes straight to
    // closing.
    if (std::string(s) != RelayVoltage(1)) {
        SetSignalValue(command, 0);
        if (BoundedPoll([&] { return SignalInRange(s, 0, kLowMax); }, kRelayBound, kRelayIntervalMs)) {
            Pass("         高压测试，%s检测断开正常\n", "        测试结果: 高压测试，%s检测断开正常\n", s);
        } else {
            Fail("         高压测试，%s检测断开错误\n", "        测试结果: 高压测试，%s检测断开错误\n", s);
            ValueLines(s);
            result = false;
        }
    }
    // The command stays on through the weld check and the closed check, so the neighbours are
    // judged while this relay is closed.
    SetSignalValue(command, 1);

    WeldVerdict verdict = WELD_WAIT;
    BoundedPoll(
        [&] {
            verdict = WeldPoll(s, min, max);
            return verdict != WELD_WAIT;
        },
        kRelayBound, kRelayIntervalMs);
    // The variable holds the last poll's answer, so WELD_WAIT here means that the bound was
    // reached.
    if (verdict == WELD_PASS) {
        Pass("         高压测试，%s黏连检测正常\n", "        测试结果: 高压测试，%s黏连检测正常\n", s);
    } else if (verdict == WELD_WAIT) {
        Fail("         高压测试，%s黏连检测错误\n", "        测试结果: 高压测试，%s黏连检测错误\n", s);
        ValueLines(s);
        result = false;
    }

    int32_t lo = 0, hi = 0;
    ToleranceWindow(v, tolerance, &lo, &hi);
    // Without a fixture voltage there is nothing to centre the tolerance window on, so min and max
    // decide alone. At 4000000 with a tolerance of 10 the window is about 3960000 to 4040000, and
    // one reading cycle must satisfy both ranges.
    const bool closed = BoundedPoll(
        [&] { return SignalInRange(s, min, max) && (v <= 0 || SignalInRange(s, lo, hi)); }, kRelayBound,
        kRelayIntervalMs);
    if (closed) {
        Pass("         高压测试，%s检测正常\n", "        测试结果: 高压测试，%s检测正常\n", s);
    } else {
        if (v > 0) {
            ConsoleLine(CONSOLE_BRIGHT_YELLOW, "         RTP_volt: %d\n", (int)v);
            ConsoleLine(CONSOLE_BRIGHT_YELLOW, "         HighVoltTestVal: %d\n", (int)tolerance);
            ConsoleLine(CONSOLE_BRIGHT_YELLOW, "         RTP_volt*(1 - HighVoltTestVal*0.001): %d\n", (int)lo);
            ConsoleLine(CONSOLE_BRIGHT_YELLOW, "         RTP_volt*(1 + HighVoltTestVal*0.001): %d\n", (int)hi);
            ConsoleLine(CONSOLE_BRIGHT_YELLOW, "         HighVoltValueMin: %d\n", (int)min);
            ConsoleLine(CONSOLE_BRIGHT_YELLOW, "         HighVoltValueMax: %d\n", (int)max);
        }
        Fail("         高压测试，%s检测错误\n", "        测试结果: 高压测试，%s检测错误\n", s);
        ValueLines(s);
        result = false;
    }
    SetSignalValue(command, 0);
    return result;
}

// The points and relays with the relay-voltage monitor armed, then the fixture's spread.
bool MeasuringChecks(bool calibrationPath)
{
    bool result = true;
    RelayMonitorArmed.store(1);
    // Both extremes start from the present reading, so the spread belongs to this run and not to
    // an earlier one.
    const int32_t seed = ReadInt(kFixtureVolt);
    RelayVoltMin.store(seed);
    RelayVoltMax.store(seed);
    const ConfigItemList& points = g_HighVoltageTest.points;
    for (uint32_t i = 0; i < points.count; ++i)
        if (!CheckHighVoltagePoint(points.Text(kSignalField, i).c_str(), points.Number(kMaxField, i),
                                   points.Number(kMinField, i), points.Number(kPointToleranceField, i)))
            result = false;
    const ConfigItemList& relays = g_HighVoltageTest.relays;
    for (uint32_t i = 0; i < relays.count; ++i)
        if (!CheckRelayVoltages(relays.Text(kSignalField, i).c_str(), relays.Number(kMaxField, i),
                                relays.Number(kMinField, i), relays.Text(kCommandField, i).c_str(),
                                relays.Number(kRelayToleranceField, i)))
            result = false;
    RelayMonitorArmed.store(0);
    const int32_t min = RelayVoltMin.load(), max = RelayVoltMax.load();
    // The difference and the limit are computed in 64 bits to keep them from overflowing. A
    // configured fluctuation of 500 allows a spread of 5000: extremes of 3998000 and 4003000 still
    // pass, 4003001 as the maximum fails.
    if ((int64_t)max - min > (int64_t)g_HighVoltageTest.outputFluctuation * 10) {
        ItemLine(CONSOLE_RED, "         SarnS_RLY2_Volt波动大\n");
        ItemOutcome(CONSOLE_RED,
                    calibrationPath ? "\t\t SarnS_RLY2_VoltMin（01mV）：%d\n" : "         SarnS_RLY2_VoltMin（01mV）：%d\n",
                    "         SarnS_RLY2_VoltMin（01mV）：%d\n", (int)min);
        ItemLine(CONSOLE_RED, "         SarnS_RLY2_VoltMax（01mV）：%d\n", (int)max);
        result = false;
    }
    return result;
}

void OpenMeasuringChannel(const char* channel)
{
    // The clear doubles as the test that the channel exists, so a plan naming an unknown channel
    // stops here and not in a later timeout.
    if (!ClearChannel(channel))
        HaltOnConfig("“高压测量信息”通道查找失败,请检查配置文件\n", false);
    SetChannelSendEnable(channel, 1);
    SetChannelSendEnable(g_ChannelRoles.Channel(ROLE_DEBUG_COMMAND).c_str(), 0);
    SetSignalValue("SarnC_HIGHVOLT_State", 0);
    SetChannelSendEnable("SarnC_电压控制", 1);
}

void Header()
{
    ConsolePrint(">>>高压检测...\n");
    WriteReport(ReportFile, "\n\n>>>高压检测:\n");
    WriteReport(ReportFile, "        测试依据： 被测板能够上报测试工装接入高压，并在误差允许范围内\n");
}

}  // namespace

bool CheckHighVoltagePoint(const char* signal, int32_t max, int32_t min, int32_t tolerance)
{
    // Taken before the output is forced and kept for the whole point, so a later drift of the
    // fixture voltage does not move the window.
    const int32_t v = ReadInt(kFixtureVolt);
    const bool forced = EnableForcedHighVoltage();
    bool result;
    // The two branches ask opposite questions: without fixture voltage it is enough that the
    // signal enters the range once, with voltage it must stay inside for the whole check time.
    if (v <= 0) {
        result = BoundedPoll([&] { return SignalInRange(signal, min, max); }, kZeroVoltBound, kPointIntervalMs);
    } else {
        int32_t lo = 0, hi = 0;
        ToleranceWindow(v, tolerance, &lo, &hi);
        // Wide enough for every check time the plan can hold.
        const int64_t holdPolls = (int64_t)g_HighVoltageTest.checkTime * 10;
        result = true;
        // The count is tested between the check and the wait: a check time of 6 gives 60 hold
        // polls, hence 62 checks with 61 waits, about 30.5 s. The first reading already counts,
        // and one miss fails the point.
        for (int64_t i = 0;; ++i) {
            if (!SignalInRange(signal, lo, hi) || !SignalInRange(signal, min, max)) {
                result = false;
                break;
            }
            if (i > holdPolls)
                break;
            DelayMs(kPointIntervalMs);
        }
    }
    if (result) {
        Pass("         高压测试，%s检测正常\n", "        测试结果: 高压测试，%s检测正常\n", signal);
    } else {
        Fail("         高压测试，%s检测错误\n", "        测试结果: 高压测试，%s检测错误\n", signal);
        ValueLines(signal);
    }
    // Runs for a failed point too, so the forced output does not stay requested; an output that
    // will not go off fails a point that measured well.
    if (!ReleaseForcedHighVoltage(forced))
        result = false;
    return result;
}

bool CheckRelayVoltages(const char* signal, int32_t max, int32_t min, const char* command, int32_t tolerance)
{
    const int32_t v = ReadInt(kFixtureVolt);
    // An exact match: numbered names such as S_ExtAD_RTN1 take the relay path, where WeldPoll has
    // a rule for them.
    if (std::string(signal) == kReturnAd)
        return CheckReturnLine(signal, max, min, command);
    return CheckRelayLine(signal, max, min, command, tolerance, v);
}

bool RunHighVoltageTest(int runMode)
{
    EnterFactoryTestMode();
    const char* measuring = g_ChannelRoles.Channel(ROLE_HIGH_VOLTAGE_MEASURE).c_str();
    const bool cs5480 = IsEnabled(g_DeviceInfo.useCs5480);
    bool result;
    // Factory mode does not calibrate a board with the CS5480; it reports the calibration values
    // the board holds and goes on to measure.
    if (!cs5480 || runMode == 2) {
        OpenMeasuringChannel(measuring);
        SetChannelSendEnable("SarnS_电压控制", 1);
        DelayMs(1000);
        Header();
        if (cs5480) {
            ClearChannel("电压校准参数状态");
            SetChannelSendEnable("电压校准参数状态", 1);
            DelayMs(1000);
            ReportLine("        S_FCalib_VIN_OFFSET：%x\n", (unsigned)ReadOr("S_FCalib_VIN_OFFSET", 0));
            ReportLine("        S_FCalib_VIN_GAIN：%x\n", (unsigned)ReadOr("S_FCalib_VIN_GAIN", 0));
            ReportLine("        S_FCalib_VIN_REF：%d\n", (int)ReadOr("S_FCalib_VIN_REF", 0));
            ReportLine("        S_FCalib_IN1_OFFSET：%x\n", (unsigned)ReadOr("S_FCalib_IN1_OFFSET", 0));
            ReportLine("        S_FCalib_IN1_GAIN：%x\n", (unsigned)ReadOr("S_FCalib_IN1_GAIN", 0));
            ReportLine("        S_FCalib_IN1_REF：%d\n", (int)ReadOr("S_FCalib_IN1_REF", 0));
        }
        result = MeasuringChecks(false);
        SetChannelSendEnable("电压校准参数状态", 0);
        SetChannelSendEnable(kExtAd, 0);
        StopChannel(measuring);
        return result;
    }

    // Calibration comes before the measuring channel is opened, so a failure here returns without
    // having to stop that channel.
    if (!CalibrateCs5480())
        return false;
    ItemLine(CONSOLE_GREEN, "        测试结果:5480校准通过\n\n");
    OpenMeasuringChannel(measuring);
    Header();
    DelayMs(1000);
    result = MeasuringChecks(true);
    SetChannelSendEnable(kExtAd, 0);
    StopChannel(measuring);
    if (result)
        ItemLine(CONSOLE_GREEN, "        测试结果:测试通过\n\n");
    return result;
}
