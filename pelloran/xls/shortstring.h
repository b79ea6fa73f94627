#pragma once
// BIFF8 string with an 8-bit count (font and sheet names): count, flag byte (bit 0 = UTF-16), characters.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Xls {

class ShortString {
public:
    enum { kMaxLength = 255 };

    ShortString();
    ShortString& operator=(const char* text);     // 8-bit, flag 0x00
    ShortString& operator=(const wchar_t* text);  // wide, flag 0x01

    // Reads from `data`, of which `avail` bytes are the record's; characters past it are not read.
    uint32_t Read(const uint8_t* data, size_t avail);
    uint32_t Write(uint8_t* data) const;
    uint32_t DataSize() const;
    uint32_t RecordSize() const { return DataSize(); }
    size_t Length() const;  // characters (UTF-16 units for a wide text)

    bool IsWide() const { return (flags & 1) != 0; }
    const char* Narrow() const { return IsWide() ? nullptr : narrow.c_str(); }
    const wchar_t* Wide() const { return IsWide() ? wide.c_str() : nullptr; }
    // The text as wide characters whatever its width (8-bit characters widened by value).
    std::wstring AsWide() const;

    std::wstring wide;
    std::string narrow;
    uint8_t flags;
};

}  // namespace Xls
