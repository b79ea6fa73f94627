/*
 * Appends tick-stamped lines to a log opened on first use, holding one lock over opening, writing
 * and flushing.
 */
#include "SarnTest/waitlog.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "SarnTest/tickclock.h"

namespace {

std::mutex g_lock;
FILE* g_log = nullptr;
bool g_opened = false;

// The log file, opened at the first record; null when none is asked for.
FILE* Log()
{
    if (!g_opened) {
        // Set before the attempt, so an unset variable or a failed fopen is final: later records
        // get null and are skipped.
        g_opened = true;
        const char* path = getenv("SARNTEST_WAIT_LOG");
        if (path && *path)
            g_log = fopen(path, "a");
    }
    return g_log;
}

}  // namespace

void WaitLogWait(uint32_t waitedMs)
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (FILE* log = Log()) {
        fprintf(log, "%llu wait %u\n", (unsigned long long)TickCount64(), (unsigned)waitedMs);
        fflush(log);
    }
}

void WaitLogMark(const char* event)
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (FILE* log = Log()) {
        fprintf(log, "%llu %s\n", (unsigned long long)TickCount64(), event);
        // Flushed per record, so a killed process leaves none in the buffer.
        fflush(log);
    }
}
