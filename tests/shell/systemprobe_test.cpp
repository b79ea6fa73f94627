// The real instance probe under Windows: launcher titles found with FindWindow and shared tables found by
// attaching, within this process and from a second instance (a child process taking its number).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pelloran/shell/instancecounter.h"
#include "os/sharedmemory.h"
#include "tests/shell/shelltest.h"
#include "pelloran/shell/systeminstanceprobe.h"
#include "tests/support/childprocess.h"

using namespace shelltest;

namespace {


// A hidden top-level window with a launcher's title, as a running launcher has.
class FakeLauncherWindow {
public:
    explicit FakeLauncherWindow(const std::string& title)
    {
        m_hwnd = CreateWindowExA(0, "STATIC", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    ~FakeLauncherWindow()
    {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    bool Ok() const { return m_hwnd != nullptr; }

private:
    HWND m_hwnd;
};

TEST(SystemInstanceProbe, SeesWindowTitlesAndSharedTables)
{
    SystemInstanceProbe probe;
    std::string title = "Ondaro_probe_" + std::to_string(GetCurrentProcessId());
    EXPECT_FALSE(probe.LauncherTitleExists(title.c_str()));
    {
        FakeLauncherWindow w(title);
        ASSERT_TRUE(w.Ok());
        EXPECT_TRUE(probe.LauncherTitleExists(title.c_str()));
        EXPECT_FALSE(probe.LauncherTitleExists((title + "0").c_str())) << "whole titles only";
    }
    EXPECT_FALSE(probe.LauncherTitleExists(title.c_str()));

    std::string table = "probe_table_" + std::to_string(GetCurrentProcessId());
    EXPECT_FALSE(probe.SharedTableExists(table.c_str()));
    {
        os::SharedMemory shm;
        ASSERT_TRUE(shm.Open(table.c_str(), 4096, os::SharedMemory::CreateOrAttach));
        EXPECT_TRUE(probe.SharedTableExists(table.c_str()));
    }
    EXPECT_FALSE(probe.SharedTableExists(table.c_str())) << "the probe itself keeps no table alive";
}

TEST(SystemInstanceProbe, AClaimIsHeldByOneProbeAtATime)
{
    std::string name = "PelloranInstance_test_" + std::to_string(GetCurrentProcessId());
    SystemInstanceProbe a, b;
    ASSERT_TRUE(a.Claim(name.c_str()));
    EXPECT_FALSE(b.Claim(name.c_str()));
    EXPECT_TRUE(b.SharedTableExists(name.c_str()));
    ASSERT_TRUE(a.Claim((name + "_other").c_str())) << "a second claim gives up the first";
    EXPECT_TRUE(b.Claim(name.c_str()));
}

TEST(SystemInstanceProbe, ASecondInstanceNeverSharesANumber)
{
    TempFolder dir;
    std::string counterFile = dir.File("idnum.txt");
    InstanceCounter counter(counterFile);
    SystemInstanceProbe probe;
    ASSERT_TRUE(counter.WriteInstanceNumber(200));
    uint8_t first = counter.TakeInstanceNumber(probe);
    ASSERT_GE(first, 200);
    FakeLauncherWindow launcher(InstanceCounter::LauncherTitle(first, false));
    ASSERT_TRUE(launcher.Ok());
    // The next number's shared table is still open (its launcher closed, its device window not yet).
    os::SharedMemory table;
    ASSERT_TRUE(table.Open(InstanceCounter::SharedTableName(first + 1).c_str(), 4096,
                           os::SharedMemory::CreateOrAttach));
    // The counter went back to our number (e.g. another start deleted it and counted again).
    ASSERT_TRUE(counter.WriteInstanceNumber(first));
    int second = testsupport::RunSelf("--take " + counterFile);
    EXPECT_GT(second, first + 1) << "neither the running launcher's number nor the open table's";
    EXPECT_LT(second, 256);
    EXPECT_EQ(std::vector<uint8_t>({(uint8_t)(second + 1)}), ReadBytes(counterFile));
}

}  // namespace

int main(int argc, char** argv)
{
    testsupport::SetSelfPath(argv[0]);
    if (argc == 3 && strcmp(argv[1], "--take") == 0) {
        // A second instance's start: take a number with the real probe and report it as the exit code.
        InstanceCounter counter(argv[2]);
        SystemInstanceProbe probe;
        return counter.TakeInstanceNumber(probe);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
