#pragma once
// Conversion of Unicode text into the system's 8-bit ANSI text (code page 936, GBK, on the target systems;
// GBK natively as well). Characters the code page lacks, and malformed input, become '?'. NUL characters
// are converted like any other, so the result may hold them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

std::string Utf8ToAnsi(const char* bytes, size_t size);

// UTF-16 code units in the host's byte order.
std::string Utf16ToAnsi(const uint16_t* units, size_t count);

}  // namespace os
