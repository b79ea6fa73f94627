/*
 * Builds the environment in which SarnTest's code runs under test. SharedTable writes a
 * configuration file, has Pelloran's manager create a uniquely named table from it, and then
 * attaches SarnTest's manager by passing the same path and name as program arguments. FakeTicks
 * and HaltCatcher install static functions when built and remove them when destroyed, so their
 * state is shared and one of each can work at a time.
 */
#include "tests/sarntest/sarntable.h"

#include <gtest/gtest.h>

#include "SarnTest/signalaccess.h"
#include "SarnTest/tickclock.h"

namespace sarntest {

SharedTable::SharedTable(const std::string& config)
{
    path = dir.File("channels.txt");
    enginetest::WriteFile(path, config);
    name = enginetest::UniqueTableName();
    pelloran.Init(path.c_str(), name.c_str(), 1);
    EXPECT_TRUE(pelloran.IsShared());
    char arg0[] = "SarnTest";
    std::string arg1 = path, arg2 = name;
    char* argv[] = {arg0, &arg1[0], &arg2[0], nullptr};
    EXPECT_TRUE(OpenChannelTable(3, argv));
    EXPECT_TRUE(SarnChannelManager().IsShared());
}

SharedTable::~SharedTable()
{
    DetachSarnTest();
}

void DetachSarnTest()
{
    char arg0[] = "SarnTest";
    char* argv[] = {arg0, nullptr};
    OpenChannelTable(1, argv);
}

SignalRecord& SharedTable::Sig(const char* signal)
{
    return pelloran.signals[SigIndex(signal)];
}

ChannelRecord& SharedTable::Ch(const char* channel)
{
    return pelloran.channels[ChIndex(channel)];
}

uint32_t SharedTable::SigIndex(const char* signal)
{
    int i = pelloran.FindSignal(signal);
    EXPECT_GE(i, 0) << signal;
    // An unknown name fails the test, and index 0 keeps the array access in range while it runs
    // on.
    return i < 0 ? 0 : (uint32_t)i;
}

uint32_t SharedTable::ChIndex(const char* channel)
{
    int i = pelloran.FindChannel(channel);
    EXPECT_GE(i, 0) << channel;
    return i < 0 ? 0 : (uint32_t)i;
}

std::atomic<uint32_t> FakeTicks::now{0};
std::atomic<uint32_t> FakeTicks::step{1};
std::atomic<uint64_t> FakeTicks::reads{0};
void (*FakeTicks::action)() = nullptr;
uint64_t FakeTicks::actionAt = 0;

FakeTicks::FakeTicks(uint32_t start, uint32_t stepSize)
{
    now = start;
    step = stepSize;
    reads = 0;
    action = nullptr;
    actionAt = 0;
    SetTickSources(&FakeTicks::Read, nullptr);
}

FakeTicks::~FakeTicks()
{
    SetTickSources(nullptr, nullptr);
    action = nullptr;
}

uint32_t FakeTicks::Read()
{
    // Reads count from 1 and the action runs before time moves: started at 0 with step 1, read
    // 3000 returns 2999.
    uint64_t n = ++reads;
    if (action && n == actionAt)
        action();
    return now.fetch_add(step.load());
}

static void ThrowHalted()
{
    throw Halted();
}

HaltCatcher::HaltCatcher()
{
    SetHaltHandler(&ThrowHalted);
}

HaltCatcher::~HaltCatcher()
{
    SetHaltHandler(nullptr);
}

}  // namespace sarntest
