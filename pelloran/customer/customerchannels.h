#pragma once
// CCustomerChannels: the small reads and writes the layout-2 and layout-4 commands make in the device
// window's channel table, by exact channel and signal names: send-enable bytes of every channel of a name,
// the first signal of a name inside one channel, a command byte or a whole value stored in place, and the
// byte length and data bytes of a text signal, checked against the data area. The caller holds the
// engine's lock (a replay writes the table on another thread). Window-free.
#include <cstdint>
#include <string>

#include "pelloran/engine/channeltable.h"

class CChannelManager;

class CCustomerChannels {
public:
    // Sets the send-enable byte of every channel record with that name; the number of records set.
    static int SetSendEnable(CChannelManager* engine, const char* channel, uint8_t flag);
    // The first signal named `signal` among the signals of channel record `channel` (null when none, or
    // when the channel's signal range does not lie in the table).
    static SignalRecord* SignalOf(CChannelManager* engine, uint32_t channel, const char* signal);
    // For every channel record named `channel`: its signal `signal` gets `value` in its low byte. The
    // number of signals written.
    static int WriteByte(CChannelManager* engine, const char* channel, const char* signal, uint8_t value);
    // Stores the low byte of a signal's value, keeping the upper bytes.
    static void StoreLowByte(SignalRecord& signal, uint8_t value);
    // (last bit - first bit + 1) / 8 of a text or byte-array signal; 0 for a reversed range.
    static uint32_t ByteLength(const SignalRecord& signal);
    // The bytes of a STR or PCHAR signal: at most `limit` of its own bytes, inside the data area; empty
    // for any other type.
    static std::string TextBytes(CChannelManager* engine, const SignalRecord& signal, uint32_t limit);
};
