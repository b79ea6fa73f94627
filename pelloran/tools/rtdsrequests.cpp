/*
 * Turns the reader's calls into CAN frames and moves them one at a time from its own ring towards
 * the sender. The two Build functions depend on nothing but their arguments; the class adds the
 * device address and the queue.
 */
#include "pelloran/tools/rtdsrequests.h"

#include <cstring>

namespace {

CanFrame SendFrame(uint32_t id)
{
    // Zeroing first matters: bytes a command does not use go out as 0, and the stream checksum
    // reads bytes that nothing else sets.
    CanFrame f;
    memset(&f, 0, sizeof f);
    f.info = CANFRAME_INFO_SEND;
    SetSendFrameId(f, id);
    return f;
}

// Bits above 24 are dropped: 0x012345 is written as 01 23 45.
void Put24(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value >> 16);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value);
}

}  // namespace

CanFrame BuildRtdsRequest(uint32_t address, uint8_t command, uint8_t app, uint32_t first, uint32_t last)
{
    CanFrame f = SendFrame(RTDS_ID_REQUEST | (address & 0xFF));
    f.data[0] = command;
    switch (command) {
    case RTDS_SELECT_APP:
    case RTDS_INFO_1:
    case RTDS_INFO_2:
        f.data[1] = app;
        break;
    case RTDS_READ_ITEMS:
    case RTDS_READ_INDEX:
        f.data[1] = app;
        Put24(f.data + 2, first);
        Put24(f.data + 5, last);
        break;
    case RTDS_RESUME:
        f.data[1] = uint8_t(first);
        Put24(f.data + 2, last);
        break;
    default:
        break;
    }
    return f;
}

CanFrame BuildStreamCommand(uint32_t address, uint8_t sub, uint8_t a, uint8_t b, uint8_t c)
{
    CanFrame f = SendFrame(STREAM_ID_COMMAND | (address & 0xFF));
    f.data[0] = 1;
    f.data[1] = sub;
    f.data[2] = a;
    f.data[3] = b;
    f.data[4] = c;
    // Bytes 5 and 6 are still 0 here, so sub-command 2 with a, b, c of 5, 0, 0 gives 1 + 2 + 5 = 8
    // in byte 7.
    uint32_t sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += f.data[i];
    f.data[7] = uint8_t(sum);
    return f;
}

void CRtdsRequests::SendRtdsRequest(uint8_t command, uint8_t app, uint32_t first, uint32_t last)
{
    CanFrame f = BuildRtdsRequest(m_address, command, app, first, last);
    m_ring.Push(&f);
}

void CRtdsRequests::SendStreamCommand(uint8_t sub, uint8_t a, uint8_t b, uint8_t c)
{
    CanFrame f = BuildStreamCommand(m_address, sub, a, b, c);
    m_ring.Push(&f);
}

CanFrame* CRtdsRequests::PopRequestFrame(CanFrame* frame)
{
    return m_ring.Pop(frame);
}

CanFrame* CRtdsRequests::ForwardRequestFrame(CanFrame* frame, CCanBuffer& target)
{
    if (!m_ring.Pop(frame))
        return nullptr;
    target.Push(frame);
    return frame;
}
