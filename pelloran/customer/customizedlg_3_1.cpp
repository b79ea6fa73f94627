/*
 * Reads the chosen box's signals into its shared record once a second and paints the value fields
 * and both grids from that same record. The chosen box comes from the base page on every refresh,
 * so a change in either page's combo is picked up by the next tick. OnInitDialog builds the grids
 * and fills the combos before it starts the timer, because the refresh works on them.
 */
#include "pelloran/customer/customizedlg_3_1.h"

#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_3_2.h"
#include "pelloran/customer/layout3grid.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_3_1, CLayout3Page)

BEGIN_MESSAGE_MAP(CCustomizeDlg_3_1, CLayout3Page)
    ON_WM_TIMER()
    ON_CBN_SELCHANGE(IDC_CUS3_BOX_COMBO, OnBoxComboChanged)
END_MESSAGE_MAP()

CCustomizeDlg_3_1::CCustomizeDlg_3_1() : CLayout3Page(IDD, 1, IDC_CUS3_BOX_COMBO, IDC_CUS3_CMU_COMBO) {}

CCustomizeDlg_3_1::~CCustomizeDlg_3_1()
{
    // The window goes while the grids and the group box still exist; a base destructor would run
    // after these members are gone.
    if (m_hWnd)
        DestroyWindow();
}

void CCustomizeDlg_3_1::InitPage(int, CChannelManager* engine, const char* folder, CCustomizeDlg_3_2* partner,
                                 const char* title)
{
    KeepPage(engine, folder, partner, title);
}

CCustomizeDlg_3_2* CCustomizeDlg_3_1::Partner() const
{
    return static_cast<CCustomizeDlg_3_2*>(m_partner);
}

void CCustomizeDlg_3_1::DoDataExchange(CDataExchange* dx)
{
    CLayout3Page::DoDataExchange(dx);
    DDX_Control(dx, IDC_CUS3_GROUPBOX, m_groupBox);
}

BOOL CCustomizeDlg_3_1::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    m_groupBox.SetPageBackDC(GetBackDC());
    Layout3Grid::Create(m_grids[0], this, IDC_CUS3_GRID_0, 78, 270, 22, 1);
    // The second grid starts at 78 + 270 = 348, where the first ends. The last argument is the
    // grid's first CMU: 21 columns from 1 reach CMU 21, and 21 columns from 22 reach CMU 42.
    Layout3Grid::Create(m_grids[1], this, IDC_CUS3_GRID_1, 78 + 270, 270, 22, 22);
    Layout3Grid::FillCombos(m_boxCombo, m_cmuCombo, GetBackDC());
    SetTimer(kTimerRefresh, 1000);
    return TRUE;
}

void CCustomizeDlg_3_1::OnTimer(UINT_PTR id)
{
    if (id != kTimerRefresh)
        return;
    // Stopped while it works, so that refreshes never overlap.
    KillTimer(kTimerRefresh);
    ComputeBoxStatistics();
    SetTimer(kTimerRefresh, 1000);
}

void CCustomizeDlg_3_1::ComputeBoxStatistics()
{
    const int box = ChosenBox();
    m_statistics.Read(m_engine, theLayout3Names, box);
    // Taken by reference: this is the entry Read has just filled, and page 2 shows it too.
    const Layout3BoxRecord& record = theLayout3Names.Boxes[box];
    for (int k = 0; k < kLayout3GroupValues; ++k)
        SetDlgItemText(IDC_CUS3_VALUE_FIRST + k, CLayout3Statistics::GroupText(record, k).c_str());
    for (int g = 0; g < 2; ++g) {
        CListCtrlCl& grid = m_grids[g];
        grid.ClearItemBkColors();
        for (int row = 0; row <= 10; ++row) {
            // Column 0 is left out of the refresh, so whatever stands there stays.
            for (int column = 1; column <= 21; ++column) {
                std::string text;
                uint32_t colour;
                m_statistics.GridCell(record, g, row, column, text, colour);
                grid.SetItemText(row, column, text.c_str());
                // The argument order turns round here: the text takes row then column, the colour
                // takes column then row.
                grid.SetItemBkColor(column, row, colour);
            }
        }
        grid.Invalidate(FALSE);
    }
}
