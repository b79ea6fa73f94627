// "--show LANG STATE OUT.png": the curve window in one state, saved as a picture of the screen, for a
// person to look at (tests/charts/screenshots.sh makes them all, with the window that the device window's
// chart command opens). States: running, paused, recall, steps,
// fixed (left and right ranges fixed), hidden (a hidden curve), full3600 (span "3600S" over a full store).
#include "tests/charts/tchartshots.h"

#include <cstring>
#include <string>

#include "framework/image.h"
#include "pelloran/pages/chartresource.h"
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

}  // namespace

int ShowCurveWindow(CChartRig& rig, const std::string& chartConfig, const std::string& paramsPath,
                    const char* language, const char* state, const char* out)
{
    GlobalPara().EnglishDisplay = strcmp(language, "en") == 0 ? 1 : 0;
    ::DeleteFileA(paramsPath.c_str());
    CTChartDlg* dlg = rig.OpenChart(chartConfig, paramsPath);
    if (!dlg)
        return 1;
    return ShowCurveState(dlg, state, out);
}

int ShowCurveState(CTChartDlg* dlg, const char* state, const char* out)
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
        while (dlg->Store().Count() < dlg->Store().Slots() - 1)
            dlg->SampleTick();
        for (int i = 0; i < 100; ++i)
            dlg->SampleTick();  // full: the oldest samples go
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
