/*
 * Builds a monitoring page in code and refreshes it from a timer. OnInitDialog makes the table,
 * lamps and fields and keeps pointers to those that show live values. Each tick runs RefreshPage,
 * which scans the engine into m_modules and then fills the table, the lamp grid and the panels of
 * the chosen module from those records. Zero-based module numbers tie it together: module m is
 * table column m + 1, lamp column m and combo entry m.
 */
#include "pelloran/customer/customizedlg_1_1.h"

#include <cstdio>

#include "pelloran/customer/customerresource.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_1_1, CCustomerPage)

BEGIN_MESSAGE_MAP(CCustomizeDlg_1_1, CCustomerPage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCustomizeDlg_1_1::CCustomizeDlg_1_1() : CCustomerPage(IDD, "BK-customize_1_1.jpg", 10) {}

// The window is destroyed here, while the table, combo and other member controls still exist,
// rather than later in a base destructor when they are already gone.
CCustomizeDlg_1_1::~CCustomizeDlg_1_1()
{
    if (m_hWnd)
        DestroyWindow();
}

void CCustomizeDlg_1_1::InitPage(int, CChannelManager* engine, const char* folder, const char* title)
{
    Keep(engine, folder, 99, title);
}

void CCustomizeDlg_1_1::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CUS1_MODULE_TABLE, m_table);
}

BOOL CCustomizeDlg_1_1::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    // Attach comes before the first control is made through m_controls, since it supplies the
    // parent, the background and the first run-time id.
    m_controls.Attach(this, GetBackDC(), IDC_CUS1_FIRST_RUNTIME);
    const int W = m_pageWidth;
    // The label column takes 60 pixels and the 26 modules share the rest. A page 1360 wide gives
    // 1300 / 26 = 50; a remainder of the division stays unused at the right.
    const int cw = (W - 60) / 26;
    char text[32];

    // Module table.
    m_table.MoveWindow(0, 200, W, 283);
    m_table.ShowWindow(SW_SHOW);
    m_table.SetExtendedStyle(m_table.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const RECT two = {2, 2, 2, 2};
    m_table.GetHeader().SetBackImage("res\\ListCtrl\\folder_nav_item_bg_hover.png", &two);
    m_table.GetHeader().SetPressImage("res\\ListCtrl\\folder_nav_item_bg_pressed.png", &two);
    m_table.GetHeader().SetGridImage("res\\ListCtrl\\category_sep.png");
    m_table.SetHoverImage("res\\ListCtrl\\item_bg_hover.png", &two);
    m_table.SetSelectImage("res\\ListCtrl\\item_bg_selected.png", &two);
    // Column 0 holds the row names, which is why the module columns start at 1 and RefreshPage
    // writes to column m + 1.
    m_table.InsertColumn(0, "", LVCFMT_LEFT, 60);
    for (int m = 1; m <= kLayout1Modules; ++m) {
        snprintf(text, sizeof text, "%d", m);
        m_table.InsertColumn(m, text, LVCFMT_LEFT, cw);
    }
    for (int r = 0; r < kLayout1Cells; ++r) {
        snprintf(text, sizeof text, "Cell %d", r + 1);
        m_table.InsertItem(r, text);
    }
    // These two rows follow the eight cell rows 0 to 7, so their indexes must change if the number
    // of cells does.
    m_table.InsertItem(8, "模组总压");
    m_table.InsertItem(9, "模组温度");
    m_table.SetItemHeight(25);
    m_table.SetNormalTextColor(RGB(13, 32, 200));
    // A disabled header takes no mouse input, so the user cannot drag the columns away from the
    // lamps, whose positions are computed from the same width.
    m_table.GetHeader().EnableWindow(FALSE);
    m_table.GetHeader().SetLockCount(2);

    // Lamp grid under the table: each lamp 20 pixels inside its module's column.
    const char* const gridLabels[4] = {"均衡输入", "均衡输出", "内部均衡", "模组通讯"};
    for (int r = 0; r < 4; ++r) {
        // Rows are 25 pixels apart and lie directly below the table, which ends at 200 + 283 =
        // 483. With cw 50, the third module's column starts at 160 and its lamp at 180.
        m_controls.Label(gridLabels[r], 5, 489 + 25 * r, 80, 25);
        for (int j = 0; j < kLayout1Modules; ++j)
            m_gridLamps[r][j] = m_controls.Indicator(80 + j * cw, 490 + 25 * r);
    }

    // Detail panel of the chosen module.
    const char* const detailLabels[5] = {"模块选择", "模组均压", "模组通讯", "均衡输入", "均衡输出"};
    for (int i = 0; i < 5; ++i)
        m_controls.Label(detailLabels[i], 10, 23 + 30 * i, 80, 25);
    // The id is one below the run-time range, so it cannot clash with ids counted up from there.
    // The 300 pixels of height are for the dropped list, not the closed box.
    m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_HASSTRINGS,
                   CRect(70, 20, 140, 20 + 300), this, IDC_CUS1_FIRST_RUNTIME - 1);
    CCustomerControls::SkinCombo(m_combo, GetBackDC());
    m_average = m_controls.ValueField(70, 50, 70, 27);
    m_detailLamps[0] = m_controls.Indicator(75, 85);
    m_detailLamps[1] = m_controls.Indicator(75, 115);
    m_controls.CheckBox(105, 110);
    m_detailLamps[2] = m_controls.Indicator(75, 145);
    m_controls.CheckBox(105, 140);

    // Cell panel.
    const char* const cellLabels[6] = {"模块电压", "模块压差", "模块过压", "模块欠压", "模块均衡", "强控均衡"};
    for (int i = 0; i < 6; ++i)
        m_controls.Label(cellLabels[i], W / 8 - 5, 15 + 30 * i, 80, 30);
    for (int k = 0; k < kLayout1Cells; ++k) {
        // Each cell takes a 75-pixel column: a 70-pixel field and a gap of 5. With W 1360 the
        // first starts at 220 and the eighth at 745.
        const int x = W / 8 + 50 + 75 * k;
        m_cellFields[k] = m_controls.ValueField(x, 10, 70, 27);
        m_deviationFields[k] = m_controls.ValueField(x, 42, 70, 27);
        m_cellLamps[0][k] = m_controls.Indicator(x + 30, 78);
        m_cellLamps[1][k] = m_controls.Indicator(x + 30, 108);
        m_cellLamps[2][k] = m_controls.Indicator(x + 30, 138);
        m_controls.CheckBox(x + 25, 165);
    }

    // Information panel: no signal feeds it; its fields stay empty and its lamps off.
    const char* const infoLeft[6] = {"模组电压", "模块压差", "硬件版本", "厂商编号", "电池采样断线", "硬件故障"};
    const char* const infoRight[6] = {"电容温度", "均衡温度", "软件版本", "设备ID", "温度采样断线", "维护报警码"};
    // xd and xe are the left edges of the two label columns. With W 1360 they are 1050 and 1185;
    // the right-hand labels then end at 1265, exactly where their fields begin.
    const int xd = W / 8 - 5 + 5 * W / 8 + 35;
    const int xe = xd + W / 8 - 35;
    for (int i = 0; i < 6; ++i) {
        m_controls.Label(infoLeft[i], xd, 15 + 30 * i, 80, 30);
        m_controls.Label(infoRight[i], xe, 15 + 30 * i, 80, 30, SS_RIGHT);
    }
    for (int i = 0; i < 4; ++i) {
        m_controls.ValueField(6 * W / 8 + 85, 10 + 32 * i, 80, 27);
        m_controls.ValueField(7 * W / 8 + 75, 10 + 32 * i, 80, 27);
    }
    m_controls.Indicator(6 * W / 8 + 120, 138);
    m_controls.Indicator(6 * W / 8 + 120, 168);
    m_controls.Indicator(7 * W / 8 + 100, 138);
    m_controls.ValueField(7 * W / 8 + 75, 162, 80, 27);

    // The style has no CBS_SORT, so the entries keep this order and the selected index is the
    // module index. Sorted as text, 10 would come before 2.
    for (int m = 1; m <= kLayout1Modules; ++m) {
        snprintf(text, sizeof text, "%d", m);
        m_combo.AddString(text);
    }
    m_combo.SetCurSel(0);
    // The live fields stay blank until the first tick, a second after the page is made.
    SetTimer(kTimerRefresh, 1000);
    return TRUE;
}

void CCustomizeDlg_1_1::OnTimer(UINT_PTR id)
{
    if (id == kTimerRefresh)
        RefreshPage();
}

void CCustomizeDlg_1_1::RefreshPage()
{
    // The scan comes first so that the table, the lamps and the panels below show the same set of
    // readings.
    m_modules.Scan(m_engine);
    for (int m = 0; m < kLayout1Modules; ++m)
        for (int r = 0; r < kLayout1TableRows; ++r)
            m_table.SetItemText(r, m + 1, m_modules.TableText(r, m).c_str());

    for (int m = 0; m < kLayout1Modules; ++m) {
        const Layout1ModuleRecord& rec = m_modules.Records[m];
        m_controls.ShowIndicator(m_gridLamps[kGridInput][m], rec.balanceInput != 0);
        m_controls.ShowIndicator(m_gridLamps[kGridOutput][m], rec.balanceOutput != 0);
        m_controls.ShowIndicator(m_gridLamps[kGridInternal][m], rec.balanceInternal != 0);
        m_controls.ShowIndicator(m_gridLamps[kGridCommunication][m], rec.communication != 0);
    }

    // The chosen module: a combo change shows here at the next tick (there is no selection handler).
    int chosen = m_combo.GetCurSel();
    // GetCurSel gives -1 when nothing is selected, which can happen here because the box also
    // accepts typed text. The first module is shown then.
    if (chosen < 0 || chosen >= kLayout1Modules)
        chosen = 0;
    const Layout1ModuleRecord& rec = m_modules.Records[chosen];
    char text[16];
    snprintf(text, sizeof text, "%d", (int)rec.average);
    m_average->SetWindowText(text);
    // The panel's lamp order differs from the grid's: communication comes first here and last in
    // the grid.
    m_controls.ShowIndicator(m_detailLamps[0], rec.communication != 0);
    m_controls.ShowIndicator(m_detailLamps[1], rec.balanceInput != 0);
    m_controls.ShowIndicator(m_detailLamps[2], rec.balanceOutput != 0);
    for (int k = 0; k < kLayout1Cells; ++k) {
        snprintf(text, sizeof text, "%d", (int)rec.cells[k]);
        m_cellFields[k]->SetWindowText(text);
        snprintf(text, sizeof text, "%d", (int)rec.deviations[k]);
        m_deviationFields[k]->SetWindowText(text);
        m_controls.ShowIndicator(m_cellLamps[0][k], rec.overVoltage[k] != 0);
        m_controls.ShowIndicator(m_cellLamps[1][k], rec.underVoltage[k] != 0);
        m_controls.ShowIndicator(m_cellLamps[2][k], rec.balancing[k] != 0);
    }
}
