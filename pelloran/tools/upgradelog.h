#pragma once
// "UpdateLog.txt", the upgrade's log in the working folder: appended, never truncated. An entry is the local
// time "YYYY-MM-DD hh:mm:ss ", the text and a line feed, written at once; every line feed is stored as CR LF
// (the file is a text file), so a text with line feeds of its own spans several lines, only the first timed.
// Entries come from the GUI, send and feed threads; one lock keeps them whole. When the file cannot be
// opened the entry is dropped without a word.
#include <ctime>
#include <string>

#include "os/lock.h"

class CUpgradeLog {
public:
    explicit CUpgradeLog(const std::string& path = "UpdateLog.txt") : m_path(path) {}
    CUpgradeLog(const CUpgradeLog&) = delete;
    CUpgradeLog& operator=(const CUpgradeLog&) = delete;

    void Write(const char* text);
    const std::string& Path() const { return m_path; }

    // The bytes of one entry as the file gets them.
    static std::string FormatEntry(const struct tm& when, const char* text);
    // Tests: the local time to use (null: the clock's).
    void SetTime(bool (*now)(struct tm* out)) { m_now = now; }

private:
    os::Lock m_lock;
    std::string m_path;
    bool (*m_now)(struct tm* out) = nullptr;
};
