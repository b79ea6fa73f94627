/*
 * Converts UTF-8 or UTF-16 to GBK in two stages. Utf8ToAnsi and Utf16ToAnsi first decode their
 * input into code points, with kReplacement for each malformed piece. CodePointsToAnsi then
 * encodes the points through iconv.
 */
#include "os/ansitext.h"

#include <iconv.h>

#include <vector>

namespace os {

namespace {

const char32_t kReplacement = 0xFFFD;

// Encodes code points as GBK, one at a time, so that a character GBK lacks becomes '?' alone.
std::string CodePointsToAnsi(const std::vector<char32_t>& points)
{
    std::string text;
    text.reserve(points.size());
    iconv_t cd = iconv_open("GBK", "UTF-32LE");
    for (char32_t c : points) {
        // ASCII is copied without iconv, so it survives even when iconv_open failed; other
        // characters then become '?'.
        if (c < 0x80) {
            text.push_back((char)c);
            continue;
        }
        bool done = false;
        if (cd != (iconv_t)-1 && c != kReplacement) {
            // The bytes go lowest first to match UTF-32LE on any host: U+4E2D becomes 2D 4E 00 00,
            // which GBK encodes as D6 D0.
            char in[4] = {(char)(c & 0xFF), (char)((c >> 8) & 0xFF), (char)((c >> 16) & 0xFF), (char)(c >> 24)};
            char out[8];
            char* inPtr = in;
            char* outPtr = out;
            size_t inLeft = sizeof in, outLeft = sizeof out;
            // Returns the descriptor to its initial state, so a failed character cannot affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != (size_t)-1 && inLeft == 0) {
                text.append(out, (size_t)(outPtr - out));
                done = true;
            }
        }
        if (!done)
            text.push_back('?');
    }
    if (cd != (iconv_t)-1)
        iconv_close(cd);
    return text;
}

}  // namespace

std::string Utf8ToAnsi(const char* bytes, size_t size)
{
    std::vector<char32_t> points;
    if (!bytes)
        return std::string();
    const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < size) {
        const unsigned char b = s[i];
        int extra;
        // min is the smallest code point that needs this sequence length; a lower result is an
        // overlong form.
        char32_t c, min;
        if (b < 0x80) {
            points.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, min = 0x10000;
        } else {
            points.push_back(kReplacement);
            ++i;
            continue;
        }
        int k = 1;
        while (k <= extra && i + k < size && (s[i + k] & 0xC0) == 0x80) {
            c = (c << 6) | (s[i + k] & 0x3F);
            ++k;
        }
        // C0 80 decodes to 0, below min 0x80, and gives one replacement for both bytes. In E4 B8
        // 41 the loop stops at 41 with k = 2, so 41 is still read as 'A' next.
        if (k <= extra || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            points.push_back(kReplacement);
            i += k;  // the lead byte and the continuation bytes seen so far
            continue;
        }
        points.push_back(c);
        i += k;
    }
    return CodePointsToAnsi(points);
}

std::string Utf16ToAnsi(const uint16_t* units, size_t count)
{
    std::vector<char32_t> points;
    if (!units)
        return std::string();
    for (size_t i = 0; i < count; ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i skips the
            // low half.
            points.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            points.push_back(kReplacement);
        } else {
            points.push_back(u);
        }
    }
    return CodePointsToAnsi(points);
}

}  // namespace os
