/*
 * Shows the modules of one pack and sends balance commands and parameters to them. InitPage fixes
 * the pack, and with it the module list, before OnInitDialog builds a table column, lamps and a
 * combo entry for each module. A one-second timer scans the engine, redraws from the records and
 * then follows up a parameter send in progress. Parameter sending takes several steps: updating is
 * stopped, the fields are edited, the send is started, and later ticks wait for its result. The
 * button captions serve as state, so handlers compare them with the constants below.
 */
#include "pelloran/customer/customizedlg_2_1.h"

#include <cstdio>

#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/customergroupbox.h"
#include "pelloran/customer/layout2commands.h"
#include "pelloran/pages/pagemessage.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_2_1, CCustomerPage)

BEGIN_MESSAGE_MAP(CCustomizeDlg_2_1, CCustomerPage)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_CUS2_STOP_UPDATE, OnStartStopUpdate)
    ON_BN_CLICKED(IDC_CUS2_SEND, OnSendParameters)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CUS2_FORCED_BALANCE, IDC_CUS2_FORCED_BALANCE + 7, OnForcedBalance)
    ON_BN_CLICKED(IDC_CUS2_PACK_INPUT, OnPackBalanceInput)
    ON_BN_CLICKED(IDC_CUS2_PACK_OUTPUT, OnPackBalanceOutput)
    ON_BN_CLICKED(IDC_CUS2_SIMULATED_MASTER, OnSimulatedMaster)
END_MESSAGE_MAP()

namespace {

// The click handlers read the state back from these captions, so both texts of a pair must differ,
// and a button must be given one of these constants. A caption names what the next click does:
// while updating runs, the button offers to stop it.
const char kStopUpdate[] = "停止更新";
const char kStartUpdate[] = "开始更新";
const char kSend[] = "参数下发";
const char kSending[] = "参数设置中...";
const char kMasterOn[] = "关闭模拟主控";
const char kMasterOff[] = "开启模拟主控";

// Gives an empty string for a null pointer or a control without a window.
std::string TextOf(CWnd* wnd)
{
    CString text;
    if (wnd && wnd->m_hWnd)
        wnd->GetWindowText(text);
    return std::string((const char*)text);
}

// RDW_UPDATENOW paints before the call returns, so a new caption is visible at once and does not
// wait for the next paint message.
void Repaint(CWnd* wnd)
{
    if (wnd && wnd->m_hWnd)
        ::RedrawWindow(wnd->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

// Pack 0 is a temporary choice; InitPage replaces the module list with the one for the real pack.
CCustomizeDlg_2_1::CCustomizeDlg_2_1() : CCustomerPage(IDD, "BK-customize_2_1.jpg", 10), m_modules(0) {}

CCustomizeDlg_2_1::~CCustomizeDlg_2_1()
{
    if (m_hWnd)
        DestroyWindow();
    // The group boxes are allocated with new in OnInitDialog and belong to this page. They are
    // deleted after their windows have gone with the page's window.
    for (CCustomerGroupBox* g : m_groups)
        delete g;
}

void CCustomizeDlg_2_1::InitPage(int, CChannelManager* engine, const char* folder, uint8_t pack, const char* title)
{
    Keep(engine, folder, 100, title);
    // Packs 0 to 2 are accepted; a larger value such as 3 becomes 0.
    m_pack = pack <= 2 ? pack : 0;
    // This must happen before the window is created, because the number of columns, lamps and
    // combo entries is taken from Count() at that time. It also discards limits set earlier.
    m_modules = CLayout2Modules(m_pack);
}

void CCustomizeDlg_2_1::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CUS2_MODULE_TABLE, m_table);
}

BOOL CCustomizeDlg_2_1::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    m_controls.Attach(this, GetBackDC(), IDC_CUS2_FIRST_RUNTIME);
    // 10. Group boxes (they paint the page behind them: at the end they go under the panels).
    const struct {
        const char* caption;
        int x, y, cx, cy;
    } groups[3] = {{"模块信息", 148, 5, 685, 245}, {"EPARA参数设置", 842, 10, 410, 230}, {"模组信息", 2, 10, 145, 230}};
    for (int g = 0; g < 3; ++g) {
        m_groups[g] = new CCustomerGroupBox;
        const auto& d = groups[g];
        m_groups[g]->Create(d.caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, CRect(d.x, d.y, d.x + d.cx, d.y + d.cy),
                            this, (UINT)-1);
        m_groups[g]->SetPageBackDC(GetBackDC());
        m_groups[g]->SetTitleColor(RGB(0, 0, 0));
    }

    const int W = m_pageWidth;
    const int N = m_modules.Count();
    // The column width assumes 30 modules whatever the pack has. With W 1260 it is 40, so 12
    // modules need 60 + 12 * 40 = 540 pixels and fit the narrower table of 580.
    const int cw = (W - 60) / 30;
    char text[32];

    // 1. The cell limits; a bad line is reported once, naming the file and the line.
    CCellVoltageLimits limits;
    std::vector<std::string> errors;
    // Read adds its complaints to errors, and the limits are applied afterwards even when there
    // are some.
    limits.Read(CCellVoltageLimits::FileName(), &errors);
    for (const std::string& e : errors)
        PageMessage::Show(m_hWnd, e.c_str(), "错误提示");
    m_modules.SetLimits(limits);

    // 2. Module table.
    m_table.MoveWindow(0, 250, N == 12 ? 580 : W, 260);
    m_table.ShowWindow(SW_SHOW);
    m_table.SetExtendedStyle(m_table.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT |
                             LVS_EX_DOUBLEBUFFER);
    m_table.SetRowHeight(23);
    m_table.SetHeaderBkColor(255, 255, 255, 8);
    m_table.SetRowTextColor(0, RGB(0, 0, 255));
    m_table.SetFontHW(18, 6);
    m_table.InsertColumn(0, "", LVCFMT_LEFT, 60);
    for (int j = 0; j < N; ++j) {
        // Module addresses are shown in hexadecimal here, in the combo and in the failure message,
        // so 26 appears as 1A.
        snprintf(text, sizeof text, "%X", m_modules.Address(j));
        m_table.InsertColumn(j + 1, text, LVCFMT_CENTER, cw);
    }
    for (int r = 0; r < kLayout2Cells; ++r) {
        snprintf(text, sizeof text, "Cell %d", r + 1);
        m_table.InsertItem(r, text);
    }
    m_table.InsertItem(8, "模组总压");
    m_table.InsertItem(9, "模组温度");

    // 3. Lamp grid under the table, each lamp 20 pixels inside its module's column.
    const char* const gridLabels[4] = {"均衡输入", "均衡输出", "内部均衡", "模组通讯"};
    for (int r = 0; r < 4; ++r) {
        CStatic* label = m_controls.Label(gridLabels[r], 5, 519 + 25 * r, 80, 25);
        // These ids let PageCtlColor recognise the four row labels and colour them.
        label->SetDlgCtrlID(IDC_CUS2_GRID_LABEL + r);
        for (int j = 0; j < N; ++j)
            m_gridLamps[r][j] = m_controls.Indicator(80 + j * cw, 520 + 25 * r);
    }

    // 4. Module panel.
    const char* const moduleLabels[5] = {"模组选择", "模组均压", "模组通讯", "均衡输入", "均衡输出"};
    for (int i = 0; i < 5; ++i)
        m_controls.Label(moduleLabels[i], 10, 43 + 35 * i, 80, 25);
    m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_HASSTRINGS,
                   CRect(70, 40, 130, 40 + 300), this, IDC_CUS2_MODULE_COMBO);
    CCustomerControls::SkinCombo(m_combo, GetBackDC());
    m_average = m_controls.ValueField(70, 75, 60, 27);
    m_moduleLamps[0] = m_controls.Indicator(75, 115, true);
    m_moduleLamps[1] = m_controls.Indicator(75, 152, true);
    // The id connects the box to its handler in the message map; the lamp beside it shows the
    // state read from the module, not the tick.
    m_packInput = m_controls.CheckBox(105, 150, IDC_CUS2_PACK_INPUT);
    m_moduleLamps[2] = m_controls.Indicator(75, 185, true);
    m_packOutput = m_controls.CheckBox(105, 180, IDC_CUS2_PACK_OUTPUT);

    // 5. Cell panel.
    const int x1 = 10 + W / 8 - 20;
    const char* const cellLabels[6] = {"模块电压", "模块压差", "模块过压", "模块欠压", "模块均衡", "强控均衡"};
    for (int i = 0; i < 6; ++i)
        m_controls.Label(cellLabels[i], x1, 60 + 30 * i, 80, 30);
    for (int k = 0; k < kLayout2Cells; ++k) {
        const int x = W / 8 + 50 + 55 * k;
        snprintf(text, sizeof text, "%d", k + 1);
        m_controls.Label(text, x, 25, 53, 25, SS_CENTER);
        m_cellFields[k] = m_controls.ValueField(x, 55, 53, 25);
        m_deviationFields[k] = m_controls.ValueField(x, 87, 53, 25);
        m_cellLamps[0][k] = m_controls.Indicator(x + 20, 123, true);
        m_cellLamps[1][k] = m_controls.Indicator(x + 20, 153, true);
        m_cellLamps[2][k] = m_controls.Indicator(x + 20, 183, true);
        // The ids run upward from the base, and OnForcedBalance subtracts it to find the cell. The
        // range in the message map ends at base + 7, enough for eight cells.
        m_forcedBoxes[k] = m_controls.CheckBox(x + 15, 210, IDC_CUS2_FORCED_BALANCE + k);
    }

    // 6. Information panel.
    const int x2 = x1 + 3 * W / 8 - 25;
    const char* const infoLabels[kLayout2InfoFields] = {"模组电压", "电容温度", "模块压差", "硬件版本", "软件版本",
                                                        "厂商编号", "设备ID",   "均衡上限", "均衡下限"};
    for (int i = 0; i < kLayout2InfoFields; ++i) {
        m_controls.Label(infoLabels[i], x2, 15 + 25 * i, 80, 25, SS_RIGHT);
        m_infoFields[i] = m_controls.ValueField(4 * W / 8 + 55, 15 + 25 * i, 80, 23);
    }

    // 7, 8. Parameter panel.
    const int x3 = x2 + W / 8 + 5;
    const int x4 = x3 + W / 8 - 20;
    for (int p = 0; p < kEparaParameters; ++p) {
        // The first seven parameters fill the left column and the others the right: p 6 is column
        // 0, row 6, and p 9 is column 1, row 2.
        const int c = p < 7 ? 0 : 1, r = p % 7;
        snprintf(text, sizeof text, "S_%s", CEparaSend::Suffix(p));
        if (c == 0)
            m_controls.Label(text, x3, 32 + 27 * r, 80, 27, SS_RIGHT);
        else
            m_controls.Label(text, x4, 35 + 27 * r, 80, 27, SS_RIGHT);
        // With W 1280 the left column's fields start at 800 + 55 = 855 and the right column's at
        // 960 + 55 - 20 = 995.
        m_parameterFields[p] = m_controls.ValueField((5 + c) * W / 8 + 55 - 20 * c, 30 + 27 * r, 80, 25);
        m_parameterFields[p]->SetDlgCtrlID(IDC_CUS2_PARAMETER + p);
    }

    // 9, 11. Command buttons.
    m_stopButton = m_controls.CommandButton(kStopUpdate, 7 * W / 8 - 50, 52, 90, 35, IDC_CUS2_STOP_UPDATE);
    m_sendButton = m_controls.CommandButton(kSend, 7 * W / 8 - 50, 122, 90, 35, IDC_CUS2_SEND);
    // The caption offers to switch off, so the page starts out taking the simulated master to be
    // on, and the first click sends the off command. Nothing is sent here.
    m_masterButton = m_controls.CommandButton(kMasterOn, 7 * W / 8 + 53, 52, 110, 35, IDC_CUS2_SIMULATED_MASTER);

    // 12, 13.
    for (int j = 0; j < N; ++j) {
        // Entries are added in module order and are not sorted, so the combo index can be used
        // directly as the module index.
        snprintf(text, sizeof text, "%X", m_modules.Address(j));
        m_combo.AddString(text);
    }
    m_combo.SetCurSel(0);
    // A child made later lies under the earlier ones: the combo (its window is as tall as its list) and
    // then the group boxes go under everything made since.
    m_combo.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (CCustomerGroupBox* g : m_groups)
        g->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetTimer(kTimerRefresh, 1000);
    return TRUE;
}

// The index of the chosen module. It falls back to 0 when the combo has no window or no selection,
// so callers can index the per-module arrays without a check of their own, provided the pack has
// modules.
int CCustomizeDlg_2_1::Selected()
{
    const int s = m_combo.m_hWnd ? m_combo.GetCurSel() : 0;
    return s >= 0 && s < m_modules.Count() ? s : 0;
}

void CCustomizeDlg_2_1::OnTimer(UINT_PTR id)
{
    if (id != kTimerRefresh)
        return;
    // The refresh comes before the check. If the check ends the send, it switches updating back
    // on, and the parameter fields are reloaded from the records at the next tick.
    RefreshPage();
    if (m_send.Pending())
        CheckParameterSend();
}

// One scan fills the records, and everything after it is drawn from them. The table and lamp grid
// cover all modules of the pack; the panels show the chosen one. The check boxes are the
// exception: they come from what was clicked on this page, not from the scan.
void CCustomizeDlg_2_1::RefreshPage()
{
    const int N = m_modules.Count();
    for (CCustomerGroupBox* g : m_groups)
        Repaint(g);
    m_modules.Scan(m_engine);

    // Module table: rows 0 to 8 every time, the temperature when it changed.
    m_table.ClearItemBkColors();
    // Indexed by the result of TableColour: 0 white, 1 green, 2 red.
    static const COLORREF kColours[3] = {RGB(255, 255, 255), RGB(0, 255, 0), RGB(255, 0, 0)};
    for (int j = 0; j < N; ++j) {
        for (int r = 0; r <= 8; ++r) {
            m_table.SetItemText(r, j + 1, m_modules.TableText(r, j).c_str());
            // The argument order is column then row here, the reverse of SetItemText above.
            m_table.SetItemBkColor(j + 1, r, kColours[m_modules.TableColour(r, j)]);
        }
        const std::string t = m_modules.TableText(9, j);
        // The last text written is remembered for each module, so an unchanged temperature causes
        // no write to the table.
        if (t != m_shownTemperature[j]) {
            m_table.SetItemText(9, j + 1, t.c_str());
            m_shownTemperature[j] = t;
        }
    }
    m_table.Invalidate(FALSE);

    for (int j = 0; j < N; ++j) {
        const Layout2ModuleRecord& r = m_modules.records[j];
        m_controls.ShowIndicator(m_gridLamps[kGridInput][j], r.balanceInput != 0);
        m_controls.ShowIndicator(m_gridLamps[kGridOutput][j], r.balanceOutput != 0);
        m_controls.ShowIndicator(m_gridLamps[kGridInternal][j], r.balancing != 0);
        m_controls.ShowIndicator(m_gridLamps[kGridCommunication][j], r.communication != 0);
    }

    // The chosen module; its check boxes are loaded when the choice changed.
    const int j = Selected();
    // Loading the boxes only on a change of module leaves them alone on other ticks. The click
    // handlers keep the stored values up to date, so each module gets its own ticks back when it
    // is chosen again.
    if (j != m_previousModule) {
        m_previousModule = j;
        for (int k = 0; k < kLayout2Cells; ++k)
            m_forcedBoxes[k]->SetCheck(m_forced[j][k] == 1 ? BST_CHECKED : BST_UNCHECKED);
        // The stored value is 1 for input, 2 for output and 0 for neither, so at most one of the
        // two boxes is ticked.
        m_packInput->SetCheck(m_packBalance[j] == 1 ? BST_CHECKED : BST_UNCHECKED);
        m_packOutput->SetCheck(m_packBalance[j] == 2 ? BST_CHECKED : BST_UNCHECKED);
    }
    const Layout2ModuleRecord& r = m_modules.records[j];
    char text[32];
    snprintf(text, sizeof text, "%d", (int)r.average);
    m_average->SetWindowText(text);
    m_controls.ShowIndicator(m_moduleLamps[0], r.communication != 0);
    m_controls.ShowIndicator(m_moduleLamps[1], r.balanceInput != 0);
    m_controls.ShowIndicator(m_moduleLamps[2], r.balanceOutput != 0);
    for (int k = 0; k < kLayout2Cells; ++k) {
        snprintf(text, sizeof text, "%d", (int)r.cells[k]);
        const uint32_t c = m_modules.CellTextColour(j, k);
        // Zero means black, 0x15FF15 green, and any other value red. The colour is set before the
        // text, and the field is then repainted at once.
        m_cellFields[k]->SetNormalTextColor(c == 0x15FF15 ? RGB(21, 255, 21) : c ? RGB(255, 0, 0) : RGB(0, 0, 0));
        m_cellFields[k]->SetWindowText(text);
        Repaint(m_cellFields[k]);
        snprintf(text, sizeof text, "%d", (int)r.deviations[k]);
        m_deviationFields[k]->SetWindowText(text);
        m_controls.ShowIndicator(m_cellLamps[0][k], r.overVoltage[k] != 0);
        m_controls.ShowIndicator(m_cellLamps[1][k], r.underVoltage[k] != 0);
        // Only the values 1 and 2 light this lamp, whereas the two above light for anything but
        // zero.
        m_controls.ShowIndicator(m_cellLamps[2][k], r.cellBalance[k] == 1 || r.cellBalance[k] == 2);
    }
    // Fields 0 to 6 are filled here; the two limits, 7 and 8, follow at the end.
    for (int i = 0; i < 7; ++i)
        m_infoFields[i]->SetWindowText(m_modules.InfoText(i, j).c_str());
    // While updating is stopped the parameter fields are left alone, so typed values survive the
    // ticks. The rest of the page goes on refreshing.
    if (m_updateRunning) {
        for (int p = 0; p < kEparaParameters; ++p) {
            // The cast shows the stored bits as a signed number: 0xFFFFFFFF appears as -1.
            snprintf(text, sizeof text, "%d", (int32_t)r.parameters[p]);
            m_parameterFields[p]->SetWindowText(text);
        }
    }
    // The device names its limits the other way round: the field beside 均衡下限 shows the high limit.
    m_infoFields[8]->SetWindowText(m_modules.InfoText(8, j).c_str());
    m_infoFields[7]->SetWindowText(m_modules.InfoText(7, j).c_str());
}

// Gives the four lamp-grid row labels yellow text and returns NULL for everything else. A null
// window counts as id 0, which is outside the label range.
HBRUSH CCustomizeDlg_2_1::PageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor, HBRUSH)
{
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (ctlColor == CTLCOLOR_STATIC && id >= IDC_CUS2_GRID_LABEL && id <= IDC_CUS2_GRID_LABEL + 3)
        return TransparentText(dc, wnd, m_staticFont, RGB(255, 255, 0));
    return NULL;
}

// Switches the reloading of the parameter fields, not the timer. After a stop the fields keep
// their last values and can be edited; after a start the next refresh overwrites what was typed.
void CCustomizeDlg_2_1::OnStartStopUpdate()
{
    if (TextOf(m_stopButton) == kStopUpdate) {
        m_updateRunning = false;
        m_stopButton->SetWindowText(kStartUpdate);
    } else if (TextOf(m_stopButton) == kStartUpdate) {
        m_updateRunning = true;
        m_stopButton->SetWindowText(kStopUpdate);
    }
    Repaint(m_stopButton);
}

// Checks that updating is stopped, since a refresh would otherwise replace the typed values, then
// parses all fields and starts the send. It returns without waiting for the module;
// CheckParameterSend picks up the result on later ticks.
void CCustomizeDlg_2_1::OnSendParameters()
{
    if (TextOf(m_stopButton) == kStopUpdate) {
        PageMessage::Show(m_hWnd, "请先停止更新显示数据后，再下发参数！", "提示");
        return;
    }
    // A send under way is ended first, for its own module, as a check would end it.
    m_send.Stop(m_engine);
    // The module is fixed at the moment of the click. The send is given its address and prefix, so
    // choosing another module later does not redirect it.
    const int j = Selected();
    std::string texts[kEparaParameters];
    for (int p = 0; p < kEparaParameters; ++p)
        texts[p] = TextOf(m_parameterFields[p]);
    uint32_t values[kEparaParameters];
    std::string refusal;
    // If the fields are refused, nothing is started. The caption is reset because a send ended
    // just above may have left it at the sending text, and updating stays stopped so that the
    // entries can be corrected.
    if (!CEparaSend::ParseBoxes(m_engine, m_modules.Address(j), m_modules.Prefix(j), texts, values, &refusal)) {
        m_sendButton->SetWindowText(kSend);
        Repaint(m_sendButton);
        PageMessage::Show(m_hWnd, refusal.c_str(), "提示");
        return;
    }
    for (int p = 0; p < kEparaParameters; ++p)
        m_modules.records[j].parameters[p] = values[p];
    m_send.Start(m_engine, m_modules.Address(j), m_modules.Prefix(j), values);
    m_sendButton->SetWindowText(kSending);
    Repaint(m_sendButton);
}

// Returns the buttons to idle and turns updating back on. It runs after a failed send too, so the
// next refresh replaces the typed values with the stored ones.
void CCustomizeDlg_2_1::EndSendButtons()
{
    m_sendButton->SetWindowText(kSend);
    m_stopButton->SetWindowText(kStopUpdate);
    Repaint(m_sendButton);
    Repaint(m_stopButton);
    m_updateRunning = true;
}

void CCustomizeDlg_2_1::CheckParameterSend()
{
    // Taken before Check, so the message names this send's module whatever Check does to m_send.
    const unsigned address = m_send.Address();
    const CEparaSend::Result result = m_send.Check(m_engine);
    if (result == CEparaSend::kWaiting)
        return;
    // Any result but waiting ends the send. A confirmed one gives no message; the restored
    // captions are the sign of it.
    EndSendButtons();
    if (result == CEparaSend::kUnconfirmed) {
        char text[96];
        snprintf(text, sizeof text, "参数下发失败：模组%X未确认下发的参数！", address);
        PageMessage::Show(m_hWnd, text, "提示");
    }
}

// Handles the check boxes of all cells. The tick is stored for the module, to be restored when it
// is chosen again, and then sent. Cells count from 0 here and from 1 in the command, so the first
// box sends cell 1.
void CCustomizeDlg_2_1::OnForcedBalance(UINT id)
{
    const int k = (int)(id - IDC_CUS2_FORCED_BALANCE);
    if (k < 0 || k >= kLayout2Cells)
        return;
    const int j = Selected();
    const bool on = m_forcedBoxes[k]->GetCheck() == BST_CHECKED;
    m_forced[j][k] = on ? 1 : 0;
    CLayout2Commands::ForcedBalance(m_engine, m_modules.Address(j), m_modules.Number(j), k + 1, on);
}

// Keeps the input and output boxes exclusive and sends the resulting state: 1 for input, 2 for
// output, 0 for neither. Ticking output while input is ticked clears input and sends 2; clearing
// output again then sends 0. If the clicked box is clear but the other is ticked, the other's
// value is sent.
void CCustomizeDlg_2_1::PackBalanceClicked(bool input)
{
    const int j = Selected();
    CSkinButton* own = input ? m_packInput : m_packOutput;
    CSkinButton* other = input ? m_packOutput : m_packInput;
    uint8_t value = 0;
    if (own->GetCheck() == BST_CHECKED) {
        other->SetCheck(BST_UNCHECKED);
        value = input ? 1 : 2;
    } else if (other->GetCheck() == BST_CHECKED) {
        value = input ? 2 : 1;
    }
    // Stored so that RefreshPage can restore both boxes when this module is chosen again.
    m_packBalance[j] = value;
    CLayout2Commands::PackBalance(m_engine, m_modules.Address(j), value);
}

void CCustomizeDlg_2_1::OnPackBalanceInput()
{
    PackBalanceClicked(true);
}

void CCustomizeDlg_2_1::OnPackBalanceOutput()
{
    PackBalanceClicked(false);
}

// The caption tells which way to switch: if it offers to turn the master off, false is sent and
// the caption changes to the offer to turn it on. The caption changes at once, without waiting for
// any answer.
void CCustomizeDlg_2_1::OnSimulatedMaster()
{
    const bool stop = TextOf(m_masterButton) == kMasterOn;
    m_masterButton->SetWindowText(stop ? kMasterOff : kMasterOn);
    Repaint(m_masterButton);
    CLayout2Commands::SimulatedMaster(m_engine, !stop);
}
