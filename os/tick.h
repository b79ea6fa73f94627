#pragma once
#include <cstdint>

namespace os {

// Milliseconds since an arbitrary start, wrapping at 2^32 like GetTickCount.
uint32_t TickMs();

// Sleeps at least `ms` milliseconds.
void SleepMs(uint32_t ms);

// The high-resolution counter (QueryPerformanceCounter; natively the monotonic clock in nanoseconds) and
// its counts per second.
int64_t CounterNow();
int64_t CounterFrequency();

// Sleeps about `us` microseconds (less than a millisecond is meant). Where the system sleeps only whole timer
// ticks (Windows without a fine timer: a millisecond or more), it only yields the processor and returns, so
// a caller waiting for a point in time checks the counter again.
void SleepMicro(uint32_t us);

}  // namespace os
