#pragma once
// "lastloginuser.bin": 50 bytes, the name of the last user who logged in, NUL-terminated.
#include <string>

class LastLoginUser {
public:
    enum { kSize = 50 };
    // The name up to its first NUL (at most 49 bytes); empty when the file is missing.
    static std::string Load(const std::string& path);
    // Writes the 50 bytes (name NUL-padded; a longer name is refused). False when that failed.
    static bool Save(const std::string& path, const std::string& name);
};
