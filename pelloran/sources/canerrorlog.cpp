/*
 * Formats an adapter error record as one text line and appends it to a file, with the two-argument
 * Append passing the current time on to the three-argument one.
 */
#include "pelloran/sources/canerrorlog.h"

#include <cstdio>

#include "pelloran/common/localtime.h"

const char* const CanErrorLog::kFileName = "errinfo.txt";

std::string CanErrorLog::FormatLine(const struct tm& when, const CanErrorRecord& r)
{
    char line[160];
    // struct tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 prints as
    // 2024-01.
    snprintf(line, sizeof line,
             "%04d-%02d-%02d %02d:%02d:%02d ERRCODE:%08x  Passive_ErrData:%02x %02x %02x  ArLost_ErrData:%02x\n",
             when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec,
             (unsigned)r.errCode, r.passiveErrData[0], r.passiveErrData[1], r.passiveErrData[2], r.arLostErrData);
    return line;
}

bool CanErrorLog::Append(const CanErrorRecord& record, const char* path)
{
    return Append(record, path, time(nullptr));
}

bool CanErrorLog::Append(const CanErrorRecord& record, const char* path, time_t now)
{
    FILE* f = fopen(path, "a");
    if (!f)
        return false;
    struct tm local;
    LocalTimeOf(now, &local);  // a time it cannot convert still logs the record, with a zero date
    std::string line = FormatLine(local, record);
    fwrite(line.data(), 1, line.size(), f);
    fclose(f);
    return true;
}
