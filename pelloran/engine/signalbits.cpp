#include "pelloran/engine/signalbits.h"

uint32_t ExtractSignalBits(const uint8_t* buffer, uint32_t firstBit, uint32_t lastBit, bool littleEndian)
{
    uint32_t firstByte = firstBit / 8, lastByte = lastBit / 8;
    uint64_t acc = 0;
    uint32_t shift = 0;
    for (uint32_t b = firstByte; b <= lastByte; ++b) {
        uint32_t lo = b == firstByte ? firstBit % 8 : 0;
        uint32_t hi = b == lastByte ? lastBit % 8 : 7;
        uint32_t width = hi - lo + 1;
        uint64_t bits = (uint64_t)(buffer[b] >> lo) & ((1u << width) - 1);
        if (littleEndian) {
            if (shift < 64)
                acc |= bits << shift;
            shift += width;
        } else {
            acc = acc << width | bits;  // earlier runs move up; bits above 64 fall away
        }
    }
    return (uint32_t)acc;
}

void InsertSignalBits(uint8_t* buffer, uint32_t firstBit, uint32_t lastBit, bool littleEndian, uint32_t value,
                      bool signExtend)
{
    uint32_t firstByte = firstBit / 8, lastByte = lastBit / 8;
    // The value widened to 64 bits; shifting it right keeps supplying zeros or sign copies.
    int64_t v = signExtend ? (int64_t)(int32_t)value : (int64_t)value;
    uint32_t count = lastByte - firstByte + 1;
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t b = littleEndian ? firstByte + k : lastByte - k;  // B order fills from the last run up
        uint32_t lo = b == firstByte ? firstBit % 8 : 0;
        uint32_t hi = b == lastByte ? lastBit % 8 : 7;
        uint32_t width = hi - lo + 1;
        uint32_t bits = (uint32_t)((uint64_t)v & ((1u << width) - 1));
        buffer[b] |= (uint8_t)(bits << lo);
        v >>= width;
    }
}
