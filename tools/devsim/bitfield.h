#pragma once
// Signal bits inside a channel's payload. Payload bit p is bit (p mod 8) of byte p / 8, bit 0 the least
// significant. Order L: payload bit first + j is bit j of the value. Order B: the bits are cut into runs
// that end at byte boundaries; the first run holds the value's top bits, the last run its bottom bits,
// and inside a run a higher payload bit is a more significant value bit.
#include <cstdint>
#include <vector>

namespace bitfield {

// Reads bits first..last (at most 32 of them). Bits beyond the payload read as 0.
uint32_t Extract(const std::vector<uint8_t>& payload, uint32_t first, uint32_t last, bool littleOrder);
// Writes the low (last - first + 1) bits of value (ORed into the payload; the caller clears it first).
void Insert(std::vector<uint8_t>& payload, uint32_t first, uint32_t last, bool littleOrder, uint32_t value);

}  // namespace bitfield
