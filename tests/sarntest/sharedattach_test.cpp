// SarnTest as a second process: it attaches to the table a Pelloran process made, reads what that
// process decoded and writes commands that process then sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SarnTest/signalaccess.h"
#include "tests/sarntest/sarntable.h"
#include "tests/support/childprocess.h"

using namespace sarntest;
using enginetest::ChannelLine;
using enginetest::SignalLine;

// Children: the console check (console_test.cpp), and SarnTest attached through its command line (config, table name, mode).
int ConsoleChildMain();

int SarnChildMain(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[2], "console") == 0)
        return ConsoleChildMain();
    if (argc < 5)
        return 2;
    char* sarnArgs[] = {argv[0], argv[3], argv[4], argv[2], nullptr};  // program, config, name, mode
    OpenChannelTable(4, sarnArgs);
    if (!SarnChannelManager().IsShared())
        return 10;
    if (strcmp(argv[2], "attach") == 0) {
        uint32_t index = 0;
        if (IsChannelValid("Status") != 1 || !FindSignal("st_v", &index))
            return 11;  // Pelloran's reception flag is there
        if (SarnChannelManager().signals[index].value != 7)
            return 15;  // attaching fills the records from the file again, initial values included
        uint8_t text[5];
        uint32_t n = 0;
        if (!GetSignalBytes("st_text", text, sizeof text, &n) || n != 5 || memcmp(text, "Hello", 5) != 0)
            return 12;
        if (!SetSignalValue("cmd_v", 0x4321) || !SetChannelSendEnable("Cmd", 1))
            return 13;
        if (!ClearChannel("Status"))
            return 14;
        return 0;
    }
    return 3;
}

namespace {

TEST(SharedAttach, SecondProcessReadsReceptionsAndWritesCommands)
{
    std::string config = ChannelLine("Status", "18FF0010", 0x10, "18FE0010", "RECV", 1000, "S") +
                         SignalLine("st_v", "UINT8", "", 8, "7") + SignalLine("st_text", "STR", "", 40) + "@end\r\n" +
                         ChannelLine("Cmd", "18FF0020", 0x20, "00000000", "SEND", 100, "S", "L", "DISABLE") +
                         SignalLine("cmd_v", "UINT16", "", 16) + "@end\r\n";
    enginetest::TempDir dir;
    enginetest::CurrentDir cwd(dir.Path());
    std::string path = dir.File("channels.txt");
    enginetest::WriteFile(path, config);
    std::string name = enginetest::UniqueTableName();
    CChannelManager pelloran;
    pelloran.Init(path.c_str(), name.c_str(), 1);
    ASSERT_TRUE(pelloran.IsShared());
    CanFrame f = enginetest::CheckedFrame(0x18FF0010, {0x10, 0x42, 'H', 'e', 'l', 'l', 'o'});
    pelloran.OnFrame(&f);

    ASSERT_EQ(0, testsupport::RunSelf("--child attach \"" + path + "\" " + name));

    const ChannelRecord& status = pelloran.channels[pelloran.FindChannel("Status")];
    EXPECT_EQ(0, status.valid) << "SarnTest cleared the status channel";
    EXPECT_EQ(0u, pelloran.signals[pelloran.FindSignal("st_v")].valid);
    EXPECT_EQ(1, pelloran.channels[pelloran.FindChannel("Cmd")].sendEnable);
    enginetest::DrainSendRing();
    pelloran.SendPeriodic();
    std::vector<CanFrame> sent = enginetest::DrainSendRing();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("20 21 43 00 00 00 00", enginetest::Hex(sent[0].data, 7)) << "Pelloran sends SarnTest's value";
}

}  // namespace
