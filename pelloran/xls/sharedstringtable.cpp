// The shared string table (SST): all cell texts of the workbook, split over CONTINUE records so that
// no record carries more than 8224 bytes of data. A CONTINUE that begins inside a string's characters
// starts with the flag byte of that piece.
#include <algorithm>
#include <cstring>

#include "pelloran/common/lebytes.h"
#include "pelloran/xls/workbook.h"

namespace Xls {

Workbook::SharedStringTable::SharedStringTable() : total(0), unique(0)
{
    code = 0x00FC;
    dataSize = 8;
    recordSize = 12;
}

uint32_t Workbook::SharedStringTable::DataSize()
{
    uint32_t d = 8;
    uint32_t limit = kMaxRecordData;
    continuations.clear();
    for (const LargeString& s : strings) {
        uint32_t b = s.CharacterBytes();
        bool w = s.IsWide();
        if (d + 3 + b <= limit) {
            d += 3 + b;
            continue;
        }
        if (limit - d < 12) {  // too little room for a header and a few characters: start afresh
            continuations.push_back(d);
            limit = d + kMaxRecordData;
            if (d + 3 + b <= limit) {
                d += 3 + b;
                continue;
            }
        }
        // Split: the first piece ends between two characters, every further piece starts with a flag.
        if (w && (limit - d) % 2 == 0) limit -= 1;
        continuations.push_back(limit);
        b -= limit - d - 3;
        d = limit;
        limit += kMaxRecordData;
        uint32_t perPiece = w ? kMaxRecordData - 2 : kMaxRecordData - 1;
        uint32_t full = (b - 1) / perPiece;
        for (uint32_t k = 0; k < full; ++k) {
            if (w) {
                limit -= 1;
                continuations.push_back(limit);
                limit += kMaxRecordData;
                d += kMaxRecordData - 1;
            } else {
                continuations.push_back(limit);
                limit += kMaxRecordData;
                d += kMaxRecordData;
            }
            b -= perPiece;
        }
        d += b + 1;
    }
    dataSize = d;
    return d;
}

uint32_t Workbook::SharedStringTable::Write(uint8_t* out)
{
    data.assign(DataSize(), 0);
    LeBytes::Write(data, total, 0);
    LeBytes::Write(data, unique, 4);
    size_t p = 8;
    size_t next = 0;  // first continuation offset not yet passed
    std::vector<uint8_t> bytes;
    for (LargeString& s : strings) {
        while (next < continuations.size() && continuations[next] <= p) ++next;
        bytes.resize(s.DataSize());
        s.Write(bytes.data());
        uint8_t flag = bytes[2];
        std::memcpy(&data[p], bytes.data(), 3);
        p += 3;
        size_t from = 3;
        while (from < bytes.size()) {
            size_t end = next < continuations.size() ? continuations[next] : data.size();
            size_t chunk = std::min(bytes.size() - from, end - p);
            std::memcpy(&data[p], &bytes[from], chunk);
            p += chunk;
            from += chunk;
            if (from < bytes.size()) {  // at a boundary inside the characters
                data[p++] = flag;
                ++next;
            }
        }
    }
    uint32_t n = Record::Write(out);
    ReleaseData();
    return n;
}

uint32_t Workbook::SharedStringTable::Read(const uint8_t* in, size_t avail)
{
    uint32_t consumed = Record::Read(in, avail);
    if (!consumed) return 0;
    LeBytes::Read(data, total, 0);
    LeBytes::Read(data, unique, 4);
    strings.clear();
    const size_t end = data.size();
    // No more strings than the data can hold (3 bytes at least each).
    size_t wanted = std::min<size_t>(unique, end > 8 ? (end - 8) / 3 : 0);
    strings.reserve(wanted);
    size_t p = 8;
    size_t next = 0;
    const uint8_t* d = data.data();
    for (size_t i = 0; i < wanted; ++i) {
        while (next < continuations.size() && continuations[next] <= p) ++next;
        if (p + 3 > end) break;
        LargeString s;
        int16_t n = int16_t(LeBytes::U16(d + p));
        uint8_t f = d[p + 2];
        p += 3;
        uint16_t runs = 0;
        uint32_t phonetic = 0;
        if (f & 0x08) {
            if (p + 2 > end) break;
            runs = LeBytes::U16(d + p);
            p += 2;
        }
        if (f & 0x04) {
            if (p + 4 > end) break;
            phonetic = LeBytes::U32(d + p);
            p += 4;
        }
        s.flags = uint8_t(f & 0x01);
        size_t remaining = n > 0 ? size_t(n) : 0;
        size_t w = (f & 1) ? 2 : 1;
        bool cut = false;
        while (remaining > 0) {
            while (next < continuations.size() && continuations[next] < p) ++next;
            size_t pieceEnd = next < continuations.size() ? continuations[next] : end;
            if (p == pieceEnd && next < continuations.size()) {  // a new piece: its own flag byte
                w = (d[p] & 1) ? 2 : 1;
                ++p;
                ++next;
                continue;
            }
            size_t k = std::min(remaining, (pieceEnd - p) / w);
            if (k == 0) {
                cut = true;
                break;
            }
            if (w == 2 && !s.IsWide()) {  // an 8-bit start continued in 16-bit characters
                for (uint8_t b : s.narrow) s.wide.push_back(b);
                s.narrow.clear();
                s.flags = 0x01;
            }
            for (size_t j = 0; j < k; ++j) {
                if (s.IsWide())
                    s.wide.push_back(w == 2 ? LeBytes::U16(d + p + 2 * j) : d[p + j]);
                else
                    s.narrow.push_back(d[p + j]);
            }
            p += k * w;
            remaining -= k;
        }
        strings.push_back(s);
        if (cut) break;
        // Formatting runs and phonetic data are stepped over.
        size_t skip = size_t(runs) * 4 + phonetic;
        if (skip > end - p) break;
        p += skip;
    }
    unique = uint32_t(strings.size());
    ReleaseData();
    continuations.clear();
    return consumed;
}

}  // namespace Xls
