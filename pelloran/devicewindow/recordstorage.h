#pragma once
// CRecordStorage: the storage limit of the record folder. Once a day the device window deletes record files,
// oldest first (the names begin with their date and time, so ascending name order), until the folder holds
// no more than the limit. Files a writer of the window holds open are neither counted nor deleted; files
// in sub-folders are counted but never deleted. Window-free.
#include <cstdint>
#include <set>
#include <string>

class CRecordStorage {
public:
    // Names (without folder) of files that must be left alone.
    typedef std::set<std::string> Held;

    // Bytes of every file below the folder, sub-folders included, except held files; 64-bit.
    static uint64_t GetFolderSize(const std::string& folder, const Held& held = Held());
    // Deletes the first file of the folder, in ascending name order, that is not held and can be deleted;
    // true when one was. Sub-folders are not entered.
    static bool DeleteOldestRecordFile(const std::string& folder, const Held& held = Held());
    // Limit 0: nothing. A missing folder is created. Otherwise deletes until the size is within the limit
    // or nothing more can be deleted. The number of files deleted.
    static int Enforce(const std::string& folder, uint64_t limit, const Held& held = Held());
};
