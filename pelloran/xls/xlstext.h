#pragma once
// Text conversions of the workbook component. BIFF8 keeps text either as 8-bit characters, which stand
// for the UTF-16 units of the same value, or as UTF-16. A wchar_t holds one UTF-16 unit on Windows and
// one code point elsewhere; these helpers convert between the two so that both builds write the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Xls {

// wchar_t text to UTF-16 units (surrogate pairs for code points above U+FFFF where wchar_t is 32-bit).
std::vector<uint16_t> Utf16FromWide(const wchar_t* text, size_t length);
// UTF-16 units back to wchar_t text.
std::wstring WideFromUtf16(const uint16_t* units, size_t count);

// Each byte becomes the character of the same value (BIFF's 8-bit strings).
std::wstring WidenBytes(const char* text, size_t length);
// Each character up to U+00FF becomes the byte of the same value; any other becomes `replacement`.
std::string NarrowChars(const wchar_t* text, size_t length, char replacement);

}  // namespace Xls
