// The customer pages end to end under Wine: devsim (e2e.scn, the layout-6 sample's unit) through the CAN
// source and the frame road into a real device window with the layout-6 page. A value changed with devsim's
// "set" shows on the page within the page's period and the channel's; "silent" turns the values to zero
// after the receive time-out (the engine's clock is moved on instead of waiting 20 s).
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "os/messagesink.h"
#include "pelloran/customer/customerpages.h"
#include "pelloran/customer/cus6_tabdlg_2.h"
#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_6_1.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/sources/launcherharness.h"
#include "tests/vbus/vbusclient.h"

using namespace dwtest;
namespace fs = std::filesystem;

static CPelloranApp g_app;

namespace {

uint32_t g_clockOffset = 0;
uint32_t ShiftedTick()
{
    return ::GetTickCount() + g_clockOffset;
}

class CustomerOnlyPages : public TestPages {
public:
    explicit CustomerOnlyPages(Log* log) : TestPages(log) {}
    ~CustomerOnlyPages() override { Customer.reset(); }
    CWnd* CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab) override
    {
        IDeviceWindow* window = Window;
        return Customer->Create(setup.Layout, setup.Index, setup.Title, window->Engine(), window->SystemFolder().c_str(),
                                tab, [window]() { window->OnQueryAlarm(); });
    }
    std::unique_ptr<CCustomerPages> Customer{new CCustomerPages};
};

class CustomerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPelloranApp& app = PelloranApp();
        app.Rights = UserRights::All();
        app.PageUnlock = PageUnlockTable();
        GlobalPara() = GlobalParaRecord();
        char program[MAX_PATH];
        ::GetModuleFileNameA(NULL, program, MAX_PATH);
        const fs::path folder = fs::path(program).parent_path();
        fs::copy(folder / "res", work.File("res"), fs::copy_options::recursive);
        fs::copy_file(fs::path(CUSTOMER_SAMPLES) / "layout6" / "Systems" / "Layout6" / "MainConfig.txt",
                      work.SystemFile("Main.txt"));
        const uint8_t order[5] = {0, 1, 2, 3, 4};
        WriteToolSettings(0x1FFF, 1, order, 6, 1);
        WriteGbk("password.bin", "");
        ASSERT_TRUE(harness.StartCan(0, 1, 0, 0));
    }
    void TearDown() override
    {
        harness.StopCan();
        g_clockOffset = 0;
    }
    template <typename F>
    bool Run(F done, DWORD ms)
    {
        return PumpRoadUntil(harness.Road, done, ms);
    }
    std::string Caption(CWnd* page, int id)
    {
        char text[128] = "";
        ::GetDlgItemTextA(page->m_hWnd, id, text, sizeof text);
        return text;
    }

    WorkFolder work;
    os::RecordingSink messages;
    TestPages::Log log;
    CLauncherHarness harness;
    DevsimLine devsim;
};

TEST_F(CustomerEndToEnd, ASetValueShowsWithinThePeriodsAndSilenceClearsItAfterTheTimeOut)
{
    CServerDlg* window = new CServerDlg(NULL);
    window->SetSystemPath(kSystemPath);
    window->SetAddress(1);
    window->SetPages(new CustomerOnlyPages(&log));
    ASSERT_TRUE(window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow()));
    window->ShowWindow(SW_SHOW);
    harness.Road.AttachWindow(0, window);
    window->Engine()->SetTickSource(ShiftedTick);
    auto* page = dynamic_cast<CCustomizeDlg_6_1*>(window->SlotWindow(0));
    ASSERT_NE(nullptr, page);
    CCus6TabPage* cells = page->TabPage(1);

    ASSERT_TRUE(Run([&] { return Caption(page, IDC_CUS6_VOLTAGE_TEXT) == "总电压：500.000V"; }, 5000));
    EXPECT_EQ(100, page->VoltagePointer().GetRotation());
    ASSERT_TRUE(Run([&] { return Caption(cells, IDC_CUS6_CELL_VALUE_FIRST) == "3300"; }, 3000));

    // The page's timer (500 ms) plus the channel's request period (1000 ms), with room for a loaded machine.
    EXPECT_EQ("ok", devsim.Command("set 总压 = 450000"));
    DWORD start = ::GetTickCount();
    ASSERT_TRUE(Run([&] { return Caption(page, IDC_CUS6_VOLTAGE_TEXT) == "总电压：450.000V"; }, 5000));
    EXPECT_LE(::GetTickCount() - start, 500u + 1000u + 1000u);
    EXPECT_EQ(90, page->VoltagePointer().GetRotation());
    EXPECT_EQ("ok", devsim.Command("set 上报电压0 = 3456"));
    start = ::GetTickCount();
    ASSERT_TRUE(Run([&] { return Caption(cells, IDC_CUS6_CELL_VALUE_FIRST) == "3456"; }, 5000));
    EXPECT_LE(::GetTickCount() - start, 1000u + 1000u + 1000u);

    // Silent: after the receive time-out (20 s, by the engine's clock) the values are zero.
    EXPECT_EQ("ok", devsim.Command("silent"));
    Run([] { return false; }, 1500);
    EXPECT_EQ("总电压：450.000V", Caption(page, IDC_CUS6_VOLTAGE_TEXT));
    g_clockOffset = 25000;
    ASSERT_TRUE(Run([&] { return Caption(page, IDC_CUS6_VOLTAGE_TEXT) == "总电压：0.000V"; }, 5000));
    ASSERT_TRUE(Run([&] { return Caption(cells, IDC_CUS6_CELL_VALUE_FIRST) == "0"; }, 3000));
    EXPECT_EQ(0, page->VoltagePointer().GetRotation());
    EXPECT_EQ("ok", devsim.Command("talk"));
    ASSERT_TRUE(Run([&] { return Caption(page, IDC_CUS6_VOLTAGE_TEXT) == "总电压：450.000V"; }, 5000));
    // The harness closes its rows at the end: the window goes with them.
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
