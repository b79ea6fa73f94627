/*
 * Formats a trace into a fixed stack buffer and hands it to the debugger on Windows and to the
 * sink if one is set.
 */
#include "pelloran/common/debugtrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
std::atomic<DebugTraceSink> g_sink{nullptr};
}

void SetDebugTraceSink(DebugTraceSink sink)
{
    g_sink.store(sink);
}

void DebugTrace(const char* format, ...)
{
    // Loaded once, so the pointer tested is also the one called.
    DebugTraceSink sink = g_sink.load();
#ifndef _WIN32
    if (!sink)
        return;
#endif
    char text[256];
    va_list args;
    va_start(args, format);
    // Longer texts are cut to 255 characters and stay terminated.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
#ifdef _WIN32
    OutputDebugStringA(text);
#endif
    if (sink)
        sink(text);
}
