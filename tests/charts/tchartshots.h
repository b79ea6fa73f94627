#pragma once
// The curve window in one state, saved as a picture of the screen (the test program's --show mode).
#include <string>

#include "tests/charts/chartrig.h"

namespace chartstest {

// LANGUAGE "zh" or "en"; 0 when the picture was saved.
int ShowCurveWindow(CChartRig& rig, const std::string& chartConfig, const std::string& paramsPath,
                    const char* language, const char* state, const char* out);
// An open window brought into STATE and saved; the window is destroyed afterwards. `engine` is the
// window's channel table (full3600 writes the demo's signals into it while it fills the store).
int ShowCurveState(CTChartDlg* dlg, const char* state, const char* out, CChannelManager* engine);

}  // namespace chartstest
