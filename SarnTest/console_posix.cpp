#include "SarnTest/console.h"

#include <cstdio>
#include <unistd.h>

// The console attribute as an ANSI colour on a terminal; nothing when the output is not a terminal.
int SetStdoutTextAttribute(uint16_t attribute)
{
    if (!isatty(STDOUT_FILENO))
        return 0;
    // Console bits: 1 blue, 2 green, 4 red; ANSI colours: 1 red, 2 green, 4 blue.
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int colour = ansi[attribute & 7];
    if (attribute == 7)
        printf("\x1b[0m");
    else
        printf("\x1b[%d;%dm", attribute & 8 ? 1 : 22, 30 + colour);
    fflush(stdout);
    return 1;
}

void WriteStdoutText(const char* text, size_t size)
{
    fwrite(text, 1, size, stdout);
    fflush(stdout);
}
