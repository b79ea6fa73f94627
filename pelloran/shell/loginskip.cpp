/*
 * Lets a start-up pass over the login and records that it did. Check gets the text through
 * ReadText and leaves the verdict to the installation settings. It writes no log itself, so a
 * caller that acts on a true result calls LogSkip as a separate step.
 */
#include "pelloran/shell/loginskip.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "pelloran/common/localtime.h"
#include "pelloran/shell/installsettings.h"
#include "pelloran/shell/settingsfile.h"

std::string LoginSkip::ReadText(const std::string& loginBinPath)
{
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(loginBinPath, bytes, 9))
        return std::string();
    // The tenth byte stays zero and ends a text of the full 9 bytes.
    char buffer[10] = {};
    if (!bytes.empty())
        memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

bool LoginSkip::Check(const std::string& loginBinPath, const InstallSettings& settings)
{
    std::string text = ReadText(loginBinPath);
    return !text.empty() && settings.LoginSkipMatches(text.c_str());
}

bool LoginSkip::LogSkip(const std::string& msgLogPath)
{
    return LogSkip(msgLogPath, time(nullptr));
}

bool LoginSkip::LogSkip(const std::string& msgLogPath, time_t now)
{
    FILE* f = fopen(msgLogPath.c_str(), "ab");
    if (!f)
        return false;
    struct tm t;
    LocalTimeOf(now, &t);  // a time it cannot convert still logs the skip, with a zero date
    int n = fprintf(f, "\"%04d-%02d-%02d %02d:%02d:%02d login skipped by Login.bin, user Admin\"\r\n",
                    t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    // The close comes first so that it also happens after a failed print, and it reports buffered
    // bytes that could not be written.
    return fclose(f) == 0 && n > 0;
}
