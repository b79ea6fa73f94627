// The page window tests' own application object and main. "--show KIND [SECONDS]" instead opens one page
// over the demo system of the current folder ("Systems\DemoPack", copied there by
// tests/pages/showpage.sh) in a host window titled "page host", with made-up values, for a screenshot.
// KIND: tab, main, main1024, display, tabconfig.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>

#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/serverviewtab1.h"
#include "pelloran/pages/serverviewtab2.h"
#include "pelloran/pages/serverviewtab2_1.h"
#include "pelloran/pages/tabconfigdlg.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/pages/pagewindows.h"

// The single application object of the program; the tests reach its TabDisplay table through
// App(), the --show mode uses it directly.
static CPelloranApp g_app;

namespace pagewindows {

CPelloranApp& App()
{
    return g_app;
}

}  // namespace pagewindows

namespace {

const char kEntry[] = "Systems\\DemoPack\\MainConfig.txt";
const char kMain[] = "./Systems/DemoPack/MainConfig.txt";

// Values of a pack that discharges: every numeric signal somewhere in its range.
void MadeUpValues(CChannelManager& m)
{
    // Signals that the list below does not name keep the raw value 0.
    for (uint32_t i = 0; i < m.signalCount; ++i)
        m.signals[i].value = 0;
    // Stores a raw value, before factor and offset, and skips names the configuration does not
    // have. The negative current is cut to 16 bits first: -355 becomes 0xFE9D with the upper half
    // zero.
    auto set = [&](const char* name, uint32_t raw) {
        int i = m.FindSignal(name);
        if (i >= 0)
            m.signals[i].value = raw;
    };
    set("总电压", 5761);
    set("总电流", (uint32_t)(uint16_t)(int16_t)-355);
    set("SOC", 634);
    set("SOH", 975);
    set("充放电状态", 2);
    set("循环次数", 312);
    set("最高单体电压", 3324);
    set("最低单体电压", 3300);
    set("最高单体编号", 48);
    set("最低单体编号", 1);
    set("最高温度", 68);
    set("最低温度", 65);
    set("平均温度", 66);
    set("告警字1", 0x11);
    set("告警字2", 0x05);
    set("RTC时间", (uint32_t)time(nullptr));
    // Integer division makes cell 1 read 3300 and cell 48 read 3324, which agrees with the lowest
    // and highest cell voltages and cell numbers set above.
    for (int k = 1; k <= 48; ++k)
        set(("单体电压" + std::to_string(k)).c_str(), 3300 + k / 2);
}

void Pump(DWORD ms)
{
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps around to 0.
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

// Opens one page, keeps it alive for the given seconds and returns the exit code of the program, 2
// for an unknown kind. Engine and tab table are filled before a page is created, since the pages
// are built from them.
int Show(const std::string& kind, int seconds)
{
    PageMessage::Recorder quiet;
    GlobalPara().Load("gobalpara");
    CChannelManager engine;
    engine.Init(kMain, "", 1);
    MadeUpValues(engine);
    TabDisplayTable& table = g_app.TabDisplay;
    table.tabCount = GetTabCount(kMain);
    table.LoadTabConfig(kMain);
    // Runs after LoadTabConfig, so lists that were loaded as hidden appear in the screenshot too.
    for (auto& tab : table.tabs)
        for (auto& list : tab.lists)
            list.shown = 1;
    const int width = kind == "main1024" ? 1024 : 1366, height = 768 - 40;
    CWnd host;
    host.CreateEx(0, NULL, "page host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, NULL, NULL);
    // Declared after the engine and the host, so the page is destroyed before both of them.
    std::unique_ptr<CDialog> page;
    CViewManager view;
    if (kind == "tab") {
        CServerViewTab1* tab = new CServerViewTab1;
        tab->SetTab(0, &engine);
        page.reset(tab);
        tab->Create(CServerViewTab1::IDD, &host);
        tab->ShowWindow(SW_SHOW);
        // Has to follow ShowWindow, because the lists of a hidden page take no values.
        tab->RefreshLists();
    } else if (kind == "main" || kind == "main1024") {
        CServerViewTab2* main = new CServerViewTab2;
        main->InitPage(0, &engine, kEntry, "主界面");
        page.reset(main);
        main->Create(CServerViewTab2::IDD, &host);
        main->ShowWindow(SW_SHOW);
    } else if (kind == "display") {
        view.LoadDisplayConfig("./Systems/DemoPack/DisplayConfig_1.txt", &engine);
        ServerViewTab2_1* display = new ServerViewTab2_1;
        display->SetViewManager(0, &view);
        display->SetChannelManager(0, &engine);
        page.reset(display);
        display->Create(ServerViewTab2_1::IDD, &host);
        display->ShowWindow(SW_SHOW);
        display->RefreshDisplayPage();
    } else if (kind == "tabconfig") {
        // The dialog has no parent and takes the title "page host" itself, so the real host is
        // hidden to leave one visible window of that name.
        host.ShowWindow(SW_HIDE);
        CTabConfigDlg* dlg = new CTabConfigDlg(NULL);
        dlg->SetPaths(kMain, "./Systems/DemoPack/TabPageControl.txt");
        dlg->Create(CTabConfigDlg::IDD, NULL);
        dlg->SetWindowText("page host");
        dlg->ShowWindow(SW_SHOW);
    } else {
        return 2;
    }
    Pump((DWORD)seconds * 1000);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    // Without a count of seconds the page stays for 30. A bare "--show" with no kind falls through
    // to the tests.
    if (argc >= 3 && strcmp(argv[1], "--show") == 0)
        return Show(argv[2], argc >= 4 ? atoi(argv[3]) : 30);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
