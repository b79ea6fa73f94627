#pragma once
// "errinfo.txt": one line appended per adapter error record, with the local date and time:
//   "%04d-%02d-%02d %02d:%02d:%02d ERRCODE:%08x  Passive_ErrData:%02x %02x %02x  ArLost_ErrData:%02x\n"
// The file is opened for appending and closed for every line; when it cannot be opened nothing happens.
#include <cstdint>
#include <ctime>
#include <string>

struct CanErrorRecord {
    uint32_t errCode = 0;
    uint8_t passiveErrData[3] = {};
    uint8_t arLostErrData = 0;
};

class CanErrorLog {
public:
    static const char* const kFileName;  // "errinfo.txt", in the working folder

    static std::string FormatLine(const struct tm& when, const CanErrorRecord& record);
    // Appends the line with the current local time to `path`; false when the file could not be opened.
    static bool Append(const CanErrorRecord& record, const char* path = kFileName);
    // The same at a given moment (tests).
    static bool Append(const CanErrorRecord& record, const char* path, time_t now);
};
