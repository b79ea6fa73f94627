/*
 * Turns text into numbers with a hand-written scan, or with strtod for doubles. ReadDecimal does
 * the scanning for AtoiValue, Strtol32 and Strtoul32, which differ only in how they fit sign and
 * magnitude into 32 bits. A null text gives 0, or false from DoubleValue.
 */
#include "pelloran/common/textnumber.h"

#include <cmath>
#include <cstdlib>

// Unlike isspace this depends on no locale and accepts negative char values.
static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads blanks, a sign and decimal digits; the magnitude saturates just above 2^32 so callers can tell
// an overflow. Returns the number of digits.
static int ReadDecimal(const char* text, bool* negative, uint64_t* magnitude)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    *negative = false;
    if (*p == '+' || *p == '-')
        *negative = *p++ == '-';
    uint64_t m = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        // Once m is past 32 bits it is left alone, so m * 10 cannot overflow 64 bits; further
        // digits are only counted.
        if (m <= 0xFFFFFFFFull)
            m = m * 10 + (uint64_t)(*p - '0');
    }
    *magnitude = m;
    return digits;
}

int32_t AtoiValue(const char* text)
{
    if (!text)
        return 0;
    bool negative;
    uint64_t m;
    ReadDecimal(text, &negative, &m);
    uint32_t low = (uint32_t)m;
    // Negating as unsigned keeps "-2147483648" free of signed overflow.
    return (int32_t)(negative ? 0u - low : low);
}

uint32_t HexValue(const char* text, bool* digits)
{
    if (digits)
        *digits = false;
    if (!text)
        return 0;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The prefix is skipped only when a hexadecimal digit follows, so "0xg" reads the 0 and stops
    // at the x.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0)
        p += 2;
    uint32_t v = 0;
    for (int d; (d = HexDigit(*p)) >= 0; ++p) {
        // The shift pushes older digits out at the top: "123456789" gives 0x23456789.
        v = v << 4 | (uint32_t)d;
        if (digits)
            *digits = true;
    }
    return negative ? 0u - v : v;
}

int32_t Strtol32(const char* text)
{
    if (!text)
        return 0;
    bool negative;
    uint64_t m;
    ReadDecimal(text, &negative, &m);
    // The negative side reaches one further than the positive, so a magnitude of exactly
    // 0x80000000 is still in range.
    if (negative)
        return m > 0x80000000ull ? INT32_MIN : (int32_t)(0 - (int64_t)m);
    return m > 0x7FFFFFFFull ? INT32_MAX : (int32_t)m;
}

uint32_t Strtoul32(const char* text)
{
    if (!text)
        return 0;
    bool negative;
    uint64_t m;
    ReadDecimal(text, &negative, &m);
    // The range test comes before the sign, so "-4294967296" also gives the upper limit.
    if (m > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    return negative ? 0u - (uint32_t)m : (uint32_t)m;
}

bool DoubleValue(const char* text, double* out)
{
    if (!text)
        return false;
    char* end = nullptr;
    double v = strtod(text, &end);
    // strtod leaves end at the start when it found no number. Text after a number is accepted:
    // "12abc" gives 12.
    if (end == text)
        return false;
    *out = v;
    return true;
}

uint32_t TruncatedBits(double value)
{
    if (std::isnan(value))
        return 0;
    double t = std::trunc(value);
    // The bound lies a little below 2^63, so the cast further down always gets a value an int64_t
    // can hold. The low halves of the two limits are 0xFFFFFFFF and 0.
    if (t >= 9.2e18)
        return (uint32_t)INT64_MAX;
    if (t <= -9.2e18)
        return (uint32_t)INT64_MIN;
    return (uint32_t)(int64_t)t;
}
