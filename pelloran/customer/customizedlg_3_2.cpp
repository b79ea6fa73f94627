/*
 * Copies cell texts from the shared box record into one grid on each timer tick and keeps no data
 * of its own. What it shows is as fresh as the last read by page 1. The grid and the combos are
 * made before the timer starts, since ShowBox uses them.
 */
#include "pelloran/customer/customizedlg_3_2.h"

#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_3_1.h"
#include "pelloran/customer/layout3grid.h"
#include "pelloran/customer/layout3statistics.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_3_2, CLayout3Page)

BEGIN_MESSAGE_MAP(CCustomizeDlg_3_2, CLayout3Page)
    ON_WM_TIMER()
    ON_CBN_SELCHANGE(IDC_CUS3_BOX_COMBO_2, OnBoxComboChanged)
END_MESSAGE_MAP()

CCustomizeDlg_3_2::CCustomizeDlg_3_2() : CLayout3Page(IDD, 2, IDC_CUS3_BOX_COMBO_2, IDC_CUS3_CMU_COMBO_2) {}

CCustomizeDlg_3_2::~CCustomizeDlg_3_2()
{
    // Done here because m_grid would already be destroyed when a base destructor runs.
    if (m_hWnd)
        DestroyWindow();
}

void CCustomizeDlg_3_2::InitPage(int, CChannelManager* engine, const char* folder, CCustomizeDlg_3_1* partner,
                                 const char* title)
{
    KeepPage(engine, folder, partner, title);
}

CCustomizeDlg_3_1* CCustomizeDlg_3_2::Partner() const
{
    return static_cast<CCustomizeDlg_3_1*>(m_partner);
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
    // The box is asked for on each call, so a choice made on page 1 shows here without a message.
    const Layout3BoxRecord& record = theLayout3Names.Boxes[ChosenBox()];
    for (int row = 0; row <= 10; ++row)
        for (int column = 1; column <= 21; ++column)
            m_grid.SetItemText(row, column, CLayout3Statistics::ShownCell(record, row, column).c_str());
}
