// The RTC and SPI self-test items against a board that reports its self-test results when asked.
#include <gtest/gtest.h>

#include "SarnTest/items/rtcspitest.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;

namespace {

// Checks how the RTC and SPI items judge a self-test result, a silent board and missing names. The
// constructor builds the channel table and names the channels and signals the items look up; Board
// then writes result to both signals and answers both channels, or does nothing when answers is
// false. The items run through RunRtcTest and RunSpiTest, and CheckSpiSelfTest is called directly
// where a halt is expected.
class SelfTest : public ItemBoardTest {
protected:
    SelfTest() : ItemBoardTest(RecvChannel("RTC状态", {"RTC结果"}) + RecvChannel("SPI状态", {"SPI结果", "SPI其他"}))
    {
        g_ChannelRoles.entries[ROLE_RTC_STATUS].value = "RTC状态";
        g_ChannelRoles.entries[ROLE_SPI_STATUS].value = "SPI状态";
        g_RtcTest.selfTestSignal.value = "RTC结果";
        g_SpiTest.selfTestSignal.value = "SPI结果";
    }
    void Board(uint64_t) override
    {
        if (!answers)
            return;
        Set("RTC结果", result);
        Set("SPI结果", result);
        Answer("RTC状态");
        Answer("SPI状态");
    }
    bool answers = true;
    uint32_t result = 1;
};

struct ResultCase {
    uint32_t value;
    bool passes;
    const char* rtcConsole;
    const char* rtcReport;
};

// 2 has to fail just like 0, so a nonzero value is not enough to pass.
TEST_F(SelfTest, TheResultMustBeOne)
{
    const ResultCase cases[] = {
        {1, true, "<2>         RTC测试通过\n<7>", "        测试结果： RTC测试通过\n"},
        {2, false, "<4>         RTC检测失败\n<7>", "        测试结果： RTC检测失败\n"},
        {0, false, "<4>         RTC检测失败\n<7>", "        测试结果： RTC检测失败\n"},
    };
    for (const ResultCase& c : cases) {
        result = c.value;
        console.transcript.clear();
        EXPECT_EQ(c.passes, RunRtcTest(1)) << c.value;
        EXPECT_EQ(std::string(">>>RTC检测开始...\n") + c.rtcConsole, console.transcript);
        // A receipt left over here could let the next case judge the previous answer.
        EXPECT_EQ(0, table.Ch("RTC状态").sendEnable) << "no longer requested";
        EXPECT_EQ(0, table.Ch("RTC状态").valid) << "cleared";
        EXPECT_EQ(c.passes, RunSpiTest(2)) << c.value;
    }
    // The first case passes, so the report up to the SPI heading must be a complete passing RTC
    // section.
    EXPECT_EQ("\n\n>>>RTC检测:\n        测试依据： 被测板RTC时钟正常，自检成功\n        测试结果： RTC测试通过\n",
              Report().substr(0, Report().find("\n\n>>>SpiFlash")));
    EXPECT_NE(std::string::npos, Report().find("        测试结果： SpiFlash检测失败\n"));
}

// 22 checks have 21 pauses of 500 ms between them: at least 10,500 ms, and less than the 11,000 ms
// that a further pause would reach.
TEST_F(SelfTest, ASilentBoardFailsAfterTwentyTwoChecks)
{
    answers = false;
    const uint64_t start = Now();
    EXPECT_FALSE(RunRtcTest(1));
    const uint64_t took = Now() - start;
    EXPECT_GE(took, 21u * 500u);
    EXPECT_LT(took, 22u * 500u);
    EXPECT_EQ(">>>RTC检测开始...\n<4>         RTC数据读取失败\n<7>", console.transcript);
    EXPECT_NE(std::string::npos, Report().find("        测试结果： RTC数据读取失败\n"));
}

// Fails the item but does not halt it, unlike the SPI check below, although the channel itself is
// answered.
TEST_F(SelfTest, AMissingRtcResultSignalFailsTheBoard)
{
    g_RtcTest.selfTestSignal.value = "无此信号";
    EXPECT_FALSE(RunRtcTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("RTC检测失败"));
}

TEST_F(SelfTest, TheSpiCheckHaltsOnAMissingChannelOrResultSignal)
{
    const struct {
        const char* channel;
        const char* signal;
        const char* message;
    } cases[] = {
        {"无此通道", "SPI结果", "“无此通道”通道查找失败,请检查配置文件\n"},
        {"SPI状态", "无此信号", "“无此信号”通道查找失败,请检查配置文件\n"},
    };
    for (const auto& c : cases) {
        console.transcript.clear();
        // While this lives, a halt surfaces as a Halted exception; each case gets its own.
        HaltCatcher halt;
        EXPECT_THROW(CheckSpiSelfTest(c.channel, c.signal, "SpiFlash"), Halted);
        EXPECT_EQ(std::string("<4>") + c.message, console.transcript);
        EXPECT_NE(std::string::npos, Report().find(c.message));
    }
}

}  // namespace
