// The high-voltage interlock item against the shared table, with a board that reports its interlock
// measurements on "PWM状态" while the channel is requested: one pair of values with the fixture's
// interlock relay closed, another with it open.
#include <gtest/gtest.h>

#include <string>

#include "SarnTest/items/hviltest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/tickclock.h"
#include "tests/sarntest/items/boardhook.h"

using namespace sarntest;

namespace {

struct Loop {
    uint32_t period;
    uint32_t highTime;
};

// Plays the board through a callback that answers with one of two value pairs, chosen by the
// fixture's interlock relay. Tests change the pairs or silence the board before they call Run.
class HvilTest : public ::testing::Test {
protected:
    HvilTest()
        : table(It2Config()), fixture(table), board([this](uint64_t now) { Board(now); })
    {
    }

    void Board(uint64_t now)
    {
        // Without a request the signals keep their earlier values, as on a board that is not being
        // polled.
        if (!answer || !table.Ch("PWM状态").sendEnable)
            return;
        const Loop& loop = table.Sig("SarnC_HRLY2").value == 1 ? closed : open;
        // Keeps the time of the first sighting; later calls with the relay closed leave it alone.
        // A value of 0 means not seen yet.
        if (table.Sig("SarnC_HRLY2").value == 1)
            relayClosedAt = relayClosedAt ? relayClosedAt : now;
        table.Sig("S_HVIL_IN周期时间").value = loop.period;
        table.Sig("S_HVIL_IN周期时间").valid = 1;
        table.Sig("S_HVIL_IN高电平时间").value = loop.highTime;
        table.Sig("S_HVIL_IN高电平时间").valid = 1;
        table.Ch("PWM状态").valid = 1;
    }

    bool Run(int mode = 1)
    {
        bool result = RunHvilTest(mode);
        // The end time is taken right after the item returns, so the duration checks do not
        // include the assertions.
        endedAt = TickCount64();
        return result;
    }

    // Members are built in this order: the table has to exist before the fixture that is
    // constructed from it, and it is destroyed after the fixture and the hook.
    SharedTable table;
    FakeFixture fixture;
    BoardHook board;
    ConsoleRecorder console;
    ReportCapture report;
    bool answer = true;
    // The defaults pass: 1200 and 450 lie inside the closed windows 900..1500 and 300..600, and
    // the open pair is the exact 0xFFFF and 0 the item expects.
    Loop closed{1200, 450};
    Loop open{0xFFFF, 0};
    uint64_t relayClosedAt = 0;
    uint64_t endedAt = 0;
};

TEST_F(HvilTest, BothLoopsInTheirWindowsPassWithTheSameLinesInBothModes)
{
    // The second pass starts with the relay open, as the first one left it, and must still print
    // the same lines.
    for (int mode : {1, 2}) {
        console.transcript.clear();
        EXPECT_TRUE(Run(mode)) << mode;
        EXPECT_EQ("<11>>>>高压互锁测试开始...\n<7>"
                  "<2>         互锁检测成功, 周期: 1200 高电平时间: 450\n<7>"
                  "        断开高压互锁继电器\n"
                  "<2>         互锁检测成功, 周期: 65535 高电平时间: 0\n<7>",
                  console.transcript);
        EXPECT_EQ(0u, table.Sig("SarnC_HRLY2").value) << "relay left open";
        EXPECT_EQ(0, table.Ch("PWM状态").sendEnable);
        EXPECT_EQ(1, table.Ch("SarnC_IOOut").sendEnable);
    }
    const std::string once = ">>>高压互锁测试开始...\n"
                             "         互锁检测成功, 周期: 1200 高电平时间: 450\n"
                             "        断开高压互锁继电器\n"
                             "         互锁检测成功, 周期: 65535 高电平时间: 0\n";
    // The console is cleared between the passes but the report is not, hence the text twice.
    EXPECT_EQ(once + once, report.Text());
}

// openPasses matters only when closedPasses is true, because a failed closed loop ends the item
// before the open loop is measured.
struct WindowCase {
    Loop closed;
    Loop open;
    bool closedPasses;
    bool openPasses;
};

class HvilWindows : public HvilTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(HvilWindows, WindowEdgesAreInclusiveAndTheOpenLoopMustBeExact)
{
    const WindowCase& c = GetParam();
    closed = c.closed;
    open = c.open;
    EXPECT_EQ(c.closedPasses && c.openPasses, Run());

    char closedLine[128];
    snprintf(closedLine, sizeof closedLine, "         互锁检测%s, 周期: %u 高电平时间: %u\n",
             c.closedPasses ? "成功" : "失败", c.closed.period, c.closed.highTime);
    std::string expected = ">>>高压互锁测试开始...\n" + std::string(closedLine);
    // The expected text stops after the first line when the closed loop fails: no relay message
    // and no second measurement.
    if (c.closedPasses) {
        char openLine[128];
        snprintf(openLine, sizeof openLine, "         互锁检测%s, 周期: %u 高电平时间: %u\n",
                 c.openPasses ? "成功" : "失败", c.open.period, c.open.highTime);
        expected += "        断开高压互锁继电器\n" + std::string(openLine);
    }
    EXPECT_EQ(expected, report.Text());
    EXPECT_EQ(0u, table.Sig("SarnC_HRLY2").value);
    EXPECT_EQ(0, table.Ch("PWM状态").sendEnable);
}

// The first two cases sit on both upper and both lower limits. The next four go one step past a
// single limit each: 1501, 601, 899, 299. The last three keep a good closed loop and spoil the
// open one, finally with a loop that still shows its closed values.
INSTANTIATE_TEST_SUITE_P(Edges, HvilWindows,
                         ::testing::Values(WindowCase{{1500, 600}, {0xFFFF, 0}, true, true},
                                           WindowCase{{900, 300}, {0xFFFF, 0}, true, true},
                                           WindowCase{{1501, 450}, {0xFFFF, 0}, false, false},
                                           WindowCase{{1200, 601}, {0xFFFF, 0}, false, false},
                                           WindowCase{{899, 450}, {0xFFFF, 0}, false, false},
                                           WindowCase{{1200, 299}, {0xFFFF, 0}, false, false},
                                           WindowCase{{1200, 450}, {0xFFFF, 1}, true, false},
                                           WindowCase{{1200, 450}, {0xFFFE, 0}, true, false},
                                           WindowCase{{1200, 450}, {1200, 450}, true, false}));

TEST_F(HvilTest, AClosedLoopTimeOutGivesUpAfter22ChecksAndSkipsTheOpenLoop)
{
    // A period of 1501 is one above the limit and stays there, so the poll runs to its end. 22
    // checks have 21 waits of 500 between them, which places the duration from 10500 up to, but
    // not including, 11000.
    closed = {1501, 450};
    uint64_t start = TickCount64();
    EXPECT_FALSE(Run());
    uint64_t elapsed = endedAt - start;
    EXPECT_GE(elapsed, 21u * 500u);
    EXPECT_LT(elapsed, 22u * 500u);
    EXPECT_EQ("<11>>>>高压互锁测试开始...\n<7>"
              "<4>         互锁检测失败, 周期: 1501 高电平时间: 450\n<7>",
              console.transcript);
}

TEST_F(HvilTest, ASilentBoardFailsWithZeroValues)
{
    // Board returns before it writes anything, so the failure line prints the zeros the signals
    // started with.
    answer = false;
    EXPECT_FALSE(Run());
    EXPECT_EQ(">>>高压互锁测试开始...\n         互锁检测失败, 周期: 0 高电平时间: 0\n", report.Text());
    EXPECT_EQ(0, table.Ch("PWM状态").sendEnable);
}

TEST_F(HvilTest, AMeasurementThatArrivesLateStillPasses)
{
    // The board reports only after 8 s of the closed loop: the poll is still running.
    answer = false;
    BoardHook late([this](uint64_t now) {
        if (!table.Ch("PWM状态").sendEnable)
            return;
        // Board does not reach its own time stamp while answer is false, so the start is recorded
        // here, at the first call that finds the channel requested.
        if (!relayClosedAt)
            relayClosedAt = now;
        // 8000 is below the 10500 that the time-out test measures as the least, so the values
        // arrive while checks remain. The start no longer moves, so the board also answers for the
        // open loop.
        answer = now - relayClosedAt >= 8000;
        Board(now);
    });
    EXPECT_TRUE(Run());
}

}  // namespace
