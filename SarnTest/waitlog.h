#pragma once
// A record of SarnTest's waits, for the measurement of how much of a board's test time is the tool's own
// work rather than the waits of its items. With the environment variable SARNTEST_WAIT_LOG naming a file,
// every wait (DelayMs: the milliseconds it really waited) and the start and end of every board are
// appended to it as lines "<tick ms> wait <ms>", "<tick ms> board-start", "<tick ms> board-end". Without
// the variable nothing is recorded and nothing is read.
#include <cstdint>

void WaitLogWait(uint32_t waitedMs);
void WaitLogMark(const char* event);
