/*
 * Plots configured signals as curves over time. The sampling timer appends one value per curve to
 * m_store; the drawing timer lets m_cursor choose a range of samples, which ShowRange reduces to
 * pixel columns and hands to the chart. Pausing or recalling stops only the drawing timer, so
 * history keeps growing. SetSource must be called before the window is created, because
 * OnInitDialog reads the configuration, resolves the signals and sizes the store once. Everything
 * runs in message handlers on the window's thread, which is why store and cursor are used without
 * a lock.
 */
#include "pelloran/pages/tchartdlg.h"

#include <cstdio>
#include <cstring>

#include "pelloran/common/debugtrace.h"
#include "pelloran/common/textnumber.h"
#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/chartwindowlook.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CTChartDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CTChartDlg, CSkinDialog)
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_TCHART_MINIMIZE, &CTChartDlg::OnMinimize)
    ON_BN_CLICKED(IDC_TCHART_PAUSE, &CTChartDlg::OnPauseStart)
    ON_BN_CLICKED(IDC_TCHART_SET_CYCLE, &CTChartDlg::OnSetCycle)
    ON_CBN_SELCHANGE(IDC_TCHART_SPAN, &CTChartDlg::OnSpanChange)
    ON_BN_CLICKED(IDC_TCHART_LY_FIXED, &CTChartDlg::OnSetLeftFixed)
    ON_BN_CLICKED(IDC_TCHART_LY_AUTO, &CTChartDlg::OnSetLeftAuto)
    ON_BN_CLICKED(IDC_TCHART_RY_FIXED, &CTChartDlg::OnSetRightFixed)
    ON_BN_CLICKED(IDC_TCHART_RY_AUTO, &CTChartDlg::OnSetRightAuto)
    ON_BN_CLICKED(IDC_TCHART_RECALL, &CTChartDlg::OnLocationRecall)
    ON_BN_CLICKED(IDC_TCHART_STEP_LEFT, &CTChartDlg::OnStepLeft)
    ON_BN_CLICKED(IDC_TCHART_STEP_RIGHT, &CTChartDlg::OnStepRight)
    ON_BN_CLICKED(IDC_TCHART_HIDE, &CTChartDlg::OnHideCurve)
    ON_BN_CLICKED(IDC_TCHART_SHOW, &CTChartDlg::OnShowCurve)
END_MESSAGE_MAP()

namespace {

// COLORREF keeps red in the low byte, so 0x241CED is a red and 0xFF0000 is blue. Curve i takes
// entry i, so the configuration must not hold more curves than there are colours.
const COLORREF kCurveColors[10] = {0x241CED, 0xFF0000, 0x40FF00, 0x000000, 0x0080FF,
                                   0xFF00FF, 0x000040, 0x8080FF, 0xC08080, 0x00FFFF};
// The position of a label is the span index given to the cursor and saved in the parameters, so
// reordering the labels would change the meaning of saved files.
const char* const kSpanTexts[CCurveCursor::kSpanCount] = {"1S", "5S", "10S", "60S", "600S", "3600S"};
const uint16_t kDefaultCycle = 10;
// Windows raises a shorter SetTimer interval to 10 ms, so a smaller cycle could not be kept.
const uint16_t kShortestCycle = 10;
const int kNarrowWindow = 1280;  // narrower windows move the command column 85 pixels left
const int kNarrowShift = 85;
// If the full store cannot be had in one piece the window still opens, with a shorter history.
const uint32_t kSmallestStore = 10000;

struct ControlText {
    int id;
    const char* english;
};

// Controls not listed keep the text of the dialog template. The Pause entry must equal
// PauseText(), because OnPauseStart reads the state from the button's caption.
const ControlText kEnglishTexts[] = {
    {IDC_TCHART_PAUSE, "Pause"},
    {IDC_TCHART_LBL_SPAN, "TimeLen:"},
    {IDC_TCHART_LBL_CURVE, "SelectLine:"},
    {IDC_TCHART_HIDE, "Hide"},
    {IDC_TCHART_SHOW, "Show"},
    {IDC_TCHART_LBL_LY_MIN, "LY_Min:"},
    {IDC_TCHART_LBL_LY_MAX, "LY_Max:"},
    {IDC_TCHART_LY_FIXED, "SetLYFixedSect"},
    {IDC_TCHART_LY_AUTO, "SetLYAutoSect"},
    {IDC_TCHART_LBL_RY_MIN, "RY_Min:"},
    {IDC_TCHART_LBL_RY_MAX, "RY_Max:"},
    {IDC_TCHART_RY_FIXED, "SetRYFixedSect"},
    {IDC_TCHART_RY_AUTO, "SetRYAutoSect"},
    {IDC_TCHART_LBL_LOCATION, "LocPoint(s):"},
    {IDC_TCHART_RECALL, "Location Recall"},
    {IDC_TCHART_LBL_CYCLE, "Cycle(ms):"},
    {IDC_TCHART_SET_CYCLE, "SetCycle"},
};

bool English()
{
    return GlobalPara().English();
}

const char* PauseText()
{
    return English() ? "Pause" : "暂停";
}

const char* StartText()
{
    return English() ? "Start" : "开始";
}

// A refusal: a message box owned by the window, its text and caption by the English flag.
void Tell(CWnd* owner, const char* chinese, const char* chineseCaption, const char* englishText,
          const char* englishCaption)
{
    const bool english = English();
    PageMessage::Show(owner->m_hWnd, english ? englishText : chinese, english ? englishCaption : chineseCaption);
}

// A skinned push button with one picture for all four states.
void SkinButton(CSkinButton& button, const char* picture, int cx, int cy, HDC backDC)
{
    button.SetButtonType(CSkinButton::TypePush);
    button.SetBackImage(picture, picture, picture, picture);
    button.SetSize(cx, cy);
    button.SetParentBackDC(backDC);
}

void SkinCombo(CSkinComboBox& combo, COLORREF textColor, HDC backDC)
{
    const RECT insets = {3, 3, 3, 3};
    combo.SetBgNormalImage("Res\\ComboBox\\frameBorderEffect_normalDraw.png", &insets);
    combo.SetBgHotImage("Res\\ComboBox\\frameBorderEffect_mouseDownDraw.png", &insets);
    combo.SetArrowNormalImage("Res\\ComboBox\\inputbtn_normal.png");
    combo.SetArrowHotImage("Res\\ComboBox\\login_inputbtn_highlight.png");
    combo.SetArrowPushedImage("Res\\ComboBox\\inputbtn_down.png");
    combo.SetArrowWidth(23);
    // Index -1 addresses the closed combo's selection field. The base class is named because the
    // skin class's one-argument SetItemHeight, used next for the list rows, is a different call.
    combo.CComboBox::SetItemHeight(-1, 20);
    combo.SetItemHeight(20);
    combo.SetEditReadOnly();
    combo.SetEditTextColor(textColor);
    combo.SetParentBackDC(backDC);
}

}  // namespace

CTChartDlg::CTChartDlg(CWnd* parent) : CSkinDialog(IDD, parent)
{
    // One nonzero byte per flag: every curve starts visible.
    memset(m_visible, 1, sizeof m_visible);
}

CTChartDlg::~CTChartDlg()
{
    // Pairs with the LoadPicture call in OnInitDialog.
    ShellLook::ReleasePicture(m_background);
}

const char* CTChartDlg::Title(bool english)
{
    return english ? "Chart" : "图表";
}

// Only stores its arguments. After the window is open, a new path is not read and the resolved
// signals stay as they were; GetCurveValue alone uses the new manager at once.
void CTChartDlg::SetSource(CChannelManager* manager, const char* configPath)
{
    m_manager = manager;
    m_configPath = configPath ? configPath : "";
}

void CTChartDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TCHART_PAUSE, m_pause);
    DDX_Control(dx, IDC_TCHART_LY_FIXED, m_leftFixed);
    DDX_Control(dx, IDC_TCHART_LY_AUTO, m_leftAuto);
    DDX_Control(dx, IDC_TCHART_RY_FIXED, m_rightFixed);
    DDX_Control(dx, IDC_TCHART_RY_AUTO, m_rightAuto);
    DDX_Control(dx, IDC_TCHART_SET_CYCLE, m_setCycle);
    DDX_Control(dx, IDC_TCHART_SPAN, m_span);
    DDX_Control(dx, IDC_TCHART_STEP_LEFT, m_stepLeft);
    DDX_Control(dx, IDC_TCHART_STEP_RIGHT, m_stepRight);
    DDX_Control(dx, IDC_TCHART_RECALL, m_recall);
    DDX_Control(dx, IDC_TCHART_CURVE, m_curve);
    DDX_Control(dx, IDC_TCHART_HIDE, m_hide);
    DDX_Control(dx, IDC_TCHART_SHOW, m_show);
}

// Builds the window in dependency order: parameters, curve configuration, signals and store, then
// the chart and its series, then the skins, and the timers at the end.
BOOL CTChartDlg::OnInitDialog()
{
    // The window takes the client size of its parent (the device window), keeping its place, and is centred.
    m_size = ChartWindowLook::ParentClientSize(this, m_pParentWnd);
    CSkinDialog::OnInitDialog();
    CenterWindow();
    CRect client;
    GetClientRect(&client);
    m_width = client.Width();
    m_height = client.Height();

    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK-TChart.jpg");
    m_caption.Create(this, GetBackDC());
    ApplyEnglishTexts();

    char text[32];
    snprintf(text, sizeof text, "%d", m_cycle);
    SetDlgItemText(IDC_TCHART_CYCLE, text);
    // Must come before the lines below, since the cursor's span, the store's cycle and both timer
    // periods are taken from the loaded parameters.
    LoadParams();

    // Resolve and AllocateStore both work from the curves read here, so neither can be moved above
    // this call.
    LoadCurveConfig(m_configPath.c_str());
    m_cursor.SetSpan(m_params.SpanIndex);
    m_signals.Resolve(m_manager, m_config);
    AllocateStore();

    m_pause.MoveWindow(m_width - 140, 5, 60, 60);
    m_chart.Create(CRect(0, 25, m_width - 160, m_height), this, IDC_TCHART_CHART);
    ChartWindowLook::SetChartLook(m_chart);
    // The curve's number is also its series number, its row in the curve combo and its index in
    // m_visible; all are filled in configuration order, and PlotArrays and the Hide and Show
    // buttons rely on that.
    for (int i = 0; i < m_config.Count(); ++i) {
        const ChartCurve& curve = m_config.Curve(i);
        CChartSeries* series = m_chart.Series(m_chart.AddSeries(CChartSeries::kLine));
        series->SetColor(kCurveColors[i]);
        series->SetTitle(curve.displayName);
        series->SetVerticalAxis(curve.rightAxis ? CChartSeries::kRightAxis : CChartSeries::kLeftAxis);
        m_curve.AddString(curve.displayName);
    }
    m_curve.SetCurSel(0);
    for (const char* span : kSpanTexts)
        m_span.AddString(span);
    // The index comes from a file, so one without a label leaves the combo with no selection.
    if (m_params.SpanIndex < CCurveCursor::kSpanCount)
        m_span.SetCurSel(m_params.SpanIndex);
    m_chart.BottomAxis().SetTitle("Cycle(s)");
    m_chart.LeftAxis().SetTitle("");

    // Every drawing hands the chart at most two points per pixel column and curve.
    const size_t points = CChartColumnReducer::MaxPoints(m_width);
    // Reserved once so that plotting does not have to grow the buffers on a timer tick.
    m_plotX.reserve(points);
    m_plotY.reserve(points);
    m_spans.reserve(points);

    SkinControls();
    m_caption.Layout(m_width, 40);
    PlaceControls(m_width);

    // Started last, because the tick handlers use the store, the resolved signals and the chart's
    // series.
    SetTimer(kSampleTimer, m_cycle);
    SetTimer(kDrawTimer, m_cycle);
    m_drawing = true;
    return TRUE;
}

// Halves the number of slots until the memory is granted or the count falls below kSmallestStore:
// a start of 40000 would try 40000, 20000 and 10000. Returns false when even the smallest try
// fails.
bool CTChartDlg::AllocateStore()
{
    for (uint32_t slots = CCurveStore::kSlots; slots >= kSmallestStore; slots /= 2) {
        if (m_store.Allocate(m_config.Count(), slots, m_cycle))
            return true;
    }
    return false;
}

void CTChartDlg::ApplyEnglishTexts()
{
    if (!English())
        return;
    for (const ControlText& text : kEnglishTexts)
        SetDlgItemText(text.id, text.english);
}

// Needs the controls already attached by DoDataExchange, so it cannot run before the base class's
// OnInitDialog.
void CTChartDlg::SkinControls()
{
    HDC back = GetBackDC();
    SkinButton(m_pause, "res\\Button\\button_cycle_01.png", 70, 70, back);
    m_pause.SetFont(CRenderManager::GetInstance()->GetFont(3));
    m_pause.SetSelectedTextColor(0x0000FF);
    SkinButton(m_hide, "res\\Button\\button_blue_01.png", 50, 30, back);
    SkinButton(m_show, "res\\Button\\button_yellow_02.png", 50, 30, back);
    SkinButton(m_leftFixed, "res\\Button\\button_yellow_03.png", 120, 30, back);
    SkinButton(m_leftAuto, "res\\Button\\button_blue_02.png", 120, 30, back);
    SkinButton(m_rightFixed, "res\\Button\\button_yellow_03.png", 120, 30, back);
    SkinButton(m_rightAuto, "res\\Button\\button_blue_02.png", 120, 30, back);
    SkinButton(m_recall, "res\\Button\\button_orange.png", 120, 30, back);
    SkinButton(m_stepLeft, "res\\Button\\left_arrow.png", 40, 40, back);
    SkinButton(m_stepRight, "res\\Button\\right_arrow.png", 40, 40, back);
    SkinButton(m_setCycle, "res\\Button\\button_orange.png", 120, 30, back);
    for (CSkinButton* button : {&m_hide, &m_show, &m_leftFixed, &m_leftAuto, &m_rightFixed, &m_rightAuto, &m_recall,
                                &m_setCycle})
        button->SetSelectedTextColor(0xFF00FF);
    SkinCombo(m_span, 0x0000FF, back);
    SkinCombo(m_curve, 0x000000, back);
}

// Moves the command column left on narrow windows: at a width of 1024 a control at x = 900 goes to
// 815, while at 1280 or more nothing moves. Each call shifts from the current position, so it must
// run only once per window.
void CTChartDlg::PlaceControls(int width)
{
    if (width >= kNarrowWindow)
        return;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        const int id = child->GetDlgCtrlID();
        // The chart and the Pause button were already placed from the real width in OnInitDialog,
        // so shifting them would apply the correction twice.
        if (id == IDC_TCHART_CHART || id == IDC_TCHART_PAUSE || id == IDCANCEL || id == IDC_TCHART_MINIMIZE)
            continue;
        CRect r;
        child->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, but a child window is positioned in its
        // parent's client coordinates.
        ScreenToClient(&r);
        child->SetWindowPos(NULL, r.left - kNarrowShift, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CTChartDlg::LoadParams()
{
    // A missing or short file leaves the record zero and the cycle at 10 ms; a stored cycle below the
    // shortest one is not taken either.
    if (m_params.Load(m_paramsPath)) {
        // A refused cycle is also replaced in the record, so the next save of any setting writes
        // the cycle in use.
        if (m_params.Cycle >= kShortestCycle)
            m_cycle = m_params.Cycle;
        else
            m_params.Cycle = m_cycle;
    }
    char text[64];
    const struct {
        int id;
        double value;
    } ranges[] = {{IDC_TCHART_LY_MIN, m_params.LeftMin},
                  {IDC_TCHART_LY_MAX, m_params.LeftMax},
                  {IDC_TCHART_RY_MIN, m_params.RightMin},
                  {IDC_TCHART_RY_MAX, m_params.RightMax}};
    // The stored limits only fill the edit fields; an axis takes them when its Fixed button is
    // pressed. It then reads the rounded text, so a stored 0.12345 is applied as 0.123.
    for (const auto& range : ranges) {
        snprintf(text, sizeof text, "%.3f", range.value);
        SetDlgItemText(range.id, text);
    }
    snprintf(text, sizeof text, "%d", m_params.LocationTime);
    SetDlgItemText(IDC_TCHART_LOCATION, text);
    snprintf(text, sizeof text, "%d", m_cycle);
    SetDlgItemText(IDC_TCHART_CYCLE, text);
}

void CTChartDlg::SaveChartParams()
{
    m_params.Save(m_paramsPath);  // a file that cannot be written is passed over, as the window always did
}

// The curve number supplies only the scale, while the value is looked up by signalName. A number
// outside the configuration gives 0.0, which the caller cannot tell from a real zero.
double CTChartDlg::GetCurveValue(const char* signalName, int curve) const
{
    if (curve < 0 || curve >= m_config.Count())
        return 0.0;
    return CCurveSignals::CurveValue(m_manager, signalName, m_config.Curve(curve).scale);
}

std::string CTChartDlg::ItemText(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return std::string((LPCSTR)text);
}

// A monotonic clock for measuring plot times; only differences between two results have a meaning.
double CTChartDlg::Seconds()
{
    // The counter's frequency is fixed while the system runs, so it is asked for once.
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return (double)f.QuadPart;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return (double)now.QuadPart / frequency;
}

void CTChartDlg::OnTimer(UINT_PTR id)
{
    if (id == kSampleTimer) {
        SampleTick();
    } else if (id == kDrawTimer) {
        // Drawing takes at most half of the GUI thread's time, so that the sampling timer is never starved
        // by it: after a plot that took T, the ticks of the next T only move the display position on.
        if (Seconds() < m_nextPlot) {
            ++m_drawTicks;
            CurveRange range;
            // The range is dropped on purpose: the call is made for its effect on the cursor,
            // which would otherwise fall behind the ticks.
            m_cursor.DrawTick(m_store.Count(), &range);
            return;
        }
        const double start = Seconds();
        DrawTick();
        const double end = Seconds();
        // A plot that starts at 5.00 and ends at 5.03 puts the next one off until 5.06.
        m_nextPlot = end + (end - start);
    }
}

// Reads every configured signal, hidden curves included, so that all curves in the store share the
// same sample positions.
void CTChartDlg::SampleTick()
{
    ++m_sampleTicks;
    // Sized for the largest number of curves the store accepts, so the stack buffer does not
    // depend on the configuration.
    double values[CCurveStore::kMaxCurves];
    m_signals.Read(values);
    // Taken before Append, so the sample that fills the store is still traced and later ones are
    // not: with 10 slots the trace ends at a count of 9.
    const bool full = m_store.Count() >= m_store.Slots() - 1;
    m_store.Append(values);
    if (!full)
        DebugTrace("m_Current_XY_Num = %d\n", (int)m_store.Count());
}

void CTChartDlg::DrawTick()
{
    ++m_drawTicks;
    CurveRange range;
    // False means that the cursor has nothing to plot on this tick, and the chart keeps its last
    // picture.
    if (!m_cursor.DrawTick(m_store.Count(), &range))
        return;
    ShowRange(range);
    ++m_plots;
    m_chart.UpdateWindow();  // painted now: a plot costs its reading and its painting, here
}

// Replaces the whole content of one series. A count of 0 with null arrays just empties it, which
// is how ShowRange removes hidden curves.
void CTChartDlg::PlotArrays(const double* x, const double* y, size_t count, int series)
{
    CChartSeries* target = m_chart.Series(series);
    if (!target)
        return;
    target->Clear();
    // AddArray takes the y values before the x values, the reverse of this method's own order.
    target->AddArray(count, y, x);
}

void CTChartDlg::ShowRange(const CurveRange& range)
{
    // The pixel columns of the chart's plot as its last drawing found them (measuring its texts on every
    // tick would cost more): the chart reduces once more to its own columns, which settles a change of them.
    int columns = m_chart.DrawnPlotWidth();
    // Before the first drawing there is no plot width, so the client width stands in, with 1 as
    // the least value to keep the reduction from working with zero columns.
    if (columns <= 0) {
        CRect chartClient;
        m_chart.GetClientRect(&chartClient);
        columns = chartClient.Width() > 0 ? chartClient.Width() : 1;
    }
    bool spansFound = false;
    for (int i = 0; i < m_config.Count(); ++i) {
        // The empty range must be caught here, because range.end - 1 below would otherwise name a
        // sample outside it.
        if (!m_visible[i] || range.first >= range.end) {
            PlotArrays(nullptr, nullptr, 0, i);
            continue;
        }
        // The times of the first and last sample span the pixel columns, and the reduced points go
        // to m_plotX and m_plotY, which are reused for each curve in turn.
        m_reducer.BeginPixels(m_store.Seconds(range.first), m_store.Seconds(range.end - 1), columns, &m_plotX,
                              &m_plotY);
        // The spans depend on the column setup made by BeginPixels, so they are found at the first
        // visible curve and not ahead of the loop.
        if (!spansFound) {
            m_store.ColumnSpans(range.first, range.end, m_reducer, m_spans);  // the same for every curve
            spansFound = true;
        }
        m_store.Reduce(i, m_spans, m_reducer);
        // The plot vectors are handed over only after the reduction has been finished.
        m_reducer.Finish();
        PlotArrays(m_plotX.data(), m_plotY.data(), m_plotX.size(), i);
    }
}

// The button's caption is the state: Pause stops the drawing timer, Start sets it again, and any
// other text does nothing. A caption changed elsewhere must therefore come from PauseText or
// StartText.
void CTChartDlg::OnPauseStart()
{
    const std::string text = ItemText(IDC_TCHART_PAUSE);
    if (text == PauseText()) {
        KillTimer(kDrawTimer);
        m_drawing = false;
        SetDlgItemText(IDC_TCHART_PAUSE, StartText());
    } else if (text == StartText()) {
        SetTimer(kDrawTimer, m_cycle);
        m_drawing = true;
        SetDlgItemText(IDC_TCHART_PAUSE, PauseText());
        // Samples kept arriving during the pause, so the cursor is given the present count to
        // resume from.
        m_cursor.Start(m_store.Count());
    }
}

// Each refusal returns before anything is changed, so the old cycle stays in the record, the store
// and the timer.
void CTChartDlg::OnSetCycle()
{
    const std::string text = ItemText(IDC_TCHART_CYCLE);
    if (text.empty()) {
        Tell(this, "Please input cycle.", "tips", "Please input cycle.", "tips");
        return;
    }
    // The record keeps 16 bits: a larger number is refused rather than cut to its low bits.
    const uint32_t value = Strtoul32(text.c_str());
    // Cut to 16 bits, 70000 would turn into 4464 and pass the lower limit unnoticed.
    if (value > 65535) {
        Tell(this, "设置65535ms以上不支持！", "tips", "Setting above 65535ms is not supported！", "tips");
        return;
    }
    if (value < kShortestCycle) {
        Tell(this, "设置10ms以下不支持！", "tips", "Setting below 10ms is not supported！", "tips");
        return;
    }
    m_cycle = (uint16_t)value;
    m_params.Cycle = m_cycle;
    SaveChartParams();
    // The store learns the new cycle before the timer delivers the first sample taken with it.
    m_store.SetCycle(m_cycle);
    KillTimer(kSampleTimer);
    SetTimer(kSampleTimer, m_cycle);
}

void CTChartDlg::OnSpanChange()
{
    const int index = m_span.GetCurSel();
    if (index < 0)
        return;
    m_params.SpanIndex = (uint8_t)index;
    SaveChartParams();
    // Plotted here and not left to the drawing timer, so the new span shows even while drawing is
    // paused.
    ShowRange(m_cursor.SpanChange(index, m_store.Count()));
}

// Shared by both axes, with `right` choosing texts, record fields and axis. The limits reach the
// record, the file and the axis only after all checks have passed.
void CTChartDlg::SetFixedRange(int minId, int maxId, bool right)
{
    const std::string low = ItemText(minId), high = ItemText(maxId);
    if (low.empty()) {
        const char* text = right ? "Please input RY_Min" : "Please input LY_Min";
        Tell(this, text, "tips", text, "tips");
        return;
    }
    if (high.empty()) {
        const char* text = right ? "Please input RY_Max" : "Please input LY_Max";
        Tell(this, text, "tips", text, "tips");
        return;
    }
    double minimum = 0.0, maximum = 0.0;
    DoubleValue(low.c_str(), &minimum);
    DoubleValue(high.c_str(), &maximum);
    // Equal limits would leave the axis without any length to scale the curves on.
    if (minimum == maximum) {
        if (right)
            Tell(this, "设置失败：RY_Min与RY_Max输入值相同", "错误提示",
                 "Setting failed: the input value of RY Min is the same as that of RY Max", "tips");
        else
            Tell(this, "设置失败：LY_Min与LY_Max输入值相同", "错误提示",
                 "Setting failed : LY Min has the same input value as LY Max", "tips");
        return;
    }
    (right ? m_params.RightMin : m_params.LeftMin) = minimum;
    (right ? m_params.RightMax : m_params.LeftMax) = maximum;
    // The saved limits return to the edit fields through LoadParams when the window is next
    // opened.
    SaveChartParams();
    CChartAxis& axis = right ? m_chart.RightAxis() : m_chart.LeftAxis();
    axis.SetAutomatic(false);
    axis.SetMinimum(minimum);
    axis.SetMaximum(maximum);
}

void CTChartDlg::OnSetLeftFixed()
{
    SetFixedRange(IDC_TCHART_LY_MIN, IDC_TCHART_LY_MAX, false);
}

void CTChartDlg::OnSetRightFixed()
{
    SetFixedRange(IDC_TCHART_RY_MIN, IDC_TCHART_RY_MAX, true);
}

// Changes only the axis: the fixed limits stay in the edit fields and in the record, so the Fixed
// button can bring them back.
void CTChartDlg::OnSetLeftAuto()
{
    m_chart.LeftAxis().SetAutomatic(true);
}

// The right axis counterpart, which likewise leaves the stored limits alone.
void CTChartDlg::OnSetRightAuto()
{
    m_chart.RightAxis().SetAutomatic(true);
}

void CTChartDlg::OnLocationRecall()
{
    const std::string text = ItemText(IDC_TCHART_LOCATION);
    if (text.empty()) {
        Tell(this, "请输入定位时间！", "错误提示", "Please enter the location time！", "tips");
        return;
    }
    const int32_t seconds = AtoiValue(text.c_str());
    m_params.LocationTime = seconds;
    SaveChartParams();
    CurveRange range;
    // Both refusals return before the drawing timer is touched, so a running display goes on after
    // a bad time; only a recall falls through to the code below the switch.
    switch (m_cursor.Recall(m_store, seconds, &range)) {
    case CCurveCursor::kBeyondStoredTime: {
        const uint32_t newest = m_store.Count();
        // The time of the newest sample is the stored length; an empty store has no such sample
        // and reports 0.
        const double stored = newest > 0 ? m_store.Seconds(newest - 1) : 0.0;
        char message[256];
        snprintf(message, sizeof message, English() ? "If the input time exceeds the storage time, please re-enter \n for "
                                                      "the current storage time：%lfs"
                                                    : "输入时间超出存储时间长度，请重新输入\n当前已存储时间长度为：%lfs",
                 stored);
        Tell(this, message, "tips", message, "tips");
        return;
    }
    case CCurveCursor::kNegativeTime:
        Tell(this, "输入时间必须为正数！", "错误提示", "The input time must be positive！", "tips");
        return;
    case CCurveCursor::kRecalled:
        break;
    }
    // The next drawing tick would replace the recalled range with the live one, so drawing stops
    // first. Sampling continues.
    KillTimer(kDrawTimer);
    m_drawing = false;
    // With this caption the next press of the button counts as Start and resumes the live display.
    SetDlgItemText(IDC_TCHART_PAUSE, StartText());
    m_pause.RedrawWindow();
    ShowRange(range);
}

void CTChartDlg::OnStepLeft()
{
    Step(false);
}

void CTChartDlg::OnStepRight()
{
    Step(true);
}

// Moves the view one step from the recalled position and plots it at once. When the cursor refuses
// the step, nothing is redrawn and the operator is asked to recall a location first.
void CTChartDlg::Step(bool right)
{
    CurveRange range;
    const uint32_t newest = m_store.Count();
    if (!(right ? m_cursor.StepRight(newest, &range) : m_cursor.StepLeft(newest, &range))) {
        Tell(this, "请先设置定位时间，并回溯", "提示", "Please first set the location time and backtrack", "tips");
        return;
    }
    ShowRange(range);
}

// Only sets the flag. The curve disappears when ShowRange next runs: at a drawing tick, or during
// a pause at the next step, recall or change of span.
void CTChartDlg::OnHideCurve()
{
    const int index = m_curve.GetCurSel();
    // GetCurSel gives -1 when nothing is selected, which the lower bound filters out.
    if (index >= 0 && index < m_config.Count())
        m_visible[index] = 0;
}

// Sampling never stopped for the hidden curve, so it returns with the history of the time it was
// hidden.
void CTChartDlg::OnShowCurve()
{
    const int index = m_curve.GetCurSel();
    if (index >= 0 && index < m_config.Count())
        m_visible[index] = 1;
}

// The default handling ends in EndDialog, which only hides a modeless dialog; destroying the
// window also removes its timers.
void CTChartDlg::OnClose()
{
    DestroyWindow();
}

void CTChartDlg::OnMinimize()
{
    ShowWindow(SW_MINIMIZE);
}

void CTChartDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on the bare client area is passed on as a press on the caption, so the window can be
    // dragged by its background.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

HBRUSH CTChartDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Labels draw over the background; read-only edits (the combo boxes' text) keep their own colours.
    if (ctlColor == CTLCOLOR_STATIC && wnd) {
        char className[16] = {};
        ::GetClassNameA(wnd->m_hWnd, className, sizeof className);
        // Read-only and disabled edits send the same static colour message as labels, so the
        // window class has to tell them apart. A class name too long for the buffer is cut and
        // does not match.
        if (_stricmp(className, "Static") == 0)
            return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
    }
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CTChartDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}
