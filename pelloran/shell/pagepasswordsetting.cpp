/*
 * Runs one page-password change from the typed texts to the replaced file. Open loads the table,
 * SetPageCount sets the range, and Change then tests the page, the old password and the new one in
 * that order, stopping with a message at the first failure.
 */
#include "pelloran/shell/pagepasswordsetting.h"

#include <cstdlib>
#include <cstring>

#include "os/messagesink.h"

PagePasswordSetting::PagePasswordSetting(const std::string& passwordFile, bool english)
    : m_file(passwordFile), m_english(english)
{
}

void PagePasswordSetting::Open()
{
    // Load leaves the table alone when the file cannot be opened, so old entries must be cleared
    // first.
    m_table.Clear();
    m_table.Load(m_file);
}

bool PagePasswordSetting::Change(const char* pageText, const char* oldPassword, const char* newPassword)
{
    char digits[16] = {};
    if (pageText)
        strncpy(digits, pageText, sizeof digits - 1);  // a page number needs no more
    // "12abc" gives page 12; a number too large for long gives LONG_MAX, which the range check
    // refuses.
    long page = strtol(digits, nullptr, 10);
    // Until SetPageCount is called the count is 0 and every page is refused.
    if (page < 0 || page >= m_pageCount || page >= PagePasswordTable::kPages) {
        if (m_english)
            os::ShowMessage("Page number out of range. Failed to set！", "tips");
        else
            os::ShowMessage("页面号超出范围，设置失败！", "错误提示");
        return false;
    }
    if (!m_table.Matches((int)page, oldPassword ? oldPassword : "")) {
        if (m_english)
            os::ShowMessage("Old password input error.Failed to set！", "tips");
        else
            os::ShowMessage("原密码输入错误，设置失败！", "错误提示");
        return false;
    }
    std::string previous = m_table.StoredForm((int)page);
    if (!m_table.SetPassword((int)page, newPassword ? newPassword : "")) {
        if (m_english)
            os::ShowMessage("Password too long (at most 9 characters). Failed to set！", "tips");
        else
            os::ShowMessage("密码太长（最多9个字符），设置失败！", "错误提示");
        return false;
    }
    if (!m_table.Write(m_file, m_pageCount)) {
        // The window's table stays what the file holds.
        m_table.Clear();
        m_table.Load(m_file);
        os::ShowMessage("Password writer failed.", "tips");
        return false;
    }
    os::ShowMessage("password set succeed,Restart the application is valid！", "tips");
    return true;
}
