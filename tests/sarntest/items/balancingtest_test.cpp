// The balancing item against the fake fixture and a board that runs its balancing self-test when asked.
#include <gtest/gtest.h>

#include <string>

#include "SarnTest/items/balancingtest.h"
#include "SarnTest/report.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testitems.h"
#include "SarnTest/testplan.h"
#include "SarnTest/testplanitems.h"
#include "SarnTest/tickclock.h"
#include "tests/sarntest/fakefixture.h"

using enginetest::ChannelLine;
using enginetest::SignalLine;
using namespace sarntest;

namespace {

std::string U8(const char* name)
{
    return SignalLine(name, "UINT8", "", 8);
}

// The fixture and a board with 10 balancing channels (two bytes per fault kind); `kinds` picks which fault
// runs the configuration holds (bit 0 fault, 1 open, 2 short).
std::string BalancingConfig(int kinds, bool withSampling = true, bool withSelfTest = true)
{
    std::string c = FixtureConfig();
    c += ChannelLine("SarnC_电压控制", "18FF0109", 0x09, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         U8("SarnC_SHUNT_State") + "@end\r\n";
    // Leaving out this channel or the self-test channel gives the configurations on which the item
    // halts.
    if (withSampling)
        c += ChannelLine("采样信息", "18FF0501", 0x41, "18FE0501", "RECV", 1000, "S") + U8("自检完成项目") +
             "@end\r\n";
    if (withSelfTest)
        c += ChannelLine("均衡自检控制", "18FF0502", 0x42, "00000000", "SEND", 100, "S", "L", "DISABLE") +
             U8("bst") + "@end\r\n";
    // Ten one-bit signals stand for the ten balancing channels, so just two bits of each second
    // fault byte have a channel.
    c += ChannelLine("均衡控制", "18FF0503", 0x43, "00000000", "SEND", 100, "S", "L", "DISABLE");
    for (int k = 1; k <= 10; ++k)
        c += SignalLine("bal" + std::to_string(k), "UINT8", "", 1);
    c += "@end\r\n";
    c += ChannelLine("均衡状态", "18FF0504", 0x44, "18FE0504", "RECV", 1000, "S");
    // The first byte of a pair covers channels 1 to 8, the second starts at channel 9.
    const char* names[3][2] = {{"自检错误状态1", "自检错误状态2"},
                               {"均衡开路状态1", "均衡开路状态2"},
                               {"均衡短路状态1", "均衡短路状态2"}};
    for (int k = 0; k < 3; ++k) {
        // 7 includes all three kinds, 2 the open-circuit bytes alone, and 0 none.
        if (kinds & (1 << k))
            c += U8(names[k][0]) + U8(names[k][1]);
    }
    // Gives the status channel a signal even if no kind was chosen.
    c += U8("pad") + "@end\r\n";
    c += ChannelLine("下发控制使能开关", "18FF0505", 0x45, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         U8("issue") + "@end\r\n";
    return c;
}

// The board: once powered and asked for its sampling channel and self-test, the sampling channel is received
// after `validAfter` tick reads and the progress shows `progress` after `completeAfter` more (never: -1).
struct Board {
    SharedTable* table = nullptr;
    // With these defaults the sampling channel is received 3 reads after the start and the
    // progress appears at read 8.
    long validAfter = 3;
    long completeAfter = 5;
    uint32_t progress = 0x08;
    long reads = 0;
    // The read at which both channels were first seen sending; a test sets it back to -1 to make
    // the delays run again.
    long started = -1;
    // These three flags stay set once raised. Some of the states are undone before the item
    // returns, so they could not be checked afterwards.
    bool powerSeen = false;
    bool selfTestSeen = false;
    bool voltageControlSeen = false;
    static Board* current;

    void Step()
    {
        CChannelManager& p = table->pelloran;
        ++reads;
        // Noted before the channel check, because power may be switched on before the self-test is
        // requested.
        if (table->Sig("SarnC_HRLY1").value == 1)
            powerSeen = true;
        // Looked up by name with a test for absence, because two configurations lack one of these
        // channels.
        int sampling = p.FindChannel("采样信息");
        int selfTest = p.FindChannel("均衡自检控制");
        if (sampling < 0 || selfTest < 0 || !p.channels[sampling].sendEnable || !p.channels[selfTest].sendEnable)
            return;
        selfTestSeen = true;
        if (table->Ch("SarnC_电压控制").sendEnable)
            voltageControlSeen = true;
        if (started < 0)
            started = reads;
        long since = reads - started;
        if (validAfter >= 0 && since >= validAfter) {
            p.channels[sampling].valid = 1;
            SignalRecord& s = table->Sig("自检完成项目");
            s.valid = 1;
            // Until this moment the old progress value stays in place, so repeated runs have to
            // clear it first.
            if (completeAfter >= 0 && since >= validAfter + completeAfter)
                s.value = progress;
        }
    }
    static uint32_t Tick32() { return (uint32_t)Tick64(); }
    static uint64_t Tick64()
    {
        // The board is stepped by clock reads, so it advances while the item waits.
        if (current)
            current->Step();
        return FakeFixture::Tick64();
    }
};
Board* Board::current = nullptr;

class Balancing : public ::testing::Test {
protected:
    // The default configuration has all three fault kinds and both channels.
    explicit Balancing(int kinds = 7, bool withSampling = true, bool withSelfTest = true)
        : table(BalancingConfig(kinds, withSampling, withSelfTest)), fixture(table)
    {
        // Clears the global configuration an earlier test may have left, before this test's values
        // are set.
        Reset();
        g_ChannelRoles.entries[ROLE_DEBUG_COMMAND].value = "调试命令";
        g_WakeupTest.defaultWakeSource.value = "SarnC_ON";
        board.table = &table;
        Board::current = &board;
        SetTickSources(&Board::Tick32, &Board::Tick64);
        // Set to sending so that a test can see the item stop it.
        table.Ch("调试命令").sendEnable = 1;
    }
    ~Balancing() override
    {
        // From here on a clock read goes to the fixture alone and does not touch the board, which
        // is about to be destroyed.
        Board::current = nullptr;
        Reset();
    }
    static void Reset()
    {
        g_ChannelRoles = ChannelRoleConfig();
        g_WakeupTest = WakeupTestConfig();
        g_DeviceInfo = DeviceInfoConfig();
    }
    // The value is also marked valid, as if the board had sent it.
    void SetFault(const char* signal, uint32_t value)
    {
        table.Sig(signal).value = value;
        table.Sig(signal).valid = 1;
    }
    // The console without colour changes.
    std::string Plain()
    {
        std::string out;
        const std::string& t = console.transcript;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '<') {
                size_t end = t.find('>', i);
                // A colour mark has at most two digits, so its '>' is at most three characters
                // after the '<'; longer text in brackets is kept.
                if (end != std::string::npos && end - i <= 3) {
                    // The loop's own step then moves past the '>'.
                    i = end;
                    continue;
                }
            }
            out += t[i];
        }
        return out;
    }

    // The fixture is built from this table, which must therefore come first.
    SharedTable table;
    FakeFixture fixture;
    Board board;
    ConsoleRecorder console;
};

const char kStart[] = ">>>均衡检测开始...\n";

TEST_F(Balancing, ACleanSelfTestPassesInBothModesAndRestoresTheFixture)
{
    for (int mode : {1, 2}) {
        console.transcript.clear();
        // The second mode needs a fresh start: with the old progress value still set, the
        // self-test would count as complete at once.
        board.started = -1;
        table.Sig("自检完成项目").value = 0;
        // Starts at 0 so that the 1 expected below proves that the item switches it on.
        table.Ch("下发控制使能开关").sendEnable = 0;
        EXPECT_TRUE(RunBalancingTest(mode)) << mode;
        EXPECT_EQ(std::string(kStart) + "<2>        均衡检测成功 \n<7>", console.transcript);
        EXPECT_TRUE(board.powerSeen);
        EXPECT_EQ(0, table.Ch("调试命令").sendEnable) << "the debug channel stays stopped";
        EXPECT_EQ(0, table.Ch("采样信息").sendEnable);
        // Reception is cleared too, not just the sending.
        EXPECT_EQ(0, table.Ch("采样信息").valid);
        EXPECT_EQ(0, table.Ch("均衡自检控制").sendEnable);
        EXPECT_EQ(1, table.Ch("下发控制使能开关").sendEnable);
        EXPECT_EQ(0, table.Ch("SarnC_电压控制").sendEnable);
        EXPECT_EQ(0u, table.Sig("SarnC_DACMODE").value);
        EXPECT_EQ(1u, table.Sig("SarnC_HRLY1").value) << "the board stays powered";
    }
}

TEST_F(Balancing, TheCs5480SwitchOpensTheShuntAndSendsTheVoltageControl)
{
    // Starts at 1 so that a write of 0 can be seen; the same value shows further down that nothing
    // was written.
    table.Sig("SarnC_SHUNT_State").value = 1;
    g_DeviceInfo.useCs5480.value = "ENABLE";
    board.progress = 0x08;
    board.completeAfter = 2;
    EXPECT_TRUE(RunBalancingTest(1));
    EXPECT_EQ(0u, table.Sig("SarnC_SHUNT_State").value);
    EXPECT_EQ(1u, table.Sig("SarnC_SHUNT_State").valid);
    EXPECT_TRUE(board.voltageControlSeen) << "sent while the self-test runs";
    EXPECT_EQ(0, table.Ch("SarnC_电压控制").sendEnable);

    // The comparison respects case, so lower case counts as not enabled.
    g_DeviceInfo.useCs5480.value = "enable";
    table.Sig("SarnC_SHUNT_State").value = 1;
    EXPECT_TRUE(RunBalancingTest(1));
    EXPECT_EQ(1u, table.Sig("SarnC_SHUNT_State").value) << "only exactly ENABLE";
    // The flag was raised by the first run and does not fall by itself.
    board.voltageControlSeen = false;
    EXPECT_TRUE(RunBalancingTest(2));
    EXPECT_FALSE(board.voltageControlSeen);
}

// Completion is bit 3 of the progress byte, 0x08, tested by itself: 0xFF contains it, while 0xF7
// has the other seven bits and still times out.
TEST_F(Balancing, CompletionCountsBitThreeAmongOtherBits)
{
    board.progress = 0xFF;
    EXPECT_TRUE(RunBalancingTest(1));
    board.started = -1;
    // Otherwise the 0xFF of the first run would already count as complete.
    table.Sig("自检完成项目").value = 0;
    console.transcript.clear();
    board.progress = 0xF7;  // everything but bit 3
    EXPECT_FALSE(RunBalancingTest(1));
    EXPECT_EQ(std::string(kStart) + "<4>        均衡检测超时\n<7>", console.transcript);
}

// Each case: which fault byte holds which value, and the console lines expected (without colours).
struct FaultCase {
    const char* signal;
    uint32_t value;
    const char* expected;
};

// Bit 0 of the first byte is channel 1 and bit 0 of the second is channel 9, so 0x02 in the second
// byte means channel 10. One byte can report several channels: 0x05 has bits 0 and 2, so channels
// 1 and 3.
TEST_F(Balancing, EverySetBitOfTheTenChannelsIsReportedInKindOrder)
{
    const FaultCase cases[] = {
        {"自检错误状态1", 0x01, "        第1路均衡检测失败\n"},
        {"自检错误状态1", 0x80, "        第8路均衡检测失败\n"},
        {"自检错误状态2", 0x02, "        第10路均衡检测失败\n"},
        {"自检错误状态2", 0xFC, ""},  // channels 11 to 16 do not exist
        {"均衡开路状态2", 0x01, "        第9路均衡开路检测失败\n"},
        {"均衡短路状态1", 0x05, "        第1路均衡短路检测失败\n        第3路均衡短路检测失败\n"},
    };
    for (const FaultCase& c : cases) {
        // All six bytes are cleared for each case, or the bits of the case before would be
        // reported again.
        for (const char* s : {"自检错误状态1", "自检错误状态2", "均衡开路状态1", "均衡开路状态2", "均衡短路状态1",
                              "均衡短路状态2"})
            SetFault(s, 0);
        SetFault(c.signal, c.value);
        console.transcript.clear();
        board.started = -1;
        table.Sig("自检完成项目").value = 0;
        // No expected lines means that the item passes and prints its success line instead.
        bool clean = std::string(c.expected).empty();
        EXPECT_EQ(clean, RunBalancingTest(2)) << c.signal << " " << c.value;
        std::string expected = std::string(kStart) + c.expected + (clean ? "        均衡检测成功 \n" : "");
        EXPECT_EQ(expected, Plain()) << c.signal << " " << c.value;
    }
}

TEST_F(Balancing, AllThreeKindsTogetherAreReportedFaultThenOpenThenShort)
{
    // The bytes are set in the reverse of the expected order, so the order of the messages must
    // come from the item.
    SetFault("均衡短路状态1", 0x02);
    SetFault("均衡开路状态1", 0x04);
    SetFault("自检错误状态2", 0x01);
    EXPECT_FALSE(RunBalancingTest(1));
    EXPECT_EQ(std::string(kStart) +
                  "<4>        第9路均衡检测失败\n<7><4>        第3路均衡开路检测失败\n<7>"
                  "<4>        第2路均衡短路检测失败\n<7>",
              console.transcript);
}

// Tick reads are 10 ms apart: 21 pauses of 500 ms are about 1050 reads, 61 pauses about 3050.
struct TimingCase {
    long validAfter;
    long completeAfter;
    bool pass;
    const char* line;
};

// The two waits have their own limits and messages: 1000 reads lie inside the first wait of about
// 1050 and 1200 beyond it; 2900 lie inside the second of about 3050 and 3300 beyond it. No
// reception is a failed read, no completion a timeout.
TEST_F(Balancing, TheWaitsForReceptionAndCompletionEndAtTheirLimits)
{
    const TimingCase cases[] = {
        {1000, 5, true, "<2>        均衡检测成功 \n<7>"},
        {1200, 5, false, "<4>         均衡检测结果读取失败\n<7>"},
        {-1, 5, false, "<4>         均衡检测结果读取失败\n<7>"},
        {3, 2900, true, "<2>        均衡检测成功 \n<7>"},
        {3, 3300, false, "<4>        均衡检测超时\n<7>"},
        {3, -1, false, "<4>        均衡检测超时\n<7>"},
    };
    for (const TimingCase& c : cases) {
        console.transcript.clear();
        board.started = -1;
        board.validAfter = c.validAfter;
        board.completeAfter = c.completeAfter;
        table.Sig("自检完成项目").value = 0;
        // Reset for each case, so that the 1 checked below comes from this run even when it
        // failed.
        table.Ch("下发控制使能开关").sendEnable = 0;
        EXPECT_EQ(c.pass, RunBalancingTest(1)) << c.validAfter << " " << c.completeAfter;
        EXPECT_EQ(std::string(kStart) + c.line, console.transcript) << c.validAfter << " " << c.completeAfter;
        EXPECT_EQ(0u, table.Sig("SarnC_DACMODE").value);
        EXPECT_EQ(1, table.Ch("下发控制使能开关").sendEnable) << "closing steps also after a failure";
    }
}

// Two runs write to one file, one with a fault and one clean. The report has its own heading and
// wording, and the colon after the result label is full-width before a fault but plain before the
// success text.
TEST_F(Balancing, TheReportHoldsItsResultLines)
{
    enginetest::TempDir dir;
    std::string path = dir.File("r.txt");
    ReportFile = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, ReportFile);
    SetFault("均衡开路状态1", 0x01);
    EXPECT_FALSE(RunBalancingTest(1));
    SetFault("均衡开路状态1", 0x00);
    board.started = -1;
    table.Sig("自检完成项目").value = 0;
    EXPECT_TRUE(RunBalancingTest(1));
    // Closed before the comparison so that buffered text is in the file; the pointer is cleared so
    // that nothing writes to it later.
    fclose(ReportFile);
    ReportFile = nullptr;
    EXPECT_EQ("\r\n\r\n>>>均衡测试:\r\n        测试结果：第1路均衡开路检测失败\r\n"
              "\r\n\r\n>>>均衡测试:\r\n        测试结果: 均衡检测成功 \r\n",
              ReadText(path));
}

class BalancingOpenOnly : public Balancing {
protected:
    // Bit 1 alone: the configuration has the two open-circuit bytes and no others.
    BalancingOpenOnly() : Balancing(2) {}
};

// Kinds that are absent from the configuration are passed over, and the ones present are still
// judged: 0x10 is bit 4, so channel 5.
TEST_F(BalancingOpenOnly, ABoardWithOnlyOpenCircuitBytesIsNoError)
{
    SetFault("均衡开路状态1", 0x10);
    EXPECT_FALSE(RunBalancingTest(1));
    EXPECT_EQ(std::string(kStart) + "        第5路均衡开路检测失败\n", Plain());
    SetFault("均衡开路状态1", 0x00);
    board.started = -1;
    table.Sig("自检完成项目").value = 0;
    EXPECT_TRUE(RunBalancingTest(1));
}

class BalancingNoFaultSignals : public Balancing {
protected:
    BalancingNoFaultSignals() : Balancing(0) {}
};

// With no fault byte of any kind there is nothing to judge, so the item fails and returns; it does
// not halt as it does for a missing channel.
TEST_F(BalancingNoFaultSignals, NoFaultSignalAtAllFails)
{
    EXPECT_FALSE(RunBalancingTest(1));
    EXPECT_EQ(std::string(kStart) + "<4>“均衡自检状态”信号查找失败,请检查配置文件\n<7>", console.transcript);
}

class BalancingNoSampling : public Balancing {
protected:
    BalancingNoSampling() : Balancing(7, false, true) {}
};

TEST_F(BalancingNoSampling, AMissingSamplingChannelHalts)
{
    // Must exist before the run, so that the halt arrives as an exception.
    HaltCatcher halt;
    EXPECT_THROW(RunBalancingTest(1), Halted);
    EXPECT_EQ(std::string(kStart) + "<4>“采样信息”通道查找失败,请检查配置文件\n<7>", console.transcript);
}

class BalancingNoSelfTest : public Balancing {
protected:
    BalancingNoSelfTest() : Balancing(7, true, false) {}
};

TEST_F(BalancingNoSelfTest, AMissingSelfTestChannelHalts)
{
    HaltCatcher halt;
    EXPECT_THROW(RunBalancingTest(1), Halted);
    EXPECT_EQ(std::string(kStart) + "<4>“均衡自检控制”通道查找失败,请检查配置文件\n<7>", console.transcript);
    // The sampling channel is already sending when the missing self-test channel is noticed, and
    // the halt leaves it that way.
    EXPECT_EQ(1, table.Ch("采样信息").sendEnable);
}

TEST(BalancingItem, IsInTheItemTable)
{
    // The flag makes the test fail if the table has no entry for the item, since the loop by
    // itself would then check nothing.
    bool found = false;
    for (size_t i = 0; i < kTestItemTableSize; ++i) {
        if (kTestItemTable[i].item == ITEM_BALANCING) {
            EXPECT_EQ(&RunBalancingTest, kTestItemTable[i].run);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
