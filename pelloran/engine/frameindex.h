#pragma once
// Which receiving channel takes a received frame, found in constant time instead of by scanning the table.
//
// The table scan of reception walks the channels in table order and stops at the first one that takes the
// frame: a usable RECV channel whose identifier matches (exactly, or under its mask when it is
// node-addressed) and, for the command types G, S and E, whose command equals the frame's first byte; N and
// M channels take every frame of their identifier, other types none. The index gives exactly that channel.
// Per identifier mask in use it keeps a hash from (identifier, command) and from (identifier, any command)
// to the first channel of the table with that key, so a lookup costs two probes per mask, whatever the
// channel count; configurations use one or two masks (at most 128 exist: node-addressed identifiers end
// in "XX").
//
// CChannelManager builds it when its configuration loads and holds it under its lock. The fields it is built
// from (direction, identifier and mask, node flag, frame type, command) are written only by the
// configuration reader; `Matches` tells whether they still are what the index was built from, for a table
// that another process may have rewritten.
#include <cstdint>
#include <vector>

#include "pelloran/engine/channeltable.h"

class CFrameIndex {
public:
    // `usable[i]` is 0 for a channel that takes no frames (its configuration was not completed).
    void Build(const ChannelRecord* channels, const uint8_t* usable, uint32_t count);
    void Clear();

    // The channel that takes a frame with identifier `id` and first data byte `d0`; -1 when none does.
    int Find(uint32_t id, uint8_t d0) const;

    // True when channel `c` takes the frame (the test of the scan, on the record as it is now).
    static bool Takes(const ChannelRecord& c, uint8_t usable, uint32_t id, uint8_t d0);
    // The scan itself: the first channel in table order that takes the frame, or -1.
    static int Scan(const ChannelRecord* channels, const uint8_t* usable, uint32_t count, uint32_t id, uint8_t d0);

    // True when the dispatch fields of every channel still equal those the index was built from.
    bool Matches(const ChannelRecord* channels, uint32_t count) const;

private:
    struct Fields {
        uint32_t frameId, frameIdMask;
        int32_t direction;
        uint32_t frameType;
        uint8_t command, nodeAddressed;
    };
    struct MaskClass {
        uint32_t mask;       // identifier bits compared; all ones for channels matched exactly
        uint32_t firstChannel;  // lowest channel index of the class: later classes cannot win below it
    };
    struct Slot {
        uint64_t key;  // 0: empty
        int32_t channel;
    };
    enum : uint32_t { kAnyCommand = 0x100 };

    static uint64_t Key(uint32_t maskClass, uint32_t maskedId, uint32_t command);
    void Insert(uint64_t key, int32_t channel);
    int32_t Probe(uint64_t key) const;

    std::vector<MaskClass> classes;  // ordered by firstChannel
    std::vector<Slot> slots;         // open addressing, a power of two long
    uint32_t slotMask = 0;
    std::vector<Fields> builtFrom;
};
