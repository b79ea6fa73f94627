#pragma once
// The frames of the SOC and Epara save and restore around an upgrade: status requests (0x75 Epara, 0x29
// SOC) and SOC write-backs go to 0x18F2FA00 | address, answers come from 0x18F2FB00 | address.
//
// Request: FE code FF FF 02 00 00 sum; write-back: 29 00 index, then SOC and Qmax bytes, sum. The sum is
// the low byte of data bytes 0 to 6, the rule of every request frame of the program.
#include <cstdint>

#include "pelloran/engine/canframe.h"

enum {
    SOCEPARA_REQUEST_BASE = 0x18F2FA00,
    SOCEPARA_ANSWER_BASE = 0x18F2FB00,
    SOCEPARA_EPARA = 0x75,
    SOCEPARA_SOC = 0x29,
    SOCEPARA_EPARA_COUNT = 13
};

struct SocInfo {
    uint16_t Soc = 0;
    uint32_t Qmax = 0;
};

void BuildStatusRequest(uint8_t address, uint8_t code, CanFrame& frame);
// Index 0: Soc and the upper half of Qmax; index 1: the lower half of Qmax.
void BuildSocWriteFrame(uint8_t address, uint8_t index, const SocInfo& soc, CanFrame& frame);

// An answer of the device at `address` (false for any other identifier): code (byte 0), index (bytes 1-2),
// and the four value bytes 3 to 6 as a big-endian word.
bool ParseSocEparaAnswer(uint8_t address, const CanFrame& frame, uint8_t& code, uint16_t& index, uint32_t& value);
