/*
 * Reads the operator's answers from standard input character by character, through one shared
 * object behind IOperatorInput. Key discarding and the pause prompt differ between Windows and
 * other systems.
 */
#include "SarnTest/operatorinput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <conio.h>
#include <windows.h>
#endif

namespace {

class CConsoleInput : public IOperatorInput {
public:
    bool ReadLine(char* buffer, int size) override
    {
        if (!buffer || size <= 0)
            return false;
        memset(buffer, 0, (size_t)size);
        int n = 0;
        for (;;) {
            int c = getchar();
            // Input that ends without a line end still counts as an answer if at least one
            // character was read.
            if (c == EOF)
                return n > 0;
            // The last byte stays zero: with size 4, "abcd" is stored as "abc" and the d is read
            // but dropped.
            if (n < size - 1)
                buffer[n++] = (char)c;
            if (c == '\n')
                return true;
        }
    }

    bool WaitForEnter() override
    {
        for (;;) {
            int c = getchar();
            if (c == EOF)
                return false;
            if (c == '\n')
                return true;
        }
    }

    void DiscardPendingKeys() override
    {
#ifdef _WIN32
        // Only a real console has a key buffer; redirected input is left alone.
        DWORD mode;
        if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
            return;
        while (_kbhit())
            _getch();
#endif
    }

    void Pause() override
    {
#ifdef _WIN32
        system("pause");
#else
        printf("Press Enter to continue . . .\n");
        fflush(stdout);
        WaitForEnter();
#endif
    }
};

}  // namespace

IOperatorInput& ConsoleInput()
{
    static CConsoleInput input;
    return input;
}
