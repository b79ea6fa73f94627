/*
 * Keeps track of which pages open without a password prompt. A device window first unlocks the
 * pages that have none; NeedsPrompt then decides at a tab change, and a right password given to
 * TryUnlock marks its page through Unlock.
 */
#include "pelloran/shell/pageunlocktable.h"

#include "os/messagesink.h"
#include "pelloran/shell/pagepasswordtable.h"
#include "pelloran/shell/passwordhash.h"

void PageUnlockTable::Unlock(int page)
{
    // A page outside the table is ignored, so callers need no check of their own.
    if (page >= 0 && page < kWords)
        Words[page] = kUnlocked;
}

void PageUnlockTable::UnlockPagesWithoutPassword(const PagePasswordTable& table)
{
    for (int page = 0; page < PagePasswordTable::kPages; ++page)
        if (!table.HasPassword(page))
            Unlock(page);
}

bool PageUnlockTable::NeedsPrompt(int page, const PagePasswordTable& table) const
{
    return table.HasPassword(page) && !IsUnlocked(page);
}

bool PageUnlockTable::TryUnlock(int page, const std::string& storedForm, const char* typed)
{
    if (PasswordHash::StoredTextMatches(storedForm, typed ? typed : "")) {
        Unlock(page);
        return true;
    }
    os::ShowMessage("密码错误，请重新输入！", "错误提示");
    return false;
}
