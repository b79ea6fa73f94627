#include "os/tick.h"

#ifdef _WIN32
#include <windows.h>
#else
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
    return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
#endif
}

void SleepMs(uint32_t ms)
{
#ifdef _WIN32
    Sleep(ms);
#else
    timespec ts{(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
#endif
}

}  // namespace os
