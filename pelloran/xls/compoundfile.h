#pragma once
// A compound document: the tree of storages and streams of a compound file (version 3, 512-byte sectors
// when written; 512- and 4096-byte sectors when read), parsed from the file and written back whole. Every
// entry read is kept, so streams the workbook does not use survive a save. A large stream may stay in the
// file instead of memory (its chain of sectors is kept and read on demand), and one stream may be left
// out of a write, to be written afterwards piece by piece into the sectors laid out for it: so a workbook
// stream of any size is never held in memory whole.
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
        std::vector<uint8_t> data;    // a stream's contents, unless it lies in the file
        std::vector<size_t> children; // indexes into the entry list (storages and the root)
        // A stream left in the file: its size and the sectors of its chain (of the file's sector size).
        bool inFile = false;
        uint64_t fileSize = 0;
        std::vector<uint32_t> sectors;

        uint64_t Size() const { return inFile ? fileSize : data.size(); }
    };

    // A file read piece by piece: `read` copies `n` bytes from `offset` to `out`; false when it cannot.
    struct Source {
        uint64_t size;
        bool (*read)(void* context, uint64_t offset, uint8_t* out, size_t n);
        void* context;
    };

    // A write with one stream left out: the file's bytes in front of the stream's sectors (`head`, which
    // ends where the stream begins) and behind them (`tail`). The stream's bytes, padded with zeros to
    // whole sectors, go between the two.
    struct Layout {
        std::vector<uint8_t> head, tail;
        uint32_t firstSector = 0;  // of the left-out stream
        uint32_t sectorCount = 0;
        uint64_t FileSize() const { return head.size() + uint64_t(sectorCount) * 512 + tail.size(); }  // head kept
    };

    CompoundFile();  // an empty root storage

    // Replaces the contents by the compound file in `bytes`. False (contents then empty) when the bytes
    // are not a well-formed compound file: every sector, chain and directory link is checked.
    bool Parse(const uint8_t* bytes, size_t size);
    // The same through `source`; with `leaveLargeStreams`, streams kept in the file's own sectors (not in
    // its mini stream) stay there, to be read with ReadStream.
    bool Parse(const Source& source, bool leaveLargeStreams);
    // The first `count` bytes of a stream, from memory or through the source it was parsed from.
    bool ReadStream(const Entry& e, uint8_t* out, size_t count, const Source& source) const;
    // Brings every stream that lies in the file into memory but `except`, before the file is written over.
    bool MaterializeAll(const Source& source, const Entry* except = nullptr);
    // Records that stream `e` now lies in the sectors that SerializeAround laid out for it.
    void LeftInFile(Entry& e, uint64_t size, const Layout& layout);

    // The whole file. Every stream must be in memory. Throws std::bad_alloc only when memory runs out.
    std::vector<uint8_t> Serialize() const;
    // The file with stream `open` left out, laid out for `openSize` bytes (at least the mini-stream
    // cutoff, 4096, so that it gets sectors of its own). Every other stream must be in memory.
    void SerializeAround(const Entry* open, uint32_t openSize, Layout& out) const;

    // Streams of the root storage, by name (compared without regard to ASCII case, as the format does).
    Entry* FindStream(const std::wstring& name);
    // Creates the stream or empties an existing one; null for a name the format cannot hold.
    Entry* MakeStream(const std::wstring& name);

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;    // [0] is the root
    uint32_t m_fileSectorSize = 512; // of the file parsed, for the streams left in it
};

}  // namespace Xls
