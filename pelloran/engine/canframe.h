#pragma once
// The 13-byte frame record that every frame ring of the program carries.
//
// Received records carry info 0x88 and the identifier most significant byte first; records built for
// sending carry info 0x28 and the identifier as a little-endian 32-bit word (the send path reads it so).
#include <cstdint>

struct CanFrame {
    uint8_t info;     // frame information byte
    uint8_t id[4];    // 29-bit identifier, byte order by ring (above)
    uint8_t data[8];  // always 8 data bytes; no length is kept
};
static_assert(sizeof(CanFrame) == 13, "CanFrame is a 13-byte record");

enum {
    CANFRAME_INFO_RECV = 0x88,  // extended identifier, 8 data bytes
    CANFRAME_INFO_SEND = 0x28   // length 8, bit 0x20 set
};

// Identifier of a received record (big-endian).
inline uint32_t GetRecvFrameId(const CanFrame& f)
{
    return (uint32_t)f.id[0] << 24 | (uint32_t)f.id[1] << 16 | (uint32_t)f.id[2] << 8 | f.id[3];
}

inline void SetRecvFrameId(CanFrame& f, uint32_t id)
{
    f.id[0] = (uint8_t)(id >> 24);
    f.id[1] = (uint8_t)(id >> 16);
    f.id[2] = (uint8_t)(id >> 8);
    f.id[3] = (uint8_t)id;
}

// Identifier of a record built for sending (little-endian).
inline uint32_t GetSendFrameId(const CanFrame& f)
{
    return (uint32_t)f.id[3] << 24 | (uint32_t)f.id[2] << 16 | (uint32_t)f.id[1] << 8 | f.id[0];
}

inline void SetSendFrameId(CanFrame& f, uint32_t id)
{
    f.id[0] = (uint8_t)id;
    f.id[1] = (uint8_t)(id >> 8);
    f.id[2] = (uint8_t)(id >> 16);
    f.id[3] = (uint8_t)(id >> 24);
}
