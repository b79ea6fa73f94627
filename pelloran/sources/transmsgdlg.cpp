/*
 * Ties the forward switch to the window's life: OnInitDialog opens it and marks the tool alive,
 * and the destructor closes it and marks the tool destroyed. The button handlers flip a flag in
 * the switch and show the text it returns.
 */
#include "pelloran/sources/transmsgdlg.h"

#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"

IMPLEMENT_DYNAMIC(TRANSMsgDlg, CDialog)

BEGIN_MESSAGE_MAP(TRANSMsgDlg, CDialog)
    ON_BN_CLICKED(IDC_TRANS_FORWARD, &TRANSMsgDlg::OnToggleForward)
    ON_BN_CLICKED(IDC_TRANS_CLEAR, &TRANSMsgDlg::OnClearFrames)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

TRANSMsgDlg::TRANSMsgDlg(CForwardSwitch& forward, CWnd* parent) : CDialog(IDD, parent), m_forward(forward) {}

TRANSMsgDlg::~TRANSMsgDlg()
{
    // Forwarding ends with the window, whoever destroyed it.
    m_forward.Close();
    PelloranApp().ToolWindowState[CPelloranApp::kToolForwarding] = CPelloranApp::kToolDestroyed;
}

void TRANSMsgDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TRANS_LIST, m_list);
}

BOOL TRANSMsgDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_list; the columns below need that.
    CDialog::OnInitDialog();
    m_forward.Open();
    PelloranApp().ToolWindowState[CPelloranApp::kToolForwarding] = CPelloranApp::kToolAlive;
    static const struct { const char* text; int width; } kColumns[] = {
        {"方向", 80}, {"ID", 100}, {"帧类型", 70}, {"长度", 50}, {"数据", 200}};
    for (int i = 0; i < 5; ++i)
        m_list.InsertColumn(i, kColumns[i].text, LVCFMT_LEFT, kColumns[i].width);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    return TRUE;
}

void TRANSMsgDlg::OnToggleForward()
{
    SetDlgItemText(IDC_TRANS_FORWARD, m_forward.ToggleForward());
}

void TRANSMsgDlg::OnPauseScroll()
{
    SetDlgItemText(IDCANCEL, m_forward.TogglePauseScroll());
}

void TRANSMsgDlg::OnClose()
{
    // Default close handling would send IDCANCEL, which here toggles scrolling. Destroying the
    // window leads to PostNcDestroy and the delete, so nothing may use the object afterwards.
    DestroyWindow();
}
