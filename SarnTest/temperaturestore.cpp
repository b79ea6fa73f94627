/*
 * Keeps a list of signed 8-bit temperatures and one time stamp as decimal texts in an INI file.
 * Saving and loading build the same numbered keys, so a change to the key format must be made in
 * both. The forms without a path only supply the standard file.
 */
#include "SarnTest/temperaturestore.h"

#include <cstdio>
#include <ctime>

#include "SarnTest/inifile.h"
#include "SarnTest/privateprofile.h"

namespace {

const char kSectionValues[] = "\xB6\xAF\xCC\xAC\xCE\xC2\xB6\xC8\xD6\xB5" /* 动态温度值 */;
const char kSectionTime[] = "\xCA\xB1\xBC\xE4\xB4\xC1" /* 时间戳 */;
const char kKeyTime[] = "time_t";

}  // namespace

bool SaveDynamicTemperaturesTo(const char* path, const int8_t* values, uint16_t count, int64_t* time)
{
    // A null array is accepted with a count of 0; then only the time is handled.
    if (!values && count > 0)
        return false;
    char key[20], text[16];
    for (uint16_t n = 1; n <= count; n++) {
        // Keys count from 1 and the array from 0: RefTemp001 holds values[0].
        snprintf(key, sizeof key, "RefTemp%03d", (int)n);
        snprintf(text, sizeof text, "%d", (int)values[n - 1]);
        if (!profile::WriteString(kSectionValues, key, text, path))
            return false;
    }
    int64_t now = (int64_t)::time(nullptr);
    snprintf(text, sizeof text, "%d", (int)(int32_t)(uint32_t)(uint64_t)now);
    profile::WriteString(kSectionTime, kKeyTime, text, path);
    if (time)
        *time = now;
    return true;
}

bool LoadDynamicTemperaturesFrom(const char* path, int8_t* values, uint16_t count, int64_t* time)
{
    if (!values && count > 0)
        return false;
    char key[20], text[10];
    for (uint16_t n = 1; n <= count; n++) {
        snprintf(key, sizeof key, "RefTemp%03d", (int)n);
        if (profile::ReadString(kSectionValues, key, "", text, sizeof text, path) == 0)
            return false;
        // Keeping the low byte and reading it as signed brings -20 back through 0xEC, while 300
        // would become 44.
        values[n - 1] = (int8_t)(uint8_t)(CIniFile::ToInt(text) & 0xFF);
    }
    char stamp[20];
    profile::ReadString(kSectionTime, kKeyTime, "", stamp, sizeof stamp, path);
    if (time)
        *time = (int64_t)CIniFile::ToInt(stamp);
    return true;
}

bool SaveDynamicTemperatures(const int8_t* values, uint16_t count, int64_t* time)
{
    return SaveDynamicTemperaturesTo(SARNTEST_RUNNING_DATA_FILE, values, count, time);
}

bool LoadDynamicTemperatures(int8_t* values, uint16_t count, int64_t* time)
{
    return LoadDynamicTemperaturesFrom(SARNTEST_RUNNING_DATA_FILE, values, count, time);
}
