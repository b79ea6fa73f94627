#include "pelloran/tools/upgradeframes.h"

#include <cstring>

namespace {

void StartSendFrame(uint32_t id, CanFrame& frame)
{
    frame.info = CANFRAME_INFO_SEND;
    SetSendFrameId(frame, id);
}

}  // namespace

void BuildUpgradeCommand(const UpgradeParameters& p, uint8_t address, uint8_t code, CanFrame& frame)
{
    StartSendFrame(p.CommandId(address), frame);
    frame.data[0] = code;
    frame.data[1] = p.DevNo;
    memcpy(frame.data + 2, p.ManuInfo, 4);
    frame.data[6] = (uint8_t)(p.HardVer >> 8);
    frame.data[7] = (uint8_t)p.HardVer;
}

uint32_t UpgradePacketOffset(uint32_t segment, uint16_t packet)
{
    return (segment * 65536u + packet - 2u) * UPGRADE_PACKET_BYTES;
}

uint8_t UpgradeProgress(uint32_t offset, uint32_t length)
{
    const uint32_t tenfold = offset * 10u;
    // Each step rounded to double as stored (the 32-bit build's x87 unit keeps more digits otherwise): 6 of
    // 12 bytes is 49, as the devices' tools have always shown it.
    volatile double divisor = (double)length * 0.1;
    volatile double percent = (double)tenfold / divisor;
    return (uint8_t)(int)percent;
}

UpgradeDataKind BuildUpgradeData(const UpgradeParameters& p, uint8_t address, uint32_t segment, uint16_t packet,
                                 FILE* file, uint32_t length, CanFrame& frame, uint8_t& progress)
{
    if (packet == 1 && segment == 0) {
        StartSendFrame(p.DataId(address), frame);
        frame.data[0] = 0;
        frame.data[1] = 1;
        frame.data[2] = (uint8_t)(length >> 24);
        frame.data[3] = (uint8_t)(length >> 16);
        frame.data[4] = (uint8_t)(length >> 8);
        frame.data[5] = (uint8_t)length;
        frame.data[6] = frame.data[7] = 0;
        return UPGRADE_DATA_HEADER;
    }
    const uint32_t offset = UpgradePacketOffset(segment, packet);
    // Nothing is built from a file that cannot be positioned: stale bytes must never reach the flash.
    if (!file || offset > 0x7FFFFFFFu || fseek(file, (long)offset, SEEK_SET) != 0)
        return UPGRADE_DATA_SEEK_FAILED;
    StartSendFrame(p.DataId(address), frame);
    frame.data[0] = (uint8_t)(packet >> 8);
    frame.data[1] = (uint8_t)packet;
    memset(frame.data + 2, 0, UPGRADE_PACKET_BYTES);
    if (offset >= length) {
        progress = 100;
        return UPGRADE_DATA_PAST_END;
    }
    size_t got = fread(frame.data + 2, 1, UPGRADE_PACKET_BYTES, file);
    (void)got;  // a short read at the end of the file leaves the rest zero
    progress = UpgradeProgress(offset, length);
    return UPGRADE_DATA_FILE;
}

uint32_t UpgradeFileLength(FILE* file)
{
    if (!file)
        return 0;
    const long position = ftell(file);
    if (fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = ftell(file);
    fseek(file, position < 0 ? 0 : position, SEEK_SET);
    return end < 0 ? 0 : (uint32_t)end;
}

bool ParseUpgradeAnswer(const UpgradeParameters& p, uint8_t address, const CanFrame& frame, uint8_t& status,
                        uint16_t& packet)
{
    if (GetRecvFrameId(frame) != p.AnswerId(address))
        return false;
    status = frame.data[0];
    packet = (uint16_t)(frame.data[3] << 8 | frame.data[4]);
    return true;
}
