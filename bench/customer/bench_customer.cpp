// The window-free work of the layout-2 and layout-4 pages on the samples' channel tables (layout 4: 96
// modules, 9,030 signals in 489 channels; layout 2: 72 modules, PACK2): the layout-4 module-table refresh
// (target: at most 1 ms, every run), the layout-2 scan, and an EPARA completion check. Median and maximum
// of 2,000 runs each. scripts/bench builds it optimised (Release) and without the sanitizers of the tests.
//   scripts/bench customer
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "pelloran/customer/eparasend.h"
#include "pelloran/customer/layout2modules.h"
#include "pelloran/customer/layout4state.h"
#include "pelloran/engine/channelmanager.h"

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_SANITIZED 1
#endif

// What the figures were measured on: only an optimised build without the sanitizers counts.
const char* BuildKind()
{
#if defined(BENCH_SANITIZED)
    return "with the sanitizers: the figures do not count (scripts/bench builds it optimised, without them)";
#elif defined(__OPTIMIZE__) && defined(NDEBUG)
    return "optimised (Release), no sanitizers";
#else
    return "not optimised: the figures do not count (scripts/bench builds it optimised)";
#endif
}

void Measure(const char* what, const std::function<void()>& work, double targetUs)
{
    std::vector<double> us;
    for (int i = 0; i < 2000; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    printf("%-44s median %8.1f us, max %8.1f us%s\n", what, us[us.size() / 2], us.back(),
           targetUs > 0 ? (us.back() <= targetUs ? "  (target met by every run)" : "  (TARGET MISSED)") : "");
}

}  // namespace

int main()
{
    const std::string samples = BALANCE_SAMPLES;
    printf("build: %s\n", BuildKind());
    CChannelManager layout4;
    layout4.Init((samples + "/layout4/Systems/Layout4/MainConfig.txt").c_str(), "", 1);
    printf("layout 4 sample: %u channels, %u signals\n", layout4.channelCount, layout4.signalCount);
    CLayout4State state;
    state.ResetForOverview();
    Measure("layout-4 module-table refresh (96 modules)", [&] { state.modules.Refresh(&layout4); }, 1000);
    Measure("layout-4 balance commands (96 modules)", [&] { state.ApplyBalanceControl(&layout4); }, 0);

    CChannelManager layout2;
    layout2.Init((samples + "/layout2/Systems/Layout2/MainConfig.txt").c_str(), "", 1);
    printf("layout 2 sample: %u channels, %u signals\n", layout2.channelCount, layout2.signalCount);
    CLayout2Modules modules(1);
    Measure("layout-2 scan (PACK2, 30 modules)", [&] { modules.Scan(&layout2); }, 0);
    const uint32_t values[kEparaParameters] = {};
    CEparaSend send(CEparaSend::kLayout2);
    Measure("EPARA completion check (layout 2)", [&] {
        send.Start(&layout2, 0x8C, "M13", values);
        send.Check(&layout2);
        send.Stop(&layout2);
    }, 0);
    return 0;
}
