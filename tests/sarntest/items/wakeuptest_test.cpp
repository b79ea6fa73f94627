// The wake-up item against a board that sleeps unless a wake-up source holds it or it holds itself
// (MCUHOLD, set when it wakes and dropped by MCUHOLD = 0 on "IO输出控制"), powers down on POWERDOWN = 1,
// and, after leaving the one-key test mode, wakes by its RTC a while later. Awake it answers "IO数量"
// (the probe) whenever asked; asleep it answers nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SarnTest/items/wakeuptest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;

namespace {

std::string WakeupConfig()
{
    return RecvChannel("IO数量", {"io"}) + SendChannel("IO输出控制", {"C_MCUHOLD", "C_POWERDOWN"}) +
           SendChannel("SarnC_DIN", {"SarnC_DIN1", "SarnC_DIN2"}) +
           RecvChannel("SarnS_DIN", {"SarnS_DIN1", "SarnS_DIN2"}) + SendChannel("CAN0唤醒报文", {"can0"}) +
           SendChannel("CAN1唤醒报文", {"can1"});
}

// A small model of the board's power state: Board() works out awake and held from the sources, the
// hold and the alarm. The switches default to a good board, and a test turns off what it wants to
// fail.
class Wakeup : public ItemBoardTest {
protected:
    Wakeup() : ItemBoardTest(WakeupConfig())
    {
        g_ChannelRoles.entries[ROLE_IO_COUNT].value = "IO数量";
        g_ChannelRoles.entries[ROLE_IO_OUTPUT_CONTROL].value = "IO输出控制";
        g_WakeupTest.mcuHoldSignal.value = "C_MCUHOLD";
        g_WakeupTest.powerDownSignal.value = "C_POWERDOWN";
        g_WakeupTest.powerOnSelfWakeMs = 3000;
        Set("高电平", 1000);
    }

    // DIN2 and the CAN1 message are not sources here, which is why DIN2 can serve as the input
    // that must not wake the board.
    bool SourceActive()
    {
        if (Value("SarnC_ON") == 1)
            return true;
        const uint32_t pwm = Value("高电平");
        if (std::find(wakingPwm.begin(), wakingPwm.end(), pwm) != wakingPwm.end())
            return true;
        if (Value("SarnC_DIN1") == 1 && din1Wakes)
            return true;
        if (Requested("CAN0唤醒报文") && canWakes)
            return true;
        return false;
    }

    void Board(uint64_t now) override
    {
        // The fixture's DIN read-backs.
        Set("SarnS_DIN1", Value("SarnC_DIN1"));
        Set("SarnS_DIN2", Value("SarnC_DIN2"));
        const bool powered = Value("SarnC_HRLY1") == 1;
        const bool factory = Requested("一键检测模式");
        // The end of the test mode is an edge, so it sets the alarm once: left at 50000, the board
        // is due at 70000. Dropping the hold lets it sleep until then unless a source is active.
        if (wasFactory && !factory) {
            held = false;  // the RTC test: the board sleeps and sets its alarm
            alarmAt = now + rtcMs;
        }
        wasFactory = factory;
        // Without power the hold and a pending alarm are lost. A probe heard earlier still ages:
        // last answered at 5000, it turns invalid from 25001 on.
        if (!powered) {
            awake = held = false;
            alarmAt = 0;
            if (now - lastAnswer > 20000)
                table.Ch("IO数量").valid = 0;
            return;
        }
        const bool outputs = Requested("IO输出控制");
        // C_MCUHOLD counts only while its channel is sent; a 0 merely lying in the table would
        // otherwise release the hold.
        if (outputs && Value("C_MCUHOLD") == 0)
            held = false;
        const bool forcedDown = outputs && Value("C_POWERDOWN") == 1;
        // The alarm goes off once and wakes through the hold; alarmAt 0 means that none is set.
        // With rtcWakes false it stays pending and does nothing.
        if (alarmAt && now >= alarmAt && rtcWakes) {
            held = true;
            alarmAt = 0;
        }
        const bool wasAwake = awake;
        // The forced power-down outranks every reason to be awake, an active source included.
        awake = !forcedDown && (SourceActive() || held || (selfWakeUntil && now < selfWakeUntil));
        // The hold is taken only on the change from asleep to awake. Setting it on each awake call
        // would bring back a hold released by C_MCUHOLD = 0 while a source is still active.
        if (awake && !wasAwake)
            held = holds;
        // The time-out starts again only when Answer() returns true.
        if (awake && answers && Answer("IO数量"))
            lastAnswer = now;
        else if (now - lastAnswer > 20000)
            table.Ch("IO数量").valid = 0;  // Pelloran's reception time-out of a silent channel
    }

    int Count(const std::string& text)
    {
        int n = 0;
        for (size_t at = console.transcript.find(text); at != std::string::npos;
             at = console.transcript.find(text, at + 1))
            ++n;
        return n;
    }

    // Only 600 on 高电平 wakes the board; the 1000 at rest and the 300 and 700 used by tests do not.
    std::vector<uint32_t> wakingPwm{600};
    bool din1Wakes = true, canWakes = true, holds = true, rtcWakes = true, answers = true;
    bool awake = false, held = false, wasFactory = false;
    // Times in milliseconds; 0 in alarmAt or selfWakeUntil means not set.
    uint64_t alarmAt = 0, rtcMs = 20000, selfWakeUntil = 0, lastAnswer = 0;
};

TEST_F(Wakeup, NoSubCheckEnabledPassesAndLeavesTheBoardPowered)
{
    EXPECT_TRUE(RunWakeupTest(1));
    EXPECT_EQ(">>>唤醒测试...\n", console.transcript);
    EXPECT_EQ("\n\n>>>唤醒测试:\n        测试依据： 仅当上电成功并正常通讯，上位机才能接收到被测板的通讯报文\n", Report());
    EXPECT_EQ(1u, Value("SarnC_HRLY1"));
    EXPECT_EQ(1u, Value("SarnC_ON"));
    EXPECT_EQ(0, table.Ch("一键检测模式").sendEnable);
}

TEST_F(Wakeup, EverySourceOfAGoodBoard)
{
    g_WakeupTest.pwmWake.value = "ENABLE";
    g_WakeupTest.pwmItems = {{"PWM1", 600}};
    g_WakeupTest.pwmWakeDisabled.value = "ENABLE";
    // The item's name is followed by 禁止唤醒测试 in the output, so this name makes 禁止 appear twice in
    // the expected lines.
    g_WakeupTest.pwmDisabledItems = {{"PWM禁止", 300}};
    g_WakeupTest.ioInputWake.value = "ENABLE";
    g_WakeupTest.ioInputItems = {{"DIN1", "SarnC_DIN1", "SarnS_DIN1"}};
    g_WakeupTest.ioWakeDisabled.value = "ENABLE";
    g_WakeupTest.ioDisabledItems = {{"DIN2", "SarnC_DIN2", "SarnS_DIN2"}};
    g_WakeupTest.canWake.value = "ENABLE";
    g_CanWakeupSwitches.can[0].value = "ENABLE";
    g_WakeupTest.canMessages[0] = {{"CAN0", "CAN0唤醒报文"}};
    g_CanWakeupSwitches.can[1].value = "DISABLE";
    g_WakeupTest.canMessages[1] = {{"CAN1", "CAN1唤醒报文"}};
    g_WakeupTest.mcuHoldTest.value = "ENABLE";
    g_WakeupTest.rtcWake.value = "ENABLE";
    EXPECT_TRUE(RunWakeupTest(1)) << console.transcript;
    const std::string& out = console.transcript;
    for (const char* line :
         {"    > PWM1唤醒测试：\n", "<2>         PWM1正确唤醒\n<7>", "<2>         掉电测试成功\n<7>",
          "    > CAN0唤醒测试：\n", "<2>         CAN0唤醒测试成功\n<7>", "    > DIN1唤醒测试：\n",
          "<2>         DIN1唤醒测试成功\n<7>", "    > DIN2禁止唤醒测试：\n", "<2>         DIN2禁止唤醒测试成功\n<7>",
          "    > PWM禁止禁止唤醒测试：\n", "<2>         PWM禁止禁止唤醒测试成功\n<7>", "    > MCUHOLD测试\n",
          "<2>         MCUHOLD电源自锁成功\n<7>", "    > RTC唤醒检测开始...\n", "<2>         正常工作成功\n<7>",
          "<2>         休眠成功\n<7>", "<2>         唤醒成功\n<7>"})
        EXPECT_NE(std::string::npos, out.find(line)) << line;
    EXPECT_EQ(std::string::npos, out.find("CAN1")) << "its bus is switched off";
    // One each for PWM1, CAN0, DIN1, DIN2 and PWM禁止; the MCUHOLD and RTC checks add none.
    EXPECT_EQ(5, Count("清除上电自唤醒成功")) << "before each source check";
    // The order of the sub-checks.
    EXPECT_LT(out.find("PWM1唤醒"), out.find("CAN0唤醒"));
    // find() gives npos for a missing text, which would pass as a late position; the loop above
    // has already required these lines.
    EXPECT_LT(out.find("CAN0唤醒"), out.find("DIN1唤醒"));
    EXPECT_LT(out.find("DIN1唤醒"), out.find("DIN2禁止"));
    EXPECT_LT(out.find("DIN2禁止"), out.find("PWM禁止禁止"));
    EXPECT_LT(out.find("PWM禁止禁止"), out.find("MCUHOLD测试"));
    EXPECT_LT(out.find("MCUHOLD测试"), out.find("RTC唤醒"));
    EXPECT_EQ(1000u, Value("高电平")) << "the PWM source at rest";
}

// One forced power-down for each of the two sources, PWM1 and DIN1. C_POWERDOWN has to end at 0,
// as a 1 still being sent would keep the board down whatever tried to wake it.
TEST_F(Wakeup, WithPowerDownTheForcedChecksRun)
{
    g_WakeupTest.powerDownTest.value = "ENABLE";
    g_WakeupTest.pwmWake.value = "ENABLE";
    g_WakeupTest.pwmItems = {{"PWM1", 600}};
    g_WakeupTest.ioInputWake.value = "ENABLE";
    g_WakeupTest.ioInputItems = {{"DIN1", "SarnC_DIN1", "SarnS_DIN1"}};
    EXPECT_TRUE(RunWakeupTest(1)) << console.transcript;
    EXPECT_EQ(2, Count("<2>         强制下电测试成功\n<7>"));
    EXPECT_EQ(0u, Value("C_POWERDOWN")) << "reset after the IO check";
}

// Two opposite failures in one run: PWM2 should wake the board and does not, PWM3 should not and
// does. Finding both lines shows that a failed source does not end the item.
TEST_F(Wakeup, FailuresOfSingleSourcesFailTheItemAndTheOtherChecksStillRun)
{
    g_WakeupTest.pwmWake.value = "ENABLE";
    g_WakeupTest.pwmItems = {{"PWM1", 600}, {"PWM2", 700}};  // 700 wakes nothing
    g_WakeupTest.pwmWakeDisabled.value = "ENABLE";
    g_WakeupTest.pwmDisabledItems = {{"PWM3", 600}};  // 600 wakes: a disabled source that wakes
    EXPECT_FALSE(RunWakeupTest(1));
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("<2>         PWM1正确唤醒\n<7>"));
    EXPECT_NE(std::string::npos, out.find("<4>         PWM2未唤醒\n<7>"));
    EXPECT_NE(std::string::npos, out.find("<4>         PWM3禁止唤醒测试失败\n<7>"));
    EXPECT_NE(std::string::npos, Report().find("        测试结果：PWM2未唤醒\n"));
}

// Silence is taken for sleep, so a mute board passes the self-wake step; the missing answer after
// the CAN0 message then fails the item.
TEST_F(Wakeup, ABoardThatNeverAnswersClearsSelfWakeButFailsToWake)
{
    answers = false;
    g_WakeupTest.canWake.value = "ENABLE";
    g_CanWakeupSwitches.can[0].value = "ENABLE";
    g_WakeupTest.canMessages[0] = {{"CAN0", "CAN0唤醒报文"}};
    EXPECT_FALSE(RunWakeupTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<2>         清除上电自唤醒成功\n<7>"));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         CAN0唤醒测试失败\n<7>"));
}

// Without the hold the board sleeps once selfWakeUntil is reached; with it, waking would set held
// and keep it up. The last answer comes before 2000 ms, so the probe turns invalid about 20 s
// later, well after the configured 4000.
TEST_F(Wakeup, SelfWakeWithoutPowerDownWaitsItsTimeThenWatchesForSilence)
{
    // Awake for 2 s after the power-on without holding itself; silent once Pelloran's time-out has passed.
    holds = false;
    g_WakeupTest.powerOnSelfWakeMs = 4000;
    const uint64_t start = Now();
    selfWakeUntil = start + 2000;
    EXPECT_TRUE(ClearPowerOnSelfWake());
    EXPECT_EQ("<2>         12V上电成功，等待休眠\n<7><2>         清除上电自唤醒成功\n<7>", console.transcript);
    EXPECT_GE(Now() - start, 4000u);
}

// A source wakes the board, hence the first success line, but with holds false nothing keeps it up
// when the source goes.
TEST_F(Wakeup, ABoardThatDoesNotHoldItselfFailsMcuHold)
{
    holds = false;
    EXPECT_FALSE(TestMcuHold());
    EXPECT_EQ("    > MCUHOLD测试\n<2>         唤醒成功\n<7><4>         MCUHOLD电源自锁失败\n<7>", console.transcript);
    EXPECT_EQ("    >MCUHOLD测试：\n        测试结果： 唤醒成功\n                   MCUHOLD电源自锁失败\n", Report());
}

// The RTC check clears the probe before watching for silence: a board that was heard before it slept is not
// taken for awake.
TEST_F(Wakeup, TheRtcCheckSeesTheSleepAfterClearingTheProbe)
{
    // The alarm is set but does not fire, so the sleep is seen and the waking is not. 休眠成功 shows
    // that the failure does not come from a board that never slept.
    rtcWakes = false;
    EXPECT_FALSE(RunRtcWakeupTest());
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("<2>         休眠成功\n<7>")) << out;
    EXPECT_NE(std::string::npos, out.find("<4>         唤醒失败\n<7>")) << out;
    EXPECT_EQ("    > RTC唤醒检测开始...\n         正常工作成功\n      休眠...\n         休眠成功\n"
              "      判断是否唤醒...\n         唤醒失败\n",
              Report());
}

// SarnS_NONE is not among the configured signals, so the 1 set on SarnC_DIN1 cannot be confirmed,
// and the run halts instead of counting a failed check.
TEST_F(Wakeup, AnIoSourceWithoutReadBackHalts)
{
    HaltCatcher halt;
    EXPECT_THROW(TestIoInputWake("DIN9", "SarnC_DIN1", "SarnS_NONE", "IO数量"), Halted);
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         SarnC_DIN1设置1失败\n"));
}

// With DIN1 and the PWM values removed as sources the check fails, and the direction has to return
// to 1 on that path too.
TEST_F(Wakeup, ADioSourceIsMadeAnOutputFirstAndAnInputAgainAfter)
{
    // SarnC_DIO1_Status of the fake fixture: its direction SarnC_DIO1_Dir reads back on SarnS_DIO1_Dir.
    Set("SarnC_DIO1_Dir", 1);
    din1Wakes = false;
    wakingPwm.clear();
    EXPECT_FALSE(TestIoInputWake("DIO1", "SarnC_DIO1_Status", "SarnS_DIO1_Status", "IO数量"));
    EXPECT_EQ(1u, Value("SarnC_DIO1_Dir")) << "an input again";
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         DIO1唤醒测试失败\n<7>"));
}

}  // namespace
