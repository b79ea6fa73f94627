#pragma once
// SarnTest's console: GBK texts on the standard output, the colour switch of every message, and the halt
// after a configuration or fixture error (the message stays on the screen until the operator closes the
// window). Tests put a sink in place of the console and a handler in place of the halt.
//
// A console shows characters, not bytes: when the standard output is a console the texts reach it as wide
// characters converted from GBK (so a terminal under Wine shows the Chinese, whatever its code page). When
// it is redirected to a file or a pipe the bytes stay GBK. Every piece of SarnTest that prints goes through
// ConsolePrint.
#include <cstddef>
#include <cstdint>

// Prints like printf and flushes; the number of characters printed.
int ConsolePrint(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Prints the text and a line end, as puts does.
void ConsolePutLine(const char* text);

// Colour codes of the messages: 0 to 15 are text attributes (1 blue, 2 green, 4 red, 8 intensity, on
// black); every other code means the normal attribute 7. Only the low 16 bits, taken as a signed number,
// count. The result is the console call's (non-zero on success).
enum {
    CONSOLE_RED = 4,
    CONSOLE_GREEN = 2,
    CONSOLE_BRIGHT_GREEN = 10,
    CONSOLE_LIGHT_CYAN = 11,
    CONSOLE_BRIGHT_YELLOW = 14,
    CONSOLE_NORMAL = 16
};
int SetConsoleColor(int code);
uint16_t ConsoleAttributeFor(int code);

// Stops all further work: nothing more is printed and the process does not exit.
[[noreturn]] void HaltProgram();

// Receives what would reach the console while it is installed (tests).
class IConsoleSink {
public:
    virtual ~IConsoleSink() {}
    virtual void Text(const char* text) = 0;
    virtual void Color(uint16_t attribute) = 0;
};
void SetConsoleSink(IConsoleSink* sink);  // null: the real console again

// Called by HaltProgram before it stops; a test handler leaves by an exception of the test's own.
void SetHaltHandler(void (*handler)());

// Sets the text attribute of the standard output (Win32 console; an ANSI colour on a POSIX terminal).
int SetStdoutTextAttribute(uint16_t attribute);

// Writes `size` bytes of GBK text to the standard output: as wide characters when it is a console, as
// they are otherwise; flushed. Used by ConsolePrint.
void WriteStdoutText(const char* text, size_t size);
