#include "pelloran/customer/customizedlg_3_2.h"

#include "pelloran/common/debugtrace.h"
#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_3_1.h"
#include "pelloran/customer/layout3grid.h"
#include "pelloran/customer/layout3statistics.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_3_2, CCustomerPage)

BEGIN_MESSAGE_MAP(CCustomizeDlg_3_2, CCustomerPage)
    ON_WM_TIMER()
    ON_CBN_SELCHANGE(IDC_CUS3_BOX_COMBO_2, OnBoxComboChanged)
END_MESSAGE_MAP()

// The same picture as page 1.
CCustomizeDlg_3_2::CCustomizeDlg_3_2() : CCustomerPage(IDD, "BK-customize_3_1.jpg", 10), m_partner(nullptr) {}

CCustomizeDlg_3_2::~CCustomizeDlg_3_2()
{
    if (m_hWnd)
        DestroyWindow();
}

void CCustomizeDlg_3_2::InitPage(int, CChannelManager* engine, const char* folder, CCustomizeDlg_3_1* partner,
                                 const char* title)
{
    Keep(engine, folder, 255, title);
    if (partner)
        m_partner = partner;
}

void CCustomizeDlg_3_2::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CUS3_BOX_COMBO_2, m_boxCombo);
    DDX_Control(dx, IDC_CUS3_CMU_COMBO_2, m_cmuCombo);
}

BOOL CCustomizeDlg_3_2::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    Layout3Grid::Create(m_grid, this, IDC_CUS3_GRID_1, 339, 280, 23, 22);
    Layout3Grid::FillCombos(m_boxCombo, m_cmuCombo, GetBackDC());
    SetTimer(kTimerRefresh, 1000);
    return TRUE;
}

void CCustomizeDlg_3_2::OnTimer(UINT_PTR id)
{
    if (id == kTimerRefresh)
        ShowBox();
}

void CCustomizeDlg_3_2::ShowBox()
{
    int box = m_boxCombo.GetCurSel();
    if (box < 0 || box >= kLayout3Boxes)
        box = 0;
    const Layout3BoxRecord& record = theLayout3Names.Boxes[box];
    for (int row = 0; row <= 10; ++row)
        for (int column = 1; column <= 21; ++column)
            m_grid.SetItemText(row, column, CLayout3Statistics::ShownCell(record, row, column).c_str());
}

void CCustomizeDlg_3_2::OnBoxComboChanged()
{
    OnBoxSelected();
}

void CCustomizeDlg_3_2::OnBoxSelected()
{
    const int s = m_boxCombo.GetCurSel();
    if (s < 0)
        return;
    // The partner follows even when the shared choice already holds this box: a device window opened
    // later starts both combo boxes at box 1 while the shared choice keeps the box of an earlier window.
    if (m_partner && m_partner->m_hWnd && m_partner->BoxCombo().GetCurSel() != s)
        m_partner->BoxCombo().SetCurSel(s);
    if ((uint32_t)s == theLayout3Names.SelectedBox)
        return;
    theLayout3Names.SelectedBox = (uint32_t)s;
    DebugTrace("2 当前高压盒选择：%d\n", s);
}
