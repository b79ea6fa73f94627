/*
 * Checks a board's cell voltages against the fixture's bases and, where configured, calibrates
 * them first. Run prepares the fixture, resolves the channels to signal indices and validates the
 * configuration; the phases rely on all three. Phase A measures the samples, phase B writes
 * corrections and reads them back after a power cycle, and phase C judges the reported voltages. A
 * and B are left out unless mode 1 calibrates; C is the final check either way. The phases share
 * m_stats: B computes from what A gathered, and Rounds resets it before each measuring phase.
 */
#include "SarnTest/items/voltagecalibration.h"

#include <cstdlib>
#include <string>

#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"

namespace {

// Also the size of m_stats. CheckChannels halts above it, which keeps indexing by cell position
// inside the array.
const uint32_t kMaxCells = 128;
// The highest tolerances ValidateBases accepts before (10) and after (5) calibration; the limits
// themselves pass.
const int32_t kMaxTb = 10, kMaxTa = 5;
// The largest difference allowed between a cell's highest and lowest value in one phase: 5 passes,
// 6 fails.
const uint32_t kRipple = 5;
const int kRounds = 10;
const uint32_t kAmmeterDivisor = 1000000;
const int kDacModeBudget = 100;  // the poll rule: 101 tests about 100 ms apart

// The range a configured base voltage must lie in, both ends included.
struct Standard {
    int32_t lowest, highest;
};
const Standard k4096 = {4073, 4099};
const Standard k3000 = {2977, 3003};

// Per-cell statistics of one measuring phase.
struct CellStats {
    // The extremes start reversed, so that the first sample sets both: 4090 is above 0 and below
    // 0xFFFF.
    uint16_t max = 0;
    uint16_t min = 0xFFFF;
    uint32_t sum = 0;
};

// One calibration run. The channel names are kept as pointers and not copied, so the caller's
// strings must outlive the object.
class CCellCalibration {
public:
    CCellCalibration(const char* sampling, const char* report, const char* calibStatus, const char* calibWrite,
                     const char* productionBase, const char* enable, const char* factoryBase, int runMode)
        : m_sampling(sampling), m_report(report), m_calibStatus(calibStatus), m_calibWrite(calibWrite),
          m_productionBase(productionBase), m_enable(enable), m_factoryBase(factoryBase), m_mode(runMode)
    {
    }
    uint8_t Run();

private:
    bool Prepare();
    void CheckChannels();
    void ValidateBases();
    bool Enabled(uint32_t r);
    int32_t ReadMarked(uint32_t index);
    int32_t Base(uint32_t r, bool production);
    void Measure(bool reported);
    bool CheckPass(bool phaseA, int rounds);
    bool Rounds(bool phaseA);
    bool PhaseA();
    bool PhaseB();
    bool PhaseC();
    void Close();
    int32_t AmmeterCorrection(uint32_t enabledNumber);

    const char* m_sampling;
    const char* m_report;
    const char* m_calibStatus;
    const char* m_calibWrite;
    const char* m_productionBase;
    const char* m_enable;
    const char* m_factoryBase;
    int m_mode;

    uint32_t m_cells = 0;  // N: cell positions
    // Index of the first signal of each channel, filled in by CheckChannels. The phases add a
    // position to these without looking the channel up again, so they mean nothing before that
    // call.
    uint32_t m_enableFirst = 0, m_samplingFirst = 0, m_reportFirst = 0, m_writeFirst = 0;
    uint32_t m_productionFirst = 0, m_factoryFirst = 0;
    uint32_t m_ammeterFirst = 0;
    bool m_ammeter = false;
    int32_t m_tb = 0, m_ta = 0;
    bool m_production4096 = false, m_factory3000 = false;
    CellStats m_stats[kMaxCells];
};

// Does not return, so callers such as FirstOrHalt can use their value afterwards without another
// test.
[[noreturn]] void Halt(const char* message)
{
    HaltOnConfig(message, false);
}

// Marks a signal valid (its configured value counts) and reads it; a missing one halts.
int32_t ToleranceOrHalt(const char* name)
{
    uint32_t value = 0;
    if (!SetSignalValid(name, 1) || !GetSignalValue(name, &value))
        Halt(MissingSignalMessage(name).c_str());
    return (int32_t)value;
}

uint32_t FirstOrHalt(const char* channel, const char* message)
{
    uint32_t first = 0;
    if (!GetChannelFirstSignal(channel, &first))
        Halt(message);
    return first;
}

bool CCellCalibration::Enabled(uint32_t r)
{
    // Only the value 1 enables a position; any other value leaves the cell out of measuring and
    // judging.
    return ReadMarked(m_enableFirst + r) == 1;
}

int32_t CCellCalibration::ReadMarked(uint32_t index)
{
    SetSignalValidAt(index, 1);
    uint32_t value = 0;
    GetSignalValueAt(index, &value);
    return (int32_t)value;
}

int32_t CCellCalibration::Base(uint32_t r, bool production)
{
    // The production channel's bases start two signals after its first one, the factory channel's
    // at its first. For position 3 that means offsets 5 and 3.
    return production ? ReadMarked(m_productionFirst + r + 2) : ReadMarked(m_factoryFirst + r);
}

// Returns what must be added to a cell's value for the current measured on its line.
// `enabledNumber` counts enabled cells from 1 and is looked up in topCells, whose entry o belongs
// to ammeter signal o. Cells that are not listed, or a run without ammeter, get 0.
int32_t CCellCalibration::AmmeterCorrection(uint32_t enabledNumber)
{
    if (!m_ammeter)
        return 0;
    for (uint32_t o = 0; o < g_AfeCurrentTest.topCellCount; ++o) {
        if ((uint32_t)g_AfeCurrentTest.topCells[o] != enabledNumber)
            continue;
        uint32_t current = 0;
        GetSignalValueAt(m_ammeterFirst + o, &current);
        // Widened before multiplying, since 30000 times 100000 would already exceed a signed
        // 32-bit value. A current of 20000 and a resistance of 100 give 2000000 / 1000000 = 2.
        return (int32_t)((int64_t)(int32_t)current * g_AfeCurrentTest.ammeterResistance / (int64_t)kAmmeterDivisor);
    }
    return 0;
}

bool CCellCalibration::Prepare()
{
    WriteReport(ReportFile, "\n\n");
    ItemLine(NO_COLOR, ">>>单体电压采样测试\n");
    SetChannelSendEnable("SarnC_IOOut", 1);
    SetSignalValue("SarnC_DACMODE", 1);
    // Bounded, with a pause between the tests: a fixture that never confirms fails the item.
    bool confirmed = false;
    // The readback is tested before each pause, so a fixture already in the mode costs no waiting.
    // Without confirmation the loop gives up after about 10 s.
    for (int count = 0;; ++count) {
        if (SignalInRange("SarnS_DACMODE", 1, 1)) {
            confirmed = true;
            break;
        }
        if (count > kDacModeBudget)
            break;
        DelayMs(100);
    }
    if (!confirmed) {
        ItemLine(CONSOLE_RED, "         SarnS_DACMODE未回读为1，单体电压采样测试失败\n");
        return false;
    }
    // The ammeter is optional: without the section or its first signal m_ammeter stays false and
    // no correction is added. Once the section is present, however, its channel must exist.
    if (g_AfeCurrentTest.present) {
        m_ammeter = FindSignal("UCSS_CA_CUR1", &m_ammeterFirst);
        if (!SetChannelSendEnable("UCS采集电流表信息", 1))
            Halt("[UCS采集电流表信息]通道查找失败,请检查配置文件\n");
        DelayMs(2000);
    }
    return true;
}

void CCellCalibration::CheckChannels()
{
    m_enableFirst = FirstOrHalt(m_enable, "[电压校准使能]通道查找失败,请检查配置文件\n");
    if (!GetChannelSignalCount(m_enable, &m_cells))
        m_cells = 0;
    // Checked before any per-cell loop runs, because those loops index m_stats by cell position.
    if (m_cells > kMaxCells) {
        SetConsoleColor(CONSOLE_RED);
        ConsolePrint("电池最大路数超过代码允许值[%d],请修改代码\n", (int)kMaxCells);
        HaltProgram();
    }
    if (m_cells == 0)
        Halt("电池路数为0,请检查配置文件\n");
    m_productionFirst = FirstOrHalt(m_productionBase, "[生产模式-电压基准]通道查找失败,请检查配置文件\n");
    m_factoryFirst = FirstOrHalt(m_factoryBase, "[出厂模式-电压基准]通道查找失败,请检查配置文件\n");
    // Only the channel's presence matters here; PhaseB addresses it by name and needs no index.
    FirstOrHalt(m_calibStatus, "[校准值-读取]通道查找失败,请检查配置文件\n");
    m_writeFirst = FirstOrHalt(m_calibWrite, "[校准值-写入]通道查找失败,请检查配置文件\n");
    m_samplingFirst = FirstOrHalt(m_sampling, "[采样信息]通道查找失败,请检查配置文件\n");
    m_reportFirst = FirstOrHalt(m_report, "[上报信息]通道查找失败,请检查配置文件\n");
    m_tb = ToleranceOrHalt("校准前电压允许偏差");
    m_ta = ToleranceOrHalt("校准后电压允许偏差");
}

void CCellCalibration::ValidateBases()
{
    m_production4096 = g_DeviceInfo.productionVoltageBase.value == 4096;
    m_factory3000 = g_DeviceInfo.factoryVoltageBase.value == 3000;
    const bool production = m_mode == 1;
    // The two modes fall back differently: in mode 1 any configured base other than 4096 selects
    // the 3000 range, while in the other modes any base other than 3000 selects the 4096 range.
    const bool std4096 = production ? m_production4096 : !m_factory3000;
    if (production)
        ItemOutcome(NO_COLOR, std4096 ? "         标准参数: 生产模式4096±3mV\n" : "         标准参数: 生产模式3000±3mV\n",
                    std4096 ? "         标准参数: 生产模式4096±3mV\n" : "         标准参数: 生产模式2998±3mV\n");
    else
        ItemOutcome(NO_COLOR, std4096 ? "         标准参数: 出厂模式4096±3mV\n" : "         标准参数: 出厂模式3000±3mV\n",
                    std4096 ? "         标准参数: 出厂模式4096±3mV\n" : "         标准参数: 出厂模式2998±3mV\n");
    const Standard& standard = std4096 ? k4096 : k3000;
    uint32_t enabled = 0;
    for (uint32_t r = 0; r < m_cells; ++r) {
        if (!Enabled(r))
            continue;
        ++enabled;
        const int32_t base = Base(r, production);
        // The bounds themselves pass: for the 4096 range 4073 and 4099 are accepted, 4072 and 4100
        // halt.
        const bool high = base > standard.highest, low = base < standard.lowest;
        if (high || low) {
            const char* text;
            if (production)
                text = high ? "         [生产模式-电压基准]不满足企标 超过上限\n" : "         [生产模式-电压基准]不满足企标 超过下限\n";
            else if (!std4096)
                text = high ? "         [出厂模式-电压基准]不满足企标 超过上限\n" : "         [出厂模式-电压基准]不满足企标 超过下限\n";
            else
                text = high ? "[出厂模式-电压基准]不满足企标 超过上限\n" : "[出厂模式-电压基准]不满足企标 超过下限\n";
            ConsoleLine(CONSOLE_RED, "%s", text);
            ConsolePrint("第%3d路参数为%4d 企标为%4d\n", (int)(r + 1), (int)base,
                         (int)(high ? standard.highest : standard.lowest));
            HaltProgram();
        }
        // The tolerance before calibration is used by phase A alone, which runs only in mode 1, so
        // it is limited only there. The one after calibration serves phase C in every mode.
        if (production && m_tb > kMaxTb) {
            SetConsoleColor(CONSOLE_RED);
            ConsolePrint("         [校准前判定标准]不满足企标 %4d\n", (int)kMaxTb);
            HaltProgram();
        }
        if (m_ta > kMaxTa) {
            SetConsoleColor(CONSOLE_RED);
            ConsolePrint("[校准后判定标准]不满足企标 %4d\n", (int)kMaxTa);
            HaltProgram();
        }
    }
    ItemLine(NO_COLOR, "         单体路数: [%2d] 路\n", (int)enabled);
}

// Adds one reading of each enabled cell to its statistics, from the reported values or from the
// samples. Results are stored by cell position in both cases, so the checks need not know the
// source.
void CCellCalibration::Measure(bool reported)
{
    uint32_t j = 0;
    for (uint32_t r = 0; r < m_cells; ++r) {
        if (!Enabled(r))
            continue;
        // Samples are laid out by position, reported values are packed and start after the
        // channel's first signal. With cells 0 and 3 enabled, cell 3 reads sample offset 3 but
        // report offset 2.
        const uint32_t index = reported ? m_reportFirst + j + 1 : m_samplingFirst + r;
        int32_t sample = ReadMarked(index);
        ++j;
        // j has already been advanced, so the first enabled cell is number 1 as AmmeterCorrection
        // expects. The correction must come before the statistics, which keep only corrected
        // values.
        sample += AmmeterCorrection(j);
        CellStats& st = m_stats[r];
        if ((uint32_t)sample > st.max)
            st.max = (uint16_t)sample;
        if ((uint32_t)sample < st.min)
            st.min = (uint16_t)sample;
        st.sum += (uint32_t)sample;
    }
}

// Judges the statistics gathered so far, not just the latest round, so one outlier is enough to
// fail the phase. `rounds` is the number of samples in each sum and serves only the printed
// average. All enabled cells are visited, so one pass lists each bad cell.
bool CCellCalibration::CheckPass(bool phaseA, int rounds)
{
    bool pass = true;
    uint32_t j = 0;
    const bool production = phaseA || m_mode == 1;
    const int32_t tolerance = phaseA ? m_tb : m_ta;
    for (uint32_t r = 0; r < m_cells; ++r) {
        if (!Enabled(r))
            continue;
        ++j;
        const CellStats& st = m_stats[r];
        const int32_t base = Base(r, production);
        const int average = (int)(st.sum / (uint32_t)rounds);
        const bool out = (int32_t)st.max > base + tolerance || (int32_t)st.min < base - tolerance;
        // A cell can fail here while inside its tolerance: with base 4096 and tolerance 5, values
        // from 4092 to 4098 are allowed but span 6.
        const bool ripple = st.max >= st.min && (uint32_t)(st.max - st.min) > kRipple;
        if (!out && !ripple)
            continue;
        pass = false;
        ItemLine(CONSOLE_RED,
                 phaseA ? "异常:采样第%3d路,上报第%3d路  最大采样值:%4dmV  最小采样值:%4dmV  采样平均值:%4dmV\n"
                        : "异常:采样第%3d路,上报第%3d路  最大上报值:%4dmV  最小上报值:%4dmV  上报平均值:%4dmV\n",
                 (int)(r + 1), (int)j, (int)st.max, (int)st.min, average);
        // A cell that breaks both rules gets only the tolerance line; the ripple line is for cells
        // that are within tolerance.
        if (out)
            ItemLine(CONSOLE_RED,
                     phaseA ? "工装基准电压:%4dmV  校准前允许偏差%3dmV\n" : "     工装基准电压:%4dmV  校准后允许偏差%3dmV\n",
                     (int)base, (int)tolerance);
        else
            ItemLine(CONSOLE_RED, "允许波动:%3d\n", (int)kRipple);
    }
    return pass;
}

// Ten measuring rounds a second apart, each followed by its checking pass; false at the first failed pass.
bool CCellCalibration::Rounds(bool phaseA)
{
    // Without this reset phase C would judge the reported voltages together with the extremes
    // phase A saw before calibration.
    for (CellStats& st : m_stats)
        st = CellStats();
    for (int round = 1; round <= kRounds; ++round) {
        Measure(!phaseA);
        if (!CheckPass(phaseA, round))
            return false;
        // No pause follows the last round, so ten rounds take nine pauses.
        if (round < kRounds)
            DelayMs(1000);
    }
    return true;
}

bool CCellCalibration::PhaseA()
{
    SetChannelSendEnable(m_sampling, 1);
    // Cleared before the wait, so that the validity the poll looks for comes from data received
    // since.
    ClearChannel(m_sampling);
    DelayMs(3000);
    const bool ready = Poll(
        [&] {
            uint32_t value = 0;
            return GetSignalValue("采样单体1", &value) && value != 0 && IsChannelValid(m_sampling);
        },
        10, 500);
    if (!ready) {
        ItemLine(CONSOLE_RED, "[采样信息]通道未收到设备数据,请检查电源,通讯,软件版本!\n");
        return false;
    }
    ConsolePrint("         持续判断中，等待%dS\n", 10);
    if (!Rounds(true))
        return false;
    // Reached only on success; after a failure Close is what stops the sending.
    StopChannel(m_sampling);
    return true;
}

// Needs phase A to have completed all its rounds, because the averages divide the sums by ten.
// Writes a K and a B for each cell, power-cycles the board and compares what it then reports with
// what was sent.
bool CCellCalibration::PhaseB()
{
    ItemLine(NO_COLOR, "\n         校准参数计算:\n");
    uint32_t j = 0;
    for (uint32_t r = 0; r < m_cells; ++r) {
        // Disabled cells keep these values and are written as well, so the channel holds a defined
        // pair for each position.
        int32_t k = 4096, b = 0;
        if (Enabled(r)) {
            ++j;
            const CellStats& st = m_stats[r];
            const uint32_t average = st.sum / kRounds;
            const int32_t base = Base(r, true);
            // An average of 4093 against a base of 4096 gives B = 3, and 4099 gives -3. The eight
            // bits suffice because phase A passed only samples within the tolerance, at most 10,
            // of the base.
            b = (int8_t)(uint8_t)(base - (int32_t)average);  // the low 8 bits, two's complement
            ItemLine(NO_COLOR, "         采样第%3d路,上报第%3d路:  最大采样值:%4dmV  最小采样值:%4dmV\n", (int)(r + 1),
                     (int)j, (int)st.max, (int)st.min);
            ItemLine(NO_COLOR, "             采样平均值:%4dmV  工装基准值 = %4d  K = %4d  B = %2d \n", (int)average,
                     (int)base, (int)k, (int)b);
        }
        // The pairs start two signals into the channel: cell 0 uses offsets 2 and 3, cell 3 uses 8
        // and 9.
        SetSignalValueAt(m_writeFirst + 2 * r + 2, (uint32_t)k);
        SetSignalValueAt(m_writeFirst + 2 * r + 3, (uint32_t)b);
    }
    SetChannelSendEnable("下发控制使能开关", 1);
    SetChannelSendEnable(m_calibWrite, 1);
    DelayMs(7000);
    // Writing stops before the power goes off and is not resumed, so the values read back are
    // those the board kept without power, not a fresh download.
    SetChannelSendEnable(m_calibWrite, 0);
    SwitchOffPowerRelay();
    SetDefaultWakeSource(0);
    DelayMs(1000);
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);
    SetChannelSendEnable(m_calibStatus, 1);
    // The status is cleared so that a reading from before the restart cannot satisfy the loop, and
    // the written channel is marked valid so that its values count in the comparison.
    ClearChannel(m_calibStatus);
    SetChannelValid(m_calibWrite, 1);
    for (int poll = 1;; ++poll) {
        // The first valid status decides: a mismatch fails at once and is not read again. Without
        // any status the loop gives up after 11 tests, about 5 s.
        if (IsChannelValid(m_calibStatus)) {
            if (CompareChannels(m_calibStatus, m_calibWrite, 0, 0, 0)) {
                ItemLine(CONSOLE_GREEN, "\n         校准参数刷入成功\n\n");
                SetChannelSendEnable(m_calibStatus, 0);
                SetChannelSendEnable(m_calibWrite, 0);
                return true;
            }
            ItemLine(CONSOLE_RED, "\n         校准参数刷入失败!\n\n");
            return false;
        }
        if (poll >= 11) {
            ItemLine(CONSOLE_RED, "\n         校准参数刷入失败!\n");
            return false;
        }
        DelayMs(500);
    }
}

bool CCellCalibration::PhaseC()
{
    SetChannelSendEnable(m_report, 1);
    ClearChannel(m_report);
    const bool ready = Poll(
        [&] {
            uint32_t value = 0;
            // Only the low byte of the flag is compared, so 0x0101 counts as ready as well.
            return IsChannelValid(m_report) && GetSignalValue("上报就位", &value) && (value & 0xFF) == 1;
        },
        10, 1000);
    ConsolePrint("         持续判断中，等待%dS\n", 10);
    if (!ready) {
        ItemLine(CONSOLE_RED, "         [上报信息]通道未收到设备数据,请检查电源,通讯,软件版本!\n");
        return false;
    }
    if (!Rounds(false))
        return false;
    const bool production = m_mode == 1;
    uint32_t j = 0;
    for (uint32_t r = 0; r < m_cells; ++r) {
        if (!Enabled(r))
            continue;
        ++j;
        const CellStats& st = m_stats[r];
        const int32_t base = Base(r, production);
        // The larger distance from the base is reported: with base 4096, a maximum of 4099 and a
        // minimum of 4094 the deviation is 3.
        const int32_t above = std::abs((int32_t)st.max - base), below = std::abs((int32_t)st.min - base);
        const int32_t deviation = above > below ? above : below;
        ItemLine(NO_COLOR,
                 "         采样第%3d路,上报第%3d路  最大上报值:%4dmV  最小上报值:%4dmV  \n"
                 "             采样平均值:%4dmV  工装基准值 = %4d  最大偏差值 = %3d\n",
                 (int)(r + 1), (int)j, (int)st.max, (int)st.min, (int)(st.sum / kRounds), (int)base, (int)deviation);
    }
    ItemLine(CONSOLE_GREEN, "         采样比对通过!\n\n");
    StopChannel(m_report);
    return true;
}

// Run calls this whatever the outcome, since the phases return early on a failure with their
// channels still enabled. The last line takes back the DAC mode that Prepare set.
void CCellCalibration::Close()
{
    for (const char* channel :
         {m_enable, m_productionBase, m_factoryBase, m_calibStatus, m_calibWrite, m_sampling, m_report})
        SetChannelSendEnable(channel, 0);
    SetSignalValue("SarnC_DACMODE", 0);
}

uint8_t CCellCalibration::Run()
{
    uint8_t result = 0;
    if (Prepare()) {
        CheckChannels();
        ValidateBases();
        const bool calibrate = m_mode == 1 && g_DeviceInfo.voltageCalibDownload.value != "DISABLE";
        // Short-circuiting keeps the order: a failed phase A prevents any write to the board, and
        // a failed phase B prevents the final check. Without calibration phase C alone decides.
        if ((!calibrate || (PhaseA() && PhaseB())) && PhaseC())
            result = 1;
    }
    Close();
    return result;
}

}  // namespace

uint8_t CalibrateCellVoltages(const char* sampling, const char* report, const char* calibStatus,
                              const char* calibWrite, const char* productionBase, const char* enable,
                              const char* factoryBase, int runMode)
{
    CCellCalibration calibration(sampling, report, calibStatus, calibWrite, productionBase, enable, factoryBase,
                                 runMode);
    return calibration.Run();
}

bool RunVoltageCalibration(int runMode)
{
    // All seven names have the same type, so the compiler cannot notice a swap; their order must
    // follow the parameters of CalibrateCellVoltages.
    return CalibrateCellVoltages(
               g_ChannelRoles.Channel(ROLE_VOLTAGE_SAMPLING).c_str(), g_ChannelRoles.Channel(ROLE_VOLTAGE_REPORT).c_str(),
               g_ChannelRoles.Channel(ROLE_CALIBRATION_STATUS).c_str(),
               g_ChannelRoles.Channel(ROLE_CALIB_INFO_WRITE).c_str(),
               g_ChannelRoles.Channel(ROLE_VOLTAGE_CALIB_VALUE).c_str(),
               g_ChannelRoles.Channel(ROLE_VOLTAGE_CALIB_ENABLE).c_str(),
               g_ChannelRoles.Channel(ROLE_FACTORY_VOLTAGE_BASE).c_str(), runMode) == 1;
}
