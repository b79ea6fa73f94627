/*
 * Turns the raw bytes collected for one field back into numbers: the slot width follows from the
 * type, the slot count from the width, and RawValue composes one slot on top of both.
 */
#include "pelloran/tools/rtdsdatainfo.h"

#include <cstddef>

uint32_t RTDSDATAINFO::SlotWidth() const
{
    switch (type) {
    case RTDS_TYPE_UINT8:
    case RTDS_TYPE_INT8: return 1;
    case RTDS_TYPE_UINT16:
    case RTDS_TYPE_INT16: return 2;
    case RTDS_TYPE_UINT32:
    case RTDS_TYPE_INT32: return 4;
    case RTDS_TYPE_CHAR: return size;
    default: return 0;
    }
}

uint32_t RTDSDATAINFO::SlotCount() const
{
    uint32_t w = SlotWidth();
    return w ? uint32_t(values.size() / w) : 0;
}

bool RTDSDATAINFO::RawValue(uint32_t slot, bool littleEndian, int64_t& raw) const
{
    if (type == RTDS_TYPE_CHAR) return false;
    uint32_t w = SlotWidth();
    if (w == 0 || slot >= SlotCount()) return false;
    uint32_t n = size < w ? size : w;
    const uint8_t* p = values.data() + size_t(slot) * w;
    uint32_t u = 0;
    for (uint32_t j = 0; j < n; ++j) {
        // Where byte j goes depends on the byte order: for n = 2, the bytes 12 34 (hex) give
        // 0x3412 little-endian and 0x1234 big-endian.
        uint32_t shift = 8 * (littleEndian ? j : n - 1 - j);
        u |= uint32_t(p[j]) << shift;
    }
    switch (type) {
    case RTDS_TYPE_UINT8: raw = uint8_t(u); break;
    // The low byte is kept first and then read as signed, so 0xFF gives -1.
    case RTDS_TYPE_INT8: raw = int8_t(uint8_t(u)); break;
    case RTDS_TYPE_UINT16: raw = uint16_t(u); break;
    case RTDS_TYPE_INT16: raw = int16_t(uint16_t(u)); break;
    case RTDS_TYPE_UINT32: raw = u; break;
    default: raw = int32_t(u); break;
    }
    return true;
}
