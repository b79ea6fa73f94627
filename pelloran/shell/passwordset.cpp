/*
 * Drives the dialog that changes one page's password. The constructor binds m_setting to the
 * password file in the work folder, OnInitDialog dresses the controls and opens that setting, and
 * the button hands the texts of three edits to it. The window keeps no password itself: checking
 * the old one and writing the file both happen behind m_setting.Change.
 */
#include "pelloran/shell/passwordset.h"

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CPasswordSet, CShellWindow)

BEGIN_MESSAGE_MAP(CPasswordSet, CShellWindow)
    ON_BN_CLICKED(IDC_PWSET_BUTTON, &CPasswordSet::OnWriteClicked)
END_MESSAGE_MAP()

CPasswordSet::CPasswordSet(CWnd* parent)
    : CShellWindow(IDD_PASSWORD_SET, parent, &CPasswordSet::Title, false),
      m_setting(PelloranApp().Paths.Work(ShellPaths::kPassword), GlobalPara().English()),
      m_pageCount(0)
{
    m_size = CSize(600, 300);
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
    CShellWindow::DoDataExchange(dx);
    DDX_Control(dx, IDC_PWSET_BUTTON, m_writeButton);
}

BOOL CPasswordSet::OnInitDialog()
{
    // The base call comes first because it attaches m_writeButton to its control through
    // DoDataExchange, and LookOfButton needs the attached button.
    CShellWindow::OnInitDialog();
    OpenLook("res\\page-bk\\BK-PasswordSet.jpg");
    LookOfButton(m_writeButton, CRenderManager::GetInstance()->GetFont(2));
    m_setting.Open();
    const bool english = GlobalPara().English();
    // Without English the captions from the dialog resource stay.
    if (english) {
        SetDlgItemText(IDC_STATIC_3622, "PageNo");
        SetDlgItemText(IDC_STATIC_3623, "OldPassword");
        SetDlgItemText(IDC_STATIC_3624, "NewPassword");
        SetDlgItemText(IDC_PWSET_BUTTON, "Password Modfiy");
    }
    FinishLook();
    return TRUE;
}

bool CPasswordSet::WritePagePasswords()
{
    CString page, oldPassword, newPassword;
    GetDlgItemText(IDC_PWSET_PAGE, page);
    GetDlgItemText(IDC_PWSET_OLD, oldPassword);
    GetDlgItemText(IDC_PWSET_NEW, newPassword);
    // The page number goes on as typed, so Change decides which texts name a page.
    return m_setting.Change(page, oldPassword, newPassword);
}
