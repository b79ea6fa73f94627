// Customer layout 4 under load, under Wine: a real device window with the three layout-4 pages, fed by
// devsim playing the layout-4 sample's 96 modules plus a flood of numbered frames to about 7,600 frames a
// second (a full 1 Mbit/s channel), through the CAN source and the launcher's frame road. The pages' timer
// work is driven here at their rates and timed: the overview's refresh and drawing with windows of 12, 32
// and 96 modules, its commands, the pack status page's refresh and the module detail page's. Reports each
// pass (median, max), the frames devsim sent and the CAN source received and the ring dropped, the time from
// a devsim "set" to the overview's screen, and private memory and the GDI and window objects our wrappers
// hold after 1 minute and at the end.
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

    DevsimLine devsim;
    Passes refresh[3], commands, packRefresh, detailRefresh;  // refresh by window 12, 32, 96
    const int sizes[3] = {12, 32, 96};
    int sizeIndex = 1;
    const double start = Now();
    double lastSecond = start, lastFive = start, lastSize = start;
    unsigned long long sentBefore = Sent(devsim.Command("stats"));
    const unsigned long long pushedBefore = harness.Can.FramesPushed();
    Usage oneMinute = {0, 0, 0};
    bool minuteTaken = false;
    std::vector<double> toScreen;
    double setAt = 0, lastCheck = start, nextSet = start + 12;
    bool raised = false;
    while (Now() - start < seconds) {
        harness.Road.PumpTick();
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
            refresh[sizeIndex].Time([&] { overview->RefreshAndDraw(); });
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
            while (overview->ModuleWindow().size != sizes[sizeIndex]) {
                if (overview->ModuleWindow().size < sizes[sizeIndex])
                    overview->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS4_WIDEN, BN_CLICKED), 0);
                else
                    overview->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS4_NARROW, BN_CLICKED), 0);
            }
        }
        if (!minuteTaken && now - start >= 60) {
            minuteTaken = true;
            oneMinute = UsageNow();
        }
    }
    const Usage end = UsageNow();
    const double wall = Now() - start;
    const unsigned long long sent = Sent(devsim.Command("stats")) - sentBefore;
    const unsigned long long received = harness.Can.FramesPushed() - pushedBefore;
    harness.StopCan();

    printf("run: %.0f s, devsim sent %llu frames (%.0f/s), received %llu, ring drops %u\n", wall, sent, sent / wall,
           received, harness.Road.Ring.DroppedCount());
    for (int k = 0; k < 3; ++k)
        printf("overview refresh and drawing, %d modules: %s\n", sizes[k], refresh[k].Text().c_str());
    printf("overview commands: %s\n", commands.Text().c_str());
    printf("pack status refresh (1 s): %s\n", packRefresh.Text().c_str());
    printf("module detail refresh (5 s): %s\n", detailRefresh.Text().c_str());
    if (!toScreen.empty()) {
        std::sort(toScreen.begin(), toScreen.end());
        printf("devsim set to the overview's screen: %zu sets, median %.1f s, max %.1f s (target 6.5 s: page 5 s + "
               "channel 1 s + 0.5 s)\n", toScreen.size(), toScreen[toScreen.size() / 2], toScreen.back());
    }
    printf("private memory: launcher %.1f MB, after 1 min %.1f MB (+%.1f), end %.1f MB (+%.1f since 1 min)\n",
           launcher.privateMb, oneMinute.privateMb, oneMinute.privateMb - launcher.privateMb, end.privateMb,
           end.privateMb - oneMinute.privateMb);
    printf("our wrappers: GDI objects %ld after 1 min, %ld at the end; windows %zu after 1 min, %zu at the end\n",
           oneMinute.gdi, end.gdi, oneMinute.windows, end.windows);
    const bool ok = received >= sent && harness.Road.Ring.DroppedCount() == 0 && refresh[2].Max() <= 100 &&
                    oneMinute.privateMb - launcher.privateMb <= 60 && end.privateMb - oneMinute.privateMb < 1 &&
                    end.gdi == oneMinute.gdi && end.windows == oneMinute.windows;
    printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 1;
}
