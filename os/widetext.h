#pragma once
// Conversion of the system's 8-bit ANSI text (GBK on the target systems; GBK natively as well) into wide
// text (UTF-16 on Windows, UTF-32 natively: wchar_t as the platform has it). A byte sequence GBK does not
// hold becomes U+FFFD; the text ends at its end, not at a NUL.
#include <cstddef>
#include <string>

namespace os {

std::wstring AnsiToWide(const char* text, size_t size);
inline std::wstring AnsiToWide(const std::string& text) { return AnsiToWide(text.data(), text.size()); }

}  // namespace os
