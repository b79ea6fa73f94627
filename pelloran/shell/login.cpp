/*
 * Asks for a user and password and ends with IDOK only once UserLogin::Login accepts them.
 * OnInitDialog loads the global flags first, since the language decides pictures and texts, then
 * skins the controls, reads the user list and puts in the last user's name. OnLogin checks against
 * that list, passes rights and name to the application object and saves the name for next time.
 * Adding a user and changing a password happen in separate modeless windows opened through
 * ShowSingle.
 */
#include "pelloran/shell/login.h"

#include "pelloran/shell/addnewuserdlg.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/lastloginuser.h"
#include "pelloran/shell/modifyuserpwdlg.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/rendermanager.h"
#include "pelloran/shell/userlogin.h"

IMPLEMENT_DYNAMIC(CLogin, CSkinDialog)

BEGIN_MESSAGE_MAP(CLogin, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_QUERYDRAGICON()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_LOGIN_BUTTON, &CLogin::OnLogin)
    ON_BN_CLICKED(IDC_LOGIN_ADD_USER, &CLogin::OnAddUser)
    ON_BN_CLICKED(IDC_LOGIN_MODIFY_USER, &CLogin::OnModifyUser)
    ON_BN_CLICKED(IDC_BTN_MINIMIZE, &CLogin::OnMinimize)
END_MESSAGE_MAP()

namespace {

// A modeless window of the login: the existing one when a top-level window has its title, else a new one.
template <class Dlg>
void ShowSingle(CWnd* parent, const char* title, UINT templateId)
{
    // The title is all that identifies the window here, so it has to equal the text set after
    // Create below. Both callers therefore take it from the dialog class's own Title for the
    // current language.
    HWND existing = ::FindWindowA(NULL, title);
    // SW_SHOWNORMAL also restores the window when it was minimised.
    if (existing) {
        ::ShowWindow(existing, SW_SHOWNORMAL);
        ::SetForegroundWindow(existing);
        return;
    }
    // On the heap, because a modeless window outlives this call. This function frees the object
    // only when Create fails.
    Dlg* dlg = new Dlg(parent);
    if (!dlg->Create(templateId, parent)) {
        delete dlg;
        return;
    }
    dlg->SetWindowText(title);
    dlg->ShowWindow(SW_SHOW);
}

}  // namespace

// m_background starts as NULL because the destructor releases it even if the dialog was never
// opened.
CLogin::CLogin(CWnd* parent) : CSkinDialog(IDD_LOGIN, parent), m_background(NULL)
{
    m_size = CSize(400, 300);
    m_roundCorner = CSize(4, 4);
    // An icon from LoadIcon is shared and must not be destroyed, so the destructor leaves it
    // alone.
    m_icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_LOGIN));
}

CLogin::~CLogin()
{
    ShellLook::ReleasePicture(m_background);
}

void CLogin::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LOGIN_BUTTON, m_loginButton);
    DDX_Control(dx, IDC_LOGIN_ADD_USER, m_addUserButton);
    DDX_Control(dx, IDC_LOGIN_MODIFY_USER, m_modifyUserButton);
    DDX_Control(dx, IDC_LOGIN_PASSWORD, m_password);
    DDX_Control(dx, IDC_LOGIN_USER, m_userName);
}

BOOL CLogin::OnInitDialog()
{
    // The base call has to come first: it binds the button, combo box and edit members through
    // DoDataExchange, and the skinning below works on them.
    CSkinDialog::OnInitDialog();
    // TRUE sets the large icon and FALSE the small one; both use the same handle.
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);

    CPelloranApp& app = PelloranApp();
    // Has to precede the first use of the language. The result is not needed: when the file is
    // missing the flags keep their values, which are 0 at program start, so the texts are then not
    // English.
    GlobalPara().Load(app.Paths.Work(ShellPaths::kGlobalPara));
    const bool english = GlobalPara().English();

    m_background = ShellLook::LoadPicture(english ? "res\\page-bk\\BK-login_En.jpg" : "res\\page-bk\\BK-login.jpg");
    m_caption.Create(this, GetBackDC());

    CRenderManager* render = CRenderManager::GetInstance();
    m_loginButton.SetBackImage("res\\Button\\button_yellow_01.png", "res\\Button\\button_yellow_01_focus.png",
                               "res\\Button\\button_yellow_01_focus.png", "res\\Button\\button_yellow_01.png");
    m_loginButton.SetSize(200, 35);
    m_loginButton.SetFont(render->GetFont(7));
    const char* normal = "res\\Button\\login_btn_normal.png";
    const char* hot = "res\\Button\\login_btn_highlight.png";
    const char* down = "res\\Button\\login_btn_down.png";
    const char* focus = "res\\Button\\login_btn_focus.png";
    m_addUserButton.SetBackImage(normal, hot, down, focus);
    m_addUserButton.SetSize(80, 30);
    m_addUserButton.SetFont(render->GetFont(2));
    m_modifyUserButton.SetBackImage(normal, hot, down, focus);
    m_modifyUserButton.SetSize(110, 30);
    m_modifyUserButton.SetFont(render->GetFont(2));
    m_loginButton.SetParentBackDC(GetBackDC());
    m_addUserButton.SetParentBackDC(GetBackDC());
    m_modifyUserButton.SetParentBackDC(GetBackDC());

    // A name can only be picked from the list: the combo box's edit part is read-only.
    HFONT font3 = render->GetFont(3);
    const RECT insets = {3, 3, 3, 3};
    m_userName.SetBgNormalImage("Res\\ComboBox\\frameBorderEffect_normalDraw.png", &insets);
    m_userName.SetBgHotImage("Res\\ComboBox\\frameBorderEffect_mouseDownDraw.png", &insets);
    m_userName.SetArrowNormalImage("Res\\ComboBox\\inputbtn_normal.png");
    m_userName.SetArrowHotImage("Res\\ComboBox\\inputbtn_down.png");
    m_userName.SetArrowPushedImage("Res\\ComboBox\\inputbtn_down.png");
    m_userName.SetArrowWidth(23);
    m_userName.SetEditReadOnly();
    m_userName.SetFont(font3);
    // The control's own SetFont hides the one of CWnd, so the qualified call is needed to give the
    // window itself the font too. FromHandle only wraps the handle and does not take ownership of
    // it.
    m_userName.CWnd::SetFont(CFont::FromHandle(font3));
    m_userName.SetDefaultText("username");
    m_password.SetBkNormalImage("Res\\Edit\\frameBorderEffect_normalDraw.png", &insets);
    m_password.SetBkHotImage("Res\\Edit\\frameBorderEffect_mouseDownDraw.png", &insets);
    m_password.SetFont(font3);
    m_password.CWnd::SetFont(CFont::FromHandle(font3));
    m_password.SetPasswordChar('*');
    m_password.SetDefaultText(english ? "enter your password" : "请输入密码");
    // The hint is shown only while the password box lacks the focus, so it does not stand in a box
    // the user is already typing in.
    if (::GetFocus() != m_password.m_hWnd)
        m_password.ShowDefaultText(TRUE);

    UserLogin::LoadUsers(m_users, app.Paths.Work(ShellPaths::kUserRecord), english);
    m_lastUser = LastLoginUser::Load(app.Paths.Work(ShellPaths::kLastLoginUser));
    for (const std::string& name : UserLogin::Names(m_users))
        m_userName.AddString(name.c_str());
    // The remembered name goes in without a look at the list, and it is empty when no name was
    // stored. Whether the user exists is left to Login.
    m_userName.SetWindowText(m_lastUser.c_str());

    if (english) {
        SetDlgItemText(IDC_LOGIN_BUTTON, "Login");
        SetDlgItemText(IDC_LOGIN_ADD_USER, "AddUser");
        SetDlgItemText(IDC_LOGIN_MODIFY_USER, "ChangePassword");
        SetDlgItemText(IDC_STATIC_3622, "User:");
        SetDlgItemText(IDC_STATIC_3623, "Password:");
    }

    // An OnSize that came before m_caption.Create moved nothing, so the buttons get their first
    // position here.
    CRect client;
    GetClientRect(&client);
    m_caption.Layout(client.Width(), 29);
    return TRUE;
}

BOOL CLogin::PreTranslateMessage(MSG* msg)
{
    // Enter logs in wherever the focus is (the default button id is IDOK, which runs OnOK).
    return CSkinDialog::PreTranslateMessage(msg);
}

// CDialog::OnOK is deliberately not called: it would end the dialog with IDOK without any password
// check.
void CLogin::OnOK()
{
    OnLogin();
}

// Reached by Esc and by the close button, which has the id IDCANCEL, as well as through OnClose.
// The application's rights and user name are left unchanged.
void CLogin::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CLogin::OnClose()
{
    OnCancel();
}

void CLogin::OnLogin()
{
    CString name, password;
    // While a box shows its grey default text, its text is that text: it counts as empty.
    if (!m_userName.IsDefaultTextShown())
        GetDlgItemText(IDC_LOGIN_USER, name);
    if (!m_password.IsDefaultTextShown())
        GetDlgItemText(IDC_LOGIN_PASSWORD, password);
    CPelloranApp& app = PelloranApp();
    // Login works on local copies, so a refused attempt leaves the application's rights and user
    // name untouched and the dialog open for another try.
    UserRights rights = app.Rights;
    std::string userName;
    if (!UserLogin::Login(m_users, app.Settings, name, password, GlobalPara().English(), rights, userName))
        return;
    app.Rights = rights;
    app.UserName = userName.c_str();
    // Has to be set before SaveLastUser, which writes this member.
    m_lastUser = userName;
    SaveLastUser();
    EndDialog(IDOK);
}

void CLogin::SaveLastUser()
{
    // A file that cannot be written does not stop the login.
    LastLoginUser::Save(PelloranApp().Paths.Work(ShellPaths::kLastLoginUser), m_lastUser);
}

void CLogin::OnAddUser()
{
    ShowSingle<CAddNewUserDlg>(this, CAddNewUserDlg::Title(GlobalPara().English()), IDD_ADD_USER);
}

void CLogin::OnModifyUser()
{
    ShowSingle<CModifyUserPWDlg>(this, CModifyUserPWDlg::Title(GlobalPara().English()), IDD_MODIFY_USER);
}

void CLogin::OnMinimize()
{
    ShowWindow(SW_MINIMIZE);
}

void CLogin::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

// Windows asks for this to show while the minimised window is dragged; icon and cursor handles are
// interchangeable here.
HCURSOR CLogin::OnQueryDragIcon()
{
    return (HCURSOR)m_icon;
}

HBRUSH CLogin::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Read-only edits also report as CTLCOLOR_STATIC, and the user name box is read-only. The id
    // test leaves that box to the base class.
    if (ctlColor == CTLCOLOR_STATIC && wnd && wnd->GetDlgCtrlID() != IDC_LOGIN_USER)
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(255, 255, 255));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);  // skinned children colour themselves
}

void CLogin::OnLButtonDown(UINT flags, CPoint point)
{
    // The window has no caption to drag, so a press on its client area is passed off as one on the
    // caption, and Windows then moves the window.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

void CLogin::OnSize(UINT type, int cx, int cy)
{
    CSkinDialog::OnSize(type, cx, cy);
    // The width changes with the window, so the caption buttons are placed again; before they
    // exist this does nothing.
    m_caption.Layout(cx, 29);
}

void CLogin::OnPaint()
{
    if (IsIconic()) {
        // CPaintDC also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        // Centres the icon with rounding: a client width of 36 and an icon of 32 give x = (36 - 32
        // + 1) / 2 = 2.
        dc.DrawIcon((rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
                    (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2, m_icon);
        return;
    }
    // Reached only when not minimised, so the base class's painting and the icon's do not both run
    // for one message.
    CSkinDialog::OnPaint();
}
