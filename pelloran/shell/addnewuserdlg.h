#pragma once
// CAddNewUserDlg: the modeless add-user window of the login dialog. Adding a user needs the administrator's
// name and password; the rights are typed as hexadecimal numbers. The window deletes itself when closed.
#include "pelloran/shell/captionbuttons.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"

class CImageEx;

class CAddNewUserDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CAddNewUserDlg)
public:
    explicit CAddNewUserDlg(CWnd* parent = NULL);
    ~CAddNewUserDlg() override;

    // "添加新用户界面" or "AddUserInterface".
    static const char* Title(bool english);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void DoDataExchange(CDataExchange* dx) override;

    // Button 574. True when the user was added and the file written.
    bool OnAddUser();

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    void PostNcDestroy() override;

    afx_msg void OnClose();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMinimize();
    afx_msg void OnAddUserClicked() { OnAddUser(); }
    DECLARE_MESSAGE_MAP()

private:
    CImageEx* m_background;
    CaptionButtons m_caption;
    CSkinButton m_addButton;
    CButton m_hideConfiguration;
};
