/*
 * Connects a window with three groups of edits to the user-administration code. Each click handler
 * reads its own edits, has MakeAdmin build a UserAdmin and passes the texts on; the checks and the
 * file work are left to that object. OnInitDialog puts the look and the captions in place once the
 * controls are attached.
 */
#include "pelloran/shell/modifyuserpwdlg.h"

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/rendermanager.h"
#include "pelloran/shell/useradmin.h"

IMPLEMENT_DYNAMIC(CModifyUserPWDlg, CShellWindow)

BEGIN_MESSAGE_MAP(CModifyUserPWDlg, CShellWindow)
    ON_BN_CLICKED(IDC_MOD_CHANGE_PASSWORD, &CModifyUserPWDlg::OnChangePasswordClicked)
    ON_BN_CLICKED(IDC_MOD_CHANGE_RIGHTS, &CModifyUserPWDlg::OnChangeRightsClicked)
    ON_BN_CLICKED(IDC_MOD_DELETE, &CModifyUserPWDlg::OnDeleteUserClicked)
END_MESSAGE_MAP()

namespace {

// A new UserAdmin is built for each operation, so it gets the language and product title in force
// at that click.
UserAdmin MakeAdmin()
{
    CPelloranApp& app = PelloranApp();
    return UserAdmin(app.Paths.Work(ShellPaths::kUserRecord), app.Settings, GlobalPara().English(),
                     (LPCSTR)app.ProductTitle);
}

}  // namespace

CModifyUserPWDlg::CModifyUserPWDlg(CWnd* parent)
    : CShellWindow(IDD_MODIFY_USER, parent, &CModifyUserPWDlg::Title, true)
{
    m_size = CSize(750, 450);
    m_roundCorner = CSize(4, 4);
}

const char* CModifyUserPWDlg::Title(bool english)
{
    return english ? "User infomation modification interface" : "用户信息修改界面";
}

void CModifyUserPWDlg::DoDataExchange(CDataExchange* dx)
{
    CShellWindow::DoDataExchange(dx);
    DDX_Control(dx, IDC_MOD_CHANGE_PASSWORD, m_passwordButton);
    DDX_Control(dx, IDC_MOD_CHANGE_RIGHTS, m_rightsButton);
    DDX_Control(dx, IDC_MOD_DELETE, m_deleteButton);
    DDX_Control(dx, IDC_HIDE_CONFIG, m_hideConfiguration);
}

BOOL CModifyUserPWDlg::OnInitDialog()
{
    // The base call comes first because it attaches the button members through DoDataExchange; the
    // styling below needs them attached.
    CShellWindow::OnInitDialog();
    const bool english = GlobalPara().English();
    OpenLook("res\\page-bk\\BK.jpg");
    HFONT font = CRenderManager::GetInstance()->GetFont(2);
    CSkinButton* buttons[] = {&m_passwordButton, &m_rightsButton, &m_deleteButton};
    for (CSkinButton* b : buttons)
        LookOfButton(*b, font);
    // Rights changes and deletions are authorised by the administrator, not by the user concerned.
    SetDlgItemText(IDC_STATIC_3626, english ? "AdminPassword:" : "管理员密码：");
    SetDlgItemText(IDC_STATIC_3631, english ? "AdminPassword:" : "管理员密码：");
    // Only the English captions are set here; in Chinese these controls keep the text of the
    // dialog template.
    if (english) {
        SetDlgItemText(IDC_MOD_CHANGE_PASSWORD, "ChangePassword");
        SetDlgItemText(IDC_STATIC_3622, "User:");
        SetDlgItemText(IDC_STATIC_3623, "OldPassword:");
        SetDlgItemText(IDC_STATIC_3624, "Newpassword:");
    }
    // The fit follows the captions, since a size taken earlier would belong to the old text.
    for (CSkinButton* b : buttons)
        ShellLook::FitButtonToText(b, font);
    FinishLook();
    return TRUE;
}

// The result is that of UserAdmin. The edits keep their texts in either case, unlike after a
// deletion.
bool CModifyUserPWDlg::OnChangePassword()
{
    CString name, oldPassword, newPassword;
    GetDlgItemText(IDC_MOD_NAME, name);
    GetDlgItemText(IDC_MOD_OLD_PASSWORD, oldPassword);
    GetDlgItemText(IDC_MOD_NEW_PASSWORD, newPassword);
    return MakeAdmin().ChangePassword(name, oldPassword, newPassword);
}

bool CModifyUserPWDlg::OnChangeRights()
{
    CString name, adminPassword, display, control, tabLow, tabHigh, other;
    GetDlgItemText(IDC_MOD_RIGHTS_NAME, name);
    GetDlgItemText(IDC_MOD_RIGHTS_PASSWORD, adminPassword);
    GetDlgItemText(IDC_MOD_DISPLAY, display);
    GetDlgItemText(IDC_MOD_CONTROL, control);
    GetDlgItemText(IDC_MOD_TAB_LOW, tabLow);
    GetDlgItemText(IDC_MOD_TAB_HIGH, tabHigh);
    GetDlgItemText(IDC_MOD_OTHER, other);
    // Only a checked box counts as true; an indeterminate one would give false.
    const UserRights rights = UserRights::FromEdits(display, control, tabLow, tabHigh, other,
                                                    IsDlgButtonChecked(IDC_HIDE_CONFIG) == BST_CHECKED);
    return MakeAdmin().ChangeRights(name, adminPassword, rights);
}

bool CModifyUserPWDlg::OnDeleteUser()
{
    CString name, adminPassword;
    GetDlgItemText(IDC_MOD_DELETE_NAME, name);
    GetDlgItemText(IDC_MOD_DELETE_PASSWORD, adminPassword);
    if (!MakeAdmin().DeleteUser(name, adminPassword))
        return false;
    // Cleared only after a deletion that worked; a refused one leaves the name and password in
    // place to be corrected.
    SetDlgItemText(IDC_MOD_DELETE_NAME, "");
    SetDlgItemText(IDC_MOD_DELETE_PASSWORD, "");
    return true;
}
