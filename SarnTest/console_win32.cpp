#include "SarnTest/console.h"

#include <cstdio>
#include <vector>

#include <windows.h>

namespace {

const UINT kGbk = 936;

}  // namespace

int SetStdoutTextAttribute(uint16_t attribute)
{
    return SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attribute) ? 1 : 0;
}

void WriteStdoutText(const char* text, size_t size)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode;
    if (size == 0 || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) {
        // A file or a pipe: the report's bytes, GBK.
        fwrite(text, 1, size, stdout);
        fflush(stdout);
        return;
    }
    // A console: characters. Nothing of ours waits in the C library's buffer before them.
    fflush(stdout);
    int wide = MultiByteToWideChar(kGbk, 0, text, (int)size, nullptr, 0);
    if (wide <= 0)
        return;
    std::vector<wchar_t> chars((size_t)wide);
    MultiByteToWideChar(kGbk, 0, text, (int)size, chars.data(), wide);
    for (size_t done = 0; done < chars.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(out, chars.data() + done, (DWORD)(chars.size() - done), &written, nullptr) || written == 0)
            return;
        done += written;
    }
}
