// The identifier index of reception against the table scan it stands for, on arbitrary channel tables and
// frames: every frame must find the channel the scan finds. The input: a channel count, 12 bytes a channel
// (direction, frame type, command, node flag with bit 7 for "not usable", identifier and mask big-endian),
// then 5 bytes a frame (identifier big-endian, first data byte).
#include <cstdint>
#include <vector>

#include "pelloran/engine/frameindex.h"

namespace {

uint32_t Be32(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t count = data[0];
    size_t at = 1;
    if (size - at < count * 12)
        return 0;
    std::vector<ChannelRecord> table(count);
    std::vector<uint8_t> usable(count);
    for (size_t i = 0; i < count; ++i, at += 12) {
        ChannelRecord& c = table[i];
        c = ChannelRecord();
        c.direction = (int8_t)data[at];
        c.frameType = data[at + 1];
        c.command = data[at + 2];
        c.nodeAddressed = data[at + 3] & 0x7F;
        usable[i] = !(data[at + 3] & 0x80);
        c.frameId = Be32(data + at + 4);
        c.frameIdMask = Be32(data + at + 8);
    }
    CFrameIndex index;
    index.Build(table.data(), usable.data(), (uint32_t)count);
    if (!index.Matches(table.data(), (uint32_t)count))
        __builtin_trap();
    for (; size - at >= 5; at += 5) {
        uint32_t id = Be32(data + at);
        uint8_t d0 = data[at + 4];
        if (index.Find(id, d0) != CFrameIndex::Scan(table.data(), usable.data(), (uint32_t)count, id, d0))
            __builtin_trap();
    }
    if (count > 0) {
        table[count - 1].command ^= 1;
        if (index.Matches(table.data(), (uint32_t)count))
            __builtin_trap();
    }
    return 0;
}
