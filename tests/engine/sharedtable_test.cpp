// The channel table in a named shared block: a second process attaches by the decimal name and both see
// each other's writes; a taken name in create mode and a missing name in attach mode give a private table;
// an attacher whose configuration does not match can make values wrong but never corrupt memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "os/messagesink.h"
#include "os/sharedmemory.h"
#include "pelloran/engine/commonfunc.h"
#include "tests/engine/testutil.h"
#include "tests/support/childprocess.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace enginetest;

namespace {

std::string SharedConfig()
{
    return ChannelLine("Status", "18FF0010", 0x10, "18FE0010", "RECV", 1000, "S") +
           SignalLine("st_v", "UINT8", "", 8, "7") + SignalLine("st_text", "STR", "", 40) + "@end\r\n" +
           ChannelLine("Cmd", "18FF0020", 0x20, "00000000", "SEND", 100, "S", "L", "DISABLE") +
           SignalLine("cmd_v", "UINT16", "", 16) + "@end\r\n";
}

// Child: attach to the parent's table, check what the parent wrote, write a command and exit 0.
int AttachAndAnswer(const char* config, const char* name)
{
    CChannelManager m(500);
    m.Init(config, name, 0);
    if (!m.IsShared())
        return 10;
    int status = m.FindChannel("Status");
    if (status < 0 || m.channels[status].valid != 1)
        return 11;  // the parent's reception flag is there
    const SignalRecord& text = m.signals[m.FindSignal("st_text")];
    if (memcmp(m.dataArea + text.value, "Hello", 5) != 0)
        return 12;  // the parent's decoded text is there
    uint32_t v = 0;
    theCommonFunc.GetUnsigned(&m, "st_v", v);
    if (v != 7)
        return 13;  // the re-parse wrote the file's initial value into the live table
    theCommonFunc.SetRaw(&m, "cmd_v", 0x1234);
    theCommonFunc.SetChannelSendEnable(&m, "Cmd", 1);
    return 0;
}

// Child: attach to a name that does not exist; exit 0 when the engine works privately.
int AttachMissing(const char* config, const char* name)
{
    CChannelManager m(500);
    m.Init(config, name, 0);
    return m.IsShared() ? 20 : 0;
}

TEST(SharedTable, TwoProcessesSeeEachOthersWrites)
{
    TempDir dir;
    CurrentDir cwd(dir.Path());
    std::string path = dir.File("shared.txt");
    WriteFile(path, SharedConfig());
    std::string name = UniqueTableName();
    CChannelManager m;
    m.Init(path.c_str(), name.c_str(), 1);
    ASSERT_TRUE(m.IsShared());
    CanFrame f = CheckedFrame(0x18FF0010, {0x10, 0x42, 'H', 'e', 'l', 'l', 'o'});
    m.OnFrame(&f);
    uint32_t v = 0;
    theCommonFunc.GetUnsigned(&m, "st_v", v);
    ASSERT_EQ(0x42u, v);

    ASSERT_EQ(0, testsupport::RunSelf("--child attach \"" + path + "\" " + name));

    theCommonFunc.GetUnsigned(&m, "cmd_v", v);
    EXPECT_EQ(0x1234u, v) << "the child's raw value";
    EXPECT_EQ(1, m.channels[m.FindChannel("Cmd")].sendEnable) << "the child's send enable";
    theCommonFunc.GetUnsigned(&m, "st_v", v);
    EXPECT_EQ(7u, v) << "the attacher's parse rewrote the initial value";
    DrainSendRing();
    m.SendPeriodic();
    std::vector<CanFrame> sent = DrainSendRing();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("20 34 12 00 00 00 00 66", Hex(sent[0].data, 8)) << "the device window sends the child's write";
}

TEST(SharedTable, AttachToAMissingNameWorksPrivatelyAndLeavesNoBlock)
{
    TempDir dir;
    CurrentDir cwd(dir.Path());
    std::string path = dir.File("shared.txt");
    WriteFile(path, SharedConfig());
    std::string name = UniqueTableName();
    ASSERT_EQ(0, testsupport::RunSelf("--child missing \"" + path + "\" " + name));
    os::SharedMemory probe;
    EXPECT_FALSE(probe.Open(name.c_str(), 16, os::SharedMemory::AttachOnly)) << "no block of that name remains";

    CChannelManager m;
    m.Init(path.c_str(), name.c_str(), 0);
    EXPECT_FALSE(m.IsShared());
    EXPECT_EQ(2u, m.channelCount) << "the private table is complete";
    EXPECT_FALSE(probe.Open(name.c_str(), 16, os::SharedMemory::AttachOnly));
    std::string log = ReadFile("MsgLog.csv");
    EXPECT_NE(std::string::npos, log.find("shared channel table " + name + " not found: private table in use"));
}

TEST(SharedTable, CreateOnATakenNameWorksPrivatelyAndLeavesTheBlockAlone)
{
    TempDir dir;
    CurrentDir cwd(dir.Path());
    std::string path = dir.File("shared.txt");
    WriteFile(path, SharedConfig());
    std::string name = UniqueTableName();
    os::SharedMemory other;
    ASSERT_TRUE(other.Open(name.c_str(), 64, os::SharedMemory::CreateOrAttach));
    memset(other.Data(), 0x5A, 64);

    CChannelManager m;
    m.Init(path.c_str(), name.c_str(), 1);
    EXPECT_FALSE(m.IsShared());
    const uint8_t* bytes = static_cast<const uint8_t*>(other.Data());
    bool untouched = true;
    for (int i = 0; i < 64; ++i)
        untouched = untouched && bytes[i] == 0x5A;
    EXPECT_TRUE(untouched);
    std::string log = ReadFile("MsgLog.csv");
    EXPECT_NE(std::string::npos, log.find("shared channel table " + name + " not created"));

    // The private table works as the shared one would.
    CanFrame f = CheckedFrame(0x18FF0010, {0x10, 0x42, 'H', 'e', 'l', 'l', 'o'});
    m.OnFrame(&f);
    uint32_t v = 0;
    theCommonFunc.GetUnsigned(&m, "st_v", v);
    EXPECT_EQ(0x42u, v);
}

// A second layout of the same counts (2 channels, 3 signals, 5 data bytes) that places everything
// differently: channel 0 has no signals, the signals lie far beyond the first layout's buffers.
std::string MismatchedConfig()
{
    return ChannelLine("Other", "18FF0010", 0x10, "18FE0010", "RECV", 0, "M") + "@end\r\n" +
           ChannelLine("Big", "18FF0020", 0x20, "00000000", "SEND", 100, "G", "B", "ENABLE") +
           SignalLine("a", "PCHAR", "", 40) + SignalLine("b", "UINT32", "900", 32) +
           SignalLine("c", "INT16", "", 16) + "@end\r\n";
}

void ExerciseEverything(CChannelManager& m, std::mt19937& rng)
{
    for (int k = 0; k < 50; ++k) {
        CanFrame f = RecvFrame(0x18FF0000u | (rng() & 0xFF), {});
        f.data[0] = (uint8_t)(rng() % 3 == 0 ? 0x10 : rng());
        for (int i = 1; i < 8; ++i)
            f.data[i] = (uint8_t)rng();
        if (rng() & 1)
            f.data[7] = Sum7(f.data);
        m.OnFrame(&f);
    }
    m.controlBlock->sendNow = 1;
    m.SendPeriodic();
    m.SendSingleFrames();
    m.CheckTimeouts();
    for (uint32_t i = 0; i < m.channelCount + 2; ++i) {
        m.DecodeChannel(i);
        m.EncodeChannel(i);
        m.SendAck(i);
        m.SetChannelValid(i, 0xEE, 1);
    }
    for (const char* name : {"st_v", "st_text", "cmd_v", "a", "b", "c"}) {
        double d;
        theCommonFunc.GetDouble(&m, name, d);
        theCommonFunc.SetSignalFromText(&m, name, "01 02 03 04 05 06 07 08 09");
    }
    theCommonFunc.CopyChannelSignals(&m, "Cmd", "Status");
    theCommonFunc.CompareSignals(&m, "st_text", "cmd_v");
    DrainSendRing();
}

TEST(SharedTable, MismatchedAttacherNeverCorruptsMemory)
{
    TempDir dir;
    CurrentDir cwd(dir.Path());
    std::string pathA = dir.File("a.txt"), pathB = dir.File("b.txt");
    WriteFile(pathA, SharedConfig());
    WriteFile(pathB, MismatchedConfig());
    std::string name = UniqueTableName();
    CChannelManager a;
    a.Init(pathA.c_str(), name.c_str(), 1);
    ASSERT_TRUE(a.IsShared());
    os::RecordingSink sink;  // the second layout's own parse refuses its signal at bit 900
    CChannelManager b;
    b.Init(pathB.c_str(), name.c_str(), 0);
    ASSERT_TRUE(b.IsShared()) << "same counts, same block size";
    EXPECT_STREQ("Big", a.channels[1].name) << "the attacher rewrote the live records";

    std::mt19937 rng(7);
    ExerciseEverything(a, rng);
    ExerciseEverything(b, rng);
    // Then garbage in every byte of the block, as a broken or hostile attacher could leave it.
    for (int round = 0; round < 20; ++round) {
        uint8_t* block = static_cast<uint8_t*>(a.view);
        size_t size = (size_t)SharedChannelTable::Size(a.channelCount, a.signalCount, a.dataSize);
        for (size_t i = 0; i < size; ++i)
            block[i] = (uint8_t)(rng() % 4 == 0 ? rng() : (round & 1 ? 0xFF : 0));
        ExerciseEverything(a, rng);
        ExerciseEverything(b, rng);
    }
}

}  // namespace

namespace enginetest {

int ChildMain(int argc, char** argv)
{
    if (argc == 5 && strcmp(argv[2], "attach") == 0)
        return AttachAndAnswer(argv[3], argv[4]);
    if (argc == 5 && strcmp(argv[2], "missing") == 0)
        return AttachMissing(argv[3], argv[4]);
    return 2;
}

}  // namespace enginetest
