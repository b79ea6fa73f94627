#pragma once
// Bits of a signal inside a channel's frame buffer. Buffer bit p is bit p % 8 of byte p / 8 (bit 0 the
// least significant). L order: buffer bit firstBit + j is bit j of the value. B order: the bits are cut
// into runs that end at byte boundaries, the first run forming the top bits of the value and the last run
// the bottom bits; inside a run a higher buffer bit is a more significant bit of the value.
// Callers check that firstBit <= lastBit < buffer size x 8.
#include <cstdint>

// The low 32 bits of the value held in buffer bits firstBit..lastBit.
uint32_t ExtractSignalBits(const uint8_t* buffer, uint32_t firstBit, uint32_t lastBit, bool littleEndian);

// ORs the value into buffer bits firstBit..lastBit, exactly inverse to ExtractSignalBits. Bits above the
// value's 32 are zero, or copies of bit 31 when `signExtend` is set.
void InsertSignalBits(uint8_t* buffer, uint32_t firstBit, uint32_t lastBit, bool littleEndian, uint32_t value,
                      bool signExtend);
