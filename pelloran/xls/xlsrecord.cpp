/*
 * Reads, measures and writes a record together with its CONTINUE pieces. Read strips the piece
 * headers, joins the data and notes where each continuation began; Write puts headers back at
 * those offsets if OffsetsUsable accepts them. FramedSize makes the same choice, so a size
 * computed in advance matches the output.
 */
#include "pelloran/xls/xlsrecord.h"

#include <cstring>

#include "pelloran/common/lebytes.h"

namespace Xls {

Record::Record() : code(0), dataSize(0), recordSize(4) {}

Record::~Record() {}

uint32_t Record::Read(const uint8_t* p, size_t avail)
{
    if (avail < 4) return 0;
    code = LeBytes::U16(p);
    uint32_t n = LeBytes::U16(p + 2);
    if (4 + size_t(n) > avail) return 0;
    data.assign(p + 4, p + 4 + n);
    dataSize = n;
    recordSize = n + 4;
    continuations.clear();
    while (size_t(recordSize) + 4 <= avail && LeBytes::U16(p + recordSize) == kContinueCode) {
        uint32_t m = LeBytes::U16(p + recordSize + 2);
        if (size_t(recordSize) + 4 + m > avail) return 0;
        // The offset is the data length before the append: 8224 bytes followed by a continuation
        // of 100 give offset 8224 and a dataSize of 8324.
        continuations.push_back(dataSize);
        data.insert(data.end(), p + recordSize + 4, p + recordSize + 4 + m);
        dataSize += m;
        recordSize += m + 4;
    }
    return recordSize;
}

bool Record::OffsetsUsable(uint32_t bytes) const
{
    if (continuations.empty()) return false;
    uint32_t prev = 0;
    for (size_t i = 0; i < continuations.size(); ++i) {
        uint32_t o = continuations[i];
        if (o < prev || o > bytes || o - prev > kMaxRecordData) return false;
        // The first offset may be 0, for a record whose own part is empty. A later repeat would
        // mean an empty middle piece and sends the record to the 8224-byte split.
        if (i > 0 && o == prev) return false;
        prev = o;
    }
    return bytes - prev <= kMaxRecordData;
}

uint32_t Record::FramedSize(uint32_t bytes) const
{
    uint32_t pieces;
    if (OffsetsUsable(bytes))
        pieces = uint32_t(continuations.size()) + 1;
    else
        pieces = bytes == 0 ? 1 : (bytes + kMaxRecordData - 1) / kMaxRecordData;
    // Each piece costs a 4-byte header: 10000 bytes without usable offsets make two pieces and
    // 10008 bytes.
    return bytes + 4 * pieces;
}

uint32_t Record::DataSize() { return dataSize; }

uint32_t Record::RecordSize()
{
    recordSize = FramedSize(DataSize());
    return recordSize;
}

uint32_t Record::Write(uint8_t* out)
{
    uint32_t n = dataSize;
    if (data.size() < n) data.resize(n);  // a record never writes bytes it does not have
    uint32_t p = 0;
    auto piece = [&](uint32_t from, uint32_t len, bool first) {
        if (!first) {
            LeBytes::Write(out, uint16_t(kContinueCode), p);
            p += 2;
        } else {
            LeBytes::Write(out, code, p);
            p += 2;
        }
        LeBytes::Write(out, uint16_t(len), p);
        p += 2;
        if (len) std::memcpy(out + p, data.data() + from, len);
        p += len;
    };
    if (OffsetsUsable(n)) {
        uint32_t from = 0;
        for (size_t i = 0; i < continuations.size(); ++i) {
            piece(from, continuations[i] - from, i == 0);
            from = continuations[i];
        }
        piece(from, n - from, false);
    } else {
        uint32_t from = 0;
        bool first = true;
        // Runs at least once, so a record without data still gets its header, as FramedSize
        // counts.
        do {
            uint32_t len = n - from > kMaxRecordData ? kMaxRecordData : n - from;
            piece(from, len, first);
            first = false;
            from += len;
        } while (from < n);
    }
    return p;
}

void Record::ReleaseData()
{
    // Swapping gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(data);
}

}  // namespace Xls
