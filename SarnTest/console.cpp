#include "SarnTest/console.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "os/tick.h"

namespace {

std::atomic<IConsoleSink*> g_sink{nullptr};
std::atomic<void (*)()> g_haltHandler{nullptr};

}  // namespace

int ConsolePrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n;
    IConsoleSink* sink = g_sink.load();
    if (sink) {
        char text[1024];
        n = vsnprintf(text, sizeof text, format, args);
        sink->Text(text);
    } else {
        n = vprintf(format, args);
        fflush(stdout);
    }
    va_end(args);
    return n;
}

void ConsolePutLine(const char* text)
{
    ConsolePrint("%s\n", text);
}

uint16_t ConsoleAttributeFor(int code)
{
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
    for (;;)
        os::SleepMs(1000);
}
