// The serial source end to end under Wine over a pseudo-terminal pair mapped to two COM ports
// (run_serial_test.sh): the source reads one end, the test writes and reads the other with a second
// CSerialPort. Frames with and without CRC-32, junk, bad CRCs, frames split across reads, the send path,
// the port list from the registry and the stop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/sources/frameroad.h"
#include "tests/sources/launcherharness.h"
#include "pelloran/sources/sendthread.h"
#include "pelloran/sources/serialframescanner.h"
#include "pelloran/sources/serialport.h"
#include "pelloran/sources/serialportlist.h"
#include "pelloran/sources/serialsource.h"
#include "pelloran/sources/sourcemessage.h"
#include "tests/sources/sourcestest.h"

using namespace sourcestest;

namespace {

// The first name in SERIAL_TEST_PORTS is the end the source opens. An unset variable is read as an
// empty text, because a stream cannot be built from a null pointer; the result is then empty and
// SetUp fails before the test body runs.
std::string SourcePort()
{
    const char* ports = getenv("SERIAL_TEST_PORTS");
    std::istringstream in(ports ? ports : "");
    std::string a;
    in >> a;
    return a;
}

// The peer is opened by number, so the second name is converted: with "COM7 COM8" the second
// extraction leaves "COM8" in b and the result is 8.
int PeerPortNumber()
{
    const char* ports = getenv("SERIAL_TEST_PORTS");
    std::istringstream in(ports ? ports : "");
    std::string a, b;
    in >> a >> b;
    return CSerialSource::PortNumberOf(b.c_str());
}

std::vector<uint8_t> Wire(uint32_t id, uint32_t number, bool crc)
{
    // NumberedFrame stores an identifier in receive order, so it gets 0 here and SetSendFrameId
    // then writes the real one in the order the send ring uses.
    CanFrame record = NumberedFrame(0, number);
    SetSendFrameId(record, id);
    // Room for the longest form: 13 bytes of frame plus 4 of CRC-32. Without the CRC only the
    // first 13 are returned.
    uint8_t out[17];
    size_t n = CSerialFrameScanner::BuildWireFrame(record, crc, out);
    return std::vector<uint8_t>(out, out + n);
}

// The fixture is the road's host as well. Bytes written by the peer reach the source's scanner,
// ScanTick puts whole frames into road.Ring, PumpTick hands them to the row, and ProcessFrames(1)
// moves them to row->Frames, where the tests look.
class SerialSource : public ::testing::Test, public IFrameRoadHost {
protected:
    SerialSource() : source(port, road.Ring) {}
    void SetUp() override
    {
        ASSERT_FALSE(SourcePort().empty()) << "run through run_serial_test.sh";
        road.SetHost(this);
        road.SetSource(SOURCE_SERIAL);
        peer.SetPortNumber((uint8_t)PeerPortNumber());
        ASSERT_TRUE(peer.OpenOverlapped()) << "the other end, COM" << PeerPortNumber();
        // The row takes frames whose identifier ends in its address: 0x18FF0007 arrives here,
        // 0x18FF0099 does not.
        row = new CRecordingSystem(0x07);
        road.AttachWindow(0, row);
        CanFrame f;
        // The send ring is global and outlives a fixture. Frames left in it by an earlier test
        // would be sent ahead of the expected bytes.
        while (theCommonFunc.GlobalSendRing->Pop(&f)) {
        }
    }
    void TearDown() override
    {
        // The sender writes through the source, so it stops first. Some tests have stopped both
        // already and others never start the sender, so Stop must also work on something that is
        // not running.
        send.Stop();
        source.Stop();
        road.CloseAllRows();
        peer.Close();
    }
    // A failed ASSERT leaves only this helper; the test body continues and then fails on its own
    // wait.
    void Write(const std::vector<uint8_t>& bytes) { ASSERT_EQ(bytes.size(), peer.WriteOverlapped(bytes.data(), (uint32_t)bytes.size())); }
    // Timers 2 and 1 as the launcher runs them, until the row holds `count` frames.
    bool PumpUntilRowHas(size_t count)
    {
        DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 ms.
        while (GetTickCount() - start < 10000) {
            source.ScanTick();
            road.PumpTick();
            row->ProcessFrames(1);
            // Frames is not cleared between calls, so `count` is the total since the test began.
            // More may have arrived, which is why callers check the exact size afterwards.
            if (row->Frames.size() >= count)
                return true;
            Sleep(1);
        }
        return false;
    }
    // Reads what the source wrote, until `count` bytes came.
    std::vector<uint8_t> ReadPeer(size_t count)
    {
        std::vector<uint8_t> all;
        DWORD start = GetTickCount();
        // After ten seconds the bytes read so far are returned, so a comparison shows what is
        // missing. The last read is appended whole, so the result can also be longer than `count`.
        while (all.size() < count && GetTickCount() - start < 10000) {
            uint8_t buffer[1024];
            uint32_t n = peer.Read(buffer, sizeof buffer);
            all.insert(all.end(), buffer, buffer + n);
            if (!n)
                Sleep(1);
        }
        return all;
    }

    bool DeviceWindowExists() override { return true; }
    void OnRowReleased(int) override {}
    void RequestRefresh(int) override {}
    void OnReplayEnded() override {}

    CFrameRoad road;
    CSerialPort port;
    // Built from port and road.Ring, so it must stay declared after both: members are constructed
    // in declaration order.
    CSerialSource source;
    CSerialPort peer;
    CSendThread send;
    CRecordingSystem* row = nullptr;
};

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST(SerialPortList, ThePortsComeFromTheRegistry)
{
    std::vector<std::string> entries = SerialPortList::Entries();
    std::string ports = getenv("SERIAL_TEST_PORTS") ? getenv("SERIAL_TEST_PORTS") : "";
    std::istringstream in(ports);
    std::string name;
    // Each configured port must be listed, but the machine may have others. With the variable
    // unset the loop checks nothing and only the counts below are tested.
    while (in >> name)
        EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), name)) << name;
    char buffer[100];
    int count = SerialPortList::EnumSerialPorts(buffer, sizeof buffer);
    EXPECT_EQ((int)entries.size(), count);
    // A buffer without room gives 0, even when ports exist.
    EXPECT_EQ(0, SerialPortList::EnumSerialPorts(buffer, 0));
}

TEST(SerialPortNames, PortsFromTenOnUseTheDevicePath)
{
    EXPECT_EQ("COM9", CSerialPort::PortName(9));
    EXPECT_EQ("\\\\.\\COM10", CSerialPort::PortName(10));
    EXPECT_EQ(12, CSerialSource::PortNumberOf("COM12"));
    EXPECT_EQ(0, CSerialSource::PortNumberOf("LPT1"));
}

TEST_F(SerialSource, FramesWithoutCrcAmongJunkAndSplitAcrossReads)
{
    source.SetCrc(false);
    ASSERT_TRUE(source.Start(SourcePort().c_str()));
    std::vector<uint8_t> split = Wire(0x18FF0007, 3, false);
    // One write of 61 bytes: 3 of junk, four frames of 13, and the first 6 bytes of frame 3. The
    // frame for 0x99 is valid but belongs to no row, so three frames are expected.
    Write(Cat({{0x01, 0x02, 0x03}, Wire(0x18FF0007, 0, false), Wire(0x18FF0007, 1, false), Wire(0x18FF0099, 9, false),
               Wire(0x18FF0007, 2, false), std::vector<uint8_t>(split.begin(), split.begin() + 6)}));
    ASSERT_TRUE(PumpUntilRowHas(3));
    // The rest of the split frame comes in a later read.
    for (int i = 0; i < 20; i++) {
        // Repeated scans of an incomplete frame must neither deliver nor discard its six bytes.
        source.ScanTick();
        Sleep(1);
    }
    Write(std::vector<uint8_t>(split.begin() + 6, split.end()));
    ASSERT_TRUE(PumpUntilRowHas(4));
    ASSERT_EQ(4u, row->Frames.size());
    for (uint32_t n = 0; n < 4; n++) {
        EXPECT_EQ(n, NumberOf(row->Frames[n]));
        EXPECT_EQ(0x18FF0007u, GetRecvFrameId(row->Frames[n]));
    }
}

TEST_F(SerialSource, FramesWithCrcSkipBadOnesAndKeepGoodOnesInsideThem)
{
    source.SetCrc(true);
    ASSERT_TRUE(source.Start(SourcePort().c_str()));
    std::vector<uint8_t> bad = Wire(0x18FF0007, 99, true);
    // Byte 15 lies in the CRC (bytes 13 to 16), so the frame itself is intact and only the check
    // can reject it.
    bad[15] ^= 0x40;
    std::vector<uint8_t> good = Wire(0x18FF0007, 1, true);
    // Eight bytes: a 0x88 and bytes 3 to 9 of the good frame. A 17-byte candidate starting there
    // swallows the first 9 bytes of the good frame that follows. After the CRC fails, the scan
    // must resume within the candidate, at offset 8, or frame 1 is lost.
    std::vector<uint8_t> broken(good.begin() + 3, good.begin() + 10);
    broken.insert(broken.begin(), 0x88);
    Write(Cat({{0x88, 0x00}, Wire(0x18FF0007, 0, true), bad, broken, good, Wire(0x18FF0007, 2, true)}));
    ASSERT_TRUE(PumpUntilRowHas(3));
    std::vector<uint8_t> split = Wire(0x18FF0007, 3, true);
    // All 13 frame bytes and half of the CRC are there, which must not be enough to deliver the
    // frame.
    Write(std::vector<uint8_t>(split.begin(), split.begin() + 15));
    for (int i = 0; i < 20; i++) {
        source.ScanTick();
        Sleep(1);
    }
    Write(std::vector<uint8_t>(split.begin() + 15, split.end()));
    ASSERT_TRUE(PumpUntilRowHas(4));
    ASSERT_EQ(4u, row->Frames.size());
    for (uint32_t n = 0; n < 4; n++)
        EXPECT_EQ(n, NumberOf(row->Frames[n]));
}

TEST_F(SerialSource, TheSendThreadWritesGlobalSendRingAsWireFrames)
{
    for (bool crc : {false, true}) {
        source.SetCrc(crc);
        ASSERT_TRUE(source.Start(SourcePort().c_str()));
        ASSERT_TRUE(send.Start(&source));
        std::vector<uint8_t> expected;
        for (uint32_t n = 0; n < 50; n++) {
            CanFrame f = NumberedFrame(0, n);
            // Wire's record keeps the receive mark while this one gets the send mark; both must
            // give the same bytes, so the mark does not reach the line.
            f.info = CANFRAME_INFO_SEND;
            SetSendFrameId(f, 0x1800F407);
            theCommonFunc.GlobalSendRing->Push(&f);
            std::vector<uint8_t> w = Wire(0x1800F407, n, crc);
            expected.insert(expected.end(), w.begin(), w.end());
        }
        std::vector<uint8_t> got = ReadPeer(expected.size());
        EXPECT_EQ(expected, got) << "crc " << crc;
        EXPECT_EQ(0x88, got[0]);
        EXPECT_EQ(0x18, got[1]) << "most significant byte first";
        // Sender before source, as in TearDown. The second pass starts the same two objects again,
        // so a stop must leave them restartable.
        send.Stop();
        source.Stop();
    }
}

TEST_F(SerialSource, StopClosesThePortAndABusyOrMissingPortIsRefused)
{
    ASSERT_TRUE(source.Start(SourcePort().c_str()));
    ASSERT_TRUE(send.Start(&source));
    // Taken while the thread runs, so that its end can be checked after Stop.
    unsigned long sender = send.ThreadId();
    {
        // (Wine does not refuse a second open of a serial device, so only the missing port is checked.)
        SourceMessage::Recorder messages;
        CSerialPort other;
        CSerialSource second(other, road.Ring);
        EXPECT_FALSE(second.Start("COM199"));
        EXPECT_FALSE(second.IsRunning());
        // A refused start reports exactly one message; its text says that the port was not found
        // or is in use.
        ASSERT_EQ(1u, messages.Entries.size());
        EXPECT_EQ("没有发现此串口或被占用!", messages.Entries[0].text);
    }
    send.Stop();
    source.Stop();
    EXPECT_TRUE(ThreadEnded(sender));
    EXPECT_FALSE(port.IsOpen());
    // Closed: the port opens again, exclusively.
    HANDLE h = CreateFileA(SourcePort().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
}

// The launcher's single-frame send (SerialSendFrame): the record's identifier goes out as stored
// (big-endian, as a TaggedCanFrame carries it), with 0x88 first whatever its information byte.
TEST_F(SerialSource, OneFrameSentAtOnceGoesOutAsStoredWith0x88First)
{
    // NumberedFrame already stores the identifier big-endian, so SetSendFrameId is not used here,
    // unlike for records that go through the send ring.
    CanFrame record = NumberedFrame(0x18FF0107, 4);
    record.info = 0x03;
    EXPECT_FALSE(source.SendFrame(record)) << "the port is not running";
    for (bool crc : {false, true}) {
        source.SetCrc(crc);
        ASSERT_TRUE(source.Start(SourcePort().c_str()));
        ASSERT_TRUE(source.SendFrame(record));
        std::vector<uint8_t> expected = Wire(0x18FF0107, 4, crc);
        EXPECT_EQ(expected, ReadPeer(expected.size())) << "crc " << crc;
        source.Stop();
    }
}

// The bytes the scan keeps stay in its buffer across a stop and the next start.
TEST_F(SerialSource, APartialFrameWaitsAcrossAStopAndTheNextStart)
{
    source.SetCrc(false);
    ASSERT_TRUE(source.Start(SourcePort().c_str()));
    std::vector<uint8_t> frame = Wire(0x18FF0007, 5, false);
    Write(std::vector<uint8_t>(frame.begin(), frame.begin() + 6));
    DWORD start = GetTickCount();
    // Stopping before all six bytes are in the scanner would test bytes still on their way instead
    // of kept ones.
    while (source.Scanner().Count() < 6 && GetTickCount() - start < 10000) {
        source.ScanTick();
        Sleep(1);
    }
    ASSERT_EQ(6, source.Scanner().Count());
    source.Stop();
    ASSERT_TRUE(source.Start(SourcePort().c_str()));
    Write(std::vector<uint8_t>(frame.begin() + 6, frame.end()));
    ASSERT_TRUE(PumpUntilRowHas(1));
    // The number and its complement span both pieces, so 5 comes out only if they were joined
    // without a gap.
    EXPECT_EQ(5, NumberOf(row->Frames[0]));
}
