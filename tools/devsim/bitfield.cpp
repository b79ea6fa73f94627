#include "tools/devsim/bitfield.h"

namespace bitfield {

namespace {

int PayloadBit(const std::vector<uint8_t>& payload, uint32_t p)
{
    uint32_t byte = p / 8;
    return byte < payload.size() ? (payload[byte] >> (p % 8)) & 1 : 0;
}

void SetPayloadBit(std::vector<uint8_t>& payload, uint32_t p)
{
    uint32_t byte = p / 8;
    if (byte < payload.size())
        payload[byte] |= (uint8_t)(1u << (p % 8));
}

// Position in the value of payload bit p, for a signal from first to last in B order.
uint32_t BigOrderValueBit(uint32_t first, uint32_t last, uint32_t p)
{
    // Bits of the runs that come after p's run are below p's run in the value.
    uint32_t runEnd = (p / 8) * 8 + 7;
    if (runEnd > last)
        runEnd = last;
    uint32_t below = last - runEnd;
    uint32_t runStart = (p / 8) * 8;
    if (runStart < first)
        runStart = first;
    return below + (p - runStart);
}

}  // namespace

uint32_t Extract(const std::vector<uint8_t>& payload, uint32_t first, uint32_t last, bool littleOrder)
{
    uint32_t value = 0;
    for (uint32_t p = first; p <= last && p - first < 32; p++) {
        if (!PayloadBit(payload, p))
            continue;
        uint32_t bit = littleOrder ? p - first : BigOrderValueBit(first, last, p);
        if (bit < 32)
            value |= 1u << bit;
    }
    return value;
}

void Insert(std::vector<uint8_t>& payload, uint32_t first, uint32_t last, bool littleOrder, uint32_t value)
{
    for (uint32_t p = first; p <= last && p - first < 32; p++) {
        uint32_t bit = littleOrder ? p - first : BigOrderValueBit(first, last, p);
        if (bit < 32 && (value >> bit) & 1)
            SetPayloadBit(payload, p);
    }
}

}  // namespace bitfield
