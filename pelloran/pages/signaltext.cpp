/*
 * Converts between a signal's stored bits and the text an operator reads or types. For display,
 * Extend turns the stored value into a signed 64-bit number and the text functions format numbers,
 * times or byte fields. For input, the parsers accept a text as a whole or reject it, ScaledRaw
 * turns a physical value into a raw one that fits the type, BytesWrite prepares byte fields, and
 * Store puts the result into the record or the channel's data. The parsers that report failure
 * leave their output untouched when they return false.
 */
#include "pelloran/pages/signaltext.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace signaltext {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Gives -1 for anything that is no digit in this base, the terminating zero included, so scanning
// loops stop at the end of the text. 'a' is 10 in base 16 but -1 in base 10.
int DigitValue(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d >= 0 && d < base ? d : -1;
}

bool FormatIs(const SignalRecord& s, const char* upper, const char* lower)
{
    return NameFieldEquals(s.displayFormat, sizeof s.displayFormat, upper) ||
           NameFieldEquals(s.displayFormat, sizeof s.displayFormat, lower);
}

// Reads one whole decimal field of a time text into `out`; false when it holds anything but digits.
bool TimeField(const std::string& field, long* out)
{
    // Six digits at most keep the sum below within a 32-bit long. An empty field fails, so
    // "12::30" is rejected.
    if (field.empty() || field.size() > 6)
        return false;
    long v = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

bool IsLeapYear(long y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

bool IsUnsigned(uint32_t t)
{
    return t == DATATYPE_UINT8 || t == DATATYPE_UINT16 || t == DATATYPE_UINT32;
}

bool IsSigned(uint32_t t)
{
    return t == DATATYPE_INT8 || t == DATATYPE_INT16 || t == DATATYPE_INT32;
}

bool IsNumeric(uint32_t t)
{
    return IsUnsigned(t) || IsSigned(t);
}

// Relies on the order of the type numbers: whatever lies above DATATYPE_INT16 counts as 32 bits,
// the types that are not numeric included.
int WidthBits(uint32_t t)
{
    return t <= DATATYPE_INT8 ? 8 : t <= DATATYPE_INT16 ? 16 : 32;
}

uint32_t WidthMask(uint32_t t)
{
    int bits = WidthBits(t);
    // Shifting a 32-bit value by 32 is undefined, so the full mask is a case of its own.
    return bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

bool IsHex(const SignalRecord& s)
{
    return FormatIs(s, "HEX", "hex");
}

bool IsBin(const SignalRecord& s)
{
    return FormatIs(s, "BIN", "bin");
}

bool IsTime(const SignalRecord& s)
{
    return FormatIs(s, "H:M:S-Y/M/D", "h:m:s-y/m/d");
}

// Signed types come back sign-extended to 32 bits: an INT8 holding 0xFF gives 0xFFFFFFFF, not
// 0xFF.
uint32_t RawBits(const SignalRecord& s)
{
    return (uint32_t)RawNumber(s);
}

int64_t RawNumber(const SignalRecord& s)
{
    return Extend(s.value, s.dataType);
}

// Bits above the type's width are dropped before the sign is applied: 0x1FF gives -1 as INT8 and
// 255 as UINT8. Types without a case stay non-negative.
int64_t Extend(uint32_t bits, uint32_t type)
{
    uint32_t v = bits & WidthMask(type);
    switch (type) {
    case DATATYPE_INT8: return (int8_t)(uint8_t)v;
    case DATATYPE_INT16: return (int16_t)(uint16_t)v;
    case DATATYPE_INT32: return (int32_t)v;
    default: return v;
    }
}

// `digits` is a minimum, not a limit: 5 with 8 digits gives "00000101", with 2 digits "101". Zero
// with no minimum still gives "0".
std::string Binary(uint32_t value, int digits)
{
    std::string out;
    for (int bit = 31; bit >= 0; --bit) {
        bool one = (value >> bit) & 1;
        if (one || !out.empty() || bit < digits)
            out += one ? '1' : '0';
    }
    return out.empty() ? "0" : out;
}

// Uses the system's local time, as ParseTimeText does, so a displayed time can be typed back. The
// result of localtime is a shared buffer and is formatted at once.
std::string TimeText(uint32_t seconds)
{
    time_t t = (time_t)seconds;
    struct tm* lt = localtime(&t);
    if (!lt)
        return std::string();
    return Format("%02d:%02d:%02d-%04d/%02d/%02d", lt->tm_hour, lt->tm_min, lt->tm_sec, lt->tm_year + 1900,
                  lt->tm_mon + 1, lt->tm_mday);
}

std::vector<uint8_t> DataBytes(const CChannelManager& m, const SignalRecord& s)
{
    // Both bit positions are inclusive and an incomplete byte is dropped: bits 0 to 63 give 8
    // bytes, bits 0 to 12 give 1. The 64-bit sum keeps the + 1 from wrapping; a reversed range
    // gives 0.
    uint32_t n = s.lastBit >= s.firstBit ? (uint32_t)(((uint64_t)s.lastBit - s.firstBit + 1) / 8) : 0;
    const uint8_t* p = m.SignalData(s, n);
    if (!p)
        return std::vector<uint8_t>();
    return std::vector<uint8_t>(p, p + n);
}

// A field filled to its last byte needs no terminator, since the vector's size ends the loop too.
std::string CharsText(const std::vector<uint8_t>& bytes)
{
    std::string out;
    for (uint8_t b : bytes) {
        if (!b)
            break;
        out += (char)b;
    }
    return out;
}

std::string HexBytesText(const std::vector<uint8_t>& bytes)
{
    std::string out;
    for (uint8_t b : bytes)
        out += Format("%02X ", b);
    return out;
}

std::string WholeText(double physical)
{
    double t = std::trunc(physical);
    // Written as a negated comparison so that NaN fails it as well; NaN and values too large for a
    // 64-bit integer show as "0".
    if (!(std::fabs(t) < 9e18))
        t = 0;
    return Format("%lld", (long long)t);
}

// Results longer than 511 characters are cut off.
std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool WholeInteger(const char* text, int base, int64_t* out)
{
    if (!text)
        return false;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The prefix is skipped only when a hex digit follows. For a bare "0x" the 0 is read as the
    // number, and the leftover x makes the text fail.
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2], 16) >= 0)
        p += 2;
    int64_t v = 0;
    int digits = 0;
    for (int d; (d = DigitValue(*p, base)) >= 0; ++p, ++digits) {
        // Tested before the multiplication, so v stays near 2^44 at most in base 16 and cannot
        // overflow.
        if (v > ((int64_t)1 << 40))
            return false;  // far beyond every type: no need to read on
        v = v * base + d;
    }
    while (IsBlank(*p))
        ++p;
    if (!digits || *p)
        return false;
    *out = negative ? -v : v;
    return true;
}

bool WholeDecimal(const char* text, double* out)
{
    if (!text)
        return false;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    // Only decimal notation: no hexadecimal floats, infinities or NaN.
    for (const char* q = p; *q; ++q)
        if (!(strchr("0123456789+-.eE", *q) || IsBlank(*q)))
            return false;
    char* end = nullptr;
    double v = strtod(p, &end);
    if (end == p)
        return false;
    while (IsBlank(*end))
        ++end;
    // Leftover text such as the 2 in "1 2" fails here, and so does "1e999", which strtod turns
    // into infinity.
    if (*end || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Reads hour, minute, second, year, month, day in that order; the three separators are
// interchangeable and missing fields count as 0. The limit of 19 characters is the length of
// "23:59:59-2024/12/31".
bool ParseTimeText(const char* text, int64_t* seconds)
{
    if (!text || strlen(text) > 19)
        return false;
    std::vector<std::string> fields(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '/' || *p == '-' || *p == ':')
            fields.emplace_back();
        else
            fields.back() += *p;
    }
    if (fields.size() > 6)
        return false;
    long v[6] = {0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < fields.size(); ++i)
        if (!TimeField(fields[i], &v[i]))
            return false;
    long hour = v[0], minute = v[1], second = v[2], year = v[3], month = v[4], day = v[5];
    // Decided before the range checks: year 0 gives 0 seconds whatever the other fields hold, so
    // "12:30:00" alone also gives 0.
    if (year == 0) {
        *seconds = 0;
        return true;
    }
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // mktime would silently roll 30 February over into March, so the fields are checked first. The
    // month test must also precede the kDays lookup, which it indexes.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return false;
    if (day > kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0))
        return false;
    struct tm t = {};
    t.tm_year = (int)year - 1900;
    t.tm_mon = (int)month - 1;
    t.tm_mday = (int)day;
    t.tm_hour = (int)hour;
    t.tm_min = (int)minute;
    t.tm_sec = (int)second;
    t.tm_isdst = -1;  // the system's daylight-saving rule decides
    time_t made = mktime(&t);
    if (made == (time_t)-1)
        return false;
    *seconds = (int64_t)made;
    return true;
}

bool FitsType(int64_t raw, uint32_t type)
{
    int bits = WidthBits(type);
    if (IsUnsigned(type))
        return raw >= 0 && raw <= (int64_t)WidthMask(type);
    if (IsSigned(type))
        return raw >= -((int64_t)1 << (bits - 1)) && raw < ((int64_t)1 << (bits - 1));
    return false;
}

// Inverts physical = raw * factor + offset and rounds halves away from zero. With offset -40 and
// factor 0.5, 25 becomes 65 / 0.5 = 130, which fits UINT8 but not INT8.
bool ScaledRaw(double v, double offset, double factor, uint32_t type, int64_t* raw)
{
    if (factor == 0.0 || !std::isfinite(factor))
        return false;
    double r = (v - offset) / factor;
    // The bound keeps the conversion to int64_t defined; the type's own range is tested after
    // rounding, so 255.4 still fits UINT8 as 255.
    if (!std::isfinite(r) || std::fabs(r) > 1e12)
        return false;
    r = r >= 0 ? std::trunc(r + 0.5) : std::trunc(r - 0.5);
    if (!FitsType((int64_t)r, type))
        return false;
    *raw = (int64_t)r;
    return true;
}

std::vector<uint8_t> StrBytes(const char* text, uint32_t n)
{
    std::vector<uint8_t> out(n, 0);
    size_t len = text ? strlen(text) : 0;
    memcpy(out.data(), text, len < n ? len : n);  // a text of n bytes or more leaves no terminator
    return out;
}

// Reads up to n hexadecimal numbers one after another and keeps the low byte of each: "1 2 FF"
// with n = 4 gives 01 02 FF 00, and "1234" gives just 34. Text written by HexBytesText reads back
// to the same bytes.
std::vector<uint8_t> PcharBytes(const char* text, uint32_t n)
{
    std::vector<uint8_t> out(n, 0);
    const char* p = text ? text : "";
    for (uint32_t k = 0; k < n; ++k) {
        const char* q = p;
        while (IsBlank(*q))
            ++q;
        if (*q == '+' || *q == '-')
            ++q;
        if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && DigitValue(q[2], 16) >= 0)
            q += 2;
        if (DigitValue(*q, 16) < 0)
            break;  // the reading stopped: the remaining bytes stay 0
        uint32_t v = 0;
        for (int d; (d = DigitValue(*q, 16)) >= 0; ++q)
            v = v << 4 | (uint32_t)d;
        bool negative = false;
        // Looks for the sign in the part just read; a negative number is stored as its two's
        // complement, so "-1" gives FF.
        for (const char* s = p; s < q; ++s)
            if (*s == '-') {
                negative = true;
                break;
            }
        out[k] = (uint8_t)(negative ? 0u - v : v);
        p = q;
    }
    return out;
}

// Returns false for types other than the two byte types, leaving `out` unchanged for the caller to
// fill as a number. The byte count follows the same rule as in DataBytes.
bool BytesWrite(const SignalRecord& s, const char* text, RawWrite* out)
{
    if (s.dataType != DATATYPE_STR && s.dataType != DATATYPE_PCHAR)
        return false;
    const uint32_t n = s.lastBit >= s.firstBit ? (uint32_t)(((uint64_t)s.lastBit - s.firstBit + 1) / 8) : 0;
    out->bytes = true;
    out->data = s.dataType == DATATYPE_STR ? StrBytes(text, n) : PcharBytes(text, n);
    return true;
}

void Store(CChannelManager& m, SignalRecord& s, const RawWrite& w)
{
    if (w.bytes) {
        uint8_t* dst = m.SignalData(s, (uint32_t)w.data.size());
        if (dst && !w.data.empty())
            memcpy(dst, w.data.data(), w.data.size());
        return;
    }
    uint32_t raw = w.raw;
    // Copies just the type's own bytes, the low ones on little-endian Windows; the rest of s.value
    // keeps its old content, which Extend masks off when reading.
    memcpy(&s.value, &raw, (size_t)WidthBits(s.dataType) / 8);
}

}  // namespace signaltext
