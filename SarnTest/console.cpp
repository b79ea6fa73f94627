/*
 * Formats each message completely, then hands it to the installed sink or, without one, to the
 * platform's output function; colours take the same path. The sink and the halt handler are atomic
 * pointers read once per call, and the sink stays owned by whoever installed it.
 */
#include "SarnTest/console.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "os/tick.h"

namespace {

std::atomic<IConsoleSink*> g_sink{nullptr};
std::atomic<void (*)()> g_haltHandler{nullptr};

}  // namespace

int ConsolePrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up its argument list, so a second formatting needs this copy.
    va_copy(again, args);
    char small[512];
    int n = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::vector<char> large;
    const char* text = small;
    // The result excludes the terminator: 511 characters fit, 512 need a second pass into 513
    // bytes.
    if (n >= (int)sizeof small) {
        large.resize((size_t)n + 1);
        vsnprintf(large.data(), large.size(), format, again);
        text = large.data();
    }
    va_end(again);
    if (n < 0)
        return n;
    IConsoleSink* sink = g_sink.load();
    if (sink)
        sink->Text(text);
    else
        WriteStdoutText(text, (size_t)n);
    return n;
}

void ConsolePutLine(const char* text)
{
    ConsolePrint("%s\n", text);
}

uint16_t ConsoleAttributeFor(int code)
{
    // For example 0x10002 gives 2, while 0xFFFF becomes -1 and so 7.
    int16_t low = (int16_t)(uint16_t)(code & 0xFFFF);
    return low >= 0 && low <= 15 ? (uint16_t)low : 7;
}

int SetConsoleColor(int code)
{
    uint16_t attribute = ConsoleAttributeFor(code);
    IConsoleSink* sink = g_sink.load();
    if (sink) {
        sink->Color(attribute);
        return 1;
    }
    return SetStdoutTextAttribute(attribute);
}

void SetConsoleSink(IConsoleSink* sink)
{
    g_sink.store(sink);
}

void SetHaltHandler(void (*handler)())
{
    g_haltHandler.store(handler);
}

void HaltProgram()
{
    void (*handler)() = g_haltHandler.load();
    if (handler)
        handler();
    // Also reached when a handler returns, so the function never does.
    for (;;)
        os::SleepMs(1000);
}
