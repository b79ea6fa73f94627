// What the device window does with its engine, played by a small driver: initialisation with the
// instance number as the table's name, the frame ring drained into OnFrame, the timers (time-outs,
// parameter buttons, the long-silence invalidation, sending), the node address and the next-frame hand-out.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "os/messagesink.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/engine/linefields.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// The device window's side of the engine.
class DeviceWindowDriver {
public:
    // The clock must already be set, because the silence measured by Timer4 starts here and not at
    // the first frame.
    void InitDialog(const std::string& config, const std::string& instance)
    {
        engine.Init(config.c_str(), instance.c_str(), 1);
        lastFrameTick = FakeNow();
    }
    void SetAddress(uint8_t address)
    {
        this->address = address;
        engine.SetNodeAddress(address);
    }
    // Only queues the frame. Nothing is decoded, acknowledged or warned about until ProcessFrames
    // runs.
    void Receive(const CanFrame& f) { frameRing.Push(&f); }
    // ProcessFrames(1): drain the window's ring in arrival order, then show what the engine queued.
    void ProcessFrames()
    {
        CanFrame f;
        while (frameRing.Pop(&f)) {
            engine.OnFrame(&f);
            lastFrameTick = FakeNow();
        }
        // Comes after the loop so that a backlog of frames is decoded before a message box can
        // appear.
        engine.ShowIncompleteWarnings();
    }
    void Timer1() { engine.CheckTimeouts(); }
    void Timer2() { theCommonFunc.ApplyButtonConfig(&engine); }
    // Timer 4: after 50 s without any frame every receiving channel is invalidated.
    void Timer4(const std::string& logPath)
    {
        // The unsigned difference stays right when the tick counter wraps. Exactly 50000 ms
        // already counts as silence. lastFrameTick is not moved here, so each further call during
        // the same silence clears the channels and appends to the log again.
        if (FakeNow() - lastFrameTick < 50000)
            return;
        for (uint32_t i = 0; i < engine.channelCount; ++i)
            if (engine.channels[i].direction == CHANNEL_RECV)
                engine.SetChannelValid(i, 0, 0);
        // Binary append keeps earlier lines and writes "\r\n" unchanged on Windows. If the file
        // can't be opened, the channels are invalidated all the same.
        FILE* log = fopen(logPath.c_str(), "ab");
        if (log) {
            fputs("clear data\r\n", log);
            fclose(log);
        }
    }
    void SendChannelFrames()
    {
        engine.SendPeriodic();
        engine.SendSingleFrames();
    }
    // {3, 0x88, identifier most significant byte first, 8 data bytes}
    bool NextSendFrame(uint8_t out[14])
    {
        CanFrame f;
        // On false the caller's record is left untouched.
        if (!engine.NextFrame(&f))
            return false;
        uint32_t id = GetSendFrameId(f);
        out[0] = 3;
        out[1] = 0x88;
        // For 0x18FF0207 the shifts 24, 16, 8 and 0 put 18 FF 02 07 into out[2] to out[5]. The
        // data then fills out[6] to out[13].
        for (int i = 0; i < 4; ++i)
            out[2 + i] = (uint8_t)(id >> (24 - 8 * i));
        memcpy(out + 6, f.data, 8);
        return true;
    }
    // The "@按钮" lines of ButtonConfig.txt.
    void LoadButtonConfig(const std::string& path)
    {
        // The list is global, so old buttons go first; an absent file leaves it empty.
        ButtonConfigList.clear();
        FILE* file = fopen(path.c_str(), "rb");
        if (!file)
            return;
        char line[300];
        char field[300];
        while (fgets(line, sizeof line, file)) {
            // Five bytes: the "@" and two characters of two bytes each.
            if (strncmp(line, "@\xB0\xB4\xC5\xA5", 5) != 0)
                continue;
            CLineFields f;
            f.Split(line, 1, 100);
            // Field 0 is the key and field 9 the retry limit, so ten fields are the least a button
            // needs. Fields 10 to 12, the trigger, are optional.
            if (f.Count() < 10)
                continue;
            BUTTONCONFIGINFO b;
            f.Get(1, field, sizeof field);
            b.pageName = field;
            f.Get(5, field, sizeof field);
            b.writeSignal = field;
            f.Get(6, field, sizeof field);
            b.writeChannel = field;
            f.Get(7, field, sizeof field);
            b.readBackSignal = field;
            // Without a readable field 9 the limit is 10. The cast keeps the low 8 bits of larger
            // numbers.
            b.retryLimit = f.Get(9, field, sizeof field) ? (uint8_t)atoi(field) : 10;
            if (f.Get(10, field, sizeof field))
                b.triggerChannel = field;
            if (f.Get(11, field, sizeof field))
                b.triggerSignal = field;
            if (f.Get(12, field, sizeof field))
                b.triggerValue = (uint32_t)atoi(field) & 0xFF;
            ButtonConfigList.push_back(b);
        }
        fclose(file);
    }
    // A press on a parameter button of a page.
    void PressButton(BUTTONCONFIGINFO& b, const char* text)
    {
        // Both values are written before either channel may send, so a send pass following the
        // enable carries the new value. The button is marked pending last, with its retries at
        // zero; Timer2 then follows it up through ButtonConfigList, so b must be an element of
        // that list, not a copy.
        theCommonFunc.SetSignalFromText(&engine, b.writeSignal.c_str(), text);
        theCommonFunc.SetRaw(&engine, b.triggerSignal.c_str(), b.triggerValue);
        theCommonFunc.SetChannelSendEnable(&engine, b.writeChannel.c_str(), 1);
        theCommonFunc.SetChannelSendEnable(&engine, b.triggerChannel.c_str(), 1);
        b.pending = 1;
        b.retryCount = 0;
    }

    CChannelManager engine;
    CCanBuffer frameRing{400};
    uint8_t address = 0;
    uint32_t lastFrameTick = 0;
};

// The order fixes the indices used in the tests: 0 Pack, 1 Cells, 2 SetPara, 3 ParaBack. XX stands
// for the node address, 07 here. Cells has four 16-bit signals, 8 bytes, and needs two frames of 4
// data bytes; SetPara starts disabled and sends only after a button press.
std::string SystemConfig()
{
    return ";TAB,2,Pack,Cells,\r\n" + ChannelLine("Pack", "18FF00XX", 0x10, "18FE00XX", "RECV", 1000, "S") +
           SignalLine("PackVolt", "UINT16", "", 16, "0", "0.1", "0", "V") +
           SignalLine("PackCurr", "INT16", "", 16, "0", "0.1", "-500", "A") + SignalLine("SOC", "UINT8", "", 8) +
           SignalLine("Mode", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("Cells", "18FF01XX", 0x11, "18FE01XX", "RECV", 500, "G") +
           SignalLine("Cell1", "UINT16", "", 16) + SignalLine("Cell2", "UINT16", "", 16) +
           SignalLine("Cell3", "UINT16", "", 16) + SignalLine("Cell4", "UINT16", "", 16) + "@end\r\n" +
           ChannelLine("SetPara", "18FF02XX", 0x20, "00000000", "SEND", 200, "S", "L", "DISABLE") +
           SignalLine("SetOV", "UINT16", "", 16) + "@end\r\n" +
           ChannelLine("ParaBack", "18FF03XX", 0x21, "18FE03XX", "RECV", 1000, "S") +
           SignalLine("ReadOV", "UINT16", "", 16) + "@end\r\n";
}

class DeviceWindow : public ::testing::Test {
protected:
    DeviceWindow()
    {
        // Done first, because the tests use relative names such as "ButtonConfig.txt". cwd is
        // declared after dir and so is destroyed before the folder is.
        cwd.reset(new CurrentDir(dir.Path()));
        WriteFile(dir.File("system.txt"), SystemConfig());
        // The clock and the tick source must be in place before InitDialog, which reads the time.
        g_fakeNow = 1000;
        w.engine.SetTickSource(FakeNow);
        // A name of its own keeps the test from attaching to a table left by another one.
        w.InitDialog(dir.File("system.txt"), UniqueTableName());
        w.SetAddress(0x07);
        // Discards whatever initialisation queued, so the tests count only their own frames.
        DrainSendRing();
    }
    ~DeviceWindow() override { ButtonConfigList.clear(); }
    TempDir dir;
    std::unique_ptr<CurrentDir> cwd;
    DeviceWindowDriver w;
    os::RecordingSink sink;
};

TEST_F(DeviceWindow, FramesDecodeIntoNamedSignalsAndTimeOut)
{
    EXPECT_TRUE(w.engine.IsShared()) << "the instance number names the shared table";
    // After the command 0x10, F4 01 is 500, times 0.1 gives 50.0 V; 10 27 is 10000, times 0.1
    // minus 500 gives 500.0 A. The 80 is SOC and the 2 is Mode.
    w.Receive(CheckedFrame(0x18FF0007, {0x10, 0xF4, 0x01, 0x10, 0x27, 80, 2}));
    w.ProcessFrames();
    double volt = 0, curr = 0;
    uint32_t soc = 0;
    theCommonFunc.GetDouble(&w.engine, "PackVolt", volt);
    theCommonFunc.GetDouble(&w.engine, "PackCurr", curr);
    theCommonFunc.GetUnsigned(&w.engine, "SOC", soc);
    EXPECT_DOUBLE_EQ(50.0, volt);
    EXPECT_DOUBLE_EQ(500.0, curr);
    EXPECT_EQ(80u, soc);
    std::vector<CanFrame> acks = DrainSendRing();
    ASSERT_EQ(1u, acks.size());
    EXPECT_EQ(0x18FE0007u, GetSendFrameId(acks[0]));

    // Validity changes only when Timer1 runs: at 19000 ms after the frame the channel still holds,
    // at 20000 ms it is dropped and SOC reads 0.
    g_fakeNow += 19000;
    w.Timer1();
    EXPECT_EQ(1, w.engine.channels[0].valid);
    g_fakeNow += 1000;
    w.Timer1();
    EXPECT_EQ(0, w.engine.channels[0].valid);
    theCommonFunc.GetUnsigned(&w.engine, "SOC", soc);
    EXPECT_EQ(0u, soc);
}

TEST_F(DeviceWindow, IncompleteWarningIsShownAfterProcessing)
{
    // The third byte, 0, is the index of the first frame; frame 1 never follows, so the set stays
    // incomplete. The 21 repeats end in a single message.
    CanFrame first = CheckedFrame(0x18FF0107, {0x11, 0x00, 0x00, 1, 2, 3, 4});
    for (int i = 0; i < 21; ++i)
        w.Receive(first);
    EXPECT_TRUE(sink.Messages().empty());
    w.ProcessFrames();
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("通道：Cells 收到的帧数据不全，请核对下位机发送的报文！", sink.Messages()[0].text);
}

TEST_F(DeviceWindow, LongSilenceInvalidatesEveryReceivingChannel)
{
    w.Receive(CheckedFrame(0x18FF0007, {0x10, 1, 2, 3, 4, 5, 6}));
    w.Receive(CheckedFrame(0x18FF0307, {0x21, 0x10, 0x0E}));
    w.ProcessFrames();
    EXPECT_EQ(1, w.engine.channels[3].valid);
    // One millisecond short of the limit, so this Timer4 call does nothing and writes no log line.
    // The next one acts, which is why the log holds exactly one line.
    g_fakeNow += 49999;
    w.Timer4("R_ClearData.txt");
    EXPECT_EQ(1, w.engine.channels[3].valid);
    g_fakeNow += 1;
    w.Timer4("R_ClearData.txt");
    EXPECT_EQ(0, w.engine.channels[0].valid);
    EXPECT_EQ(0, w.engine.channels[3].valid);
    EXPECT_EQ("clear data\r\n", ReadFile("R_ClearData.txt"));
}

TEST_F(DeviceWindow, ParameterButtonWritesSendsAndIsConfirmed)
{
    WriteFile("ButtonConfig.txt", "// buttons\r\n@\xB0\xB4\xC5\xA5,Main,10-10-80-24,100-10-60-24,OV,SetOV,SetPara,"
                                  "ReadOV,ParaBack,3,\r\n");
    w.LoadButtonConfig("ButtonConfig.txt");
    ASSERT_EQ(1u, ButtonConfigList.size());
    EXPECT_EQ(1, theCommonFunc.CountButtonConfig("Main"));
    BUTTONCONFIGINFO& b = ButtonConfigList[0];
    EXPECT_EQ(3, b.retryLimit);
    w.PressButton(b, "3600");
    w.SendChannelFrames();
    std::vector<CanFrame> sent = DrainSendRing();
    ASSERT_EQ(1u, sent.size()) << "the write frame (requests are only armed)";
    EXPECT_EQ(0x18FF0207u, GetSendFrameId(sent[0]));
    // 3600 is 0x0E10, sent low byte first as 10 0E behind the command 0x20. The last byte is the
    // sum of the others: 0x20 + 0x10 + 0x0E = 0x3E.
    EXPECT_EQ("20 10 0E 00 00 00 00 3E", Hex(sent[0].data, 8));

    // No read-back has arrived yet, so the press stays open without a message. Only the frame
    // below, with 3600 in ReadOV, lets the next Timer2 confirm it.
    w.Timer2();
    EXPECT_TRUE(sink.Messages().empty());
    w.Receive(CheckedFrame(0x18FF0307, {0x21, 0x10, 0x0E}));  // the device reads back 3600
    w.ProcessFrames();
    w.Timer2();
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("SetOV Set Succeed", sink.Messages()[0].text);
    EXPECT_EQ(0, w.engine.channels[2].sendEnable) << "the write channel stops sending";
}

TEST_F(DeviceWindow, NextSendFrameRunsTheSendPassesAndHandsOutNothing)
{
    uint8_t record[14];
    w.engine.channels[0].sendEnable = 1;
    // The first pass only arms the requests; they go out in the pass 1000 ms later. Both calls
    // return false because the frames leave through the send ring, not through the record.
    EXPECT_FALSE(w.NextSendFrame(record));
    g_fakeNow += 1000;
    EXPECT_FALSE(w.NextSendFrame(record));
    std::vector<CanFrame> sent = DrainSendRing();
    ASSERT_EQ(3u, sent.size()) << "requests of Pack, Cells and ParaBack, armed one pass before";
    EXPECT_EQ(0x18FE0007u, GetSendFrameId(sent[0]));
    // The sum FE + 10 + FF + FF + 02 is 0x30E, whose low byte 0E closes the frame. The second byte
    // is Pack's command.
    EXPECT_EQ("FE 10 FF FF 02 00 00 0E", Hex(sent[0].data, 8));
}

TEST_F(DeviceWindow, FramesOnAReplayThreadWhilePagesReadAndSend)
{
    // The replay thread processes frames while the GUI thread reads and sends; every read under the
    // engine's lock sees a channel either before or after a frame, never half decoded.
    std::thread replay([this] {
        for (uint32_t n = 1; n <= 3000; ++n) {
            // All four cells carry n, Cell1 in the first frame and Cell4 in the second. Equal
            // values therefore mean that both frames of a set were taken over together.
            uint8_t lo = (uint8_t)n, hi = (uint8_t)(n >> 8);
            CanFrame f0 = CheckedFrame(0x18FF0107, {0x11, 0, 0, lo, hi, lo, hi});
            CanFrame f1 = CheckedFrame(0x18FF0107, {0x11, 0, 1, lo, hi, lo, hi});
            w.engine.OnFrame(&f0);
            w.engine.OnFrame(&f1);
        }
    });
    int torn = 0;
    for (int i = 0; i < 3000; ++i) {
        {
            // One hold spans both reads; otherwise a set completed between them would look torn.
            // The block ends before sending, so the replay thread gets its turn.
            os::LockHolder hold(w.engine.lock);
            uint32_t a = 0, d = 0;
            theCommonFunc.GetUnsigned(&w.engine, "Cell1", a);
            theCommonFunc.GetUnsigned(&w.engine, "Cell4", d);
            torn += a != d;
        }
        w.SendChannelFrames();
        // Empties the ring on each round so that 3000 rounds of acknowledgements and requests
        // don't pile up.
        DrainSendRing();
    }
    // The last value is certain only once the replay thread has finished.
    replay.join();
    EXPECT_EQ(0, torn);
    uint32_t last = 0;
    theCommonFunc.GetUnsigned(&w.engine, "Cell4", last);
    EXPECT_EQ(3000u, last);
}

}  // namespace
