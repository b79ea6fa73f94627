// The CAN adapter source end to end under Wine: our ControlCAN.dll, loaded by name as the program loads
// it, against the devsim that run_vbus_test.sh started (can_source.scn). Frames from devsim reach test
// rows through the launcher's ring and pump; GlobalSendRing reaches devsim; forwarding; every injected
// adapter failure; the stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pelloran/engine/commonfunc.h"
#include "tests/sources/launcherharness.h"
#include "pelloran/sources/sourcemessage.h"
#include "tests/sources/sourcestest.h"
#include "tests/vbus/vbusclient.h"

using namespace sourcestest;

namespace {

std::string ReadLog()
{
    // The variable holds a Unix path, which Wine programs reach through drive Z:. Without it the
    // log reads as empty, so WaitForLog finds nothing and returns false after its last try.
    const char* path = getenv("VBUS_LOG");
    return path ? ReadText(std::string("Z:") + path) : std::string();
}

// The log from the last mark with this text on.
std::string LogSince(const std::string& mark)
{
    std::string log = ReadLog();
    // The newline belongs to the search: without it "case1" would also match "case10" or
    // "case1-0". The last match counts, and a mark not found gives an empty text.
    size_t at = log.rfind("EV mark " + mark + "\n");
    return at == std::string::npos ? std::string() : log.substr(at);
}

bool WaitForLog(const std::string& mark, const std::string& text)
{
    // The log is read afresh on each try, for about ten seconds in all, since the adapter's and
    // devsim's events arrive some time after the call that caused them.
    for (int i = 0; i < 1000; i++) {
        if (LogSince(mark).find(text) != std::string::npos)
            return true;
        Sleep(10);
    }
    return false;
}

// Outside the fixture, because gtest builds a new fixture object for each test and the number must
// go on rising to keep the marks distinct.
int g_mark = 0;

class CanSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[32];
        snprintf(name, sizeof name, "case%d", ++g_mark);
        mark = name;
        // From here on LogSince(mark) shows this test's events only, though devsim keeps one log
        // for the whole run.
        ASSERT_EQ("ok", devsim.Command("mark " + mark));
        errinfo = dir.File("errinfo.txt");
        launcher.Can.SetErrorLogPath(errinfo);
    }
    void TearDown() override
    {
        // Runs also after a failed ASSERT has left the test early, so a running adapter or an
        // unused fault does not reach the next test.
        launcher.StopCan();
        devsim.Command("fault clear");
    }
    std::vector<std::string> ErrLines()
    {
        std::vector<std::string> lines;
        std::string text = ReadText(errinfo);
        size_t start = 0, end;
        // Only text closed by a newline counts as a line. One that is still being written is left
        // out until it is complete, which matters to the tests that poll this while the receive
        // thread runs.
        while ((end = text.find('\n', start)) != std::string::npos) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // A frame through devsim on CAN1 reaches the row: the source runs.
    void ExpectFramesFlow(CRecordingSystem* row, uint32_t id)
    {
        char command[64];
        snprintf(command, sizeof command, "burst CAN1 5 id 0x%X", id);
        // Taken before the burst, so that frames already in the row do not count. With 7 there,
        // the wait ends at 12.
        size_t before = row->Frames.size();
        ASSERT_EQ("ok", devsim.Command(command));
        EXPECT_TRUE(launcher.PumpUntil([&] {
            // The row takes its frames inside the condition, so each round of the pump is followed
            // by one round of processing. The id's low byte must equal the row's number, as
            // 0x18FF0021 does for row 0x21; otherwise the frames go elsewhere and the wait fails.
            row->ProcessFrames(1);
            return row->Frames.size() >= before + 5;
        }));
    }

    // Members are destroyed in reverse order: the launcher goes first, while the folder that its
    // error log points into still exists.
    TempFolder dir;
    std::string errinfo;
    std::string mark;
    DevsimLine devsim;
    CLauncherHarness launcher;
};

}  // namespace

TEST_F(CanSource, EveryAdapterTypeOpensItsChannelsAtTheChosenBitRate)
{
    struct Case {
        int adapter;
        int bitRate;
        const char* opens;
        const char* rate;
        bool standby;
    };
    // The standby flag is true just for the adapters with two channels. The number after the
    // adapter is the list position of the bit rate: 2 gives 500 kbit/s and 9 gives 5 kbit/s.
    const Case cases[] = {
        {0, 2, "opens device type 4 index 1", "500 kbit/s", true},   // USBCAN_II
        {1, 0, "opens device type 3 index 1", "1000 kbit/s", false}, // USBCAN_I
        {2, 3, "opens device type 21 index 1", "250 kbit/s", true},  // CANalyst-II
        {3, 9, "opens device type 21 index 1", "5 kbit/s", true},    // USBCAN_2E_U
        {4, 8, "opens device type 20 index 1", "10 kbit/s", false},  // USBCAN_E_U
    };
    SourceMessage::Recorder messages;
    for (const Case& c : cases) {
        // Each adapter gets its own mark, because the texts repeat: adapters 2 and 3 both open
        // device type 21, and every round logs "closed".
        std::string m = mark + "-" + std::to_string(c.adapter);
        ASSERT_EQ("ok", devsim.Command("mark " + m));
        // The arguments are the channel (0 is CAN1), the adapter selection, the device index and
        // the bit rate selection. The index 1 is the one seen in the "index 1" texts above.
        ASSERT_TRUE(launcher.StartCan(0, c.adapter, 1, c.bitRate)) << c.adapter;
        EXPECT_TRUE(WaitForLog(m, c.opens)) << c.adapter;
        EXPECT_TRUE(WaitForLog(m, std::string("CAN1 started at ") + c.rate)) << c.adapter;
        // Not deleted here: stopping the source deletes the attached rows, so the pointer must not
        // be used after StopCan.
        CRecordingSystem* row = new CRecordingSystem(0x21);
        launcher.Road.AttachWindow(0, row);
        ExpectFramesFlow(row, 0x18FF0021);
        ASSERT_TRUE(launcher.StopCan());
        EXPECT_TRUE(WaitForLog(m, "closed")) << c.adapter;
        // Read only once "closed" has been seen, so that a missing "CAN2 started" speaks for the
        // whole run and not for a log that is still growing.
        std::string log = LogSince(m);
        EXPECT_EQ(c.standby, log.find("CAN2 started") != std::string::npos) << c.adapter;
    }
    EXPECT_TRUE(messages.Entries.empty());
    EXPECT_TRUE(ErrLines().empty());
}

TEST_F(CanSource, FramesReachTheirRowsInOrderAndOnlyExtendedDataFramesOfTheChosenChannel)
{
    ASSERT_TRUE(launcher.StartCan(0, 0, 0, 2));
    CRecordingSystem* one = new CRecordingSystem(0x01);
    CRecordingSystem* two = new CRecordingSystem(0x02);
    launcher.Road.AttachWindow(0, one);
    launcher.Road.AttachWindow(1, two);
    // This and the next two commands use identifiers ending in 01, the number of the first row. A
    // frame pushed by mistake would therefore land there and break the exact count of 3000.
    ASSERT_EQ("ok", devsim.Command("burst CAN2 50 id 0x18FF0001"));   // the standby channel: not pushed
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x701 std 11 22"));      // standard: not pushed
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF0001 remote"));    // remote: not pushed
    ASSERT_EQ("ok", devsim.Command("burst CAN1 3000 id 0x18FF0001"));
    // Another identifier with the same low byte as 0x18FF0002: rows are chosen by that byte, so
    // both kinds reach row 02.
    ASSERT_EQ("ok", devsim.Command("burst CAN1 3000 id 0x1810F402"));
    ASSERT_EQ("ok", devsim.Command("burst CAN1 100 id 0x18FF0003"));   // nobody's: dropped
    // Sent last as an end marker. Frames keep their order, so when row 02 holds 3001 frames (3000
    // from the burst and this one), everything sent before has been dealt with.
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF0002 AA"));        // the last one
    ASSERT_TRUE(launcher.PumpUntil([&] {
        one->ProcessFrames(1);
        two->ProcessFrames(1);
        return two->Frames.size() >= 3001;
    }));
    ASSERT_EQ(3000u, one->Frames.size());
    ASSERT_EQ(3001u, two->Frames.size());
    for (uint32_t n = 0; n < 3000; n++) {
        // Each burst numbers its frames from 0, so position n must hold number n. A lost, doubled
        // or swapped frame shows at the first position that differs.
        ASSERT_EQ(n, NumberOf(one->Frames[n]));
        ASSERT_EQ(0x18FF0001u, GetRecvFrameId(one->Frames[n]));
        ASSERT_EQ(0x88, one->Frames[n].info);
        ASSERT_EQ(n, NumberOf(two->Frames[n]));
        ASSERT_EQ(0x1810F402u, GetRecvFrameId(two->Frames[n]));
    }
    EXPECT_EQ(0xAA, two->Frames[3000].data[0]);
    EXPECT_EQ(0u, launcher.Road.Ring.DroppedCount());
}

TEST_F(CanSource, GlobalSendRingReachesTheBusInBatches)
{
    // The counts in devsim outlast a test, and the exact "received 3000" below needs them to start
    // from zero.
    ASSERT_EQ("ok", devsim.Command("counter reset"));
    ASSERT_TRUE(launcher.StartCan(0, 0, 0, 2));
    CanFrame record;
    memset(&record, 0, sizeof record);
    record.info = CANFRAME_INFO_SEND;
    // The two sides of the limit: 0x7FF is the largest identifier of 11 bits and goes out as
    // standard (S), 0x800 as extended (X).
    const uint32_t ids[] = {0x7FF, 0x800};
    for (uint32_t id : ids) {
        SetSendFrameId(record, id);
        // The cast keeps the low byte, so 0x7FF gives FF and 0x800 gives 00, the first data bytes
        // expected in the log.
        record.data[0] = (uint8_t)id;
        theCommonFunc.GlobalSendRing->Push(&record);
    }
    // Numbered frames for the counter device on CAN1 (it counts identifier 0x1F000010).
    const uint32_t kCount = 3000;
    for (uint32_t n = 0; n < kCount;) {
        // Gives the send thread time to drain the ring. n is not advanced on this path, so waiting
        // skips no number, and a gap in the count means a frame that was really lost.
        if (theCommonFunc.GlobalSendRing->Count() > 4000) {
            Sleep(1);
            continue;
        }
        CanFrame f = NumberedFrame(0, n++);
        f.info = CANFRAME_INFO_SEND;
        SetSendFrameId(f, 0x1F000010);
        theCommonFunc.GlobalSendRing->Push(&f);
    }
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN1 000007FF S 8 FF 00 00 00 00 00 00 00\n"));
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN1 00000800 X 8 00 00 00 00 00 00 00 00\n"));
    std::string stats;
    for (int i = 0; i < 1000; i++) {
        stats = devsim.Command("stats");
        // The comma ends the number, so that a longer count beginning with 3000 does not match.
        // The full line with its loss counters is checked after the loop, where a failure prints
        // the last answer.
        if (stats.find("CAN1: sent 0, received 3000,") != std::string::npos)
            break;
        Sleep(10);
    }
    EXPECT_NE(std::string::npos, stats.find("CAN1: sent 0, received 3000, lost 0, backwards 0, damaged 0")) << stats;
    // The 3000 numbered frames and the two records pushed first make 3002.
    EXPECT_EQ(kCount + 2, launcher.Can.FramesSent());
}

// A failed transmit of the send thread loses its frames with a debug trace only: nothing in
// "errinfo.txt", and the next frames go out.
TEST_F(CanSource, AFailedTransmitLosesItsFramesAndTheSendThreadGoesOn)
{
    ASSERT_TRUE(launcher.StartCan(0, 0, 7, 2));
    // The fault hits one transmit only: the second frame goes out below without the fault being
    // cleared.
    ASSERT_EQ("ok", devsim.Command("fault transmit CAN1 code 0x300E"));
    CanFrame record;
    memset(&record, 0, sizeof record);
    record.info = CANFRAME_INFO_SEND;
    SetSendFrameId(record, 0x18FF0A01);
    theCommonFunc.GlobalSendRing->Push(&record);
    // The first record must have left the ring before the second is pushed. The thread sends in
    // batches, and with both in one batch the failure would take both.
    for (int i = 0; i < 1000 && theCommonFunc.GlobalSendRing->Count() != 0; i++)
        Sleep(1);
    ASSERT_EQ(0u, theCommonFunc.GlobalSendRing->Count());
    SetSendFrameId(record, 0x18FF0B01);
    theCommonFunc.GlobalSendRing->Push(&record);
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN1 18FF0B01 X 8"));
    // Checked after the later frame has been seen, so the earlier one can no longer be on its way.
    EXPECT_EQ(std::string::npos, LogSince(mark).find(" IN  CAN1 18FF0A01")) << "the failed frame is lost";
    EXPECT_TRUE(launcher.Send.IsRunning());
    EXPECT_TRUE(ErrLines().empty()) << "a failed send is not logged";
}

// The launcher's single-frame send (SerialSendFrame with the CAN source): the identifier as a
// TaggedCanFrame carries it (big-endian), extended above 0x7FF, always 8 data bytes.
TEST_F(CanSource, OneFrameSentAtOnceKeepsItsIdentifierAndKind)
{
    // The number fills the first four data bytes, high byte first, and its complement the last
    // four: 01 02 03 04 is followed by FE FD FC FB.
    CanFrame record = NumberedFrame(0x18FF0C02, 0x01020304);
    EXPECT_FALSE(launcher.Can.SendFrame(record)) << "no adapter running";
    ASSERT_TRUE(launcher.StartCan(0, 0, 7, 2));
    EXPECT_TRUE(launcher.Can.SendFrame(record));
    // Below the limit of 0x7FF, so this one must go out as standard.
    CanFrame standard = NumberedFrame(0x123, 5);
    EXPECT_TRUE(launcher.Can.SendFrame(standard));
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN1 18FF0C02 X 8 01 02 03 04 FE FD FC FB"));
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN1 00000123 S 8 00 00 00 05"));
}

TEST_F(CanSource, ForwardingRunsBothWaysWhileSwitchedOnAndStopsWhenOff)
{
    ASSERT_TRUE(launcher.StartCan(0, 0, 2, 2));
    CRecordingSystem* row = new CRecordingSystem(0x05);
    launcher.Road.AttachWindow(0, row);
    launcher.Forward.Open();
    // The window is open but switched off.
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF1105 01"));
    // The burst also serves as a barrier. It is sent after the single frame on the same channel,
    // so once it has reached the row, that frame has been handled and its absence from CAN2 means
    // something.
    ExpectFramesFlow(row, 0x18FF0005);
    EXPECT_EQ(std::string::npos, LogSince(mark).find(" IN  CAN2 18FF1105"));

    launcher.Forward.ToggleForward();
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF2205 02"));
    // Standard and remote frames must cross to the other channel, although neither kind is pushed
    // to a row.
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x123 std 03"));
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF3305 remote"));
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN2 18FF2205 X 1 02"));
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN2 00000123 S 1 03"));
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN2 18FF3305 XR 0"));
    // The other way, while the chosen channel is quiet; frames of the standby channel never reach a row.
    ASSERT_EQ("ok", devsim.Command("send CAN2 0x18FF4405 04"));
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN1 18FF4405 X 1 04"));
    ExpectFramesFlow(row, 0x18FF0005);
    // Looks through everything the row has recorded in this test. The identifiers asked for all
    // end in 05, the row's number, so a wrongly pushed frame would have been kept there.
    auto has = [&](uint32_t id) {
        for (const CanFrame& f : row->Frames)
            if (GetRecvFrameId(f) == id)
                return true;
        return false;
    };
    EXPECT_TRUE(has(0x18FF2205));
    EXPECT_FALSE(has(0x18FF3305)) << "remote frames are forwarded, not pushed";
    EXPECT_FALSE(has(0x18FF4405));

    launcher.Forward.ToggleForward();
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF5505 05"));
    ASSERT_EQ("ok", devsim.Command("send CAN2 0x18FF6605 06"));
    ExpectFramesFlow(row, 0x18FF0005);
    // Switched on again before the close, so that the window's closing, and not the flag left off
    // above, has to stop the forwarding.
    launcher.Forward.ToggleForward();
    launcher.Forward.Close();  // the window's close box
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF7705 07"));
    ExpectFramesFlow(row, 0x18FF0005);
    std::string log = LogSince(mark);
    EXPECT_EQ(std::string::npos, log.find(" IN  CAN2 18FF5505"));
    EXPECT_EQ(std::string::npos, log.find(" IN  CAN1 18FF6605"));
    EXPECT_EQ(std::string::npos, log.find(" IN  CAN2 18FF7705"));
    // Four are certain: 2205, 0x123, 3305 and 4405. It is a lower bound because the burst sent
    // while forwarding was on can add its five frames.
    EXPECT_GE(launcher.Can.FramesForwarded(), 4u) << launcher.Can.FramesPushed();
}

// A forward whose transmit fails loses that frame with a debug trace; the error record is read, not
// logged; the frame still reaches its row and forwarding goes on.
TEST_F(CanSource, AFailedForwardIsNotLoggedAndForwardingGoesOn)
{
    ASSERT_TRUE(launcher.StartCan(0, 0, 2, 2));
    CRecordingSystem* row = new CRecordingSystem(0x05);
    launcher.Road.AttachWindow(0, row);
    launcher.Forward.Open();
    launcher.Forward.ToggleForward();
    // Only the transmit on CAN2 fails, so the frame still comes in on CAN1 and can reach its row.
    ASSERT_EQ("ok", devsim.Command("fault transmit CAN2 code 0x300F"));
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF0D05 0D"));
    ASSERT_TRUE(launcher.PumpUntil([&] {
        row->ProcessFrames(1);
        return !row->Frames.empty();
    }));
    // The frame whose forward failed is the first in the row: losing the forward does not cost the
    // push.
    EXPECT_EQ(0x18FF0D05u, GetRecvFrameId(row->Frames[0]));
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF0E05 0E"));
    // Forwarding resumes with the next frame, without a restart or another toggle.
    EXPECT_TRUE(WaitForLog(mark, " IN  CAN2 18FF0E05 X 1 0E"));
    EXPECT_EQ(std::string::npos, LogSince(mark).find(" IN  CAN2 18FF0D05")) << "the failed forward is lost";
    EXPECT_TRUE(ErrLines().empty());
    launcher.Forward.Close();
}

// The adapter library's counts are never trusted: a huge waiting count and a receive that reports more
// frames than asked for read nothing past the buffer, leave one adapter error line each, and the frames
// after them flow again.
TEST_F(CanSource, WrongCountsOfTheAdapterAreAdapterErrors)
{
    struct Case {
        const char* fault;
        // The overcount fault acts on a receive that has something to take, so that case sends a
        // frame; in the other case the waiting count alone is wrong.
        bool frameWaits;  // a frame is sent for the receive to take
        const char* line;
    } cases[] = {
        // Nothing waits, the count says 0xFFFFFFF0: one receive of at most the buffer takes none.
        {"fault receivenum CAN1 code 0x3101", false, "ERRCODE:00003101"},
        {"fault overcount CAN1 code 0x3102", true, "ERRCODE:00003102"},
    };
    ASSERT_TRUE(launcher.StartCan(0, 0, 2, 2));
    CRecordingSystem* row = new CRecordingSystem(0x05);
    launcher.Road.AttachWindow(0, row);
    // The log is not emptied between the cases, so this carries the number of lines already seen.
    // A second line written late for the first fault would upset the exact count of the next case.
    size_t lines = 0;
    for (const Case& c : cases) {
        ASSERT_EQ("ok", devsim.Command(c.fault));
        if (c.frameWaits)
            ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF1205 12"));
        // Polls for up to five seconds, because the receive thread writes the line in its own
        // time.
        for (int i = 0; i < 500 && ErrLines().size() == lines; i++)
            Sleep(10);
        std::vector<std::string> now = ErrLines();
        ASSERT_EQ(lines + 1, now.size()) << c.fault;
        EXPECT_NE(std::string::npos, now.back().find(c.line)) << now.back();
        lines = now.size();
        ExpectFramesFlow(row, 0x18FF0005);
    }
    EXPECT_TRUE(launcher.Can.ReceiveThreadRunning());
}

// A one-channel adapter never touches the standby channel, also with forwarding switched on.
TEST_F(CanSource, AOneChannelAdapterDoesNotForward)
{
    ASSERT_TRUE(launcher.StartCan(0, 1, 2, 2));  // USBCAN_I
    CRecordingSystem* row = new CRecordingSystem(0x05);
    launcher.Road.AttachWindow(0, row);
    launcher.Forward.Open();
    launcher.Forward.ToggleForward();
    // One frame on each channel, so that a forward in either direction would leave its trace in
    // the log.
    ASSERT_EQ("ok", devsim.Command("send CAN1 0x18FF0F05 0F"));
    ASSERT_EQ("ok", devsim.Command("send CAN2 0x18FF1005 10"));
    ExpectFramesFlow(row, 0x18FF0005);
    // LogSince looks for the mark with its newline, so this longer mark does not replace the
    // test's own, and the text still begins at the start of the test.
    ASSERT_EQ("ok", devsim.Command("mark " + mark + "-end"));
    std::string log = LogSince(mark);
    EXPECT_EQ(std::string::npos, log.find(" IN  CAN2")) << log;
    EXPECT_EQ(std::string::npos, log.find(" IN  CAN1 18FF1005"));
    EXPECT_EQ(0u, launcher.Can.FramesForwarded());
    launcher.Forward.Close();
}

TEST_F(CanSource, EveryInjectedStartFailureShowsItsMessageAndLogsAsItShould)
{
    struct Case {
        const char* faults;  // ';'-separated
        int adapter;
        bool starts;
        // Message i belongs to caption i; both lists are in the order in which the boxes appear.
        std::vector<std::string> messages;
        std::vector<std::string> captions;
        size_t logLines;
        const char* code;  // in the first log line, or null
    };
    // A fault on CAN1, the chosen channel, makes the start fail; on CAN2 it only warns. The
    // reference faults use adapters 2 and 3, which take reference values, and leave no log line.
    // Where the code is null, the line's code is not checked.
    const Case cases[] = {
        {"fault open code 0x2001", 0, false, {"无法打开设备"}, {"信息提示："}, 1, "ERRCODE:00002001"},
        {"fault reference CAN1 code 0x2002", 2, false, {"设置波特率错误，打开设备失败!"}, {"警告"}, 0, nullptr},
        {"fault reference CAN2 code 0x2003", 3, true, {"预备CAN设置波特率错误，打开设备失败!"}, {"警告"}, 0, nullptr},
        {"fault init CAN1 code 0x2004", 0, false, {"初始化CAN失败!"}, {"警告"}, 1, "ERRCODE:00002004"},
        // The standby channel that failed its initialisation then fails its start too.
        {"fault init CAN2 code 0x2005", 0, true, {"预备CAN初始化CAN失败!", "预备CAN启动设备失败!"}, {"警告", "警告"}, 2,
         "ERRCODE:00002005"},
        {"fault clearbuffer CAN1 code 0x2006", 0, false, {"清CAN缓存失败!"}, {"警告"}, 1, nullptr},
        {"fault clearbuffer CAN2 code 0x2007", 2, true, {"预备CAN清CAN缓存失败!"}, {"警告"}, 1, nullptr},
        {"fault start CAN1 code 0x2008", 0, false, {"启动设备失败!"}, {"警告"}, 1, "ERRCODE:00002008"},
        {"fault start CAN2 code 0x2009", 0, true, {"预备CAN启动设备失败!"}, {"警告"}, 1, "ERRCODE:00002009"},
        {"fault init CAN1 code 0x200A;fault close code 0x200B", 0, false,
         {"初始化CAN失败!", "关闭can设备失败，请重新插拔借口！"}, {"警告", "错误提示"}, 2, "ERRCODE:0000200a"},
    };
    for (const Case& c : cases) {
        SourceMessage::Recorder messages;
        // Removed for each case, since logLines counts from an empty file. The recorder is new
        // each time for the same reason.
        remove(errinfo.c_str());
        std::string faults = c.faults;
        size_t start = 0;
        while (start < faults.size()) {
            size_t end = faults.find(';', start);
            // The last command has no ';' after it, so its end is the end of the text; start then
            // passes the size and the loop ends. The final row gives two commands, init and close.
            if (end == std::string::npos)
                end = faults.size();
            ASSERT_EQ(0u, devsim.Command(faults.substr(start, end - start)).find("ok")) << c.faults;
            start = end + 1;
        }
        EXPECT_EQ(c.starts, launcher.StartCan(0, c.adapter, 3, 2)) << c.faults;
        std::string shown;
        for (const auto& e : messages.Entries)
            shown += e.text + " / ";
        // Stops the test on a wrong count, because the loop below indexes both lists by the
        // expected number.
        ASSERT_EQ(c.messages.size(), messages.Entries.size()) << c.faults << ": " << shown;
        for (size_t i = 0; i < c.messages.size(); i++) {
            EXPECT_EQ(c.messages[i], messages.Entries[i].text) << c.faults;
            EXPECT_EQ(c.captions[i], messages.Entries[i].caption) << c.faults;
        }
        EXPECT_EQ(SOURCE_ICON_QUESTION, messages.Entries[0].icon) << "start failures ask";
        std::vector<std::string> lines = ErrLines();
        ASSERT_EQ(c.logLines, lines.size()) << c.faults;
        if (c.code) {
            // The first line holds the failure that came first. In the last row that is the init
            // code 200a; the failed close that follows adds the second line.
            EXPECT_NE(std::string::npos, lines[0].find(c.code)) << lines[0];
        }
        if (c.starts) {
            // The standby channel's failure only warns: the source runs on the chosen channel.
            CRecordingSystem* row = new CRecordingSystem(0x33);
            launcher.Road.AttachWindow(0, row);
            ExpectFramesFlow(row, 0x18FF0033);
        }
        // Also true after a start that failed, when there is nothing left to close.
        EXPECT_TRUE(launcher.StopCan()) << c.faults;
        EXPECT_FALSE(launcher.Can.IsRunning());
        // Takes away a fault that the case did not use up, which would otherwise strike the next
        // one.
        devsim.Command("fault clear");
    }
}

TEST_F(CanSource, AChannelOtherThanCan1OrCan2IsRefusedBeforeTheAdapterIsTouched)
{
    SourceMessage::Recorder messages;
    // -1 and 2 are the values just outside the valid 0 and 1.
    EXPECT_FALSE(launcher.StartCan(-1, 0, 0, 2));
    EXPECT_FALSE(launcher.StartCan(2, 0, 0, 2));
    ASSERT_EQ(2u, messages.Entries.size());
    EXPECT_EQ("请选择CAN口", messages.Entries[0].text);
    EXPECT_EQ("信息提示：", messages.Entries[0].caption);
    ASSERT_EQ("ok", devsim.Command("mark " + mark + "-end"));
    EXPECT_EQ(std::string::npos, LogSince(mark).find("opens device"));
}

TEST_F(CanSource, AFailedReceiveIsLoggedAndTheThreadGoesOn)
{
    ASSERT_TRUE(launcher.StartCan(0, 0, 4, 2));
    CRecordingSystem* row = new CRecordingSystem(0x44);
    launcher.Road.AttachWindow(0, row);
    // The values after "passive" and "arlost" must come back in the log line, as 01 02 03 and 04,
    // which shows that the whole error record is read and not just its code.
    ASSERT_EQ("ok", devsim.Command("fault receive CAN1 code 0x300C passive 1 2 3 arlost 4"));
    ExpectFramesFlow(row, 0x18FF0044);  // the failed receive left them queued
    std::vector<std::string> lines = ErrLines();
    // Exactly one line: the receive that failed is logged once, and those after it add nothing.
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("ERRCODE:0000300c  Passive_ErrData:01 02 03  ArLost_ErrData:04"));
}

TEST_F(CanSource, AFailedCloseIsShownAndLoggedAndTheSourceCountsAsStopped)
{
    // The two texts differ in one character, 接口 against 借口, and the kind of stop decides which is
    // shown. Making them alike would break this test.
    struct Case {
        CCanAdapterSource::StopKind kind;
        const char* text;
    };
    const Case cases[] = {{CCanAdapterSource::STOP_BUTTON, "关闭can设备失败，请重新插拔接口！"},
                          {CCanAdapterSource::STOP_LAUNCHER_CLOSE, "关闭can设备失败，请重新插拔借口！"}};
    for (const Case& c : cases) {
        remove(errinfo.c_str());
        SourceMessage::Recorder messages;
        // On the second round this start also shows that a failed close does not keep the source
        // from running again.
        ASSERT_TRUE(launcher.StartCan(1, 0, 5, 2));
        ASSERT_EQ("ok", devsim.Command("fault close code 0x300D"));
        // The result reports the failed close, while IsRunning is false all the same: the source
        // does not stay in a half-stopped state.
        EXPECT_FALSE(launcher.StopCan(c.kind));
        EXPECT_FALSE(launcher.Can.IsRunning());
        ASSERT_EQ(1u, messages.Entries.size());
        EXPECT_EQ(c.text, messages.Entries[0].text);
        EXPECT_EQ("错误提示", messages.Entries[0].caption);
        EXPECT_EQ(1u, ErrLines().size());
    }
}

TEST_F(CanSource, StoppingEndsBothThreadsAndClosesTheAdapter)
{
    ASSERT_TRUE(launcher.StartCan(0, 0, 6, 2));
    // The ids are taken while both threads run, so that the same two threads can be asked about
    // after the stop.
    unsigned long receiver = launcher.Can.ReceiveThreadId();
    unsigned long sender = launcher.Send.ThreadId();
    EXPECT_FALSE(ThreadEnded(receiver));
    EXPECT_FALSE(ThreadEnded(sender));
    CRecordingSystem* row = new CRecordingSystem(0x66);
    int deleted = 0;
    // The counter lives in the test because the row will be gone when it is read. The value 1
    // below means deleted, and just once.
    row->DeletedFlag = &deleted;
    launcher.Road.AttachWindow(0, row);
    ASSERT_TRUE(launcher.StopCan());
    EXPECT_TRUE(ThreadEnded(receiver));
    EXPECT_TRUE(ThreadEnded(sender));
    EXPECT_FALSE(launcher.Can.ReceiveThreadRunning());
    EXPECT_FALSE(launcher.Send.IsRunning());
    EXPECT_EQ(1, deleted) << "the stop closes every open row";
    EXPECT_TRUE(WaitForLog(mark, "closed"));
    // Closed: the same adapter opens again.
    ASSERT_TRUE(launcher.StartCan(0, 0, 6, 2));
    ASSERT_TRUE(launcher.StopCan());
}
