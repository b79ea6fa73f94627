/*
 * Finds separators by plain byte comparison and lists their byte offsets in ascending order.
 * FindSeparators tests both separators in one pass and calls neither of the other two functions.
 * Offsets are stored in 16 bits and counted in 8, which is why the scans stop after offset 0xFFFF
 * and cut the capacity to 255.
 */
#include "pelloran/engine/findseparators.h"

#include <cstring>

int FindAll(const char* text, const char* pattern, uint16_t* positions, uint8_t* count, int capacity)
{
    *count = 0;
    size_t textLen = strlen(text);
    size_t patLen = strlen(pattern);
    if (textLen <= patLen)
        return 1;
    if (capacity > 255)
        capacity = 255;
    if (patLen == 0)
        return 0;
    for (size_t i = 0; i + patLen <= textLen && *count < capacity && i <= 0xFFFF; ++i)
        if (memcmp(text + i, pattern, patLen) == 0)
            positions[(*count)++] = (uint16_t)i;
    return 0;
}

void FindInsertPos(const uint16_t* positions, uint8_t count, uint16_t value, uint8_t* index)
{
    uint8_t i = 0;
    while (i < count && positions[i] < value)
        ++i;
    *index = i;
}

int FindSeparators(const char* line, const char* first, const char* second, uint16_t* positions, uint8_t* count,
                   int capacity)
{
    *count = 0;
    if (capacity > 255)
        capacity = 255;
    size_t firstLen = strlen(first);
    size_t secondLen = strlen(second);
    size_t len = strlen(line);
    // One ascending scan gives the same list as merging the second separator's positions into the first's.
    for (size_t i = 0; i < len && i <= 0xFFFF; ++i) {
        bool hit = (firstLen && i + firstLen <= len && memcmp(line + i, first, firstLen) == 0) ||
                   (secondLen && i + secondLen <= len && memcmp(line + i, second, secondLen) == 0);
        if (!hit)
            continue;
        // Checked only once a further separator is found, so a line with exactly `capacity`
        // separators still returns 1.
        if (*count >= capacity)
            return 0;
        positions[(*count)++] = (uint16_t)i;
    }
    return 1;
}
