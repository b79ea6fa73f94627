#include "pelloran/shell/addnewuserdlg.h"

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/rendermanager.h"
#include "pelloran/shell/useradmin.h"

IMPLEMENT_DYNAMIC(CAddNewUserDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CAddNewUserDlg, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_ADD_BUTTON, &CAddNewUserDlg::OnAddUserClicked)
    ON_BN_CLICKED(IDC_BTN_MINIMIZE, &CAddNewUserDlg::OnMinimize)
END_MESSAGE_MAP()

CAddNewUserDlg::CAddNewUserDlg(CWnd* parent) : CSkinDialog(IDD_ADD_USER, parent), m_background(NULL)
{
    m_size = CSize(450, 450);
    m_roundCorner = CSize(4, 4);
}

CAddNewUserDlg::~CAddNewUserDlg()
{
    ShellLook::ReleasePicture(m_background);
}

const char* CAddNewUserDlg::Title(bool english)
{
    return english ? "AddUserInterface" : "添加新用户界面";
}

void CAddNewUserDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ADD_BUTTON, m_addButton);
    DDX_Control(dx, IDC_HIDE_CONFIG, m_hideConfiguration);
}

BOOL CAddNewUserDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_background = ShellLook::LoadPicture("res\\page-bk\\BK-AddNewUser.jpg");
    m_caption.Create(this, GetBackDC());
    m_addButton.SetBackImage("res\\Button\\login_btn_normal.png", "res\\Button\\login_btn_highlight.png",
                             "res\\Button\\login_btn_down.png", "res\\Button\\login_btn_focus.png");
    m_addButton.SetFont(CRenderManager::GetInstance()->GetFont(2));
    m_addButton.SetParentBackDC(GetBackDC());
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
    SetWindowText(Title(GlobalPara().English()));
    CRect client;
    GetClientRect(&client);
    m_caption.Layout(client.Width(), 29);
    return TRUE;
}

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
    const UserRights rights = UserRights::FromEdits(display, control, tabLow, tabHigh, other,
                                                    IsDlgButtonChecked(IDC_HIDE_CONFIG) == BST_CHECKED);
    CPelloranApp& app = PelloranApp();
    UserAdmin admin(app.Paths.Work(ShellPaths::kUserRecord), app.Settings, GlobalPara().English(),
                    (LPCSTR)app.ProductTitle);
    return admin.AddUser(adminName, adminPassword, name, password, rights);
}

void CAddNewUserDlg::OnCancel()
{
    DestroyWindow();
}

void CAddNewUserDlg::OnClose()
{
    DestroyWindow();
}

void CAddNewUserDlg::PostNcDestroy()
{
    delete this;
}

void CAddNewUserDlg::OnMinimize()
{
    ShowWindow(SW_MINIMIZE);
}

void CAddNewUserDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
    ShellLook::DrawTitle(dc, Title(GlobalPara().English()));
}

HBRUSH CAddNewUserDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd)
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);  // skinned children colour themselves
}

void CAddNewUserDlg::OnLButtonDown(UINT flags, CPoint point)
{
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

void CAddNewUserDlg::OnSize(UINT type, int cx, int cy)
{
    CSkinDialog::OnSize(type, cx, cy);
    m_caption.Layout(cx, 29);
}
