/*
 * Converts text between wchar_t strings, UTF-16 units and 8-bit characters; the width of wchar_t
 * decides whether surrogate pairs are split and joined.
 */
#include "pelloran/xls/xlstext.h"

namespace Xls {

std::vector<uint16_t> Utf16FromWide(const wchar_t* text, size_t length)
{
    std::vector<uint16_t> out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = uint32_t(text[i]);
        if (sizeof(wchar_t) > 2 && c > 0xFFFF && c <= 0x10FFFF) {
            // U+1F600 leaves 0xF600 here, which gives the pair 0xD83D, 0xDE00.
            c -= 0x10000;
            out.push_back(uint16_t(0xD800 + (c >> 10)));
            out.push_back(uint16_t(0xDC00 + (c & 0x3FF)));
        } else {
            // Values above U+10FFFF become U+FFFD; a lone surrogate passes through unchanged.
            out.push_back(uint16_t(c > 0xFFFF ? 0xFFFD : c));
        }
    }
    return out;
}

std::wstring WideFromUtf16(const uint16_t* units, size_t count)
{
    std::wstring out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = units[i];
        // Only a complete pair is joined. The i + 1 check keeps a high surrogate at the end from
        // reading past the units.
        if (sizeof(wchar_t) > 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(wchar_t(c));
    }
    return out;
}

std::wstring WidenBytes(const char* text, size_t length)
{
    std::wstring out(length, L'\0');
    // Without the uint8_t cast, byte 0xE9 would be sign-extended where char is signed, instead of
    // giving U+00E9.
    for (size_t i = 0; i < length; ++i) out[i] = wchar_t(uint8_t(text[i]));
    return out;
}

std::string NarrowChars(const wchar_t* text, size_t length, char replacement)
{
    std::string out(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = uint32_t(text[i]);
        out[i] = c <= 0xFF ? char(c) : replacement;
    }
    return out;
}

}  // namespace Xls
