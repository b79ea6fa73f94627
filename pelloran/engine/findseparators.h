#pragma once
// Field separators of every comma-separated configuration line of the program: the ASCII comma and the
// full-width comma "，" (GBK bytes A3 AC), found by byte comparison anywhere in the line.
#include <cstdint>

enum { SEPARATOR_LIST_SIZE = 50 };  // positions a configuration reader keeps for one line

#define ASCII_COMMA ","
#define FULLWIDTH_COMMA "\xA3\xAC"

// Every byte position at which `pattern` occurs in `text`, ascending, at most `capacity` of them.
// Returns 1 (count 0) when the text is not longer than the pattern, else 0.
int FindAll(const char* text, const char* pattern, uint16_t* positions, uint8_t* count,
            int capacity = SEPARATOR_LIST_SIZE);

// Index of the first position that is not below `value`, or `count` when there is none.
void FindInsertPos(const uint16_t* positions, uint8_t count, uint16_t value, uint8_t* index);

// The ascending union of the positions of both separators (callers pass "," and "，"); a full-width
// comma is listed at its first byte. At most `capacity` positions (up to 255) are stored; the result is
// 1 when all separators of the line fitted and 0 when the line holds more than that.
int FindSeparators(const char* line, const char* first, const char* second, uint16_t* positions, uint8_t* count,
                   int capacity = SEPARATOR_LIST_SIZE);
