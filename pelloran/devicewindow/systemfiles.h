#pragma once
// CSystemFiles: where a device window finds its system's files and the small readers of its set-up.
// The system folder is "./" + the first two parts of the main channel configuration path split at
// backslashes (empty parts skipped): "Systems\DemoPack\MainConfig.txt" gives "./Systems/DemoPack". Every
// per-system file is that folder followed by "/name". Window-free.
#include <cstdint>
#include <string>

class CSystemFiles {
public:
    // The system folder, or empty when the path has fewer than two parts (no file is found there).
    static std::string SystemFolder(const char* mainConfigPath);
    // Folder + "/" + name; empty when there is no folder. `maxLength` (0: none): a longer path counts as
    // missing and gives empty (the set-up keeps some paths in 100-byte buffers: never a cut name).
    static std::string SystemFile(const char* mainConfigPath, const char* name, size_t maxLength = 0);

    // The main page title: field 1 of the last ";TN" line that has one ("," or "，" separated) of a
    // display configuration file. Reading stops at a ";TN" line without separators; `title` is left as it
    // was when the file does not open or no line gives a title.
    static void ReadMainPageTitle(const char* path, std::string& title);

    // The storage limit of the record folder from the ";存储容量" lines of the main channel configuration:
    // n GiB from the field after the first separator (a separator after it required), the last such line
    // winning; a line without separators ends the reading. `limit` unchanged when the file does not open.
    // n is read as a decimal number and taken in 64 bits.
    static void ReadStorageCapacity(const char* path, uint64_t& limit);

    // True when two of the five page-order entries are equal.
    static bool HasDuplicatePageOrder(const uint8_t order[5]);

    // True when a file opens for reading.
    static bool Exists(const std::string& path);
};
