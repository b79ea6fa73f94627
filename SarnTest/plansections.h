#pragma once
// Helpers of the test-plan loaders: section walks, key tables and console messages.
#include <cstdio>
#include <string>
#include <vector>

#include "SarnTest/configentry.h"
#include "SarnTest/console.h"
#include "SarnTest/inifile.h"

// Calls fn(lines) for each section named `name` in file order (names compared byte for byte), or only for
// the first one when `firstOnly`. Returns false as soon as fn does (the plan is unusable then).
template <typename Fn>
bool ForEachSection(const CIniFile& ini, const char* name, bool firstOnly, Fn fn)
{
    for (size_t i = 0; i < ini.SectionCount(); i++) {
        if (ini.SectionName(i) != name)
            continue;
        if (!fn(ini.SectionLines(i)))
            return false;
        if (firstOnly)
            break;
    }
    return true;
}

// Keys whose value is a text (ConfigEntry), a number (ConfigIntEntry) or a bare number of a record.
template <typename Record>
struct TextKey {
    const char* key;
    ConfigEntry Record::*field;
};
template <typename Record>
struct IntEntryKey {
    const char* key;
    ConfigIntEntry Record::*field;
};
template <typename Record>
struct NumberKey {
    const char* key;
    int32_t Record::*field;
};

// Stores every line whose key is in the table; a key given twice keeps the later line.
template <typename Record, size_t N>
void ReadTextKeys(const std::vector<std::string>& lines, const TextKey<Record> (&keys)[N], Record& record)
{
    for (const std::string& line : lines) {
        std::string key, value;
        CIniFile::SplitKeyValue(line, key, value);
        for (const TextKey<Record>& k : keys)
            if (key == k.key) {
                (record.*k.field).key = key;
                (record.*k.field).value = value;
            }
    }
}

template <typename Record, size_t N>
void ReadIntEntryKeys(const std::vector<std::string>& lines, const IntEntryKey<Record> (&keys)[N], Record& record)
{
    for (const std::string& line : lines) {
        std::string key;
        int32_t value;
        CIniFile::SplitKeyInt(line, key, value);
        for (const IntEntryKey<Record>& k : keys)
            if (key == k.key) {
                (record.*k.field).key = key;
                (record.*k.field).value = value;
            }
    }
}

template <typename Record, size_t N>
void ReadNumberKeys(const std::vector<std::string>& lines, const NumberKey<Record> (&keys)[N], Record& record)
{
    for (const std::string& line : lines) {
        std::string key;
        int32_t value;
        CIniFile::SplitKeyInt(line, key, value);
        for (const NumberKey<Record>& k : keys)
            if (key == k.key)
                record.*k.field = value;
    }
}

// Prints a message of the plan loaders on the console at once.
inline void PlanMessage(const char* text)
{
    ConsolePrint("%s", text);
}
