#pragma once
// Page passwords of "password.bin": text lines "@password%d:%s\n", one per page number, the stored form after
// the colon (empty: no password). Stored forms written here are PasswordHash text forms; an older file's
// plain password (at most 9 characters) is read and checked as it is and hashed at the next write.
#include <cstddef>
#include <string>

class PagePasswordTable {
public:
    enum { kPages = 50, kMaxPassword = 9, kLineChars = 299 };

    // Reads the lines of a "password.bin" text: lines beginning "@password" whose number (the decimal text
    // up to the first colon; no digits: 0) is 0 to 49 set that page's entry to the text after the colon up
    // to the next colon or the line end, cut at its first CR or LF. A line whose stored form has no CR or LF
    // after it is skipped. Entries without a line keep what they held.
    void Read(const char* text, size_t size);
    // False when the file cannot be opened; the table is left as it was.
    bool Load(const std::string& path);
    // The device window's read when it opens: a missing file says "passwordfile open fialure" (caption
    // "tips"); the window then marks no page unlocked.
    bool LoadForDeviceWindow(const std::string& path);
    // The file's text for pages 0 to pageCount - 1 (at most 50), every password in the hashed form.
    std::string Format(int pageCount);
    // Replaces the file with Format(pageCount). False when there is nothing to write or the write failed.
    bool Write(const std::string& path, int pageCount);

    const std::string& StoredForm(int page) const;
    bool HasPassword(int page) const { return !StoredForm(page).empty(); }
    // An empty entry matches only an empty text; otherwise as PasswordHash::StoredTextMatches.
    bool Matches(int page, const char* typed) const;
    // Stores the hashed form of the typed password; an empty one removes the page's password. False (entry
    // unchanged) for a page outside 0 to 49 or a password longer than 9 characters.
    bool SetPassword(int page, const char* typed);
    void Clear();

private:
    std::string m_entries[kPages];
};
