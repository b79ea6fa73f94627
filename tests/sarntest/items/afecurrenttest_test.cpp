// The AFE current item against the fake fixture with two ammeters and a board that draws its working
// currents until its default wake-up source goes off and its sleep currents some time after.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "SarnTest/items/afecurrenttest.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testitems.h"
#include "SarnTest/testplanhv.h"
#include "SarnTest/testplanitems.h"
#include "SarnTest/tickclock.h"
#include "tests/sarntest/fakefixture.h"

using enginetest::ChannelLine;
using enginetest::SignalLine;
using namespace sarntest;

namespace {

// The complete fixture, one without the ammeter channel, and one whose first current has a
// different name.
enum AmmeterLayout { AMMETERS, NO_AMMETER_CHANNEL, NO_FIRST_CURRENT };

std::string AfeConfig(AmmeterLayout layout)
{
    std::string c = FixtureConfig();
    if (layout != NO_AMMETER_CHANNEL) {
        c += ChannelLine("UCS采集电流表信息", "18FF0403", 0x33, "18FE0403", "RECV", 1000, "S");
        // For the last layout just the name changes, so the second current keeps its place in the
        // channel.
        c += SignalLine(layout == NO_FIRST_CURRENT ? "UCSS_CA_CURX" : "UCSS_CA_CUR1", "INT32", "", 32) +
             SignalLine("UCSS_CA_CUR2", "INT32", "", 32) + "@end\r\n";
    }
    // Puts a signal that is not received right behind the ammeter currents; the test with three
    // top cells reads it as its third index.
    c += ChannelLine("CUCS采集电流表信息", "18FF0110", 0x0A, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("cucs", "UINT8", "", 8) + "@end\r\n";
    return c;
}

// The board seen through the ammeters: working currents while SarnC_ON is on, sleep currents from
// `sleepAfter` tick reads (10 ms each) after it went off (never: -1). `received` false: no reading arrives.
struct Board {
    SharedTable* table = nullptr;
    bool received = true;
    int32_t work[2] = {300, 310};
    int32_t sleep[2] = {20, 25};
    // Counted in tick reads from the moment the source is seen off; 0 means asleep in that same
    // read.
    long sleepAfter = 0;
    // The read at which the source was first seen off, or -1 while that has not happened.
    long offAt = -1;
    long reads = 0;
    // The tick sources are plain functions without an object, so they reach the board through this
    // pointer.
    static Board* current;

    void Step()
    {
        ++reads;
        // The ammeters answer once their channel is being sent, so code that does not enable it
        // sees no readings.
        if (!received || !table->Ch("UCS采集电流表信息").sendEnable)
            return;
        bool on = table->Sig("SarnC_ON").value != 0;
        // Just the first read with the source off is kept, otherwise the delay would start again
        // with every read.
        if (!on && offAt < 0)
            offAt = reads;
        bool asleep = !on && sleepAfter >= 0 && reads - offAt >= sleepAfter;
        for (int a = 0; a < 2; ++a) {
            // Looked up by name on each read because one layout has no first current.
            int s = table->pelloran.FindSignal(a == 0 ? "UCSS_CA_CUR1" : "UCSS_CA_CUR2");
            if (s < 0)
                continue;
            // Signals hold unsigned 32-bit values; the cast keeps the bits of a negative current,
            // which one test uses.
            table->pelloran.signals[s].value = (uint32_t)(asleep ? sleep[a] : work[a]);
            table->pelloran.signals[s].valid = 1;
        }
        table->Ch("UCS采集电流表信息").valid = 1;
    }
    // Goes through the 64-bit source so that a read of either clock moves the board on by one
    // step.
    static uint32_t Tick32() { return (uint32_t)Tick64(); }
    static uint64_t Tick64()
    {
        // The board moves before the time is returned, so code that waits by reading the clock
        // finds new values after its wait.
        if (current)
            current->Step();
        return FakeFixture::Tick64();
    }
};
Board* Board::current = nullptr;

class Afe : public ::testing::Test {
protected:
    explicit Afe(AmmeterLayout layout = AMMETERS) : table(AfeConfig(layout)), fixture(table)
    {
        // The configuration is global, so values left by an earlier test must go before this one
        // sets its own.
        Reset();
        g_WakeupTest.defaultWakeSource.value = "SarnC_ON";
        g_AfeCurrentTest.present = 1;
        // The default board draws 300 and 310, inside 100 to 500, and sleeps at 20 and 25, inside
        // 0 to 50 and 5 apart where 10 are allowed.
        g_AfeCurrentTest.workMin = 100;
        g_AfeCurrentTest.workMax = 500;
        g_AfeCurrentTest.sleepMin = 0;
        g_AfeCurrentTest.sleepMax = 50;
        g_AfeCurrentTest.sleepDeviation = 10;
        g_AfeCurrentTest.topCellCount = 2;
        table.Sig("SarnC_ON").value = 1;
        table.Sig("SarnC_ON").valid = 1;
        board.table = &table;
        Board::current = &board;
        // Comes last because from here on a clock read runs the board, which needs its table
        // pointer.
        SetTickSources(&Board::Tick32, &Board::Tick64);
    }
    ~Afe() override
    {
        // The board is destroyed after this body, so a later clock read must not find it here.
        Board::current = nullptr;
        Reset();
    }
    static void Reset()
    {
        g_WakeupTest = WakeupTestConfig();
        g_AfeCurrentTest = AfeCurrentTestConfig();
    }
    // Prepares another run within the same test. Without the reset of offAt the board would count
    // its sleep delay from the previous run, and old currents would pass for new readings.
    void Again()
    {
        console.transcript.clear();
        board.offAt = -1;
        table.Sig("SarnC_ON").value = 1;
        table.Sig("UCSS_CA_CUR2").valid = 0;
        table.Sig("UCSS_CA_CUR2").value = 0;
        if (table.pelloran.FindSignal("UCSS_CA_CUR1") >= 0) {
            table.Sig("UCSS_CA_CUR1").valid = 0;
            table.Sig("UCSS_CA_CUR1").value = 0;
        }
    }
    // The console from the sleep step on, without the countdown.
    std::string SleepPart()
    {
        const std::string& t = console.transcript;
        // The result is empty if the sleep step was not reached.
        size_t at = t.find(kCountdownStart);
        if (at == std::string::npos)
            return "";
        at += strlen(kCountdownStart);
        // The countdown rewrites itself with backspaces and no line break, so the first break
        // after its start begins the results.
        size_t end = t.find('\n', at);
        return end == std::string::npos ? "" : t.substr(end);
    }

    static constexpr const char* kCountdownStart = "<11>      剩余超时时间(s): 80<7>";
    // The fixture is built from the table, so the table has to be declared, and thereby
    // constructed, first.
    SharedTable table;
    FakeFixture fixture;
    Board board;
    ConsoleRecorder console;
};

const char kHead[] = "<11>>>>AFE电流采样检测...\n<7>";
// Holds for the default board, whose working currents are 300 and 310.
const char kWorkPass[] =
    "<2>      AFE-1工作电流: 300 uA\n<7><2>      AFE-2工作电流: 310 uA\n<7><2>      AFE工作电流检测通过\n<7>";
const char kSleepIntro[] = "      控制板子进入休眠.....\n      判断每个AFE的电流\n";
const char kSleepPass[] =
    "\n<2>      AFE-1休眠电流: 20 uA\n<7><2>      AFE-2休眠电流: 25 uA\n<7><2>      AFE休眠电流检测通过\n<7>";

TEST_F(Afe, APassingBoardInBothModes)
{
    for (int mode : {1, 2}) {
        Again();
        // 30 reads are 300 ms, less than one pause of 500 ms. The first poll still sees the
        // working currents and the second passes, so the countdown is rewritten exactly once.
        board.sleepAfter = 30;  // asleep after the first pause
        EXPECT_TRUE(RunAfeCurrentTest(mode)) << mode;
        EXPECT_EQ(std::string(kHead) + kWorkPass + kSleepIntro + kCountdownStart + "\b\b\b\b80" + kSleepPass,
                  console.transcript);
        EXPECT_EQ(0u, table.Sig("SarnC_ON").value) << "the wake-up source is left off";
        EXPECT_EQ(1, table.Ch("UCS采集电流表信息").sendEnable);
    }
}

TEST_F(Afe, TheReportHoldsTheLinesWithoutTheCountdown)
{
    enginetest::TempDir dir;
    std::string path = dir.File("r.txt");
    ReportFile = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, ReportFile);
    // Long enough for the console countdown to be rewritten several times, none of which may reach
    // the report.
    board.sleepAfter = 200;
    EXPECT_TRUE(RunAfeCurrentTest(1));
    fclose(ReportFile);
    // Cleared so that later output is not written to the closed file; closing it before the
    // comparison brings buffered text to disk.
    ReportFile = nullptr;
    EXPECT_EQ(">>>AFE电流采样检测...\r\n      AFE-1工作电流: 300 uA\r\n      AFE-2工作电流: 310 uA\r\n"
              "      AFE工作电流检测通过\r\n      控制板子进入休眠.....\r\n      判断每个AFE的电流\r\n"
              "      AFE-1休眠电流: 20 uA\r\n      AFE-2休眠电流: 25 uA\r\n      AFE休眠电流检测通过\r\n",
              ReadText(path));
}

TEST_F(Afe, TheCountdownCountsDownOnOneLine)
{
    board.sleepAfter = 200;  // about four pauses
    EXPECT_TRUE(RunAfeCurrentTest(1));
    // Two pauses make one second and the fraction is dropped: 80, 79.5, 79 and 78.5 show as 80,
    // 79, 79 and 78. The four backspaces go back over the old number.
    EXPECT_NE(std::string::npos, console.transcript.find("\b\b\b\b80\b\b\b\b79\b\b\b\b79\b\b\b\b78"));
}

struct WorkCase {
    int32_t a1, a2;
    bool received;
    bool pass;
    int32_t reported;  // the first current outside the window
};

// If one current is outside the window, both lines are printed in the failure colour, and the
// summary names the first one outside by index, not the one furthest off. The item then ends
// without the sleep step.
TEST_F(Afe, WorkingCurrentsAgainstTheWindowEdges)
{
    const WorkCase cases[] = {
        {100, 500, true, true, 0},    // both edges pass
        {99, 300, true, false, 99},   // one below
        {300, 501, true, false, 501},
        {600, 50, true, false, 600},  // the first found outside is reported
        {0, 0, false, false, 0},      // never received: reads 0, outside
    };
    for (const WorkCase& c : cases) {
        Again();
        board.work[0] = c.a1;
        board.work[1] = c.a2;
        board.received = c.received;
        board.sleep[0] = board.sleep[1] = 20;
        EXPECT_EQ(c.pass, RunAfeCurrentTest(1)) << c.a1 << " " << c.a2;
        if (c.pass)
            continue;
        std::string expected = std::string(kHead) + "<4>      AFE-1工作电流: " + std::to_string(c.a1) +
                               " uA\n<7><4>      AFE-2工作电流: " + std::to_string(c.a2) +
                               " uA\n<7><4>      AFE工作电流检测不通过,电流: " + std::to_string(c.reported) +
                               " 不在允许范围内\n<7>";
        EXPECT_EQ(expected, console.transcript);
        EXPECT_EQ(1u, table.Sig("SarnC_ON").value) << "the board is not sent to sleep";
    }
}

// A silent ammeter reads as 0, which cannot be told from a measured 0, so it passes both windows
// here.
TEST_F(Afe, AnAmmeterNeverReceivedPassesWhenZeroIsInTheWindow)
{
    board.received = false;
    g_AfeCurrentTest.workMin = 0;
    EXPECT_TRUE(RunAfeCurrentTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("AFE-1休眠电流: 0 uA"));
}

// The two sleep currents, the delay before they appear, and the expected console end.
struct SleepCase {
    int32_t s1, s2;
    long sleepAfter;
    bool pass;
    const char* tail;  // the console after the countdown
};

// Two conditions must hold together: every current in the window and the spread within 10. 0 and
// 10 just pass, 20 and 31 are 11 apart, and 51 and 45 are close enough but 51 exceeds the limit of
// 50. If the time runs out, the last currents read are reported.
TEST_F(Afe, SleepCurrentsWindowSpreadAndTimeLimit)
{
    const SleepCase cases[] = {
        {0, 10, 0, true, "\n<2>      AFE-1休眠电流: 0 uA\n<7><2>      AFE-2休眠电流: 10 uA\n<7><2>      AFE休眠电流检测通过\n<7>"},
        {40, 50, 0, true, "\n<2>      AFE-1休眠电流: 40 uA\n<7><2>      AFE-2休眠电流: 50 uA\n<7><2>      AFE休眠电流检测通过\n<7>"},
        {20, 31, 0, false,
         "\n<4>      AFE-1休眠电流: 20 uA\n<7><4>      AFE-2休眠电流: 31 uA\n<7>"
         "<4>      AFE休眠电流检测不通过,电流值或电流偏差不在允许范围: 最大值: 31 最小值: 20\n<7>"},
        {51, 45, 0, false,
         "\n<4>      AFE-1休眠电流: 51 uA\n<7><4>      AFE-2休眠电流: 45 uA\n<7>"
         "<4>      AFE休眠电流检测不通过,电流值或电流偏差不在允许范围: 最大值: 51 最小值: 45\n<7>"},
        // Asleep just inside the 80 s (161 pauses, about 8200 tick reads) and just after them.
        {20, 25, 7900, true, "\n<2>      AFE-1休眠电流: 20 uA\n<7><2>      AFE-2休眠电流: 25 uA\n<7><2>      AFE休眠电流检测通过\n<7>"},
        {20, 25, 8600, false,
         "\n<4>      AFE-1休眠电流: 300 uA\n<7><4>      AFE-2休眠电流: 310 uA\n<7>"
         "<4>      AFE休眠电流检测不通过,电流值或电流偏差不在允许范围: 最大值: 310 最小值: 300\n<7>"},
    };
    for (const SleepCase& c : cases) {
        Again();
        board.sleep[0] = c.s1;
        board.sleep[1] = c.s2;
        board.sleepAfter = c.sleepAfter;
        EXPECT_EQ(c.pass, RunAfeCurrentTest(1)) << c.s1 << " " << c.s2 << " " << c.sleepAfter;
        EXPECT_EQ(c.tail, SleepPart()) << c.s1 << " " << c.s2 << " " << c.sleepAfter;
    }
}

// The display shows 80 once and each number from 79 to 0 twice, which are the 161 pauses. It ends
// at 00 and must not turn negative.
TEST_F(Afe, AFailedSleepEndsAfterTheWholeCountdown)
{
    board.sleepAfter = -1;
    EXPECT_FALSE(RunAfeCurrentTest(1));
    const std::string& t = console.transcript;
    EXPECT_NE(std::string::npos, t.find("\b\b\b\b01\b\b\b\b00\b\b\b\b00\n"));
    EXPECT_EQ(std::string::npos, t.find("\b\b\b\b-"));
}

TEST_F(Afe, FarApartSleepCurrentsDoNotWrapIntoASmallSpread)
{
    // The widest possible window leaves the spread as the one condition that can fail.
    g_AfeCurrentTest.sleepMin = INT_MIN;
    g_AfeCurrentTest.sleepMax = INT_MAX;
    g_AfeCurrentTest.sleepDeviation = 5;  // the working currents (10 apart) do not pass at the first poll
    // The difference is 4000000000; in 32 signed bits it would become -294967296, which is below
    // the allowed 5 and would pass.
    board.sleep[0] = 2000000000;
    board.sleep[1] = -2000000000;
    EXPECT_FALSE(RunAfeCurrentTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("最大值: 2000000000 最小值: -2000000000\n"));
}

// With no cells to judge both parts pass, whatever the board draws. The expected text has no
// backspaces, so the sleep step ends before its first pause.
TEST_F(Afe, NoTopCellsPassesBothPartsAtTheFirstPoll)
{
    g_AfeCurrentTest.topCellCount = 0;
    board.work[0] = board.sleep[0] = 99999;
    board.sleepAfter = -1;
    EXPECT_TRUE(RunAfeCurrentTest(1));
    EXPECT_EQ(std::string(kHead) + "<2>      AFE工作电流检测通过\n<7>" + kSleepIntro + kCountdownStart +
                  "\n<2>      AFE休眠电流检测通过\n<7>",
              console.transcript);
}

// The heading is printed before the check for the section, and the item returns false instead of
// halting.
TEST_F(Afe, WithoutTheSectionTheItemFails)
{
    g_AfeCurrentTest.present = 0;
    EXPECT_FALSE(RunAfeCurrentTest(1));
    EXPECT_EQ(std::string(kHead) + "<4>      ini文件未配置AFE电流采样检测\n<7>", console.transcript);
}

class AfeNoAmmeter : public Afe {
protected:
    AfeNoAmmeter() : Afe(NO_AMMETER_CHANNEL) {}
};

TEST_F(AfeNoAmmeter, AMissingAmmeterChannelFails)
{
    EXPECT_FALSE(RunAfeCurrentTest(2));
    EXPECT_EQ(std::string(kHead) + "<4>      配置文件没有找到: UCS采集电流表信息\n<7>", console.transcript);
}

class AfeNoFirstCurrent : public Afe {
protected:
    AfeNoFirstCurrent() : Afe(NO_FIRST_CURRENT) {}
};

// The name is looked up before any current is read. The item ends there, so the wake-up source
// must still be on.
TEST_F(AfeNoFirstCurrent, AMissingFirstAmmeterSignalFailsInsteadOfReadingAnyIndex)
{
    EXPECT_FALSE(RunAfeCurrentTest(1));
    EXPECT_EQ(std::string(kHead) + "<4>      配置文件没有找到: UCSS_CA_CUR1\n<7>", console.transcript);
    EXPECT_EQ(1u, table.Sig("SarnC_ON").value);
}

TEST_F(Afe, AnAmmeterIndexWithoutAReceivedValueReadsZero)
{
    g_AfeCurrentTest.topCellCount = 3;  // the third index is the next channel's signal, never received
    // Lets the 0 of the signal without a reading lie inside the working window.
    g_AfeCurrentTest.workMin = 0;
    EXPECT_TRUE(RunAfeCurrentTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("AFE-3工作电流: 0 uA"));
}

TEST(AfeItem, IsInTheItemTable)
{
    // Without this flag a table that lacks the item would pass, as the loop would compare nothing.
    bool found = false;
    for (size_t i = 0; i < kTestItemTableSize; ++i) {
        if (kTestItemTable[i].item == ITEM_AFE_CURRENT) {
            EXPECT_EQ(&RunAfeCurrentTest, kTestItemTable[i].run);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
