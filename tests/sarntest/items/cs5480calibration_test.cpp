// The high-voltage item's calibration path: the CS5480 steps, the calibration block, the test-point checks
// and the high-voltage measurement channel calibration, against the fixture's calibration source and a
// board that follows the step protocol.
#include <gtest/gtest.h>

#include "SarnTest/backgroundthreads.h"
#include "SarnTest/items/cs5480calibration.h"
#include "SarnTest/items/highvoltagetest.h"
#include "SarnTest/items/hvmcalibration.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/hvboard.h"

using namespace sarntest;

namespace {

// Checks the CS5480 calibration steps and the high-voltage channel calibration against a simulated
// board, both through RunHighVoltageTest and by calling the calibration functions directly. The
// constructor sets a configuration with which a good board passes; a test then spoils one thing,
// such as an error, a factor or a flag of the board, and looks for the step at which the run stops
// or the text it leaves. Hvm adds the switch that brings in the channel gains. Results are read
// from the console transcript, the report and the signals in the shared table.
class Cs5480 : public HvBoardTest {
protected:
    Cs5480()
    {
        g_ChannelRoles.entries[ROLE_HIGH_VOLTAGE_MEASURE].value = "高压测量信息";
        g_DeviceInfo.useCs5480.value = "ENABLE";
        g_DeviceInfo.cs5480Base.value = "GPV";
        g_DeviceInfo.hvmGpvError = 400000;
        g_DeviceInfo.hvmErrorCoef = 5;
        g_HighVoltageTest.outputFluctuation = 50;
        ConfigItemList& relays = g_HighVoltageTest.relays;  // the configured measured signals
        relays.Clear();
        relays.count = 4;
        relays.texts.assign(2, {});
        relays.numbers.assign(3, {});
        for (int n = 1; n <= 4; ++n) {
            relays.names.push_back("R");
            relays.texts[0].push_back("继电器" + std::to_string(n) + "电压");
            relays.texts[1].push_back("C_RLY" + std::to_string(n));
            relays.numbers[0].push_back(900000);
            relays.numbers[1].push_back(700000);
            relays.numbers[2].push_back(10);
        }
        RelayMonitorArmed.store(0);
    }
    bool Has(const std::string& text) { return console.transcript.find(text) != std::string::npos; }
};

TEST_F(Cs5480, AGoodBoardIsCalibratedAndTestedInProduction)
{
    EXPECT_TRUE(RunHighVoltageTest(1)) << console.transcript;
    // The colon in the searched text matters: without it, STEP1 would also be found in STEP10 to
    // STEP19.
    for (int step = 1; step <= 22; ++step)
        EXPECT_TRUE(Has("        ->STEP" + std::to_string(step) + ": ")) << step;
    EXPECT_FALSE(Has("STEP23")) << "without HVM_CALIB";
    EXPECT_TRUE(Has("            S_CS5480_VIN_OFFSET（HEX）：00FFEE01\n"));
    EXPECT_TRUE(Has("            校准参数刷入成功\n"));
    EXPECT_TRUE(Has("<2>        测试结果:5480校准通过\n\n<7>"));
    EXPECT_TRUE(Has("<2>        测试结果:测试通过\n\n<7>"));
    // The block carries the registers and the fixture references in µV.
    EXPECT_EQ(0x00FFEE01u, Value("S_FCalib_VIN_OFFSET"));
    // The fixture reads in units of 0.1 mV, which is 100 µV, so 1650000 becomes 165000000 in the
    // block.
    EXPECT_EQ(1650000u * 100u, Value("S_FCalib_VIN_REF"));
    EXPECT_EQ(115000u, Value("S_FCalib_IN1_REF"));
    EXPECT_EQ(16769574u, Value("S_FCalib_IN2_OFFSET"));
    const std::string report = Report();
    EXPECT_NE(std::string::npos, report.find("        工装检测总压: 1650000(0.1mV)\n"));
    EXPECT_NE(std::string::npos, report.find("        总压偏移参数: 0x00FFEE01\n"));
    EXPECT_NE(std::string::npos, report.find("            GPV电压校验通过，平均误差0（uv）\n"));
    EXPECT_NE(std::string::npos, report.find("            ExtAD_SHUNT电压校验通过，平均误差0（uv）\n"));
    EXPECT_EQ(0, table.Ch("CS5480运行控制").sendEnable) << "closing steps";
}

TEST_F(Cs5480, FactoryModeTestsWithoutCalibratingAndReportsTheBlock)
{
    block[0] = 0xABC;
    EXPECT_TRUE(RunHighVoltageTest(2));
    // Searched without a colon on purpose, so it rules out STEP10 to STEP19 as well.
    EXPECT_FALSE(Has("STEP1"));
    // The block value 0xABC appears here in lower-case hex with neither prefix nor padding, unlike
    // the padded register lines of the production report.
    EXPECT_NE(std::string::npos, Report().find("        S_FCalib_VIN_OFFSET：abc\n"));
}

TEST_F(Cs5480, TheErrorLimitsOfTheTestPointChecks)
{
    // The average error must stay below the limit: 399999 passes and 400000, the configured GPV
    // limit, fails. The shunt check turns over in the same way between 499 and 500.
    const struct {
        int32_t gpvError, shuntError;
        bool passes;
        const char* line;
    } cases[] = {
        {399999, 0, true, "            GPV电压校验通过，平均误差399999（uv）\n"},
        {400000, 0, false, "<4>            GPV电压校验失败，平均误差400000（uv）\n<7>"},
        {0, 499, true, "            ExtAD_SHUNT电压校验通过，平均误差499（uv）\n"},
        {0, 500, false, "<4>            ExtAD_SHUNT电压校验失败，平均误差500（uv）\n<7>"},
    };
    for (const auto& c : cases) {
        gpvError = c.gpvError;
        shuntError = c.shuntError;
        // All cases share one board and one transcript, so old text must go or a line from an
        // earlier case could satisfy the search.
        console.transcript.clear();
        EXPECT_EQ(c.passes ? 1 : 0, CalibrateCs5480()) << c.line;
        EXPECT_TRUE(Has(c.line)) << console.transcript;
        if (!c.passes) {
            EXPECT_TRUE(Has("STEP22")) << "a failed check goes on";
        }
    }
}

TEST_F(Cs5480, ATopVoltageOutsideItsWindowEndsAtStepSevenWithItsValue)
{
    topVolt = 1800001;
    const uint64_t start = Now();
    EXPECT_EQ(0, CalibrateCs5480());
    // The board never leaves the bad value, so this bound proves that the wait gives up instead of
    // polling on.
    EXPECT_LT(Now() - start, 15000u) << "about 10 s of polls";
    EXPECT_TRUE(Has("<4>               失败\n    SarnS_RLY2_Volt偏差大：1800001\n<7>"));
    EXPECT_NE(std::string::npos, Report().find("    SarnS_RLY2_Volt偏差大：1800001\n"));
    EXPECT_FALSE(Has("STEP8"));
    EXPECT_EQ(1, table.Ch("CS5480运行控制").sendEnable) << "no closing steps after a failed wait";
}

TEST_F(Cs5480, AChipThatDoesNotAcknowledgeFailsItsStep)
{
    chipAnswers = false;
    EXPECT_EQ(0, CalibrateCs5480());
    EXPECT_TRUE(Has("<4>    “CS5480运行状态”通道数据读取失败\n<7>"));
}

TEST_F(Cs5480, ABoardThatKeepsItsOldBlockEndsStepSixteenWithinThePollBound)
{
    // The write is ignored and the old block is read back each time, so the step can end only by
    // its own poll limit.
    takesBlock = false;
    const uint64_t start = Now();
    EXPECT_EQ(0, CalibrateCs5480());
    EXPECT_TRUE(Has("<4>               失败\n            校准参数刷入失败\n<7>"));
    EXPECT_FALSE(Has("STEP17"));
    EXPECT_LT(Now() - start, 120000u);
}

class Hvm : public Cs5480 {
protected:
    // Runs after the base constructor, so every other setting stays as in Cs5480; without this
    // switch there is no STEP23.
    Hvm() { g_DeviceInfo.hvmCalib.value = "ENABLE"; }
};

TEST_F(Hvm, GainsAreComputedWrittenAndCheckedAtTheTestPoint)
{
    // 1000 / 1.05 is 952.38, and the fraction is dropped.
    adFactor[3] = 1.05;  // RTP3 reads 5 % high: gain 952
    EXPECT_EQ(1, CalibrateCs5480()) << console.transcript;
    EXPECT_TRUE(Has("        ->STEP23: 高压测量通道校准\n"));
    EXPECT_TRUE(Has("            写入默认校准参数\n"));
    EXPECT_EQ(1000u, Value("S_GPV_Gain")) << "reference GPV";
    EXPECT_EQ(1000u, Value("S_RTP1_Gain"));
    EXPECT_EQ(952u, Value("S_RTP3_Gain"));
    EXPECT_EQ(1000u, Value("S_RTN_Gain"));
    EXPECT_TRUE(Has("            C_RTP3_Gain（DEC）：952\n"));
    EXPECT_NE(std::string::npos, Report().find("             C_RTP3_Gain（DEC）：952\n")) << "one more blank";
    EXPECT_TRUE(Has("<14>            设置允许误差: 5‰\n<7>"));
    EXPECT_TRUE(Has("            继电器3电压校验通过，平均误差"));
    // The test-point check must leave these switched off again.
    for (const char* s : {"SarnC_RLYCHECK1GB", "SarnC_RLYCHECK4GB"})
        EXPECT_EQ(0u, Value(s)) << s;
}

TEST_F(Hvm, AGainOutsideFiveHundredToFifteenHundredFallsBackToOneThousand)
{
    // 1000 / 0.6 gives 1666, above 1500, so 1000 is written instead. That corrects nothing, and a
    // reading 40 % low is far beyond the 5‰ allowed.
    adFactor[2] = 0.6;  // gain 1666
    EXPECT_EQ(0, CalibrateCs5480()) << "relay 2 then reads 40 % low at the test point";
    EXPECT_EQ(1000u, Value("S_RTP2_Gain"));
    EXPECT_TRUE(Has("<4>            继电器2电压校验失败，平均误差"));
}

TEST_F(Hvm, WithReferenceRtpOneTheGpvGainMeetsItsLimits)
{
    g_DeviceInfo.cs5480Base.value = "RTP1";
    // The constructor sets no gain limits, so the gain of 1000 for a perfect channel already
    // exceeds the maximum of 0. The second run puts it between 900 and 1100.
    EXPECT_EQ(0, CalibrateCs5480()) << "limits left at 0: any gain is too large";
    EXPECT_TRUE(Has("<4>            增益值: 1000 大于 设定的最大值: 0\n<7>"));
    console.transcript.clear();
    g_DeviceInfo.hvmCalibGainMin = 900;
    g_DeviceInfo.hvmCalibGainMax = 1100;
    EXPECT_EQ(1, CalibrateCs5480()) << console.transcript;
    EXPECT_TRUE(Has("            测量总压校验通过，平均误差"));
}

TEST_F(Hvm, AChannelReadingZeroEndsTheCalibrationWithoutDividingByZero)
{
    // Brings a reading of 165000000 down to about 16, and a hundredth of that is 0 in integers, so
    // no gain can be formed.
    adFactor[4] = 0.0000001;
    EXPECT_EQ(0, CalibrateCs5480());
    EXPECT_TRUE(Has("<4>            S_ExtAD_RTP4采样平均值为"));
    EXPECT_FALSE(Has("STEP24"));
}

TEST_F(Hvm, ABoardThatNeverTakesTheBlockEndsStepTwentyThreeWithinThePollBound)
{
    takesHvmBlock = false;
    EXPECT_EQ(0, CalibrateCs5480());
    const size_t step = console.transcript.find("        ->STEP23: ");
    ASSERT_NE(std::string::npos, step) << console.transcript;
    // Step 16 can print the same failure text, so the search is limited to what follows the
    // heading of step 23.
    const std::string tail = console.transcript.substr(step);
    EXPECT_NE(std::string::npos, tail.find("<4>               失败\n            校准参数刷入失败\n<7>")) << tail;
    EXPECT_EQ(std::string::npos, tail.find("写入校准参数\n")) << "the defaults were never confirmed";
    EXPECT_FALSE(Has("STEP24"));
}

TEST_F(Hvm, TheDefaultBlockWaitGivesUpAfterAHundredAndOnePolls)
{
    takesHvmBlock = false;
    const uint64_t before = Now();
    EXPECT_EQ(HVM_ENDED, CalibrateHighVoltageChannels());
    const uint64_t took = Now() - before;
    EXPECT_GE(took, 1000u + 101u * 100u) << "a second after the send, then 101 polls 100 ms apart";
    // The lower bound is 1000 + 10100 = 11100 ms and the upper one 30 % more, 14430 ms.
    // Multiplying before dividing keeps 13/10 from being cut to 1.
    EXPECT_LT(took, (1000u + 101u * 100u) * 13u / 10u) << "reads of the block take their ticks too";
}

TEST_F(Hvm, AReferenceOtherThanGpvOrRtpOneEndsStepTwentyThree)
{
    g_DeviceInfo.cs5480Base.value = "XYZ";
    EXPECT_EQ(0, CalibrateCs5480());
    EXPECT_TRUE(Has("<4>            5480校准基准“XYZ”不是GPV或RTP1，通道0没有采样值\n<7>"));
}

TEST(ChannelGain, ThousandthsOfTheFixtureOverTheReading)
{
    int32_t gain = 0;
    EXPECT_TRUE(ChannelGain(1650000, 165000000, &gain));
    EXPECT_EQ(1000, gain);
    // A hundredth of 173250000 is 1732500, and 1650000 * 1000 / 1732500 is 952 after truncation.
    EXPECT_TRUE(ChannelGain(1650000, 173250000, &gain));
    EXPECT_EQ(952, gain);
    EXPECT_FALSE(ChannelGain(1650000, 99, &gain)) << "a hundredth of 0";
    // Integer division truncates towards zero, so -99 also gives a hundredth of 0 and must be
    // refused like 99.
    EXPECT_FALSE(ChannelGain(1650000, -99, &gain));
}

}  // namespace
