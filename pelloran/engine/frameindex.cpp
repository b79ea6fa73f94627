/*
 * Build enters the receiving channels in table order into a hash table, and Find probes it once
 * with the frame's first byte and once with the any-command key for each identifier mask, keeping
 * the lowest channel index. Takes and Scan apply the same rule directly to the records, without
 * the index. Matches compares the records with the copies that Build kept; the usable flags are
 * not among them.
 */
#include "pelloran/engine/frameindex.h"

namespace {

const int32_t NONE = INT32_MAX;

bool IsCommandType(uint32_t type)
{
    return type == FRAME_G || type == FRAME_S || type == FRAME_E;
}

// A channel that can take frames at all: usable, receiving, of a type that reception knows.
bool Receives(const ChannelRecord& c, uint8_t usable)
{
    return usable && c.direction == CHANNEL_RECV && c.frameType <= FRAME_E;
}

bool IdMatches(const ChannelRecord& c, uint32_t id)
{
    return c.nodeAddressed == 1 ? (id & c.frameIdMask) == c.frameId : id == c.frameId;
}

}  // namespace

bool CFrameIndex::Takes(const ChannelRecord& c, uint8_t usable, uint32_t id, uint8_t d0)
{
    return Receives(c, usable) && IdMatches(c, id) && (!IsCommandType(c.frameType) || d0 == c.command);
}

int CFrameIndex::Scan(const ChannelRecord* channels, const uint8_t* usable, uint32_t count, uint32_t id, uint8_t d0)
{
    for (uint32_t i = 0; i < count; ++i)
        if (Takes(channels[i], usable[i], id, d0))
            return (int)i;
    return -1;
}

// Bits 0 to 31 hold the identifier, 32 to 40 the command, and the mask class starts at 41. The
// command needs nine bits because kAnyCommand is 0x100, a value no data byte can have. Class 1,
// command 5 and identifier 0x123 give 0x8000020500000123.
uint64_t CFrameIndex::Key(uint32_t maskClass, uint32_t maskedId, uint32_t command)
{
    // The top bit keeps every key apart from an empty slot's 0.
    return 1ull << 63 | (uint64_t)maskClass << 41 | (uint64_t)command << 32 | maskedId;
}

static uint32_t Hash(uint64_t key)
{
    return (uint32_t)((key * 0x9E3779B97F4A7C15ull) >> 32);
}

void CFrameIndex::Insert(uint64_t key, int32_t channel)
{
    for (uint32_t h = Hash(key) & slotMask;; h = (h + 1) & slotMask) {
        if (slots[h].key == key)
            return;  // an earlier channel of the table keeps the key
        if (slots[h].key == 0) {
            slots[h].key = key;
            slots[h].channel = channel;
            return;
        }
    }
}

int32_t CFrameIndex::Probe(uint64_t key) const
{
    for (uint32_t h = Hash(key) & slotMask;; h = (h + 1) & slotMask) {
        if (slots[h].key == key)
            return slots[h].channel;
        if (slots[h].key == 0)
            return NONE;
    }
}

void CFrameIndex::Clear()
{
    classes.clear();
    slots.clear();
    slotMask = 0;
    builtFrom.clear();
}

void CFrameIndex::Build(const ChannelRecord* channels, const uint8_t* usable, uint32_t count)
{
    Clear();
    if (!channels || !usable)
        count = 0;
    builtFrom.resize(count);
    uint32_t size = 16;
    // At least half of the slots stay empty: 9 channels get 32 slots. Insert and Probe rely on
    // this, since their loops end only at the wanted key or at an empty slot.
    while (size < 2 * count)
        size *= 2;
    slots.assign(size, Slot{0, NONE});
    slotMask = size - 1;
    for (uint32_t i = 0; i < count; ++i) {
        const ChannelRecord& c = channels[i];
        // Copied before the Receives test, so that Matches also notices a channel that did not
        // receive at build time and has changed since.
        builtFrom[i] = {c.frameId, c.frameIdMask, c.direction, c.frameType, c.command, c.nodeAddressed};
        if (!Receives(c, usable[i]))
            continue;
        uint32_t mask = c.nodeAddressed == 1 ? c.frameIdMask : 0xFFFFFFFFu;
        uint32_t k = 0;
        while (k < classes.size() && classes[k].mask != mask)
            ++k;
        if (k == classes.size())
            classes.push_back({mask, i});  // found in table order, so ordered by first channel
        Insert(Key(k, c.frameId, IsCommandType(c.frameType) ? c.command : (uint32_t)kAnyCommand), (int32_t)i);
    }
}

int CFrameIndex::Find(uint32_t id, uint8_t d0) const
{
    int32_t best = NONE;
    // The classes are ordered by first channel, so once that index is not below `best`, no later
    // class can win. After Clear there is no class, and the empty slot table is not touched.
    for (uint32_t k = 0; k < classes.size() && (int32_t)classes[k].firstChannel < best; ++k) {
        uint32_t masked = id & classes[k].mask;
        int32_t byCommand = Probe(Key(k, masked, d0));
        // Both probes are needed because an N channel and a G channel may share an identifier.
        // With the N channel at 3 and the matching G channel at 1, the result is 1.
        int32_t any = Probe(Key(k, masked, kAnyCommand));
        if (byCommand < best)
            best = byCommand;
        if (any < best)
            best = any;
    }
    return best == NONE ? -1 : best;
}

bool CFrameIndex::Matches(const ChannelRecord* channels, uint32_t count) const
{
    if (count != builtFrom.size())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const ChannelRecord& c = channels[i];
        const Fields& f = builtFrom[i];
        if (c.frameId != f.frameId || c.frameIdMask != f.frameIdMask || c.direction != f.direction ||
            c.frameType != f.frameType || c.command != f.command || c.nodeAddressed != f.nodeAddressed)
            return false;
    }
    return true;
}
