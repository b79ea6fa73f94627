// The cell-voltage item against the fixture's cell simulator and a board whose raw readings are off by a
// per-cell amount until it has taken a calibration offset B (K = 4096 keeps the scale), which it keeps
// through the power cycle and applies to its reported voltages.
#include <gtest/gtest.h>

#include <vector>

#include "SarnTest/items/voltagecalibration.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;
using enginetest::SignalLine;

namespace {

const int kCells = 4;  // positions; position 3 (the fourth) is not used

// Builds the channel text for the roles the item uses. The read-back and write blocks share one
// layout, two header bytes and then K and B per position, so the second is made from the first by
// renaming.
std::string CellConfig()
{
    std::string c;
    c += RecvChannelOf("采样信息", SignalRun("采样单体", kCells, "U16"));
    c += RecvChannelOf("上报信息", SignalLine("上报就位", "UINT8", "", 8) + SignalRun("上报单体", kCells, "U16"));
    std::string block = SignalLine("块头1", "UINT8", "", 8) + SignalLine("块头2", "UINT8", "", 8);
    for (int r = 1; r <= kCells; ++r)
        block += SignalLine("K" + std::to_string(r), "UINT16", "", 16) + SignalLine("B" + std::to_string(r), "INT8", "", 8);
    c += RecvChannelOf("校准值读取", block);
    // The written signals need names of their own, @WK1 for @K1 and so on, because Board() stores
    // WK and WB and answers them as K and B. Searching on from at + 1 steps past the replaced @.
    std::string write = block;
    for (size_t at = write.find("@K"); at != std::string::npos; at = write.find("@K", at + 1))
        write.replace(at, 2, "@WK");
    for (size_t at = write.find("@B"); at != std::string::npos; at = write.find("@B", at + 1))
        write.replace(at, 2, "@WB");
    for (size_t at = write.find("@块头"); at != std::string::npos; at = write.find("@块头", at + 1))
        write.replace(at, std::string("@块头").size(), "@写头");
    c += SendChannelOf("校准值写入", write);
    c += SendChannelOf("生产基准", SignalLine("基准头1", "UINT8", "", 8) + SignalLine("基准头2", "UINT8", "", 8) +
                                   SignalRun("生产基准", kCells, "U16"));
    c += SendChannelOf("校准使能", SignalRun("使能", kCells, "U8"));
    c += SendChannelOf("出厂基准", SignalRun("出厂基准", kCells, "U16"));
    c += SendChannelOf("判定标准", SignalLine("校准前电压允许偏差", "UINT8", "", 8, "10") +
                                   SignalLine("校准后电压允许偏差", "UINT8", "", 8, "3"));
    c += SendChannel("下发控制使能开关", {"issue"});
    c += RecvChannel("SarnS_DAC状态", {"SarnS_DACMODE"});  // the fake fixture echoes SarnC_DACMODE into it
    return c;
}

// Models the board for the voltage item: a test changes the members below before the run, and
// Board() turns them into raw readings, stored calibration and reported voltages.
class CellVoltage : public ItemBoardTest {
protected:
    CellVoltage() : ItemBoardTest(CellConfig())
    {
        g_ChannelRoles.entries[ROLE_VOLTAGE_SAMPLING].value = "采样信息";
        g_ChannelRoles.entries[ROLE_VOLTAGE_REPORT].value = "上报信息";
        g_ChannelRoles.entries[ROLE_CALIBRATION_STATUS].value = "校准值读取";
        g_ChannelRoles.entries[ROLE_CALIB_INFO_WRITE].value = "校准值写入";
        g_ChannelRoles.entries[ROLE_VOLTAGE_CALIB_VALUE].value = "生产基准";
        g_ChannelRoles.entries[ROLE_VOLTAGE_CALIB_ENABLE].value = "校准使能";
        g_ChannelRoles.entries[ROLE_FACTORY_VOLTAGE_BASE].value = "出厂基准";
        g_DeviceInfo.productionVoltageBase.value = 4096;
        g_DeviceInfo.factoryVoltageBase.value = 3000;
        for (int r = 1; r <= kCells; ++r) {
            Set(("使能" + std::to_string(r)).c_str(), r <= 3 ? 1 : 0);
            Set(("生产基准" + std::to_string(r)).c_str(), 4096);
            Set(("出厂基准" + std::to_string(r)).c_str(), 3000);
        }
        table.Sig("校准前电压允许偏差").valid = 0;  // the configured values count once marked valid
        table.Sig("校准后电压允许偏差").valid = 0;
        Set("SarnC_HRLY1", 1);  // the sequence powered the board
    }
    // Takes a written calibration first, so the K, B and reported voltages of the same call
    // already show it. An unpowered board returns early: its signals stay as they were and no
    // channel answers.
    void Board(uint64_t now) override
    {
        if (!dacAnswers)
            Set("SarnS_DACMODE", 0);
        const bool powered = Value("SarnC_HRLY1") == 1;
        if (!powered)
            return;
        if (Requested("校准值写入") && takes)
            for (int r = 0; r < kCells; ++r) {
                k[r] = Value(("WK" + std::to_string(r + 1)).c_str());
                // The signal value is unsigned; the cast keeps the low byte as a signed number, so
                // 0xFC becomes -4.
                b[r] = (int8_t)Value(("WB" + std::to_string(r + 1)).c_str());
            }
        int j = 0;
        // Time is in milliseconds: at 1500 the quotient is 1 and the ripple is added, at 2500 it
        // is 2 and it is not.
        const bool high = ripple && (now / 1000) % 2;  // every other second
        for (int r = 0; r < kCells; ++r) {
            const uint32_t base = Value(("生产基准" + std::to_string(r + 1)).c_str());
            // The production base is the reference in both modes. With base 4096 and offset -4 the
            // raw reading is 4100, and a stored B of -4 brings the reported value back to 4096.
            const int32_t raw = (int32_t)base - offset[r] + (high ? ripple : 0);
            Set(("采样单体" + std::to_string(r + 1)).c_str(), (uint32_t)raw);
            Set(("K" + std::to_string(r + 1)).c_str(), k[r]);
            Set(("B" + std::to_string(r + 1)).c_str(), (uint32_t)(int32_t)b[r]);
            // Reported cells are numbered without gaps, as j moves on only for an enabled
            // position: if position 2 were off, position 3 would be reported as cell 2.
            if (Value(("使能" + std::to_string(r + 1)).c_str()) == 1)
                Set(("上报单体" + std::to_string(++j)).c_str(), (uint32_t)(raw + b[r] + reportError));
        }
        Set("上报就位", 1);
        Answer("采样信息");
        Answer("上报信息");
        Answer("校准值读取");
    }
    // At base 4096 these give raw readings of 4091, 4100, 4094 and 4096. The B that corrects a
    // cell equals its offset and has to fit a signed byte.
    int32_t offset[kCells] = {5, -4, 2, 0};  // raw = base - offset
    uint32_t k[kCells] = {4096, 4096, 4096, 4096};
    int8_t b[kCells] = {};
    int32_t ripple = 0, reportError = 0;
    bool takes = true, dacAnswers = true;
};

TEST_F(CellVoltage, ProductionSamplesCalibratesAndChecksTheReportedVoltages)
{
    EXPECT_TRUE(RunVoltageCalibration(1)) << console.transcript;
    EXPECT_EQ(5, b[0]);
    EXPECT_EQ(-4, b[1]);
    EXPECT_EQ(2, b[2]);
    EXPECT_EQ(0, b[3]) << "an unused position gets B = 0";
    EXPECT_EQ(4096u, k[3]);
    const std::string& out = console.transcript;
    EXPECT_EQ(0u, out.find(">>>单体电压采样测试\n         标准参数: 生产模式4096±3mV\n         单体路数: [ 3] 路\n")) << out;
    EXPECT_NE(std::string::npos, out.find("         采样第  2路,上报第  2路:  最大采样值:4100mV  最小采样值:4100mV\n"
                                          "             采样平均值:4100mV  工装基准值 = 4096  K = 4096  B = -4 \n"));
    EXPECT_NE(std::string::npos, out.find("<2>\n         校准参数刷入成功\n\n<7>"));
    EXPECT_NE(std::string::npos, out.find("<2>         采样比对通过!\n\n<7>"));
    EXPECT_EQ(0u, Value("SarnC_DACMODE")) << "closing steps";
    EXPECT_EQ(0, table.Ch("上报信息").sendEnable);
    EXPECT_EQ(0u, Report().find("\n\n>>>单体电压采样测试\n"));
}

// Offset 1096 makes each raw reading 4096 - 1096 = 3000. B is still 0, as this mode calibrates
// nothing, so the reported voltages are 3000 too and match the factory bases.
TEST_F(CellVoltage, FactoryModeOnlyChecksTheReportedVoltagesAgainstTheFactoryBases)
{
    for (int r = 0; r < kCells; ++r)
        offset[r] = 4096 - 3000;  // the board reads 3000 mV on every cell
    EXPECT_TRUE(RunVoltageCalibration(2));
    EXPECT_EQ(std::string::npos, console.transcript.find("校准参数计算"));
    EXPECT_NE(std::string::npos, console.transcript.find("         标准参数: 出厂模式3000±3mV\n"));
    EXPECT_NE(std::string::npos, Report().find("         标准参数: 出厂模式2998±3mV\n")) << "the report's own text";
}

// With the calibration skipped B stays 0 and raw readings are reported unchanged. The offsets must
// be 0, since the default 5 would leave cell 1 at 4091, outside the 3 mV allowed.
TEST_F(CellVoltage, ADownloadSwitchedOffSkipsTheCalibration)
{
    g_DeviceInfo.voltageCalibDownload.value = "DISABLE";
    for (int r = 0; r < kCells; ++r)
        offset[r] = 0;
    EXPECT_TRUE(RunVoltageCalibration(1));
    EXPECT_EQ(std::string::npos, console.transcript.find("校准参数计算"));
}

// 4096 - 11 = 4085 is 1 mV beyond the 10 allowed before calibration. SarnC_DACMODE must be back at
// 0 after a failure as well.
TEST_F(CellVoltage, ADeviationBeyondTheToleranceFailsWithItsLines)
{
    offset[0] = 11;  // Tb = 10
    EXPECT_FALSE(RunVoltageCalibration(1));
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos,
              out.find("<4>异常:采样第  1路,上报第  1路  最大采样值:4085mV  最小采样值:4085mV  采样平均值:4085mV\n<7>"
                       "<4>工装基准电压:4096mV  校准前允许偏差 10mV\n<7>"))
        << out;
    EXPECT_EQ(0u, Value("SarnC_DACMODE"));
}

// The readings alternate between 4096 and 4102. Both are within 10 mV of the base, so the spread
// of 6 against the permitted 5 is what fails.
TEST_F(CellVoltage, RippleBeyondFiveFailsEvenWithinTheTolerance)
{
    for (int r = 0; r < kCells; ++r)
        offset[r] = 0;
    ripple = 6;
    EXPECT_FALSE(RunVoltageCalibration(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>允许波动:  5\n<7>"));
}

// The board ignores the write and still answers B = 0 for cell 1 where 5 was calculated, so the
// read-back does not match.
TEST_F(CellVoltage, ARejectedDownloadFailsTheReadBack)
{
    takes = false;
    EXPECT_FALSE(RunVoltageCalibration(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>\n         校准参数刷入失败!\n\n<7>"));
}

TEST_F(CellVoltage, AFixtureWithoutDacModeReadBackFailsAfterItsBound)
{
    dacAnswers = false;
    const uint64_t start = Now();
    EXPECT_FALSE(RunVoltageCalibration(1));
    // 130 ms a test allows 13130 ms in all.
    EXPECT_LT(Now() - start, 101u * 130u);  // 101 tests about 100 ms apart
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         SarnS_DACMODE未回读为1，单体电压采样测试失败\n<7>"));
}

// One configuration that must stop the item: base goes to position 2, tb is the tolerance before
// calibration, and message has to appear on the console.
struct HaltCase {
    const char* name;
    uint32_t base;
    int mode;
    int32_t tb;
    const char* message;
};

class CellVoltageHalts : public CellVoltage, public ::testing::WithParamInterface<HaltCase> {};

TEST_P(CellVoltageHalts, ConfigurationErrorsHalt)
{
    const HaltCase& c = GetParam();
    g_DeviceInfo.factoryVoltageBase.value = 4096;  // factory cases use the 4096 standard
    for (int r = 1; r <= kCells; ++r)
        Set(("出厂基准" + std::to_string(r)).c_str(), 4096);
    // Both bases are set and the mode under test decides which one matters; the other positions
    // hold the permitted 4096.
    Set("生产基准2", c.base);
    Set("出厂基准2", c.base);
    table.Sig("校准前电压允许偏差").value = (uint32_t)c.tb;
    HaltCatcher halt;
    EXPECT_THROW(RunVoltageCalibration(c.mode), Halted);
    EXPECT_NE(std::string::npos, console.transcript.find(c.message)) << console.transcript;
}

// Each case lies one step outside its limit: 4100 over 4099, 4072 under 4073, tolerance 11 over
// 10. The tolerance case uses the still permitted base 4099, so only the tolerance can halt it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellVoltageHalts,
    ::testing::Values(
        HaltCase{"ProductionAbove", 4100, 1, 10,
                 "<4>         [生产模式-电压基准]不满足企标 超过上限\n<7>第  2路参数为4100 企标为4099\n"},
        HaltCase{"ProductionBelow", 4072, 1, 10,
                 "<4>         [生产模式-电压基准]不满足企标 超过下限\n<7>第  2路参数为4072 企标为4073\n"},
        HaltCase{"FactoryAbove4096", 4100, 2, 10, "<4>[出厂模式-电压基准]不满足企标 超过上限\n<7>第  2路参数为4100 企标为4099\n"},
        HaltCase{"ToleranceBefore", 4099, 1, 11, "<4>         [校准前判定标准]不满足企标   10\n"}),
    [](const ::testing::TestParamInfo<HaltCase>& info) { return std::string(info.param.name); });

// The counterpart of the halting cases, with the last permitted bases. Cell 2 reads 4099 - 6 =
// 4093 and cell 3 reads 4073 + 3 = 4076; B = 6 and B = -3 correct them to their own bases, not to
// 4096.
TEST_F(CellVoltage, TheEdgesOfTheStandardPass)
{
    Set("生产基准2", 4099);
    Set("生产基准3", 4073);
    offset[1] = 6;
    offset[2] = -3;
    EXPECT_TRUE(RunVoltageCalibration(1)) << console.transcript;
}

}  // namespace
