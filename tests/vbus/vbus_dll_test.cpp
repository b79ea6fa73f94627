// Our ControlCAN.dll, loaded as the program loads it, against a running devsim (started by
// run_vbus_test.sh with vbus_test.scn: a counter device on each channel).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tools/vbus/vbuswire.h"
#include "tests/vbus/vbusclient.h"

namespace {

// One loaded library serves all tests, so an adapter that one test leaves open is still open for
// the next. Main loads it before the first test runs.
ControlCan g_can;
const DWORD kType = VCI_TYPE_USBCAN_II;
const DWORD kIndex = 0;

// Only the two timing bytes vary between the tests; they choose the bit rate. The other fields
// stay the same, with an acceptance mask of all ones.
VciInitConfig InitRecord(UCHAR timing0, UCHAR timing1)
{
    VciInitConfig c;
    c.accCode = 0;
    c.accMask = 0xFFFFFFFF;
    c.reserved = 0;
    c.filter = 1;
    c.timing0 = timing0;
    c.timing1 = timing1;
    c.mode = 0;
    return c;
}

// Reads devsim's log afresh on each call, since another process is still writing it. The
// environment gives a native path, which Wine shows under drive Z. Without the variable or the
// file the result is empty, so a check on it fails instead of crashing.
std::string ReadLog()
{
    const char* path = getenv("VBUS_LOG");
    std::string text;
    if (!path)
        return text;
    std::string windowsPath = std::string("Z:") + path;
    FILE* f = fopen(windowsPath.c_str(), "rb");
    if (!f)
        return text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    fclose(f);
    return text;
}

// A frame counts as sent before devsim has logged it, so the text is polled for: 500 tries with 10
// ms between them, about 5 s.
bool WaitForLog(const std::string& text)
{
    for (int i = 0; i < 500; i++) {
        if (ReadLog().find(text) != std::string::npos)
            return true;
        Sleep(10);
    }
    return false;
}

// Receives as the program's receive thread does, until `count` frames came or 10 s passed.
std::vector<VciCanObject> ReceiveFrames(DWORD channel, size_t count, DWORD type = kType, DWORD index = kIndex)
{
    std::vector<VciCanObject> all;
    DWORD start = GetTickCount();
    // The difference of unsigned tick counts stays right when GetTickCount wraps to 0. On a
    // time-out the caller gets fewer frames and notices it by the size.
    while (all.size() < count && GetTickCount() - start < 10000) {
        ULONG waiting = g_can.GetReceiveNum(type, index, channel);
        if (waiting == 0) {
            Sleep(1);
            continue;
        }
        std::vector<VciCanObject> batch(waiting);
        // Receive may deliver fewer frames than were waiting, so only the first `got` entries are
        // taken over. The result can exceed `count` when more frames were queued.
        ULONG got = g_can.Receive(type, index, channel, batch.data(), waiting, 0);
        all.insert(all.end(), batch.begin(), batch.begin() + got);
    }
    return all;
}

// Reads the error record of a channel, or of the adapter itself with VCI_DEVICE_CHANNEL. Reading
// also clears it, so a second call returns code 0 and a test must keep the first result if it
// needs it twice.
VciErrorInfo ReadError(DWORD channel, DWORD type = kType, DWORD index = kIndex)
{
    VciErrorInfo e;
    // The filler makes a field that the library leaves unwritten show up as 0xCC instead of a
    // plausible zero.
    memset(&e, 0xCC, sizeof e);
    EXPECT_EQ(1u, g_can.ReadErrInfo(type, index, channel, &e));
    return e;
}

// The start sequence of the program's CAN source, on both channels at 500 kbit/s.
void OpenAndStart(DWORD type = kType, DWORD index = kIndex)
{
    ASSERT_EQ(1u, g_can.OpenDevice(type, index, 0));
    // These two types have one channel, the others used here have two.
    int channels = type == VCI_TYPE_USBCAN_I || type == VCI_TYPE_USBCAN_E_U ? 1 : 2;
    for (int ch = 0; ch < channels; ch++) {
        if (type == VCI_TYPE_USBCAN_E_U || type == VCI_TYPE_USBCAN_2E_U) {
            // The E-U types take their bit rate as a reference value, which has to be set before
            // InitCAN.
            DWORD reference = 0x00060007;
            ASSERT_EQ(1u, g_can.SetReference(type, index, ch, 0, &reference));
        }
        // The order matters: StartCAN fails on a channel that has not been initialised, and
        // clearing in between drops frames left in the queue.
        VciInitConfig init = InitRecord(0x00, 0x1C);
        ASSERT_EQ(1u, g_can.InitCAN(type, index, ch, &init));
        ASSERT_EQ(1u, g_can.ClearBuffer(type, index, ch));
        ASSERT_EQ(1u, g_can.StartCAN(type, index, ch));
    }
}

// Opens the adapter with both channels running for each test and closes it afterwards, so that no
// test starts with the queue or the faults of another.
class VirtualBus : public ::testing::Test {
protected:
    void SetUp() override { OpenAndStart(); }
    void TearDown() override
    {
        // Faults live in devsim and outlast the connection. They are cleared before the close, as
        // one that is still armed could hit CloseDevice or the next test's start.
        m_devsim.Command("fault clear");
        m_devsim.Command("normal");
        g_can.CloseDevice(kType, kIndex);
    }
    DevsimLine m_devsim;
};

TEST(ControlCanLibrary, ExportsTheTenCallsUnderPlainNames)
{
    ASSERT_TRUE(g_can.module != nullptr);
    const char* const names[] = {"VCI_OpenDevice", "VCI_CloseDevice", "VCI_InitCAN", "VCI_ReadErrInfo",
                                 "VCI_SetReference", "VCI_GetReceiveNum", "VCI_ClearBuffer", "VCI_StartCAN",
                                 "VCI_Transmit", "VCI_Receive"};
    for (const char* name : names)
        EXPECT_TRUE(GetProcAddress(g_can.module, name) != nullptr) << name;
    // The name with "@12" is the stdcall form for three 4-byte arguments. A program that looks the
    // calls up by their plain names would not find it.
    EXPECT_TRUE(GetProcAddress(g_can.module, "VCI_OpenDevice@12") == nullptr);
}

TEST_F(VirtualBus, FramesFromTheLibraryArriveIntactAndInOrderOnBothChannels)
{
    // The counter device runs on from test to test, so its figures must start from zero for the
    // exact counts below.
    ASSERT_EQ("ok", m_devsim.Command("counter reset"));
    const DWORD kCount = 2000;
    for (DWORD ch = 0; ch < 2; ch++) {
        // In batches of up to 128, as the program's send thread hands them over.
        for (DWORD n = 0; n < kCount;) {
            // 2000 frames make 15 full batches of 128 and a last one of 80. The number n runs on
            // across batches, so a lost or swapped frame shows up in the counter.
            VciCanObject batch[128];
            DWORD k = 0;
            for (; k < 128 && n < kCount; k++, n++)
                NumberFrame(&batch[k], 0x1F000010 + ch, n);
            ASSERT_EQ(k, g_can.Transmit(kType, kIndex, ch, batch, k));
        }
    }
    std::string stats;
    // Waits only for the received counts. The losses are checked afterwards, so a failure prints
    // the full statistics instead of just running out of time.
    for (int i = 0; i < 500; i++) {
        stats = m_devsim.Command("stats");
        if (stats.find("CAN1: sent 0, received 2000,") != std::string::npos &&
            stats.find("CAN2: sent 0, received 2000,") != std::string::npos)
            break;
        Sleep(10);
    }
    EXPECT_NE(std::string::npos, stats.find("CAN1: sent 0, received 2000, lost 0, backwards 0, damaged 0")) << stats;
    EXPECT_NE(std::string::npos, stats.find("CAN2: sent 0, received 2000, lost 0, backwards 0, damaged 0")) << stats;

    // Standard and remote frames keep their kind, length and bytes.
    VciCanObject f[2];
    // All zero means a standard data frame, so the first frame needs no flags. The second sets
    // both flags and keeps length 0, which devsim logs as "XR 0".
    memset(f, 0, sizeof f);
    f[0].id = 0x123;
    f[0].dataLen = 2;
    f[0].data[0] = 0xAA;
    f[0].data[1] = 0xBB;
    f[1].id = 0x18FF0001;
    f[1].externFlag = 1;
    f[1].remoteFlag = 1;
    ASSERT_EQ(2u, g_can.Transmit(kType, kIndex, 1, f, 2));
    EXPECT_TRUE(WaitForLog(" IN  CAN2 00000123 S 2 AA BB\n"));
    EXPECT_TRUE(WaitForLog(" IN  CAN2 18FF0001 XR 0\n"));
}

TEST_F(VirtualBus, FramesFromDevsimArriveIntactAndInOrderOnBothChannels)
{
    // Both bursts are asked for before either channel is read, so the second has to wait in its
    // own queue without mixing into the first.
    ASSERT_EQ("ok", m_devsim.Command("burst CAN1 3000"));
    ASSERT_EQ("ok", m_devsim.Command("burst CAN2 3000"));
    for (DWORD ch = 0; ch < 2; ch++) {
        std::vector<VciCanObject> got = ReceiveFrames(ch, 3000);
        ASSERT_EQ(3000u, got.size()) << "channel " << ch;
        for (size_t i = 0; i < got.size(); i++) {
            // A burst numbers its frames from 0, so the index alone proves that none was lost,
            // doubled or swapped.
            ASSERT_EQ((long long)i, FrameNumber(got[i])) << "channel " << ch;
            ASSERT_EQ(0x1F000000u + ch, got[i].id);
            ASSERT_EQ(1, got[i].externFlag);
            ASSERT_EQ(0, got[i].remoteFlag);
            ASSERT_EQ(8, got[i].dataLen);
            ASSERT_EQ(1, got[i].timeFlag);
        }
        // Exactly 3000 frames were sent, so anything still waiting would be a duplicate or a
        // stray.
        EXPECT_EQ(0u, g_can.GetReceiveNum(kType, kIndex, ch));
    }

    ASSERT_EQ("ok", m_devsim.Command("send CAN2 0x7FF std 11 22 33"));
    ASSERT_EQ("ok", m_devsim.Command("send CAN1 0x1ABCDEF0 remote"));
    std::vector<VciCanObject> standard = ReceiveFrames(1, 1);
    ASSERT_EQ(1u, standard.size());
    EXPECT_EQ(0x7FFu, standard[0].id);
    EXPECT_EQ(0, standard[0].externFlag);
    EXPECT_EQ(3, standard[0].dataLen);
    EXPECT_EQ(0x33, standard[0].data[2]);
    std::vector<VciCanObject> remote = ReceiveFrames(0, 1);
    ASSERT_EQ(1u, remote.size());
    EXPECT_EQ(0x1ABCDEF0u, remote[0].id);
    EXPECT_EQ(1, remote[0].remoteFlag);
    EXPECT_EQ(0, remote[0].dataLen);
}

TEST_F(VirtualBus, ClearBufferEmptiesTheQueueAndReceiveTakesNoMoreThanAskedFor)
{
    ASSERT_EQ("ok", m_devsim.Command("burst CAN1 10"));
    // The frames arrive in the background, so the test waits until all ten are queued before it
    // relies on exact counts.
    for (int i = 0; i < 500 && g_can.GetReceiveNum(kType, kIndex, 0) < 10; i++)
        Sleep(10);
    ASSERT_EQ(10u, g_can.GetReceiveNum(kType, kIndex, 0));
    VciCanObject buffer[4];
    // Taking 4 of 10 gives numbers 0 to 3 and leaves 6: the oldest come first and the rest stay
    // queued until ClearBuffer drops them.
    ASSERT_EQ(4u, g_can.Receive(kType, kIndex, 0, buffer, 4, 0));
    EXPECT_EQ(3, FrameNumber(buffer[3]));
    EXPECT_EQ(6u, g_can.GetReceiveNum(kType, kIndex, 0));
    EXPECT_EQ(1u, g_can.ClearBuffer(kType, kIndex, 0));
    EXPECT_EQ(0u, g_can.GetReceiveNum(kType, kIndex, 0));
    EXPECT_EQ(0u, g_can.Receive(kType, kIndex, 0, buffer, 4, 0));
}

// Every failure devsim injects comes back as the call's failure value, 0, and leaves its error record.
TEST_F(VirtualBus, InjectedFailuresComeBackAsTheFailureValue)
{
    // One failing call: the devsim fault that causes it, the channel that holds its error record,
    // and the call itself. The lambdas capture the locals below by reference, so those must
    // outlive the table.
    struct Case {
        const char* fault;
        DWORD errorChannel;   // where the error record is read
        std::function<DWORD()> call;
    };
    VciInitConfig init = InitRecord(0x00, 0x1C);
    VciCanObject frame;
    NumberFrame(&frame, 0x1F0000AA, 7);
    VciCanObject buffer[16];
    const Case cases[] = {
        {"init CAN2", 1, [&] { return g_can.InitCAN(kType, kIndex, 1, &init); }},
        {"clearbuffer CAN1", 0, [&] { return g_can.ClearBuffer(kType, kIndex, 0); }},
        {"start CAN2", 1, [&] { return g_can.StartCAN(kType, kIndex, 1); }},
        {"transmit CAN1", 0, [&] { return (DWORD)g_can.Transmit(kType, kIndex, 0, &frame, 1); }},
        {"receive CAN2", 1, [&] { return (DWORD)g_can.Receive(kType, kIndex, 1, buffer, 16, 0); }},
    };
    // Each case gets a code of its own, 0x1001 to 0x1005, so a record left over from the case
    // before cannot pass for the new one.
    DWORD code = 0x1000;
    for (const Case& c : cases) {
        code++;
        char command[128];
        snprintf(command, sizeof command, "fault %s code 0x%lX passive 1 2 3 arlost 9", c.fault, code);
        ASSERT_EQ("ok", m_devsim.Command(command)) << c.fault;
        EXPECT_EQ(0u, c.call()) << c.fault;
        VciErrorInfo e = ReadError(c.errorChannel);
        EXPECT_EQ(code, e.errCode) << c.fault;
        EXPECT_EQ(1, e.passiveErrData[0]);
        EXPECT_EQ(3, e.passiveErrData[2]);
        EXPECT_EQ(9, e.arLostErrData);
        // The first read has cleared the record, so the second must give code 0.
        EXPECT_EQ(0u, ReadError(c.errorChannel).errCode) << "read and cleared: " << c.fault;
        // Once only: the same call works again.
        if (std::string(c.fault) != "receive CAN2") {
            EXPECT_NE(0u, c.call()) << c.fault;
        }
    }
    // The transmit that failed never reached the bus; the one after it did.
    EXPECT_TRUE(WaitForLog(" IN  CAN1 1F0000AA X 8 00 00 00 07 FF FF FF F8\n"));
    std::string log = ReadLog();
    // The first and the last match are at the same place, so the frame was logged exactly once
    // although Transmit was called twice.
    EXPECT_EQ(log.find(" IN  CAN1 1F0000AA X 8"), log.rfind(" IN  CAN1 1F0000AA X 8"));

    // A receive failure keeps the frames: the next receive takes them.
    ASSERT_EQ("ok", m_devsim.Command("burst CAN2 5"));
    // The five frames must be in the queue before the fault is armed; otherwise a 0 from Receive
    // could just mean that none had arrived yet.
    for (int i = 0; i < 500 && g_can.GetReceiveNum(kType, kIndex, 1) < 5; i++)
        Sleep(10);
    ASSERT_EQ("ok", m_devsim.Command("fault receive CAN2"));
    EXPECT_EQ(0u, g_can.Receive(kType, kIndex, 1, buffer, 16, 0));
    EXPECT_EQ(vbus::ERR_BUS, ReadError(1).errCode);  // the default code
    EXPECT_EQ(5u, g_can.Receive(kType, kIndex, 1, buffer, 16, 0));

    // "times" and "always"
    ASSERT_EQ("ok", m_devsim.Command("fault transmit times 2"));
    EXPECT_EQ(0u, g_can.Transmit(kType, kIndex, 0, &frame, 1));
    EXPECT_EQ(0u, g_can.Transmit(kType, kIndex, 1, &frame, 1));
    EXPECT_EQ(1u, g_can.Transmit(kType, kIndex, 0, &frame, 1));
    ASSERT_EQ("ok", m_devsim.Command("fault start always"));
    // More than one try is needed to tell "always" from the default, which fails once.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(0u, g_can.StartCAN(kType, kIndex, 0));
    ASSERT_EQ("ok", m_devsim.Command("fault clear"));
    EXPECT_EQ(1u, g_can.StartCAN(kType, kIndex, 0));
}

TEST(AdapterFailures, OpenReferenceAndCloseFailWhenInjected)
{
    DevsimLine devsim;
    // Open: armed while no adapter is connected, it reaches the library with the open's welcome.
    ASSERT_EQ(0u, devsim.Command("fault open code 0x2001").find("ok"));
    EXPECT_EQ(0u, g_can.OpenDevice(kType, kIndex, 0));
    // The record can be read although the open failed; it belongs to the adapter, not to a
    // channel. The fault is then used up, and the next open succeeds.
    EXPECT_EQ(0x2001u, ReadError(VCI_DEVICE_CHANNEL).errCode);
    ASSERT_EQ(1u, g_can.OpenDevice(kType, kIndex, 0));

    // Close: fails, and still releases the adapter so that it can be opened again.
    ASSERT_EQ("ok", devsim.Command("fault close code 0x2002"));
    EXPECT_EQ(0u, g_can.CloseDevice(kType, kIndex));
    EXPECT_EQ(0x2002u, ReadError(VCI_DEVICE_CHANNEL).errCode);
    // Returns 0 because the failed close has already released the adapter, so nothing is open any
    // more.
    EXPECT_EQ(0u, g_can.CloseDevice(kType, kIndex));

    // Reference: the E-U adapters take their bit rate as a reference value.
    const DWORD type = VCI_TYPE_USBCAN_2E_U;
    ASSERT_EQ(1u, g_can.OpenDevice(type, 1, 0));
    ASSERT_EQ("ok", devsim.Command("fault reference CAN2 code 0x2003"));
    DWORD reference = 0x00060007;
    // CAN2 is channel 1, which fails once and then works. Channel 0 was not named in the fault and
    // is tried afterwards.
    EXPECT_EQ(0u, g_can.SetReference(type, 1, 1, 0, &reference));
    EXPECT_EQ(0x2003u, ReadError(1, type, 1).errCode);
    EXPECT_EQ(1u, g_can.SetReference(type, 1, 1, 0, &reference));
    EXPECT_EQ(1u, g_can.SetReference(type, 1, 0, 0, &reference));
    EXPECT_EQ(1u, g_can.CloseDevice(type, 1));
}

TEST(AdapterFailures, BitRatesOutsideTheTableAreRefused)
{
    ASSERT_EQ(1u, g_can.OpenDevice(kType, kIndex, 0));
    // Each of the ten timing pairs must be accepted on the same open channel, which also shows
    // that InitCAN may be called again before a start.
    const UCHAR timings[10][2] = {{0x00, 0x14}, {0x00, 0x16}, {0x00, 0x1C}, {0x01, 0x1C}, {0x03, 0x1C},
                                  {0x04, 0x1C}, {0x09, 0x1C}, {0x18, 0x1C}, {0x31, 0x1C}, {0xBF, 0xFF}};
    for (const auto& t : timings) {
        VciInitConfig init = InitRecord(t[0], t[1]);
        EXPECT_EQ(1u, g_can.InitCAN(kType, kIndex, 0, &init)) << (int)t[0] << "/" << (int)t[1];
    }
    // Differs from an accepted pair by one in the second byte, so the pairs are matched exactly
    // and not rounded to the nearest rate.
    VciInitConfig odd = InitRecord(0x00, 0x1D);
    EXPECT_EQ(0u, g_can.InitCAN(kType, kIndex, 0, &odd));
    EXPECT_EQ(vbus::ERR_BAD_PARAMETER, ReadError(0).errCode);
    DWORD reference = 0x00060007;
    EXPECT_EQ(0u, g_can.SetReference(kType, kIndex, 0, 0, &reference));  // this type has no reference
    EXPECT_EQ(1u, g_can.CloseDevice(kType, kIndex));

    const DWORD type = VCI_TYPE_USBCAN_E_U;
    ASSERT_EQ(1u, g_can.OpenDevice(type, 2, 0));
    const DWORD references[10] = {0x00060003, 0x00060004, 0x00060007, 0x001C0008, 0x001C0011,
                                  0x00160023, 0x001C002C, 0x001600B3, 0x001C00E0, 0x001C01C1};
    // The same check for the E-U types, with ten reference values in place of timing pairs. The
    // refused value below again lies next to an accepted one.
    for (DWORD r : references)
        EXPECT_EQ(1u, g_can.SetReference(type, 2, 0, 0, (void*)&r)) << std::hex << r;
    DWORD bad = 0x00060008;
    EXPECT_EQ(0u, g_can.SetReference(type, 2, 0, 0, &bad));
    EXPECT_EQ(1u, g_can.CloseDevice(type, 2));
}

// Unknown types, indexes and channels, and calls out of turn, fail with 0 and never crash.
TEST(AdapterFailures, UnknownDeviceOrChannelFailsCleanly)
{
    VciInitConfig init = InitRecord(0x00, 0x1C);
    VciCanObject frame;
    NumberFrame(&frame, 0x18FF0000, 1);
    VciErrorInfo e;
    EXPECT_EQ(0u, g_can.OpenDevice(99, 0, 0));
    // Index 8 is refused for a type that is otherwise valid.
    EXPECT_EQ(0u, g_can.OpenDevice(kType, 8, 0));
    EXPECT_EQ(0u, g_can.ReadErrInfo(99, 0, VCI_DEVICE_CHANNEL, &e));
    // The caller's record is filled in even though the call returns 0, so the reason can be read
    // from it.
    EXPECT_EQ(vbus::ERR_NO_DEVICE, e.errCode);
    EXPECT_EQ(0u, g_can.ReadErrInfo(kType, 0, VCI_DEVICE_CHANNEL, nullptr));

    // Not open yet.
    EXPECT_EQ(0u, g_can.InitCAN(kType, 5, 0, &init));
    EXPECT_EQ(0u, g_can.StartCAN(kType, 5, 0));
    EXPECT_EQ(0u, g_can.Transmit(kType, 5, 0, &frame, 1));
    EXPECT_EQ(0u, g_can.GetReceiveNum(kType, 5, 0));
    EXPECT_EQ(0u, g_can.CloseDevice(kType, 5));
    EXPECT_EQ(vbus::ERR_NOT_OPEN, ReadError(VCI_DEVICE_CHANNEL, kType, 5).errCode);

    // A one-channel adapter has no second channel; no adapter has a third.
    ASSERT_EQ(1u, g_can.OpenDevice(VCI_TYPE_USBCAN_I, 3, 0));
    EXPECT_EQ(0u, g_can.InitCAN(VCI_TYPE_USBCAN_I, 3, 1, &init));
    // The missing channel has no record of its own, so the error is kept with the adapter; asking
    // the channel itself for a record fails, as checked below.
    EXPECT_EQ(vbus::ERR_BAD_CHANNEL, ReadError(VCI_DEVICE_CHANNEL, VCI_TYPE_USBCAN_I, 3).errCode);
    EXPECT_EQ(0u, g_can.GetReceiveNum(VCI_TYPE_USBCAN_I, 3, 1));
    EXPECT_EQ(0u, g_can.ReadErrInfo(VCI_TYPE_USBCAN_I, 3, 1, &e));
    EXPECT_EQ(0u, g_can.StartCAN(VCI_TYPE_USBCAN_I, 3, 2));
    EXPECT_EQ(0u, g_can.Transmit(VCI_TYPE_USBCAN_I, 3, 7, &frame, 1));
    // The same index asked with another type is not that adapter.
    EXPECT_EQ(0u, g_can.StartCAN(kType, 3, 0));
    EXPECT_EQ(0u, g_can.OpenDevice(VCI_TYPE_USBCAN_I, 3, 0));  // already open
    // The refused second open leaves the first one in use: the calls below go on working with the
    // same adapter.
    EXPECT_EQ(vbus::ERR_ALREADY_OPEN, ReadError(VCI_DEVICE_CHANNEL, VCI_TYPE_USBCAN_I, 3).errCode);

    // Out of turn, or without records.
    EXPECT_EQ(0u, g_can.StartCAN(VCI_TYPE_USBCAN_I, 3, 0));   // not initialised
    EXPECT_EQ(0u, g_can.Transmit(VCI_TYPE_USBCAN_I, 3, 0, &frame, 1));  // not started
    EXPECT_EQ(vbus::ERR_NOT_STARTED, ReadError(0, VCI_TYPE_USBCAN_I, 3).errCode);
    EXPECT_EQ(0u, g_can.InitCAN(VCI_TYPE_USBCAN_I, 3, 0, nullptr));
    ASSERT_EQ(1u, g_can.InitCAN(VCI_TYPE_USBCAN_I, 3, 0, &init));
    ASSERT_EQ(1u, g_can.StartCAN(VCI_TYPE_USBCAN_I, 3, 0));
    EXPECT_EQ(0u, g_can.Receive(VCI_TYPE_USBCAN_I, 3, 0, nullptr, 10, 0));
    EXPECT_EQ(0u, g_can.Transmit(VCI_TYPE_USBCAN_I, 3, 0, nullptr, 1));
    VciCanObject tooLong = frame;
    // A CAN frame of this kind carries at most 8 data bytes, so 9 makes the second frame of the
    // pair invalid.
    tooLong.dataLen = 9;
    VciCanObject pair[2] = {frame, tooLong};
    // The result is the number of frames taken before the bad one: the first is sent and counted,
    // the second is not.
    EXPECT_EQ(1u, g_can.Transmit(VCI_TYPE_USBCAN_I, 3, 0, pair, 2));  // stops at the bad one
    EXPECT_EQ(1u, g_can.CloseDevice(VCI_TYPE_USBCAN_I, 3));
    EXPECT_EQ(0u, g_can.Receive(VCI_TYPE_USBCAN_I, 3, 0, &frame, 1, 0));  // closed
}

TEST(AdapterFailures, NoDevsimMeansNoAdapter)
{
    char saved[16] = "";
    // The port is kept and put back at the end, because the library looks it up at each open and a
    // later test would otherwise find no devsim.
    GetEnvironmentVariableA("VBUS_PORT", saved, sizeof saved);
    SetEnvironmentVariableA("VBUS_PORT", "9");  // nothing listens there
    EXPECT_EQ(0u, g_can.OpenDevice(kType, kIndex, 0));
    EXPECT_EQ(vbus::ERR_NO_DEVICE, ReadError(VCI_DEVICE_CHANNEL).errCode);
    SetEnvironmentVariableA("VBUS_PORT", saved);
    // Opening again shows that the failed attempt left nothing behind that blocks the adapter.
    ASSERT_EQ(1u, g_can.OpenDevice(kType, kIndex, 0));
    EXPECT_EQ(1u, g_can.CloseDevice(kType, kIndex));
}

TEST(AdapterFailures, PortComesFromTheIniBesideTheLibraryWhenTheEnvironmentHasNone)
{
    char saved[16] = "";
    GetEnvironmentVariableA("VBUS_PORT", saved, sizeof saved);
    char ini[MAX_PATH];
    DWORD n = GetModuleFileNameA(g_can.module, ini, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    // Keeps the folder of the loaded library, up to its last backslash, and puts the ini's name in
    // place of the library's.
    strcpy(strrchr(ini, '\\') + 1, "ControlCAN.ini");
    // A null value removes the variable altogether, so that the port can only come from the ini.
    SetEnvironmentVariableA("VBUS_PORT", nullptr);

    // First the ini holds the port of the running devsim, so the open succeeds; then port 9, so it
    // fails. The change takes effect without loading the library again.
    ASSERT_TRUE(WritePrivateProfileStringA("VirtualBus", "Port", saved, ini));
    ASSERT_TRUE(WritePrivateProfileStringA("VirtualBus", "OpenTimeoutMs", "300", ini));
    EXPECT_EQ(1u, g_can.OpenDevice(kType, kIndex, 0));
    EXPECT_EQ(1u, g_can.CloseDevice(kType, kIndex));
    ASSERT_TRUE(WritePrivateProfileStringA("VirtualBus", "Port", "9", ini));
    EXPECT_EQ(0u, g_can.OpenDevice(kType, kIndex, 0));
    EXPECT_EQ(vbus::ERR_NO_DEVICE, ReadError(VCI_DEVICE_CHANNEL).errCode);

    // Both sources are put back as they were, since a leftover ini with port 9 would mislead a
    // later run that has no variable set.
    DeleteFileA(ini);
    SetEnvironmentVariableA("VBUS_PORT", saved);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The tests call through the pointers that Load fills in, so without the library the program
    // ends with code 1 instead of running them.
    if (!g_can.Load()) {
        fprintf(stderr, "ControlCAN.dll or one of its calls is missing\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
