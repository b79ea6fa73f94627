#pragma once
// Serial frames (SerialWireFrame): 0x88, the identifier big-endian, 8 data bytes and, with EN_CRC, a
// big-endian CRC-32 of those 13 bytes; nothing between frames. The scanner keeps the bytes read from the
// port (SerialScanBuffer) and pushes every frame it finds into the launcher's ring.
#include <cstddef>
#include <cstdint>

#include "pelloran/engine/canframe.h"

class CFrameRing;

class CSerialFrameScanner {
public:
    enum { kBufferSize = 6000, kFrameBytes = 13, kCrcFrameBytes = 17, kReadSize = 1024 };

    CSerialFrameScanner() : m_count(0) {}

    // Appends bytes read from the port (what does not fit the buffer is dropped; after each scan at most
    // 16 bytes stay, so a read of 1024 bytes always fits).
    void Append(const uint8_t* bytes, size_t size);
    // The scan: frames of 13 (17 with `crc`) bytes that start with 0x88 go into the ring; bytes before a
    // frame are skipped, with `crc` a frame whose CRC does not match is skipped one byte at a time. What
    // may still begin a frame stays for the next scan. Returns the number of frames pushed.
    int Scan(bool crc, CFrameRing& ring);
    uint16_t Count() const { return m_count; }
    const uint8_t* Bytes() const { return m_buffer; }

    // CRC-32, polynomial 0x04C11DB7, initial 0xFFFFFFFF, no reflection, no final XOR, each byte taken
    // as one 32-bit word: "abc" gives 0x9C518B2C, no bytes 0xFFFFFFFF.
    static uint32_t Crc32(const uint8_t* bytes, size_t count);
    // The wire frame of a GlobalSendRing record (identifier little-endian in the record): 0x88, the
    // identifier big-endian, the data, the CRC with `crc`. Returns its length, 13 or 17.
    static size_t BuildWireFrame(const CanFrame& sendRecord, bool crc, uint8_t out[kCrcFrameBytes]);
    // The wire frame of a record that already carries its identifier big-endian (a received record, the
    // frame of a TaggedCanFrame): its bytes with the information byte forced to 0x88, the CRC with `crc`.
    static size_t BuildWireFrameFromRecord(const CanFrame& record, bool crc, uint8_t out[kCrcFrameBytes]);

private:
    uint8_t m_buffer[kBufferSize];
    uint16_t m_count;
};
