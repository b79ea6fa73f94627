/*
 * Appends time-stamped entries to a log file, opening and closing it for each entry under a lock,
 * so entries from several threads do not mix.
 */
#include "pelloran/tools/upgradelog.h"

#include <cstdio>

namespace {

bool LocalNow(struct tm* out)
{
    const time_t now = time(nullptr);
#ifdef _WIN32
    // Copied at once, since the library owns this storage and may reuse it.
    const struct tm* local = localtime(&now);
    if (!local)
        return false;
    *out = *local;
    return true;
#else
    return localtime_r(&now, out) != nullptr;
#endif
}

}  // namespace

std::string CUpgradeLog::FormatEntry(const struct tm& when, const char* text)
{
    char stamp[40];
    snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", when.tm_year + 1900, when.tm_mon + 1,
             when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string entry = stamp;
    for (const char* c = text; *c; ++c) {
        // Line feeds become CR LF here because the file is opened in binary mode, which translates
        // nothing.
        if (*c == '\n')
            entry += '\r';
        entry += *c;
    }
    entry += "\r\n";
    return entry;
}

void CUpgradeLog::Write(const char* text)
{
    struct tm when = {};
    // Without a time the entry is dropped.
    if (!(m_now ? m_now : &LocalNow)(&when))
        return;
    const std::string entry = FormatEntry(when, text ? text : "");
    os::LockHolder hold(m_lock);
    FILE* file = fopen(m_path.c_str(), "ab");
    if (!file)
        return;
    fwrite(entry.data(), 1, entry.size(), file);
    fclose(file);
}
