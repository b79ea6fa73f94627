// The stream road against devsim's history store: RTDS.bin byte for byte (with padding), lost windows sent
// again, time-outs keeping what was written, an empty history, and the refusals before a read starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pelloran/xls/xlsbook.h"
#include "tests/flashhistory/historyrig.h"
#include "tests/shell/shelltest.h"

namespace historytest {
namespace {

// `count` records of `dataLen` bytes: a big-endian time, then bytes that differ by record and position.
std::vector<uint8_t> Records(uint32_t count, uint16_t dataLen)
{
    std::vector<uint8_t> out;
    for (uint32_t r = 0; r < count; ++r)
        for (uint32_t b = 0; b < dataLen; ++b) {
            const uint32_t time = 1700000000u + r;
            // Bytes 0 to 3 are the time, top byte first: 1700000000 is 0x6553F100, so record 0
            // begins 65 53 F1 00. The rest wraps at 256: record 2 has 2 * 7 + 5 * 13 = 79 at
            // position 5. With dataLen 1 just the top byte is left, 0x65.
            out.push_back(b < 4 ? uint8_t(time >> (24 - 8 * b)) : uint8_t(r * 7 + b * 13));
        }
    return out;
}

// The records as RTDS.bin holds them: each padded with zeros to a multiple of 16 bytes.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& records, uint16_t dataLen)
{
    // Integer division rounds up to the next 16: 12 gives 27 / 16 * 16 = 16, and 32 gives 47 / 16
    // * 16 = 32.
    const size_t recordLength = (dataLen + 15) / 16 * 16;
    std::vector<uint8_t> out;
    // dataLen must not be 0, or `at` would never move on. A shorter remainder at the end is left
    // out.
    for (size_t at = 0; at + dataLen <= records.size(); at += dataLen) {
        out.insert(out.end(), records.begin() + at, records.begin() + at + dataLen);
        out.insert(out.end(), recordLength - dataLen, 0);
    }
    return out;
}

// SetUpStream gives the simulated device its history and writes the configuration that Start then
// chooses, so it has to be called first. The folder is declared before the rig and so outlives it.
class StreamReadTest : public ::testing::Test {
protected:
    void SetUpStream(uint32_t count, uint16_t dataLen, uint8_t appId = 3)
    {
        m_records = Records(count, dataLen);
        shelltest::WriteBytes(m_folder.File("records.bin"), m_records);
        Rig().DeviceLine("stream " + std::to_string(appId) + " " + m_folder.File("records.bin") + " datalen " +
                         std::to_string(dataLen));
        shelltest::WriteText(m_folder.File("record.txt"), "@start\n~16,\n@4,0,3,1,v,\n@end\n");
        m_dataLen = dataLen;
    }
    CStreamRead::StartResult Start(uint8_t ackFram, uint8_t appId = 3)
    {
        // Chosen anew for each start, because a finished read forgets the choice. ASSERT_TRUE
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(Rig().Stream.ChooseConfig(m_folder.File("record.txt").c_str()));
        return Rig().Stream.Start(Book().c_str(), Bin().c_str(), ackFram, appId);
    }
    std::string Bin() const { return m_folder.File("RTDS.bin"); }
    std::string Book() const { return m_folder.File("out.xls"); }

    shelltest::TempFolder m_folder;
    std::unique_ptr<HistoryRig> m_rigHolder{new HistoryRig()};
    HistoryRig& Rig() { return *m_rigHolder; }
    std::vector<uint8_t> m_records;
    uint16_t m_dataLen = 0;
};

TEST_F(StreamReadTest, RtdsBinHoldsTheDevicesRecordsPaddedToSixteenBytes)
{
    struct Case { uint16_t dataLen; uint32_t count; uint8_t ackFram; } cases[] = {
        {12, 75, 30},  // three frames per item, the last without item bytes; records of 16 bytes
        {32, 43, 4},   // records of 32 bytes, no padding
        {1, 5, 2},
    };
    for (const Case& c : cases) {
        // A new rig has a log of its own, so the searches below cannot hit text from the case
        // before.
        m_rigHolder.reset(new HistoryRig());
        SetUpStream(c.count, c.dataLen);
        ASSERT_EQ(Start(c.ackFram), CStreamRead::STARTED);
        ASSERT_TRUE(Rig().RunStreamRead()) << c.dataLen;
        EXPECT_EQ(shelltest::ReadBytes(Bin()), Padded(m_records, c.dataLen)) << c.dataLen;
        EXPECT_NE(Rig().Log.find("R: ValidNum = " + std::to_string(c.count) + "; DataLen = " +
                                 std::to_string(c.dataLen) + "; Info Confirmed!\r\n"),
                  std::string::npos);
        EXPECT_NE(Rig().Log.find("M: Total Read Data: " + std::to_string(c.count)), std::string::npos);
        EXPECT_NE(Rig().Log.find("\r\nM: 读取完成！"), std::string::npos) << Rig().Log;
        EXPECT_NE(Rig().Log.find("R: CurRecvd = " + std::to_string(c.count) + ", Per = 100.00%\r\n"),
                  std::string::npos);
        EXPECT_TRUE(shelltest::Exists(Book()));
    }
}

TEST_F(StreamReadTest, TheLogTellsEachStepInOrder)
{
    SetUpStream(10, 12);
    ASSERT_EQ(Start(4), CStreamRead::STARTED);
    ASSERT_TRUE(Rig().RunStreamRead());
    // Ten 12-byte records are saved at 16 bytes each, hence FileSize 160. The last digit of the
    // time span is left open, so a span under ten seconds fits.
    const char* steps[] = {"M: Starting RTDS Reading...\r\n", "S: AppID = 3; AckFram = 4\r\n",
                           "R: ValidNum = 10; DataLen = 12; Info Confirmed!\r\n", "S: Starting Trans...\t\n",
                           "R: CurRecvd = 1, Per = 10.00%\r\n", "S: Stoping Trans...\r\n", "M: Saving Data...\r\n",
                           "M: RTDS Read Finish! TimeSpan = 00:00:0", "M: SaveLength: 16 Byte, FileSize: 160 Byte\r\nM: Path: ",
                           "\r\nM: CfgFile Path: ", "\r\nM: XlsFile Path: ", "\r\nM: 正在解析文件...",
                           "\r\nM: 读取完成！"};
    size_t at = 0;
    for (const char* step : steps) {
        size_t found = Rig().Log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\nin\n" << Rig().Log;
        // The next search begins at the start of this hit, not after it, so neighbouring steps may
        // share characters such as a line break.
        at = found;
    }
    // Stop goes out once the last window is in.
    EXPECT_EQ(Rig().EventsWith("history stream stop").size(), 1u);
}

TEST_F(StreamReadTest, ALostFrameGetsItsWindowSentAgain)
{
    SetUpStream(120, 32);
    // A 32-byte item takes 32 / 6 + 1 = 6 frames, so 200 frames reach about item 33, inside the
    // first window of 50.
    Rig().DeviceCommand("history lose-frame 200");
    ASSERT_EQ(Start(50), CStreamRead::STARTED);
    ASSERT_TRUE(Rig().RunStreamRead());
    EXPECT_EQ(Rig().EventsWith("history lost-frame").size(), 1u);
    EXPECT_NE(Rig().Log.find("S: Resent Fram = "), std::string::npos) << Rig().Log;
    EXPECT_EQ(Rig().EventsWith("history stream ack 0 0 1").size(), 1u);
    EXPECT_EQ(shelltest::ReadBytes(Bin()), Padded(m_records, 32));
}

TEST_F(StreamReadTest, SilenceEndsTheReadAfterTwoSecondsKeepingTheRecordsWritten)
{
    SetUpStream(200, 12);
    Rig().DeviceCommand("history silent-after 400");  // within the third window of 50 items
    ASSERT_EQ(Start(50), CStreamRead::STARTED);
    ASSERT_TRUE(Rig().RunStreamRead());
    EXPECT_NE(Rig().Log.find("M: RTDS Read TimeOut Error! TimeSpan = "), std::string::npos) << Rig().Log;
    EXPECT_EQ(Rig().Log.find("正在解析文件"), std::string::npos);
    EXPECT_FALSE(shelltest::Exists(Book()));
    std::vector<uint8_t> bin = shelltest::ReadBytes(Bin());
    std::vector<uint8_t> all = Padded(m_records, 12);
    ASSERT_GT(bin.size(), 0u);
    // Needed before std::equal below, which reads as many bytes from `all` as `bin` has. Together
    // the checks make the file a beginning of the full one, cut between records.
    ASSERT_LT(bin.size(), all.size());
    EXPECT_EQ(bin.size() % 16, 0u);
    EXPECT_TRUE(std::equal(bin.begin(), bin.end(), all.begin()));
}

TEST_F(StreamReadTest, ADeviceThatNeverConfirmsTimesOutTwoSecondsAfterTheStart)
{
    SetUpStream(10, 12);
    // Information with another AckFram than the one sent is not taken, so nothing restarts the two
    // seconds that run from the start.
    Rig().DeviceCommand("history wrong-ackfram");
    ASSERT_EQ(Start(30), CStreamRead::STARTED);
    const double started = Rig().Now;
    ASSERT_TRUE(Rig().RunStreamRead());
    EXPECT_NEAR(Rig().Now - started, 2.0, 0.15);
    EXPECT_NE(Rig().Log.find("M: RTDS Read TimeOut Error!"), std::string::npos);
    EXPECT_EQ(Rig().Log.find("Info Confirmed"), std::string::npos);
    EXPECT_TRUE(shelltest::ReadBytes(Bin()).empty());
}

TEST_F(StreamReadTest, AnEmptyHistoryEndsWithAnEmptyFileAndOneEmptySheet)
{
    SetUpStream(0, 12);
    ASSERT_EQ(Start(30), CStreamRead::STARTED);
    ASSERT_TRUE(Rig().RunStreamRead(10000));
    EXPECT_NE(Rig().Log.find("\r\nM: 读取完成！"), std::string::npos) << Rig().Log;
    // Start itself creates the file, though no record goes into it later.
    EXPECT_TRUE(shelltest::Exists(Bin()));
    EXPECT_TRUE(shelltest::ReadBytes(Bin()).empty());
    Xls::XlsBook book;
    ASSERT_TRUE(book.Load(Book().c_str()));
    EXPECT_EQ(book.GetSheetCount(), 1);
}

TEST_F(StreamReadTest, AReadNeedsAConfigurationChosenAgainAfterEachRead)
{
    SetUpStream(3, 12);
    EXPECT_EQ(Rig().Stream.Start(Book().c_str(), Bin().c_str(), 30, 3), CStreamRead::NO_CONFIG);
    ASSERT_EQ(Start(30), CStreamRead::STARTED);
    EXPECT_EQ(Rig().Stream.Start(Book().c_str(), Bin().c_str(), 30, 3), CStreamRead::ALREADY_RUNNING);
    ASSERT_TRUE(Rig().RunStreamRead());
    // The finished read has used up the choice, so the same paths are now refused.
    EXPECT_FALSE(Rig().Stream.ConfigChosen());
    EXPECT_EQ(Rig().Stream.Start(Book().c_str(), Bin().c_str(), 30, 3), CStreamRead::NO_CONFIG);
}

TEST_F(StreamReadTest, PathsThatDoNotFitAreRefusedNotCut)
{
    SetUpStream(3, 12);
    // The name alone has 100 characters, before the folder's path is added. A refused path leaves
    // no configuration chosen.
    const std::string longConfig = m_folder.File(std::string(100, 'c').c_str());
    shelltest::WriteText(longConfig, "@start\n@end\n");
    EXPECT_FALSE(Rig().Stream.ChooseConfig(longConfig.c_str()));
    EXPECT_FALSE(Rig().Stream.ConfigChosen());
    ASSERT_TRUE(Rig().Stream.ChooseConfig(m_folder.File("record.txt").c_str()));
    const std::string longBook = m_folder.File((std::string(100, 'b') + ".xls").c_str());
    // The length is checked before RTDS.bin is created, so the refusal leaves no file behind.
    EXPECT_EQ(Rig().Stream.Start(longBook.c_str(), Bin().c_str(), 30, 3), CStreamRead::PATH_TOO_LONG);
    EXPECT_FALSE(shelltest::Exists(Bin()));
    EXPECT_FALSE(Rig().Stream.Running());
}

TEST_F(StreamReadTest, AnRtdsBinThatCannotBeCreatedStartsNothing)
{
    SetUpStream(3, 12);
    ASSERT_TRUE(Rig().Stream.ChooseConfig(m_folder.File("record.txt").c_str()));
    const std::string bin = m_folder.File("no-such-folder/RTDS.bin");
    EXPECT_EQ(Rig().Stream.Start(Book().c_str(), bin.c_str(), 30, 3), CStreamRead::BIN_NOT_CREATED);
    EXPECT_FALSE(Rig().Stream.Running());
    // Unlike a finished read, a failed start keeps the choice.
    EXPECT_TRUE(Rig().Stream.ConfigChosen());
}

// Frames by hand: the window's side of the status rules.
class StreamFramesTest : public ::testing::Test {
protected:
    // m_requests and m_host are declared before m_stream, so both are built when its constructor
    // receives them and are destroyed after it.
    StreamFramesTest() : m_stream(m_requests, m_host) {}
    struct Host : IStreamReadHost {
        void AppendLog(const char* text) override { log += text; }
        size_t LogLength() override { return log.size(); }
        void ClearLog() override { log.clear(); }
        void ShowMessage(const char* text) override { messages.push_back(text); }
        bool BigEndianChosen() override { return true; }
        std::string log;
        std::vector<std::string> messages;
    };
    static CanFrame Frame(std::vector<uint8_t> d)
    {
        CanFrame f = {};
        // Copies 8 bytes whatever the vector's size, so `d` must have at least 8.
        memcpy(f.data, d.data(), 8);
        return f;
    }
    // Starts a read with AckFram 2 for app 1 and confirms it at once. r.txt is not written here:
    // choosing and starting work without the file. A failed ASSERT leaves Begin but not the
    // calling test.
    void Begin(uint16_t dataLen)
    {
        ASSERT_TRUE(m_stream.ChooseConfig(m_folder.File("r.txt").c_str()));
        ASSERT_EQ(m_stream.Start(m_folder.File("o.xls").c_str(), m_folder.File("RTDS.bin").c_str(), 2, 1),
                  CStreamRead::STARTED);
        // DataLen goes into bytes 5 and 6, high byte first: 1530 is sent as 05 FA. The first and
        // last bytes must match the app and the AckFram just sent.
        m_stream.OnStatusFrame(Frame({0x81, 0, 0, 0, 9, uint8_t(dataLen >> 8), uint8_t(dataLen), 2}));
    }
    void Item(uint8_t number, uint16_t dataLen)
    {
        // `<=` sends dataLen / 6 + 1 frames, so a length divisible by 6 ends with a frame without
        // item bytes: 12 gives frames 0, 1 and 2. 1530 gives frames 0 to 255, the most a one-byte
        // frame number can count.
        for (int f = 0; f <= dataLen / 6; ++f)
            m_stream.OnDataFrame(Frame({number, uint8_t(f), 1, 2, 3, 4, 5, 6}));
    }
    shelltest::TempFolder m_folder;
    CRtdsRequests m_requests;
    Host m_host;
    CStreamRead m_stream;
};

TEST_F(StreamFramesTest, InformationIsTakenOnlyWithTheAppAndAckFramSentAndASoundLength)
{
    // 65520 is already a multiple of 16; 65521 would pad to 65536, which no longer fits in 16
    // bits.
    struct Case { std::vector<uint8_t> d; bool taken; } cases[] = {
        {{0x81, 0, 0, 0, 9, 0, 12, 2}, true},
        {{0x82, 0, 0, 0, 9, 0, 12, 2}, false},    // another app
        {{0x81, 0, 0, 0, 9, 0, 12, 30}, false},   // another AckFram
        {{0x81, 0, 0, 0, 9, 0, 0, 2}, false},     // DataLen 0
        {{0x81, 0, 0, 0, 9, 0xFF, 0xF1, 2}, false},  // 65521
        {{0x81, 0, 0, 0, 9, 0xFF, 0xF0, 2}, true},   // 65520
    };
    for (const Case& c : cases) {
        // No case finishes its read, so without Clear the next Start would answer ALREADY_RUNNING.
        m_stream.Clear();
        ASSERT_TRUE(m_stream.ChooseConfig(m_folder.File("r.txt").c_str()));
        ASSERT_EQ(m_stream.Start(m_folder.File("o.xls").c_str(), m_folder.File("RTDS.bin").c_str(), 2, 1),
                  CStreamRead::STARTED);
        m_stream.OnStatusFrame(Frame(c.d));
        EXPECT_EQ(m_stream.DataLen() != 0, c.taken) << int(c.d[0]) << " " << int(c.d[6]);
    }
}

TEST_F(StreamFramesTest, TwoStatusesInARowDropTheWindowsItemsOnce)
{
    Begin(12);
    Item(0, 12);
    Item(1, 12);
    Item(2, 12);
    EXPECT_EQ(m_stream.ReceivedItems(), 3u);
    m_stream.OnStatusFrame(Frame({0, 0, 0, 0, 0, 5, 0, 0}));  // five were sent: incomplete
    EXPECT_EQ(m_stream.ReceivedItems(), 0u);
    // The same status again finds nothing new; dropping the three items twice would take the count
    // below zero.
    m_stream.OnStatusFrame(Frame({0, 0, 0, 0, 0, 5, 0, 0}));
    EXPECT_EQ(m_stream.ReceivedItems(), 0u);
    EXPECT_FALSE(m_stream.AckStreamStatus());
}

TEST_F(StreamFramesTest, FramesOutOfOrderAreIgnored)
{
    Begin(12);
    m_stream.OnDataFrame(Frame({0, 1, 1, 2, 3, 4, 5, 6}));  // frame 1 before frame 0
    m_stream.OnDataFrame(Frame({1, 0, 1, 2, 3, 4, 5, 6}));  // item 1 before item 0
    EXPECT_EQ(m_stream.ReceivedItems(), 0u);
    // The ignored frames left the expected position untouched, so item 0 is still taken from its
    // first frame.
    Item(0, 12);
    EXPECT_EQ(m_stream.ReceivedItems(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(m_stream.ItemBuffer(), m_stream.ItemBuffer() + 12),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
}

TEST_F(StreamFramesTest, ItemsBeyondTheBufferAreReportedOnceAndTheReadGoesOn)
{
    Begin(1530);  // 5483 items fill 8 MiB
    // Whole items only: 8388608 / 1530 gives 5482 and leaves 1148 bytes, so the next item crosses
    // the buffer's end.
    const uint32_t fit = CStreamRead::kItemBufferSize / 1530;
    // The item number is one byte and starts again at 0 after 255; the reader has to take that as
    // the next item.
    for (uint32_t i = 0; i < fit + 3; ++i)
        Item(uint8_t(i), 1530);
    EXPECT_EQ(m_stream.ReceivedItems(), fit + 3);
    size_t first = m_host.log.find("RTDS index error");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(m_host.log.find("RTDS index error", first + 1), std::string::npos);
    EXPECT_TRUE(m_host.messages.empty());
}

}  // namespace
}  // namespace historytest
