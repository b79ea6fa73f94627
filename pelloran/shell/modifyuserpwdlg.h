#pragma once
// CModifyUserPWDlg: the modeless user-management window of the login dialog: a user's password change
// (with the old password), and another user's rights change or deletion, which need the administrator's
// password (the labels of edits 4151 and 3501 say so). The window deletes itself when closed.
#include "pelloran/shell/shellwindow.h"
#include "skinui/skinbutton.h"

class CModifyUserPWDlg : public CShellWindow {
    DECLARE_DYNAMIC(CModifyUserPWDlg)
public:
    explicit CModifyUserPWDlg(CWnd* parent = NULL);

    // "用户信息修改界面" or "User infomation modification interface".
    static const char* Title(bool english);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Buttons 574, 575, 576. True when the file was written.
    bool OnChangePassword();
    bool OnChangeRights();
    bool OnDeleteUser();

protected:
    afx_msg void OnChangePasswordClicked() { OnChangePassword(); }
    afx_msg void OnChangeRightsClicked() { OnChangeRights(); }
    afx_msg void OnDeleteUserClicked() { OnDeleteUser(); }
    DECLARE_MESSAGE_MAP()

private:
    CSkinButton m_passwordButton;
    CSkinButton m_rightsButton;
    CSkinButton m_deleteButton;
    CButton m_hideConfiguration;
};
