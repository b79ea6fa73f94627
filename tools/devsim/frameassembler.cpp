/*
 * Rebuilds a channel's payload from single frames. Feed checks a frame by the channel's type and
 * works out its number; Store copies its bytes into place and reports when every number has
 * arrived. Numbered frames may come in any order after frame 0, which begins a transfer.
 */
#include "tools/devsim/frameassembler.h"

#include <algorithm>
#include <cstring>

#include "tools/devsim/framecodec.h"

// Only a reference to the channel is kept, so the channel must outlive the assembler.
CFrameAssembler::CFrameAssembler(const ConfigChannel& channel) : m_channel(channel)
{
    Restart();
}

void CFrameAssembler::Restart()
{
    m_payload.assign(m_channel.bufferSize, 0);
    m_received.assign(framecodec::FrameCount(m_channel), false);
    m_receivedCount = 0;
    m_page = 0;
    m_lastIndex = -1;
}

CFrameAssembler::Result CFrameAssembler::Store(uint32_t number, const uint8_t* bytes, uint32_t width)
{
    if (number >= m_received.size())
        return OUT_OF_RANGE;
    if (m_received[number])
        return REPEAT;
    uint32_t at = number * width;
    for (uint32_t k = 0; k < width && at + k < m_payload.size(); k++)
        m_payload[at + k] = bytes[k];
    m_received[number] = true;
    if (++m_receivedCount < m_received.size())
        return STORED;
    // The payload is left in place for the caller to read, while the bookkeeping is reset for the
    // next transfer. Without the -1, a transfer ending at index 255 would make the next frame 0
    // look like a new page.
    m_receivedCount = 0;
    std::fill(m_received.begin(), m_received.end(), false);
    m_page = 0;
    m_lastIndex = -1;
    return COMPLETE;
}

CFrameAssembler::Result CFrameAssembler::Feed(const uint8_t d[8])
{
    switch (m_channel.frameType) {
    case FRAME_G: {
        if (d[0] != m_channel.command)
            return NOT_MINE;
        // The sum is checked before any restart, so a corrupt frame 0 does not discard a transfer
        // in progress.
        if (d[7] != framecodec::Sum(d))
            return BAD_CHECKSUM;
        uint32_t n = (uint32_t)d[1] << 8 | d[2];
        if (n == 0)
            Restart();  // frame 0 begins a new transfer
        return Store(n, d + 3, 4);
    }
    case FRAME_S:
        if (d[0] != m_channel.command)
            return NOT_MINE;
        if (d[7] != framecodec::Sum(d))
            return BAD_CHECKSUM;
        Restart();
        return Store(0, d + 1, 6);
    case FRAME_E: {
        if (d[0] != m_channel.command)
            return NOT_MINE;
        // d1 going from 255 to 0 gives page 1 and frame number 256; a 0 after any other index
        // starts over.
        if (d[1] == 0) {
            if (m_lastIndex == 255)
                m_page++;  // the frame after number 255 starts the next page of 256
            else
                Restart();
        }
        m_lastIndex = d[1];
        return Store(m_page * 256 + d[1], d + 2, 6);
    }
    case FRAME_N:
        Restart();
        return Store(0, d, 8);
    default:
        // The program never sends M channels.
        return NOT_MINE;
    }
}
