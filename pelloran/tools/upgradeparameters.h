#pragma once
// The upgrade parameters of one device family: one line of "updcfg.txt" (or of a file in its format) as the
// upgrade window holds it. PF and PS bytes of the three frame kinds, the node address, the bytes a request
// identifies the device by, the answer status values, the firmware file and the SOC save-and-restore flag.
#include <cstdint>

struct UpgradeParameters {
    enum { kPathBytes = 250 };

    uint8_t DevNo;
    uint8_t ManuInfo[4];
    uint16_t HardVer;
    char UpgradeFileName[kPathBytes];
    char UpgradeFilePath[kPathBytes];  // the file the upgrade opens; set by the window, not by the file
    uint8_t StartAddr;
    uint8_t EndAddr;
    uint8_t CommandPf, CommandPs;
    uint8_t DataPf, DataPs;
    uint8_t AnsPf, AnsPs;
    uint8_t AccessVal;
    uint8_t EndVal;
    uint8_t ErrVal;
    uint8_t CheckErrVal;
    uint8_t SaveRestoreFlag;  // 1: SOC and Epara saved before and restored after the upgrade

    UpgradeParameters() { Clear(); }
    void Clear();

    // The identifiers 0x18PPSSAA of the three frame kinds for a node address.
    uint32_t CommandId(uint8_t address) const { return Id(CommandPf, CommandPs, address); }
    uint32_t DataId(uint8_t address) const { return Id(DataPf, DataPs, address); }
    uint32_t AnswerId(uint8_t address) const { return Id(AnsPf, AnsPs, address); }
    static uint32_t Id(uint8_t pf, uint8_t ps, uint8_t address)
    {
        return 0x18000000u | (uint32_t)pf << 16 | (uint32_t)ps << 8 | address;
    }

    // A path that fits the 250-byte fields with its terminator: shorter than 250 characters.
    static bool PathFits(const char* path);
    // Copies `path` into UpgradeFilePath (false, nothing changed, when it does not fit).
    bool SetFilePath(const char* path);
    // Copies `name` into UpgradeFileName (false, nothing changed, when it does not fit).
    bool SetFileName(const char* name);
};
