#pragma once
// The device frame protocol, built from its byte tables: data frames of the five channel types, the
// request (FE) and the acknowledge (FF). Every frame has 8 data bytes d0..d7; "sum" is d0+..+d6 mod 256.
//   G  d0 command, d1 d2 frame number (big-endian), d3..d6 payload bytes 4n..4n+3, d7 sum
//   S  d0 command, d1..d6 payload bytes 0..5, d7 sum
//   N  d0..d7 payload bytes 0..7
//   M  d0..d7 payload bytes 8n..8n+7, d0 being the frame number
//   E  d0 command, d1 frame number mod 256, d2..d7 payload bytes 6n..6n+5
//   FE request      FE command FF FF 02 00 00 sum, on the request identifier
//   FF acknowledge  FF command count(hi) count(lo) 00 00 00 sum, on the request identifier
#include <cstdint>
#include <vector>

#include "tools/devsim/busframe.h"
#include "tools/devsim/channelconfig.h"

namespace framecodec {

uint8_t Sum(const uint8_t d[8]);

// Frames a complete transfer of the channel takes: G size/4, E size/6, M size/8, S and N 1.
uint32_t FrameCount(const ConfigChannel& c);

// The identifier the channel's frames carry for a device at `address`: the low byte is the address when
// the configured identifier ends in X (for SEND channels of type N the program keeps the identifier as
// configured, and so does the device).
uint32_t FrameIdentifier(const ConfigChannel& c, uint8_t address);
uint32_t RequestIdentifier(const ConfigChannel& c, uint8_t address);

// All data frames of one transfer of the payload (bufferSize bytes), in frame-number order.
std::vector<BusFrame> BuildDataFrames(const ConfigChannel& c, const std::vector<uint8_t>& payload, uint8_t address,
                                      uint8_t bus);
BusFrame BuildRequest(const ConfigChannel& c, uint8_t address, uint8_t bus);
BusFrame BuildAck(const ConfigChannel& c, uint8_t address, uint8_t bus);

// Whether the data bytes are a well-formed request or acknowledge for the channel.
bool IsRequestFor(const ConfigChannel& c, const uint8_t d[8]);
bool IsAckFor(const ConfigChannel& c, const uint8_t d[8]);

}  // namespace framecodec
