#pragma once
// The millisecond tick counts of SarnTest: the 32-bit count that the waits and the background threads
// measure with (GetTickCount), and the 64-bit count of the sequence's elapsed times (GetTickCount64).
// Tests replace both sources so that waits can be checked without waiting.
#include <cstdint>

uint32_t TickCount32();
uint64_t TickCount64();

// Replaces the tick sources; a null function restores the system's count.
void SetTickSources(uint32_t (*source32)(), uint64_t (*source64)());
