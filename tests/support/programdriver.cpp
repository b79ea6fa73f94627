/*
 * Finds another process's windows by polling and works their controls through window messages. A
 * wait that runs out ends the whole program, so callers get a usable handle or do not continue.
 */
#include "tests/support/programdriver.h"

#include <cstdio>
#include <cstdlib>

#include "pelloran/resource.h"

namespace programdriver {

namespace {

const char* g_name = "driver";

// Recognises the launcher by two of its controls rather than its title, so the display language
// does not matter.
BOOL CALLBACK IsLauncher(HWND window, LPARAM param)
{
    HWND* found = reinterpret_cast<HWND*>(param);
    if (::IsWindowVisible(window) && ::GetDlgItem(window, IDC_TOOL) && ::GetDlgItem(window, IDC_START_TOOL)) {
        *found = window;
        // Stops the enumeration at the first match; WaitLauncher goes by the handle stored through
        // param.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void SetName(const char* name)
{
    g_name = name;
}

HWND WaitLauncher()
{
    HWND found = NULL;
    for (int i = 0; i < 400 && !found; ++i) {
        ::EnumWindows(IsLauncher, (LPARAM)&found);
        if (!found)
            ::Sleep(50);
    }
    if (!found) {
        fprintf(stderr, "%s: no launcher\n", g_name);
        exit(1);
    }
    return found;
}

bool IsEnglish(HWND launcher)
{
    return Text(launcher, IDC_START_TOOL) == "Start Tool";
}

HWND WaitWindow(const char* title, const char* cls, int seconds)
{
    // Twenty looks a second, 50 ms apart: 20 seconds make 400. A hidden window counts as not there
    // yet.
    for (int i = 0; i < seconds * 20; ++i) {
        HWND w = ::FindWindowA(cls, title);
        if (w && ::IsWindowVisible(w))
            return w;
        ::Sleep(50);
    }
    fprintf(stderr, "%s: no window \"%s\"\n", g_name, title);
    exit(1);
}

void Stage(const char* name)
{
    printf("stage %s\n", name);
    // Unflushed, the line could stay in the buffer while script and driver wait for each other.
    fflush(stdout);
    char line[64];
    if (!fgets(line, sizeof line, stdin))
        exit(0);
}

// Posted, so it returns before the click is handled and a modal dialog it opens cannot block the
// driver; wait for the effect.
void Click(HWND dlg, int id)
{
    ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

void SetText(HWND dlg, int id, const char* text)
{
    ::SendMessageA(::GetDlgItem(dlg, id), WM_SETTEXT, 0, (LPARAM)text);
}

std::string Text(HWND dlg, int id)
{
    // Longer text is cut to 255 bytes.
    char text[256] = {};
    ::GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// Row indexes count from 0. The settings are sent, each handled before the next, so they are in
// place when the final click is posted.
void StartTool(HWND launcher, const char* address, int tool)
{
    ::SendDlgItemMessageA(launcher, IDC_ADAPTER, CB_SETCURSEL, 0, 0);
    ::SendDlgItemMessageA(launcher, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);
    ::SendDlgItemMessageA(launcher, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
    ::SendMessageA(launcher, WM_COMMAND, MAKEWPARAM(IDC_SRC_CAN, BN_CLICKED), (LPARAM)::GetDlgItem(launcher, IDC_SRC_CAN));
    SetText(launcher, IDC_ROW_ADDRESS0, address);
    ::SendDlgItemMessageA(launcher, IDC_TOOL, CB_SETCURSEL, tool, 0);
    Click(launcher, IDC_START_TOOL);
}

}  // namespace programdriver
