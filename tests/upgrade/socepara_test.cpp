// The SOC and Epara save and restore around an upgrade, through the session with the test's clock: status
// requests alternating Epara and SOC every 500 ms, the sets completed by the answers, the upgrade started by
// timer 4, the compare with its tolerance, the log lines and dumps, and the 5-second write-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/upgrade/upgradetest.h"

using namespace upgradetest;

namespace {

// The first two are statuses of the device's answers; kDevice is put into the low byte of the SOC
// and Epara identifiers.
enum { kAccess = 1, kEnd = 2, kError = 3, kDevice = 0x05 };

// One Epara answer of the device: code 75, then the index in two bytes and the value in four, high
// byte first. Value 1000 at index 0 gives 75 00 00 00 00 03 E8 00.
CanFrame Epara(uint16_t index, uint32_t value)
{
    return Received(0x18F2FB00 | kDevice, {0x75, (uint8_t)(index >> 8), (uint8_t)index, (uint8_t)(value >> 24),
                                            (uint8_t)(value >> 16), (uint8_t)(value >> 8), (uint8_t)value, 0});
}

// One SOC answer, code 29. What the two 16-bit values mean depends on the index: SOC and upper
// half of Qmax for 0, lower half of Qmax and zero for 1.
CanFrame Soc(uint16_t index, uint16_t first, uint16_t second)
{
    return Received(0x18F2FB00 | kDevice, {0x29, 0, (uint8_t)index, (uint8_t)(first >> 8), (uint8_t)first,
                                            (uint8_t)(second >> 8), (uint8_t)second, 0});
}

// One complete reading of the device, used for the state before as well as after an upgrade.
struct Values {
    uint32_t epara[13];
    uint16_t soc;
    uint32_t qmax;
};

class SocEparaTest : public ::testing::Test {
protected:
    // The clock is shared by the tests, so it is set anew for each. The firmware file must exist
    // before UseFlag(), which hands its path to the session.
    void SetUp() override
    {
        TestClock::Ms = 200000;
        m_firmware = m_folder.Write("fw.bin", "ABCDEFGH");
        UseFlag(1);
        m_session.SetDeviceAddress(kDevice);
    }
    // Writes the configuration with the read switched on (1) or off (0) and loads it. The file
    // stays in the folder, where tests with a second session load it again.
    void UseFlag(int flag)
    {
        const std::string config = m_folder.Write("updcfg.txt", ParameterLine("fw.bin", flag));
        ASSERT_EQ(UPGRADE_CONFIG_LOADED, m_session.LoadConfig(config.c_str()).Status);
        ASSERT_TRUE(m_session.SetFilePath(m_firmware.c_str()));
    }
    // Feeds a whole set as the device would send it. SOC index 0 goes before index 1, since the
    // set does not complete without that order.
    void Answer(const Values& v, bool counted = false)
    {
        for (uint16_t i = 0; i < 13; ++i)
            Feed(Epara(i, v.epara[i]), counted);
        Feed(Soc(0, v.soc, (uint16_t)(v.qmax >> 16)), counted);
        Feed(Soc(1, (uint16_t)v.qmax, 0), counted);
    }
    void Feed(const CanFrame& f, bool counted)
    {
        if (counted)
            m_session.OnUpgradeAnswerCounted(f);
        else
            m_session.OnUpgradeAnswer(f);
    }
    // Frames to the SOC/Epara identifier pushed by one pass.
    std::vector<CanFrame> PassFrames()
    {
        // Runs one pass and looks at just the frames it added. Frames of the upgrade itself have
        // other identifiers and are left out, so an empty result says nothing about them.
        const size_t before = m_outlet.Frames.size();
        m_session.UpdateTick();
        std::vector<CanFrame> frames;
        for (size_t i = before; i < m_outlet.Frames.size(); ++i)
            if (SentId(m_outlet.Frames[i]) == (0x18F2FA00u | kDevice))
                frames.push_back(m_outlet.Frames[i]);
        return frames;
    }
    // Counts lines equal to the text, not lines that contain it.
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : m_outlet.Logs)
            n += line == text;
        return n;
    }
    // Position of the first line equal to the text, for tests of the order in the log; npos if
    // there is none.
    size_t Index(const std::string& text) const
    {
        for (size_t i = 0; i < m_outlet.Logs.size(); ++i)
            if (m_outlet.Logs[i] == text)
                return i;
        return std::string::npos;
    }
    // The pre-upgrade read with `before`, then a whole upgrade of the 8-byte file completed by the device.
    void UpgradeWithRead(const Values& before)
    {
        m_session.Start();
        EXPECT_EQ(0, Count("开始升级")) << "the read comes first";
        m_session.UpdateTick();  // the process's first pass sets the time base
        // One more than 500, because a request goes out when more than the interval has passed,
        // not at the interval itself.
        TestClock::Ms += 501;
        ASSERT_EQ(1u, PassFrames().size());
        Answer(before);
        EXPECT_EQ(1, Count("收全升级前数据"));
        // The complete set does not start the upgrade by itself; this step notices it and does.
        m_session.SocEparaStep();  // timer 4 starts the upgrade
        EXPECT_EQ(1, Count("开始升级"));
        EXPECT_EQ(2, m_session.Restore().PreReadState);
        m_session.UpdateTick();  // request
        // Needs the namespace in front, as the fixture's own Answer() hides the function of the
        // same name.
        m_session.OnUpgradeAnswer(upgradetest::Answer(kAccess, 1));
        for (int i = 0; i < 4; ++i)
            m_session.UpdateTick();
        m_session.OnUpgradeAnswer(upgradetest::Answer(kEnd, 0));
        m_session.UpdateTick();  // end command
        EXPECT_EQ(2, Count("升级完成")) << "logged twice with the flag";
        EXPECT_EQ(1, m_session.Restore().RequestsActive) << "the after set is read";
    }

    Folder m_folder;
    std::string m_firmware;
    RecordingOutlet m_outlet;
    // Declared before m_session, which refers to it and to m_outlet from its construction on. It
    // is separate from the session so that a second session can share it.
    UpgradeProcessState m_process;
    CUpgradeSession m_session{m_outlet, m_process, TestClock::Clock()};
};

// The 13 values all differ, so a value stored at a wrong index is noticed. Qmax, 74565 in decimal,
// has something in both 16-bit halves.
Values Sample()
{
    Values v = {{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11, 12, 13}, 55, 0x00012345};
    return v;
}

}  // namespace

TEST_F(SocEparaTest, RequestsAlternateEparaAndSocEveryHalfSecondFromTheFirstOfTheProcess)
{
    m_session.Start();
    EXPECT_TRUE(m_session.Restore().RequestsActive);
    EXPECT_TRUE(PassFrames().empty()) << "the first pass only sets the time base";
    // Exactly 500 ms after the time base is still too early; the next millisecond brings the
    // request.
    TestClock::Ms += 500;
    EXPECT_TRUE(PassFrames().empty());
    TestClock::Ms += 1;
    std::vector<CanFrame> f = PassFrames();
    ASSERT_EQ(1u, f.size());
    EXPECT_EQ("FE 75 FF FF 02 00 00 73", Hex(f[0]));
    EXPECT_EQ(1, Count("请求Epara状态"));
    TestClock::Ms += 501;
    f = PassFrames();
    ASSERT_EQ(1u, f.size());
    EXPECT_EQ("FE 29 FF FF 02 00 00 27", Hex(f[0]));
    EXPECT_EQ(1, Count("请求Soc状态"));
    // The code last requested is kept in the process state, not in the session.
    EXPECT_EQ(0x29, m_process.StatusRequestCode);
    // A later window of the process goes on where this one left off.
    RecordingOutlet outlet;
    // Shares m_process but has its own outlet, so Frames[0] is its first frame. It neither needs a
    // pass for the time base nor begins anew by chance: after 29 it is the turn of 75.
    CUpgradeSession later(outlet, m_process, TestClock::Clock());
    later.SetDeviceAddress(kDevice);
    later.LoadConfig(m_folder.File("updcfg.txt").c_str());
    later.Start();
    TestClock::Ms += 501;
    later.UpdateTick();
    ASSERT_EQ(1u, outlet.Frames.size());
    EXPECT_EQ(0x75, outlet.Frames[0].data[1]);
}

TEST_F(SocEparaTest, WithTheFlagOffStartBeginsAtOnceAndNoFrameOfTheReadGoesOut)
{
    UseFlag(0);
    m_session.Start();
    EXPECT_EQ(1, Count("开始升级"));
    for (int i = 0; i < 5; ++i) {
        // Longer than the interval, so an active read would show a request by the second pass.
        TestClock::Ms += 600;
        EXPECT_TRUE(PassFrames().empty());
    }
}

TEST_F(SocEparaTest, TheSocSetIsCompleteOnlyWithIndexZeroThenIndexOne)
{
    const Values v = Sample();
    {
        RecordingOutlet outlet;
        CUpgradeSession alone(outlet, m_process, TestClock::Clock());
        alone.SetDeviceAddress(kDevice);
        alone.LoadConfig(m_folder.File("updcfg.txt").c_str());
        alone.Start();
        for (uint16_t i = 0; i < 13; ++i)
            alone.OnUpgradeAnswer(Epara(i, v.epara[i]));
        alone.OnUpgradeAnswer(Soc(1, 0x2345, 0));
        // All 13 Epara values are there, so it is the missing index 0 that keeps the set open and
        // the requests going.
        EXPECT_EQ(0, alone.Restore().PreDataComplete) << "index 1 alone";
        EXPECT_EQ(1, alone.Restore().RequestsActive);
    }
    m_session.Start();
    for (uint16_t i = 0; i < 13; ++i)
        m_session.OnUpgradeAnswer(Epara(i, v.epara[i]));
    m_session.OnUpgradeAnswer(Soc(0, 55, 0x0001));
    EXPECT_EQ(0, m_session.Restore().PreDataComplete);
    m_session.OnUpgradeAnswer(Soc(1, 0x2345, 0));
    EXPECT_EQ(1, m_session.Restore().PreDataComplete);
    EXPECT_EQ(55, m_session.Restore().SocBefore.Soc);
    EXPECT_EQ(0x00012345u, m_session.Restore().SocBefore.Qmax) << "(upper << 16) + lower";
    EXPECT_EQ(1000u, m_session.Restore().EparaBefore[0]);
    EXPECT_EQ(13u, m_session.Restore().EparaBefore[12]);
    EXPECT_EQ(0, m_session.Restore().RequestsActive);
    // The marks of the received indexes are cleared on completion, although the values themselves
    // remain.
    EXPECT_EQ(0, m_session.Restore().EparaMask);
    // Once the set is complete no more answers are taken.
    m_session.OnUpgradeAnswer(Epara(0, 1));
    EXPECT_EQ(1000u, m_session.Restore().EparaBefore[0]);
    EXPECT_EQ(1, Count("收全升级前数据"));
}

TEST_F(SocEparaTest, EqualValuesAreLoggedAsConsistentAndNothingIsWrittenBack)
{
    UpgradeWithRead(Sample());
    Answer(Sample());
    EXPECT_EQ(1, Count("收全升级后数据"));
    m_session.SocEparaStep();
    EXPECT_EQ(1, Count("Epara参数升级前后数据一致"));
    for (int i = 0; i < 20; ++i) {
        // Just over the 20 ms between write-back frames, so a running write-back would appear
        // within these passes.
        TestClock::Ms += 21;
        EXPECT_TRUE(PassFrames().empty());
    }
    EXPECT_EQ(0, Count("下发Soc信息参数"));
}

TEST_F(SocEparaTest, AnEparaDifferenceIsLoggedDumpedAndTheSocFromBeforeWrittenBackForFiveSeconds)
{
    const Values before = Sample();
    Values after = Sample();
    after.epara[1] = 2021;  // 21 is more than 1 % of 2000
    after.epara[0] = 1010;  // 10 is not more than 1 % of 1000
    // The SOC is left equal on purpose: a difference in one Epara value must be enough for the
    // write-back.
    after.soc = 55;
    UpgradeWithRead(before);
    Answer(after);
    // Taken before the step, because the 5 seconds of the write-back are counted from the compare.
    const uint32_t compareAt = TestClock::Ms;
    m_session.SocEparaStep();
    EXPECT_EQ(1, Count("CurQLastUpdateTotalIn:2000---2021"));
    EXPECT_EQ(0, Count("CurQLastUpdate:1000---1010"));
    const size_t dumps = Index("下发Soc信息参数");
    ASSERT_NE(std::string::npos, dumps);
    // The four dumps stand directly before this line: Epara old and new, then SOC old and new.
    // With fewer lines the unsigned subtraction below would wrap around.
    ASSERT_GE(dumps, 4u);
    // A find() result of 0 means that the dump begins with this text.
    EXPECT_EQ(0u, m_outlet.Logs[dumps - 4].find("old---\nCurQLastUpdate = 1000\nCurQLastUpdateTotalIn = 2000\n"));
    EXPECT_EQ(0u, m_outlet.Logs[dumps - 3].find("new---\nCurQLastUpdate = 1010\nCurQLastUpdateTotalIn = 2021\n"));
    EXPECT_EQ("old---\nSoc = 55\nQmax = 74565\n", m_outlet.Logs[dumps - 2]);
    EXPECT_EQ("new---\nSoc = 55\nQmax = 74565\n", m_outlet.Logs[dumps - 1]);
    EXPECT_EQ(0, Count("Epara参数升级前后数据一致"));

    // Write-back frames alternate index 0 and 1, one every 20 ms or a little more.
    std::vector<std::string> sent;
    uint32_t lastAt = 0;
    while (TestClock::Ms <= compareAt + 5000) {
        // In steps of 7 ms the first time beyond 20 is 21, so about 5000 / 21 = 238 frames are
        // expected, well over the 100 asked for below.
        TestClock::Ms += 7;
        for (const CanFrame& f : PassFrames()) {
            sent.push_back(Hex(f));
            if (lastAt)
                EXPECT_GT(TestClock::Ms - lastAt, 20u);
            lastAt = TestClock::Ms;
        }
        m_session.SocEparaStep();  // a little more often than every 500 ms: ends after 5 s all the same
    }
    ASSERT_GT(sent.size(), 100u);
    // 37 is SOC 55 and 00 01 the upper half of Qmax. The last byte is the sum of the others: 29 +
    // 37 + 01 = 61.
    EXPECT_EQ("29 00 00 00 37 00 01 61", sent[0]);
    // The lower half of Qmax under index 1: 29 + 01 + 23 + 45 = 92.
    EXPECT_EQ("29 00 01 23 45 00 00 92", sent[1]);
    EXPECT_EQ(sent[0], sent[2]);
    EXPECT_EQ(1, Count("--------------------下发参数5s，截止下发-----------------------"));
    // Each frame sent has its own log line, named after its index.
    EXPECT_EQ((int)sent.size(), Count("Send_SOC_DATA:0") + Count("Send_SOC_DATA:1"));
    TestClock::Ms += 100;
    EXPECT_TRUE(PassFrames().empty()) << "stopped";
}

TEST_F(SocEparaTest, TheToleranceIsOnePercentOfTheOldValue)
{
    struct Case {
        uint32_t oldValue, newValue;
        // A change counts in both directions, so 989 differs from 1000 as 1011 does. With an old
        // value of 0 the tolerance is 0 too, and any change of 1 is a difference.
        bool differs;
    } cases[] = {{1000, 1010, false}, {1000, 1011, true}, {1000, 989, true}, {1000, 990, false},
                 {0, 1, true},        {0, 0, false},      {7, 7, false},     {0xFFFFFFFF, 0, false} /* the difference is taken as signed: -1 */};
    for (const Case& c : cases) {
        RecordingOutlet outlet;
        UpgradeProcessState process;
        CUpgradeSession session(outlet, process, TestClock::Clock());
        session.SetDeviceAddress(kDevice);
        session.LoadConfig(m_folder.File("updcfg.txt").c_str());
        CSocEparaRestore& r = session.Restore();
        r.EparaBefore[10] = c.oldValue;
        r.EparaAfter[10] = c.newValue;
        // Sets the state that a finished upgrade with both reads would leave, so that the next
        // step compares at once. The other values are alike on both sides, which leaves index 10
        // to decide.
        r.PreDataComplete = r.PostDataComplete = r.PostReadWaiting = 1;
        session.SocEparaStep();
        // The write-back line is taken as the sign that a difference was found.
        EXPECT_EQ(c.differs, std::find(outlet.Logs.begin(), outlet.Logs.end(), "下发Soc信息参数") != outlet.Logs.end())
            << c.oldValue << " -> " << c.newValue;
    }
}

TEST_F(SocEparaTest, NoAfterSetWithinFiveSecondsOfCompletionIsNotCompared)
{
    UpgradeWithRead(Sample());
    // The clock has not moved since the end command, so this is exactly 5 seconds after completion
    // and still within the wait.
    TestClock::Ms += 5000;
    m_session.SocEparaStep();
    EXPECT_EQ(0, Count("升级结束等待5s,未收全数据不比较数据"));
    TestClock::Ms += 1;
    m_session.SocEparaStep();
    EXPECT_EQ(1, Count("升级结束等待5s,未收全数据不比较数据"));
    EXPECT_EQ(0, Count("下发Soc信息参数"));
    // Giving up also ends the requests for the after set.
    EXPECT_EQ(0, m_session.Restore().RequestsActive);
}

TEST_F(SocEparaTest, WithoutACompleteSetTheUpgradeStartsAfterFiveSeconds)
{
    m_session.Start();
    TestClock::Ms += 5000;
    // The same limit as for the after set: at 5000 ms the session still waits, at 5001 it goes
    // ahead without the values.
    m_session.SocEparaStep();
    EXPECT_EQ(0, Count("开始升级"));
    TestClock::Ms += 1;
    m_session.SocEparaStep();
    EXPECT_EQ(1, Count("开始升级"));
    EXPECT_EQ(1, m_session.Restore().RequestsActive) << "the requests go on during the upgrade";
}

TEST_F(SocEparaTest, AnUpgradeErrorResetsTheReadBeforeItsOutcomeLine)
{
    m_session.Start();
    // Passes the wait without any answer, so the upgrade runs while the requests are still active
    // and there is something to reset.
    TestClock::Ms += 5001;
    m_session.SocEparaStep();
    m_session.UpdateTick();
    m_session.Stop();
    TestClock::Ms += 100;
    // The outcome is logged by this pass after Stop().
    m_session.UpdateTick();
    const size_t reset = Index("---------------置位--------------");
    const size_t error = Index("升级错误");
    ASSERT_NE(std::string::npos, reset);
    // Both positions must exist before they are compared: npos is the largest value, so a missing
    // error line would otherwise pass as coming later.
    ASSERT_NE(std::string::npos, error);
    EXPECT_LT(reset, error);
    EXPECT_EQ(0, m_session.Restore().RequestsActive);
}
