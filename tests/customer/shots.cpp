// Screenshots of the customer pages in a real device window fed by devsim (tests/customer/screenshots.sh
// runs it per sample): "customer_shots SAMPLE_FOLDER OUT_FOLDER PREFIX". The sample's folder is the working
// folder (its ServerConfig.txt, tool settings and the English flag of its "gobalpara"); the CAN source
// reads devsim at VBUS_PORT. Each tab is shown in turn and the window captured from the screen, with the
// moments each layout is meant to show: layout 3 with box 5 chosen on page 2, layout 5 with group 3, layout
// 6 with its three tab pages and its alarm button red and normal.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "framework/image.h"
#include "os/messagesink.h"
#include "pelloran/customer/customerpages.h"
#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_3_2.h"
#include "pelloran/customer/customizedlg_5_1.h"
#include "pelloran/customer/customizedlg_6_1.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/sources/launcherharness.h"

using namespace dwtest;

static CPelloranApp g_app;

namespace {

class ShotPages : public TestPages {
public:
    ShotPages() : TestPages(nullptr) {}
    ~ShotPages() override { Customer.reset(); }
    CWnd* CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab) override
    {
        IDeviceWindow* window = Window;
        return Customer->Create(setup.Layout, setup.Index, setup.Title, window->Engine(), window->SystemFolder().c_str(),
                                tab, [window]() { window->OnQueryAlarm(); });
    }
    std::unique_ptr<CCustomerPages> Customer{new CCustomerPages};
};

CLauncherHarness* g_harness;

// The launcher's frame pump and every window's messages for `ms`, or until `done`.
bool Run(DWORD ms, const std::function<bool()>& done = {})
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < ms) {
        if (done && done())
            return true;
        g_harness->Road.PumpTick();
        Pump(1);
    }
    return !done;
}

bool Capture(CWnd* window, const std::string& path)
{
    window->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Run(300);
    CRect rc;
    window->GetWindowRect(&rc);
    CImage image;
    if (!image.Create(rc.Width(), rc.Height(), 24))
        return false;
    HDC screen = ::GetDC(NULL);
    HDC dc = image.GetDC();
    ::BitBlt(dc, 0, 0, rc.Width(), rc.Height(), screen, rc.left, rc.top, SRCCOPY);
    image.ReleaseDC();
    ::ReleaseDC(NULL, screen);
    const bool saved = image.Save(path.c_str()) == S_OK;
    printf("%s %s\n", saved ? "saved" : "FAILED", path.c_str());
    return saved;
}

void Choose(CComboBox& combo, int index)
{
    combo.SetCurSel(index);
    combo.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), (LPARAM)combo.m_hWnd);
}

std::string SystemOf(const std::string& serverConfig)
{
    std::ifstream in(serverConfig);
    std::string line;
    std::getline(in, line);
    return line.substr(0, line.find(':'));
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc < 4) {
        fprintf(stderr, "usage: customer_shots SAMPLE_FOLDER OUT_FOLDER PREFIX\n");
        return 2;
    }
    os::RecordingSink messages;
    const std::string out = std::string(argv[2]) + "\\" + argv[3];
    ::SetCurrentDirectoryA(argv[1]);
    GlobalPara().Load("gobalpara");
    g_app.Rights = UserRights::All();
    CLauncherHarness harness;
    g_harness = &harness;
    if (!harness.StartCan(0, 1, 0, 0)) {
        fprintf(stderr, "the CAN source did not start\n");
        return 1;
    }
    CServerDlg* window = new CServerDlg(NULL);
    window->SetSystemPath(SystemOf("ServerConfig.txt").c_str());
    window->SetAddress(1);
    ShotPages* pages = new ShotPages;
    window->SetPages(pages);
    if (!window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow()))
        return 1;
    window->SetWindowText("Server_1_0");
    window->MoveWindow(0, 0, window->WindowWidth(), window->WindowHeight());
    window->ShowWindow(SW_SHOW);
    harness.Road.AttachWindow(0, window);
    const int layout = window->ToolSettings().CustomerLayout;
    Run(6000);  // values for a few refreshes

    bool ok = true;
    for (int t = 0; t < window->TabCount(); ++t) {
        SelectTab(window, t);
        Run(1500);
        ok &= Capture(window, out + "-tab" + std::to_string(t + 1) + ".png");
    }
    if (layout == 3 && window->TabCount() >= 2) {
        if (auto* two = dynamic_cast<CCustomizeDlg_3_2*>(window->SlotWindow(1))) {
            SelectTab(window, 1);
            Choose(two->BoxCombo(), 4);
            Run(2500);
            ok &= Capture(window, out + "-box5-page2.png");
            SelectTab(window, 0);
            Run(1500);
            ok &= Capture(window, out + "-box5-page1.png");
        }
    } else if (layout == 5) {
        if (auto* page = dynamic_cast<CCustomizeDlg_5_1*>(window->SlotWindow(0))) {
            SelectTab(window, 0);
            Choose(page->GroupCombo(), 2);
            Run(2500);
            ok &= Capture(window, out + "-group3.png");
        }
    } else if (layout == 6) {
        if (auto* page = dynamic_cast<CCustomizeDlg_6_1*>(window->SlotWindow(0))) {
            SelectTab(window, 0);
            for (int k = 0; k < 3; ++k) {
                page->Tabs().SetCurSel(k);
                NMHDR header = {page->Tabs().m_hWnd, (UINT_PTR)IDC_CUS6_TAB, (UINT)TCN_SELCHANGE};
                page->SendMessage(WM_NOTIFY, IDC_CUS6_TAB, (LPARAM)&header);
                Run(1500);
                ok &= Capture(window, out + "-tabpage" + std::to_string(k + 1) + ".png");
            }
            page->Tabs().SetCurSel(0);
            NMHDR header = {page->Tabs().m_hWnd, (UINT_PTR)IDC_CUS6_TAB, (UINT)TCN_SELCHANGE};
            page->SendMessage(WM_NOTIFY, IDC_CUS6_TAB, (LPARAM)&header);
            // The scenario switches the alarm words every 10 s (set for 30 s of every 40).
            if (Run(45000, [&] { return page->AlarmShown(); }))
                ok &= Capture(window, out + "-alarm-red.png");
            if (Run(45000, [&] { return !page->AlarmShown(); }))
                ok &= Capture(window, out + "-alarm-normal.png");
        }
    }
    harness.StopCan();
    return ok ? 0 : 1;
}
