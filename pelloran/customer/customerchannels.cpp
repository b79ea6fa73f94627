/*
 * Finds channels and signals by name in the engine's table and changes or reads them in place.
 * WriteByte walks the channels, lets SignalOf pick the signal inside each match and StoreLowByte
 * change it; TextBytes sizes its read with ByteLength. A null engine gives zero, null or an empty
 * string.
 */
#include "pelloran/customer/customerchannels.h"

#include <cstring>

#include "pelloran/engine/channelmanager.h"

int CCustomerChannels::SetSendEnable(CChannelManager* engine, const char* channel, uint8_t flag)
{
    int set = 0;
    for (uint32_t c = 0; engine && c < engine->channelCount; ++c) {
        // The bound is the size of the name field, so a name that fills it without a terminator is
        // still compared within the field.
        if (strncmp(engine->channels[c].name, channel, sizeof engine->channels[c].name) == 0) {
            engine->channels[c].sendEnable = flag;
            ++set;
        }
    }
    return set;
}

SignalRecord* CCustomerChannels::SignalOf(CChannelManager* engine, uint32_t channel, const char* signal)
{
    uint32_t first = 0, count = 0;
    if (!engine || !engine->GetSignalRange(channel, &first, &count))
        return nullptr;
    for (uint32_t i = first; i < first + count; ++i)
        if (strncmp(engine->signals[i].name, signal, sizeof engine->signals[i].name) == 0)
            return &engine->signals[i];
    return nullptr;
}

int CCustomerChannels::WriteByte(CChannelManager* engine, const char* channel, const char* signal, uint8_t value)
{
    int written = 0;
    for (uint32_t c = 0; engine && c < engine->channelCount; ++c) {
        if (strncmp(engine->channels[c].name, channel, sizeof engine->channels[c].name) != 0)
            continue;
        if (SignalRecord* s = SignalOf(engine, c, signal)) {
            StoreLowByte(*s, value);
            ++written;
        }
    }
    return written;
}

void CCustomerChannels::StoreLowByte(SignalRecord& signal, uint8_t value)
{
    // For example, 0x12345678 with value 0xAB becomes 0x123456AB.
    signal.value = (signal.value & 0xFFFFFF00u) | value;
}

uint32_t CCustomerChannels::ByteLength(const SignalRecord& signal)
{
    // Bits 0 to 63 give 64 / 8 = 8 bytes; bits 0 to 11 give 12 / 8 = 1, as a partial byte is
    // dropped.
    return signal.lastBit >= signal.firstBit ? (signal.lastBit - signal.firstBit + 1) / 8 : 0;
}

std::string CCustomerChannels::TextBytes(CChannelManager* engine, const SignalRecord& signal, uint32_t limit)
{
    if (!engine || (signal.dataType != DATATYPE_STR && signal.dataType != DATATYPE_PCHAR))
        return std::string();
    uint32_t n = ByteLength(signal);
    if (n > limit)
        n = limit;
    const uint8_t* bytes = engine->SignalData(signal, n);
    // SignalData may return null, which must not reach the string constructor.
    return bytes ? std::string((const char*)bytes, n) : std::string();
}
