#pragma once
// A hash index over the name fields of a table of fixed-size records, built after the table is filled.
// Find gives what a linear search in table order gives (the first record of that name) for the names the
// table held when the index was built; a record whose name has changed since is never returned for the
// old name. Build again after rewriting names.
#include <cstddef>
#include <cstdint>
#include <vector>

class CNameIndex {
public:
    // `names` points at the name field of record 0; records are `stride` bytes apart, names `nameSize` long.
    void Build(const char* names, size_t stride, size_t nameSize, uint32_t count);
    void Clear();

    // Index of the first record named `name`, or -1.
    int Find(const char* name) const;

private:
    const char* NameAt(uint32_t i) const { return base + (size_t)i * stride; }

    const char* base = nullptr;
    size_t stride = 0;
    size_t nameSize = 0;
    uint32_t count = 0;
    std::vector<uint32_t> slots;  // record index + 1; 0 is an empty slot
    uint32_t mask = 0;
};
