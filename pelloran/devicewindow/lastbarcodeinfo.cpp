/*
 * Converts the last bar code record between its fields and a fixed binary layout: the code text,
 * then two halves of the same shape. Load and Save add the file access around Parse and Serialize,
 * and both directions use the same offset tables, so a change there moves reading and writing
 * together.
 */
#include "pelloran/devicewindow/lastbarcodeinfo.h"

#include <cstdio>
#include <cstring>

#include "pelloran/devicewindow/recordfolder.h"

const char* const LastBarcodeInfo::kFile = "LastBarcodeInfo.bin";

namespace {

// Offsets of the parsed and the device half: date, serial, battery, supplier.
const size_t kParsedAt[4] = {50, 80, 84, 104};
// Each offset is 64 above its parsed counterpart; the last field ends at byte 178.
const size_t kDeviceAt[4] = {114, 144, 148, 168};
const size_t kFieldSize[4] = {30, 4, 20, 10};

std::string TextAt(const uint8_t* data, size_t at, size_t size)
{
    size_t n = 0;
    while (n < size - 1 && data[at + n])
        ++n;
    return std::string((const char*)data + at, n);
}

// Cuts the text to size - 1 bytes and writes no terminator, so the buffer has to be zeroed
// beforehand, as Serialize does.
void PutText(uint8_t* out, size_t at, size_t size, const std::string& text)
{
    memcpy(out + at, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

void ParseHalf(const uint8_t* d, const size_t at[4], LastBarcodeInfo::PackData& p)
{
    p.Date = TextAt(d, at[0], kFieldSize[0]);
    // Low byte first whatever the host's order: 02 01 00 00 reads as 258.
    p.Serial = (int32_t)((uint32_t)d[at[1]] | (uint32_t)d[at[1] + 1] << 8 | (uint32_t)d[at[1] + 2] << 16 |
                         (uint32_t)d[at[1] + 3] << 24);
    p.Battery = TextAt(d, at[2], kFieldSize[2]);
    p.Supplier = TextAt(d, at[3], kFieldSize[3]);
}

void PutHalf(uint8_t* out, const size_t at[4], const LastBarcodeInfo::PackData& p)
{
    PutText(out, at[0], kFieldSize[0], p.Date);
    const uint32_t s = (uint32_t)p.Serial;
    for (int b = 0; b < 4; ++b)
        out[at[1] + b] = (uint8_t)(s >> (8 * b));
    PutText(out, at[2], kFieldSize[2], p.Battery);
    PutText(out, at[3], kFieldSize[3], p.Supplier);
}

}  // namespace

void LastBarcodeInfo::Parse(const uint8_t* data, size_t size)
{
    // The zero filling makes short data readable: from 60 bytes come the whole code and at most 10
    // characters of the first date, and the other fields are empty or 0.
    uint8_t d[kSize] = {};
    memcpy(d, data, size < (size_t)kSize ? size : (size_t)kSize);
    Code = TextAt(d, 0, 50);
    ParseHalf(d, kParsedAt, Parsed);
    ParseHalf(d, kDeviceAt, Device);
}

void LastBarcodeInfo::Serialize(uint8_t out[kSize]) const
{
    memset(out, 0, kSize);
    PutText(out, 0, 50, Code);
    PutHalf(out, kParsedAt, Parsed);
    PutHalf(out, kDeviceAt, Device);
}

bool LastBarcodeInfo::Load(const std::string& path)
{
    *this = LastBarcodeInfo();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t data[kSize];
    const size_t n = fread(data, 1, sizeof data, f);
    fclose(f);
    Parse(data, n);
    return true;
}

bool LastBarcodeInfo::Save(const std::string& path) const
{
    uint8_t data[kSize];
    Serialize(data);
    return CRecordFolder::WriteWhole(path, data, sizeof data);
}
