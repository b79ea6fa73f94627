/*
 * Hands out small numbers that tell running launchers apart, with a one-byte counter file as the
 * starting point. TakeInstanceNumber walks on from the stored byte until the probe reports a
 * number as unused and claims it, then stores the successor; ReleaseInstanceNumber steps the
 * counter back. The file only suggests where to begin, and the probe's answers decide.
 */
#include "pelloran/shell/instancecounter.h"

#include <cstdio>
#include <vector>

#include "pelloran/shell/instanceprobe.h"
#include "pelloran/shell/settingsfile.h"

uint8_t InstanceCounter::ReadInstanceNumber()
{
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(m_path, bytes, 1)) {
        FILE* f = fopen(m_path.c_str(), "wb");  // may fail (e.g. no right on c:/): the number stays 0
        if (f)
            fclose(f);
        return 0;
    }
    return bytes.empty() ? 0 : bytes[0];
}

bool InstanceCounter::WriteInstanceNumber(uint8_t number)
{
    return SettingsFile::WriteAtomic(m_path, &number, 1);
}

uint8_t InstanceCounter::TakeInstanceNumber(InstanceProbe& probe)
{
    uint8_t first = ReadInstanceNumber();
    uint8_t number = first;
    // 256 tries visit each byte value once, with 255 followed by 0.
    for (int tries = 0; tries < 256; ++tries) {
        // The claim is tried only on a number that no title or table shows as used.
        if (!NumberInUse(probe, number) && probe.Claim(ClaimName(number).c_str()))
            break;
        number = (uint8_t)(number + 1);
    }
    WriteInstanceNumber((uint8_t)(number + 1));
    return number;
}

void InstanceCounter::ReleaseInstanceNumber()
{
    uint8_t n = ReadInstanceNumber();
    // The test keeps 0 from wrapping round to 255.
    if (n > 0)
        WriteInstanceNumber((uint8_t)(n - 1));
}

bool InstanceCounter::ResetWhenAlone(InstanceProbe& probe, bool english)
{
    for (unsigned i = 0; i < kProbedInstances; ++i)
        if (probe.LauncherTitleExists(LauncherTitle(i, english).c_str()))
            return false;
    return SettingsFile::Remove(m_path);
}

std::string InstanceCounter::LauncherTitle(unsigned number, bool english)
{
    char buf[32];
    // Titles are hexadecimal but table names decimal: number 10 gives "Ondaro_A" here and "10" in
    // SharedTableName.
    snprintf(buf, sizeof buf, english ? "OndaroSystem_%X" : "Ondaro_%X", number);
    return buf;
}

std::string InstanceCounter::ClaimName(unsigned number)
{
    return "PelloranInstance_" + std::to_string(number);
}

std::string InstanceCounter::SharedTableName(unsigned number)
{
    return std::to_string(number);
}

bool InstanceCounter::NumberInUse(InstanceProbe& probe, uint8_t number)
{
    return probe.LauncherTitleExists(LauncherTitle(number, false).c_str()) ||
           probe.LauncherTitleExists(LauncherTitle(number, true).c_str()) ||
           probe.SharedTableExists(SharedTableName(number).c_str());
}
