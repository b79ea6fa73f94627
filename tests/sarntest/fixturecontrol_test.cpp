// Fixture and board control against a shared table made as Pelloran makes it, with a fake fixture that
// answers on Pelloran's side at every tick read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SarnTest/fixturecontrol.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "SarnTest/tickclock.h"
#include "tests/sarntest/fakefixture.h"

using namespace sarntest;

namespace {

// Gives each test a new table and fake, and resets the plan records it touches both before and
// after, so neither earlier nor later tests see its settings.
class Fixture : public ::testing::Test {
protected:
    // The configuration is chosen here because the table is built from it before any test body
    // runs.
    explicit Fixture(bool withAmmeter = false) : table(FixtureConfig(withAmmeter)), fixture(table)
    {
        g_ChannelRoles = ChannelRoleConfig();
        g_DebugCommands = DebugCommandConfig();
        g_WakeupTest = WakeupTestConfig();
        g_AfeCurrentTest = AfeCurrentTestConfig();
    }
    ~Fixture() override
    {
        g_ChannelRoles = ChannelRoleConfig();
        g_DebugCommands = DebugCommandConfig();
        g_WakeupTest = WakeupTestConfig();
        g_AfeCurrentTest = AfeCurrentTestConfig();
    }
    uint32_t Value(const char* signal) { return table.Sig(signal).value; }
    uint32_t Valid(const char* signal) { return table.Sig(signal).valid; }
    int SendEnable(const char* channel) { return table.Ch(channel).sendEnable; }

    // Order matters: `fixture` keeps a reference to `table`, so the table must be built first and
    // destroyed last.
    SharedTable table;
    FakeFixture fixture;
    ConsoleRecorder console;
};

TEST_F(Fixture, ResetFixtureOutputsStopsAllSendingAndPutsTheFixtureAtRest)
{
    // Every channel starts enabled, so the zeros expected below can come only from the reset
    // switching them off.
    for (uint32_t i = 0; i < table.pelloran.channelCount; ++i)
        table.pelloran.channels[i].sendEnable = 1;
    // A stale reception with value and valid flags set, to show that the reset clears the
    // channel's flag as well as the signal's value and flag.
    table.Sig("ionum").value = 5;
    table.Sig("ionum").valid = 1;
    table.Ch("SarnS_IONum").valid = 1;
    table.Sig("pwm1").value = 7;

    ResetFixtureOutputs();

    for (const char* on : {"SarnS_IONum", "SarnS_IOOut", "SarnS_ADIn", "SarnS_DIO", "SarnS_PWM", "SarnC_IOOut",
                           "SarnC_DIO", "SarnC_DAC", "SarnC_CP"})
        EXPECT_EQ(1, SendEnable(on)) << on;
    for (const char* off : {"SarnC_Power", "SarnC_Lamp", "SarnC_PWM", "调试命令", "设备信息", "一键检测模式"})
        EXPECT_EQ(0, SendEnable(off)) << off;
    // The rest state differs by output: io and dac go to 0, dio to 1 and cp to 1000.
    EXPECT_EQ(0u, Value("io1"));
    EXPECT_EQ(1u, Value("dio2"));
    EXPECT_EQ(0u, Value("dac1"));
    EXPECT_EQ(1000u, Value("cp1"));
    EXPECT_EQ(7u, Value("pwm1")) << "PWM outputs only by ResetFixtureIo";
    EXPECT_EQ(1u, Value("SarnC_SHUNTCTRL_ZERO"));
    EXPECT_EQ(1u, Value("SarnC_DACMODE"));
    EXPECT_EQ(0, table.Ch("SarnS_IONum").valid);
    EXPECT_EQ(0u, Value("ionum"));
    EXPECT_EQ(0u, Valid("ionum"));
    EXPECT_EQ("", console.transcript) << "no AFE section: the ammeter channel is not asked for";
}

TEST_F(Fixture, AnAfeSectionAsksForTheAmmeterAndAMissingAmmeterChannelIsOnlyReported)
{
    // The table has no ammeter channel here, so asking for it must print the message and still
    // leave the other channels enabled.
    g_AfeCurrentTest.present = 1;
    ResetFixtureOutputs();
    EXPECT_EQ("<4>      配置文件没有找到: UCS采集电流表信息\n<7>", console.transcript);
    EXPECT_EQ(1, SendEnable("SarnC_CP")) << "goes on";
}

// Same tests' base, but with the ammeter channel in the table, so a request for it can succeed.
class FixtureWithAmmeter : public Fixture {
protected:
    FixtureWithAmmeter() : Fixture(true) {}
};

TEST_F(FixtureWithAmmeter, TheAmmeterChannelIsRequestedWithAnAfeSection)
{
    // The first reset runs without an AFE section and shows that the channel's presence alone does
    // not get it requested.
    ResetFixtureOutputs();
    EXPECT_EQ(0, SendEnable("UCS采集电流表信息"));
    g_AfeCurrentTest.present = 1;
    ResetFixtureOutputs();
    EXPECT_EQ(1, SendEnable("UCS采集电流表信息"));
    EXPECT_EQ("", console.transcript);
}

TEST_F(Fixture, ResetFixtureIoLeavesSendEnablesAndSetsThePwmOutputs)
{
    // One channel is off that ResetFixtureOutputs would switch on, and one is on that it would
    // switch off; both must stay as they are.
    table.Ch("SarnC_IOOut").sendEnable = 0;
    table.Ch("SarnC_Power").sendEnable = 1;
    table.Sig("io1").value = 9;
    ResetFixtureIo();
    EXPECT_EQ(0, SendEnable("SarnC_IOOut"));
    EXPECT_EQ(1, SendEnable("SarnC_Power"));
    EXPECT_EQ(0u, Value("io1"));
    EXPECT_EQ(1000u, Value("pwm1"));
    EXPECT_EQ(1000u, Value("cp1"));
    EXPECT_EQ(1u, Value("dio1"));
}

TEST_F(Fixture, ApplyFixtureDefaultsWritesTheFirstSixDebugLinesAndSkipsUnknownSignals)
{
    g_ChannelRoles.entries[ROLE_DEBUG_COMMAND].value = "调试命令";
    // Entry k carries 20 + k. The unknown name at index 1 is skipped without shifting the rest, so
    // dbg3 still gets 22, and dbg2 stays 0 because no entry names it.
    const char* names[] = {"dbg1", "nosuch", "dbg3", "dbg4", "dbg5", "dbg6", "dbg7"};
    for (int k = 0; k < 7; ++k) {
        g_DebugCommands.entries[k].key = names[k];
        g_DebugCommands.entries[k].value = 20 + k;
    }
    // Shows that a negative setting is stored as its bit pattern: -1 reads back as 0xFFFFFFFF.
    g_DebugCommands.entries[4].value = -1;  // the raw 32-bit value
    ApplyFixtureDefaults();
    EXPECT_EQ(1, SendEnable("调试命令"));
    EXPECT_EQ(20u, Value("dbg1"));
    EXPECT_EQ(0u, Value("dbg2"));
    EXPECT_EQ(22u, Value("dbg3"));
    EXPECT_EQ(0xFFFFFFFFu, Value("dbg5"));
    EXPECT_EQ(25u, Value("dbg6"));
    EXPECT_EQ(0u, Value("dbg7")) << "line 7 is the download value of the device-information item";
}

// The fake copies SarnC_HRLY1 to SarnS_HRLY1 at tick reads, so each switch can be confirmed as
// soon as the wait reads the clock.
TEST_F(Fixture, ThePowerRelayWaitsForItsReadBack)
{
    EXPECT_TRUE(SwitchOnPowerRelay());
    EXPECT_EQ(1u, Value("SarnC_HRLY1"));
    EXPECT_EQ(1u, Value("SarnC_LEDB"));
    EXPECT_EQ(1u, Value("SarnS_HRLY1"));
    EXPECT_TRUE(SwitchOffPowerRelay());
    EXPECT_EQ(0u, Value("SarnC_HRLY1"));
    EXPECT_EQ(1u, Value("SarnC_LEDB")) << "switching off leaves the blue lamp";
}

// A relay that never answers halts the station after 5 s (50 waits of 100 ms) with the read-back message.
TEST_F(Fixture, ASilentPowerRelayHaltsAfterFiveSeconds)
{
    for (uint32_t on : {1u, 0u}) {
        console.transcript.clear();
        // Takes the clock over from the member `fixture`. A step of 1 ms instead of 10 keeps the
        // time added by the reads themselves small against the limits below.
        FakeFixture slow(table, 1);
        slow.echo = false;
        // The read-back is valid but holds the opposite of the requested state, 0 when switching
        // on and 1 when switching off, so the wait fails on a wrong value and not on a missing
        // one.
        table.Sig("SarnS_HRLY1").value = 1 - on;
        table.Sig("SarnS_HRLY1").valid = 1;
        HaltCatcher halt;
        const uint64_t start = TickCount64();
        EXPECT_THROW(on ? SwitchOnPowerRelay() : SwitchOffPowerRelay(), Halted);
        // Reading the clock also moves it by 1 ms, hence a range and not an exact 5000.
        const uint64_t waited = TickCount64() - start;
        EXPECT_GE(waited, 5000u) << on;
        EXPECT_LT(waited, 6000u) << on;
        EXPECT_EQ("<4>         SarnC_HRLY1设置" + std::to_string(on) + "失败\n<7>", console.transcript);
    }
}

TEST_F(Fixture, ADioWakeSourceIsMadeAnOutputFirst)
{
    g_WakeupTest.defaultWakeSource.value = "SarnC_DIO1_Status";
    // Starts the direction at 1, so the 0 expected below must have been written by
    // SetDefaultWakeSource.
    table.Sig("SarnC_DIO1_Dir").value = 1;
    table.Sig("SarnC_DIO1_Dir").valid = 1;
    SetDefaultWakeSource(1);
    EXPECT_EQ(0u, Value("SarnC_DIO1_Dir"));
    EXPECT_EQ(1u, Valid("SarnC_DIO1_Dir"));
    EXPECT_EQ(1u, Value("SarnC_DIO1_Status"));
    SetDefaultWakeSource(0);
    EXPECT_EQ(0u, Value("SarnC_DIO1_Status"));
}

TEST_F(Fixture, AWakeSourceWithoutDioAndStatusIsWrittenDirectly)
{
    // SarnC_ON has neither part of the name and SarnC_DIO1_Dir has DIO but no Status. A direction
    // step would have put SarnC_DIO1_Dir to 0.
    for (const char* name : {"SarnC_ON", "SarnC_DIO1_Dir"}) {
        g_WakeupTest.defaultWakeSource.value = name;
        table.Sig("SarnC_DIO1_Dir").value = 1;
        SetDefaultWakeSource(1);
        EXPECT_EQ(1u, Value(name)) << name;
        EXPECT_EQ(1u, Value("SarnC_DIO1_Dir")) << "no direction step for " << name;
    }
}

TEST_F(Fixture, ADirectionWithoutReadBackHaltsWithItsMessage)
{
    g_WakeupTest.defaultWakeSource.value = "SarnC_DIO1_Status";
    // Without the echo, SarnS_DIO1_Dir does not follow the command, so the direction cannot be
    // confirmed.
    fixture.echo = false;
    HaltCatcher halt;
    uint64_t before = fixture.ticks;
    EXPECT_THROW(SetDefaultWakeSource(1), Halted);
    EXPECT_EQ("         SarnC_DIO1_Dir设置0失败\n", console.transcript);
    // Each tick read is worth 10 ms, the fake's default step, so 500 reads make 5000 ms.
    EXPECT_GE((fixture.ticks - before) * 10, 5000u) << "waited 5000 ms";
    EXPECT_EQ(0u, Value("SarnC_DIO1_Status")) << "the source itself is not written";
}

TEST_F(Fixture, ConfirmedFixtureWrites)
{
    WriteFixtureConfirmed("SarnC_HRLY1", 1);
    EXPECT_EQ(1u, Value("SarnS_HRLY1"));
    EXPECT_EQ("", console.transcript);
    // The read-back stays at 1 from the confirmed write above, so writing 0 can no longer be
    // confirmed.
    fixture.echo = false;
    HaltCatcher halt;
    EXPECT_THROW(WriteFixtureConfirmed("SarnC_HRLY1", 0), Halted);
    EXPECT_EQ("<4>         SarnC_HRLY1设置0失败\n<7>", console.transcript);
    // Only the command prefix is exchanged; a name without it comes back unchanged.
    EXPECT_EQ("SarnS_X", FixtureStatusName("SarnC_X"));
    EXPECT_EQ("Other", FixtureStatusName("Other"));
}

// Leaving must clear the values and valid flags too, not just stop sending, so that no guard value
// stays behind in the table.
TEST_F(Fixture, FactoryTestModeSendsItsGuardsAndLeavingClearsThem)
{
    EnterFactoryTestMode();
    EXPECT_EQ(1, SendEnable("一键检测模式"));
    EXPECT_EQ(FACTORY_GUARD_1, Value("C_FACTORY1"));
    EXPECT_EQ(FACTORY_GUARD_2, Value("C_FACTORY2"));
    LeaveFactoryTestMode();
    EXPECT_EQ(0, SendEnable("一键检测模式"));
    EXPECT_EQ(0u, Value("C_FACTORY1"));
    EXPECT_EQ(0u, Valid("C_FACTORY2"));
}

TEST_F(Fixture, PowerCycleEndsWithTheBoardOnAfterThreeSecondsOff)
{
    g_WakeupTest.defaultWakeSource.value = "SarnC_ON";
    uint64_t before = fixture.ticks;
    PowerCycleBoard();
    EXPECT_EQ(1u, Value("SarnC_HRLY1"));
    EXPECT_EQ(1u, Value("SarnC_ON"));
    // A lower bound on the whole cycle, at 10 ms a read; the off time is not measured by itself.
    EXPECT_GE((fixture.ticks - before) * 10, 3000u);
}

TEST_F(Fixture, SignalEqualsNeedsAValidNumericSignal)
{
    table.Sig("dbg1").value = 5;
    // The value already matches, so only the cleared valid flag can make the comparison fail.
    table.Sig("dbg1").valid = 0;
    EXPECT_FALSE(SignalEquals("dbg1", 5));
    table.Sig("dbg1").valid = 1;
    EXPECT_TRUE(SignalEquals("dbg1", 5));
    EXPECT_FALSE(SignalEquals("dbg1", 6));
    // Compared with 0 so that an unknown signal cannot pass for one holding zero.
    EXPECT_FALSE(SignalEquals("nosuch", 0));
    table.Sig("厂商号").valid = 1;
    // Compared with its own stored value, so the refusal comes from the signal's type and not from
    // a difference.
    EXPECT_FALSE(SignalEquals("厂商号", table.Sig("厂商号").value)) << "a byte string";
}

TEST_F(Fixture, WaitFreshReceptionClearsRequestsAndPolls)
{
    // An old reception is pending. The fake board answers only while `valid` is 0, so the flag
    // must be cleared before a new answer can come.
    table.Ch("设备信息").valid = 1;
    EXPECT_TRUE(WaitFreshReception("设备信息", 5, 100)) << "the fake board answers a request";
    EXPECT_EQ(1, SendEnable("设备信息"));
    fixture.answerDeviceInfo = false;
    uint64_t before = fixture.ticks;
    // The first call left `valid` at 1. With the board silent, a false result shows that this old
    // reception was not taken for a new one.
    EXPECT_FALSE(WaitFreshReception("设备信息", 5, 100));
    // Five checks have four gaps of 100 ms between them, which makes 400 ms.
    EXPECT_GE((fixture.ticks - before) * 10, 400u) << "four waits between five checks";
    EXPECT_EQ(0, table.Ch("设备信息").valid);
}

// A zero span has elapsed even when `now` lies before `start`. From 100, a span of 5000 is one
// short at 5099 and complete at 5100. In the last case start + span wraps to 0, so a plain
// comparison with `now` would say elapsed although the time passed is one short of the span.
TEST(TickSpan, Cases)
{
    struct Case {
        uint64_t start, now, span;
        bool elapsed;
    } cases[] = {
        {100, 100, 0, true},
        {100, 50, 0, true},
        {100, 5099, 5000, false},
        {100, 5100, 5000, true},
        {~0ull - 10, 5, 100, false},  // start + span wraps
        {~0ull - 10, ~0ull, 10, true},
        {1, ~0ull, ~0ull, false},     // wraps to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.elapsed, TickSpanElapsed(c.start, c.now, c.span)) << c.start << " " << c.now << " " << c.span;
}

}  // namespace
