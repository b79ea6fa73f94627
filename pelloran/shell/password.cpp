/*
 * Runs the password prompt for one page. SetPassword must be called before the prompt opens, since
 * OnOK checks the typed text against what it stored; the test, the unlocking and the message for a
 * wrong entry all lie in TryUnlock.
 */
#include "pelloran/shell/password.h"

#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"

IMPLEMENT_DYNAMIC(CPassword, CDialog)

BEGIN_MESSAGE_MAP(CPassword, CDialog)
    ON_BN_CLICKED(IDC_PW_OK, &CPassword::OnOkClicked)
    ON_BN_CLICKED(IDC_PW_CANCEL, &CPassword::OnCancelClicked)
END_MESSAGE_MAP()

CPassword::CPassword(CWnd* parent) : CDialog(IDD_PASSWORD, parent), m_page(0) {}

void CPassword::SetPassword(const std::string& storedPassword, unsigned char page)
{
    m_storedPassword = storedPassword;
    m_page = page;
}

BOOL CPassword::PreTranslateMessage(MSG* msg)
{
    return CDialog::PreTranslateMessage(msg);
}

void CPassword::OnOK()
{
    CString typed;
    GetDlgItemText(IDC_PW_EDIT, typed);
    if (PelloranApp().PageUnlock.TryUnlock(m_page, m_storedPassword, typed))
        EndDialog(IDOK);
}
