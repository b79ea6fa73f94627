// Customer layout 4 under load, under Wine: a real device window with the three layout-4 pages, fed by
// devsim playing the layout-4 sample's 96 modules plus a flood of numbered frames to about 7,600 frames a
// second (a full 1 Mbit/s channel), through the CAN source and the launcher's frame road. The pages' timer
// work is driven here at their rates and timed: the overview's refresh and drawing with windows of 12, 32
// and 96 modules (step by step, with the painting it causes), its window changes and commands, the pack
// status page's refresh and the module detail page's. Reports each pass (median, max); the frames devsim
// sent, the CAN source received and the ring dropped, counted with the bus quiet and the ring empty at the
// start and at the end so that they balance exactly; the time from a devsim "set" to the overview's
// screen; and private memory and the GDI and window objects our wrappers hold after 1 minute and at the end.
//   customer_bench FOLDER SECONDS      (FOLDER: the working folder of the sample; run by bench/customer/run)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/wrappercounts.h"
#include "os/messagesink.h"
#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/customerpages.h"
#include "pelloran/customer/customizedlg_4_1.h"
#include "pelloran/customer/customizedlg_4_2.h"
#include "pelloran/customer/customizedlg_4_3.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/sources/launcherharness.h"
#include "tests/vbus/vbusclient.h"

using namespace dwtest;

static CPelloranApp g_app;

namespace {

class BenchPages : public TestPages {
public:
    BenchPages() : TestPages(nullptr) {}
    ~BenchPages() override { Customer.reset(); }
    CWnd* CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab) override
    {
        return Customer->Create(setup.Layout, setup.Index, setup.Title, Window->Engine(),
                                Window->SystemFolder().c_str(), tab, {});
    }
    void SetLayout4ShownPage(uint8_t page) override { Customer->SetLayout4ShownPage(page); }
    void SetSimulatedMaster(uint8_t flag) override { Customer->SetSimulatedMaster(flag); }
    std::unique_ptr<CCustomerPages> Customer{new CCustomerPages};
};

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

struct Passes {
    std::vector<double> ms;
    void Time(const std::function<void()>& f)
    {
        const double start = Now();
        f();
        ms.push_back((Now() - start) * 1000);
    }
    std::string Text() const
    {
        if (ms.empty())
            return "no pass";
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        char t[96];
        snprintf(t, sizeof t, "%zu passes, median %.1f ms, max %.1f ms", s.size(), s[s.size() / 2], s.back());
        return t;
    }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// What devsim sent, the CAN source received (pushed into the ring) and the pump handed on to the device
// window, read with the bus quiet and the ring empty: sent and received agree unless frames were lost.
struct Books {
    unsigned long long sent, received, routed;
};

struct Usage {
    double privateMb;
    long gdi;
    size_t windows;
};

Usage UsageNow()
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
    return {committed / 1048576.0, WrapperGdiObjects(), WrapperWindows()};
}

unsigned long long Sent(const std::string& stats)
{
    size_t at = stats.find("out CAN1 ");
    return at == std::string::npos ? 0 : strtoull(stats.c_str() + at + 9, nullptr, 10);
}

std::string Caption(CWnd* page, int id)
{
    char text[64] = "";
    ::GetDlgItemTextA(page->m_hWnd, id, text, sizeof text);
    return text;
}

// A devsim "set" must be on the overview's screen within its refresh period (5 s) plus the period of the
// module status channel that carries it (1 s in the sample) plus 0.5 s.
const double kToScreenBound = 6.5;

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc < 2) {
        fprintf(stderr, "usage: customer_bench FOLDER [SECONDS]\n");
        return 2;
    }
    const double seconds = argc > 2 ? atof(argv[2]) : 600;
    ::SetCurrentDirectoryA(argv[1]);
    os::RecordingSink messages;
    PageMessage::Recorder pageMessages;
    g_app.Rights = UserRights::All();
    CLauncherHarness harness;
    if (!harness.StartCan(0, 1, 0, 0)) {
        fprintf(stderr, "the CAN source did not start (is devsim running?)\n");
        return 1;
    }
    const Usage launcher = UsageNow();
    const double making = Now();
    CServerDlg* window = new CServerDlg(NULL);
    window->SetSystemPath("Systems\\Layout4\\MainConfig.txt");
    window->SetAddress(1);
    window->SetPages(new BenchPages);
    if (!window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow()))
        return 1;
    window->MoveWindow(0, 0, window->WindowWidth(), window->WindowHeight());
    window->ShowWindow(SW_SHOW);
    harness.Road.AttachWindow(0, window);
    auto* overview = dynamic_cast<CCustomizeDlg_4_1*>(window->SlotWindow(0));
    auto* pack = dynamic_cast<CCustomizeDlg_4_2*>(window->SlotWindow(1));
    auto* detail = dynamic_cast<CCustomizeDlg_4_3*>(window->SlotWindow(2));
    if (!overview || !pack || !detail) {
        fprintf(stderr, "the layout-4 pages were not made\n");
        return 1;
    }
    // Their timer work is driven and timed here, at the pages' own rates.
    for (int t = 0; t < 3; ++t) {
        overview->KillTimer(t);
        pack->KillTimer(t);
        detail->KillTimer(t);
    }

    printf("device window made in %.1f s; ring drops so far %u\n", Now() - making, harness.Road.Ring.DroppedCount());
    DevsimLine devsim;
    unsigned long long routed = 0;
    // Quiets the bus (devsim's devices fall silent), lets the frames on their way arrive and the ring
    // drain into the device window, and reads the books once nothing moves any more.
    auto closeBooks = [&](Books* books) {
        devsim.Command("silent");
        const double from = Now();
        Books last = {~0ull, ~0ull, ~0ull};
        double nextLook = from + 0.3;
        while (Now() - from < 15) {
            routed += harness.Road.PumpTick();
            Pump(1);
            if (Now() < nextLook)
                continue;
            nextLook = Now() + 0.1;
            const Books now = {Sent(devsim.Command("stats")), harness.Can.FramesPushed(), routed};
            if (now.sent == last.sent && now.received == last.received && now.routed == last.routed &&
                harness.Road.Ring.Count() == 0) {
                *books = now;
                return true;
            }
            last = now;
        }
        return false;
    };
    Books before = {0, 0, 0}, after = {0, 0, 0};
    const bool quietBefore = closeBooks(&before);
    const uint32_t dropsBefore = harness.Road.Ring.DroppedCount();
    devsim.Command("talk");

    Passes refresh[3], commands, packRefresh, detailRefresh;  // refresh by window 12, 32, 96
    // The steps of an overview pass, by window: module table, chart points, extreme texts, lamps, and the
    // painting the pass leaves to do (all of it is the GUI thread's work for one pass).
    enum { kTable, kChart, kTexts, kLamps, kPaint, kSteps };
    const char* const stepNames[kSteps] = {"table", "chart", "texts", "lamps", "paint"};
    Passes steps[3][kSteps];
    Passes windowChanges;  // a click on the narrowing or widening button and its painting
    const int sizes[3] = {12, 32, 96};
    int sizeIndex = 1;
    const double start = Now();
    double lastSecond = start, lastFive = start, lastSize = start;
    Usage oneMinute = {0, 0, 0};
    bool minuteTaken = false;
    std::vector<double> toScreen;
    double setAt = 0, lastCheck = start, nextSet = start + 12;
    bool raised = false;
    while (Now() - start < seconds) {
        routed += harness.Road.PumpTick();
        Pump(1);
        const double now = Now();
        if (now - lastSecond >= 1.0) {
            lastSecond = now;
            overview->FollowSlider();
            packRefresh.Time([&] {
                pack->RefreshPage();
                pack->ExchangeSelections();
            });
        }
        if (now - lastFive >= 5.0) {
            lastFive = now;
            commands.Time([&] { overview->RunCommands(); });
            refresh[sizeIndex].Time([&] {
                Passes* step = steps[sizeIndex];
                step[kTable].Time([&] { overview->RefreshTable(); });
                step[kChart].Time([&] { overview->RedrawChart(); });
                step[kTexts].Time([&] { overview->ShowExtremes(); });
                step[kLamps].Time([&] { overview->ShowLamps(); });
                step[kPaint].Time([&] {
                    ::RedrawWindow(overview->m_hWnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
                });
            });
            detailRefresh.Time([&] { detail->RefreshPage(); });
        }
        // A set every 15 s or so: module 0xC5's cell 1 high enough to make it the system's highest module,
        // then back, each timed until the overview shows it.
        if (now - lastCheck >= 0.05) {
            lastCheck = now;
            const bool shown = Caption(overview, IDC_CUS4_EXTREME + 3) == "C5H";
            if (setAt > 0 && shown == raised) {
                toScreen.push_back(now - setAt);
                setAt = 0;
                nextSet = now + 3;
            } else if (setAt == 0 && now >= nextSet) {
                raised = !raised;
                if (devsim.Command(raised ? "set MC5_Cell1 = 20000" : "set MC5_Cell1 = 3300") == "ok")
                    setAt = now;
            }
        }
        if (now - lastSize >= 20.0) {
            lastSize = now;
            sizeIndex = (sizeIndex + 1) % 3;
            // One click at a time, each with the painting it causes, the frame road pumped between them.
            while (overview->ModuleWindow().size != sizes[sizeIndex]) {
                const bool wider = overview->ModuleWindow().size < sizes[sizeIndex];
                windowChanges.Time([&] {
                    overview->SendMessage(WM_COMMAND, MAKEWPARAM(wider ? IDC_CUS4_WIDEN : IDC_CUS4_NARROW, BN_CLICKED), 0);
                    ::RedrawWindow(overview->m_hWnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
                });
                routed += harness.Road.PumpTick();
                Pump(1);
            }
        }
        if (!minuteTaken && now - start >= 60) {
            minuteTaken = true;
            oneMinute = UsageNow();
        }
    }
    const Usage end = UsageNow();
    const double wall = Now() - start;
    const bool quietAfter = closeBooks(&after);
    const unsigned long long sent = after.sent - before.sent, received = after.received - before.received,
                             decoded = after.routed - before.routed;
    const uint32_t drops = harness.Road.Ring.DroppedCount() - dropsBefore;
    harness.StopCan();

    printf("run: %.0f s; counted with the bus quiet and the ring empty at both ends%s\n", wall,
           quietBefore && quietAfter ? "" : " (THE BUS DID NOT GO QUIET: the counts are not exact)");
    printf("frames: devsim sent %llu (%.0f/s), the CAN source received %llu (unaccounted %lld), ring drops %u, "
           "ring empty; %llu of them went to the device window (its modules), the rest (the flood, for no "
           "device) were passed over\n", sent, sent / wall, received, (long long)sent - (long long)received, drops,
           decoded);
    for (int k = 0; k < 3; ++k) {
        printf("overview refresh and drawing, %d modules: %s\n", sizes[k], refresh[k].Text().c_str());
        for (int p = 0; p < kSteps; ++p)
            printf("    %-6s %s\n", stepNames[p], steps[k][p].Text().c_str());
    }
    printf("overview window change (a click on the narrowing or widening button, with its painting): %s\n",
           windowChanges.Text().c_str());
    printf("overview commands: %s\n", commands.Text().c_str());
    printf("pack status refresh (1 s): %s\n", packRefresh.Text().c_str());
    printf("module detail refresh (5 s): %s\n", detailRefresh.Text().c_str());
    double toScreenMax = 0;
    if (!toScreen.empty()) {
        std::sort(toScreen.begin(), toScreen.end());
        toScreenMax = toScreen.back();
        printf("devsim set to the overview's screen: %zu sets, median %.1f s, max %.1f s (bound %.1f s: the page's "
               "5 s + the status channel's 1 s + 0.5 s)\n", toScreen.size(), toScreen[toScreen.size() / 2],
               toScreenMax, kToScreenBound);
    }
    printf("private memory: launcher %.1f MB, after 1 min %.1f MB (+%.1f), end %.1f MB (+%.1f since 1 min)\n",
           launcher.privateMb, oneMinute.privateMb, oneMinute.privateMb - launcher.privateMb, end.privateMb,
           end.privateMb - oneMinute.privateMb);
    printf("our wrappers: GDI objects %ld after 1 min, %ld at the end; windows %zu after 1 min, %zu at the end\n",
           oneMinute.gdi, end.gdi, oneMinute.windows, end.windows);
    double slowest = 0;
    for (const Passes& p : refresh)
        slowest = std::max(slowest, p.Max());
    const bool booksBalance = quietBefore && quietAfter && received == sent;
    const bool ok = booksBalance && drops == 0 && slowest <= 100 && toScreenMax <= kToScreenBound &&
                    minuteTaken && oneMinute.privateMb - launcher.privateMb <= 60 &&
                    end.privateMb - oneMinute.privateMb < 1 && end.gdi == oneMinute.gdi &&
                    end.windows == oneMinute.windows;
    printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 1;
}
