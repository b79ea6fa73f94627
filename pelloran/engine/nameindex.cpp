#include "pelloran/engine/nameindex.h"

#include "pelloran/engine/channeltable.h"

#include <algorithm>

namespace {

// FNV-1a over the text up to its NUL, or over `limit` bytes.
uint32_t HashName(const char* s, size_t limit)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < limit && s[i]; ++i)
        h = (h ^ (uint8_t)s[i]) * 16777619u;
    return h;
}

// Two name fields hold the same name (up to the NUL, or over the whole field).
bool SameField(const char* a, const char* b, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
        if (a[i] == 0)
            return true;
    }
    return true;
}

}  // namespace

void CNameIndex::Clear()
{
    base = nullptr;
    count = 0;
    slots.clear();
    mask = 0;
}

void CNameIndex::Build(const char* names, size_t recordStride, size_t fieldSize, uint32_t n)
{
    Clear();
    rebuilds = 0;
    if (!names || n == 0 || fieldSize == 0)
        return;
    base = names;
    stride = recordStride;
    nameSize = fieldSize;
    count = n;
    uint32_t size = 16;
    while (size / 2 < count && size < 0x80000000u)
        size <<= 1;
    slots.resize(size);
    mask = size - 1;
    Fill();
}

void CNameIndex::Fill() const
{
    std::fill(slots.begin(), slots.end(), 0u);
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = NameAt(i);
        for (uint32_t s = HashName(name, nameSize) & mask;; s = (s + 1) & mask) {
            if (slots[s] == 0) {
                slots[s] = i + 1;
                break;
            }
            if (SameField(NameAt(slots[s] - 1), name, nameSize))
                break;  // an earlier record has this name: it stays the answer
        }
    }
}

int CNameIndex::Probe(const char* name) const
{
    for (uint32_t s = HashName(name, (size_t)-1) & mask;; s = (s + 1) & mask) {
        uint32_t slot = slots[s];
        if (slot == 0)
            return -1;
        if (NameFieldEquals(NameAt(slot - 1), nameSize, name))
            return (int)(slot - 1);
    }
}

int CNameIndex::Scan(const char* name) const
{
    for (uint32_t i = 0; i < count; ++i)
        if (NameFieldEquals(NameAt(i), nameSize, name))
            return (int)i;
    return -1;
}

int CNameIndex::Find(const char* name) const
{
    if (!name || count == 0)
        return -1;
    int found = Probe(name);
    if (found >= 0)
        return found;
    // A miss costs what the plain search costs; only a name the index no longer knows where to find
    // (the names were rewritten under it) pays for a new index.
    found = Scan(name);
    if (found >= 0) {
        Fill();
        ++rebuilds;
    }
    return found;
}
