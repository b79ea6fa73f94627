// The standard pages under load, under Wine: devsim sends the 200 channels of the benchmark system
// (bench/pages/make-system.py) at full 1 Mbit/s bus load while every kind of page is full and refreshed at
// the device window's rates: 8 TAB pages of 40 lists (every 500 ms), the main page with 40 items and 80
// alarms (values every 500 ms, alarms every second), 5 display pages of 90 items and a control page of 108
// items (every second). Frames go as in the program: the CAN source's receive thread, the launcher's ring,
// the frame pump (a 1 ms timer) into a device row that decodes them into the channel table.
// Reports the share of the GUI thread's time spent refreshing pages (target: at most 10 %) and the frames
// sent, decoded and lost (target: none lost).
//   pages_bench FOLDER SECONDS      (FOLDER holds the system; run by bench/pages/run)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/pages/displaypagemodel.h"
#include "pelloran/pages/mainpagemodel.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/serverviewtab1.h"
#include "pelloran/pages/serverviewtab2.h"
#include "pelloran/pages/serverviewtab2_1.h"
#include "pelloran/pages/viewmanager.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/sources/adapterconfig.h"
#include "pelloran/sources/canadaptersource.h"
#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/sendthread.h"
#include "pelloran/sources/vsystem.h"
#include "tests/vbus/vbusclient.h"

static CPelloranApp g_app;

namespace {

int Quiet(void*, const char*, const char*, int buttons, void*)
{
    return buttons == PageMessage::YES_NO ? PageMessage::ANSWER_YES : PageMessage::ANSWER_OK;
}

// The device row: decodes every frame it is handed into the channel table, as the device window does.
class CDecodingRow : public CVSystem {
public:
    explicit CDecodingRow(CChannelManager& engine) : m_engine(engine) {}
    uint8_t GetAddress() override { return 1; }
    void ProcessFrames(uint32_t mode) override
    {
        if (mode != 1)
            return;
        CanFrame f;
        while (PopFrame(&f)) {
            m_engine.OnFrame(&f);
            decoded++;
        }
    }
    unsigned long long decoded = 0;

private:
    CChannelManager& m_engine;
};

// Time spent in one kind of refresh.
struct Clock {
    LARGE_INTEGER frequency;
    double seconds = 0;
    unsigned long long passes = 0;
    Clock() { QueryPerformanceFrequency(&frequency); }
    template <class F>
    void Time(F f)
    {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        f();
        QueryPerformanceCounter(&b);
        seconds += (double)(b.QuadPart - a.QuadPart) / (double)frequency.QuadPart;
        passes++;
    }
};

struct Bench {
    CFrameRoad* road = nullptr;
    CDecodingRow* row = nullptr;
    std::vector<CServerViewTab1*> tabs;
    CServerViewTab2* main = nullptr;
    std::vector<ServerViewTab2_1*> displays;
    CWnd* control = nullptr;
    Clock tabClock, mainClock, alarmClock, displayClock, controlClock;
    DWORD lastHalf = 0, lastSecond = 0, lastSwitch = 0;
    // The page the operator looks at, in turn: a TAB page, the main page, a display page (the control page).
    std::vector<CWnd*> shown;
    size_t current = 0;
};
Bench g_bench;

void CALLBACK PumpTimer(HWND, UINT, UINT_PTR, DWORD)
{
    Bench& b = g_bench;
    b.road->PumpTick();
    const DWORD now = GetTickCount();
    if (now - b.lastHalf >= 500) {
        b.lastHalf = now;
        b.tabClock.Time([&] {
            for (CServerViewTab1* page : b.tabs)
                page->RefreshLists();
        });
        b.mainClock.Time([&] { b.main->SendMessage(WM_TIMER, CServerViewTab2::kValueTimer); });
    }
    if (now - b.lastSwitch >= 5000 && !b.shown.empty()) {
        b.lastSwitch = now;
        b.shown[b.current]->ShowWindow(SW_HIDE);
        b.current = (b.current + 1) % b.shown.size();
        b.shown[b.current]->ShowWindow(SW_SHOW);
    }
    if (now - b.lastSecond >= 1000) {
        b.lastSecond = now;
        b.alarmClock.Time([&] { b.main->SendMessage(WM_TIMER, CServerViewTab2::kAlarmTimer); });
        b.displayClock.Time([&] {
            for (ServerViewTab2_1* page : b.displays)
                page->RefreshDisplayPage();
        });
        if (b.control)
            b.controlClock.Time([&] { b.control->SendMessage(WM_TIMER, 0); });
    }
}

// Frames devsim put on CAN1 (silenced frames are not among them).
unsigned long long Transfers(const std::string& stats)
{
    size_t at = stats.find("out CAN1 ");
    return at == std::string::npos ? 0 : strtoull(stats.c_str() + at + 9, nullptr, 10);
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc < 2) {
        fprintf(stderr, "usage: pages_bench FOLDER [SECONDS]\n");
        return 2;
    }
    const std::string folder = argv[1];  // relative to the current folder: "<a>\<b>" of the system list
    const double seconds = argc > 2 ? atof(argv[2]) : 60;
    PageMessage::SetSink(Quiet, nullptr);
    const std::string entry = folder + "\\MainConfig.txt";
    const std::string unixFolder = "./" + folder.substr(0, folder.find('\\')) + "/" + folder.substr(folder.find('\\') + 1);

    CChannelManager engine;
    engine.Init((unixFolder + "/MainConfig.txt").c_str(), "", 1);
    engine.SetNodeAddress(1);
    TabDisplayTable& table = g_app.TabDisplay;
    table.tabCount = GetTabCount((unixFolder + "/MainConfig.txt").c_str());
    table.LoadTabConfig((unixFolder + "/MainConfig.txt").c_str());
    table.LoadDisplayBitConfig((unixFolder + "/TabPageControl.txt").c_str());

    CWnd host;
    host.CreateEx(0, NULL, "pages bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1920, 1080, NULL, NULL);
    Bench& b = g_bench;
    for (int t = 0; t < table.tabCount; ++t) {
        CServerViewTab1* page = new CServerViewTab1;
        page->SetTab((uint8_t)t, &engine);
        page->Create(CServerViewTab1::IDD, &host);
        b.tabs.push_back(page);
    }
    b.main = new CServerViewTab2;
    b.main->InitPage(0, &engine, entry.c_str(), "Main");
    b.main->Create(CServerViewTab2::IDD, &host);
    // Driven and timed here at the page's own rates.
    b.main->KillTimer(CServerViewTab2::kValueTimer);
    b.main->KillTimer(CServerViewTab2::kAlarmTimer);
    std::vector<std::unique_ptr<CViewManager>> views;
    for (int k = 1; k <= 5; ++k) {
        views.emplace_back(new CViewManager);
        views.back()->LoadDisplayConfig((unixFolder + "/DisplayConfig_" + std::to_string(k) + ".txt").c_str(), &engine);
        ServerViewTab2_1* page = new ServerViewTab2_1;
        page->SetViewManager(k - 1, views.back().get());
        page->SetChannelManager(k - 1, &engine);
        page->Create(ServerViewTab2_1::IDD, &host);
        b.displays.push_back(page);
    }

    b.shown = {b.tabs[0], b.main, b.displays[0]};
    if (b.control)
        b.shown.push_back(b.control);
    b.shown[0]->ShowWindow(SW_SHOW);

    CFrameRoad road;
    b.road = &road;
    CCanAdapterSource can(road.Ring);
    CSendThread send;
    AdapterConfig config;
    config.SetAdapterSelection(0);
    config.SetBaudSelection(0);
    if (!can.Start(0, config)) {
        fprintf(stderr, "the CAN source did not start (is devsim running?)\n");
        return 1;
    }
    send.Start(&can);
    b.row = new CDecodingRow(engine);
    road.AttachWindow(0, b.row);

    DevsimLine devsim;
    const unsigned long long sentBefore = Transfers(devsim.Command("stats"));
    const DWORD start = GetTickCount();
    b.lastHalf = b.lastSecond = b.lastSwitch = start;
    const unsigned long long decodedBefore = b.row->decoded;
    const unsigned long long pushedBefore = can.FramesPushed();
    UINT_PTR timer = SetTimer(nullptr, 0, 1, PumpTimer);
    const DWORD runMs = (DWORD)(seconds * 1000);
    while (GetTickCount() - start < runMs) {
        MSG msg;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
    }
    devsim.Command("silent");
    // Let the last frames through.
    const DWORD drain = GetTickCount();
    while (GetTickCount() - drain < 2000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(5);
    }
    KillTimer(nullptr, timer);
    road.PumpTick();
    b.row->ProcessFrames(1);
    const double wall = (GetTickCount() - start) / 1000.0;
    const unsigned long long sent = Transfers(devsim.Command("stats")) - sentBefore;
    const unsigned long long decoded = b.row->decoded - decodedBefore;
    send.Stop();
    can.Stop();

    const double pages = b.tabClock.seconds + b.mainClock.seconds + b.alarmClock.seconds + b.displayClock.seconds +
                         b.controlClock.seconds;
    printf("run: %.1f s wall, devsim sent %llu frames (%.0f/s), received %llu, decoded %llu, lost %llu, ring drops "
           "%u\n",
           wall, sent, sent / seconds, can.FramesPushed() - pushedBefore, decoded, sent > decoded ? sent - decoded : 0ull,
           road.Ring.DroppedCount());
    printf("TAB pages (8 x 40 lists): %llu passes, %.1f ms each\n", b.tabClock.passes,
           b.tabClock.passes ? 1000 * b.tabClock.seconds / b.tabClock.passes : 0);
    printf("main page values: %llu passes, %.1f ms each; alarms: %llu passes, %.1f ms each\n", b.mainClock.passes,
           b.mainClock.passes ? 1000 * b.mainClock.seconds / b.mainClock.passes : 0, b.alarmClock.passes,
           b.alarmClock.passes ? 1000 * b.alarmClock.seconds / b.alarmClock.passes : 0);
    printf("display pages (5 x 90): %llu passes, %.1f ms each; control page (108): %llu passes, %.1f ms each\n",
           b.displayClock.passes, b.displayClock.passes ? 1000 * b.displayClock.seconds / b.displayClock.passes : 0,
           b.controlClock.passes, b.controlClock.passes ? 1000 * b.controlClock.seconds / b.controlClock.passes : 0);
    const double share = 100.0 * pages / wall;
    const bool ok = share <= 10.0 && sent > 0 && decoded >= sent && road.Ring.DroppedCount() == 0;
    printf("page refreshes: %.2f s of %.1f s = %.1f%% of the GUI thread (target at most 10%%), %s\n", pages, wall, share,
           ok ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
