/*
 * Hands each profile call to the matching Windows private-profile function with its arguments
 * unchanged, so parsing, cutting and writing follow the platform.
 */
#include "SarnTest/privateprofile.h"

#include <windows.h>

namespace profile {

uint32_t ReadSectionNames(char* buffer, uint32_t size, const char* path)
{
    return GetPrivateProfileSectionNamesA(buffer, size, path);
}

uint32_t ReadSection(const char* section, char* buffer, uint32_t size, const char* path)
{
    return GetPrivateProfileSectionA(section, buffer, size, path);
}

uint32_t ReadString(const char* section, const char* key, const char* fallback, char* buffer, uint32_t size,
                    const char* path)
{
    return GetPrivateProfileStringA(section, key, fallback, buffer, size, path);
}

// The platform returns an unsigned number, so a negative setting or fallback arrives as its 32-bit
// pattern: -1 as 0xFFFFFFFF.
uint32_t ReadInt(const char* section, const char* key, int32_t fallback, const char* path)
{
    return GetPrivateProfileIntA(section, key, fallback, path);
}

bool WriteString(const char* section, const char* key, const char* value, const char* path)
{
    return WritePrivateProfileStringA(section, key, value, path) != FALSE;
}

bool WriteSection(const char* section, const char* lines, const char* path)
{
    return WritePrivateProfileSectionA(section, lines, path) != FALSE;
}

}  // namespace profile
