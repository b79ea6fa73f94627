/*
 * Holds a text either as bytes or as wide characters, bit 0 of the flags choosing the form in use.
 * Assigning and reading empty the other form. Wide text is converted to and from UTF-16 units at
 * the record's edge.
 */
#include "pelloran/xls/shortstring.h"

#include <cstring>

#include "pelloran/common/lebytes.h"
#include "pelloran/xls/xlstext.h"

namespace Xls {

ShortString::ShortString() : flags(0) {}

ShortString& ShortString::operator=(const char* text)
{
    flags = 0x00;
    wide.clear();
    narrow = text ? text : "";
    return *this;
}

ShortString& ShortString::operator=(const wchar_t* text)
{
    flags = 0x01;
    narrow.clear();
    wide = text ? text : L"";
    return *this;
}

size_t ShortString::Length() const
{
    // Counted after conversion: where wchar_t has 32 bits, a character above U+FFFF takes two
    // units.
    if (IsWide()) return Utf16FromWide(wide.data(), wide.size()).size();
    return narrow.size();
}

uint32_t ShortString::DataSize() const
{
    size_t n = Length();
    // The same cap as in Write, so a buffer of this size holds all that Write stores.
    if (n > kMaxLength) n = kMaxLength;
    return uint32_t(2 + n * (IsWide() ? 2 : 1));
}

uint32_t ShortString::Read(const uint8_t* data, size_t avail)
{
    wide.clear();
    narrow.clear();
    if (avail < 2) {
        flags = 0;
        return uint32_t(avail);
    }
    size_t n = data[0];
    flags = data[1];
    size_t w = IsWide() ? 2 : 1;
    // A count beyond the record is cut to whole characters: 10 wide ones with 9 bytes available
    // become (9 - 2) / 2 = 3, and 8 is returned.
    if (2 + n * w > avail) n = (avail - 2) / w;
    if (IsWide()) {
        std::vector<uint16_t> units(n);
        for (size_t i = 0; i < n; ++i) units[i] = LeBytes::U16(data + 2 + 2 * i);
        wide = WideFromUtf16(units.data(), n);
    } else {
        narrow.assign(reinterpret_cast<const char*>(data + 2), n);
    }
    return uint32_t(2 + n * w);
}

uint32_t ShortString::Write(uint8_t* data) const
{
    if (IsWide()) {
        std::vector<uint16_t> units = Utf16FromWide(wide.data(), wide.size());
        size_t n = units.size() > kMaxLength ? kMaxLength : units.size();
        data[0] = uint8_t(n);
        data[1] = flags;
        for (size_t i = 0; i < n; ++i) LeBytes::Write(data, units[i], 2 + 2 * i);
        return uint32_t(2 + 2 * n);
    }
    size_t n = narrow.size() > kMaxLength ? kMaxLength : narrow.size();
    data[0] = uint8_t(n);
    data[1] = flags;
    if (n) std::memcpy(data + 2, narrow.data(), n);
    return uint32_t(2 + n);
}

std::wstring ShortString::AsWide() const
{
    return IsWide() ? wide : WidenBytes(narrow.data(), narrow.size());
}

}  // namespace Xls
