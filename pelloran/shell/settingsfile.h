#pragma once
// Reading and writing the small settings files whole. Writes go to a temporary file in the same folder that
// is then moved over the old file, so a crash or a full disk never leaves half a file behind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SettingsFile {
public:
    // Reads at most `maxBytes` bytes of the file. False when it cannot be opened (then `out` is empty).
    static bool Read(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = 1 << 20);
    // Replaces the file with exactly these bytes. False (old file untouched) on any failure.
    static bool WriteAtomic(const std::string& path, const void* data, size_t size);
    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path);

    // One line as the C library's fgets with a buffer of maxChars + 1 reads it: up to and including the
    // line feed, or maxChars bytes, or the rest. `pos` moves past it; false at the end of the data.
    static bool NextLine(const char* data, size_t size, size_t& pos, size_t maxChars, std::string& line);

    // `folder` + "/" + `name`; an empty folder gives the bare name (the working folder).
    static std::string Join(const std::string& folder, const char* name);
};
