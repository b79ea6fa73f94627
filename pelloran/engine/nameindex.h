#pragma once
// A hash index over the name fields of a table of fixed-size records, built after the table is filled.
// Find gives what a linear search in table order gives (the first record of that name). The names may be
// rewritten under the index (another process loads a shared table again): a hit is checked against the
// record's name at that position, and a miss searches the table itself and, when the name is there after
// all, builds the index again. So a lookup never returns a record of another name, and a name that is in
// the table is always found. Callers serialise Find and Build (the engine's lock).
#include <cstddef>
#include <cstdint>
#include <vector>

class CNameIndex {
public:
    // `names` points at the name field of record 0; records are `stride` bytes apart, names `nameSize` long.
    void Build(const char* names, size_t stride, size_t nameSize, uint32_t count);
    void Clear();

    // Index of the first record named `name`, or -1. May rebuild the index (see above).
    int Find(const char* name) const;

    // Builds since the last Build call from outside (tests).
    uint32_t Rebuilds() const { return rebuilds; }

private:
    const char* NameAt(uint32_t i) const { return base + (size_t)i * stride; }
    int Probe(const char* name) const;
    int Scan(const char* name) const;
    void Fill() const;

    const char* base = nullptr;
    size_t stride = 0;
    size_t nameSize = 0;
    uint32_t count = 0;
    mutable std::vector<uint32_t> slots;  // record index + 1; 0 is an empty slot
    uint32_t mask = 0;
    mutable uint32_t rebuilds = 0;
};
