#pragma once
// What the page-password window does, without the window: it reads "password.bin" when it opens and, on its
// button, checks the page's old password, stores the new one (hashed) and replaces the file. Messages go to
// os::ShowMessage.
#include <string>

#include "pelloran/shell/pagepasswordtable.h"

class PagePasswordSetting {
public:
    PagePasswordSetting(const std::string& passwordFile, bool english);

    // Number of pages the file covers (the device window's five page counts added up).
    void SetPageCount(int count) { m_pageCount = count; }
    // Reads the file into the table when it exists (otherwise every page's old password is empty).
    void Open();
    // Button 3485. `pageText` is the page edit's text (decimal; no digits: page 0). Refuses a page outside
    // 0 to the page count - 1 (and above 49), a wrong old password (an empty entry matches only an empty
    // one) and a new password longer than 9 characters. True when the file was written.
    bool Change(const char* pageText, const char* oldPassword, const char* newPassword);

    const PagePasswordTable& Table() const { return m_table; }

private:
    std::string m_file;
    bool m_english;
    int m_pageCount = 0;
    PagePasswordTable m_table;
};
