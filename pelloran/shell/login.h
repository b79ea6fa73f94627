#pragma once
// CLogin: the login dialog of the start-up. The user picks a name ("Admin" and the names of
// "userrecord.bin") and types the password; a right pair fills the application object's rights and user
// name, remembers the name in "lastloginuser.bin" and ends the dialog with IDOK. Closing it ends it with
// IDCANCEL (the program then ends). Buttons 574 and 575 open the user-management windows.
// The name and password fields are the framework's plain combo box and edit inside the skinned dialog.
#include <string>

#include "pelloran/shell/captionbuttons.h"
#include "skinui/skinbutton.h"
#include "skinui/skincombobox.h"
#include "skinui/skindialog.h"
#include "skinui/skinedit.h"
#include "pelloran/shell/usertable.h"

class CImageEx;

class CLogin : public CSkinDialog {
    DECLARE_DYNAMIC(CLogin)
public:
    explicit CLogin(CWnd* parent = NULL);
    ~CLogin() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnLogin();
    void OnAddUser();
    void OnModifyUser();
    void SaveLastUser();

    // The loaded users (a snapshot taken when the dialog opens).
    const UserTable& Users() const { return m_users; }

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;

    afx_msg void OnClose();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnMinimize();
    DECLARE_MESSAGE_MAP()

private:
    CImageEx* m_background;
    CaptionButtons m_caption;
    HICON m_icon;
    UserTable m_users;
    CSkinButton m_loginButton;
    CSkinButton m_addUserButton;
    CSkinButton m_modifyUserButton;
    std::string m_lastUser;
    CSkinEdit m_password;
    CSkinComboBox m_userName;
};
