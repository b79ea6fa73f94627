// Drives the real Pelloran.exe from outside, as a user would, for the screenshots of the upgrade and tool
// settings windows: a second program in the same Wine prefix that sends the launcher's and the windows'
// controls the messages of clicks. Between steps it prints "stage NAME" (flushed) and waits for a line on
// its standard input, so that the calling script can take a screenshot.
//   upgradedriver
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pelloran/resource.h"
#include "tests/support/programdriver.h"

using namespace programdriver;

int main()
{
    SetName("upgradedriver");
    HWND launcher = WaitLauncher();
    const bool english = IsEnglish(launcher);

    // The tool settings, by the administrator's right button over "设置TAB显示" (button 3532).
    HWND tab = ::GetDlgItem(launcher, IDC_TAB_CONFIG);
    RECT r;
    ::GetWindowRect(tab, &r);
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::PostMessageA(tab, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    HWND settings = WaitWindow(english ? "Toolbar configuration interface" : "工具栏配置界面");
    ::Sleep(800);
    Stage("toolset");
    Click(settings, IDCANCEL);
    ::Sleep(500);

    // The upgrade tool: CAN1 of the stand-in adapter, tool 0, the tool button; then Start.
    StartTool(launcher, "33", 0);
    HWND upgrade = WaitWindow(english ? "Start upgrade" : "启动升级");
    ::Sleep(500);
    Click(upgrade, IDC_UPD_START);
    // During: some way into the 393,216 bytes.
    for (int i = 0; i < 600 && atoi(Text(upgrade, IDC_UPD_PROGRESS_TEXT).c_str()) < 40; ++i)
        ::Sleep(100);
    Stage("during");
    // After: the outcome in the last-state box and the state back to idle.
    for (int i = 0; i < 900 && (Text(upgrade, IDC_UPD_LAST_STATE).empty() ||
                                 Text(upgrade, IDC_UPD_STATE) != (english ? "Free" : "空闲中"));
         ++i)
        ::Sleep(100);
    ::Sleep(600);
    Stage("after");
    return 0;
}
