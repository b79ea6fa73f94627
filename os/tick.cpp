/*
 * Wraps the system's clocks and sleeps, with one branch for Windows and one for POSIX. CounterNow
 * and CounterFrequency belong together: a difference of counts divided by the frequency gives
 * seconds. On Windows SleepMicro relies on FineDelay, which uses that pair to time a trial sleep
 * on the first call and keeps the verdict for the rest of the run.
 */
#include "os/tick.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <time.h>
#endif

namespace os {

uint32_t TickMs()
{
#ifdef _WIN32
    return GetTickCount();
#else
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The sum is made in 64 bits and then cut, which gives the wrap at 2^32.
    return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
#endif
}

void SleepMs(uint32_t ms)
{
#ifdef _WIN32
    Sleep(ms);
#else
    timespec ts{(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    // A signal ends nanosleep early and leaves the remaining time in ts, so the next round sleeps
    // just the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
#endif
}

#ifdef _WIN32

int64_t CounterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

int64_t CounterFrequency()
{
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return frequency;
}

namespace {

typedef LONG(NTAPI* DelayFn)(BOOLEAN alertable, PLARGE_INTEGER interval);

// NtDelayExecution sleeps in 100 ns units. Wine (and Windows with a fine timer) honours a fraction of a
// millisecond; plain Windows rounds it up to its timer tick. One trial of 200 us decides whether it is used.
DelayFn FineDelay()
{
    static const DelayFn delay = [] {
        DelayFn fn = (DelayFn)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDelayExecution");
        if (!fn)
            return (DelayFn)nullptr;
        LARGE_INTEGER interval;
        // A negative interval is relative to now: 2000 units of 100 ns are the 200 us.
        interval.QuadPart = -2000;
        int64_t start = CounterNow();
        fn(FALSE, &interval);
        double us = (double)(CounterNow() - start) * 1e6 / (double)CounterFrequency();
        return us < 600 ? fn : (DelayFn)nullptr;
    }();
    return delay;
}

}  // namespace

void SleepMicro(uint32_t us)
{
    DelayFn delay = FineDelay();
    if (!delay) {
        SwitchToThread();
        return;
    }
    LARGE_INTEGER interval;
    interval.QuadPart = -(LONGLONG)us * 10;
    delay(FALSE, &interval);
}

#else

int64_t CounterNow()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

int64_t CounterFrequency()
{
    return 1000000000;
}

void SleepMicro(uint32_t us)
{
    if (us == 0) {
        sched_yield();
        return;
    }
    timespec ts{(time_t)(us / 1000000), (long)(us % 1000000) * 1000L};
    // Not resumed after a signal, unlike SleepMs, so this sleep can end early.
    nanosleep(&ts, nullptr);
}

#endif

}  // namespace os
