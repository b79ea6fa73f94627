/*
 * Converts through the Windows code page functions, with UTF-8 going to UTF-16 first and then
 * through Utf16ToAnsi. Each conversion calls the API twice, once to measure and once to fill.
 */
#include "os/ansitext.h"

#include <windows.h>

#include <climits>
#include <vector>

namespace os {

std::string Utf16ToAnsi(const uint16_t* units, size_t count)
{
    // The upper limit keeps the casts to int in range.
    if (!units || count == 0 || count > INT_MAX / 4)
        return std::string();
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(units);
    // With an explicit count, n includes no added terminator.
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, (int)count, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string text((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, (int)count, &text[0], n, nullptr, nullptr);
    return text;
}

std::string Utf8ToAnsi(const char* bytes, size_t size)
{
    if (!bytes || size == 0 || size > INT_MAX / 4)
        return std::string();
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, nullptr, 0);
    if (n <= 0)
        return std::string();
    std::vector<wchar_t> wide((size_t)n);
    MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, wide.data(), n);
    return Utf16ToAnsi(reinterpret_cast<const uint16_t*>(wide.data()), wide.size());
}

}  // namespace os
