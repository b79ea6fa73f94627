#pragma once
// BIFF8 string with a 16-bit count (number formats, style names, shared strings): count, flag byte
// (bit 0 UTF-16, bit 2 phonetic data follows, bit 3 rich-text runs follow), optional run count and
// phonetic size, characters, runs, phonetic data. Runs and phonetic data are stepped over on reading
// and never written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Xls {

class LargeString {
public:
    enum { kMaxLength = 32767 };

    LargeString();
    LargeString& operator=(const char* text);     // 8-bit, flag 0x00
    LargeString& operator=(const wchar_t* text);  // wide, flag 0x01
    void AssignUtf16(const uint16_t* units, size_t count);

    // Reads a whole string from `data` (`avail` bytes available); 0 when it does not fit.
    uint32_t Read(const uint8_t* data, size_t avail);
    // Appends `count` characters of a piece that starts with its flag byte; 0 when they do not fit.
    // A wide piece turns a string held as 8-bit text into a wide one, so no character is lost.
    uint32_t ContinueRead(const uint8_t* piece, size_t avail, size_t count);
    uint32_t Write(uint8_t* data);
    uint32_t CharacterBytes() const;
    uint32_t DataSize() const { return 3 + CharacterBytes(); }
    uint32_t RecordSize() const { return DataSize(); }

    bool IsWide() const { return flags != 0xFF && (flags & 1) != 0; }
    size_t Length() const { return IsWide() ? wide.size() : narrow.size(); }
    std::wstring AsWide() const;   // wide units as wchar_t text, or 8-bit characters widened by value
    std::string AsNarrow() const;  // 8-bit text (wide characters above U+00FF become '?')

    std::vector<uint16_t> wide;
    std::vector<uint8_t> narrow;
    uint8_t flags;
    uint16_t runs;
    uint32_t phoneticSize;
};

}  // namespace Xls
