// The os layer's create-only shared memory and its file and module helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "os/sharedmemory.h"
#include "os/system.h"

#ifdef _WIN32
#include <windows.h>
#define TEST_PID GetCurrentProcessId()
#else
#include <unistd.h>
#define TEST_PID getpid()
#endif

namespace {

// The cast gives both platforms' process id types one form for to_string.
std::string Name(const char* tag)
{
    return std::string("ostest_") + tag + "_" + std::to_string((unsigned long)TEST_PID);
}

TEST(SharedMemory, CreateOnlyRefusesATakenNameAndLeavesItAlone)
{
    std::string name = Name("createonly");
    os::SharedMemory first, second;
    ASSERT_TRUE(first.Open(name.c_str(), 256, os::SharedMemory::CreateOnly));
    EXPECT_FALSE(first.Existed());
    memset(first.Data(), 0x3C, 256);
    // Asks for a larger size than the holder's 256 bytes; the refusal must neither resize nor
    // clear the block, which the last byte, index 255, then shows.
    EXPECT_FALSE(second.Open(name.c_str(), 4096, os::SharedMemory::CreateOnly));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(0x3C, static_cast<unsigned char*>(first.Data())[255]);
    first.Close();
    // The smaller size works because closing the only holder ended the old block and its size.
    EXPECT_TRUE(second.Open(name.c_str(), 64, os::SharedMemory::CreateOnly)) << "free again once closed";
}

TEST(System, FoldersAndProgramFolder)
{
    std::string dir = Name("folder");
    EXPECT_FALSE(os::PathExists(dir.c_str()));
    EXPECT_TRUE(os::CreateFolder(dir.c_str()));
    EXPECT_TRUE(os::PathExists(dir.c_str()));
    EXPECT_FALSE(os::CreateFolder(dir.c_str())) << "already there";
    // Fails because "a" does not exist inside the folder; only the last part of a path is ever
    // made.
    EXPECT_FALSE(os::CreateFolder((dir + "/a/b").c_str())) << "no parents are made";
    EXPECT_FALSE(os::PathExists(nullptr));
    std::string folder = os::ProgramFolder();
    // Has to stop the test on an empty string, since size() - 1 would wrap below.
    ASSERT_FALSE(folder.empty());
    char last = folder[folder.size() - 1];
    EXPECT_TRUE(last == '/' || last == '\\');
    EXPECT_FALSE(os::IsInProgramFolder((dir + "/x").c_str()));
    EXPECT_FALSE(os::IsInProgramFolder(""));
#ifdef _WIN32
    // The folder is made in the working directory and must go, or a later run with the same
    // process id would fail its first check.
    RemoveDirectoryA(dir.c_str());
#else
    rmdir(dir.c_str());
#endif
}

TEST(System, NoWow64AndNoLibrary)
{
    EXPECT_FALSE(os::IsWow64());
    // A library that cannot be loaded and a null name give the same 0.
    EXPECT_EQ(0, os::CallRegisterServer("no_such_library.dll"));
    EXPECT_EQ(0, os::CallRegisterServer(nullptr));
}

}  // namespace
