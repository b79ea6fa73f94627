#pragma once
// Entry types of the test-plan records: a key with its text value or its number, both empty (0) until a
// line of the plan sets them. Texts are 8-bit (GBK) as in the file.
#include <cstdint>
#include <string>

struct ConfigEntry {
    std::string key;
    std::string value;
};

struct ConfigIntEntry {
    std::string key;
    int32_t value = 0;
};

// A switch of the plan is on only when its value is exactly "ENABLE".
inline bool IsEnabled(const ConfigEntry& entry)
{
    return entry.value == "ENABLE";
}
