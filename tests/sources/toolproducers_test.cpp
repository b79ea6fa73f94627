// The tool windows' producers on the send thread: called at every pass or after their period, only while
// the tool's state word is 11, never while a window's destructor holds the tool lock; the thread idles a
// millisecond unless a producer streams, and then only until that producer's next due call.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "os/tick.h"
#include "pelloran/sources/toolproducers.h"

namespace {

// A counter of the test's own: 1,000,000 counts a second, advanced by the test or by every reading.
std::atomic<int64_t> g_now{0};
std::atomic<int64_t> g_stepPerRead{0};
int64_t FakeNow()
{
    return g_now.fetch_add(g_stepPerRead.load()) ;
}

struct Producer {
    std::atomic<int> Calls{0};
    std::atomic<bool> Streams{false};
    static void Pass(void* self) { static_cast<Producer*>(self)->Calls++; }
    static bool Streaming(void* self) { return static_cast<Producer*>(self)->Streams.load(); }
};

class ToolProducers : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = 0;
        g_stepPerRead = 0;
        m_producers.SetCounter(&FakeNow, 1000000);
    }
    ToolProducer Slot(Producer& p, uint32_t periodUs)
    {
        ToolProducer slot;
        slot.Pass = &Producer::Pass;
        slot.PeriodUs = periodUs;
        slot.Streaming = &Producer::Streaming;
        slot.Context = &p;
        return slot;
    }
    os::Lock m_lock;
    uint32_t m_states[3] = {11, 11, 0};
    CToolProducers m_producers{m_lock, m_states};
};

}  // namespace

TEST_F(ToolProducers, APeriodicProducerRunsOnlyOnceMoreThanItsPeriodHasPassed)
{
    Producer upgrade, reader;
    m_producers.OnSendThreadStart();
    m_producers.Set(0, Slot(upgrade, 500));
    m_producers.Set(1, Slot(reader, 0));
    struct Step {
        int64_t at;
        int upgradeCalls;
    } steps[] = {{0, 0}, {499, 0}, {500, 0}, {501, 1}, {900, 1}, {1001, 1}, {1002, 2}, {5000, 3}};
    int passes = 0;
    for (const Step& step : steps) {
        g_now = step.at;
        m_producers.OnSendPass();
        ++passes;
        EXPECT_EQ(step.upgradeCalls, upgrade.Calls.load()) << "at " << step.at << " us";
        EXPECT_EQ(passes, reader.Calls.load()) << "a producer without a period runs at every pass";
    }
}

TEST_F(ToolProducers, NothingIsCalledUnlessTheStateWordIs11)
{
    Producer upgrade, reader;
    m_producers.Set(0, Slot(upgrade, 0));
    m_producers.Set(1, Slot(reader, 0));
    for (uint32_t state : {0u, 10u, 12u}) {
        m_states[0] = m_states[1] = state;
        m_producers.OnSendPass();
    }
    EXPECT_EQ(0, upgrade.Calls.load());
    EXPECT_EQ(0, reader.Calls.load());
    m_states[0] = 11;
    m_producers.OnSendPass();
    EXPECT_EQ(1, upgrade.Calls.load());
    m_producers.Clear(0);
    m_producers.OnSendPass();
    EXPECT_EQ(1, upgrade.Calls.load()) << "a cleared slot is not called";
}

TEST_F(ToolProducers, ADestructorHoldingTheToolLockWaitsForACallUnderWayAndNoCallFollows)
{
    // The producer blocks until released; the "destructor" takes the lock and sets the word to 10.
    static std::atomic<bool> inside{false}, release{false};
    inside = release = false;
    struct Blocking {
        static void Pass(void*)
        {
            inside = true;
            while (!release)
                std::this_thread::yield();
        }
    };
    ToolProducer slot;
    slot.Pass = &Blocking::Pass;
    m_producers.Set(0, slot);
    std::thread sender([&] { m_producers.OnSendPass(); });
    while (!inside)
        std::this_thread::yield();
    std::atomic<bool> stateSet{false};
    std::thread destructor([&] {
        os::LockHolder hold(m_lock);
        m_states[0] = 10;
        stateSet = true;
    });
    os::SleepMs(20);
    EXPECT_FALSE(stateSet.load()) << "the word is set only after the call has returned";
    release = true;
    sender.join();
    destructor.join();
    EXPECT_TRUE(stateSet.load());
    inside = false;
    m_producers.OnSendPass();
    EXPECT_FALSE(inside.load()) << "no call once the word is 10";
}

TEST_F(ToolProducers, IdlingWaitsForAStreamingProducersNextDueCallInsteadOfAMillisecond)
{
    Producer upgrade;
    m_producers.Set(0, Slot(upgrade, 500));
    g_now = 1000;
    m_producers.OnSendPass();  // due again after 1500
    ASSERT_EQ(1, upgrade.Calls.load());
    g_stepPerRead = 7;         // each look at the counter moves it on 7 us
    upgrade.Streams = true;
    m_producers.Idle();
    EXPECT_GT(g_now.load(), 1500) << "idled until the producer is due";
    EXPECT_LT(g_now.load(), 1500 + 3 * 7 + 1) << "and returned as soon as it was";
    m_producers.OnSendPass();
    EXPECT_EQ(2, upgrade.Calls.load());

    // Not streaming: a plain millisecond's sleep, without looking at the counter.
    upgrade.Streams = false;
    const int64_t before = g_now.load();
    const int64_t start = os::CounterNow();
    m_producers.Idle();
    EXPECT_EQ(before, g_now.load());
    EXPECT_GE((double)(os::CounterNow() - start) / (double)os::CounterFrequency(), 0.0009);
}

TEST_F(ToolProducers, IdlingNeverLastsMoreThanAMillisecondOfTheCounter)
{
    Producer upgrade;
    m_producers.Set(0, Slot(upgrade, 500000));  // due half a second later
    upgrade.Streams = true;
    g_now = 0;
    m_producers.OnSendPass();
    g_stepPerRead = 50;
    m_producers.Idle();
    EXPECT_LE(g_now.load(), 1000 + 2 * 50);
}
