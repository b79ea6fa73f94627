// The EEPROM item against a board whose EPara store holds values (taken from "EPARA写入" while it is
// sent and kept through a power cycle, or not) and whose reset counter grows at every power-up.
#include <gtest/gtest.h>

#include "SarnTest/items/eepromtest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;

namespace {

// Channels of the fake table. The first three signals of EPARA状态 pair up by position with w1 to
// w3; the reset counter sits in fourth place, opposite w4.
std::string EepromConfig()
{
    return RecvChannel("EPARA状态", {"e1", "e2", "e3", "复位次数:U16"}) + SendChannel("EPARA写入", {"w1", "w2", "w3", "w4"}) +
           RecvChannel("IO数量", {"io"}) + SendChannel("休眠控制", {"C_浅休眠_CtrlStatus", "C_深度休眠_CtrlStatus"});
}

// Fixture that plays the board. Board moves a small state machine (unpowered, awake, sleeping)
// from the table's signals and then answers as that state allows; the tests steer it through the
// fields at the end.
class Eeprom : public ItemBoardTest {
protected:
    Eeprom() : ItemBoardTest(EepromConfig())
    {
        g_ChannelRoles.entries[ROLE_EPARA_STATUS].value = "EPARA状态";
        g_ChannelRoles.entries[ROLE_EPARA_WRITE].value = "EPARA写入";
        g_EepromTest.resetCountSignal.value = "复位次数";
        g_EepromTest.pbcuFlag.value = "DISABLE";
        // Start 0 and count 3. The reset counter at index 3 stays outside, otherwise its changing
        // value would always differ from w4.
        g_EepromTest.compareRanges = {{"a", 0}, {"b", 3}};  // e1..e3 against w1..w3
        g_PowerTest.wakeSourceRemoveDelayMs = 1000;
        for (const char* w : {"w1", "w2", "w3"})
            Set(w, 7);
        Set("w4", 0);
        stored[0] = stored[1] = stored[2] = 7;
    }
    void Board(uint64_t) override
    {
        // Both the relay and the wake source must be on for the board to run, so the tests set
        // these two signals before they call the item.
        const bool supplied = Value("SarnC_HRLY1") == 1 && Value("SarnC_ON") == 1;
        // Remembers that the source has been off during sleep. Without it, a board sent to sleep
        // with the source still on would wake in the very next step.
        if (sleeping && Value("SarnC_ON") == 0)
            sleepingSourceOff = true;
        if (sleeping && sleepingSourceOff && Value("SarnC_ON") == 1) {
            sleeping = false;  // woken by the default source
            // The wake leaves awake false, so with the relay on the next block runs in the same
            // step and adds growth again.
            resets += growth;
        }
        if (supplied && !awake && !sleeping) {
            awake = true;
            resets += growth;
        }
        // Losing the supply clears only the running state. The stored values survive, and the
        // counter moves at the next power-up.
        if (!supplied && awake && !sleeping)
            awake = false;
        // Deep sleep needs the control channel to be requested and the value 20 in its second
        // signal; a leftover value alone does nothing.
        if (awake && Requested("休眠控制") && Value("C_深度休眠_CtrlStatus") == 20) {
            sleeping = true;
            sleepingSourceOff = false;
            awake = false;
            table.Ch("IO数量").valid = 0;  // the channel falls silent (Pelloran's time-out)
        }
        if (!awake)
            return;
        // Taking the values before the report below lets a download show up in the same step.
        if (Requested("EPARA写入") && takes)
            for (int i = 0; i < 3; ++i)
                stored[i] = Value(("w" + std::to_string(i + 1)).c_str());
        for (int i = 0; i < 3; ++i)
            Set(("e" + std::to_string(i + 1)).c_str(), stored[i]);
        // The counter is written even when the board is set not to answer; the missing reception
        // is what makes the store silent.
        Set("复位次数", resets);
        if (answers)
            Answer("EPARA状态");
        Answer("IO数量");
    }
    uint32_t stored[3];
    // Value before the first power-up. The board adds growth as it wakes, so with growth 1 the
    // item first sees 6.
    uint32_t resets = 5;
    uint32_t growth = 1;
    bool awake = false, sleeping = false, sleepingSourceOff = false, takes = true, answers = true;
};

TEST_F(Eeprom, NothingEnabledPassesWithTheHeaderLines)
{
    EXPECT_TRUE(RunEepromTest(1));
    EXPECT_EQ(">>>EEPROM测试开始...\n", console.transcript);
    EXPECT_EQ("\n\n>>>EEPROM测试:\n        测试依据： EEPROM能够正常写入，参数配置正确\n", Report());
}

// 9 against 7 at index 1 gives 第2行. Mode 2 stops there, while mode 1 goes on to download and
// compare again.
TEST_F(Eeprom, ARangeThatDiffersIsDownloadedInProductionOnly)
{
    g_EepromTest.paramCompare.value = "ENABLE";
    stored[1] = 9;
    SetSignalValue("SarnC_HRLY1", 1);
    SetSignalValue("SarnC_ON", 1);
    EXPECT_FALSE(RunEepromTest(2)) << "factory mode only compares";
    EXPECT_EQ(std::string::npos, console.transcript.find("尝试下发"));
    // Drops the factory run's output, so the text found below can only come from the production
    // run.
    console.transcript.clear();
    EXPECT_TRUE(RunEepromTest(1));
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("    > EPara运存信息校验：\n第2行对比出错\n<4>         EPara运存信息校验失败\n<7>"
                                          "         第1次尝试下发EPara运存信息\n<2>         EPara运存信息校验通过\n<7>"))
        << out;
    EXPECT_EQ(7u, stored[1]);
}

// The board never takes the values, so each attempt fails and the item gives up after the third.
TEST_F(Eeprom, ThreeDownloadsAtMost)
{
    g_EepromTest.paramCompare.value = "ENABLE";
    stored[0] = 1;
    takes = false;
    SetSignalValue("SarnC_HRLY1", 1);
    SetSignalValue("SarnC_ON", 1);
    EXPECT_FALSE(RunEepromTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("第3次尝试下发"));
    EXPECT_EQ(std::string::npos, console.transcript.find("第4次尝试下发"));
}

// One power-loss run: the counter before the first wake, its step at each power-up and the
// expected verdict.
struct LossCase {
    const char* name;
    bool pbcu;
    uint32_t before;
    uint32_t growth;
    bool passes;
    const char* line;
};

class EepromLoss : public Eeprom, public ::testing::WithParamInterface<LossCase> {};

TEST_P(EepromLoss, TheResetCounterMustGrowByOneOrTwo)
{
    const LossCase& c = GetParam();
    g_EepromTest.powerLossTest.value = "ENABLE";
    g_EepromTest.pbcuFlag.value = c.pbcu ? "ENABLE" : "DISABLE";
    resets = c.before;
    growth = c.growth;
    SetSignalValue("SarnC_HRLY1", 1);
    SetSignalValue("SarnC_ON", 1);
    // Overrides the case's own growth. The counter then reads 0 before the power loss, which the
    // item reports as a failed read rather than as a failed comparison.
    if (c.before == 0)
        growth = 0;  // still reads 0 after the board woke
    EXPECT_EQ(c.passes, RunEepromTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find(c.line)) << console.transcript;
}

// Plain board, step 2: 5 becomes 7 when the board first wakes and 9 after the loss, a rise of 2,
// which passes. Step 3 goes from 8 to 11 and fails, as does a counter that does not move.
INSTANTIATE_TEST_SUITE_P(
    Cases, EepromLoss,
    ::testing::Values(
        LossCase{"GrowsByOne", false, 5, 1, true, "<2>         EPara运存信息掉电测试成功\n<7>"},
        LossCase{"GrowsByTwo", false, 5, 2, true, "<2>         EPara运存信息掉电测试成功\n<7>"},
        LossCase{"GrowsByThree", false, 5, 3, false, "<4>         EPara运存信息掉电测试失败\n<7>"},
        LossCase{"StaysEqual", false, 5, 0, false, "<4>         EPara运存信息掉电测试失败\n<7>"},
        LossCase{"ZeroBefore", false, 0, 1, false, "<4>         EPara运存信息掉电次数读取失败\n<7>"},
        LossCase{"PbcuGrowsByOne", true, 5, 1, true, "<2>         PBCU EPara运存信息掉电测试成功\n<7>"},
        LossCase{"PbcuStaysEqual", true, 5, 0, false, "<4>         PBCU EPara运存信息掉电测试失败\n<7>"}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// This board loses power by deep sleep: the item checks that IO数量 carries data, sends the sleep
// command, waits for the channel to fall silent, then removes the wake source and applies it
// again.
TEST_F(Eeprom, APbcuBoardGoesThroughDeepSleepAndTheDefaultSource)
{
    g_EepromTest.powerLossTest.value = "ENABLE";
    g_EepromTest.pbcuFlag.value = "ENABLE";
    SetSignalValue("SarnC_HRLY1", 1);
    SetSignalValue("SarnC_ON", 1);
    EXPECT_TRUE(RunEepromTest(1));
    EXPECT_EQ(">>>EEPROM测试开始...\n    > PBCU EPara运存信息掉电测试\n         判断IO数量通道是否有信息\n"
              "<2>         IO数量通道正常有数据......\n<7>         执行掉电操作......\n         判断是否掉电......\n"
              "<2>         掉电成功......\n<7>         去掉默认唤醒源......\n         默认唤醒源唤醒......\n"
              "<2>         PBCU EPara运存信息掉电测试成功\n<7>",
              console.transcript);
    EXPECT_NE(std::string::npos, Report().find("    > PBCU EPara运存信息掉电测试：\n        判断IO数量通道是否有信息\n"));
    EXPECT_EQ(1, table.Ch("IO数量").sendEnable) << "left requested: the next board's reset stops it";
    EXPECT_EQ(0, table.Ch("休眠控制").sendEnable);
}

// Only EPARA状态 is silent; the board is awake and IO数量 still answers. Without a counter to compare
// with, the item stops before it switches the relay.
TEST_F(Eeprom, ASilentStoreFailsBeforeAnyPowerLoss)
{
    g_EepromTest.powerLossTest.value = "ENABLE";
    answers = false;
    SetSignalValue("SarnC_HRLY1", 1);
    SetSignalValue("SarnC_ON", 1);
    EXPECT_FALSE(RunEepromTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         EPara运存信息读取失败\n<7>"));
    EXPECT_EQ(1u, Value("SarnC_HRLY1")) << "no power loss";
}

}  // namespace
