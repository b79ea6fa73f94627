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

namespace {

struct Search {
    HWND found;
};

BOOL CALLBACK IsLauncher(HWND window, LPARAM param)
{
    Search* s = reinterpret_cast<Search*>(param);
    if (::IsWindowVisible(window) && ::GetDlgItem(window, IDC_TOOL) && ::GetDlgItem(window, IDC_START_TOOL)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitWindow(const char* title, int seconds = 20)
{
    for (int i = 0; i < seconds * 20; ++i) {
        HWND w = ::FindWindowA(NULL, title);
        if (w && ::IsWindowVisible(w))
            return w;
        ::Sleep(50);
    }
    fprintf(stderr, "upgradedriver: no window \"%s\"\n", title);
    exit(1);
}

void Stage(const char* name)
{
    printf("stage %s\n", name);
    fflush(stdout);
    char line[64];
    if (!fgets(line, sizeof line, stdin))
        exit(0);
}

void Click(HWND dlg, int id)
{
    ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

std::string Text(HWND dlg, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

}  // namespace

int main()
{
    Search s = {NULL};
    for (int i = 0; i < 400 && !s.found; ++i) {
        ::EnumWindows(IsLauncher, (LPARAM)&s);
        if (!s.found)
            ::Sleep(50);
    }
    if (!s.found) {
        fprintf(stderr, "upgradedriver: no launcher\n");
        return 1;
    }
    HWND launcher = s.found;
    const bool english = Text(launcher, IDC_START_TOOL) == "Start Tool";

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
    ::SendDlgItemMessageA(launcher, IDC_ADAPTER, CB_SETCURSEL, 0, 0);
    ::SendDlgItemMessageA(launcher, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);
    ::SendDlgItemMessageA(launcher, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
    ::SendMessageA(launcher, WM_COMMAND, MAKEWPARAM(IDC_SRC_CAN, BN_CLICKED), (LPARAM)::GetDlgItem(launcher, IDC_SRC_CAN));
    ::SendMessageA(::GetDlgItem(launcher, IDC_ROW_ADDRESS0), WM_SETTEXT, 0, (LPARAM) "33");
    ::SendDlgItemMessageA(launcher, IDC_TOOL, CB_SETCURSEL, 0, 0);
    Click(launcher, IDC_START_TOOL);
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
