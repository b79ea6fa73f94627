/*
 * Judges temperature readings against configured standards and, when the internal enable channel
 * exists, against references stored by a separate calibration run.
 * RunDynamicTemperatureCalibration measures and saves those references; RunTemperatureTest loads
 * them, halts when they are too old, and passes them to CheckInternal once the external checks
 * have succeeded. Both work with signal indices: the first signal of a block plus a position.
 * Enable flags, samples and references share one position numbering, while the reported
 * temperatures are packed.
 */
#include "SarnTest/items/temperaturetest.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/temperaturestore.h"
#include "SarnTest/testplan.h"

namespace {

const char kStandards[] = "温度校准值";
const char kExternalEnable[] = "温度校准使能";
const char kInternalEnable[] = "内部温度校准使能";
const char kFirstStandard[] = "校准温度值1";
const char kFirstSample[] = "采样温度1";
const char kFirstReported[] = "上报温度1";
const uint32_t kMaxPositions = 256;
const int64_t kCalibrationLifetime = 86400;  // seconds

std::atomic<time_t (*)()> g_clock{nullptr};

time_t Now()
{
    // Loaded once, so that the null test and the call use the same pointer.
    time_t (*clock)() = g_clock.load();
    return clock ? clock() : time(nullptr);
}

// The stamp in local time as the C library's ctime writes it: 24 characters and a line end
// ("Fri Jan 21 11:02:07 2022\n").
std::string StampText(int64_t stamp)
{
    // Fixed English names keep the text the same whatever locale is set.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t t = (time_t)stamp;
    struct tm local = {};
#ifdef _WIN32
    // localtime returns null for a time it cannot convert; the fields then stay zero and can still
    // be formatted.
    if (const struct tm* p = localtime(&t))
        local = *p;
#else
    localtime_r(&t, &local);
#endif
    char text[64];
    // The double modulo maps any weekday or month number into its table, so -1 would give day 6.
    // tm_year counts from 1900: 122 prints as 2022.
    snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[(local.tm_wday % 7 + 7) % 7],
             kMonths[(local.tm_mon % 12 + 12) % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
             local.tm_year + 1900);
    return text;
}

// Clearing comes before the request, so that the checks wait for data received from now on and not
// for what was there before. A failed clear is treated as a missing channel and halts.
void ClearAndRequestOrHalt(const char* channel, const char* message)
{
    if (!ClearChannel(channel))
        HaltOnConfig(message, false);
    SetChannelSendEnable(channel, 1);
}

// The channel's signal count, halting beyond the 256 positions the references can hold.
uint32_t PositionsOrHalt(const char* channel)
{
    uint32_t n = 0;
    if (!GetChannelSignalCount(channel, &n))
        n = 0;
    if (n > kMaxPositions)
        HaltOnConfig("温度数量超过设计范围256，请联系技术人员调整\n", false);
    return n;
}

// Both enable channels are indexed with the same position, so a shorter internal channel would
// make the loops read signals that are not its own. An internal count that cannot be read is taken
// as 0.
void SameLengthOrHalt(uint32_t n)
{
    uint32_t internal = 0;
    if (!GetChannelSignalCount(kInternalEnable, &internal))
        internal = 0;
    if (internal != n)
        HaltOnConfig("内部温度使能通道与外部温度使能通道长度不一致\n", false);
}

uint32_t FirstOrZero(const char* signal)
{
    uint32_t index = 0;
    FindSignal(signal, &index);
    return index;
}

// Marks the signal valid before reading it, so that a configured value counts although nothing was
// received for it. The value is not adjusted to the signal's type, which is enough for the enable
// flags read here; temperatures go through SignedAt.
int32_t ReadMarkedAt(uint32_t index)
{
    SetSignalValidAt(index, 1);
    uint32_t value = 0;
    GetSignalValueAt(index, &value);
    return (int32_t)value;
}

// A numeric reading by index at its type's width with its sign (a temperature may be below 0).
int32_t SignedAt(uint32_t index)
{
    uint32_t value = 0;
    if (!GetSignalValueAt(index, &value))
        return 0;
    const SignalRecord& s = SarnChannelManager().signals[index];
    // The casts restore the sign of narrow types: a raw 0xFB becomes -5 for an 8-bit signal, and
    // 0xFFFB becomes -5 for a 16-bit one.
    if (s.dataType == DATATYPE_INT8)
        return (int8_t)value;
    if (s.dataType == DATATYPE_INT16)
        return (int16_t)value;
    return (int32_t)value;
}

int32_t SignedMarkedAt(uint32_t index)
{
    SetSignalValidAt(index, 1);
    return SignedAt(index);
}

// A tolerance of the channel configuration, counted as configured; without it the item cannot judge.
int32_t ToleranceOrHalt(const char* name)
{
    uint32_t index = 0;
    if (!FindSignal(name, &index))
        HaltOnConfig(MissingSignalMessage(name).c_str(), false);
    return SignedMarkedAt(index);
}

// Compares the sample of each enabled internal position with the reference at the same position.
// Samples have a slot for disabled positions too, so the position is used directly and no separate
// counter is needed.
bool CheckInternal(uint32_t n, const int8_t* references, int32_t ti, uint32_t samplesFirst, uint32_t internalFirst)
{
    int q = -1;
    for (uint32_t p = 0; p < n && q < 0; ++p)
        if (ReadMarkedAt(internalFirst + p) == 1)
            q = (int)p;
    if (q < 0)
        return true;  // no internal sensor enabled
    // The first enabled position stands for the whole block: its sample turning nonzero is taken
    // as the sign that data has arrived. A value of 0 counts as not there yet.
    const bool ready = Poll(
        [&] {
            uint32_t v = 0;
            GetSignalValueAt(samplesFirst + (uint32_t)q, &v);
            return v != 0;
        },
        10, 1000);
    if (!ready) {
        ItemLine(CONSOLE_RED, "         采样信息未就位，检测失败\n");
        return false;
    }
    bool result = true;
    for (uint32_t p = 0; p < n; ++p) {
        if (ReadMarkedAt(internalFirst + p) != 1)
            continue;
        const int32_t reading = SignedAt(samplesFirst + p);
        const int32_t reference = references[p];
        // The limits are inclusive: a reference of 25 with a tolerance of 3 accepts 22 to 28. The
        // loop goes on after a failure, so each bad position gets its own line.
        if (reading > reference + ti || reading < reference - ti) {
            ItemLine(CONSOLE_RED, "         第%3d路温度采样值为%4d , 标准值为%4d , 检测失败\n", (int)(p + 1), (int)reading,
                     (int)reference);
            result = false;
        } else {
            ItemLine(NO_COLOR, "         第%3d路温度采样值为%4d, 标准值为%4d\n", (int)(p + 1), (int)reading,
                     (int)reference);
        }
    }
    if (!result) {
        ConsolePrint("\n");
        SetConsoleColor(CONSOLE_RED);
        ConsolePrint("         内部温度检测未通过，请联系技术人员确认是否为环境状态变更，需要重新动态校准\n");
        ConsolePrint("         也有可能是前道工艺设计存在问题，导致电路板温度与动态校准状态不一致\n");
        ConsolePrint("         如果您正在维修，请调整生产检测配置文件,使能维修模式(未实现,所以还是用维修板进行动态校准吧)\n");
        SetConsoleColor(CONSOLE_NORMAL);
    }
    return result;
}

}  // namespace

void SetTemperatureClock(time_t (*clock)())
{
    g_clock.store(clock);
}

bool RunTemperatureTest(int /*runMode*/)
{
    ConsolePrint(">>>温度校验测试...\n");
    WriteReport(ReportFile, "\n\n>>>温度校验测试:\n");
    const char* sampling = g_ChannelRoles.Channel(ROLE_VOLTAGE_SAMPLING).c_str();
    const char* report = g_ChannelRoles.Channel(ROLE_VOLTAGE_REPORT).c_str();
    ClearAndRequestOrHalt(sampling, "“采样信息”通道查找失败,请检查配置文件\n");
    ClearAndRequestOrHalt(report, "“上报信息”通道查找失败,请检查配置文件\n");
    if (!SetChannelValid(kStandards, 1))
        HaltOnConfig("“温度校准值”通道查找失败,请检查配置文件\n", false);
    if (!SetChannelValid(kExternalEnable, 1))
        HaltOnConfig("“温度校准使能”通道查找失败,请检查配置文件\n", false);
    // The presence of this channel is what makes a module version 2. Its absence is no error; it
    // prints a hint and leaves out the references, the internal tolerance and CheckInternal.
    const bool version2 = SetChannelValid(kInternalEnable, 1);
    if (!version2)
        ConsolePrint("温度检测模块请尽快升级！当前版本低于Ver.02\n");

    const uint32_t n = PositionsOrHalt(g_ChannelRoles.Channel(ROLE_TEMP_CALIB_ENABLE).c_str());
    if (version2)
        SameLengthOrHalt(n);
    const uint32_t standardsFirst = FirstOrZero(kFirstStandard);
    const uint32_t samplesFirst = FirstOrZero(kFirstSample);
    const uint32_t reportedFirst = FirstOrZero(kFirstReported);
    uint32_t externalFirst = 0, internalFirst = 0;
    GetChannelFirstSignal(kExternalEnable, &externalFirst);
    GetChannelFirstSignal(kInternalEnable, &internalFirst);
    const int32_t te = ToleranceOrHalt("外部温度允许偏差");
    const int32_t tc = ToleranceOrHalt("外部温度一致性允许偏差");
    const int32_t ti = version2 ? ToleranceOrHalt("内部温度允许偏差") : 0;

    int8_t references[kMaxPositions] = {};
    if (version2) {
        int64_t stamp = 0;
        // References are loaded and their age is checked before any reading is judged, so a
        // missing or outdated calibration stops the run early.
        if (!LoadDynamicTemperatures(references, (uint16_t)n, &stamp))
            HaltOnConfig("未进行动态校准，请首先进行动态校准\n", false);
        ItemLine(NO_COLOR, "         动态校准时间为 : %s\n", StampText(stamp).c_str());
        // The limit itself still passes: a stamp of 1000 is accepted while the clock reads up to
        // 87400 and halts from 87401.
        if ((int64_t)Now() > stamp + kCalibrationLifetime)
            HaltOnConfig("超过24小时未进行动态校准，请首先进行动态校准\n", false);
    }

    bool result = true;
    // Waits for the ready flag and a nonzero first reported temperature together; either one alone
    // does not count as ready.
    const bool ready = Poll(
        [&] {
            uint32_t ready = 0, first = 0;
            return GetSignalValue("上报就位", &ready) && ready == 1 && GetSignalValue(kFirstReported, &first) &&
                   first != 0;
        },
        10, 1000);
    if (!ready) {
        ItemLine(CONSOLE_RED, "         上报信息未就位，检测失败\n");
        result = false;
    } else {
        // The start values are reversed, so that an ordinary first reading replaces both: 25 is
        // above -40 and below 125.
        int8_t largest = -40, smallest = 125;
        uint32_t k = 0;  // the enabled external sensors so far
        for (uint32_t p = 0; p < n; ++p) {
            if (ReadMarkedAt(externalFirst + p) != 1)
                continue;
            // Reported values are packed, one for each enabled position, while standards have one
            // for each position. With positions 0 and 2 enabled, position 2 is compared with
            // standard 2 but reads reported value 1.
            const int32_t reading = SignedMarkedAt(reportedFirst + k);
            const int32_t standard = SignedMarkedAt(standardsFirst + p);
            ++k;
            const int8_t low8 = (int8_t)(uint8_t)reading;
            if (low8 > largest)
                largest = low8;
            if (low8 < smallest)
                smallest = low8;
            if (reading > standard + te || reading < standard - te) {
                ItemLine(CONSOLE_RED, "         第%3d路温度采样值为%4d , 标准值为%4d , 检测失败\n", (int)(p + 1),
                         (int)reading, (int)standard);
                result = false;
            } else {
                ItemLine(CONSOLE_GREEN, "         第%3d路温度采样值为%4d\n", (int)(p + 1), (int)reading);
            }
        }
        // The checks build on each other: the spread is judged only when the single readings
        // passed, and the internal sensors only when the spread passed too. Readings from 23 to 27
        // give a spread of 4, which fails a tolerance of 3.
        if (result) {
            const int32_t spread = (int32_t)largest - (int32_t)smallest;
            ConsolePrint("\n");
            if (spread > tc) {
                ConsoleLine(CONSOLE_RED, "         外部温度最大差异为%3d,标准为%d,检测失败\n\n", (int)spread, (int)tc);
                ReportLine("\n         外部温度最大差异为%3d,标准为%d,检测失败\n\n", (int)spread, (int)tc);
                result = false;
            } else {
                ConsoleLine(CONSOLE_GREEN, "         外部温度最大差异为%3d,标准为%d,检测成功\n\n", (int)spread, (int)tc);
                ReportLine("\n         外部温度最大差异为%3d,标准为%d,检测成功\n\n", (int)spread, (int)tc);
                if (version2)
                    result = CheckInternal(n, references, ti, samplesFirst, internalFirst);
            }
        }
    }
    ConsolePrint("\n");
    WriteReport(ReportFile, "\n");
    // Reached after a pass and a failure alike, so that neither channel stays requested when the
    // item ends.
    StopChannel(sampling);
    StopChannel(report);
    return result;
}

bool RunDynamicTemperatureCalibration()
{
    ConsolePrint(">>>温度动态校准...\n");
    // This run sets up the fixture and powers and wakes the board itself; the end of the function
    // takes power and wake source away again.
    ResetFixtureOutputs();
    PrepareFixture();
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    const char* sampling = g_ChannelRoles.Channel(ROLE_VOLTAGE_SAMPLING).c_str();
    ClearAndRequestOrHalt(sampling, "“采样信息”通道查找失败,请检查配置文件\n");
    if (!SetChannelValid(kExternalEnable, 1))
        HaltOnConfig("“温度校准使能”通道查找失败,请检查配置文件\n", false);
    if (!SetChannelValid(kInternalEnable, 1))
        HaltOnConfig("“内部温度校准使能”通道查找失败,请检查配置文件\n", false);
    const uint32_t n = PositionsOrHalt(kExternalEnable);
    SameLengthOrHalt(n);

    DelayMs(5000);
    // Data valid after 5 s lets the run go on; otherwise it gets another 5 s before the halt.
    if (!IsChannelValid(sampling)) {
        DelayMs(5000);
        if (!IsChannelValid(sampling))
            HaltOnConfig("         未获取采样信息，检测失败\n", false);
    }
    uint32_t internalFirst = 0;
    GetChannelFirstSignal(kInternalEnable, &internalFirst);
    const uint32_t samplesFirst = FirstOrZero(kFirstSample);
    int8_t references[kMaxPositions] = {};
    for (uint32_t j = 0; j < n; ++j) {
        if (ReadMarkedAt(internalFirst + j) != 1)
            continue;
        const int32_t t = SignedMarkedAt(samplesFirst + j);
        // The range only warns the operator: 46 is printed in red but is still stored as the
        // reference.
        if (t < 10 || t > 45)
            ConsoleLine(CONSOLE_RED, "         温度点%d异常，请注意检查，温度:%d\n", (int)(j + 1), (int)t);
        else
            ConsolePrint("         温度点%d : %d\n", (int)(j + 1), (int)t);
        // The slot is the position itself, so disabled positions leave a 0 behind. CheckInternal
        // does not look at those as long as the same positions are enabled.
        references[j] = (int8_t)(uint8_t)t;
    }
    int64_t stamp = 0;
    const bool saved = SaveDynamicTemperatures(references, (uint16_t)n, &stamp);
    if (saved) {
        ConsolePrint("         动态校准时间为 : %s\n", StampText(stamp).c_str());
        ConsoleLine(CONSOLE_GREEN, "完成动态校准\n");
    } else {
        ConsoleLine(CONSOLE_RED, "         动态校准数据保存失败，请检查%s\n", SARNTEST_RUNNING_DATA_FILE);
    }
    // A failed save does not return early, because the board must be switched off in both cases.
    SwitchOffPowerRelay();
    SetDefaultWakeSource(0);
    StopChannel(sampling);
    return saved;
}
