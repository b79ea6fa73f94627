/*
 * Two threads run the same loop: one pass, then a 100 ms sleep. The passes hold the logic and get
 * the tick of their last action from the caller, so they also work without a thread. The test
 * sequence steers them only through the atomics, and a changed flag takes effect at the next pass.
 * Starting and stopping share the stop flag and two plain thread pointers, so both belong on one
 * thread.
 */
#include "SarnTest/backgroundthreads.h"

#include <thread>

#include "os/tick.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/tickclock.h"

std::atomic<uint8_t> RelayMonitorArmed{0};
std::atomic<int32_t> RelayVoltMin{0};
std::atomic<int32_t> RelayVoltMax{0};
std::atomic<uint8_t> FailBlinkRequest{0};
std::atomic<uint8_t> FailBlinkActive{0};
std::atomic<int8_t> FailBlinkCount{0};

namespace {

const uint32_t PASS_SLEEP_MS = 100;
const uint32_t SAMPLE_INTERVAL_MS = 500;
const uint32_t BLINK_STEP_MS = 1000;
const int8_t BLINK_STEPS = 20;  // the 20th step ends the run without a write

std::atomic<bool> g_stop{false};
// Kept on the heap and never destroyed while running: the threads live as long as the process.
std::thread* g_monitor = nullptr;
std::thread* g_blinker = nullptr;

void RunMonitor()
{
    uint32_t last = TickCount32();
    while (!g_stop.load()) {
        RelayMonitorPass(&last);
        os::SleepMs(PASS_SLEEP_MS);
    }
}

void RunBlinker()
{
    uint32_t last = TickCount32();
    while (!g_stop.load()) {
        FailBlinkPass(&last);
        os::SleepMs(PASS_SLEEP_MS);
    }
}

std::thread* Start(void (*body)())
{
    // The std::thread constructor throws when the system cannot create a thread; null carries that
    // to the result of StartBackgroundThreads.
    try {
        return new std::thread(body);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void RelayMonitorPass(uint32_t* last)
{
    if (RelayMonitorArmed.load() != 1)
        return;
    uint32_t now = TickCount32();
    // Unsigned subtraction survives the wrap of the 32-bit tick: last 0xFFFFFF00 and now 0x200
    // give 0x300, 768 ms. The tick is moved before the read, so a failed read also waits a full
    // interval.
    if ((uint32_t)(now - *last) <= SAMPLE_INTERVAL_MS)
        return;
    *last = now;
    uint32_t raw;
    if (!GetSignalValue("SarnS_RLY2_Volt", &raw))
        return;
    int32_t sample = (int32_t)raw;
    if (sample < RelayVoltMin.load())
        RelayVoltMin.store(sample);
    if (sample > RelayVoltMax.load())
        RelayVoltMax.store(sample);
}

void FailBlinkPass(uint32_t* last)
{
    if (FailBlinkRequest.load() == 1) {
        FailBlinkCount.store(0);
        FailBlinkRequest.store(0);
        FailBlinkActive.store(1);
    }
    if (FailBlinkActive.load() != 1)
        return;
    uint32_t now = TickCount32();
    if ((uint32_t)(now - *last) <= BLINK_STEP_MS)
        return;
    *last = now;
    // Odd steps write 0 and even steps 1: step 1 writes 0, step 18 writes 1, step 19 writes 0.
    int8_t count = (int8_t)(FailBlinkCount.load() + 1);
    FailBlinkCount.store(count);
    if (count >= BLINK_STEPS) {
        FailBlinkActive.store(0);
        return;
    }
    SetSignalValue("SarnC_LEDR", count % 2 ? 0 : 1);
}

bool StartBackgroundThreads()
{
    // Cleared before any start, or threads started after a stop would leave their loops at once.
    g_stop.store(false);
    if (!g_monitor)
        g_monitor = Start(RunMonitor);
    if (!g_blinker)
        g_blinker = Start(RunBlinker);
    return g_monitor && g_blinker;
}

void StopBackgroundThreads()
{
    g_stop.store(true);
    for (std::thread** t : {&g_monitor, &g_blinker}) {
        if (*t) {
            (*t)->join();
            delete *t;
            *t = nullptr;
        }
    }
}

void StartFailBlink()
{
    FailBlinkRequest.store(1);
}

void StopFailBlink()
{
    FailBlinkRequest.store(0);
    FailBlinkActive.store(0);
}
