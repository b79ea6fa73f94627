/*
 * Turns a raw byte stream into frames and frames back into bytes. Append collects input in a
 * buffer, and Scan searches it for start bytes, pushes complete frames into the ring and moves the
 * unfinished rest to the front, where the next Append continues. The two builders produce the same
 * layout for sending, and both directions share Crc32.
 */
#include "pelloran/sources/serialframescanner.h"

#include <cstring>

#include "pelloran/sources/framering.h"

void CSerialFrameScanner::Append(const uint8_t* bytes, size_t size)
{
    size_t room = kBufferSize - m_count;
    if (size > room)
        size = room;
    memcpy(m_buffer + m_count, bytes, size);
    m_count = (uint16_t)(m_count + size);
}

int CSerialFrameScanner::Scan(bool crc, CFrameRing& ring)
{
    const size_t length = crc ? kCrcFrameBytes : kFrameBytes;
    size_t p = 0;
    int pushed = 0;
    while (m_count - p >= length) {
        if (m_buffer[p] != CANFRAME_INFO_RECV) {
            p++;
            continue;
        }
        if (crc) {
            const uint8_t* c = m_buffer + p + kFrameBytes;
            uint32_t sent = (uint32_t)c[0] << 24 | (uint32_t)c[1] << 16 | (uint32_t)c[2] << 8 | c[3];
            if (Crc32(m_buffer + p, kFrameBytes) != sent) {
                // Moves on by one byte, not by a whole frame: 0x88 may also occur inside data, and
                // the real frame can then begin within these 17 bytes.
                p++;
                continue;
            }
        }
        CanFrame frame;
        memcpy(&frame, m_buffer + p, kFrameBytes);
        ring.PushFrame(&frame);
        pushed++;
        p += length;
    }
    if (p == 0)
        return pushed;  // fewer bytes than a frame: all stay
    // The rest is shorter than a frame; only its part from the first 0x88 on can still grow into
    // one.
    while (p < m_count && m_buffer[p] != CANFRAME_INFO_RECV)
        p++;
    memmove(m_buffer, m_buffer + p, m_count - p);
    m_count = (uint16_t)(m_count - p);
    return pushed;
}

uint32_t CSerialFrameScanner::Crc32(const uint8_t* bytes, size_t count)
{
    const uint32_t polynomial = 0x04C11DB7;
    uint32_t reg = 0xFFFFFFFF;
    for (size_t i = 0; i < count; i++) {
        uint32_t word = bytes[i];
        // All 32 bits of the word are shifted in, so each byte is preceded by 24 zero bits. The
        // usual byte-wise CRC-32 gives other values for the same data.
        for (uint32_t mask = 0x80000000u; mask; mask >>= 1) {
            if (reg & 0x80000000u)
                reg = (reg << 1) ^ polynomial;
            else
                reg <<= 1;
            if (word & mask)
                reg ^= polynomial;
        }
    }
    return reg;
}

size_t CSerialFrameScanner::BuildWireFrame(const CanFrame& record, bool crc, uint8_t out[kCrcFrameBytes])
{
    // Works on a copy, so the caller's record keeps its little-endian identifier.
    CanFrame wire = record;
    SetRecvFrameId(wire, GetSendFrameId(record));
    return BuildWireFrameFromRecord(wire, crc, out);
}

size_t CSerialFrameScanner::BuildWireFrameFromRecord(const CanFrame& record, bool crc, uint8_t out[kCrcFrameBytes])
{
    out[0] = CANFRAME_INFO_RECV;
    memcpy(out + 1, record.id, 4);
    memcpy(out + 5, record.data, 8);
    if (!crc)
        return kFrameBytes;
    uint32_t c = Crc32(out, kFrameBytes);
    out[13] = (uint8_t)(c >> 24);
    out[14] = (uint8_t)(c >> 16);
    out[15] = (uint8_t)(c >> 8);
    out[16] = (uint8_t)c;
    return kCrcFrameBytes;
}
