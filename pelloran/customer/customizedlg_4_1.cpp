/*
 * Turns the shared module table into curves, extremes and lamps for a movable range of modules.
 * m_window holds that range: the slider and the two buttons change it, and each handler then moves
 * the lamps and redraws the chart. RefreshAndDraw loads the table first and draws from it, while
 * RunCommands on its own timer passes the balance choices through the shared state to the
 * commands. OnInitDialog resets the shared state, so the state has to be handed over before the
 * window is made.
 */
#include "pelloran/customer/customizedlg_4_1.h"

#include <cstdio>

#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/layout4chart.h"
#include "pelloran/customer/layout4parts.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_4_1, CCustomerPage)

BEGIN_MESSAGE_MAP(CCustomizeDlg_4_1, CCustomerPage)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_CUS4_NARROW, OnNarrowWindow)
    ON_BN_CLICKED(IDC_CUS4_WIDEN, OnWidenWindow)
END_MESSAGE_MAP()


CCustomizeDlg_4_1::CCustomizeDlg_4_1() : CCustomerPage(IDD, "BK-customize_4_1.jpg", 10)
{
    // The chart is drawn in OnInitDialog before any refresh, and only curve 0 gets start values
    // there, so curves 1 to 4 need these zeros.
    for (auto& row : m_values)
        for (double& v : row)
            v = 0.0;
}

CCustomizeDlg_4_1::~CCustomizeDlg_4_1()
{
    // The window is destroyed while the chart, slider and combos are still alive, which is no
    // longer so in a base destructor.
    if (m_hWnd)
        DestroyWindow();
}

void CCustomizeDlg_4_1::InitPage(int, CChannelManager* engine, const char* folder, const char* title)
{
    Keep(engine, folder, 100, title);
}

void CCustomizeDlg_4_1::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CUS4_SLIDER, m_slider);
    for (int k = 0; k < 4; ++k)
        DDX_Control(dx, IDC_CUS4_LEGEND_BLUE + k, m_legend[k]);
    // The combo ids run on in module order, so the index of a combo is also the index of its
    // module in the shared selections.
    for (int i = 0; i < kLayout4Modules; ++i)
        DDX_Control(dx, IDC_CUS4_BALANCE_COMBO + i, m_combos[i]);
    DDX_Control(dx, IDC_CUS4_GROUP, m_group);
}

BOOL CCustomizeDlg_4_1::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    // The lamps use the ids from IDC_CUS4_LAMP up, three rows of 96, so the ids given here start
    // 288 above it.
    m_controls.Attach(this, GetBackDC(), IDC_CUS4_LAMP + 3 * kLayout4Modules);
    CRect client;
    GetClientRect(&client);
    const int W = m_pageWidth, H = client.Height();
    char text[32];

    // Places of the template's controls: lamp captions at the left, extremes at the right of the chart,
    // the window's slider and buttons under it, the balance combos at the bottom in six rows of sixteen.
    for (int r = 0; r < 3; ++r)
        CLayout4Parts::Place(this, IDC_CUS4_ROW_LABEL + r, 70, 9 + 20 * r, 45, 18);
    const int xr = W - 140;
    for (int k = 0; k < 6; ++k) {
        CLayout4Parts::Place(this, IDC_CUS4_EXTREME_LABEL + k, xr + 48, 74 + 44 * k, 80, 18);
        CLayout4Parts::Place(this, IDC_CUS4_EXTREME + k, xr + 48, 93 + 44 * k, 85, 22);
    }
    // Each line sample stands beside the value its curve shows. Rows 3 and 5 hold module numbers,
    // which have no curve, so the fourth sample goes to row 4, at 76 + 44 * 4 = 252.
    const int legendRows[4] = {0, 1, 2, 4};
    for (int k = 0; k < 4; ++k) {
        CLayout4Parts::Place(this, IDC_CUS4_LEGEND_BLUE + k, xr, 76 + 44 * legendRows[k], 45, 35);
        CLayout4Parts::Legend(m_legend[k], (CLayout4Parts::Line)k, GetBackDC());
    }
    CLayout4Parts::Place(this, IDC_CUS4_NARROW, 20, H - 274, 40, 24);
    CLayout4Parts::Place(this, IDC_CUS4_WIDEN, 66, H - 274, 40, 24);
    CLayout4Parts::Place(this, IDC_CUS4_GROUP, 10, H - 244, W - 20, 236);
    // With W = 1040 a column is 1000 / 16 = 62 wide and its combo 52, since 10 are kept as a gap
    // and 72 is the limit. Module index 17 falls in row 1, column 1.
    const int cw = (W - 40) / 16;
    for (int i = 0; i < kLayout4Modules; ++i) {
        const int r = i / 16, c = i % 16;
        CLayout4Parts::Place(this, IDC_CUS4_COMBO_LABEL + i, 25 + c * cw, H - 236 + 35 * r, 60, 16);
        CLayout4Parts::Place(this, IDC_CUS4_BALANCE_COMBO + i, 25 + c * cw, H - 220 + 35 * r, cw - 10 < 72 ? cw - 10 : 72, 120);
    }

    // 2. Slider.
    m_slider.MoveWindow(120, H - 274, 600, 24);
    m_slider.SetBackImage("Res\\SliderCtrl\\sound_back_1040.png", true);
    m_slider.SetThumbImage("Res\\SliderCtrl\\sound_button.png");
    m_slider.SetTraceImage("Res\\SliderCtrl\\sound_Trace_1040.png");
    m_slider.SetParentBackDC(GetBackDC());
    m_slider.SetRange(0, kLayout4Modules);

    // 4. Chart.
    const CRect chartRect(client.left + 20, client.top + 70, client.right - 150, client.bottom - 280);
    CLayout4Chart::Setup setup = {"模组总压/温度", "模组总压(mv)", "温度(℃)", -100, 32000, 10};
    CLayout4Chart::Create(m_chart, this, chartRect, IDC_CUS4_CHART, setup);

    // 5, 6. Start values and points of the window.
    for (int i = 0; i < kLayout4Modules; ++i) {
        // A flat start curve that stands until the first refresh, 5 seconds after the start. The
        // labels are the module numbers in hex, from 80H for index 0 to DFH for index 95.
        m_values[0][i] = 15000.0;
        snprintf(text, sizeof text, "%XH", kLayout4FirstModule + i);
        m_labels[i] = text;
    }
    m_window = CLayout4Window(32, 0);
    // The slider is set from the window, so FollowSlider finds the two equal and does nothing
    // until the slider is moved.
    m_slider.SetPos(m_window.Centre());
    RedrawChart();

    // 7. Balance combos: 充电, 放电, 停止; each on 停止.
    for (CSkinComboBox& combo : m_combos)
        CLayout4Parts::BalanceCombo(combo, GetBackDC());
    // 8.
    m_group.SetPageBackDC(GetBackDC());
    m_group.SetTitleColor(RGB(0, 0, 0));

    // 9. Lamps.
    m_lamps.Create(this, GetBackDC(), IDC_CUS4_LAMP, "res\\Button\\black_10.png", m_window);

    // 10, 11. Names are the table's own; the shared state starts over.
    m_state->ResetForOverview();

    // A child made later lies under the earlier ones: the group box goes under everything.
    m_group.ModifyStyle(0, WS_CLIPSIBLINGS);
    // At the bottom and with WS_CLIPSIBLINGS, the group box does not paint over the controls that
    // lie on it. SWP_FRAMECHANGED makes the window take up the changed style.
    m_group.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // 12.
    SetTimer(kTimerSlider, 1000);
    SetTimer(kTimerCommands, 5000);
    SetTimer(kTimerRefresh, 5000);
    return TRUE;
}

void CCustomizeDlg_4_1::OnTimer(UINT_PTR id)
{
    // Each timer is stopped while it works, so a period runs from the end of the work.
    switch (id) {
    case kTimerSlider:
        KillTimer(id);
        FollowSlider();
        SetTimer(id, 1000, nullptr);
        break;
    case kTimerCommands:
        KillTimer(id);
        RunCommands();
        SetTimer(id, 5000, nullptr);
        break;
    case kTimerRefresh:
        KillTimer(id);
        RefreshAndDraw();
        SetTimer(id, 5000, nullptr);
        break;
    default:
        break;
    }
}

void CCustomizeDlg_4_1::FollowSlider()
{
    const int p = m_slider.GetPos();
    // The slider is polled, so a position equal to the window's centre means that it was not moved
    // and the redraw can be saved.
    if (p == m_window.Centre())
        return;
    // Near an end the window may not be able to centre on p. The slider then goes to the centre
    // really reached; left elsewhere it would pass the test above again on every tick.
    if (m_window.FollowSlider(p))
        m_slider.SetPos(m_window.Centre());
    PlaceLamps();
    RedrawChart();
}

void CCustomizeDlg_4_1::RunCommands()
{
    m_state->SwitchRequests(m_engine);
    for (int i = 0; i < kLayout4Modules; ++i) {
        // The pack page has combos for the same modules. While this page is the shown one its
        // combos write the shared selections; otherwise they follow them, so that stale combos
        // here do not overwrite a choice made there.
        if (m_state->Shown(CLayout4State::kOverviewPage))
            m_state->selections[i] = CLayout4Parts::Selection(m_combos[i].GetCurSel());
        else
            m_combos[i].SetCurSel(CLayout4Parts::ComboIndex(m_state->selections[i]));
    }
    // Runs after the loop so that it works with the selections just taken over; a new choice
    // therefore waits for the next tick of this timer.
    m_state->ApplyBalanceControl(m_engine);
}

void CCustomizeDlg_4_1::OnNarrowWindow()
{
    m_window.Narrow();
    // Without this, FollowSlider would take a shifted centre for a move of the slider and move the
    // window again.
    m_slider.SetPos(m_window.Centre());
    PlaceLamps();
    RedrawChart();
}

void CCustomizeDlg_4_1::OnWidenWindow()
{
    m_window.Widen();
    m_slider.SetPos(m_window.Centre());
    PlaceLamps();
    RedrawChart();
}

void CCustomizeDlg_4_1::PlaceLamps()
{
    m_lamps.Place(m_window);
}

void CCustomizeDlg_4_1::RedrawChart()
{
    // The order is the one RefreshTable fills: module total, highest and lowest temperature,
    // highest and lowest voltage. The arrays are passed whole and the window's first and last
    // index pick the part drawn.
    const double* const values[5] = {m_values[0], m_values[1], m_values[2], m_values[3], m_values[4]};
    CLayout4Chart::Redraw(m_chart, values, m_labels, m_window.first, m_window.last, kLayout4FirstModule);
}

void CCustomizeDlg_4_1::RefreshAndDraw()
{
    // Has to come first: it fills m_values and m_extremes, from which the chart and the extreme
    // fields are made.
    RefreshTable();
    RedrawChart();
    ShowExtremes();
    ShowLamps();
}

void CCustomizeDlg_4_1::RefreshTable()
{
    m_state->modules.Refresh(m_engine);
    const Layout4ModuleRecord* records = m_state->modules.records;
    // Taken over all 96 modules and not over the window, so moving the window leaves the extremes
    // as they are.
    const Layout4Extremes x = CLayout4Window::Extremes(records, 0, kLayout4Modules - 1);
    m_extremes = x;
    for (int i = 0; i < kLayout4Modules; ++i) {
        m_values[0][i] = records[i].totalVoltage;
        // One system-wide value is repeated for every module, which makes the curve a level line:
        // a highest temperature of 41 gives 96 points at 41.
        m_values[1][i] = x.highestTemperature;
        m_values[2][i] = x.lowestTemperature;
        m_values[3][i] = x.highestVoltage;
        m_values[4][i] = x.lowestVoltage;
    }
}

void CCustomizeDlg_4_1::ShowExtremes()
{
    const Layout4Extremes& x = m_extremes;
    char text[32];
    snprintf(text, sizeof text, "%d ℃", x.highestTemperature);
    CLayout4Parts::SetText(this, IDC_CUS4_EXTREME + 0, text);
    snprintf(text, sizeof text, "%d ℃", x.lowestTemperature);
    CLayout4Parts::SetText(this, IDC_CUS4_EXTREME + 1, text);
    snprintf(text, sizeof text, "%d mv", x.highestVoltage);
    CLayout4Parts::SetText(this, IDC_CUS4_EXTREME + 2, text);
    snprintf(text, sizeof text, "%XH", x.highestModule);
    CLayout4Parts::SetText(this, IDC_CUS4_EXTREME + 3, text);
    snprintf(text, sizeof text, "%d mv", x.lowestVoltage);
    CLayout4Parts::SetText(this, IDC_CUS4_EXTREME + 4, text);
    snprintf(text, sizeof text, "%XH", x.lowestModule);
    CLayout4Parts::SetText(this, IDC_CUS4_EXTREME + 5, text);
}

void CCustomizeDlg_4_1::ShowLamps()
{
    const Layout4ModuleRecord* records = m_state->modules.records;
    // Only the lamps inside the window are set; a module that comes in by a move has its lamps set
    // here at the next refresh.
    for (int i = m_window.first; i <= m_window.last; ++i) {
        m_lamps.Show(0, i, records[i].communication != 0);
        m_lamps.Show(1, i, records[i].charging != 0);
        m_lamps.Show(2, i, records[i].discharging != 0);
    }
}
