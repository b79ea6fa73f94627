// Screenshots of the layout-2 and layout-4 pages in a real device window fed by devsim (screenshots.sh runs
// it per sample): "balance_shots SAMPLE_FOLDER OUT_FOLDER PREFIX". The sample's folder is the working
// folder; the CAN source reads devsim at VBUS_PORT. Layout 2: page 1 with its extremes, page 1 with typed
// parameters being sent ("参数设置中..."), page 2. Layout 4: the overview at 32 and at 96 modules, the pack
// status page on PACK2, the module detail page with its chart.
#include <windows.h>

#include <cstdio>
#include <string>

#include "os/messagesink.h"
#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/customerpages.h"
#include "pelloran/customer/customizedlg_2_1.h"
#include "pelloran/customer/customizedlg_4_1.h"
#include "pelloran/customer/customizedlg_4_2.h"
#include "pelloran/customer/customizedlg_4_3.h"
#include "pelloran/pages/pagemessage.h"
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
        Customer->SetPackSelection(setup.PackSelection);
        return Customer->Create(setup.Layout, setup.Index, setup.Title, Window->Engine(),
                                Window->SystemFolder().c_str(), tab, {});
    }
    void SetLayout4ShownPage(uint8_t page) override { Customer->SetLayout4ShownPage(page); }
    void SetSimulatedMaster(uint8_t flag) override { Customer->SetSimulatedMaster(flag); }
    std::unique_ptr<CCustomerPages> Customer{new CCustomerPages};
};

void Click(CWnd* page, int id)
{
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(page->m_hWnd, id));
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc < 4) {
        fprintf(stderr, "usage: balance_shots SAMPLE_FOLDER OUT_FOLDER PREFIX\n");
        return 2;
    }
    os::RecordingSink messages;
    PageMessage::Recorder pageMessages;
    const std::string out = std::string(argv[2]) + "\\" + argv[3];
    ::SetCurrentDirectoryA(argv[1]);
    GlobalPara().Load("gobalpara");
    g_app.Rights = UserRights::All();
    ShotWindow shots;
    if (!shots.Open(new ShotPages))
        return 1;
    CServerDlg* window = shots.Window;
    const int layout = window->ToolSettings().CustomerLayout;
    bool ok = true;
    if (layout == 2) {
        shots.Run(4000);
        ok &= shots.Capture(out + "-page1.png");
        if (auto* page = dynamic_cast<CCustomizeDlg_2_1*>(window->SlotWindow(0))) {
            Click(page, IDC_CUS2_STOP_UPDATE);
            for (int p = 0; p < kEparaParameters; ++p)
                page->ParameterField(p)->SetWindowText(std::to_string(300 + 5 * p).c_str());
            Click(page, IDC_CUS2_SEND);
            shots.Run(1200);
            ok &= shots.Capture(out + "-page1-sending.png");
        }
        SelectTab(window, 1);
        shots.Run(1500);
        ok &= shots.Capture(out + "-page2.png");
    } else if (layout == 4) {
        shots.Run(12500);  // requests at 5 s, the table refreshed at 10 s
        ok &= shots.Capture(out + "-overview-32.png");
        if (auto* overview = dynamic_cast<CCustomizeDlg_4_1*>(window->SlotWindow(0))) {
            for (int k = 0; k < 7; ++k)
                Click(overview, IDC_CUS4_WIDEN);
            shots.Run(1500);
            ok &= shots.Capture(out + "-overview-96.png");
        }
        SelectTab(window, 1);
        if (auto* pack = dynamic_cast<CCustomizeDlg_4_2*>(window->SlotWindow(1))) {
            pack->PackCombo().SetCurSel(1);
            shots.Run(2500);
            ok &= shots.Capture(out + "-pack2.png");
        }
        SelectTab(window, 2);
        shots.Run(5500);
        ok &= shots.Capture(out + "-detail.png");
    }
    shots.Stop();
    return ok ? 0 : 1;
}
