#pragma once
// "lastset.bin": the launcher's last choices, 24 bytes, read and written whole. The tool settings window owns
// bytes 19 and 20, the launcher every other byte.
#include <cstddef>
#include <cstdint>
#include <string>

struct LastSetRecord {
    enum { kSize = 24 };

    uint8_t Source = 0;            // 0: CAN, 1: serial port, 2: replay files
    uint8_t ComPortIndex = 0;      // selection of the COM port list (stored, not restored)
    uint8_t CanChannel = 0;        // 0: CAN1, 1: CAN2 (other values read as 0)
    uint8_t SystemIndex = 0;       // selection of the system list
    uint8_t OnlyOneDevice = 0;     // 1: every frame goes to the first open window
    uint8_t Reserved5[3] = {};
    uint32_t SaveCycleMs = 0;      // little-endian; 0: no periodic record
    uint8_t EnCrc = 0;             // 1: serial frames carry a CRC-32
    uint8_t AddressHex = 0;        // 1: addresses shown as "0x%X", 0: "%d"
    uint8_t DeviceAddress = 0;     // of row 0; row i shows this plus i
    uint8_t SaveMode = 0;          // 0 text, 1 FN2, 2 HN, 3 xls, 4 csv
    uint8_t DeviceIndex = 0;       // selection of the device-index list
    uint8_t AdapterType = 0;       // selection of the adapter-type list
    uint8_t BitRate = 0;           // selection of the bit-rate list
    uint8_t SaveModeFixed = 0;     // byte 19, tool settings: 1 disables the save-mode list
    uint8_t AutoEnter = 0;         // byte 20, tool settings: 1 enters the system at start
    uint8_t Reserved21[3] = {};

    // Takes the first 24 bytes; a shorter record changes nothing and gives false.
    bool Parse(const uint8_t* data, size_t size);
    void Serialize(uint8_t out[kSize]) const;
    // False when the file is missing or shorter than 24 bytes; the record is then all zero.
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;
    // The launcher's save at close: bytes 19 and 20 come from the file as it is (when it holds them).
    bool SaveKeepingToolBytes(const std::string& path);
    // The tool settings window's save: the file's other 22 bytes stay as they are (zero when it is missing).
    static bool SaveToolBytes(const std::string& path, uint8_t saveModeFixed, uint8_t autoEnter);

    // Selection of the CAN channel list: byte 2 when it is 0 or 1, else 0.
    uint8_t CanChannelSelection() const { return CanChannel <= 1 ? CanChannel : 0; }
    // Address edit text of row `row`: "0x%X" or "%d" of DeviceAddress + row.
    std::string AddressText(int row) const;
    // Bytes 13 and 14 from the address edit's text (its first 4 characters): "0x"/"0X" and hexadecimal
    // digits set AddressHex to 1, other text is decimal and sets it to 0; the value's low byte is kept.
    void SetAddressFromText(const char* text);
};
