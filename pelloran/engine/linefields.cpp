/*
 * Split records the separator positions of a line, and Bounds turns them into the byte range that
 * the getters copy. The object keeps a pointer to the caller's text, so the text must stay
 * unchanged in place while fields are read.
 */
#include "pelloran/engine/linefields.h"

#include <cstring>

bool CLineFields::Split(const char* text, size_t from, int capacity)
{
    line = text;
    length = strlen(text);
    start = from < length ? from : length;
    if (capacity > 255)
        capacity = 255;
    return FindSeparators(text, ASCII_COMMA, FULLWIDTH_COMMA, positions, &count, capacity) != 0;
}

bool CLineFields::Bounds(int k, bool open, size_t* begin, size_t* end) const
{
    if (!line || k < 0 || k > count || (k == count && !open))
        return false;
    if (k == 0) {
        *begin = start;
    } else {
        // Steps over the separator itself: one byte for the ASCII comma, two for the full-width
        // one.
        size_t p = positions[k - 1];
        *begin = p + (line[p] == ',' ? 1 : 2);
    }
    *end = k < count ? positions[k] : length;
    // The start point may lie behind the first separator; with start 1 and a comma at 0, field 0
    // becomes empty instead of getting a negative length.
    if (*begin > *end)
        *begin = *end;
    return true;
}

bool CLineFields::Get(int k, char* out, size_t outSize, size_t* fieldLength) const
{
    size_t b, e;
    if (!Bounds(k, false, &b, &e))
        return false;
    size_t n = e - b;
    if (fieldLength)
        *fieldLength = n;
    if (outSize == 0)
        return true;
    size_t copy = n < outSize - 1 ? n : outSize - 1;
    memcpy(out, line + b, copy);
    out[copy] = 0;
    return true;
}

std::string CLineFields::Text(int k) const
{
    size_t b, e;
    if (!Bounds(k, false, &b, &e))
        return std::string();
    return std::string(line + b, e - b);
}

bool CLineFields::GetOpen(int k, char* out, size_t outSize) const
{
    size_t b, e;
    if (!Bounds(k, true, &b, &e) || outSize == 0)
        return false;
    size_t n = e - b < outSize - 1 ? e - b : outSize - 1;
    memcpy(out, line + b, n);
    out[n] = 0;
    return true;
}
