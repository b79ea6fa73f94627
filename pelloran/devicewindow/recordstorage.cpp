/*
 * Measures a folder and deletes files by name order until it fits the limit. Enforce drives the
 * loop: GetFolderSize decides whether to go on and DeleteOldestRecordFile removes one file per
 * pass. File system errors travel in error codes instead of exceptions, and an entry that fails is
 * passed over.
 */
#include "pelloran/devicewindow/recordstorage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "pelloran/devicewindow/recordfolder.h"

namespace fs = std::filesystem;

uint64_t CRecordStorage::GetFolderSize(const std::string& folder, const Held& held)
{
    uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->is_directory(e2)) {
            // Held names carry no folder and belong to the top level, so a file of the same name
            // in a sub-folder is still counted.
            total += GetFolderSize(it->path().string(), Held());
            continue;
        }
        if (held.count(it->path().filename().string()))
            continue;
        const uintmax_t size = it->file_size(e2);
        if (!e2)
            total += (uint64_t)size;
    }
    return total;
}

bool CRecordStorage::DeleteOldestRecordFile(const std::string& folder, const Held& held)
{
    // Names are gathered before anything is removed, so deleting does not disturb a running
    // directory walk.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (!it->is_directory(e2))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (held.count(name))
            continue;
        std::error_code e2;
        // remove also returns false without an error when the file has already gone; the next name
        // is then tried.
        if (fs::remove(fs::path(folder) / name, e2) && !e2)
            return true;
    }
    return false;
}

int CRecordStorage::Enforce(const std::string& folder, uint64_t limit, const Held& held)
{
    if (limit == 0)
        return 0;
    if (!CRecordFolder::Exists(folder)) {
        CRecordFolder::Ensure(folder);
        return 0;
    }
    int deleted = 0;
    // Measured anew on each pass: with limit 100 and files of 60, 50 and 40, the first deletion
    // leaves 90 and the result is 1.
    while (GetFolderSize(folder, held) > limit) {
        // Without this exit the loop would never end when sub-folders alone exceed the limit.
        if (!DeleteOldestRecordFile(folder, held))
            break;
        ++deleted;
    }
    return deleted;
}
