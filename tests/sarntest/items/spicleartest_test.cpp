// The SPI-flash clearing item against a board that erases when "清除历史数据" is sent: version 1 reports
// 2 while erasing and 0 after `eraseMs`, version 2 reports 3 when done.
#include <gtest/gtest.h>

#include "SarnTest/items/spicleartest.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;

namespace {

// Checks both versions of the flash-clearing item: its timing, its texts and its verdict. The
// item's request starts the board's erase; Board remembers that moment in startedAt and from then
// on reports a state worked out from the time passed, which the item judges. Tests choose the
// board's behaviour through eraseMs, firstState, version2 and answers. A test that runs the item
// again first sets startedAt back to 0, or the new run would meet an erase already under way or
// finished.
class SpiClear : public ItemBoardTest {
protected:
    SpiClear() : ItemBoardTest(RecvChannel("SPI清除", {"芯片擦除状态"}) + SendChannel("清除历史数据", {"clr"}))
    {
        g_ChannelRoles.entries[ROLE_SPI_CLEAR].value = "SPI清除";
    }
    void Board(uint64_t now) override
    {
        // Latched at the first request, so the erase goes on after the request is withdrawn. 0
        // stands for not started, which needs a clock that is past 0 by then.
        if (Requested("清除历史数据") && startedAt == 0)
            startedAt = now;
        if (startedAt == 0 || !answers)
            return;
        const bool done = now - startedAt >= eraseMs;
        uint32_t state = firstState;
        // An erase in progress moves on to the finished value; a firstState of 0 is reported
        // unchanged.
        if (state == 2 && done)
            state = version2 ? 3 : 0;
        Set("芯片擦除状态", state);
        Answer("SPI清除");
    }
    uint64_t startedAt = 0;
    uint64_t eraseMs = 20000;
    uint32_t firstState = 2;
    bool version2 = false;
    bool answers = true;
};

TEST_F(SpiClear, VersionOneWaitsOneHundredSecondsAndExpectsZero)
{
    const uint64_t start = Now();
    EXPECT_TRUE(RunSpiClearTest(1));
    const uint64_t took = Now() - start;
    EXPECT_GE(took, 100000u);
    EXPECT_LT(took, 100000u + 100u * 30u + 1000u);  // the fake clock overshoots a wait by 20 ms
    const std::string& out = console.transcript;
    // Each count is redrawn over the last one: the five backspaces cover a space, the digit, the s
    // and two spaces.
    EXPECT_EQ(0u, out.find(">>>清除SPI FLASH测试...\n        SPI-FLASH模块版本为1...\n        芯片擦除中...\n"
                           "        请等待100秒 : 0s  \b\b\b\b\b 1s  \b\b\b\b\b 2s  "))
        << out;
    EXPECT_NE(std::string::npos, out.find("\b\b\b\b\b99s  \b\b\b\b\b100s  \n        开始检测...\n"
                                          "<2>         SpiFlashClear测试成功\n<7>\n\n"));
    EXPECT_EQ("\n\n>>>清除SPI FLASH测试:\n        测试依据： 被测板的SPI FLASH信息应被完全擦除\n"
              "        测试结果： SpiFlashClear测试成功\n",
              Report());
    EXPECT_EQ(0, table.Ch("清除历史数据").sendEnable);
    EXPECT_EQ(0, table.Ch("SPI清除").sendEnable);
}

TEST_F(SpiClear, VersionOneOutcomes)
{
    // Version 1 has to see 2 first and 0 after the wait. A 0 from the start fails, an erase of 200
    // s outlasts the 100 s wait, and a silent board gets its own message.
    const struct {
        uint32_t firstState;
        uint64_t eraseMs;
        bool answers;
        bool passes;
        const char* line;
    } cases[] = {
        {0, 0, true, false, "<4>         SpiFlashClear检测失败\n<7>"},        // already erased: not erasing
        {2, 200000, true, false, "<4>         SpiFlashClear擦除失败\n<7>"},  // still erasing after 100 s
        {2, 0, false, false, "<4>         SpiFlashClear数据读取失败\n<7>"},
    };
    for (const auto& c : cases) {
        firstState = c.firstState;
        eraseMs = c.eraseMs;
        answers = c.answers;
        startedAt = 0;
        console.transcript.clear();
        EXPECT_EQ(c.passes, RunSpiClearTest(1));
        EXPECT_NE(std::string::npos, console.transcript.find(c.line)) << console.transcript;
    }
}

TEST_F(SpiClear, OnlyTheTextTwoSelectsVersionTwo)
{
    for (const char* version : {"1", "02", "", "2 "}) {
        g_SpiClear.flashModuleVersion.value = version;
        console.transcript.clear();
        startedAt = 0;
        firstState = 0;  // a version-1 check fails at once
        EXPECT_FALSE(RunSpiClearTest(1));
        EXPECT_NE(std::string::npos, console.transcript.find("模块版本为1")) << version;
    }
}

TEST_F(SpiClear, VersionTwoPollsUntilThreeOrGivesUpAfterAboutFiftySeconds)
{
    g_SpiClear.flashModuleVersion.value = "2";
    version2 = true;
    // 30 s is inside the polling time, and the 60 s further down outlasts it. 101 pauses of 500 ms
    // make 50,500 ms, with up to 30 ms of overshoot allowed for each.
    eraseMs = 30000;
    EXPECT_TRUE(RunSpiClearTest(1));
    EXPECT_EQ(">>>清除SPI FLASH测试...\n        SPI-FLASH模块版本为2...\n<2>         清除完成\n<7>\n\n",
              console.transcript);
    EXPECT_NE(std::string::npos, Report().find("        测试结果： 清除完成\n"));

    console.transcript.clear();
    startedAt = 0;
    eraseMs = 60000;
    const uint64_t start = Now();
    EXPECT_FALSE(RunSpiClearTest(1));
    const uint64_t took = Now() - start;
    EXPECT_GE(took, 101u * 500u);
    EXPECT_LT(took, 101u * 530u);  // the fake clock overshoots a wait by 20 ms
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         50S内未完成擦除\n<7>"));
}

TEST_F(SpiClear, AMissingChannelOrStateSignalHalts)
{
    HaltCatcher halt;
    // The transcript holds the halt line alone, so EraseSpiFlash has to look up the channel before
    // it prints anything else.
    EXPECT_THROW(EraseSpiFlash("无此通道", "", "SpiFlashClear"), Halted);
    EXPECT_EQ("<4>“无此通道”通道查找失败,请检查配置文件\n", console.transcript);
}

}  // namespace
