/*
 * Lays out two grids, a combo and a set of value fields, then fills them from two one-second
 * timers. The read tick loads the groups into m_groups, and the show tick copies the texts of the
 * group selected in the combo to the controls, so the two meet only in that member. No handler
 * reacts to the combo itself: a new selection appears at the next show tick.
 */
#include "pelloran/customer/customizedlg_5_1.h"

#include <cstdio>

#include "pelloran/customer/customercontrols.h"
#include "pelloran/customer/customerresource.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_5_1, CCustomerPage)

BEGIN_MESSAGE_MAP(CCustomizeDlg_5_1, CCustomerPage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCustomizeDlg_5_1::CCustomizeDlg_5_1() : CCustomerPage(IDD, "BK-customize_5_1.jpg", 10), m_shownGroup(0) {}

CCustomizeDlg_5_1::~CCustomizeDlg_5_1()
{
    // The window goes while this class's controls still exist; left to a base destructor, it would
    // be destroyed after the members attached to its child windows.
    if (m_hWnd)
        DestroyWindow();
}

void CCustomizeDlg_5_1::InitPage(int, CChannelManager* engine, const char* folder, int, const char* title)
{
    Keep(engine, folder, 99, title);
}

void CCustomizeDlg_5_1::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CUS5_GRID_V, m_grids[0]);
    DDX_Control(dx, IDC_CUS5_GRID_VT, m_grids[1]);
    DDX_Control(dx, IDC_CUS5_GROUPBOX, m_groupBox);
    DDX_Control(dx, IDC_CUS5_GROUP_COMBO, m_combo);
    for (int k = 0; k < kLayout5GroupValues; ++k)
        DDX_Control(dx, IDC_CUS5_VALUE_FIRST + k, m_values[k]);
}

BOOL CCustomizeDlg_5_1::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    // The first column takes 55 pixels and the rest is split by 24 with the remainder dropped: a
    // client width of 1300 gives 1245 / 24 = 51.
    const int cw = (W - 55) / 24;
    char text[16];
    for (int g = 0; g < 2; ++g) {
        CListCtrlCl& grid = m_grids[g];
        grid.MoveWindow(0, g == 0 ? H - 380 : H - 190, W, 190);
        grid.ShowWindow(SW_SHOW);
        grid.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
        grid.SetRowHeight(23);
        grid.SetHeaderBkColor(255, 255, 255, 8);
        grid.SetRowTextColor(0, 0xFF0000);
        grid.SetFontHW(18, 6);
        grid.InsertColumn(0, g == 0 ? "V" : "V/T", LVCFMT_CENTER, 55);
        for (int j = 0; j < kLayout5GridColumns; ++j) {
            // The second grid continues the first: j = 0 to 7 give V_25 to V_32, and j = 8 starts
            // again at T_1.
            if (g == 0)
                snprintf(text, sizeof text, "V_%d", j + 1);
            else if (j < 8)
                snprintf(text, sizeof text, "V_%d", 25 + j);
            else
                snprintf(text, sizeof text, "T_%d", j - 7);
            grid.InsertColumn(j + 1, text, LVCFMT_CENTER, cw);
        }
        // The rows must exist before the first show tick, since SetItemText fills cells but adds
        // no row.
        for (int r = 0; r < kLayout5Bmus; ++r) {
            snprintf(text, sizeof text, "BMU_%d", r + 1);
            grid.InsertItem(r, text);
        }
    }
    // The template holds no initial items: they are added here.
    for (int g = 1; g <= kLayout5Groups; ++g) {
        snprintf(text, sizeof text, "Group_%d", g);
        m_combo.AddString(text);
    }
    m_combo.SetCurSel(0);
    CCustomerControls::SkinCombo(m_combo, GetBackDC());
    SetTimer(kTimerRead, 1000);
    SetTimer(kTimerShow, 1000);
    return TRUE;
}

void CCustomizeDlg_5_1::OnTimer(UINT_PTR id)
{
    if (id == kTimerRead)
        ReadGroups();
    else if (id == kTimerShow)
        ShowGroup();
}

void CCustomizeDlg_5_1::ReadGroups()
{
    m_groups.ReadAll(m_engine);
}

void CCustomizeDlg_5_1::ShowGroup()
{
    // GetCurSel gives -1 when nothing is selected; group 0 is shown then, and the index stays in
    // range.
    int g = m_combo.GetCurSel();
    if (g < 0 || g >= kLayout5Groups)
        g = 0;
    m_shownGroup = (uint8_t)g;
    for (int k = 0; k < kLayout5GroupValues; ++k)
        m_values[k].SetWindowText(m_groups.ValueText(g, k).c_str());
    for (int grid = 0; grid < 2; ++grid)
        for (int r = 0; r < kLayout5Bmus; ++r)
            for (int c = 1; c <= kLayout5GridColumns; ++c)
                m_grids[grid].SetItemText(r, c, m_groups.GridText(g, grid, r, c).c_str());
}
