/*
 * Formats a trace into a fixed 256-byte buffer, cutting longer text, before passing it to the
 * debugger.
 */
#include "debugtrace.h"

#include <cstdarg>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

void DebugTrace(const char* format, ...)
{
#ifdef _WIN32
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OutputDebugStringA(text);
#else
    (void)format;
#endif
}
