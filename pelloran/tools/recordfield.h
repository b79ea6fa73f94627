#pragma once
// One data column of the record parse configuration (an "@" line between "@start" and "@end"): where a
// value sits in each record of "RTDS.bin", how wide and signed it is, and how it is scaled.
#include <cstdint>

struct RecordField {
    uint32_t byteOffset;  // from the record's first byte
    uint8_t second;       // kept from the line; the conversion does not use it
    uint8_t type;         // 1 u8, 2 i8, 3 u16, 4 i16, 5 u32, 6 i32; others leave the column empty
    uint32_t divisor;     // 1 writes integers, others value / divisor; 0 leaves the column empty
    char name[11];        // at most 10 characters
};
