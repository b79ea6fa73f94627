/*
 * Keeps the last user's name as one fixed-size block.
 */
#include "pelloran/shell/lastloginuser.h"

#include <cstring>
#include <vector>

#include "pelloran/shell/settingsfile.h"

std::string LastLoginUser::Load(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes, kSize))
        return std::string();
    char name[kSize] = {};
    if (!bytes.empty())
        memcpy(name, bytes.data(), bytes.size());
    // Ends the string even when the file's 50 bytes hold no NUL; the conversion below would
    // otherwise read past the array.
    name[kSize - 1] = 0;
    return name;
}

bool LastLoginUser::Save(const std::string& path, const std::string& name)
{
    if (name.size() > (size_t)kSize - 1)
        return false;
    char bytes[kSize] = {};
    memcpy(bytes, name.data(), name.size());
    return SettingsFile::WriteAtomic(path, bytes, sizeof bytes);
}
