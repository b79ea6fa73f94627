// The insulation item against the fixture's level switches and a board that reports the connected
// resistance on its insulation channel while its high voltage is forced on.
#include <gtest/gtest.h>

#include <array>

#include "SarnTest/items/insulationtest.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/hvboard.h"

using namespace sarntest;

namespace {

// Lets the simulated board answer on the insulation channel and fills the item's configuration
// with the levels a test wants to run.
class Insulation : public HvBoardTest {
protected:
    Insulation()
    {
        g_ChannelRoles.entries[ROLE_INSULATION_MEASURE].value = "绝缘信息";
        // Switched on beforehand so that a test can tell whether the item turns the debug channel
        // on again at its end.
        table.Ch("调试命令").sendEnable = 1;
    }
    // Lines "name=positive,negative,max,min,level".
    void Levels(std::initializer_list<std::array<int32_t, 3>> lines)
    {
        // One entry goes into each column per level, which keeps the columns as long as count
        // says.
        ConfigItemList& items = g_InsulationTest.items;
        items.Clear();
        items.count = (uint32_t)lines.size();
        items.texts.assign(2, {});
        items.numbers.assign(3, {});
        // {100, 60, 0} becomes the name R0, maximum 100, minimum 60 and level 0. The two signal
        // names are the same for every level, as the board reports whichever level is connected.
        for (const auto& l : lines) {
            items.names.push_back("R" + std::to_string(l[2]));
            items.texts[0].push_back("正极绝缘");
            items.texts[1].push_back("负极绝缘");
            items.numbers[0].push_back(l[0]);
            items.numbers[1].push_back(l[1]);
            items.numbers[2].push_back(l[2]);
        }
    }
};

TEST_F(Insulation, EveryLevelInItsWindowPasses)
{
    // Each window encloses the board's resistance for that level: 80 in 60..100, 4000 in
    // 3600..4400 and 80000 in 70000..90000.
    Levels({{100, 60, 0}, {4400, 3600, 1}, {90000, 70000, 2}});
    EXPECT_TRUE(RunInsulationTest(1));
    const std::string& out = console.transcript;
    EXPECT_EQ(0u, out.find("\n\n>>>绝缘检测:\n")) << out;
    EXPECT_NE(std::string::npos,
              out.find("<2>         R0+R0- 绝缘检测正常\n<7>         R0+:80K\n         R0-:80K\n")) << out;
    EXPECT_NE(std::string::npos, out.find("<2>         R2+R2- 绝缘检测正常\n<7>         R2+:80000K\n"));
    EXPECT_NE(std::string::npos, out.find("<11>        DTUC_ParaDefaultConfig 和 DTUS_ParaDefaultConfig 通道存在\n<7>"));
    EXPECT_NE(std::string::npos, out.find("<2>        DTUS_bForceOutEnableHighVolt恢复为0\n<7>"));
    const std::string report = Report();
    EXPECT_EQ(0u, report.find("\n\n>>>绝缘检测:\n        测试依据： 被测板能够上报测试工装接入阻值，并在误差允许范围内\n"));
    EXPECT_NE(std::string::npos, report.find("         R1+R1- 绝缘检测正常\n        测试结果: R1+:4000K\n        测试结果: R1-:4000K\n"));
    // A pair left at 0 would keep its level connected, so the switches must be back at 1 after the
    // run.
    for (const char* s : {"SarnC_GPV80K", "SarnC_GNV80K", "SarnC_GPV4M", "SarnC_GNV4M", "SarnC_GPV80M", "SarnC_GNV80M"})
        EXPECT_EQ(1u, Value(s)) << s << " back at rest";
    EXPECT_EQ(1, table.Ch("调试命令").sendEnable) << "sent again at the end";
    EXPECT_EQ(0, table.Ch("一键检测模式").sendEnable);
    EXPECT_EQ(0, table.Ch("绝缘信息").sendEnable);
}

TEST_F(Insulation, ASideOutOfItsWindowTimesOutAfterAboutFortySeconds)
{
    // The offset affects the negative side alone: it reads 80 + 100 = 180, above the maximum of
    // 100, while the positive side stays good at 80.
    negativeOffset = 100;
    Levels({{100, 60, 0}});
    const uint64_t start = Now();
    EXPECT_FALSE(RunInsulationTest(1));
    const uint64_t took = Now() - start;
    // 81 polls of 500 take at least 40500; the upper bound of 44930 allows 30 more per poll and
    // 2000 besides.
    EXPECT_GE(took, 81u * 500u);
    EXPECT_LT(took, 81u * 530u + 2000u);
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         R0+R0- 绝缘检测超时\n<7>         R0+:80K\n         R0-:180K\n"));
    EXPECT_NE(std::string::npos, Report().find("        测试结果: R0+R0- 绝缘检测超时\n"));
}

TEST_F(Insulation, AnUnknownLevelFailsAtOnceAndTheNextLevelStillRuns)
{
    // The switches exist for levels 0 to 2, so 3 has nothing to connect. The run as a whole fails
    // although the second level passes.
    Levels({{100, 60, 3}, {100, 60, 0}});
    EXPECT_FALSE(RunInsulationTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>        没有绝缘等级3测试，请核对配置文件\n<7>"));
    EXPECT_NE(std::string::npos, console.transcript.find("R0+R0- 绝缘检测正常"));
}

TEST_F(Insulation, AForcedOutputThatStaysOnFailsTheLevel)
{
    forcedAnswers = false;
    // The board no longer updates this signal, so it still reads 1 after the item has asked for 0.
    Set("DTUS_bForceOutEnableHighVolt", 1);
    Levels({{100, 60, 0}});
    EXPECT_FALSE(RunInsulationTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>        DTUS_bForceOutEnableHighVolt恢复失败为: 1\n<7>"));
}

TEST_F(Insulation, AMissingInsulationChannelHalts)
{
    // HvConfig declares no channel of this name. The message still shows “绝缘信息”, which is the
    // role's label and not the configured name.
    g_ChannelRoles.entries[ROLE_INSULATION_MEASURE].value = "无此通道";
    Levels({{100, 60, 0}});
    // The catcher has to be in place before the run, since the halt is observed as a Halted
    // exception.
    HaltCatcher halt;
    EXPECT_THROW(RunInsulationTest(1), Halted);
    EXPECT_NE(std::string::npos, console.transcript.find("<4>“绝缘信息”通道查找失败,请检查配置文件\n"));
}

}  // namespace
