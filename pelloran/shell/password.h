#pragma once
// CPassword: the prompt for a protected page's password. SetPassword gives the page's stored password and
// page number; the right password unlocks the page in the application's page-unlock table and ends the
// prompt with IDOK; a wrong one says so and the prompt stays. Button 262 (or Escape) ends it with IDCANCEL.
#include <string>

#include "framework/framework.h"

class CPassword : public CDialog {
    DECLARE_DYNAMIC(CPassword)
public:
    explicit CPassword(CWnd* parent = NULL);

    void SetPassword(const std::string& storedPassword, unsigned char page);
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override {}
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnOkClicked() { OnOK(); }
    afx_msg void OnCancelClicked() { OnCancel(); }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_storedPassword;
    unsigned char m_page;
};
