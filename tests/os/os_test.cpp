// The os layer: shared memory seen by a second process, attach-only on a missing block, lock, tick, sink.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "os/lock.h"
#include "os/messagesink.h"
#include "os/sharedmemory.h"
#include "os/tick.h"
#include "tests/support/childprocess.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The process id keeps two runs at the same time off each other's blocks, and the tag keeps the
// tests of one run apart: tag "pair" in process 1234 gives "ostest_pair_1234".
std::string UniqueName(const char* tag)
{
#ifdef _WIN32
    unsigned pid = GetCurrentProcessId();
#else
    unsigned pid = (unsigned)getpid();
#endif
    char buf[64];
    snprintf(buf, sizeof buf, "ostest_%s_%u", tag, pid);
    return buf;
}

// Child mode: attach to NAME, check the parent's bytes, write an answer. Exit 0 when all went well.
int ChildMain(const char* name)
{
    os::SharedMemory shm;
    if (!shm.Open(name, 4096, os::SharedMemory::AttachOnly))
        return 10;
    // Each failing step has its own exit code, so the number the parent's expectation prints tells
    // which one it was: 10 no attach, 11 a block that counts as new, 12 the wrong bytes.
    if (!shm.Existed())
        return 11;
    const char* p = static_cast<const char*>(shm.Data());
    if (strcmp(p, "from parent") != 0)
        return 12;
    // Offset 100 lies well past the parent's text, which fills bytes 0 to 11 with its terminator,
    // so neither side overwrites the other.
    strcpy(static_cast<char*>(shm.Data()) + 100, "from child");
    return 0;
}

TEST(SharedMemory, SecondProcessSeesWritesBothWays)
{
    std::string name = UniqueName("pair");
    os::SharedMemory shm;
    ASSERT_TRUE(shm.Open(name.c_str(), 4096, os::SharedMemory::CreateOrAttach));
    EXPECT_FALSE(shm.Existed());
    char* p = static_cast<char*>(shm.Data());
    EXPECT_EQ(0, p[0]) << "a new block is zero-filled";
    strcpy(p, "from parent");
    // The block must stay open here while the child runs, since the child only attaches. Its
    // "--child" argument leads main to ChildMain instead of the tests.
    EXPECT_EQ(0, testsupport::RunSelf("--child " + name));
    EXPECT_STREQ("from child", p + 100);
}

TEST(SharedMemory, CreateOrAttachOnExistingBlockSaysItExisted)
{
    std::string name = UniqueName("twice");
    os::SharedMemory a, b;
    ASSERT_TRUE(a.Open(name.c_str(), 512, os::SharedMemory::CreateOrAttach));
    ASSERT_TRUE(b.Open(name.c_str(), 512, os::SharedMemory::CreateOrAttach));
    EXPECT_FALSE(a.Existed());
    EXPECT_TRUE(b.Existed());
    // A write through one object read back through the other shows that both map the same memory,
    // not two blocks of one name.
    static_cast<char*>(a.Data())[7] = 42;
    EXPECT_EQ(42, static_cast<char*>(b.Data())[7]);
}

TEST(SharedMemory, AttachOnlyFailsWhenMissingAndLeavesNothing)
{
    std::string name = UniqueName("missing");
    os::SharedMemory shm;
    EXPECT_FALSE(shm.Open(name.c_str(), 4096, os::SharedMemory::AttachOnly));
    EXPECT_FALSE(shm.IsOpen());
    EXPECT_EQ(nullptr, shm.Data());
    // The failed attach made no block: a second attach fails too, and a create sees a new block.
    EXPECT_FALSE(shm.Open(name.c_str(), 4096, os::SharedMemory::AttachOnly));
    // The same object is used again on purpose: a failed Open must leave it fit for a later one.
    ASSERT_TRUE(shm.Open(name.c_str(), 4096, os::SharedMemory::CreateOrAttach));
    EXPECT_FALSE(shm.Existed());
}

TEST(SharedMemory, BlockGoesAwayWithItsLastHolder)
{
    std::string name = UniqueName("gone");
    {
        // The inner scope ends the only holder's life before the second attach is tried.
        os::SharedMemory shm;
        ASSERT_TRUE(shm.Open(name.c_str(), 256, os::SharedMemory::CreateOrAttach));
    }
    os::SharedMemory again;
    EXPECT_FALSE(again.Open(name.c_str(), 256, os::SharedMemory::AttachOnly));
}

TEST(SharedMemory, RefusesEmptyNameAndZeroSize)
{
    os::SharedMemory shm;
    EXPECT_FALSE(shm.Open("", 16, os::SharedMemory::CreateOrAttach));
    EXPECT_FALSE(shm.Open(nullptr, 16, os::SharedMemory::CreateOrAttach));
    // A fixed name will do, because no block may come of this call.
    EXPECT_FALSE(shm.Open("ostest_zero", 0, os::SharedMemory::CreateOrAttach));
}

TEST(Lock, GuardsACounterAcrossThreads)
{
    os::Lock lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                os::LockHolder hold(lock);
                // Read and write are separate steps, so without the lock two threads could both
                // read 5 and both store 6, losing one count. With it the four threads reach 4 *
                // 20000 = 80000.
                long v = counter;
                counter = v + 1;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(80000, counter);
    // Re-entrant on the same thread, as a critical section is.
    os::LockHolder a(lock);
    // There is nothing to expect here: a lock that is not re-entrant would hang or fail on this
    // second hold.
    os::LockHolder b(lock);
}

TEST(Tick, AdvancesWithSleep)
{
    uint32_t t0 = os::TickMs();
    os::SleepMs(60);
    // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFFF0 to 0x2C is still 60.
    uint32_t dt = os::TickMs() - t0;
    EXPECT_GE(dt, 40u);   // GetTickCount steps by ~16 ms
    // The upper bound is wide so that a busy machine does not fail the test.
    EXPECT_LT(dt, 5000u);
}

TEST(MessageSink, RecordsAndRestores)
{
    {
        os::RecordingSink outer;
        {
            // The newest sink takes the messages while it lives, and its end puts the outer one
            // back. The outer count of 1 further down also proves that the first message did not
            // reach both.
            os::RecordingSink inner;
            os::ShowMessage("文件：a.txt，第3行缺少一个逗号！", "错误提示");
            ASSERT_EQ(1u, inner.Messages().size());
            EXPECT_EQ("错误提示", inner.Messages()[0].caption);
            EXPECT_EQ("文件：a.txt，第3行缺少一个逗号！", inner.Messages()[0].text);
        }
        os::ShowMessage("second", "tips");
        ASSERT_EQ(1u, outer.Messages().size());
        EXPECT_EQ("second", outer.Messages()[0].text);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before the child branch and the tests, as SecondProcessSeesWritesBothWays starts this
    // same program again.
    testsupport::SetSelfPath(argv[0]);
    // Checked before the test framework starts, so a child does its one job and returns its code
    // without running the tests, which would start further children.
    if (argc == 3 && strcmp(argv[1], "--child") == 0)
        return ChildMain(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
