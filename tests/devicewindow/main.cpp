// The device window tests' own application object and main. Run as "--show FOLDER [alarm]" it opens the
// device window on the system of FOLDER (a copy of the demo) as entering it does, the alarm viewer too when
// asked, for a screenshot, and runs until it is closed (or the process is ended).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/sources/tabdisplaytable.h"

static CPelloranApp g_app;

static int ShowForScreenshot(const std::string& folder, bool alarm)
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
    if (alarm)
        ::SendMessageA(hwnd, WM_COMMAND, ID_TOOL_QUERY_ALARM, 0);
    MSG msg;
    while (::IsWindow(hwnd) && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (!CWnd::WalkPreTranslateTree(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc >= 3 && strcmp(argv[1], "--show") == 0)
        return ShowForScreenshot(argv[2], argc >= 4 && strcmp(argv[3], "alarm") == 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
