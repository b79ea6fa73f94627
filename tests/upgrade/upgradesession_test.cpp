// The upgrade of one device, driven through the session as the window and the launcher drive it, with the
// test's clock: the request phase and its pacing, single-device streaming with its rewinds, multiple-device
// gathering, requests, resends and end confirmation, the outcomes with their end command, texts and log
// lines, the time-outs (and the decisions that no phase waits for ever), Stop and the mode box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pelloran/tools/upgradetexts.h"
#include "tests/upgrade/upgradetest.h"

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace upgradetest;

namespace {

// The status codes that ParameterLine configures for the test's device. The session also reports
// two of them as its own State: kAccess once data may flow and kEnd once the end is taken.
enum { kAccess = 1, kEnd = 2, kError = 3, kCheckError = 4 };

// Plays both threads and the device by hand: Pass stands for one turn of the send thread,
// OnUpgradeAnswer for a received frame, and time stands still unless a test moves TestClock. Each
// test gets a new session in single-device mode with a loaded configuration.
class UpgradeSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TestClock is static and outlives the fixture, so both parts are set back here; otherwise
        // the fraction left by the pacing test would shift the times of the tests after it.
        TestClock::Ms = 100000;
        TestClock::ExtraSeconds = 0;
        // At six bytes a packet, 1000 bytes need 167 data packets, so the streaming tests, which
        // get to packet 51, stay far from the end of the file.
        UseFirmware(std::string(1000, 'x'));
    }
    // Writes a firmware file and a configuration that names it, then loads both; a test may call
    // it again before Start to replace the default firmware. A failed ASSERT in this helper or in
    // the ones below leaves only the helper, and the test body goes on.
    void UseFirmware(const std::string& bytes, int flag = 0)
    {
        m_firmware = m_folder.Write("fw.bin", bytes);
        const std::string config = m_folder.Write("updcfg.txt", "@t\n" + ParameterLine("fw.bin", flag));
        ASSERT_EQ(UPGRADE_CONFIG_LOADED, m_session.LoadConfig(config.c_str()).Status);
        ASSERT_TRUE(m_session.SetFilePath(m_firmware.c_str()));
    }
    // One pass of the send thread; the frame it pushed, if any.
    bool Pass(CanFrame* frame = nullptr)
    {
        // The session does not report whether it sent something, so a push is recognised by the
        // outlet's frame list growing. The frame handed back is the last one in the list.
        const size_t before = m_outlet.Frames.size();
        m_session.UpdateTick();
        if (m_outlet.Frames.size() == before)
            return false;
        if (frame)
            *frame = m_outlet.Frames.back();
        return true;
    }
    void Advance(uint32_t ms) { TestClock::Ms += ms; }
    // Compares whole lines, so a text that the session logs with a trailing line feed must be
    // given here with it.
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : m_outlet.Logs)
            if (line == text)
                return true;
        return false;
    }
    // Counts equal lines, for the steps that must log once although they are called again.
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : m_outlet.Logs)
            n += line == text;
        return n;
    }
    uint8_t State() { return m_session.Status().State; }
    // Started and granted (in multiple-device mode after the gathering); the header has gone out.
    void StartedAndGranted(bool counted = false)
    {
        m_session.Start();
        ASSERT_TRUE(Pass());  // the request
        if (counted) {
            // The devices gather for 5 s after the first access answer.
            m_session.OnUpgradeAnswerCounted(Answer(kAccess, 1));
            // The gathering ends when an answer arrives after the 5 s, not by time alone, so a
            // second answer has to follow the wait.
            Advance(5000);
            m_session.OnUpgradeAnswerCounted(Answer(kAccess, 1));
        } else
            m_session.OnUpgradeAnswer(Answer(kAccess, 1));
        // Takes the header, packet 1, out of the way: in single-device mode the caller's next Pass
        // yields packet 2.
        CanFrame header;
        ASSERT_TRUE(Pass(&header));
        ASSERT_EQ(1, PacketOf(header));
    }
    // The outcome handled at the next pass: the end command.
    void ExpectEndCommand(const char* outcomeLine, CUpgradeMachine::Outcome outcome)
    {
        CanFrame end;
        ASSERT_TRUE(Pass(&end));
        // The identifier is built from the parameter line: command 239,1 is EF 01 and address 33
        // is 0x21, which gives 18 EF 01 21.
        EXPECT_EQ(0x18EF0121u, SentId(end));
        // After the command byte 05 come device number 1, "ABCD" as 41 42 43 44, and hardware
        // version 258 as 01 02, high byte first.
        EXPECT_EQ("05 01 41 42 43 44 01 02", Hex(end));
        EXPECT_TRUE(Logged(outcomeLine));
        EXPECT_EQ(CUpgradeMachine::kFinished, State());
        CUpgradeSession::Texts texts = m_session.TakeTexts();
        EXPECT_FALSE(texts.Updating) << "the Start caption is back";
        EXPECT_EQ(outcome, texts.LastOutcome);
        EXPECT_TRUE(texts.OutcomeNew);
        EXPECT_GT(m_outlet.TextNotes, 0);
        // A further pass must stay silent, which shows that the end command goes out once and that
        // no data packet follows it.
        EXPECT_FALSE(Pass()) << "nothing after the outcome";
        EXPECT_FALSE(m_session.Machine().FileOpen());
    }

    // Members are built in this order and destroyed in reverse: the session holds references to
    // the outlet and the process state, so both must stand before it, and the folder is removed
    // only after the session is gone.
    Folder m_folder;
    std::string m_firmware;
    RecordingOutlet m_outlet;
    UpgradeProcessState m_process;
    CUpgradeSession m_session{m_outlet, m_process, TestClock::Clock()};
};

}  // namespace

TEST_F(UpgradeSessionTest, RequestsGoOutAtMostEveryFourMillisecondsUntilAccess)
{
    m_session.Start();
    EXPECT_TRUE(Logged("开始升级"));
    EXPECT_TRUE(m_session.TakeTexts().Updating);
    EXPECT_TRUE(m_session.TakeFlushRequest());
    EXPECT_FALSE(m_session.TakeFlushRequest()) << "taken once";
    CanFrame f;
    ASSERT_TRUE(Pass(&f));
    // The request has the layout of the end command, with 5A in place of 05 as its first byte.
    EXPECT_EQ("5A 01 41 42 43 44 01 02", Hex(f));
    EXPECT_EQ(0x18EF0121u, SentId(f));
    EXPECT_FALSE(Pass());
    // The limit lies between whole milliseconds, so only ExtraSeconds moves: 3.9 ms after the
    // first request is too early, 4.0 ms is enough.
    TestClock::ExtraSeconds = 0.0039;
    EXPECT_FALSE(Pass());
    TestClock::ExtraSeconds = 0.004;
    EXPECT_TRUE(Pass()) << "4 ms inclusive";
    CUpgradeSession::Snapshot s = m_session.Status();
    // 0xAA is the state while access is being requested; the tests below use it to tell that no
    // answer has been accepted yet.
    EXPECT_EQ(0xAA, s.State);
    EXPECT_EQ(33, s.Address);
    // Starts as true so that the check below fails unless UpgradeStateWord really writes it.
    bool last = true;
    EXPECT_STREQ("请求升级", UpgradeStateWord(s, false, &last));
    EXPECT_FALSE(last);
    // A second Start during the upgrade does nothing.
    m_session.Start();
    EXPECT_EQ(1, Count("开始升级"));
}

TEST_F(UpgradeSessionTest, SingleDeviceStreamsPacketsAndRewindsOnTwoEqualRequests)
{
    StartedAndGranted();
    EXPECT_STREQ("发送升级数据", [&] {
        bool last;
        return UpgradeStateWord(m_session.Status(), false, &last);
    }());
    CanFrame f;
    // In single-device mode a packet goes out on each pass without waiting for a request, so 49
    // passes bring packets 2 to 50.
    for (int packet = 2; packet <= 50; ++packet) {
        ASSERT_TRUE(Pass(&f));
        ASSERT_EQ(packet, PacketOf(f));
    }
    // One request may be a late one, so the stream goes on with 51; only the second equal request
    // moves it back to 40, and it then continues from there with 41.
    m_session.OnUpgradeAnswer(Answer(kAccess, 40));
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(51, PacketOf(f)) << "one request for 40 changes nothing";
    m_session.OnUpgradeAnswer(Answer(kAccess, 40));
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(40, PacketOf(f)) << "the same packet asked twice in a row rewinds";
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(41, PacketOf(f));
    // Two equal requests would rewind as above, yet the stream goes on from 41 to 42: the header
    // is exempt from the rule.
    m_session.OnUpgradeAnswer(Answer(kAccess, 1));
    m_session.OnUpgradeAnswer(Answer(kAccess, 1));
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(42, PacketOf(f)) << "packet 1 of segment 0 is never asked for again";
}

TEST_F(UpgradeSessionTest, AWholeSmallFileInSingleDeviceModeThenTheEndAnswer)
{
    // Eight bytes fill packet 2 with six and leave two for packet 3, whose last four bytes stay
    // zero.
    UseFirmware("ABCDEFGH");
    StartedAndGranted();
    CanFrame f;
    std::string received;
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ("00 02 41 42 43 44 45 46", Hex(f));
    EXPECT_EQ(0, m_session.Status().Progress);
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ("00 03 47 48 00 00 00 00", Hex(f));
    // Progress follows the position before the packet just sent: 0 of 8 bytes after packet 2, then
    // 6 of 8, which is 75, after packet 3. It reaches 100 only with the zero packets.
    EXPECT_EQ(75, m_session.Status().Progress);
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ("00 04 00 00 00 00 00 00", Hex(f));
    // Past the end of the file the packet number stays at 4, so the session can go on sending
    // until the end answer comes without running on to numbers the file does not have.
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ("00 04 00 00 00 00 00 00", Hex(f)) << "the same zero packet until the device answers";
    EXPECT_EQ(100, m_session.Status().Progress);
    // No time passes between this answer and the pass that sends the end command, unlike the 50 ms
    // that the error answer below has to wait.
    m_session.OnUpgradeAnswer(Answer(kEnd, 0));
    bool last = false;
    // The state word has two spaces where the outcome text further down has one. They are separate
    // texts, each compared exactly.
    EXPECT_STREQ("Upgrade  complete", UpgradeStateWord(m_session.Status(), true, &last));
    EXPECT_TRUE(last);
    ExpectEndCommand("升级完成", CUpgradeMachine::OUTCOME_COMPLETE);
    EXPECT_STREQ("Upgrade complete", UpgradeOutcomeText(CUpgradeMachine::OUTCOME_COMPLETE, true));
    // Once the outcome is handled the state word returns to idle and is no longer marked as the
    // last one.
    EXPECT_STREQ("空闲中", UpgradeStateWord(m_session.Status(), false, &last));
    EXPECT_FALSE(last);
}

TEST_F(UpgradeSessionTest, AnErrorAnswerEndsAtTheFirstPassFiftyMillisecondsLater)
{
    StartedAndGranted();
    Advance(1);
    m_session.OnUpgradeAnswer(Answer(kError, 0));
    // The stream pauses as well during the wait: no data packet goes out, although most of the
    // 1000 bytes are still unsent. 49 ms is too early and 50 ms is enough.
    Advance(49);
    EXPECT_FALSE(Pass()) << "within 50 ms of the first end answer";
    Advance(1);
    ExpectEndCommand("升级错误", CUpgradeMachine::OUTCOME_ERROR);
    EXPECT_STREQ("升级错误", UpgradeOutcomeText(CUpgradeMachine::OUTCOME_ERROR, false));
}

TEST_F(UpgradeSessionTest, ACheckErrorAnswerEndsWithItsOwnLine)
{
    StartedAndGranted();
    Advance(1);
    m_session.OnUpgradeAnswer(Answer(kCheckError, 0));
    // The same 50 ms wait as for the plain error answer; only the log line and the outcome differ.
    Advance(50);
    ExpectEndCommand("升级校验错误", CUpgradeMachine::OUTCOME_CHECK_ERROR);
    EXPECT_STREQ("Upgrade check error", UpgradeOutcomeText(CUpgradeMachine::OUTCOME_CHECK_ERROR, true));
}

TEST_F(UpgradeSessionTest, StopWhileRequestingEndsAsAnErrorAndStopAfterwardsDoesNothing)
{
    m_session.Start();
    ASSERT_TRUE(Pass());
    m_session.Stop();
    // Taken as a grant, this answer would move the session into the data phase and undo the Stop.
    m_session.OnUpgradeAnswer(Answer(kAccess, 1));  // too late: the Stop stands
    // Well past the 4 ms request pacing and the 50 ms wait, so neither can hold back the end
    // command.
    Advance(100);
    ExpectEndCommand("升级错误", CUpgradeMachine::OUTCOME_ERROR);
    m_session.Stop();
    EXPECT_EQ(CUpgradeMachine::kFinished, State());
}

TEST_F(UpgradeSessionTest, TheModeBoxChangesOnlyWhileIdle)
{
    EXPECT_TRUE(m_session.SetMultiDevice(true));
    EXPECT_TRUE(m_session.MultiDevice());
    // Start alone ends the idle state, before any pass or request. The refused call returns false
    // and leaves the earlier choice in force.
    m_session.Start();
    EXPECT_FALSE(m_session.SetMultiDevice(false)) << "undone during an upgrade";
    EXPECT_TRUE(m_session.MultiDevice());
}

TEST_F(UpgradeSessionTest, NoAccessAnswerFor20SecondsTimesOutOnceAndEnds)
{
    m_session.Start();
    ASSERT_TRUE(Pass());
    // 19999 ms leaves the request phase running and 20000 ms ends it. The second step at the same
    // time finds the phase already over and logs nothing more.
    Advance(19999);
    m_session.RequestTimeoutStep();
    EXPECT_EQ(0xAA, State());
    Advance(1);
    m_session.RequestTimeoutStep();
    m_session.RequestTimeoutStep();
    EXPECT_EQ(1, Count("请求12超时.\n"));
    EXPECT_EQ(CUpgradeMachine::kTimedOut, State());
    ExpectEndCommand("升级超时", CUpgradeMachine::OUTCOME_TIMEOUT);
    EXPECT_STREQ("Update Timeout", UpgradeOutcomeText(CUpgradeMachine::OUTCOME_TIMEOUT, true));
}

TEST_F(UpgradeSessionTest, ADeviceThatStallsAfterAccessTimesOutAfterTenSecondsWithoutAnAnswer)
{
    StartedAndGranted();
    // No Pass is made during these 30 s: the ten-second limit is checked in the pass and would end
    // the upgrade there. The answer for packet 9 starts that limit afresh, and a single request
    // does not rewind.
    Advance(30000);
    m_session.RequestTimeoutStep();
    EXPECT_NE(CUpgradeMachine::kTimedOut, State()) << "timer 1 leaves the data phase alone";
    m_session.OnUpgradeAnswer(Answer(kAccess, 9));
    Advance(10000);
    EXPECT_TRUE(Pass()) << "10 s since the last answer: still sending";
    // Exactly 10000 ms of silence still sends and 10001 ms does not. The pass that finds the
    // time-out pushes no frame; the end command comes with the next one.
    Advance(1);
    EXPECT_FALSE(Pass());
    EXPECT_TRUE(Logged("10s没有应答超时.\n"));
    ExpectEndCommand("升级超时", CUpgradeMachine::OUTCOME_TIMEOUT);
}

TEST_F(UpgradeSessionTest, ARequestForPacketZeroSendsNothingButStillTimesOut)
{
    StartedAndGranted();
    m_session.OnUpgradeAnswer(Answer(kAccess, 0));
    m_session.OnUpgradeAnswer(Answer(kAccess, 0));
    // The pass after the header sent packet 2 before; now nothing goes out for packet 0 of segment 0.
    m_session.Machine().CurrentPacket = 2;
    {
        // The requested packet is set directly and under the session's lock, so that the next pass
        // has to deal with packet 0 whatever the two answers above left behind. The lock is given
        // back before Pass is called.
        os::LockHolder hold(m_session.Lock());
        m_session.Machine().RequestedPacket = 0;
    }
    EXPECT_FALSE(Pass());
    // The clock has not moved since the answers, so this is the first moment beyond the 10000 ms
    // that are still allowed.
    Advance(10001);
    EXPECT_FALSE(Pass());
    EXPECT_TRUE(Logged("10s没有应答超时.\n")) << "no phase waits for ever";
    ExpectEndCommand("升级超时", CUpgradeMachine::OUTCOME_TIMEOUT);
}

TEST_F(UpgradeSessionTest, AFirmwareFileThatDoesNotOpenEndsAsAnError)
{
    // Setting a path does not open the file, so a missing one is accepted here and shows up only
    // when access is granted.
    ASSERT_TRUE(m_session.SetFilePath(m_folder.File("missing.bin").c_str()));
    m_session.Start();
    ASSERT_TRUE(Pass());
    m_session.OnUpgradeAnswer(Answer(kAccess, 1));
    // The open is tried inside the access answer itself, before any further pass, and its failure
    // is reported to the outlet once.
    EXPECT_EQ(1, m_outlet.FileFailures);
    // The session takes the state that a device's error answer would give, so the failure ends
    // along the same path, here without a wait.
    EXPECT_EQ(3, State());
    ExpectEndCommand("升级错误", CUpgradeMachine::OUTCOME_ERROR);
}

#ifndef _WIN32
TEST_F(UpgradeSessionTest, APacketWhoseFileCannotBePositionedIsNotSentButBuiltAgain)
{
    StartedAndGranted();
    // The read end of a pipe stands in for the firmware because seeking on a pipe fails. Pipe and
    // fdopen are POSIX calls, hence the platform condition around this test.
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    FILE* good = nullptr;
    {
        os::LockHolder hold(m_session.Lock());
        // The real file is kept aside and put back later, so that the session gets back the file
        // it opened and can read on from it.
        good = m_session.Machine().UpgradeFile;
        m_session.Machine().UpgradeFile = fdopen(fds[0], "rb");  // a pipe cannot be positioned
    }
    EXPECT_FALSE(Pass());
    // The second failing pass shows that the first one neither advanced the packet number nor
    // ended the upgrade.
    EXPECT_FALSE(Pass());
    {
        os::LockHolder hold(m_session.Lock());
        // This closes fds[0] too, since the stream owns it; only the write end is left to close by
        // hand.
        fclose(m_session.Machine().UpgradeFile);
        m_session.Machine().UpgradeFile = good;
    }
    close(fds[1]);
    CanFrame f;
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(2, PacketOf(f)) << "the same packet, built again";
}
#endif

TEST_F(UpgradeSessionTest, MultipleDevicesGatherForFiveSecondsAfterTheFirstAccessAnswer)
{
    ASSERT_TRUE(m_session.SetMultiDevice(true));
    m_session.Start();
    ASSERT_TRUE(Pass());
    // Answers at 0, 1000, 2000, 3000 and 4000 ms leave the session gathering. The clock then
    // stands at 5000 ms, where the sixth answer grants access.
    for (int second = 0; second < 5; ++second) {
        m_session.OnUpgradeAnswerCounted(Answer(kAccess, 1));
        EXPECT_EQ(0xAA, State()) << "second " << second;
        Advance(1000);
    }
    m_session.OnUpgradeAnswerCounted(Answer(kAccess, 1));
    EXPECT_EQ(kAccess, State()) << "granted at the first answer 5000 ms after the first";
    CanFrame f;
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(1, PacketOf(f));
    // With several devices the stream is driven by requests: without a new one a pass sends
    // nothing, whereas single-device mode would go on to packet 2.
    EXPECT_FALSE(Pass()) << "the header goes out once";
    m_session.OnUpgradeAnswerCounted(Answer(kAccess, 2));
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(2, PacketOf(f)) << "n + 1 is taken at once";
    // With packet 2 current, a request for 7 would skip what other devices still need. It does not
    // disturb the sequence either, as the request for 3 right after it is served.
    m_session.OnUpgradeAnswerCounted(Answer(kAccess, 7));
    EXPECT_FALSE(Pass()) << "a jump forward is ignored";
    m_session.OnUpgradeAnswerCounted(Answer(kAccess, 3));
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(3, PacketOf(f));
}

TEST_F(UpgradeSessionTest, MultipleDevicesForceAResendOnTheFourthEqualRequestOnlyWhileArmed)
{
    ASSERT_TRUE(m_session.SetMultiDevice(true));
    StartedAndGranted(true);
    CanFrame f;
    m_session.OnUpgradeAnswerCounted(Answer(kAccess, 2));
    ASSERT_TRUE(Pass(&f));
    // The request above was the first for packet 2; these are the second and third, as several
    // devices asking for the same packet would send them.
    for (int repeat = 1; repeat <= 2; ++repeat) {
        m_session.OnUpgradeAnswerCounted(Answer(kAccess, 2));
        EXPECT_FALSE(Pass()) << "repeat " << repeat;
    }
    m_session.OnUpgradeAnswerCounted(Answer(kAccess, 2));
    ASSERT_TRUE(Pass(&f)) << "the fourth answer asking for 2";
    EXPECT_EQ(2, PacketOf(f));
    ASSERT_EQ(1u, m_outlet.Traces.size());
    EXPECT_EQ("enter same pos.\n", m_outlet.Traces[0]);
    // The forced resend disarmed the rule, so four more equal requests have no effect until
    // EndConfirmationStep has counted it back in.
    for (int repeat = 0; repeat < 4; ++repeat)
        m_session.OnUpgradeAnswerCounted(Answer(kAccess, 2));
    EXPECT_FALSE(Pass()) << "disarmed";
    for (int tick = 0; tick < 10; ++tick)
        m_session.EndConfirmationStep();
    EXPECT_EQ(0, m_session.Machine().SamePacketArmed);
    m_session.EndConfirmationStep();
    EXPECT_EQ(1, m_session.Machine().SamePacketArmed) << "armed again at the eleventh tick of timer 2";
}

TEST_F(UpgradeSessionTest, MultipleDevicesResendTheCurrentPacketAfter200MillisecondsOfSilence)
{
    ASSERT_TRUE(m_session.SetMultiDevice(true));
    StartedAndGranted(true);
    // 200 ms of silence is still tolerated and 201 ms is not. The current packet is the header, as
    // no device has asked for packet 2.
    Advance(200);
    EXPECT_FALSE(Pass());
    Advance(1);
    CanFrame f;
    ASSERT_TRUE(Pass(&f));
    EXPECT_EQ(1, PacketOf(f));
    // The clock stands still between the two passes, so the resend itself does not restart the
    // silence; only an answer could.
    ASSERT_TRUE(Pass(&f)) << "on every pass";
    EXPECT_EQ(2, Count("200ms未收到请求再次发送一次当前数据"));
}

TEST_F(UpgradeSessionTest, MultipleDevicesTakeTheEndEightSecondsAfterTheFirstEndAnswer)
{
    ASSERT_TRUE(m_session.SetMultiDevice(true));
    StartedAndGranted(true);
    m_session.OnUpgradeAnswerCounted(Answer(kEnd, 0));
    const uint32_t first = TestClock::Ms;
    Advance(5000);
    m_session.OnUpgradeAnswerCounted(Answer(kEnd, 0));
    // Counted from the first end answer, 8000 ms is too early and 8001 ms is enough. Had the
    // second answer, 5 s later, restarted the wait, the end would not be due before 13000 ms.
    TestClock::Ms = first + 8000;
    m_session.EndConfirmationStep();
    // In multiple-device mode an end answer does not change the state by itself;
    // EndConfirmationStep does so when the wait is over.
    EXPECT_EQ(kAccess, State());
    TestClock::Ms = first + 8001;
    m_session.EndConfirmationStep();
    EXPECT_EQ(kEnd, State());
    ExpectEndCommand("升级完成", CUpgradeMachine::OUTCOME_COMPLETE);
}

TEST_F(UpgradeSessionTest, AGatheringThatStopsAnsweringTimesOut20SecondsAfterItsLatestAnswer)
{
    ASSERT_TRUE(m_session.SetMultiDevice(true));
    m_session.Start();
    ASSERT_TRUE(Pass());
    m_session.OnUpgradeAnswerCounted(Answer(kAccess, 1));
    Advance(2000);
    m_session.OnUpgradeAnswerCounted(Answer(kAccess, 1));
    const uint32_t latest = TestClock::Ms;
    // This is 21999 ms after the start, so a limit counted from the start or from the first answer
    // would already have ended the gathering.
    TestClock::Ms = latest + 19999;
    m_session.RequestTimeoutStep();
    EXPECT_EQ(0xAA, State());
    TestClock::Ms = latest + 20000;
    m_session.RequestTimeoutStep();
    EXPECT_EQ(CUpgradeMachine::kTimedOut, State()) << "no phase waits for ever";
    ExpectEndCommand("升级超时", CUpgradeMachine::OUTCOME_TIMEOUT);
}

TEST_F(UpgradeSessionTest, AnswersOutsideAnUpgradeAndFromOtherIdentifiersAreIgnored)
{
    // Nothing has been started, so even a valid end answer must leave the state at 0.
    m_session.OnUpgradeAnswer(Answer(kEnd, 0));
    EXPECT_EQ(0, State());
    m_session.Start();
    // The answer comes from address 0x22 while the configured device is 0x21; accepted, its error
    // code would end the upgrade.
    m_session.OnUpgradeAnswer(Answer(kError, 0, 0x22));
    EXPECT_EQ(0xAA, State());
    // The address fits this time, but 0x77 is none of the four configured codes.
    m_session.OnUpgradeAnswer(Answer(0x77, 0));
    EXPECT_EQ(0xAA, State()) << "an unknown status";
}
