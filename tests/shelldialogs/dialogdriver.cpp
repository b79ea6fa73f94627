/*
 * Runs the steps of a dialog test from a timer, so that they execute inside the modal loop of the
 * dialog being tested. The timer callback gets no object, so the constructor leaves the driver in
 * a global that Tick reads, which allows one driver at a time. The free functions set up the
 * application's state and work the dialog's controls.
 */
#include "tests/shelldialogs/dialogdriver.h"

#include <cstdio>

#include "pelloran/shell/globalpararecord.h"

namespace dialogtest {

namespace {
DialogDriver* g_driver = nullptr;
}

DialogDriver::DialogDriver()
{
    g_driver = this;
    m_timer = ::SetTimer(NULL, 0, 20, &DialogDriver::Tick);
}

DialogDriver::~DialogDriver()
{
    ::KillTimer(NULL, m_timer);
    // A timer message already queued can still arrive after KillTimer; Tick then finds null and
    // does nothing.
    g_driver = nullptr;
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_driver)
        g_driver->RunNext();
}

void DialogDriver::RunNext()
{
    // A step may open a nested modal loop (a message box); the timer must not re-enter it.
    if (m_running || Done())
        return;
    m_running = true;
    // A step that returns false is tried again at the next tick, so it can wait for a window to
    // appear.
    if (m_steps[m_next]())
        ++m_next;
    m_running = false;
}

CPelloranApp& App()
{
    return PelloranApp();
}

void ResetApp(const std::string& folder)
{
    CPelloranApp& app = App();
    app.Paths = ShellPaths::InFolder(folder);
    app.Settings = InstallSettings();
    app.Rights = UserRights();
    app.UserName = "";
    app.PageUnlock = PageUnlockTable();
    GlobalPara() = GlobalParaRecord();
}

HWND FindTitle(const char* title)
{
    HWND hwnd = ::FindWindowA(NULL, title);
    return hwnd && ::IsWindowVisible(hwnd) ? hwnd : NULL;
}

void SetText(HWND dlg, int id, const char* text)
{
    ::SetDlgItemTextA(dlg, id, text);
}

std::string GetText(HWND dlg, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

void Click(HWND dlg, int id)
{
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

std::string FileText(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);
    return text;
}

}  // namespace dialogtest
