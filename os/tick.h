#pragma once
#include <cstdint>

namespace os {

// Milliseconds since an arbitrary start, wrapping at 2^32 like GetTickCount.
uint32_t TickMs();

// Sleeps at least `ms` milliseconds.
void SleepMs(uint32_t ms);

}  // namespace os
