/*
 * Packs status requests and SOC write-backs into frames and unpacks the answers. Both builders
 * fill bytes 0 to 6 and then let Finish add the identifier and checksum.
 */
#include "pelloran/tools/soceparaframes.h"

namespace {

// Must run after the seven data bytes are set, because byte 7 is summed from them.
void Finish(uint32_t id, CanFrame& frame)
{
    frame.info = CANFRAME_INFO_SEND;
    SetSendFrameId(frame, id);
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += frame.data[i];
    frame.data[7] = (uint8_t)sum;
}

}  // namespace

void BuildStatusRequest(uint8_t address, uint8_t code, CanFrame& frame)
{
    const uint8_t data[7] = {0xFE, code, 0xFF, 0xFF, 0x02, 0x00, 0x00};
    for (int i = 0; i < 7; ++i)
        frame.data[i] = data[i];
    Finish(SOCEPARA_REQUEST_BASE | address, frame);
}

void BuildSocWriteFrame(uint8_t address, uint8_t index, const SocInfo& soc, CanFrame& frame)
{
    frame.data[0] = SOCEPARA_SOC;
    frame.data[1] = 0;
    frame.data[2] = index;
    // Soc 0x0321 with Qmax 0x00012345 sends 03 21 00 01 under index 0 and 23 45 00 00 under index
    // 1.
    if (index == 0) {
        frame.data[3] = (uint8_t)(soc.Soc >> 8);
        frame.data[4] = (uint8_t)soc.Soc;
        frame.data[5] = (uint8_t)(soc.Qmax >> 24);
        frame.data[6] = (uint8_t)(soc.Qmax >> 16);
    } else {
        frame.data[3] = (uint8_t)(soc.Qmax >> 8);
        frame.data[4] = (uint8_t)soc.Qmax;
        frame.data[5] = frame.data[6] = 0;
    }
    Finish(SOCEPARA_REQUEST_BASE | address, frame);
}

bool ParseSocEparaAnswer(uint8_t address, const CanFrame& frame, uint8_t& code, uint16_t& index, uint32_t& value)
{
    // The outputs are left unassigned on a mismatch, so callers may read them only after true.
    if (GetRecvFrameId(frame) != (SOCEPARA_ANSWER_BASE | address))
        return false;
    code = frame.data[0];
    index = (uint16_t)(frame.data[1] << 8 | frame.data[2]);
    value = (uint32_t)frame.data[3] << 24 | (uint32_t)frame.data[4] << 16 | (uint32_t)frame.data[5] << 8 |
            frame.data[6];
    return true;
}
