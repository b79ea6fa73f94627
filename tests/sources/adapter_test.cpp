// The adapter tables, "errinfo.txt", the forwarding switch and the send thread's stop handshake.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <limits>

#include "pelloran/sources/adapterconfig.h"
#include "pelloran/sources/canerrorlog.h"
#include "pelloran/sources/forwardswitch.h"
#include "os/tick.h"
#include "pelloran/sources/sendthread.h"
#include "tests/sources/sourcestest.h"

using namespace sourcestest;

TEST(AdapterConfig, TypesAndBitRatesByListSelection)
{
    // The same selection must set the device type, the channel count and the use of reference
    // values together. Two selections may share a type: 2 and 3 both give 21.
    struct Case {
        int selection;
        uint32_t type;
        int channels;
        bool reference;
    };
    // The last row is the case of no selection: -1 gives type 0xFFFFFFFF and zero channels.
    const Case cases[] = {{0, 4, 2, false}, {1, 3, 1, false}, {2, 21, 2, true},
                          {3, 21, 2, true}, {4, 20, 1, true}, {-1, 0xFFFFFFFF, 0, false}};
    for (const Case& c : cases) {
        // A new config for each row, so that no value set by the row before can satisfy a check.
        AdapterConfig config;
        config.SetAdapterSelection(c.selection);
        EXPECT_EQ(c.type, config.DeviceType) << c.selection;
        EXPECT_EQ(c.channels, config.ChannelCount) << c.selection;
        EXPECT_EQ(c.reference, config.UsesReference()) << c.selection;
    }
    AdapterConfig config;
    ASSERT_TRUE(config.SetBaudSelection(8));
    EXPECT_EQ(0x31, config.Timing0);
    EXPECT_EQ(0x1C, config.Timing1);
    // 9 is the highest selection accepted: 10 is refused below. Besides the two timing bytes it
    // sets the Reference value.
    ASSERT_TRUE(config.SetBaudSelection(9));
    EXPECT_EQ(0xBF, config.Timing0);
    EXPECT_EQ(0xFF, config.Timing1);
    EXPECT_EQ(0x001C01C1u, config.Reference);
    EXPECT_FALSE(config.SetBaudSelection(10));
    // The standby channel is the other one of the pair, so choosing 1 leaves 0.
    config.Channel = 1;
    EXPECT_EQ(0, config.StandbyChannel());
}

TEST(CanErrorLog, OneLinePerRecordAppended)
{
    struct tm when;
    memset(&when, 0, sizeof when);
    // tm_year counts from 1900 and tm_mon from 0, so 2 stands for March and must come out as 03.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    CanErrorRecord r;
    r.errCode = 0x1234;
    r.passiveErrData[0] = 1;
    r.passiveErrData[1] = 0xAB;
    r.passiveErrData[2] = 3;
    r.arLostErrData = 0xFF;
    // The code is padded to eight hex digits and each data byte to two, in lower case: 0x1234
    // becomes 00001234 and 0xAB becomes ab. The newline is part of the line.
    EXPECT_EQ("2024-03-05 07:08:09 ERRCODE:00001234  Passive_ErrData:01 ab 03  ArLost_ErrData:ff\n",
              CanErrorLog::FormatLine(when, r));

    TempFolder dir;
    std::string path = dir.File("errinfo.txt");
    ASSERT_TRUE(CanErrorLog::Append(r, path.c_str()));
    // The second call must add to the file, not replace it; the two newlines counted below prove
    // it.
    ASSERT_TRUE(CanErrorLog::Append(r, path.c_str()));
    std::string text = ReadText(path);
    EXPECT_EQ(2, (int)std::count(text.begin(), text.end(), '\n'));
    EXPECT_NE(std::string::npos, text.find("ERRCODE:00001234"));
    // A folder that does not exist is not created: the call returns false.
    EXPECT_FALSE(CanErrorLog::Append(r, dir.File("no/such/folder.txt").c_str()));
}

// A moment the C library cannot turn into a local time still logs the record, with a zero date.
TEST(CanErrorLog, AMomentWithoutALocalTimeGetsAZeroDate)
{
    TempFolder dir;
    std::string path = dir.File("errinfo.txt");
    CanErrorRecord r;
    // Only the code is set. The zero bytes expected below come from the record's own initial
    // values.
    r.errCode = 0x42;
    // Past what a 64-bit C library converts; before 1970 for Windows' 32-bit one.
    const time_t unconvertible = sizeof(time_t) > 4 ? std::numeric_limits<time_t>::max() : (time_t)-1;
    ASSERT_TRUE(CanErrorLog::Append(r, path.c_str(), unconvertible));
    // Position 0 means that the line opens the file, with nothing written before it.
    EXPECT_EQ(0u, ReadText(path).find("0000-00-00 00:00:00 ERRCODE:00000042  Passive_ErrData:00 00 00  ArLost_ErrData:00"))
        << ReadText(path);
}

TEST(ForwardSwitch, ForwardsOnlyWhileTheWindowLivesWithItsFlagOn)
{
    CForwardSwitch s;
    EXPECT_FALSE(s.IsForwarding());
    s.Open();
    EXPECT_FALSE(s.IsForwarding()) << "each window starts switched off";
    // The returned caption names what the next press will do: "关闭转发" (stop forwarding) comes back
    // when forwarding has just gone on.
    EXPECT_STREQ("关闭转发", s.ToggleForward());
    EXPECT_TRUE(s.IsForwarding());
    EXPECT_STREQ("开始转发", s.ToggleForward());
    EXPECT_FALSE(s.IsForwarding());
    // Switched on first, so that the close has a flag to end and the reopening could show one that
    // survived.
    s.ToggleForward();
    s.Close();  // its own close box
    EXPECT_FALSE(s.IsForwarding());
    s.Open();
    EXPECT_FALSE(s.IsForwarding());
    EXPECT_STREQ("恢复滚动", s.TogglePauseScroll());
    EXPECT_STREQ("暂停滚动", s.TogglePauseScroll());
    EXPECT_FALSE(s.IsForwarding()) << "the scroll button does not forward";
}

namespace {
class CountingTransmitter : public IFrameTransmitter {
public:
    // Atomic, because the send thread counts while the test thread reads.
    std::atomic<int> Passes{0};
    bool SendPendingFrames() override
    {
        Passes++;
        // False reports that nothing was sent, which makes the send thread idle after the pass.
        return false;
    }
};
class CountingTools : public ISendThreadTools {
public:
    std::atomic<int> Starts{0}, Passes{0}, Idles{0};
    void OnSendThreadStart() override { Starts++; }
    void OnSendPass() override { Passes++; }
    void Idle() override
    {
        Idles++;
        // The short sleep keeps the thread from spinning at full speed between passes.
        os::SleepMs(1);
    }
};
}  // namespace

TEST(SendThread, RunsPassesUntilItsStopByteIsAcknowledged)
{
    CountingTransmitter transmitter;
    CountingTools tools;
    CSendThread thread;
    EXPECT_FALSE(thread.Start(nullptr));
    ASSERT_TRUE(thread.Start(&transmitter, &tools));
    EXPECT_FALSE(thread.Start(&transmitter)) << "one at a time";
    // Waiting for three passes makes sure that the stop meets a loop already in motion.
    while (transmitter.Passes < 3)
        os::SleepMs(1);
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    // Read after the stop. A thread still alive would idle about 1 ms a pass and so raise the
    // count well within the 20 ms wait.
    int passes = transmitter.Passes;
    os::SleepMs(20);
    EXPECT_EQ(passes, transmitter.Passes.load()) << "no pass after the stop";
    EXPECT_EQ(1, tools.Starts.load());
    EXPECT_GE(tools.Passes.load(), passes);
    EXPECT_GE(tools.Idles.load(), passes) << "nothing was sent: every pass idles through the tools";
    // Started again after a stop.
    ASSERT_TRUE(thread.Start(&transmitter));
    // This run was started without tools, which are optional; the stop must work without them too.
    thread.Stop();
    thread.Stop();  // a second stop finds nothing running
}
