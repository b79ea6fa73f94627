#pragma once
// ChartParamsRecord: the curve window's settings, "chartpara.bin" in the program's working folder: 40
// bytes, little-endian, read and written whole.
//
//   0 f64 LY_Min   8 f64 LY_Max   16 f64 RY_Min   24 f64 RY_Max   (the fixed axis ranges last set)
//   32 i32 location time (s)   36 u8 span index (0 to 5)   37 u8 reserved (written back as read)
//   38 u16 sampling cycle (ms)
//
// Window-free; the curve window loads it when it opens and saves it after each command that changes it.
#include <cstddef>
#include <cstdint>
#include <string>

struct ChartParamsRecord {
    enum { kSize = 40 };

    double LeftMin = 0.0;
    double LeftMax = 0.0;
    double RightMin = 0.0;
    double RightMax = 0.0;
    int32_t LocationTime = 0;
    uint8_t SpanIndex = 0;
    uint8_t Reserved = 0;
    uint16_t Cycle = 0;

    // Takes the first 40 bytes; a shorter record changes nothing and gives false.
    bool Parse(const uint8_t* data, size_t size);
    void Serialize(uint8_t out[kSize]) const;
    // False when the file is missing or shorter than 40 bytes (it then counts as missing: nothing taken).
    bool Load(const std::string& path);
    // Through a temporary file and a move; false when it could not be written (the old file stays).
    bool Save(const std::string& path) const;
};
