/*
 * Converts the curve window's settings between a struct and a fixed byte image, value by value, so
 * the layout does not depend on the compiler's padding or the machine's byte order. Load reads a
 * file and passes it to Parse; Save passes Serialize's bytes on to be written.
 */
#include "pelloran/pages/chartparamsrecord.h"

#include <cstring>
#include <vector>

#include "pelloran/shell/settingsfile.h"

namespace {

uint64_t GetLe(const uint8_t* p, int width)
{
    uint64_t v = 0;
    // The lowest byte comes first: 0x10 0x27 gives 0x2710, which is 10000.
    for (int i = 0; i < width; ++i)
        v |= (uint64_t)p[i] << (8 * i);
    return v;
}

void PutLe(uint8_t* p, uint64_t v, int width)
{
    for (int i = 0; i < width; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

double GetDouble(const uint8_t* p)
{
    uint64_t bits = GetLe(p, 8);
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

void PutDouble(uint8_t* p, double v)
{
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    PutLe(p, bits, 8);
}

}  // namespace

bool ChartParamsRecord::Parse(const uint8_t* data, size_t size)
{
    // Tested before the first assignment, so a short record cannot leave the fields half updated.
    if (!data || size < kSize)
        return false;
    LeftMin = GetDouble(data);
    LeftMax = GetDouble(data + 8);
    RightMin = GetDouble(data + 16);
    RightMax = GetDouble(data + 24);
    LocationTime = (int32_t)(uint32_t)GetLe(data + 32, 4);
    SpanIndex = data[36];
    Reserved = data[37];
    Cycle = (uint16_t)GetLe(data + 38, 2);
    return true;
}

void ChartParamsRecord::Serialize(uint8_t out[kSize]) const
{
    // The offsets must stay equal to those in Parse, or saved settings come back in the wrong
    // fields.
    PutDouble(out, LeftMin);
    PutDouble(out + 8, LeftMax);
    PutDouble(out + 16, RightMin);
    PutDouble(out + 24, RightMax);
    PutLe(out + 32, (uint32_t)LocationTime, 4);
    out[36] = SpanIndex;
    out[37] = Reserved;
    PutLe(out + 38, Cycle, 2);
}

bool ChartParamsRecord::Load(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes, kSize))
        return false;
    return Parse(bytes.data(), bytes.size());
}

bool ChartParamsRecord::Save(const std::string& path) const
{
    uint8_t bytes[kSize];
    Serialize(bytes);
    return SettingsFile::WriteAtomic(path, bytes, sizeof bytes);
}
