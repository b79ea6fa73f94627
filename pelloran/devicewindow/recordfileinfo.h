#pragma once
// RecordFileInfoRecord: "RecordFileInfo.bin", where the daily records of save mode 2 (HN) stand, so that a
// window opened again on the same day continues the day's file. 12 bytes, little-endian: row counter (u32),
// file index (low byte), device address, the file's day (year u16, month, day), 2 reserved bytes (0).
// Written whole through a temporary file. Window-free.
#include <cstdint>
#include <string>

struct RecordFileInfoRecord {
    enum { kSize = 12 };
    uint32_t RowCounter = 0;
    uint8_t FileIndex = 0;
    uint8_t Address = 0;
    uint16_t Year = 0;
    uint8_t Month = 0;
    uint8_t Day = 0;

    // The first 12 bytes; false (record unchanged) when there are fewer.
    bool Parse(const uint8_t* data, size_t size);
    void Serialize(uint8_t out[kSize]) const;
    // False when the file is missing or short (the record is then unchanged).
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;
};
