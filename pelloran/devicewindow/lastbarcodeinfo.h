#pragma once
// LastBarcodeInfo: the bar-code check's last result ("LastBarcodeInfo.bin", one 180-byte record, GBK texts
// NUL-terminated): the code last set with the data parsed from it, and the data the device reported at the
// last confirmed setting. Read only to show it; written whole through a temporary file. Texts longer than
// their fields are cut. Window-free.
#include <cstddef>
#include <cstdint>
#include <string>

struct LastBarcodeInfo {
    enum { kSize = 180 };
    // The parsed half and the device half share one layout.
    struct PackData {
        std::string Date;      // "%04d-%02d-%02d", at most 29 bytes
        int32_t Serial = 0;
        std::string Battery;   // battery number or material code, at most 19 bytes
        std::string Supplier;  // at most 9 bytes
    };
    std::string Code;  // at most 49 bytes
    PackData Parsed;
    PackData Device;

    static const char* const kFile;  // "LastBarcodeInfo.bin"

    // Fields from a record of `size` bytes (a shorter one is taken as zeros after its end).
    void Parse(const uint8_t* data, size_t size);
    void Serialize(uint8_t out[kSize]) const;
    // False (record zero) when the file does not open.
    bool Load(const std::string& path = kFile);
    bool Save(const std::string& path = kFile) const;
};
