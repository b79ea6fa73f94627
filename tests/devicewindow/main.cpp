// The device window tests' own application object and main. Run as "--show FOLDER [PANEL]" it opens the
// device window on the system of FOLDER (a copy of the demo) as entering it does, and the panel when asked
// (alarm, relay, dcs, barcode, speed, or rules: the rule editor by its opener), for a screenshot, and runs until it is closed (or the process is ended); "--hold PATH" keeps a
// file open for a test.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/paraprocondlg.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/sources/tabdisplaytable.h"

static CPelloranApp g_app;

static int ShowForScreenshot(const std::string& folder, const std::string& panel)
{
    os::RecordingSink messages;
    ::SetCurrentDirectoryA(folder.c_str());
    GlobalPara().Load("gobalpara");
    g_app.Rights = UserRights::All();
    g_app.UserName = "Admin";
    g_app.SettleProductTitle();
    const char* system = "Systems\\DemoPack\\MainConfig.txt";
    g_app.TabDisplay.tabCount = GetTabCount(system);
    g_app.TabDisplay.LoadTabConfig(system);
    g_app.TabDisplay.LoadDisplayBitConfig(TabDisplayTable::SystemFile(system, "TabPageControl.txt").c_str());
    CProgramWindows program;
    DeviceWindowSetup setup;
    setup.SystemPath = system;
    setup.Address = 1;
    setup.Title = "Server_1_0";
    CVSystem* window = program.CreateDeviceWindow(setup);
    if (!window)
        return 1;
    HWND hwnd = ::FindWindowA(NULL, "Server_1_0");
    const struct {
        const char* name;
        UINT command;
    } panels[] = {{"alarm", ID_TOOL_QUERY_ALARM}, {"relay", ID_TOOL_RELAY_CONTROL}, {"dcs", ID_TOOL_DCS},
                  {"barcode", ID_TOOL_BARCODE}, {"speed", ID_TOOL_VIEW_SPEED}};
    for (const auto& p : panels)
        if (panel == p.name)
            ::SendMessageA(hwnd, WM_COMMAND, p.command, 0);
    if (panel == "rules")
        CParaProConDlg::OpenFromToolSettings(CWnd::FromHandle(hwnd), system);
    MSG msg;
    while (::IsWindow(hwnd) && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (!CWnd::WalkPreTranslateTree(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}

// "--hold PATH": holds the file open without sharing until the process is ended (another program that
// keeps a file the window wants to write).
static int HoldFile(const char* path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    ::Sleep(120000);
    ::CloseHandle(file);
    return 0;
}

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc >= 3 && strcmp(argv[1], "--hold") == 0)
        return HoldFile(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "--show") == 0)
        return ShowForScreenshot(argv[2], argc >= 4 ? argv[3] : "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
