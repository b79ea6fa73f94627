// The real-time curve window under Wine, measured: the real window (10 curves of samples/charts) in a
// device window of 1366 x 768 client pixels, sampling a channel engine that the CAN source feeds from
// devsim, as in the program.
//   1. memory the window adds once its store is full (1,079,999 samples per curve, filled through its
//      sampling code), target at most 110 MB;
//   2. a sampling tick with the store empty and full, target: as fast full as empty;
//   3. drawing ticks per second at every span, 10 visible curves, target at least 20 (a tick reads its
//      window from the store and paints the chart);
//   4. at the 10 ms cycle, the sampling ticks that run with drawing on against drawing off, in the same
//      run, target at least 90 %, at spans "1S" and "3600S", with at least 20 plots a second (the drawing
//      timer plots at most half of the time, the other ticks only move the display position on);
//   5. meanwhile devsim fills CAN1 at full 1 Mbit/s load: every frame reaches the channel table.
//   charts_bench SECONDS RATE    (SECONDS per measured phase, RATE of devsim's counter in frames/s)
// Run by bench/charts/run through tests/vbus/run_vbus_test.sh, which starts devsim.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/tchartdlg.h"
#include "pelloran/pelloranapp.h"
#include "tests/charts/chartrig.h"
#include "tests/vbus/vbusclient.h"

using chartstest::CChartRig;

namespace {

CPelloranApp g_app;

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)frequency.QuadPart;
}

struct Memory {
    double committedMb;  // private memory committed in the address space
    double workingMb;
};

Memory MemoryNow()
{
    // Wine keeps no private-usage counter: the committed private regions are counted one by one.
    double committed = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const char* p = nullptr; ::VirtualQuery(p, &info, sizeof info) == sizeof info;
         p = (const char*)info.BaseAddress + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            committed += (double)info.RegionSize;
        if ((const char*)info.BaseAddress + info.RegionSize < p)
            break;
    }
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return {committed / 1048576.0, counters.WorkingSetSize / 1048576.0};
}

// Microseconds per sampling tick over `count` ticks.
double SampleMicroseconds(CTChartDlg* dlg, int count)
{
    double start = Now();
    for (int i = 0; i < count; ++i)
        dlg->SampleTick();
    return (Now() - start) * 1e6 / count;
}

bool ParseCounter(const std::string& stats, unsigned long long* sent)
{
    size_t at = stats.find("CAN1: ");
    return at != std::string::npos && sscanf(stats.c_str() + at + 6, "sent %llu", sent) == 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 10;
    const double rate = argc > 2 ? atof(argv[2]) : 7300;
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    const std::string system = std::string(CHARTS_SAMPLE_DIR);
    CChartRig rig;
    if (!rig.Start(system + "/MainConfig.txt", 1, 1366, 768)) {
        fprintf(stderr, "the rig did not start (devsim, ControlCAN.dll, the sample system)\n");
        return 1;
    }
    rig.Row().NumberedId = 0x1F000001;
    char params[MAX_PATH];
    ::GetTempPathA(MAX_PATH, params);
    strcat(params, "charts_bench_chartpara.bin");
    ::DeleteFileA(params);
    bool ok = true;

    // 1 and 2: memory and sampling ticks, the store filled through the window's own sampling.
    const Memory before = MemoryNow();
    CTChartDlg* dlg = rig.OpenChart(system + "/ChartConfig.txt", params);
    if (!dlg || dlg->Curves().Count() != 10) {
        fprintf(stderr, "the window did not open with 10 curves\n");
        return 1;
    }
    CChartRig::Run(500);
    const uint32_t full = dlg->Store().Slots() - 1;
    const double emptyUs = SampleMicroseconds(dlg, 20000);
    double fillStart = Now();
    while (dlg->Store().Count() < full)
        dlg->SampleTick();
    const double fillSeconds = Now() - fillStart;
    const double fullUs = SampleMicroseconds(dlg, 20000);
    CChartRig::Run(500);
    const Memory after = MemoryNow();
    const double added = after.committedMb - before.committedMb;
    printf("store: %u samples x %d curves filled through the sampling code in %.1f s\n", dlg->Store().Count(),
           dlg->Store().Curves(), fillSeconds);
    printf("memory the window adds: %.1f MB committed (%.1f MB working set); target at most 110 MB: %s\n", added,
           after.workingMb - before.workingMb, added <= 110 ? "met" : "MISSED");
    ok = ok && added <= 110;
    const bool sameSpeed = fullUs <= emptyUs * 1.25 + 0.5;
    printf("sampling tick: %.2f us empty, %.2f us full; target as fast full as empty: %s\n", emptyUs, fullUs,
           sameSpeed ? "met" : "MISSED");
    ok = ok && sameSpeed;

    // 3: drawing ticks per second at every span (the tick and the chart's paint it causes).
    HWND w = dlg->m_hWnd;
    chartstest::Click(w, IDC_TCHART_PAUSE);  // timers out of the way: only the drawing is measured
    double slowest = 1e9;
    for (int span = 0; span < 6; ++span) {
        chartstest::SelectCombo(w, IDC_TCHART_SPAN, span);
        chartstest::Click(w, IDC_TCHART_PAUSE);  // Start: D = N - 1, the span's window from the newest sample
        chartstest::Click(w, IDC_TCHART_PAUSE);  // and Pause again
        int ticks = 0;
        const double start = Now();
        while (Now() - start < 2.0) {
            dlg->DrawTick();  // reads the window from the store and paints the chart
            ++ticks;
        }
        const double elapsed = Now() - start;
        const double perSecond = ticks / elapsed;
        slowest = perSecond < slowest ? perSecond : slowest;
        printf("drawing at span %d (W = %u): %.1f ticks/s, %.2f ms each, %zu points on curve 0\n", span,
               CCurveCursor::SpanWidth(span), perSecond, 1000 * elapsed / ticks, dlg->Chart().Series(0)->Count());
    }
    printf("drawing ticks per second, slowest span: %.1f; target at least 20: %s\n", slowest,
           slowest >= 20 ? "met" : "MISSED");
    ok = ok && slowest >= 20;

    // 4 and 5: sampling with drawing off and on, at full bus load.
    DevsimLine devsim;
    devsim.Command("counter reset");
    char command[96];
    const double floodSeconds = 4 * seconds + 2;
    snprintf(command, sizeof command, "flood CAN1 %.0f for %.3fs", rate, floodSeconds);
    if (devsim.Command(command) != "ok") {
        fprintf(stderr, "devsim did not take: %s\n", command);
        return 1;
    }
    const double floodStart = Now();
    for (int span : {0, 5}) {
        chartstest::SelectCombo(w, IDC_TCHART_SPAN, span);
        // Drawing off (paused), then on.
        unsigned long long s0 = dlg->SampleTicks();
        CChartRig::Run((DWORD)(seconds * 1000));
        const double off = (double)(dlg->SampleTicks() - s0);
        chartstest::Click(w, IDC_TCHART_PAUSE);  // Start
        unsigned long long s1 = dlg->SampleTicks(), d1 = dlg->DrawTicks(), p1 = dlg->Plots();
        CChartRig::Run((DWORD)(seconds * 1000));
        const double on = (double)(dlg->SampleTicks() - s1);
        const double draws = (double)(dlg->DrawTicks() - d1);
        const double plots = (double)(dlg->Plots() - p1);
        chartstest::Click(w, IDC_TCHART_PAUSE);  // Pause
        const double share = off > 0 ? on / off : 0;
        printf("span %d at the 10 ms cycle: %.0f sampling ticks with drawing off, %.0f with drawing on (%.0f drawing "
               "ticks, %.0f of them plotted: %.1f/s) in %.0f s each: %.1f %%; target at least 90 %%: %s\n",
               span, off, on, draws, plots, plots / seconds, seconds, 100 * share, share >= 0.9 ? "met" : "MISSED");
        ok = ok && share >= 0.9 && plots / seconds >= 20;
    }
    // The rest of the flood and the last frames.
    while (Now() - floodStart < floodSeconds + 1.5)
        CChartRig::Run(100);
    unsigned long long sent = 0;
    for (int i = 0; i < 50 && !ParseCounter(devsim.Command("stats"), &sent); ++i)
        ::Sleep(100);
    const chartstest::CEngineRow& row = rig.Row();
    const unsigned long long missing = sent > row.Numbered ? sent - row.Numbered : 0;
    const bool noLoss = sent > 0 && missing == 0 && row.NumberedLost == 0 && row.NumberedBroken == 0 &&
                        rig.Launcher().Road.Ring.DroppedCount() == 0;
    printf("full bus load: devsim sent %llu numbered frames at %.0f/s (plus the curves' 300/s), the table's row took "
           "%llu, lost %llu, damaged %llu, ring drops %u: %s\n",
           sent, rate, row.Numbered, missing + row.NumberedLost, row.NumberedBroken,
           rig.Launcher().Road.Ring.DroppedCount(), noLoss ? "no loss" : "LOSS");
    ok = ok && noLoss;

    dlg->DestroyWindow();
    rig.Stop();
    ::DeleteFileA(params);
    printf("%s\n", ok ? "all targets met" : "a target was MISSED");
    return ok ? 0 : 1;
}
