// The curve window's "ChartConfig.txt" reader on any bytes: at most ten curves, every name and display
// name NUL-terminated within its field.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pelloran/pages/chartcurveconfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CChartCurveConfig config;
    config.LoadText(reinterpret_cast<const char*>(data), size);
    if (config.Count() > CChartCurveConfig::kMaxCurves)
        __builtin_trap();
    for (int i = 0; i < config.Count(); ++i) {
        const ChartCurve& c = config.Curve(i);
        if (strnlen(c.signalName, sizeof c.signalName) >= 49 || strnlen(c.displayName, sizeof c.displayName) >= 49)
            __builtin_trap();
        if (c.rightAxis > 1)
            __builtin_trap();
    }
    return 0;
}
