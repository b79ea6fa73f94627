#pragma once
// SarnTest's two worker threads beside the test sequence, running from start to the end of the process:
// - the relay-voltage monitor keeps the extremes of SarnS_RLY2_Volt while the high-voltage item arms it;
// - the fail-lamp blinker makes SarnC_LEDR blink (19 writes, about 1.1 s apart, ending dark) after a
//   board failed.
// They share the values below with the sequence without a lock; each is one byte or one aligned 32-bit
// word, read and written whole.
#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> RelayMonitorArmed;   // 1 while the monitor samples
extern std::atomic<int32_t> RelayVoltMin;        // smallest sample since the item seeded it
extern std::atomic<int32_t> RelayVoltMax;        // largest sample
extern std::atomic<uint8_t> FailBlinkRequest;    // 1: start a new blink run
extern std::atomic<uint8_t> FailBlinkActive;     // 1 while a run goes on
extern std::atomic<int8_t> FailBlinkCount;       // steps of the current run

// Starts the monitor, then the blinker; false when a thread could not be started.
bool StartBackgroundThreads();
// Ends both threads and waits for them (tests; the program lets them run until it ends).
void StopBackgroundThreads();

void StartFailBlink();  // the fail path: a new blink run
void StopFailBlink();   // the next board: the run ends at once, the lamp stays as last written

// One pass of each thread without its 100 ms sleep; `last` is the thread's tick of its last sample or
// step, taken when the thread starts.
void RelayMonitorPass(uint32_t* last);
void FailBlinkPass(uint32_t* last);
