/*
 * Shows the form for adding a user and turns its fields into one UserAdmin::AddUser call. The
 * constructor only fixes template, title function and size; OnInitDialog then skins the window and
 * puts in the English labels, so the global flags must be loaded before the window opens. A click
 * on the add button reads every field afresh from the controls, while paths, settings and product
 * title come from the application object.
 */
#include "pelloran/shell/addnewuserdlg.h"

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "skinui/rendermanager.h"
#include "pelloran/shell/useradmin.h"

IMPLEMENT_DYNAMIC(CAddNewUserDlg, CShellWindow)

BEGIN_MESSAGE_MAP(CAddNewUserDlg, CShellWindow)
    ON_BN_CLICKED(IDC_ADD_BUTTON, &CAddNewUserDlg::OnAddUserClicked)
END_MESSAGE_MAP()

CAddNewUserDlg::CAddNewUserDlg(CWnd* parent) : CShellWindow(IDD_ADD_USER, parent, &CAddNewUserDlg::Title, true)
{
    m_size = CSize(450, 450);
    m_roundCorner = CSize(4, 4);
}

const char* CAddNewUserDlg::Title(bool english)
{
    return english ? "AddUserInterface" : "添加新用户界面";
}

void CAddNewUserDlg::DoDataExchange(CDataExchange* dx)
{
    CShellWindow::DoDataExchange(dx);
    DDX_Control(dx, IDC_ADD_BUTTON, m_addButton);
    DDX_Control(dx, IDC_HIDE_CONFIG, m_hideConfiguration);
}

BOOL CAddNewUserDlg::OnInitDialog()
{
    // The base call comes first: CDialog's initialisation runs DoDataExchange, and LookOfButton
    // below needs m_addButton bound to its control.
    CShellWindow::OnInitDialog();
    OpenLook("res\\page-bk\\BK-AddNewUser.jpg");
    LookOfButton(m_addButton, CRenderManager::GetInstance()->GetFont(2));
    // Without the English flag the labels stay as the dialog template has them.
    if (GlobalPara().English()) {
        static const struct { int id; const char* text; } kEnglish[] = {
            {IDC_ADD_BUTTON, "AddNewUser"},
            {IDC_STATIC_3622, "AdminUserName:"},
            {IDC_STATIC_3623, "AdminPassword:"},
            {IDC_STATIC_3624, "NewUserName:"},
            {IDC_STATIC_3625, "NewUserPassword:"},
            {IDC_STATIC_3626, "User Permission Setting"},
            {IDC_STATIC_3627, "DisplayPagePermission:"},
            {IDC_STATIC_3628, "ControlPagePermission:"},
            {IDC_STATIC_3629, "TabPagePermission:"},
            {IDC_STATIC_3634, "OtherPagePermission:"},
            {IDC_STATIC_3635, "FirstIterfaceHidesConfigFun:"},
            {IDC_STATIC_3636, "(HEX 0XFF)"},
            {IDC_STATIC_3637, "(HEX 0XFF)"},
            {IDC_STATIC_3638, "(HEX 0XFF TAB:0-31)"},
            {IDC_STATIC_3639, "(HEX 0XFF TAB:32-49)"},
            {IDC_STATIC_3640, "(HEX OXFF)"},
        };
        for (const auto& e : kEnglish)
            SetDlgItemText(e.id, e.text);
    }
    FinishLook();
    return TRUE;
}

// Nothing typed is checked here: an empty field goes on as an empty string, and AddUser's answer
// is handed back unchanged.
bool CAddNewUserDlg::OnAddUser()
{
    CString adminName, adminPassword, name, password, display, control, tabLow, tabHigh, other;
    GetDlgItemText(IDC_ADD_ADMIN_NAME, adminName);
    GetDlgItemText(IDC_ADD_ADMIN_PASSWORD, adminPassword);
    GetDlgItemText(IDC_ADD_NAME, name);
    GetDlgItemText(IDC_ADD_PASSWORD, password);
    GetDlgItemText(IDC_ADD_DISPLAY, display);
    GetDlgItemText(IDC_ADD_CONTROL, control);
    GetDlgItemText(IDC_ADD_TAB_LOW, tabLow);
    GetDlgItemText(IDC_ADD_TAB_HIGH, tabHigh);
    GetDlgItemText(IDC_ADD_OTHER, other);
    // Only BST_CHECKED counts as ticked; any other state of the box gives false.
    const UserRights rights = UserRights::FromEdits(display, control, tabLow, tabHigh, other,
                                                    IsDlgButtonChecked(IDC_HIDE_CONFIG) == BST_CHECKED);
    CPelloranApp& app = PelloranApp();
    // Built anew for each click, so it takes the language flag and paths as they are at that
    // moment.
    UserAdmin admin(app.Paths.Work(ShellPaths::kUserRecord), app.Settings, GlobalPara().English(),
                    (LPCSTR)app.ProductTitle);
    return admin.AddUser(adminName, adminPassword, name, password, rights);
}
