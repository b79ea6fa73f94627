// The external-communication item against a board that reports its port results on "S_SarnTest".
#include <gtest/gtest.h>

#include "SarnTest/items/externalcommtest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;

namespace {

// Fixture whose board reports three results. 300 does not fit in 8 bits, so the third signal is
// declared U16.
class ExternalComm : public ItemBoardTest {
protected:
    ExternalComm() : ItemBoardTest(RecvChannel("S_SarnTest", {"RS485结果", "LIN结果", "以太网结果:U16"}))
    {
        g_ExternalCommTest.items = {{"RS485结果", 1}, {"LIN结果", 2}, {"以太网结果", 300}};
    }
    void Board(uint64_t now) override
    {
        if (!answers || !Requested("S_SarnTest"))
            return;
        // 0 means not asked yet. The delay is counted from the first request, not from the start
        // of the clock.
        if (firstAt == 0)
            firstAt = now;
        // With the default delay of 0 this is true at once, so linFirst matters only when a test
        // sets a delay.
        const bool late = now - firstAt >= lateAfterMs;
        Set("RS485结果", 1);
        Set("LIN结果", late ? 2 : linFirst);
        Set("以太网结果", 300);
        Receive("S_SarnTest");
        // Done after the reception, so the channel has arrived but this one signal cannot be read.
        if (unreadable)
            table.Sig("LIN结果").valid = 0;
    }
    bool answers = true;
    bool unreadable = false;
    uint32_t linFirst = 2;
    uint64_t firstAt = 0;
    uint64_t lateAfterMs = 0;
};

TEST_F(ExternalComm, EveryConfiguredSignalMatchesThePlan)
{
    EXPECT_TRUE(RunExternalCommTest(1));
    EXPECT_EQ(">>>外部通讯测试开始...\n<2>RS485结果: 1\nLIN结果: 2\n以太网结果: 300\n         外部通讯测试成功\n<7>",
              console.transcript);
    EXPECT_EQ("\n\n>>>外部通讯测试:\n        测试依据: 相应测试结果和配置的相等\n"
              "RS485结果: 1\nLIN结果: 2\n以太网结果: 300\n        测试结果: 外部通讯测试成功\n",
              Report());
    EXPECT_EQ(0, table.Ch("S_SarnTest").sendEnable);
}

// LIN结果 reads 9 for 1200 ms and then 2. The item keeps polling after a wrong value, and the change
// comes well within its waiting time.
TEST_F(ExternalComm, AWrongValueThatTurnsRightAPollLaterPasses)
{
    linFirst = 9;
    lateAfterMs = 1200;
    EXPECT_TRUE(RunExternalCommTest(1));
    EXPECT_EQ(std::string::npos, Report().find("LIN结果: 9")) << "only the passing text is reported";
}

// The text ends with the first signal that fails, so 以太网结果 is missing in each case. A silent
// channel gives no signal text at all.
TEST_F(ExternalComm, FailuresShowTheSignalsUpToTheFirstDifference)
{
    const struct {
        bool answers;
        bool unreadable;
        uint32_t lin;
        const char* text;
    } cases[] = {
        {true, false, 5, "RS485结果: 1\nLIN结果: 5\n"},
        {true, true, 2, "RS485结果: 1\nLIN结果: 无法读取\n"},  // never the last value read
        {false, false, 2, ""},
    };
    for (const auto& c : cases) {
        answers = c.answers;
        unreadable = c.unreadable;
        linFirst = c.lin;
        // Far longer than the item waits, so linFirst holds for the whole run.
        lateAfterMs = 1000000;
        firstAt = 0;
        console.transcript.clear();
        // Removes the previous case's reception, which the silent third case could otherwise take
        // for an answer.
        ClearChannel("S_SarnTest");
        const uint64_t start = Now();
        EXPECT_FALSE(RunExternalCommTest(1));
        const uint64_t took = Now() - start;
        // 22 checks with 21 pauses of 500 ms: at least 10500 ms and less than 11000 ms.
        EXPECT_GE(took, 21u * 500u);
        EXPECT_LT(took, 22u * 500u);
        EXPECT_EQ(std::string(">>>外部通讯测试开始...\n<4>") + c.text + "         外部通讯测试失败\n<7>",
                  console.transcript);
        EXPECT_NE(std::string::npos,
                  Report().find(std::string(c.text) + "        测试结果: 外部通讯测试失败\n"));
    }
}

// With nothing to compare, the arrival of the channel alone decides, and no signal lines are
// printed.
TEST_F(ExternalComm, AnEmptySectionPassesOnceTheChannelArrives)
{
    g_ExternalCommTest.items.clear();
    EXPECT_TRUE(RunExternalCommTest(1));
    EXPECT_EQ(">>>外部通讯测试开始...\n<2>         外部通讯测试成功\n<7>", console.transcript);
}

}  // namespace
