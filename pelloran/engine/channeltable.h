#pragma once
// The channel table, byte by byte: it lies in a named shared block that a second process (SarnTest)
// maps by name, so these layouts are an inter-process format. Little-endian, no header:
//
//   channelCount x ChannelRecord | signalCount x SignalRecord | SignalDataArea (dataSize) | SharedControlBlock
//
// Both processes compute the counts from the same channel configuration file.
#include <cstddef>
#include <cstdint>

enum ChannelDirection { CHANNEL_RECV = 0, CHANNEL_SEND = 1 };

enum ChannelFrameType { FRAME_G = 0, FRAME_S = 1, FRAME_N = 2, FRAME_M = 3, FRAME_E = 4 };

enum { BYTE_ORDER_L = 1, BYTE_ORDER_B = 0 };  // byteOrder: 1 means first byte least significant

enum SignalDataType {
    DATATYPE_STR = 0,
    DATATYPE_UINT8 = 1,
    DATATYPE_INT8 = 2,
    DATATYPE_UINT16 = 3,
    DATATYPE_INT16 = 4,
    DATATYPE_UINT32 = 5,
    DATATYPE_INT32 = 6,
    DATATYPE_PCHAR = 7,
    DATATYPE_NONE = 8  // "not found" answer of CCommonFunc::GetSignalType
};

struct ChannelRecord {
    char name[50];               // NUL-terminated; channels are found by exact comparison
    uint8_t reserved50[2];
    int32_t direction;           // CHANNEL_RECV or CHANNEL_SEND
    uint32_t periodMs;           // SEND: send period (0 never). RECV: request period (2: never requested)
    uint32_t frameType;          // ChannelFrameType
    uint32_t byteOrder;          // BYTE_ORDER_L, anything else B
    uint8_t command;             // command byte of G, S, E frames, of requests and acknowledges
    uint8_t sendEnable;          // 1: sent (SEND) or requested (RECV); set by pages and SarnTest
    uint8_t reserved70[2];
    uint32_t frameId;            // digits given as X are 0
    uint32_t frameIdMask;        // all ones except the X nibbles
    uint8_t nodeAddressed;       // 1: match under the mask, node address in the low byte when sending
    uint8_t reserved81[3];
    uint32_t requestId;          // identifier of request and acknowledge frames
    uint32_t requestIdMask;
    uint8_t requestNodeAddressed;
    uint8_t reserved93[3];
    uint8_t tab;                 // tab page that lists the channel
    uint8_t list;                // list on that page
    uint8_t reserved98[2];
    int32_t rows;                // height of that list in rows
    uint32_t firstSignal;        // index of the first SignalRecord
    uint32_t lastSignal;         // index of the last one, inclusive (firstSignal - 1 for no signal)
    uint32_t lastSendTick;       // millisecond tick of the last request or send
    uint8_t reserved116;
    uint8_t valid;               // 1 after a complete reception, 0 after a time-out or invalidation
    uint8_t reserved118[2];
};

struct SignalRecord {
    char name[50];               // NUL-terminated; found by exact comparison
    char displayFormat[50];      // "HEX"/"hex", "BIN"/"bin", "H:M:S-Y/M/D"/"h:m:s-y/m/d", else decimal
    uint32_t firstBit;           // in the channel's frame buffer: byte firstBit / 8, bit firstBit % 8 from the LSB
    uint32_t lastBit;            // inclusive
    uint32_t dataType;           // SignalDataType
    double offset;               // physical = raw x factor + offset
    double factor;
    uint32_t value;              // raw value in its low 1, 2 or 4 bytes; STR and PCHAR: offset in the data area
    uint32_t valid;              // 1 after decoding or encoding, 0 after a time-out or invalidation
    uint16_t saveFlag;           // 1: the signal is recorded
    char typeName[22];           // value-text table of the signal; empty for none
};

struct SharedControlBlock {
    uint8_t sendNow;             // 1: the next send pass treats every due test as passed, then clears it
    uint8_t reserved[257];
};

static_assert(sizeof(ChannelRecord) == 120, "ChannelRecord is 120 bytes");
static_assert(sizeof(SignalRecord) == 160, "SignalRecord is 160 bytes");
static_assert(sizeof(SharedControlBlock) == 258, "SharedControlBlock is 258 bytes");
static_assert(offsetof(ChannelRecord, direction) == 52 && offsetof(ChannelRecord, periodMs) == 56 &&
                  offsetof(ChannelRecord, frameType) == 60 && offsetof(ChannelRecord, byteOrder) == 64 &&
                  offsetof(ChannelRecord, command) == 68 && offsetof(ChannelRecord, sendEnable) == 69 &&
                  offsetof(ChannelRecord, frameId) == 72 && offsetof(ChannelRecord, frameIdMask) == 76 &&
                  offsetof(ChannelRecord, nodeAddressed) == 80 && offsetof(ChannelRecord, requestId) == 84 &&
                  offsetof(ChannelRecord, requestIdMask) == 88 &&
                  offsetof(ChannelRecord, requestNodeAddressed) == 92 && offsetof(ChannelRecord, tab) == 96 &&
                  offsetof(ChannelRecord, list) == 97 && offsetof(ChannelRecord, rows) == 100 &&
                  offsetof(ChannelRecord, firstSignal) == 104 && offsetof(ChannelRecord, lastSignal) == 108 &&
                  offsetof(ChannelRecord, lastSendTick) == 112 && offsetof(ChannelRecord, valid) == 117,
              "ChannelRecord field offsets");
static_assert(offsetof(SignalRecord, displayFormat) == 50 && offsetof(SignalRecord, firstBit) == 100 &&
                  offsetof(SignalRecord, lastBit) == 104 && offsetof(SignalRecord, dataType) == 108 &&
                  offsetof(SignalRecord, offset) == 112 && offsetof(SignalRecord, factor) == 120 &&
                  offsetof(SignalRecord, value) == 128 && offsetof(SignalRecord, valid) == 132 &&
                  offsetof(SignalRecord, saveFlag) == 136 && offsetof(SignalRecord, typeName) == 138,
              "SignalRecord field offsets");

// Where the parts of the block lie, from the three sizes of the configuration.
struct SharedChannelTable {
    static uint64_t SignalsOffset(uint32_t channelCount) { return (uint64_t)channelCount * sizeof(ChannelRecord); }
    static uint64_t DataAreaOffset(uint32_t channelCount, uint32_t signalCount)
    {
        return SignalsOffset(channelCount) + (uint64_t)signalCount * sizeof(SignalRecord);
    }
    static uint64_t ControlBlockOffset(uint32_t channelCount, uint32_t signalCount, uint32_t dataSize)
    {
        return DataAreaOffset(channelCount, signalCount) + dataSize;
    }
    static uint64_t Size(uint32_t channelCount, uint32_t signalCount, uint32_t dataSize)
    {
        return ControlBlockOffset(channelCount, signalCount, dataSize) + sizeof(SharedControlBlock);
    }
};

// Exact comparison of a name field of `size` bytes with a NUL-terminated text. A field that holds no NUL
// (a damaged table) is compared over its whole size, never beyond.
inline bool NameFieldEquals(const char* field, size_t size, const char* text)
{
    for (size_t i = 0; i < size; ++i) {
        if (field[i] != text[i])
            return false;
        if (field[i] == 0)
            return true;
    }
    return text[size] == 0;
}

// Bytes of an STR or PCHAR value that the table reserves: ceil(length / 8); 0 for no length.
inline uint32_t SignalByteCount(int64_t lengthBits)
{
    return lengthBits > 0 ? (uint32_t)((lengthBits + 7) / 8) : 0;
}

// Size of a channel's frame buffer from the total bit count of its signals and its frame type.
inline uint64_t FrameBufferSize(uint32_t frameType, uint64_t bits)
{
    switch (frameType) {
    case FRAME_G: return (bits + 31) / 32 * 4;
    case FRAME_S:
    case FRAME_E: return (bits + 47) / 48 * 6;
    case FRAME_M: return (bits + 63) / 64 * 8;
    default: return 8;
    }
}

enum {
    MAX_CHANNELS = 500,          // channels a configuration may declare
    MAX_SEQUENCE_FRAMES = 1024   // frames of one G or E sequence (the received-frame map)
};
