/*
 * Converts the three display flags to and from their 12-byte file form. Load and Save wrap Parse
 * and Serialize around SettingsFile, and GlobalPara hands out the one copy that callers share.
 */
#include "pelloran/shell/globalpararecord.h"

#include <vector>

#include "pelloran/shell/settingsfile.h"

namespace {

uint32_t GetU32(const uint8_t* p)
{
    // Each byte is widened before its shift, so the result does not depend on the machine's byte
    // order: 01 00 00 00 gives 1.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

}  // namespace

bool GlobalParaRecord::Parse(const uint8_t* data, size_t size)
{
    if (!data || size < kSize)
        return false;
    EnglishDisplay = GetU32(data);
    HideDateTime = GetU32(data + 4);
    DisableLauncherButtons = GetU32(data + 8);
    return true;
}

void GlobalParaRecord::Serialize(uint8_t out[kSize]) const
{
    PutU32(out, EnglishDisplay);
    PutU32(out + 4, HideDateTime);
    PutU32(out + 8, DisableLauncherButtons);
}

bool GlobalParaRecord::Load(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes, kSize))
        return false;
    return Parse(bytes.data(), bytes.size());
}

bool GlobalParaRecord::Save(const std::string& path) const
{
    uint8_t bytes[kSize];
    Serialize(bytes);
    return SettingsFile::WriteAtomic(path, bytes, sizeof bytes);
}

GlobalParaRecord& GlobalPara()
{
    // Built on the first call, so use during start-up has no initialisation order to mind.
    static GlobalParaRecord flags;
    return flags;
}
