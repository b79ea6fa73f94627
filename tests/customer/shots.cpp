// Screenshots of the customer pages in a real device window fed by devsim (tests/customer/screenshots.sh
// runs it per sample): "customer_shots SAMPLE_FOLDER OUT_FOLDER PREFIX". The sample's folder is the working
// folder (its ServerConfig.txt, tool settings and the English flag of its "gobalpara"); the CAN source
// reads devsim at VBUS_PORT. Each tab is shown in turn and the window captured from the screen, with the
// moments each layout is meant to show: layout 3 with box 5 chosen on page 2, layout 5 with group 3, layout
// 6 with its three tab pages and its alarm button red and normal.
#include <windows.h>

#include <cstdio>
#include <string>

#include "os/messagesink.h"
#include "pelloran/customer/customerpages.h"
#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_3_2.h"
#include "pelloran/customer/customizedlg_5_1.h"
#include "pelloran/customer/customizedlg_6_1.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/customer/customershots.h"
#include "tests/devicewindow/windowtest.h"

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

void Choose(CComboBox& combo, int index)
{
    combo.SetCurSel(index);
    combo.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), (LPARAM)combo.m_hWnd);
}

// The layout-6 page's inner tab as the user chooses it: the selection, then its notification.
void ChooseTabPage(CCustomizeDlg_6_1* page, int k)
{
    page->Tabs().SetCurSel(k);
    NMHDR header = {page->Tabs().m_hWnd, (UINT_PTR)IDC_CUS6_TAB, (UINT)TCN_SELCHANGE};
    page->SendMessage(WM_NOTIFY, IDC_CUS6_TAB, (LPARAM)&header);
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
    ShotWindow shots;
    if (!shots.Open(new ShotPages))
        return 1;
    CServerDlg* window = shots.Window;
    const int layout = window->ToolSettings().CustomerLayout;
    shots.Run(6000);  // values for a few refreshes

    bool ok = true;
    for (int t = 0; t < window->TabCount(); ++t) {
        SelectTab(window, t);
        shots.Run(1500);
        ok &= shots.Capture(out + "-tab" + std::to_string(t + 1) + ".png");
    }
    if (layout == 3 && window->TabCount() >= 2) {
        if (auto* two = dynamic_cast<CCustomizeDlg_3_2*>(window->SlotWindow(1))) {
            SelectTab(window, 1);
            Choose(two->BoxCombo(), 4);
            shots.Run(2500);
            ok &= shots.Capture(out + "-box5-page2.png");
            SelectTab(window, 0);
            shots.Run(1500);
            ok &= shots.Capture(out + "-box5-page1.png");
        }
    } else if (layout == 5) {
        if (auto* page = dynamic_cast<CCustomizeDlg_5_1*>(window->SlotWindow(0))) {
            SelectTab(window, 0);
            Choose(page->GroupCombo(), 2);
            shots.Run(2500);
            ok &= shots.Capture(out + "-group3.png");
        }
    } else if (layout == 6) {
        if (auto* page = dynamic_cast<CCustomizeDlg_6_1*>(window->SlotWindow(0))) {
            SelectTab(window, 0);
            for (int k = 0; k < 3; ++k) {
                ChooseTabPage(page, k);
                shots.Run(1500);
                ok &= shots.Capture(out + "-tabpage" + std::to_string(k + 1) + ".png");
            }
            ChooseTabPage(page, 0);
            // The scenario switches the alarm words every 10 s (set for 30 s of every 40).
            if (shots.Run(45000, [&] { return page->AlarmShown(); }))
                ok &= shots.Capture(out + "-alarm-red.png");
            if (shots.Run(45000, [&] { return !page->AlarmShown(); }))
                ok &= shots.Capture(out + "-alarm-normal.png");
        }
    }
    shots.Stop();
    return ok ? 0 : 1;
}
