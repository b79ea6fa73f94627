/*
 * Converts between channel payloads and the 8-byte frames on the bus. BuildDataFrames takes its
 * frame count and identifier from the helpers above it, and the request and acknowledge are built
 * and recognised by matching pairs of functions. Nothing here keeps state; everything follows from
 * the channel, address and payload passed in.
 */
#include "tools/devsim/framecodec.h"

namespace framecodec {

uint8_t Sum(const uint8_t d[8])
{
    unsigned s = 0;
    // d7 is left out, so the result can be stored there or compared with it. The other bytes must
    // be final before the call.
    for (int i = 0; i < 7; i++)
        s += d[i];
    return (uint8_t)s;
}

uint32_t FrameCount(const ConfigChannel& c)
{
    // The division drops a remainder: 20 bytes make 5 G frames, but only 3 E frames.
    switch (c.frameType) {
    case FRAME_G: return c.bufferSize / 4;
    case FRAME_E: return c.bufferSize / 6;
    case FRAME_M: return c.bufferSize / 8;
    default: return 1;
    }
}

uint32_t FrameIdentifier(const ConfigChannel& c, uint8_t address)
{
    if (!c.nodeAddressed || (c.direction == DIR_SEND && c.frameType == FRAME_N))
        return c.frameId;
    // The address replaces the low byte: 0x12345600 with address 0x21 gives 0x12345621.
    return (c.frameId & 0xFFFFFF00u) | address;
}

uint32_t RequestIdentifier(const ConfigChannel& c, uint8_t address)
{
    // The request and acknowledge take the address when the frame identifier ends in X.
    return c.nodeAddressed ? (c.requestId & 0xFFFFFF00u) | address : c.requestId;
}

std::vector<BusFrame> BuildDataFrames(const ConfigChannel& c, const std::vector<uint8_t>& payload, uint8_t address,
                                      uint8_t bus)
{
    std::vector<BusFrame> frames;
    uint32_t id = FrameIdentifier(c, address);
    // Reading past the end gives 0, so a short payload is padded with zeros.
    auto at = [&payload](size_t i) -> uint8_t { return i < payload.size() ? payload[i] : 0; };
    uint32_t count = FrameCount(c);
    for (uint32_t n = 0; n < count; n++) {
        uint8_t d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        switch (c.frameType) {
        case FRAME_G:
            d[0] = c.command;
            // Frame 258 carries 01 02 here and payload bytes 1032 to 1035.
            d[1] = (uint8_t)(n >> 8);
            d[2] = (uint8_t)n;
            for (int k = 0; k < 4; k++)
                d[3 + k] = at(n * 4 + k);
            d[7] = Sum(d);
            break;
        case FRAME_S:
            d[0] = c.command;
            for (int k = 0; k < 6; k++)
                d[1 + k] = at(k);
            d[7] = Sum(d);
            break;
        case FRAME_E:
            d[0] = c.command;
            // Only the low byte fits, so frame 256 is sent as 0; CFrameAssembler takes a 0 after
            // 255 as the next page.
            d[1] = (uint8_t)n;
            for (int k = 0; k < 6; k++)
                d[2 + k] = at(n * 6 + k);
            break;
        case FRAME_M:
            for (int k = 0; k < 8; k++)
                d[k] = at(n * 8 + k);
            // This must follow the copy, and it replaces payload byte 8n, which is therefore not
            // transmitted.
            d[0] = (uint8_t)n;  // the receiver orders the frames by d0
            break;
        default:  // N
            for (int k = 0; k < 8; k++)
                d[k] = at(k);
            break;
        }
        frames.push_back(BusFrame::Extended(id, bus, d));
    }
    return frames;
}

BusFrame BuildRequest(const ConfigChannel& c, uint8_t address, uint8_t bus)
{
    uint8_t d[8] = {0xFE, c.command, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00};
    // For command 0x10 the bytes add up to 0x30E, so d7 becomes 0x0E.
    d[7] = Sum(d);
    return BusFrame::Extended(RequestIdentifier(c, address), bus, d);
}

BusFrame BuildAck(const ConfigChannel& c, uint8_t address, uint8_t bus)
{
    uint32_t count = FrameCount(c);
    // A count of 300 goes out as 01 2C.
    uint8_t d[8] = {0xFF, c.command, (uint8_t)(count >> 8), (uint8_t)count, 0, 0, 0, 0};
    d[7] = Sum(d);
    return BusFrame::Extended(RequestIdentifier(c, address), bus, d);
}

bool IsRequestFor(const ConfigChannel& c, const uint8_t d[8])
{
    return d[0] == 0xFE && d[1] == c.command && d[2] == 0xFF && d[3] == 0xFF && d[4] == 0x02 && d[5] == 0 &&
           d[6] == 0 && d[7] == Sum(d);
}

bool IsAckFor(const ConfigChannel& c, const uint8_t d[8])
{
    uint32_t count = FrameCount(c);
    // The count must equal the channel's full frame count, so an acknowledge for a different
    // number of frames is not accepted.
    return d[0] == 0xFF && d[1] == c.command && d[2] == (uint8_t)(count >> 8) && d[3] == (uint8_t)count &&
           d[4] == 0 && d[5] == 0 && d[6] == 0 && d[7] == Sum(d);
}

}  // namespace framecodec
