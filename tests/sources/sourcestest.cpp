/*
 * Gives the tests frames that can be recognised after a trip through the launcher. NumberedFrame
 * stores a number with its complement, ReplayRecord packs such a frame behind a time, and NumberOf
 * recovers the number or reports damage. The recording row pops its ring into Frames and logs
 * GetTime() at refreshes, so order and timing can be compared.
 */
#include "tests/sources/sourcestest.h"

#include <cstdio>

namespace sourcestest {

CRecordingSystem::~CRecordingSystem()
{
    if (DeletedFlag)
        *DeletedFlag = 1;
}

void CRecordingSystem::ProcessFrames(uint32_t mode)
{
    if (mode == 1) {
        Drains++;
        if (!DrainOnProcess)
            return;
        CanFrame f;
        while (PopFrame(&f))
            Frames.push_back(f);
    } else if (mode == 2) {
        Refreshes++;
        RefreshTimes.push_back(GetTime());
    } else if (mode == 3) {
        RecordRows++;
    }
}

CanFrame NumberedFrame(uint32_t id, uint32_t number)
{
    CanFrame f;
    f.info = CANFRAME_INFO_RECV;
    SetRecvFrameId(f, id);
    for (int k = 0; k < 4; k++) {
        f.data[k] = (uint8_t)(number >> (24 - 8 * k));
        // Number 5 becomes 00 00 00 05 FF FF FF FA.
        f.data[4 + k] = (uint8_t)~f.data[k];
    }
    return f;
}

long long NumberOf(const CanFrame& f)
{
    for (int k = 0; k < 4; k++)
        if ((uint8_t)~f.data[k] != f.data[4 + k])
            return -1;
    // Widening the first byte before its shift keeps numbers from 0x80000000 up positive, apart
    // from the -1 for damage.
    return (long long)f.data[0] << 24 | f.data[1] << 16 | f.data[2] << 8 | f.data[3];
}

std::vector<uint8_t> ReplayRecord(uint32_t time, uint32_t id, uint32_t number)
{
    CanFrame f = NumberedFrame(id, number);
    std::vector<uint8_t> r(16);
    // The time is little-endian: 1000 gives E8 03 00 00.
    for (int k = 0; k < 4; k++)
        r[k] = (uint8_t)(time >> (8 * k));
    for (int k = 0; k < 4; k++)
        r[4 + k] = f.id[k];
    for (int k = 0; k < 8; k++)
        r[8 + k] = f.data[k];
    return r;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::string ReadText(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    // A missing file reads like an empty one.
    if (!f)
        return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    fclose(f);
    return text;
}

}  // namespace sourcestest
