#pragma once
// The application object's page-unlock table: 64 u32 words, word n = 10 when page number n may be shown
// without asking for its password. Words only ever go from 0 to 10 during a run.
#include <cstdint>
#include <string>

class PagePasswordTable;

class PageUnlockTable {
public:
    enum { kWords = 64, kUnlocked = 10 };

    uint32_t Words[kWords] = {};

    bool IsUnlocked(int page) const { return page >= 0 && page < kWords && Words[page] == kUnlocked; }
    void Unlock(int page);
    // When a device window opens: every page 0 to 49 without a password is unlocked.
    void UnlockPagesWithoutPassword(const PagePasswordTable& table);
    // A tab change to page n asks for the password when the page has one and is still locked.
    bool NeedsPrompt(int page, const PagePasswordTable& table) const;
    // The prompt's OK: the typed password (at most 9 characters) against the page's stored form. Right: the
    // page is unlocked, true. Wrong: "密码错误，请重新输入！" is shown and the page stays locked.
    bool TryUnlock(int page, const std::string& storedForm, const char* typed);
};
