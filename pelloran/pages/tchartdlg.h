#pragma once
// CTChartDlg: the device window's real-time curve window (template 513). It samples up to 10 signals of
// the device's channel table, named in the system's "ChartConfig.txt", into its curve store every cycle
// (timer 1) and shows a moving window of them on its chart (timer 2, same period at opening). Pause/Start,
// the sampling cycle, the shown span, fixed or automatic value axes, recalling a past moment with half-window
// steps, and hiding single curves are its commands; the settings they change are kept in "chartpara.bin" in
// the working folder and shown again at the next opening.
//
// Made by the device window's chart command on the GUI thread: construct, SetSource, Create(IDD_TCHART,
// device window), title, show. Modeless; Cancel or the close box destroy it and the object deletes itself;
// Enter only hides it (sampling goes on). Everything runs on the GUI thread; the channel table is read
// under the engine's lock (replay writes it on another thread).
//
// The window-free parts: CChartCurveConfig (the curves), CCurveSignals (where samples come from),
// CCurveStore (the samples and their times), CCurveCursor (which samples a drawing shows), ChartParamsRecord.
#include <string>
#include <vector>

#include "pelloran/controls/chartctrl.h"
#include "pelloran/pages/chartcurveconfig.h"
#include "pelloran/pages/chartparamsrecord.h"
#include "pelloran/pages/curvecursor.h"
#include "pelloran/pages/curvesignals.h"
#include "pelloran/pages/curvestore.h"
#include "pelloran/shell/captionbuttons.h"
#include "skinui/skinbutton.h"
#include "skinui/skincombobox.h"
#include "skinui/skindialog.h"

class CChannelManager;
class CImageEx;

class CTChartDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CTChartDlg)
public:
    enum { IDD = 513 };
    enum { kSampleTimer = 1, kDrawTimer = 2 };

    explicit CTChartDlg(CWnd* parent = NULL);
    ~CTChartDlg() override;

    // Called once before Create: the device's channel engine (not owned) and the path of "ChartConfig.txt".
    void SetSource(CChannelManager* manager, const char* configPath);
    // The settings file; "chartpara.bin" in the working folder unless a caller (a test) names another.
    void SetParamsPath(const std::string& path) { m_paramsPath = path; }

    // The window's title by the English flag: "Chart" or "图表" (the chart command finds it by it).
    static const char* Title(bool english);

    // What the timers do, callable directly (the benchmark fills the store through the sampling code).
    void SampleTick();
    // A drawing tick that plots: the display position moves on and the chart shows its window at once.
    void DrawTick();
    void PlotArrays(const double* x, const double* y, size_t count, int series);

    // State, for the opener and the tests.
    CChartCtrl& Chart() { return m_chart; }
    const CCurveStore& Store() const { return m_store; }
    const CCurveCursor& Cursor() const { return m_cursor; }
    const ChartParamsRecord& Params() const { return m_params; }
    const CChartCurveConfig& Curves() const { return m_config; }
    uint16_t Cycle() const { return m_cycle; }
    bool Drawing() const { return m_drawing; }
    // Ticks of each timer since the window opened, and the drawing ticks that plotted (the benchmark
    // compares them).
    unsigned long long SampleTicks() const { return m_sampleTicks; }
    unsigned long long DrawTicks() const { return m_drawTicks; }
    unsigned long long Plots() const { return m_plots; }
    bool CurveVisible(int curve) const { return curve >= 0 && curve < 10 && m_visible[curve] != 0; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override { delete this; }
    void OnCancel() override { DestroyWindow(); }

    // Command handlers (control ids in pelloran/pages/chartresource.h).
    afx_msg void OnPauseStart();
    afx_msg void OnSetCycle();
    afx_msg void OnSpanChange();
    afx_msg void OnSetLeftFixed();
    afx_msg void OnSetLeftAuto();
    afx_msg void OnSetRightFixed();
    afx_msg void OnSetRightAuto();
    afx_msg void OnLocationRecall();
    afx_msg void OnStepLeft();
    afx_msg void OnStepRight();
    afx_msg void OnHideCurve();
    afx_msg void OnShowCurve();

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    afx_msg void OnMinimize();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void LoadParams();
    void SaveParams();
    void ApplyEnglishTexts();
    void SkinControls();
    void PlaceControls(int width);
    bool AllocateStore();
    // Clears every series and plots the samples of `range` on the visible curves.
    void ShowRange(const CurveRange& range);
    void SetFixedRange(int minId, int maxId, bool right);
    void Step(bool right);
    std::string ItemText(int id) const;
    static double Seconds();

    CaptionButtons m_caption;
    CImageEx* m_background = nullptr;
    CChartCurveConfig m_config;
    CChannelManager* m_manager = nullptr;
    std::string m_configPath;
    std::string m_paramsPath = "chartpara.bin";
    CChartCtrl m_chart;
    CSkinButton m_pause, m_leftFixed, m_leftAuto, m_rightFixed, m_rightAuto, m_setCycle;
    CSkinButton m_stepLeft, m_stepRight, m_recall, m_hide, m_show;
    CSkinComboBox m_span, m_curve;
    uint16_t m_cycle = 10;
    uint8_t m_visible[10];
    ChartParamsRecord m_params;
    CCurveSignals m_signals;
    CCurveStore m_store;
    CCurveCursor m_cursor;
    bool m_drawing = false;  // timer 2 runs
    unsigned long long m_sampleTicks = 0;
    unsigned long long m_drawTicks = 0;
    unsigned long long m_plots = 0;
    double m_nextPlot = 0;  // the drawing timer plots again from this time on (Seconds)
    int m_width = 0;
    int m_height = 0;

    // Reused by every drawing: one curve's window thinned to the chart's pixel columns.
    CChartColumnReducer m_reducer;
    std::vector<double> m_plotX, m_plotY;
    std::vector<CCurveStore::ColumnSpan> m_spans;
};
