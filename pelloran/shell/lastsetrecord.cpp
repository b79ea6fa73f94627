/*
 * Maps the launcher's last choices to and from a record with fixed byte positions. Parse and
 * Serialize mirror each other field by field, so a layout change has to be made in both. Two
 * writers share the file, and each merging save rereads it first so as not to overwrite the
 * other's bytes.
 */
#include "pelloran/shell/lastsetrecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pelloran/shell/settingsfile.h"

bool LastSetRecord::Parse(const uint8_t* d, size_t size)
{
    if (!d || size < kSize)
        return false;
    Source = d[0];
    ComPortIndex = d[1];
    CanChannel = d[2];
    SystemIndex = d[3];
    OnlyOneDevice = d[4];
    // Reserved bytes are carried along, so loading and saving a record leaves them as they were.
    memcpy(Reserved5, d + 5, 3);
    // Low byte first: E8 03 00 00 gives 1000 ms.
    SaveCycleMs = (uint32_t)d[8] | (uint32_t)d[9] << 8 | (uint32_t)d[10] << 16 | (uint32_t)d[11] << 24;
    EnCrc = d[12];
    AddressHex = d[13];
    DeviceAddress = d[14];
    SaveMode = d[15];
    DeviceIndex = d[16];
    AdapterType = d[17];
    BitRate = d[18];
    SaveModeFixed = d[19];
    AutoEnter = d[20];
    memcpy(Reserved21, d + 21, 3);
    return true;
}

void LastSetRecord::Serialize(uint8_t d[kSize]) const
{
    d[0] = Source;
    d[1] = ComPortIndex;
    d[2] = CanChannel;
    d[3] = SystemIndex;
    d[4] = OnlyOneDevice;
    memcpy(d + 5, Reserved5, 3);
    for (int i = 0; i < 4; ++i)
        d[8 + i] = (uint8_t)(SaveCycleMs >> (8 * i));
    d[12] = EnCrc;
    d[13] = AddressHex;
    d[14] = DeviceAddress;
    d[15] = SaveMode;
    d[16] = DeviceIndex;
    d[17] = AdapterType;
    d[18] = BitRate;
    d[19] = SaveModeFixed;
    d[20] = AutoEnter;
    memcpy(d + 21, Reserved21, 3);
}

bool LastSetRecord::Load(const std::string& path)
{
    *this = LastSetRecord();
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes, kSize))
        return false;
    return Parse(bytes.data(), bytes.size());
}

bool LastSetRecord::Save(const std::string& path) const
{
    uint8_t bytes[kSize];
    Serialize(bytes);
    return SettingsFile::WriteAtomic(path, bytes, sizeof bytes);
}

bool LastSetRecord::SaveKeepingToolBytes(const std::string& path)
{
    // A second record does the reading, because Load resets its own object and would wipe the
    // choices about to be saved.
    LastSetRecord onDisk;
    if (onDisk.Load(path)) {
        SaveModeFixed = onDisk.SaveModeFixed;
        AutoEnter = onDisk.AutoEnter;
    }
    return Save(path);
}

bool LastSetRecord::SaveToolBytes(const std::string& path, uint8_t saveModeFixed, uint8_t autoEnter)
{
    LastSetRecord record;
    // The result can be ignored: after a failure the record is all zero, which serves as the base
    // for the two bytes.
    record.Load(path);
    record.SaveModeFixed = saveModeFixed;
    record.AutoEnter = autoEnter;
    return record.Save(path);
}

std::string LastSetRecord::AddressText(int row) const
{
    char buf[32];
    // The sum is an int and does not wrap: address 255 in row 1 shows as "0x100" or "256".
    int value = DeviceAddress + row;
    if (AddressHex)
        snprintf(buf, sizeof buf, "0x%X", (unsigned)value);
    else
        snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

void LastSetRecord::SetAddressFromText(const char* text)
{
    // One byte more than strncpy may fill, so the text stays terminated. A null text leaves it
    // empty and gives decimal 0.
    char buf[5] = {};
    if (text)
        strncpy(buf, text, 4);
    unsigned long value;
    if (buf[0] == '0' && (buf[1] == 'x' || buf[1] == 'X')) {
        AddressHex = 1;
        value = strtoul(buf + 2, nullptr, 16);
    } else {
        AddressHex = 0;
        value = (unsigned long)atoi(buf);
    }
    // "300" is stored as 44 (300 - 256), and "0x1F" as 31.
    DeviceAddress = (uint8_t)value;
}
