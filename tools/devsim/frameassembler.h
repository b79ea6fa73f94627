#pragma once
// Gathers the frames of one channel that the program sends (G, S, N or E) into its payload.
#include <cstdint>
#include <vector>

#include "tools/devsim/channelconfig.h"

class CFrameAssembler {
public:
    enum Result {
        NOT_MINE,       // another command (G, S, E)
        BAD_CHECKSUM,   // G or S frame whose d7 is not the sum; dropped
        OUT_OF_RANGE,   // frame number beyond the payload; dropped
        REPEAT,         // this frame number was already stored
        STORED,         // more frames to come
        COMPLETE,       // Payload() holds the whole transfer
    };

    explicit CFrameAssembler(const ConfigChannel& channel);
    Result Feed(const uint8_t d[8]);
    const std::vector<uint8_t>& Payload() const { return m_payload; }

private:
    void Restart();
    Result Store(uint32_t number, const uint8_t* bytes, uint32_t width);

    const ConfigChannel& m_channel;
    std::vector<uint8_t> m_payload;
    std::vector<bool> m_received;
    uint32_t m_receivedCount = 0;
    uint32_t m_page = 0;       // E: pages of 256 frames
    int m_lastIndex = -1;      // E: d1 of the previous frame
};
