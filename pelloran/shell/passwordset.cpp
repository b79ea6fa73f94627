#include "pelloran/shell/passwordset.h"

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CPasswordSet, CSkinDialog)

BEGIN_MESSAGE_MAP(CPasswordSet, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_PWSET_BUTTON, &CPasswordSet::OnWriteClicked)
    ON_BN_CLICKED(IDC_BTN_MINIMIZE, &CPasswordSet::OnMinimize)
END_MESSAGE_MAP()

CPasswordSet::CPasswordSet(CWnd* parent)
    : CSkinDialog(IDD_PASSWORD_SET, parent),
      m_background(NULL),
      m_setting(PelloranApp().Paths.Work(ShellPaths::kPassword), GlobalPara().English()),
      m_pageCount(0)
{
    m_size = CSize(600, 300);
}

CPasswordSet::~CPasswordSet()
{
    ShellLook::ReleasePicture(m_background);
}

const char* CPasswordSet::Title(bool english)
{
    return english ? "SetPagePassword" : "页面密码设置";
}

void CPasswordSet::SetPageCount(unsigned char count)
{
    m_pageCount = count;
    m_setting.SetPageCount(count);
}

void CPasswordSet::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PWSET_BUTTON, m_writeButton);
}

BOOL CPasswordSet::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_background = ShellLook::LoadPicture("res\\page-bk\\BK-PasswordSet.jpg");
    m_caption.Create(this, GetBackDC());
    m_writeButton.SetBackImage("res\\Button\\login_btn_normal.png", "res\\Button\\login_btn_highlight.png",
                               "res\\Button\\login_btn_down.png", "res\\Button\\login_btn_focus.png");
    m_writeButton.SetFont(CRenderManager::GetInstance()->GetFont(2));
    m_writeButton.SetParentBackDC(GetBackDC());
    m_setting.Open();
    const bool english = GlobalPara().English();
    if (english) {
        SetDlgItemText(IDC_STATIC_3622, "PageNo");
        SetDlgItemText(IDC_STATIC_3623, "OldPassword");
        SetDlgItemText(IDC_STATIC_3624, "NewPassword");
        SetDlgItemText(IDC_PWSET_BUTTON, "Password Modfiy");
    }
    SetWindowText(Title(english));
    CRect client;
    GetClientRect(&client);
    m_caption.Layout(client.Width(), 29);
    return TRUE;
}

bool CPasswordSet::WritePagePasswords()
{
    CString page, oldPassword, newPassword;
    GetDlgItemText(IDC_PWSET_PAGE, page);
    GetDlgItemText(IDC_PWSET_OLD, oldPassword);
    GetDlgItemText(IDC_PWSET_NEW, newPassword);
    return m_setting.Change(page, oldPassword, newPassword);
}

void CPasswordSet::OnCancel()
{
    DestroyWindow();
}

void CPasswordSet::OnClose()
{
    DestroyWindow();
}

void CPasswordSet::PostNcDestroy()
{
    delete this;
}

void CPasswordSet::OnMinimize()
{
    ShowWindow(SW_MINIMIZE);
}

void CPasswordSet::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CPasswordSet::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd)
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);  // skinned children colour themselves
}

void CPasswordSet::OnLButtonDown(UINT flags, CPoint point)
{
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

void CPasswordSet::OnSize(UINT type, int cx, int cy)
{
    CSkinDialog::OnSize(type, cx, cy);
    m_caption.Layout(cx, 29);
}
