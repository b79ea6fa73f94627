#pragma once
// CRecordFolder: the folders a device window records into, relative to the program's working folder:
// "..\RecordDataFile" for data records, "..\RecordWarnInfoFile" for alarms and warnings; and the few file
// operations of the recorders (one-level folder creation, a copy that never leaves half a file, the hidden
// attribute). Window-free.
#include <string>

class CRecordFolder {
public:
    static const char* const kData;   // "../RecordDataFile"
    static const char* const kWarn;   // "../RecordWarnInfoFile"

    // Creates the folder (one level) when nothing is there; true when a folder exists afterwards. `error`
    // (optional) gets the errno of a failure.
    static bool Ensure(const std::string& folder, int* error = nullptr);
    // Copies `from` over `to` through a temporary file beside `to`; false (and `error`) on a failure, `to`
    // then unchanged. A missing `from` is a failure with ENOENT.
    static bool Copy(const std::string& from, const std::string& to, int* error = nullptr);
    // The hidden attribute on Windows (nothing elsewhere); false when it could not be set.
    static bool SetHidden(const std::string& path, bool hidden);
    static bool Exists(const std::string& path);
};
