#pragma once
// The frames of the firmware upgrade: command frames (0x5A request, 0x05 end) and data frames built for
// GlobalSendRing (identifier little-endian, information byte 0x28), answers read from the launcher's receive
// ring (identifier big-endian). Identifiers are 0x18PPSSAA with PF and PS from the upgrade parameters.
//
// Packets are numbered in segments of 65536: packet 1 of segment 0 is the header (the file length), packet
// p of segment s carries the six file bytes at (s × 65536 + p − 2) × 6; bytes past the end are zero.
#include <cstdint>
#include <cstdio>

#include "pelloran/engine/canframe.h"
#include "pelloran/tools/upgradeparameters.h"

enum { UPGRADE_REQUEST = 0x5A, UPGRADE_END = 0x05, UPGRADE_PACKET_BYTES = 6 };

void BuildUpgradeCommand(const UpgradeParameters& p, uint8_t address, uint8_t code, CanFrame& frame);

// The byte offset of packet `packet` of segment `segment` (32-bit unsigned arithmetic).
uint32_t UpgradePacketOffset(uint32_t segment, uint16_t packet);
// Percent sent at `offset`: (offset × 10 as a 32-bit product) ÷ (length × 0.1) in double, truncated.
uint8_t UpgradeProgress(uint32_t offset, uint32_t length);

enum UpgradeDataKind {
    UPGRADE_DATA_HEADER,       // packet 1 of segment 0
    UPGRADE_DATA_FILE,         // six bytes of the file (a short read at its end padded with zeros)
    UPGRADE_DATA_PAST_END,     // at or beyond the end: six zero bytes, progress 100
    UPGRADE_DATA_SEEK_FAILED   // the file could not be positioned: nothing to send
};

// The data frame of packet `packet` of segment `segment` of `file` (`length` bytes). Packet 0 of segment 0
// is never built: the caller turns it into the header first. Sets `progress` for file and past-end packets.
UpgradeDataKind BuildUpgradeData(const UpgradeParameters& p, uint8_t address, uint32_t segment, uint16_t packet,
                                 FILE* file, uint32_t length, CanFrame& frame, uint8_t& progress);

// The length of an open file (its position is kept); 0 when it cannot be told.
uint32_t UpgradeFileLength(FILE* file);

// An answer frame of the device at `address`: false unless its identifier is the answer identifier. Status
// in data byte 0, requested packet in bytes 3 and 4.
bool ParseUpgradeAnswer(const UpgradeParameters& p, uint8_t address, const CanFrame& frame, uint8_t& status,
                        uint16_t& packet);
