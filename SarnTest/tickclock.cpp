/*
 * Each count comes from an installed replacement or, without one, from the system; both sources
 * start out null.
 */
#include "SarnTest/tickclock.h"

#include <atomic>

#include "os/tick.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace {

std::atomic<uint32_t (*)()> g_source32{nullptr};
std::atomic<uint64_t (*)()> g_source64{nullptr};

uint64_t SystemTick64()
{
#ifdef _WIN32
    return GetTickCount64();
#else
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
#endif
}

}  // namespace

uint32_t TickCount32()
{
    // Loaded once into a local, so a swap to null between the test and the call cannot make it
    // call null.
    uint32_t (*source)() = g_source32.load();
    return source ? source() : os::TickMs();
}

uint64_t TickCount64()
{
    uint64_t (*source)() = g_source64.load();
    return source ? source() : SystemTick64();
}

void SetTickSources(uint32_t (*source32)(), uint64_t (*source64)())
{
    g_source32.store(source32);
    g_source64.store(source64);
}
