// The temperature item and the dynamic calibration of mode 3 against a board that reports its external
// sensors (simulated by the fixture at the standard values) and its internal sensors, with the references
// stored in ".\SarntestIni\RunningDat.ini" of a scratch working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SarnTest/items/temperaturetest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/temperaturestore.h"
#include "SarnTest/testplan.h"
#include "os/system.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;
using enginetest::SignalLine;

namespace {

// Checks the temperature item and the dynamic calibration that supplies its references. The
// constructor builds the table, moves into a scratch folder, fixes the clock and flags the
// positions in use; Board then reports internal and external sensors while the relay signal is on.
// StoreReferences writes a reference file of a chosen age before Run, since the item judges the
// external sensors first and then the internal ones against that file. Two derived fixtures leave
// out a channel, to cover a version 1 module and missing tolerances.
const int kPositions = 5;
const time_t kNow = 1642766400;  // 2022-01-21 12:00 UTC

time_t FixedNow()
{
    return kNow;
}

// Leaving out the internal enable channel is what makes the module version 1. The tolerance
// channel carries 2 for a single external sensor, 3 for the spread between them and 2 for an
// internal sensor.
std::string TemperatureConfig(bool version2, bool tolerances)
{
    std::string c;
    c += RecvChannelOf("采样信息", SignalRun("采样温度", kPositions, "I8"));
    c += RecvChannelOf("上报信息", SignalLine("上报就位", "UINT8", "", 8) + SignalRun("上报温度", kPositions, "I8"));
    c += SendChannelOf("温度校准值", SignalRun("校准温度值", kPositions, "I8"));
    c += SendChannelOf("温度校准使能", SignalRun("外使能", kPositions, "U8"));
    if (version2)
        c += SendChannelOf("内部温度校准使能", SignalRun("内使能", kPositions, "U8"));
    if (tolerances)
        c += SendChannelOf("温度判定", SignalLine("外部温度允许偏差", "UINT8", "", 8, "2") +
                                       SignalLine("外部温度一致性允许偏差", "UINT8", "", 8, "3") +
                                       SignalLine("内部温度允许偏差", "UINT8", "", 8, "2"));
    return c;
}

class Temperature : public ItemBoardTest {
protected:
    explicit Temperature(bool version2 = true, bool tolerances = true)
        : ItemBoardTest(TemperatureConfig(version2, tolerances)), cwd(table.dir.Path())
    {
        // A relative path, so cwd must already have moved into the scratch folder. As a member of
        // this class, cwd is destroyed before the base's table, whose folder it uses.
        os::CreateFolder("SarntestIni");
        g_ChannelRoles.entries[ROLE_VOLTAGE_SAMPLING].value = "采样信息";
        g_ChannelRoles.entries[ROLE_VOLTAGE_REPORT].value = "上报信息";
        g_ChannelRoles.entries[ROLE_TEMP_CALIB_ENABLE].value = "温度校准使能";
        SetTemperatureClock(FixedNow);
        // Each position has the standard value 25. Positions 1 to 4 have an external sensor, 2 and
        // 5 an internal one.
        for (int p = 1; p <= kPositions; ++p) {
            Set(("校准温度值" + std::to_string(p)).c_str(), 25);
            Set(("外使能" + std::to_string(p)).c_str(), p <= 4 ? 1 : 0);
            if (version2)
                Set(("内使能" + std::to_string(p)).c_str(), p == 2 || p == 5 ? 1 : 0);
        }
    }
    // Undoes the fixed clock, which is set outside this object and would otherwise stay for later
    // tests.
    ~Temperature() override { SetTemperatureClock(nullptr); }
    void Board(uint64_t) override
    {
        if (Value("SarnC_HRLY1") != 1 || !answers)
            return;
        int k = 0;
        for (int p = 0; p < kPositions; ++p) {
            // The cast extends the sign to 32 bits: -5 becomes 0xFFFFFFFB.
            Set(("采样温度" + std::to_string(p + 1)).c_str(), (uint32_t)(int32_t)internal[p]);
            // External readings are packed: k counts the flagged positions, so if position 2 were
            // off, position 3 would be reported in slot 2. Internal readings keep their position
            // number.
            if (Value(("外使能" + std::to_string(p + 1)).c_str()) == 1)
                Set(("上报温度" + std::to_string(++k)).c_str(), (uint32_t)(int32_t)external[p]);
        }
        Set("上报就位", 1);
        Answer("采样信息");
        Answer("上报信息");
    }
    // An ASSERT that fails in here leaves just this helper; the calling test runs on.
    void StoreReferences(std::vector<int8_t> values, int64_t ageSeconds)
    {
        int64_t stamp = 0;
        ASSERT_TRUE(SaveDynamicTemperatures(values.data(), (uint16_t)values.size(), &stamp));
        // The stamp of the save is the real time: rewrite it as the test's "now" minus the age.
        char text[32];
        snprintf(text, sizeof text, "%d", (int)(kNow - ageSeconds));
        std::string file = ReadText("SarntestIni/RunningDat.ini");
        size_t at = file.find("time_t=");
        ASSERT_NE(std::string::npos, at);
        size_t end = file.find_first_of("\r\n", at);
        // 7 is the length of "time_t=", so just the number up to the line break is replaced. With
        // no line break, end is npos and replace cuts the count to the rest of the text.
        file.replace(at + 7, end - at - 7, text);
        WriteText("SarntestIni/RunningDat.ini", file);
    }
    bool Run()
    {
        // The board stays silent until this is 1, so it has to come before the item.
        SetSignalValue("SarnC_HRLY1", 1);
        return RunTemperatureTest(1);
    }

    enginetest::CurrentDir cwd;
    // Position 5 has no external sensor, so its 0 is not reported and does not widen the spread,
    // which is 26 - 24 = 2.
    int8_t external[kPositions] = {25, 26, 24, 25, 0};
    int8_t internal[kPositions] = {30, 31, 30, 30, 33};
    bool answers = true;
};

TEST_F(Temperature, ExternalSensorsAndFreshInternalReferencesPass)
{
    StoreReferences({30, 30, 30, 30, 32}, 3600);
    EXPECT_TRUE(Run()) << console.transcript;
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("<2>         第  1路温度采样值为  25\n<7>"));
    EXPECT_NE(std::string::npos, out.find("<2>         外部温度最大差异为  2,标准为3,检测成功\n\n<7>"));
    EXPECT_NE(std::string::npos, out.find("         第  2路温度采样值为  31, 标准值为  30\n"));
    EXPECT_NE(std::string::npos, out.find("         第  5路温度采样值为  33, 标准值为  32\n"));
    EXPECT_NE(std::string::npos, Report().find("\n         外部温度最大差异为  2,标准为3,检测成功\n\n"));
    EXPECT_NE(std::string::npos, Report().find("         动态校准时间为 : "));
    EXPECT_EQ(0, table.Ch("采样信息").sendEnable);
}

TEST_F(Temperature, TheSpreadOfTheExternalSensorsIsCheckedAgainstItsTolerance)
{
    StoreReferences({30, 30, 30, 30, 32}, 0);
    external[3] = 27;  // 24 .. 27: spread 3, each within 2 of 25
    external[1] = 24;
    EXPECT_TRUE(Run());
    console.transcript.clear();
    // Lowering just the spread tolerance shows that the limit is inclusive: 3 passes against 3 and
    // fails against 2.
    table.Sig("外部温度一致性允许偏差").value = 2;
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         外部温度最大差异为  3,标准为2,检测失败\n\n<7>"));
}

TEST_F(Temperature, ASensorOffItsStandardFailsAndSkipsTheInternalCheck)
{
    StoreReferences({30, 30, 30, 30, 32}, 0);
    external[2] = 22;
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         第  3路温度采样值为  22 , 标准值为  25 , 检测失败\n<7>"));
    EXPECT_EQ(std::string::npos, console.transcript.find("标准值为  30"));
}

TEST_F(Temperature, AnInternalSensorOffItsReferenceFailsWithTheAdvice)
{
    // 31 is 6 away from 25, with 2 allowed; the external sensors still pass.
    StoreReferences({30, 25, 30, 30, 32}, 0);
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         第  2路温度采样值为  31 , 标准值为  25 , 检测失败\n<7>"));
    EXPECT_NE(std::string::npos, console.transcript.find("需要重新动态校准"));
}

TEST_F(Temperature, TheCalibrationMustExistAndBeYoungerThanADay)
{
    {
        // The block ends this catcher before the next run, which must finish without a halt.
        HaltCatcher halt;
        EXPECT_THROW(Run(), Halted);
        EXPECT_NE(std::string::npos, console.transcript.find("<4>未进行动态校准，请首先进行动态校准\n"));
    }
    StoreReferences({30, 30, 30, 30, 32}, 86400);
    EXPECT_TRUE(Run()) << "exactly a day old passes";
    StoreReferences({30, 30, 30, 30, 32}, 86401);
    console.transcript.clear();
    HaltCatcher halt;
    EXPECT_THROW(Run(), Halted);
    EXPECT_NE(std::string::npos, console.transcript.find("<4>超过24小时未进行动态校准，请首先进行动态校准\n"));
}

TEST_F(Temperature, ABoardThatNeverReportsFailsAfterTenTries)
{
    StoreReferences({30, 30, 30, 30, 32}, 0);
    answers = false;
    EXPECT_FALSE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         上报信息未就位，检测失败\n<7>"));
}

TEST_F(Temperature, TheCalibrationStoresTheInternalSensors)
{
    // Index 4 is position 5, which has the internal flag. Position 1 reads 30 but has no flag, so
    // it is stored as 0.
    internal[4] = 50;  // outside 10..45: warned, stored all the same
    SetSignalValue("SarnC_HRLY1", 1);
    EXPECT_TRUE(RunDynamicTemperatureCalibration());
    int8_t values[kPositions] = {};
    int64_t stamp = 0;
    ASSERT_TRUE(LoadDynamicTemperatures(values, kPositions, &stamp));
    EXPECT_EQ(0, values[0]) << "positions without the flag store 0";
    EXPECT_EQ(31, values[1]);
    EXPECT_EQ(50, values[4]);
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("         温度点2 : 31\n"));
    EXPECT_NE(std::string::npos, out.find("<4>         温度点5异常，请注意检查，温度:50\n<7>"));
    EXPECT_NE(std::string::npos, out.find("<2>完成动态校准\n<7>"));
}

TEST_F(Temperature, AFailedSaveOfTheCalibrationIsShownAndReported)
{
    // With its folder gone, the save has nowhere to write RunningDat.ini.
    std::filesystem::remove_all("SarntestIni");
    SetSignalValue("SarnC_HRLY1", 1);
    EXPECT_FALSE(RunDynamicTemperatureCalibration());
    EXPECT_EQ(std::string::npos, console.transcript.find("完成动态校准"));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         动态校准数据保存失败"));
}

class TemperatureVersion1 : public Temperature {
protected:
    TemperatureVersion1() : Temperature(false) {}
};

TEST_F(TemperatureVersion1, AVersionOneModulePassesOnItsExternalSensorsAlone)
{
    // No references are stored here; a version 2 module would halt on that.
    EXPECT_TRUE(Run());
    EXPECT_NE(std::string::npos, console.transcript.find("温度检测模块请尽快升级！当前版本低于Ver.02\n"));
    EXPECT_FALSE(Exists("SarntestIni/RunningDat.ini")) << "never read or written";
}

class TemperatureWithoutTolerances : public Temperature {
protected:
    TemperatureWithoutTolerances() : Temperature(true, false) {}
};

TEST_F(TemperatureWithoutTolerances, AMissingToleranceSignalHaltsNamingIt)
{
    HaltCatcher halt;
    // No references exist either, so the tolerance has to be looked up before a missing
    // calibration can halt the item.
    EXPECT_THROW(Run(), Halted);
    EXPECT_NE(std::string::npos, console.transcript.find("<4>“外部温度允许偏差”数据查找失败,请检查配置文件\n"));
}

}  // namespace
