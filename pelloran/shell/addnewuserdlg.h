#pragma once
// CAddNewUserDlg: the modeless add-user window of the login dialog. Adding a user needs the administrator's
// name and password; the rights are typed as hexadecimal numbers. The window deletes itself when closed.
#include "pelloran/shell/shellwindow.h"
#include "skinui/skinbutton.h"

class CAddNewUserDlg : public CShellWindow {
    DECLARE_DYNAMIC(CAddNewUserDlg)
public:
    explicit CAddNewUserDlg(CWnd* parent = NULL);

    // "添加新用户界面" or "AddUserInterface".
    static const char* Title(bool english);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Button 574. True when the user was added and the file written.
    bool OnAddUser();

protected:
    afx_msg void OnAddUserClicked() { OnAddUser(); }
    DECLARE_MESSAGE_MAP()

private:
    CSkinButton m_addButton;
    CButton m_hideConfiguration;
};
