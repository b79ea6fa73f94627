/*
 * Converts in two passes, one to learn the length and one to fill the string. The size is passed
 * explicitly, so embedded NULs are kept and no terminator is added to the count.
 */
#include "os/widetext.h"

#include <windows.h>

#include <climits>

namespace os {

std::wstring AnsiToWide(const char* text, size_t size)
{
    if (!text || size == 0 || size > INT_MAX / 2)
        return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, text, (int)size, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide((size_t)n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, (int)size, &wide[0], n);
    return wide;
}

}  // namespace os
