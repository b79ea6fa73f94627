/*
 * Shows one battery module of the shared state and carries the operator's commands back to it.
 * Polling the module combo sets m_previous, the index by which the other timer work picks its
 * record, its group selection and its cell commands. Records flow one way into the chart, lamps
 * and boxes; combo choices flow back into the shared state and from there to the engine. A
 * parameter send runs beside this as a small state machine: a click starts it, refresh ticks check
 * it, and its end leaves an address in m_endedAddress for the cell timer to use up.
 */
#include "pelloran/customer/customizedlg_4_3.h"

#include <cstdio>

#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/customerchannels.h"
#include "pelloran/customer/layout4chart.h"
#include "pelloran/customer/layout4parts.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/pagemessage.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_4_3, CCustomerPage)

BEGIN_MESSAGE_MAP(CCustomizeDlg_4_3, CCustomerPage)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_CUS43_STOP_UPDATE, OnStartStopUpdate)
    ON_BN_CLICKED(IDC_CUS43_SEND, OnSendParameters)
END_MESSAGE_MAP()

namespace {

// These captions are also state: the click handlers read the stop button's text to learn whether
// updating is on. Any code that changes m_updating has to set the matching caption too.
const char kStopUpdate[] = "停止更新";
const char kStartUpdate[] = "开始更新";
const char kSend[] = "下发参数";
const char kSending[] = "参数设置中...";
const char kSent[] = "参数下发";  // the caption a finished send leaves

// The ids are not consecutive (3903 is followed by 3916), so the boxes are reached through this
// table and not by a base id plus the cell index.
const int kFaultIds[kLayout4Cells] = {3899, 3900, 3901, 3902, 3903, 3916, 3917, 3918};
// Indexed by parameter number, the same index as CEparaSend::Suffix, the values array and the
// record's parameters. Entry 4 is 3904, out of sequence, so the order here must not be sorted.
const int kParameterIds[kEparaParameters] = {3864, 3865, 3866, 3867, 3904, 3869, 3870,
                                             3871, 3872, 3873, 3874, 3875, 3876, 3877};

}  // namespace

// Fills the chart with start values, so that OnInitDialog can draw it before a record has been
// read. Row 0 is the cell curve, rising from 2500 for the first cell to 3900 for the eighth; rows
// 1 to 4 are the level lines for threshold, average, highest and lowest.
CCustomizeDlg_4_3::CCustomizeDlg_4_3() : CCustomerPage(IDD, "BK-customize_4_3.jpg", 10)
{
    char text[16];
    for (int k = 0; k < kLayout4Cells; ++k) {
        m_values[0][k] = 2500 + 200 * k;
        m_values[1][k] = 4000;
        m_values[2][k] = 3000;
        m_values[3][k] = 2500;
        m_values[4][k] = 2000;
        snprintf(text, sizeof text, "单体%d", k + 1);
        m_labels[k] = text;
    }
}

// The window is destroyed here, while the control members still exist; they are destructed before
// the base class gets its turn.
CCustomizeDlg_4_3::~CCustomizeDlg_4_3()
{
    if (m_hWnd)
        DestroyWindow();
}

void CCustomizeDlg_4_3::InitPage(int, CChannelManager* engine, const char* folder, const char* title)
{
    Keep(engine, folder, 100, title);
}

// The result is a wrapping 32-bit millisecond count, so callers should compare differences and not
// absolute times.
uint32_t CCustomizeDlg_4_3::Now() const
{
    return m_tick ? m_tick() : (uint32_t)::GetTickCount();
}

void CCustomizeDlg_4_3::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    for (int k = 0; k < 4; ++k)
        DDX_Control(dx, IDC_CUS43_LEGEND_GREEN + 3 - k, m_legend[k]);  // 3914 blue ... 3911 green
    DDX_Control(dx, IDC_CUS43_STATUS_GROUP, m_groups[0]);
    DDX_Control(dx, IDC_CUS43_DEVICE_GROUP, m_groups[1]);
    DDX_Control(dx, IDC_CUS43_PARAMETER_GROUP, m_groups[2]);
    DDX_Control(dx, IDC_CUS43_MODULE_COMBO, m_moduleCombo);
    DDX_Control(dx, IDC_CUS43_GROUP_COMBO, m_groupCombo);
    for (int k = 0; k < kLayout4Cells; ++k) {
        DDX_Control(dx, IDC_CUS43_CELL_COMBO + k, m_cellCombos[k]);
        DDX_Control(dx, IDC_CUS43_CHARGE_LAMP + k, m_chargeLamps[k]);
        DDX_Control(dx, IDC_CUS43_DISCHARGE_LAMP + k, m_dischargeLamps[k]);
    }
    DDX_Control(dx, IDC_CUS43_SEND, m_sendButton);
    DDX_Control(dx, IDC_CUS43_STOP_UPDATE, m_stopButton);
}

BOOL CCustomizeDlg_4_3::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    m_controls.Attach(this, GetBackDC(), IDC_CUS43_TEXT_LABEL);
    const int W = m_pageWidth, H = m_pageHeight;
    const HDC back = GetBackDC();
    char text[32];

    // Places: the choices and the chart's values at the left, the chart, and under it the module's
    // status per cell, its device information and its parameters.
    m_controls.Label("模组选择", 10, 25, 70, 20);
    CLayout4Parts::Place(this, IDC_CUS43_MODULE_COMBO, 85, 22, 100, 300);
    m_controls.Label("组间均衡", 10, 58, 70, 20);
    CLayout4Parts::Place(this, IDC_CUS43_GROUP_COMBO, 85, 55, 100, 120);
    const char* const side[7] = {"均衡准线", "模组均压", "最高电压", "编号", "最低电压", "编号", "通讯个数"};
    const int sideIds[7] = {IDC_CUS43_THRESHOLD, IDC_CUS43_AVERAGE, 3907, 3908, 3909, 3910, IDC_CUS43_COMMUNICATING};
    for (int k = 0; k < 7; ++k) {
        m_controls.Label(side[k], 52, 88 + 32 * k, 90, 16);
        CLayout4Parts::Place(this, sideIds[k], 52, 104 + 32 * k, 110, 17);
    }
    // Each legend stands beside the value box it explains: threshold, average, highest and lowest
    // are rows 0, 1, 2 and 4 of the list above. Rows 3 and 5 hold cell numbers, which have no
    // chart line.
    const int legendRows[4] = {0, 1, 2, 4};
    for (int k = 0; k < 4; ++k) {
        CLayout4Parts::Place(this, IDC_CUS43_LEGEND_GREEN + 3 - k, 4, 88 + 32 * legendRows[k], 45, 35);
        CLayout4Parts::Legend(m_legend[k], (CLayout4Parts::Line)k, back);
    }
    const int top = H - 345;
    // The third group takes what is left. With W = 1000 the widths are 500, 220 and 260, the
    // groups start at 5, 510 and 735, and the last one ends at 995.
    const int statusWidth = W * 50 / 100, deviceWidth = W * 22 / 100;
    CLayout4Parts::Place(this, IDC_CUS43_STATUS_GROUP, 5, top, statusWidth, 338);
    CLayout4Parts::Place(this, IDC_CUS43_DEVICE_GROUP, 10 + statusWidth, top, deviceWidth, 338);
    CLayout4Parts::Place(this, IDC_CUS43_PARAMETER_GROUP, 15 + statusWidth + deviceWidth, top,
                         W - 20 - statusWidth - deviceWidth, 338);
    const char* const cellRows[6] = {"充电", "放电", "控制", "故障信息", "一级报警", "二级报警"};
    // The eight cell columns share the status group minus 100 pixels for the row captions. A group
    // 500 wide gives cw = 50, so the last column starts at 440 and its boxes end at 484.
    const int cw = (statusWidth - 100) / 8;
    for (int r = 0; r < 6; ++r)
        m_controls.Label(cellRows[r], 15, top + 62 + 44 * r, 75, 20);
    for (int k = 0; k < kLayout4Cells; ++k) {
        const int x = 90 + cw * k;
        m_controls.Label(m_labels[k].c_str(), x, top + 28, cw - 6, 20, SS_CENTER);
        CLayout4Parts::Place(this, IDC_CUS43_CHARGE_LAMP + k, x + cw / 2 - 10, top + 62, 15, 15);
        CLayout4Parts::Place(this, IDC_CUS43_DISCHARGE_LAMP + k, x + cw / 2 - 10, top + 106, 15, 15);
        CLayout4Parts::Place(this, IDC_CUS43_CELL_COMBO + k, x, top + 146, cw - 6, 120);
        CLayout4Parts::Place(this, kFaultIds[k], x, top + 192, cw - 6, 22);
        CLayout4Parts::Place(this, IDC_CUS43_ALARM1 + k, x, top + 236, cw - 6, 22);
        CLayout4Parts::Place(this, IDC_CUS43_ALARM2 + k, x, top + 280, cw - 6, 22);
    }
    const char* const device[10] = {"模组电压", "模组压差", "最高温度", "最低温度", "故障信息",
                                    "系统均压", "软件版本", "设备ID",   "硬件版本", "厂商编号"};
    for (int k = 0; k < 10; ++k) {
        m_controls.Label(device[k], 20 + statusWidth, top + 28 + 30 * k, 75, 20);
        CLayout4Parts::Place(this, IDC_CUS43_INFO + k, 95 + statusWidth, top + 26 + 30 * k, deviceWidth - 100, 22);
    }
    const int xp = 25 + statusWidth + deviceWidth;
    for (int p = 0; p < kEparaParameters; ++p) {
        // Two columns of seven: parameter 9 goes to column 1, row 2.
        const int c = p / 7, r = p % 7;
        snprintf(text, sizeof text, "S_%s", CEparaSend::Suffix(p));
        m_controls.Label(text, xp + 140 * c, top + 28 + 32 * r, 62, 20);
        CLayout4Parts::Place(this, kParameterIds[p], xp + 62 + 140 * c, top + 26 + 32 * r, 70, 22);
    }
    CLayout4Parts::Place(this, IDC_CUS43_SEND, xp + 10, top + 260, 120, 35);
    CLayout4Parts::Place(this, IDC_CUS43_STOP_UPDATE, xp + 150, top + 260, 120, 35);

    // 2, 3. Combos and cell lamps.
    CCustomerControls::SkinCombo(m_moduleCombo, back);
    CLayout4Parts::BalanceCombo(m_groupCombo, back);
    for (int k = 0; k < kLayout4Cells; ++k) {
        for (CSkinButton* lamp : {&m_chargeLamps[k], &m_dischargeLamps[k]}) {
            lamp->SetButtonType(CSkinButton::TypePush);
            // All four images are the same picture, so handling the button does not change how the
            // lamp looks.
            lamp->SetBackImage("res\\Button\\black.png", "res\\Button\\black.png", "res\\Button\\black.png",
                               "res\\Button\\black.png");
            lamp->SetParentBackDC(back);
            lamp->SetSize(15, 15);
        }
        CLayout4Parts::BalanceCombo(m_cellCombos[k], back);
    }

    // 4, 5. Chart with its start points.
    CRect client;
    GetClientRect(&client);
    // The bottom margin of 350 keeps the chart clear of the three groups, which start 345 above
    // the page's lower edge.
    const CRect chartRect(client.left + 200, client.top + 20, client.right - 20, client.bottom - 350);
    CLayout4Chart::Setup setup = {"模组单体电压", "模组单体电压(mv)", nullptr, -100, 4500, 50};
    CLayout4Chart::Create(m_chart, this, chartRect, IDC_CUS43_CHART, setup);
    RedrawChart();

    // 6, 7.
    for (CCustomerGroupBox& g : m_groups) {
        g.SetPageBackDC(back);
        g.SetTitleColor(RGB(0, 0, 0));
    }
    for (int i = 0; i < kLayout4Modules; ++i) {
        snprintf(text, sizeof text, "%XH", kLayout4FirstModule + i);
        m_moduleCombo.AddString(text);
    }
    // m_previous is still -1 here, so the first tick of the module timer sees index 0 as a change
    // and loads module 0x80 by the normal path.
    m_moduleCombo.SetCurSel(0);
    CLayout4Parts::YellowButton(m_sendButton, back);
    CLayout4Parts::YellowButton(m_stopButton, back);
    m_groupCombo.SetCurSel(CLayout4State::kStop);

    // A child made later lies under the earlier ones: the group boxes go under everything.
    for (CCustomerGroupBox& g : m_groups) {
        // With this style a group box does not paint over the siblings lying above it.
        // SWP_FRAMECHANGED in the next call makes the style change take effect.
        g.ModifyStyle(0, WS_CLIPSIBLINGS);
        g.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // 8, 9.
    m_state->ClearCellCommands();
    SetTimer(kTimerModule, 100);
    // This timer and the cell timer have equal periods, and this one is started first.
    // WriteCellCommands counts on that order to see the end of a send in the same round.
    SetTimer(kTimerRefresh, 5000);
    SetTimer(kTimerCells, 5000);
    return TRUE;
}

void CCustomizeDlg_4_3::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTimerModule:
        FollowModuleCombo();
        break;
    case kTimerRefresh:
        // The refresh comes before the check. When the check ends a send and turns updating back
        // on, the parameter boxes are therefore first rewritten at the next tick, 5 s later.
        RefreshPage();
        if (m_send.Pending())
            CheckParameterSend();
        ExchangeSelection();
        break;
    case kTimerCells:
        WriteCellCommands();
        break;
    default:
        break;
    }
}

// Sets captions and m_updating together, since the click handlers go by the caption and
// RefreshPage by the flag. Updating is on afterwards, so the next refresh replaces what was typed
// into the parameter boxes.
void CCustomizeDlg_4_3::ResetButtons(const char* sendCaption)
{
    m_stopButton.SetWindowText(kStopUpdate);
    m_sendButton.SetWindowText(sendCaption);
    CLayout4Parts::Repaint(&m_stopButton);
    CLayout4Parts::Repaint(&m_sendButton);
    m_updating = 1;
}

// Detects a change by comparing the combo with m_previous, so an unchanged or empty selection
// costs nothing and keeps the loaded module. On a change it loads the group and cell combos from
// the shared state and restarts the settling time.
void CCustomizeDlg_4_3::FollowModuleCombo()
{
    const int selected = m_moduleCombo.GetCurSel();
    if (selected == m_previous || selected < 0 || selected >= kLayout4Modules)
        return;
    // A send belongs to the module it was made for: it is ended there first. A click made between the
    // combo's change and this tick sent to the new module already: that send goes on.
    if (!m_send.Pending() || m_send.Address() != (unsigned)(kLayout4FirstModule + selected)) {
        EndSend();
        ResetButtons(kSend);
    }
    m_previous = selected;
    m_groupCombo.SetCurSel(CLayout4Parts::ComboIndex(m_state->selections[selected]));
    for (int k = 0; k < kLayout4Cells; ++k) {
        const uint8_t c = m_state->cellCommands[selected][k];
        // Combo entries are ordered differently from the commands: command 0 is entry 2, 1 is
        // entry 0 and 2 is entry 1. WriteCellCommands holds the inverse, so both must change
        // together. Any other stored value leaves the combo as it was.
        if (c <= 2)
            m_cellCombos[k].SetCurSel(c == 0 ? 2 : c == 1 ? 0 : 1);
    }
    // Marks m_changedAt as valid. Without the flag, its initial 0 would look like a change made
    // long ago.
    m_settled = true;
    m_changedAt = Now();
}

void CCustomizeDlg_4_3::RedrawChart()
{
    const double* const values[5] = {m_values[0], m_values[1], m_values[2], m_values[3], m_values[4]};
    CLayout4Chart::Redraw(m_chart, values, m_labels, 0, kLayout4Cells - 1, 0);
}

// Copies the loaded module's record to the page, or the first record while no module is loaded. It
// only reads the shared state.
void CCustomizeDlg_4_3::RefreshPage()
{
    const int i = m_previous >= 0 ? m_previous : 0;
    const Layout4ModuleRecord& r = m_state->modules.records[i];
    for (int k = 0; k < kLayout4Cells; ++k) {
        m_values[0][k] = r.cells[k];
        // The limit, average and extremes are repeated for all eight cells, which draws each of
        // them as a level line across the chart.
        m_values[1][k] = r.balanceHighLimit;
        m_values[2][k] = r.average;
        m_values[3][k] = r.cellHigh;
        m_values[4][k] = r.cellLow;
    }
    RedrawChart();
    char text[48];
    auto put = [&](int id, const char* format, int value) {
        snprintf(text, sizeof text, format, value);
        CLayout4Parts::SetText(this, id, text);
    };
    put(IDC_CUS43_THRESHOLD, "%d mv", r.balanceHighLimit);
    put(IDC_CUS43_AVERAGE, "%d mv", r.average);
    put(3907, "%d mv", r.cellHigh);
    put(3908, "%d", r.cellHighNumber);
    put(3909, "%d mv", r.cellLow);
    put(3910, "%d", r.cellLowNumber);
    for (int k = 0; k < kLayout4Cells; ++k) {
        const uint8_t b = r.cellBalance[k];
        // State 1 lights the charge lamp, 2 the discharge lamp and 0 neither. A value above 2
        // leaves both lamps as they were last shown.
        if (b <= 2) {
            CLayout4Parts::ShowLamp(&m_chargeLamps[k], b == 1, m_chargeShown[k]);
            CLayout4Parts::ShowLamp(&m_dischargeLamps[k], b == 2, m_dischargeShown[k]);
        }
        put(kFaultIds[k], "%d", r.cellFaults[k]);
        put(IDC_CUS43_ALARM2 + k, "%d", r.cellAlarm2[k]);
        put(IDC_CUS43_ALARM1 + k, "%d", r.cellAlarm1[k]);
    }
    put(IDC_CUS43_INFO + 0, "%d mv", r.totalVoltage);
    put(IDC_CUS43_INFO + 1, "%d mv", (int)r.cellHigh - (int)r.cellLow);
    put(IDC_CUS43_INFO + 2, "%d ℃", r.temperature1);
    put(IDC_CUS43_INFO + 3, "%d ℃", r.temperature2);
    put(IDC_CUS43_INFO + 4, "%d", r.fault);
    put(IDC_CUS43_INFO + 5, "%d mv", r.average);
    put(IDC_CUS43_INFO + 6, "%X", r.softwareVersion);
    snprintf(text, sizeof text, "%X", (unsigned)r.deviceId);
    CLayout4Parts::SetText(this, IDC_CUS43_INFO + 7, text);
    put(IDC_CUS43_INFO + 8, "%X", r.hardwareVersion);
    // The precision stops the copy after four characters, so the vendor field needs no terminating
    // zero.
    snprintf(text, sizeof text, "%.4s", r.vendor);
    CLayout4Parts::SetText(this, IDC_CUS43_INFO + 9, text);
    // While updating is stopped the boxes belong to the operator; writing them here would wipe out
    // values being typed for a send.
    if (m_updating) {
        for (int p = 0; p < kEparaParameters; ++p)
            put(kParameterIds[p], "%d", (int32_t)r.parameters[p]);
    }
    // This count covers the whole module table, not just the chosen module.
    int communicating = 0;
    for (const Layout4ModuleRecord& m : m_state->modules.records)
        communicating += m.communication != 0;
    put(IDC_CUS43_COMMUNICATING, "%d", communicating);
}

// One side wins, depending on which page is shown: with the detail page in front its combo is
// written to the shared selection, otherwise the combo follows the selection.
void CCustomizeDlg_4_3::ExchangeSelection()
{
    if (m_previous < 0)
        return;
    if (m_state->Shown(CLayout4State::kDetailPage))
        m_state->selections[m_previous] = CLayout4Parts::Selection(m_groupCombo.GetCurSel());
    else
        m_groupCombo.SetCurSel(CLayout4Parts::ComboIndex(m_state->selections[m_previous]));
}

void CCustomizeDlg_4_3::WriteCellCommands()
{
    // Unsigned subtraction keeps the test right when the clock wraps: a change at 0xFFFFF000 and a
    // tick at 0x00000800 give 6144 ms, which is over the limit. Exactly 5000 ms still waits.
    if (!m_settled || m_previous < 0 || Now() - m_changedAt <= (uint32_t)kSettleMs)
        return;
    for (int k = 0; k < kLayout4Cells; ++k) {
        const int s = m_cellCombos[k].GetCurSel();
        if (s >= 0 && s <= 2)
            m_state->cellCommands[m_previous][k] = s == 0 ? 1 : s == 1 ? 2 : 0;
    }
    // The choices must be in cellCommands before this call, which works from the shared state and
    // not from the combos.
    const bool active = m_state->ApplyCellBalance(m_engine, m_previous);
    // The command frame also carries the parameter send's command: with no cell commanded it stays on
    // while the module's send is under way and for one round after its end, so that the module hears
    // 0x38 and then 0 (the check's timer runs just before this one).
    const unsigned m = kLayout4FirstModule + m_previous;
    if (!active && m_engine && ((m_send.Pending() && m_send.Address() == m) || m_endedAddress == m)) {
        char name[64];
        // The module address in hex ends the channel name, so module 0x85 uses the name ending in
        // _85.
        snprintf(name, sizeof name, "下发控制使能开关_%X", m);
        os::LockHolder hold(m_engine->lock);
        CCustomerChannels::SetSendEnable(m_engine, name, 1);
    }
    // The extra round is used up once this module has had its write. An early return above does
    // not use it up, and the address of another module stays until that module is written or
    // another send ends.
    if (m_endedAddress == m)
        m_endedAddress = 0;
}

// Notes the address before Stop, so that the cell timer can still give that module its extra
// round. With nothing pending, an address noted earlier is kept.
void CCustomizeDlg_4_3::EndSend()
{
    if (m_send.Pending())
        m_endedAddress = m_send.Address();
    m_send.Stop(m_engine);
}

// Toggles by the caption found on the button; an unexpected text changes neither the flag nor the
// caption.
void CCustomizeDlg_4_3::OnStartStopUpdate()
{
    const std::string caption = CLayout4Parts::Text(&m_stopButton);
    if (caption == kStopUpdate) {
        m_updating = 0;
        m_stopButton.SetWindowText(kStartUpdate);
    } else if (caption == kStartUpdate) {
        m_updating = 1;
        m_stopButton.SetWindowText(kStopUpdate);
    }
    CLayout4Parts::Repaint(&m_stopButton);
}

// Works only with updating stopped, so that a refresh cannot overwrite the boxes between typing
// and sending. An earlier send is ended before the new values are parsed, so it is over even if
// they are then refused.
void CCustomizeDlg_4_3::OnSendParameters()
{
    if (CLayout4Parts::Text(&m_stopButton) == kStopUpdate) {
        PageMessage::Show(m_hWnd, "请先停止更新显示数据后，再下发参数！", "提示");
        return;
    }
    EndSend();
    // Reads the combo and not m_previous, which can lag by one module tick. FollowModuleCombo then
    // finds the pending address equal to the new module and lets the send go on. With no selection
    // the first module is used.
    const int i = m_moduleCombo.GetCurSel() >= 0 ? m_moduleCombo.GetCurSel() : 0;
    const unsigned m = kLayout4FirstModule + i;
    char prefix[8];
    snprintf(prefix, sizeof prefix, "M%X", m);
    std::string texts[kEparaParameters];
    for (int p = 0; p < kEparaParameters; ++p)
        texts[p] = CLayout4Parts::Text(GetDlgItem(kParameterIds[p]));
    uint32_t values[kEparaParameters];
    std::string refusal;
    // On a refusal nothing has been stored or started; only the caption goes back, and updating
    // stays stopped so the typed values remain for correction.
    if (!CEparaSend::ParseBoxes(m_engine, m, prefix, texts, values, &refusal)) {
        m_sendButton.SetWindowText(kSend);
        CLayout4Parts::Repaint(&m_sendButton);
        PageMessage::Show(m_hWnd, refusal.c_str(), "提示");
        return;
    }
    // The record takes the sent values too, so when updating resumes the boxes show them unless
    // the record has changed meanwhile.
    for (int p = 0; p < kEparaParameters; ++p)
        m_state->modules.records[i].parameters[p] = values[p];
    m_send.Start(m_engine, m, prefix, values);
    m_sendButton.SetWindowText(kSending);
    CLayout4Parts::Repaint(&m_sendButton);
}

// Any result but kWaiting ends the send and turns updating back on; the caption is the same for
// success and failure, and only an unconfirmed send adds a message.
void CCustomizeDlg_4_3::CheckParameterSend()
{
    const unsigned address = m_send.Address();
    const CEparaSend::Result result = m_send.Check(m_engine);
    if (result == CEparaSend::kWaiting)
        return;
    // The address and the buttons are set before the message is shown, so a timer tick handled
    // while it is open already finds them in their final state.
    m_endedAddress = address;
    ResetButtons(kSent);
    if (result == CEparaSend::kUnconfirmed) {
        char text[96];
        snprintf(text, sizeof text, "参数下发失败：模组%XH未确认下发的参数！", address);
        PageMessage::Show(m_hWnd, text, "提示");
    }
}
