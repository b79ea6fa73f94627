#pragma once
// A compound document held in memory: the tree of storages and streams of a compound file (version 3,
// 512-byte sectors when written; 512- and 4096-byte sectors when read), parsed from the file's bytes and
// written back whole. Every entry read is kept, so streams the workbook does not use survive a save.
// Used by the native StorageFile; it has no system dependency, so the Windows tests use it as well to
// check it against the system's own structured storage.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Xls {

class CompoundFile {
public:
    enum Type : uint8_t { kStorage = 1, kStream = 2, kRoot = 5 };
    enum { kMaxNameLength = 31 };

    struct Entry {
        std::vector<uint16_t> name;  // UTF-16, no terminator
        uint8_t type = kStream;
        uint8_t clsid[16] = {};
        uint32_t stateBits = 0;
        uint8_t times[16] = {};       // creation and modification time, as read
        std::vector<uint8_t> data;    // a stream's contents
        std::vector<size_t> children; // indexes into the entry list (storages and the root)
    };

    CompoundFile();  // an empty root storage

    // Replaces the contents by the compound file in `bytes`. False (contents then empty) when the bytes
    // are not a well-formed compound file: every sector, chain and directory link is checked.
    bool Parse(const uint8_t* bytes, size_t size);
    // The whole file. Throws std::bad_alloc only when memory runs out.
    std::vector<uint8_t> Serialize() const;

    // Streams of the root storage, by name (compared without regard to ASCII case, as the format does).
    Entry* FindStream(const std::wstring& name);
    // Creates the stream or empties an existing one; null for a name the format cannot hold.
    Entry* MakeStream(const std::wstring& name);

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;  // [0] is the root
};

}  // namespace Xls
