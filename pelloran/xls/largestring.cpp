/*
 * Holds a string as 8-bit or 16-bit characters and converts it to and from a length-prefixed byte
 * record. Read takes the count and optional sizes, then hands the characters to ContinueRead,
 * which can also append later pieces to the same string. flags tells which of the two buffers,
 * narrow or wide, is in use. Assignments replace the text and drop the run and phonetic sizes.
 */
#include "pelloran/xls/largestring.h"

#include <cstring>

#include "pelloran/common/lebytes.h"
#include "pelloran/xls/xlstext.h"

namespace Xls {

// 0xFF means that no width is chosen yet; the first piece given to ContinueRead sets it.
LargeString::LargeString() : flags(0xFF), runs(0), phoneticSize(0) {}

LargeString& LargeString::operator=(const char* text)
{
    flags = 0x00;
    runs = 0;
    phoneticSize = 0;
    wide.clear();
    size_t n = text ? std::strlen(text) : 0;
    if (n > kMaxLength) n = kMaxLength;
    // Null text gives n = 0, and so an empty 8-bit string.
    narrow.assign(reinterpret_cast<const uint8_t*>(text), reinterpret_cast<const uint8_t*>(text) + n);
    return *this;
}

LargeString& LargeString::operator=(const wchar_t* text)
{
    // Converted first, so that the length limit counts UTF-16 units.
    std::vector<uint16_t> units = text ? Utf16FromWide(text, std::wcslen(text)) : std::vector<uint16_t>();
    AssignUtf16(units.data(), units.size());
    return *this;
}

void LargeString::AssignUtf16(const uint16_t* units, size_t count)
{
    flags = 0x01;
    runs = 0;
    phoneticSize = 0;
    narrow.clear();
    if (count > kMaxLength) count = kMaxLength;
    wide.assign(units, units + count);
}

uint32_t LargeString::Read(const uint8_t* data, size_t avail)
{
    if (avail < 3) return 0;
    int16_t n = int16_t(LeBytes::U16(data));
    flags = data[2];
    runs = 0;
    phoneticSize = 0;
    size_t p = 3;
    if (flags & 0x08) {
        if (p + 2 > avail) return 0;
        runs = LeBytes::U16(data + p);
        p += 2;
    }
    if (flags & 0x04) {
        if (p + 4 > avail) return 0;
        phoneticSize = LeBytes::U32(data + p);
    }
    wide.clear();
    narrow.clear();
    if (n < 1) return 3;
    uint8_t f = flags;
    flags = 0xFF;  // the piece decides
    // The piece starts at the flag byte, not at the characters, so ContinueRead counts the
    // optional size fields in its header.
    uint32_t used = ContinueRead(data + 2, avail - 2, size_t(n));
    if (used == 0) {
        flags = f;
        return 0;
    }
    return 2 + used;
}

uint32_t LargeString::ContinueRead(const uint8_t* piece, size_t avail, size_t m)
{
    if (m == 0) return 0;
    if (avail < 1) return 0;
    uint8_t f = piece[0];
    if (flags == 0xFF) flags = f;
    size_t h = 1 + (runs ? 2 : 0) + (phoneticSize ? 4 : 0);
    size_t w = (f & 1) ? 2 : 1;
    // For 3 wide characters with 1 run and no phonetic data: 3 + 3 * 2 + 4 = 13; Read adds the 2
    // count bytes and returns 15.
    uint64_t total = uint64_t(h) + uint64_t(m) * w + uint64_t(runs) * 4 + phoneticSize;
    // Tested before anything is appended, so a short piece leaves the gathered characters as they
    // were.
    if (total > avail) return 0;
    const uint8_t* chars = piece + h;
    if (w == 2 && !IsWide()) {
        // An 8-bit start continued with 16-bit characters: keep every character by going wide.
        for (uint8_t b : narrow) wide.push_back(b);
        narrow.clear();
        flags = uint8_t((flags & ~0x01) | 0x01);
    }
    if (IsWide()) {
        // The width belongs to each piece: 8-bit characters that continue a wide string are
        // zero-extended.
        for (size_t i = 0; i < m; ++i) wide.push_back(w == 2 ? LeBytes::U16(chars + 2 * i) : chars[i]);
    } else {
        narrow.insert(narrow.end(), chars, chars + m);
    }
    return uint32_t(total);
}

uint32_t LargeString::CharacterBytes() const
{
    return IsWide() ? uint32_t(wide.size() * 2) : uint32_t(narrow.size());
}

// Runs and phonetic data are not written, so flags is reset to the bare width bit. The caller must
// provide 3 + CharacterBytes() bytes.
uint32_t LargeString::Write(uint8_t* data)
{
    if (IsWide()) {
        flags = 0x01;
        LeBytes::Write(data, uint16_t(wide.size()), 0);
        data[2] = flags;
        for (size_t i = 0; i < wide.size(); ++i) LeBytes::Write(data, wide[i], 3 + 2 * i);
        return uint32_t(3 + 2 * wide.size());
    }
    flags = 0x00;
    LeBytes::Write(data, uint16_t(narrow.size()), 0);
    data[2] = flags;
    if (!narrow.empty()) std::memcpy(data + 3, narrow.data(), narrow.size());
    return uint32_t(3 + narrow.size());
}

std::wstring LargeString::AsWide() const
{
    if (IsWide()) return WideFromUtf16(wide.data(), wide.size());
    std::wstring out(narrow.size(), L'\0');
    for (size_t i = 0; i < narrow.size(); ++i) out[i] = wchar_t(narrow[i]);
    return out;
}

std::string LargeString::AsNarrow() const
{
    if (!IsWide()) return std::string(narrow.begin(), narrow.end());
    std::string out(wide.size(), '\0');
    // One byte per UTF-16 unit, so a surrogate pair becomes two question marks.
    for (size_t i = 0; i < wide.size(); ++i) out[i] = wide[i] <= 0xFF ? char(wide[i]) : '?';
    return out;
}

}  // namespace Xls
