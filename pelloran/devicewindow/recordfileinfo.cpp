/*
 * Converts the record between its fields and a 12-byte image built byte by byte, so the file
 * depends neither on the machine's byte order nor on struct padding. Load hands what it read to
 * Parse; Save passes the image from Serialize to CRecordFolder::WriteWhole.
 */
#include "pelloran/devicewindow/recordfileinfo.h"

#include <cstdio>
#include <vector>

#include "pelloran/devicewindow/recordfolder.h"

bool RecordFileInfoRecord::Parse(const uint8_t* d, size_t size)
{
    if (!d || size < kSize)
        return false;
    // Lowest byte first: 2C 01 00 00 gives 0x012C = 300.
    RowCounter = (uint32_t)d[0] | (uint32_t)d[1] << 8 | (uint32_t)d[2] << 16 | (uint32_t)d[3] << 24;
    FileIndex = d[4];
    Address = d[5];
    Year = (uint16_t)(d[6] | d[7] << 8);
    Month = d[8];
    Day = d[9];
    return true;
}

void RecordFileInfoRecord::Serialize(uint8_t out[kSize]) const
{
    out[0] = (uint8_t)RowCounter;
    out[1] = (uint8_t)(RowCounter >> 8);
    out[2] = (uint8_t)(RowCounter >> 16);
    out[3] = (uint8_t)(RowCounter >> 24);
    out[4] = FileIndex;
    out[5] = Address;
    out[6] = (uint8_t)Year;
    out[7] = (uint8_t)(Year >> 8);
    out[8] = Month;
    out[9] = Day;
    out[10] = 0;
    out[11] = 0;
}

bool RecordFileInfoRecord::Load(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t data[kSize];
    const size_t n = fread(data, 1, sizeof data, f);
    fclose(f);
    // A short read needs no check of its own, as Parse refuses fewer than 12 bytes before it sets
    // a field.
    return Parse(data, n);
}

bool RecordFileInfoRecord::Save(const std::string& path) const
{
    uint8_t data[kSize];
    Serialize(data);
    return CRecordFolder::WriteWhole(path, data, sizeof data);
}
