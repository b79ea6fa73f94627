#pragma once
// CPasswordSet: the modeless page-password window of the device window. The user gives a page number, the
// page's old password and the new one (both masked); the window checks the old one and rewrites
// "password.bin". The window deletes itself when closed.
#include "pelloran/shell/pagepasswordsetting.h"
#include "pelloran/shell/shellwindow.h"
#include "skinui/skinbutton.h"

class CPasswordSet : public CShellWindow {
    DECLARE_DYNAMIC(CPasswordSet)
public:
    explicit CPasswordSet(CWnd* parent = NULL);

    // "页面密码设置" or "SetPagePassword".
    static const char* Title(bool english);

    // Number of pages the file covers; call before the window opens.
    void SetPageCount(unsigned char count);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Button 3485. True when the file was written.
    bool WritePagePasswords();
    const PagePasswordTable& Table() const { return m_setting.Table(); }

protected:
    afx_msg void OnWriteClicked() { WritePagePasswords(); }
    DECLARE_MESSAGE_MAP()

private:
    PagePasswordSetting m_setting;
    unsigned char m_pageCount;
    CSkinButton m_writeButton;
};
