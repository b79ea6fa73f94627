#pragma once
// One configuration line cut into fields at its separators. Field 0 runs from a start point that each
// kind of line fixes to the first separator; field k runs from behind separator k-1 to separator k.
// Text after the last separator belongs to no field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pelloran/engine/findseparators.h"

class CLineFields {
public:
    // Cuts the line; false when it holds more separators than `capacity` (the first `capacity` are kept).
    bool Split(const char* line, size_t start, int capacity = SEPARATOR_LIST_SIZE);

    int Count() const { return count; }  // number of separators

    // Copies field k (k < Count()) into `out`, NUL-terminated and cut to outSize - 1 bytes; false when
    // the line has no such field. `length` (optional) gets the field's full length.
    bool Get(int k, char* out, size_t outSize, size_t* length = nullptr) const;
    // Field k whole; empty when the line has no such field.
    std::string Text(int k) const;

    // The text behind separator k - 1 up to separator k or, when there is none, the end of the line.
    bool GetOpen(int k, char* out, size_t outSize) const;

private:
    bool Bounds(int k, bool open, size_t* begin, size_t* end) const;

    const char* line = nullptr;
    size_t start = 0;
    size_t length = 0;
    uint16_t positions[255] = {};
    uint8_t count = 0;
};
