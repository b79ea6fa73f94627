/*
 * Runs a paced loop on a worker thread. Start stores the road, the two callbacks and their context
 * before the thread exists, and the loop passes them to ToolFeedPass.
 */
#include "pelloran/sources/toolfeedthread.h"

#include <chrono>
#include <thread>

#include "os/tick.h"

bool CToolFeedThread::Start(CFrameRoad& road, ToolFrameFn takeCounted, ToolFlagFn ready, void* context)
{
    if (m_thread.IsRunning())
        return false;
    // These members have no lock: they are written only while no feed thread runs.
    m_road = &road;
    m_take = takeCounted;
    m_ready = ready;
    m_context = context;
    return m_thread.Start(ToolFeedThread, this);
}

void CToolFeedThread::ToolFeedThread(CWorkerThread& thread, void* context)
{
    typedef std::chrono::steady_clock Clock;
    CToolFeedThread& self = *static_cast<CToolFeedThread*>(context);
    const Clock::duration pass = std::chrono::milliseconds(kPassMs);
    Clock::time_point last = Clock::now();
    for (;;) {
        // More than 1 ms since the last pass; sleeping the rest rather than spinning on the counter.
        Clock::time_point now = Clock::now();
        // The extra 50 us carries the wake past the strict limit, so one sleep is usually enough.
        while (now - last <= pass) {
            std::this_thread::sleep_for(pass - (now - last) + std::chrono::microseconds(50));
            now = Clock::now();
        }
        if (thread.StopRequested())
            return;
        if (!self.m_road->ToolFeedPass(self.m_take, self.m_ready, self.m_context))
            os::SleepMs(1);
        // The time before the pass, so the pass's own duration counts toward the next interval.
        last = now;
    }
}
