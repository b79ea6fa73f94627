// "--show LANG STATE OUT.png": the curve window in one state, saved as a picture of the screen, for a
// person to look at (tests/charts/screenshots.sh makes them all, with the window that the device window's
// chart command opens). States: running, paused, recall, steps,
// fixed (left and right ranges fixed), hidden (a hidden curve), full3600 (span "3600S" over a full store
// filled with three hours of the demo's sines).
#include "tests/charts/tchartshots.h"

#include <cmath>
#include <cstring>
#include <string>

#include "framework/image.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/curvesignals.h"
#include "pelloran/pages/tchartdlg.h"
#include "pelloran/shell/globalpararecord.h"

namespace chartstest {

namespace {

bool SaveScreen(HWND window, const char* path)
{
    RECT r;
    ::GetWindowRect(window, &r);
    CImage image;
    if (!image.Create(r.right - r.left, r.bottom - r.top, 24))
        return false;
    HDC screen = ::GetDC(NULL);
    HDC dc = image.GetDC();
    ::BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    image.ReleaseDC();
    ::ReleaseDC(NULL, screen);
    return image.Save(path) == S_OK;
}

const double kPi = 3.14159265358979323846;

// The signals of samples/charts/charts.scn as devsim sends them: centre, amplitude, period in seconds.
struct DemoSine {
    const char* name;
    double centre, amplitude, period;
};
const DemoSine kDemoSines[] = {
    {"正弦100ms", 0, 10, 0.1}, {"正弦200ms", 20, 10, 0.2}, {"正弦500ms", 40, 10, 0.5}, {"正弦1s", 60, 10, 1},
    {"正弦2s", 80, 10, 2},     {"正弦5s", 100, 10, 5},     {"正弦10s", 120, 10, 10},   {"正弦20s", 140, 10, 20},
    {"正弦30s", 160, 10, 30},  {"温度60s", 25, 15, 60},
};

// Fills the store up and 100 samples beyond (the oldest go) through the window's sampling. Three hours
// cannot be waited for: before each sample the table gets, as a frame would, the value its signal has at
// the sample's time, so "3600S" shows an hour of the demo's sines. Without an engine the table's values
// of the moment are sampled.
void FillStore(CTChartDlg* dlg, CChannelManager* engine)
{
    const CCurveStore& store = dlg->Store();
    int signal[CCurveStore::kMaxCurves];
    const DemoSine* sine[CCurveStore::kMaxCurves];
    const int curves = dlg->Curves().Count();
    for (int i = 0; i < curves; ++i) {
        const char* name = dlg->Curves().Curve(i).signalName;
        signal[i] = engine ? CCurveSignals::LastNumericSignal(engine, name) : -1;
        sine[i] = nullptr;
        for (const DemoSine& s : kDemoSines)
            if (strcmp(s.name, name) == 0)
                sine[i] = &s;
    }
    double seconds = store.Seconds(store.Count());
    const uint32_t ticks = store.Slots() - 1 - store.Count() + 100;
    for (uint32_t k = 0; k < ticks; ++k) {
        seconds += dlg->Cycle() / 1000.0;
        if (engine) {
            os::LockHolder hold(engine->lock);
            for (int i = 0; i < curves; ++i) {
                if (signal[i] < 0 || !sine[i])
                    continue;
                SignalRecord& record = engine->signals[signal[i]];
                const double value = sine[i]->centre + sine[i]->amplitude * sin(2 * kPi * seconds / sine[i]->period);
                record.value = (uint32_t)(int32_t)lround((value - record.offset) / record.factor);
            }
        }
        dlg->SampleTick();
    }
}

}  // namespace

int ShowCurveWindow(CChartRig& rig, const std::string& chartConfig, const std::string& paramsPath,
                    const char* language, const char* state, const char* out)
{
    GlobalPara().EnglishDisplay = strcmp(language, "en") == 0 ? 1 : 0;
    ::DeleteFileA(paramsPath.c_str());
    CTChartDlg* dlg = rig.OpenChart(chartConfig, paramsPath);
    if (!dlg)
        return 1;
    return ShowCurveState(dlg, state, out, &rig.Engine());
}

int ShowCurveState(CTChartDlg* dlg, const char* state, const char* out, CChannelManager* engine)
{
    HWND w = dlg->m_hWnd;
    const std::string s = state;
    CChartRig::Run(3000);
    if (s == "paused") {
        Click(w, IDC_TCHART_PAUSE);
        CChartRig::Run(1000);
    } else if (s == "recall" || s == "steps") {
        SelectCombo(w, IDC_TCHART_SPAN, 1);  // 5S
        SetText(w, IDC_TCHART_LOCATION, "1");
        Click(w, IDC_TCHART_RECALL);
        if (s == "steps") {
            Click(w, IDC_TCHART_STEP_RIGHT);
            Click(w, IDC_TCHART_STEP_RIGHT);
        }
    } else if (s == "fixed") {
        SetText(w, IDC_TCHART_LY_MIN, "-50");
        SetText(w, IDC_TCHART_LY_MAX, "200");
        Click(w, IDC_TCHART_LY_FIXED);
        SetText(w, IDC_TCHART_RY_MIN, "0");
        SetText(w, IDC_TCHART_RY_MAX, "100");
        Click(w, IDC_TCHART_RY_FIXED);
        CChartRig::Run(500);
    } else if (s == "hidden") {
        SelectCombo(w, IDC_TCHART_CURVE, 3);
        Click(w, IDC_TCHART_HIDE);
        CChartRig::Run(500);
    } else if (s == "full3600") {
        FillStore(dlg, engine);
        SelectCombo(w, IDC_TCHART_SPAN, 5);
        Click(w, IDC_TCHART_PAUSE);
        Click(w, IDC_TCHART_PAUSE);  // Start: the window of the span from the newest sample
        CChartRig::Run(1000);
    }
    CChartRig::Run(500);
    bool saved = SaveScreen(w, out);
    dlg->DestroyWindow();
    return saved ? 0 : 1;
}

}  // namespace chartstest
