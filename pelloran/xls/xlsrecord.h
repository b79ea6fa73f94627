#pragma once
// One BIFF8 record: code and data. Read joins the CONTINUE records that follow it; Write splits the
// data again, at the continuation offsets when they describe a valid split, otherwise every 8224 bytes.
// RecordSize always equals the bytes Write writes, so stream positions can be computed beforehand.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Xls {

enum : uint16_t {
    kMaxRecordData = 8224,
    kContinueCode = 0x003C,
};

class Record {
public:
    Record();
    virtual ~Record();
    Record(const Record&) = default;
    Record(Record&&) = default;
    Record& operator=(const Record&) = default;
    Record& operator=(Record&&) = default;

    // Reads the record starting at `data`, of which `avail` bytes belong to the stream. Returns the
    // bytes consumed, or 0 when a header or data would pass the end of the stream.
    virtual uint32_t Read(const uint8_t* data, size_t avail);
    // Writes the record (and its CONTINUE records) at `data`; returns the bytes written.
    virtual uint32_t Write(uint8_t* data);
    virtual uint32_t DataSize();
    virtual uint32_t RecordSize();

    uint16_t code;
    std::vector<uint8_t> data;
    uint32_t dataSize;
    uint32_t recordSize;
    std::vector<uint32_t> continuations;

protected:
    // Stream size of `bytes` of data framed with the current continuation offsets (or the 8224 rule).
    uint32_t FramedSize(uint32_t bytes) const;
    // Frees the data bytes of a record whose fields have been decoded or written (dataSize stays).
    void ReleaseData();

private:
    bool OffsetsUsable(uint32_t bytes) const;
};

// Reads the 16-bit code at `pos`; 0 when fewer than 2 bytes remain.
inline uint16_t PeekCode(const uint8_t* buffer, size_t size, size_t pos)
{
    if (pos + 2 > size) return 0;
    return uint16_t(buffer[pos] | (buffer[pos + 1] << 8));
}

}  // namespace Xls
