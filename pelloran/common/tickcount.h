#pragma once
// The millisecond tick of the send and time-out logic, and the test whether a period has run out.
#include <cstdint>

// The system's millisecond tick count; wraps after 2^32 ms.
uint32_t TickNow();

// 1 when `now` lies outside the window [start, start + period) taken modulo 2^32, so the test survives
// the wrap of the tick counter and a `now` that has gone backwards; 1 for a period of 0.
int IsPeriodElapsed(uint32_t start, uint32_t now, uint32_t period);
