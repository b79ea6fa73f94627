/*
 * Shows one pack of modules as chart, lamps, extremes and summary, out of the shared module table,
 * which it reads but does not refresh. FollowPackCombo polls the pack combo and, on a change, sets
 * m_window and everything that hangs on it: labels, lamps and balance combos. RefreshPage then
 * copies the window's records once a second, and ExchangeSelections passes balance choices between
 * the combos and the shared state. Balance combo k stands for module m_window.first + k
 * throughout, so window and combos have to change together.
 */
#include "pelloran/customer/customizedlg_4_2.h"

#include <cstdio>

#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/layout4chart.h"
#include "pelloran/customer/layout4parts.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_4_2, CCustomerPage)

BEGIN_MESSAGE_MAP(CCustomizeDlg_4_2, CCustomerPage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCustomizeDlg_4_2::CCustomizeDlg_4_2() : CCustomerPage(IDD, "BK-customize_4_2.jpg", 10)
{
    char text[16];
    for (int i = 0; i < kLayout4Modules; ++i) {
        // Start values for the chart, which OnInitDialog draws before the first refresh: a rising
        // line from 10000 for index 0 to 19500 for index 95. RefreshPage replaces them for the
        // modules of the chosen pack only, so those of another pack stand until it is chosen.
        m_values[0][i] = 10000 + 100 * i;
        m_values[1][i] = 40;
        m_values[2][i] = 10;
        m_values[3][i] = 28000;
        m_values[4][i] = 15000;
        snprintf(text, sizeof text, "%XH", kLayout4FirstModule + i);
        m_labels[i] = text;
    }
}

CCustomizeDlg_4_2::~CCustomizeDlg_4_2()
{
    // Closes the window before the member controls are destroyed; the base destructors run after
    // that.
    if (m_hWnd)
        DestroyWindow();
}

void CCustomizeDlg_4_2::InitPage(int, CChannelManager* engine, const char* folder, const char* title)
{
    Keep(engine, folder, 100, title);
}

void CCustomizeDlg_4_2::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    // Three of the legend ids follow one another, the green one stands apart, so the ids are
    // listed instead of counted up.
    const int legends[4] = {IDC_CUS42_LEGEND_BLUE, IDC_CUS42_LEGEND_BLUE + 1, IDC_CUS42_LEGEND_BLUE + 2,
                            IDC_CUS42_LEGEND_GREEN};
    for (int k = 0; k < 4; ++k)
        DDX_Control(dx, legends[k], m_legend[k]);
    DDX_Control(dx, IDC_CUS42_NARROW, m_windowButtons[0]);
    DDX_Control(dx, IDC_CUS42_WIDEN, m_windowButtons[1]);
    DDX_Control(dx, IDC_CUS42_SLIDER, m_slider);
    for (int k = 0; k < kCombos; ++k)
        DDX_Control(dx, IDC_CUS42_BALANCE_COMBO + k, m_combos[k]);
    DDX_Control(dx, IDC_CUS42_BALANCE_GROUP, m_groups[0]);
    DDX_Control(dx, IDC_CUS42_PACK_GROUP, m_groups[1]);
    DDX_Control(dx, IDC_CUS42_PARAMETER_GROUP, m_groups[2]);
    DDX_Control(dx, IDC_CUS42_PACK_COMBO, m_packCombo);
    DDX_Control(dx, IDC_CUS42_STOP_UPDATE, m_buttons[0]);
    DDX_Control(dx, IDC_CUS42_SEND, m_buttons[1]);
}

BOOL CCustomizeDlg_4_2::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    // Four lamp rows of 96 modules take 384 ids from IDC_CUS42_LAMP up; the labels made through
    // m_controls get theirs after them.
    m_controls.Attach(this, GetBackDC(), IDC_CUS42_LAMP + kRows * kLayout4Modules);
    const int W = m_pageWidth, H = m_pageHeight;
    const HDC back = GetBackDC();
    char text[32];

    // Places: pack choice and count at the top left, lamp captions beside the lamps, extremes left of
    // the chart, the balance combos, the pack summary and the parameter boxes at the bottom.
    m_controls.Label("PACK选择", 10, 12, 65, 20);
    CLayout4Parts::Place(this, IDC_CUS42_PACK_COMBO, 80, 9, 65, 120);
    m_controls.Label("通讯个数", 10, 46, 65, 20);
    CLayout4Parts::Place(this, IDC_CUS42_COMMUNICATING, 80, 44, 65, 22);
    const char* const rows[kRows] = {"通讯", "充电", "放电", "故障"};
    for (int r = 0; r < kRows; ++r)
        m_controls.Label(rows[r], 205, 7 + 23 * r, 40, 18);
    const char* const extremes[6] = {"最高温度", "最低温度", "最高电压", "编号", "最低电压", "编号"};
    // Rows 3 and 5 are module numbers without a curve, so the last sample skips to the lowest
    // voltage in row 4, at 104 + 33 * 4 = 236.
    const int legendRows[4] = {0, 1, 2, 4};
    for (int k = 0; k < 6; ++k) {
        m_controls.Label(extremes[k], 50, 104 + 33 * k, 90, 16);
        CLayout4Parts::Place(this, IDC_CUS42_EXTREME + k, 50, 120 + 33 * k, 90, 16);
    }
    for (int k = 0; k < 4; ++k) {
        CLayout4Parts::Place(this, k < 3 ? IDC_CUS42_LEGEND_BLUE + k : IDC_CUS42_LEGEND_GREEN, 2,
                             104 + 33 * legendRows[k], 45, 35);
        CLayout4Parts::Legend(m_legend[k], (CLayout4Parts::Line)k, back);
    }
    const int bottom = H - 240;
    // The three groups share the width, and the last takes what is left after four gaps of 5. With
    // W = 1000 they are 500, 170 and 310 wide and start at 5, 510 and 685.
    const int balanceWidth = W * 50 / 100, packWidth = W * 17 / 100;
    CLayout4Parts::Place(this, IDC_CUS42_BALANCE_GROUP, 5, bottom, balanceWidth, 232);
    CLayout4Parts::Place(this, IDC_CUS42_PACK_GROUP, 10 + balanceWidth, bottom, packWidth, 232);
    CLayout4Parts::Place(this, IDC_CUS42_PARAMETER_GROUP, 15 + balanceWidth + packWidth, bottom,
                         W - 20 - balanceWidth - packWidth, 232);
    // For a group 500 wide, a column is 480 / 12 = 40 and a combo 32. Combo 13 lies in row 1,
    // column 1, so at x = 15 + 40 = 55 and 108 below the top of the group. The height of 120
    // includes the opened list.
    const int cw = (balanceWidth - 20) / 12;
    for (int k = 0; k < kCombos; ++k) {
        const int r = k / 12, c = k % 12;
        CLayout4Parts::Place(this, IDC_CUS42_COMBO_LABEL + k, 15 + c * cw, bottom + 22 + 68 * r, 60, 16);
        CLayout4Parts::Place(this, IDC_CUS42_BALANCE_COMBO + k, 15 + c * cw, bottom + 40 + 68 * r,
                             cw - 8 < 72 ? cw - 8 : 72, 120);
    }
    const char* const summary[5] = {"PACK电压", "模组压差", "最高温度", "最低温度", "系统均压"};
    for (int k = 0; k < 5; ++k) {
        m_controls.Label(summary[k], 20 + balanceWidth, bottom + 26 + 40 * k, 70, 20);
        CLayout4Parts::Place(this, IDC_CUS42_SUMMARY + k, 90 + balanceWidth, bottom + 24 + 40 * k, packWidth - 90, 22);
    }
    const int xp = 25 + balanceWidth + packWidth;
    for (int p = 0; p < kEparaParameters; ++p) {
        // The 14 parameters stand in two columns of seven: p = 9 gives column 1, row 2.
        const int c = p / 7, r = p % 7;
        snprintf(text, sizeof text, "S_%s", CEparaSend::Suffix(p));
        m_controls.Label(text, xp + 128 * c, bottom + 24 + 29 * r, 58, 20);
        CLayout4Parts::Place(this, IDC_CUS42_PARAMETER + p, xp + 58 + 128 * c, bottom + 22 + 29 * r, 62, 22);
    }
    CLayout4Parts::Place(this, IDC_CUS42_STOP_UPDATE, W - 135, bottom + 40, 120, 35);
    CLayout4Parts::Place(this, IDC_CUS42_SEND, W - 135, bottom + 100, 120, 35);

    // 1. The hidden slider and window buttons: set up, never shown.
    m_slider.SetBackImage("Res\\SliderCtrl\\sound_back_1040.png", true);
    m_slider.SetThumbImage("Res\\SliderCtrl\\sound_button.png");
    m_slider.SetTraceImage("Res\\SliderCtrl\\sound_Trace_1040.png");
    m_slider.SetParentBackDC(back);
    m_slider.SetRange(0, kLayout4Modules);
    // 3. Pack combo.
    CCustomerControls::SkinCombo(m_packCombo, back);
    // The order of the entries matters: FollowPackCombo hands the index of the chosen entry to
    // CLayout4Window::Pack.
    m_packCombo.AddString("PACK1");
    m_packCombo.AddString("PACK2");
    m_packCombo.AddString("PACK3");

    // 4. Chart.
    CRect client;
    GetClientRect(&client);
    const CRect chartRect(client.left + 150, client.top + 105, client.right - 20, client.bottom - 245);
    CLayout4Chart::Setup setup = {"模组总压/温度", "模组总压(mv)", "温度(℃)", -100, 32000, 20};
    CLayout4Chart::Create(m_chart, this, chartRect, IDC_CUS42_CHART, setup);

    // 5, 6. Start window, its points and lamps.
    m_window = CLayout4Window::Pack(0);
    RedrawChart();
    // The lamps are laid out for the window they are given, so m_window has to be set to the first
    // pack before this.
    m_lamps.Create(this, back, IDC_CUS42_LAMP, "res\\Button\\black.png", m_window);

    // 7 to 9.
    for (CSkinComboBox& combo : m_combos)
        CLayout4Parts::BalanceCombo(combo, back);
    for (CSkinButton& b : m_buttons)
        CLayout4Parts::YellowButton(b, back);
    // SetCurSel sends no selection message, and none is needed, because the pack combo is polled
    // by timer.
    m_packCombo.SetCurSel(0);
    for (CCustomerGroupBox& g : m_groups) {
        g.SetPageBackDC(back);
        g.SetTitleColor(RGB(0, 0, 0));
    }
    // A child made later lies under the earlier ones: the group boxes go under everything.
    for (CCustomerGroupBox& g : m_groups) {
        // Clipping keeps the group boxes from painting over the controls inside them once they lie
        // at the bottom; the call after it also makes the new style take effect.
        g.ModifyStyle(0, WS_CLIPSIBLINGS);
        g.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // 10.
    SetTimer(kTimerPack, 500);
    SetTimer(kTimerRefresh, 1000);
    return TRUE;
}

void CCustomizeDlg_4_2::OnTimer(UINT_PTR id)
{
    if (id == kTimerPack) {
        FollowPackCombo();
    } else if (id == kTimerRefresh) {
        // Both steps go by m_window and not by the pack combo. A newly chosen pack therefore
        // counts only after FollowPackCombo has changed window and combos in one go, and the two
        // timers cannot interrupt each other on the GUI thread.
        RefreshPage();
        ExchangeSelections();
    }
}

void CCustomizeDlg_4_2::FollowPackCombo()
{
    const int selection = m_packCombo.GetCurSel();
    // With nothing selected GetCurSel gives -1, which the cast turns into 255. It is stored in the
    // same form below, so this case too is handled once and not on every tick.
    if ((uint8_t)selection == m_previousPack)
        return;
    m_previousPack = (uint8_t)selection;
    {
        // A selection outside PACK1 to PACK3 (none) shows PACK1.
        m_window = CLayout4Window::Pack(selection);
        RedrawChart();
        char text[16];
        for (int k = 0; k < kCombos; ++k) {
            // The label is the module number in hex: with m_window.first = 32 and k = 0 it reads
            // 80H + 20H = A0H.
            snprintf(text, sizeof text, "%XH", kLayout4FirstModule + m_window.first + k);
            SetDlgItemText(IDC_CUS42_COMBO_LABEL + k, text);
            if (CWnd* label = GetDlgItem(IDC_CUS42_COMBO_LABEL + k)) {
                CRect rc;
                label->GetWindowRect(&rc);
                ScreenToClient(&rc);
                // The page under the label is erased and drawn again with it, so that the old
                // number does not remain behind the new one. The rectangle was turned into page
                // coordinates for this.
                RedrawWindow(&rc, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
        }
    }
    m_lamps.Place(m_window);
    // The combos still hold the choices of the previous pack. They must take over those of the new
    // one before ExchangeSelections runs, or it would write the old choices to the new pack's
    // modules.
    for (int k = 0; k < kCombos; ++k)
        m_combos[k].SetCurSel(CLayout4Parts::ComboIndex(m_state->selections[m_window.first + k]));
}

void CCustomizeDlg_4_2::RedrawChart()
{
    // Same order as in RefreshPage: module total, highest and lowest temperature, highest and
    // lowest voltage.
    const double* const values[5] = {m_values[0], m_values[1], m_values[2], m_values[3], m_values[4]};
    CLayout4Chart::Redraw(m_chart, values, m_labels, m_window.first, m_window.last, kLayout4FirstModule);
}

void CCustomizeDlg_4_2::RefreshPage()
{
    // The overview page refreshes this table every 5 seconds, so several ticks in a row can show
    // the same data.
    const Layout4ModuleRecord* records = m_state->modules.records;
    // Unlike on the overview page, the extremes cover only the modules of the chosen pack.
    const Layout4Extremes x = CLayout4Window::Extremes(records, m_window.first, m_window.last);
    for (int i = m_window.first; i <= m_window.last; ++i) {
        m_values[0][i] = records[i].totalVoltage;
        // The pack's extremes are repeated for each of its modules, so they appear as level lines
        // beside the curve of the totals.
        m_values[1][i] = x.highestTemperature;
        m_values[2][i] = x.lowestTemperature;
        m_values[3][i] = x.highestVoltage;
        m_values[4][i] = x.lowestVoltage;
    }
    RedrawChart();
    char text[48];
    snprintf(text, sizeof text, "%d ℃", x.highestTemperature);
    CLayout4Parts::SetText(this, IDC_CUS42_EXTREME + 0, text);
    snprintf(text, sizeof text, "%d ℃", x.lowestTemperature);
    CLayout4Parts::SetText(this, IDC_CUS42_EXTREME + 1, text);
    snprintf(text, sizeof text, "%d mv", x.highestVoltage);
    CLayout4Parts::SetText(this, IDC_CUS42_EXTREME + 2, text);
    snprintf(text, sizeof text, "%XH", x.highestModule);
    CLayout4Parts::SetText(this, IDC_CUS42_EXTREME + 3, text);
    snprintf(text, sizeof text, "%d mv", x.lowestVoltage);
    CLayout4Parts::SetText(this, IDC_CUS42_EXTREME + 4, text);
    snprintf(text, sizeof text, "%XH", x.lowestModule);
    CLayout4Parts::SetText(this, IDC_CUS42_EXTREME + 5, text);
    for (int i = m_window.first; i <= m_window.last; ++i) {
        // The order has to match the lamp captions set in OnInitDialog: communication, charging,
        // discharging, fault.
        const bool flags[kRows] = {records[i].communication != 0, records[i].charging != 0,
                                   records[i].discharging != 0, records[i].fault != 0};
        for (int r = 0; r < kRows; ++r) {
            m_lamps.Show(r, i, flags[r]);
        }
    }
    snprintf(text, sizeof text, "%d", x.communicating);
    CLayout4Parts::SetText(this, IDC_CUS42_COMMUNICATING, text);
    // The sum is in mv; dividing by 1000.0 and not by 1000 keeps the decimals, so 768250 shows as
    // 768.250 v.
    snprintf(text, sizeof text, "%.3f v", x.voltageSum / 1000.0);
    CLayout4Parts::SetText(this, IDC_CUS42_SUMMARY + 0, text);
    snprintf(text, sizeof text, "%d mv", x.highestVoltage - x.lowestVoltage);
    CLayout4Parts::SetText(this, IDC_CUS42_SUMMARY + 1, text);
    snprintf(text, sizeof text, "%d ℃", x.highestTemperature);
    CLayout4Parts::SetText(this, IDC_CUS42_SUMMARY + 2, text);
    snprintf(text, sizeof text, "%d ℃", x.lowestTemperature);
    CLayout4Parts::SetText(this, IDC_CUS42_SUMMARY + 3, text);
    // The mean goes over the whole window and not over the communicating modules: a sum of 768000
    // over 32 modules gives 24000 mv. The cast drops any fraction.
    snprintf(text, sizeof text, "%d mv", (int)(x.voltageSum / m_window.size));
    CLayout4Parts::SetText(this, IDC_CUS42_SUMMARY + 4, text);
}

void CCustomizeDlg_4_2::ExchangeSelections()
{
    for (int k = 0; k < kCombos; ++k) {
        const int i = m_window.first + k;
        // The page on show decides. If it is this one, its combos set the shared selections, which
        // the overview page's command timer then applies; if not, the combos are brought in line
        // with them. With m_window.first = 32, combo 3 handles module index 35.
        if (m_state->Shown(CLayout4State::kPackPage))
            m_state->selections[i] = CLayout4Parts::Selection(m_combos[k].GetCurSel());
        else
            m_combos[k].SetCurSel(CLayout4Parts::ComboIndex(m_state->selections[i]));
    }
}
