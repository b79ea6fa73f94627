/*
 * Cuts a text in one pass from the left, with SplitString testing for the delimiter at each
 * character start and CharLength telling it how far to step otherwise.
 */
#include "SarnTest/splitstring.h"

namespace {

// GBK: a lead byte 0x81..0xFE followed by a trail byte 0x40..0xFE forms one character.
size_t CharLength(const std::string& text, size_t pos)
{
    const unsigned char c = (unsigned char)text[pos];
    if (c >= 0x81 && c <= 0xFE && pos + 1 < text.size()) {
        const unsigned char t = (unsigned char)text[pos + 1];
        if (t >= 0x40 && t <= 0xFE && t != 0x7F)
            return 2;
    }
    // A lead byte without a fitting trail byte counts alone, so the scan still moves on.
    return 1;
}

}  // namespace

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    // An empty delimiter would match everywhere without advancing `pos`, and the loop would never
    // end.
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text.compare(pos, delimiter.size(), delimiter) == 0) {
            pieces.push_back(text.substr(start, pos - start));
            pos += delimiter.size();
            start = pos;
        } else {
            pos += CharLength(text, pos);
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}
