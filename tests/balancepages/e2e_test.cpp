// Customer layouts 2 and 4 end to end under Wine: devsim plays the sample's modules (samples/layout2 or
// samples/layout4 and their scenarios, started by the virtual-bus script) through the CAN source and the
// frame road into a real device window with the layout's pages. Asserted on devsim's frame log (the raw
// values of each complete write, "EV write ...", and which frames flow) and on the pages' controls.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "os/messagesink.h"
#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/customerpages.h"
#include "pelloran/customer/customizedlg_2_1.h"
#include "pelloran/customer/customizedlg_4_1.h"
#include "pelloran/customer/customizedlg_4_2.h"
#include "pelloran/customer/customizedlg_4_3.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/sources/launcherharness.h"
#include "tests/vbus/vbusclient.h"

using namespace dwtest;
namespace fs = std::filesystem;

static CPelloranApp g_app;

namespace {

class BalancePages : public TestPages {
public:
    explicit BalancePages(Log* log) : TestPages(log) {}
    ~BalancePages() override { Customer.reset(); }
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

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// GBK (the source's literals) to UTF-8 (devsim's log).
std::string Utf8(const std::string& gbk)
{
    std::wstring wide(gbk.size() + 1, L'\0');
    wide.resize((size_t)::MultiByteToWideChar(936, 0, gbk.c_str(), (int)gbk.size(), &wide[0], (int)wide.size()));
    std::string out(wide.size() * 3 + 1, '\0');
    out.resize((size_t)::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), &out[0], (int)out.size(),
                                            NULL, NULL));
    return out;
}

class BalanceEndToEnd : public ::testing::Test {
protected:
    void Open(const char* sample, const char* system, uint8_t layout, uint8_t pages, uint8_t pack)
    {
        CPelloranApp& app = PelloranApp();
        app.Rights = UserRights::All();
        app.PageUnlock = PageUnlockTable();
        GlobalPara() = GlobalParaRecord();
        char program[MAX_PATH];
        ::GetModuleFileNameA(NULL, program, MAX_PATH);
        const fs::path folder = fs::path(program).parent_path();
        fs::copy(folder / "res", work.File("res"), fs::copy_options::recursive);
        const fs::path samples = fs::path(BALANCE_SAMPLES) / sample;
        fs::copy_file(samples / "Systems" / system / "MainConfig.txt", work.SystemFile("Main.txt"));
        if (fs::exists(samples / "para_cmd_2_1.txt"))
            fs::copy_file(samples / "para_cmd_2_1.txt", work.File("para_cmd_2_1.txt"));
        const uint8_t order[5] = {0, 1, 2, 3, 4};
        WriteToolSettings(0x1FFF, 1, order, layout, pages);
        if (pack) {  // byte 105 of the tool settings
            std::fstream f("toolbarpara.bin", std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(105);
            f.put((char)pack);
        }
        WriteGbk("password.bin", "");
        ASSERT_TRUE(harness.StartCan(0, 1, 0, 0));
        window = new CServerDlg(NULL);
        window->SetSystemPath(kSystemPath);
        window->SetAddress(1);
        auto* p = new BalancePages(&log);
        pagesObject = p;
        window->SetPages(p);
        ASSERT_TRUE(window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow()));
        window->ShowWindow(SW_SHOW);
        harness.Road.AttachWindow(0, window);
    }
    void TearDown() override { harness.StopCan(); }

    template <typename F>
    bool Run(F done, DWORD ms)
    {
        const DWORD start = ::GetTickCount();
        while (!done()) {
            if (::GetTickCount() - start > ms)
                return false;
            harness.Road.PumpTick();
            Pump(1);
        }
        return true;
    }
    void RunFor(DWORD ms)
    {
        Run([] { return false; }, ms);
    }
    // devsim's frame log from `from` on.
    std::string Log(size_t from = 0)
    {
        const std::string log = FileText(getenv("VBUS_LOG") ? getenv("VBUS_LOG") : "");
        return from < log.size() ? log.substr(from) : std::string();
    }
    size_t LogSize() { return Log().size(); }
    bool Logged(size_t from, const std::string& gbk) { return Log(from).find(Utf8(gbk)) != std::string::npos; }
    bool WaitLogged(size_t from, const std::string& gbk, DWORD ms)
    {
        return Run([&] { return Logged(from, gbk); }, ms);
    }
    std::string Caption(CWnd* page, int id)
    {
        char text[128] = "";
        ::GetDlgItemTextA(page->m_hWnd, id, text, sizeof text);
        return text;
    }
    static std::string WindowText(CWnd* w)
    {
        char text[128] = "";
        ::GetWindowTextA(w->m_hWnd, text, sizeof text);
        return text;
    }
    void Click(CWnd* page, int id)
    {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(page->m_hWnd, id));
    }

    WorkFolder work;
    os::RecordingSink sink;
    PageMessage::Recorder messages;
    TestPages::Log log;
    CLauncherHarness harness;
    DevsimLine devsim;
    CServerDlg* window = nullptr;
    BalancePages* pagesObject = nullptr;
};

// ---- layout 2 (samples/layout2: PACK2, 0x8C confirms after 2 s, 0x8D never, 0x8E all but one) ----

TEST_F(BalanceEndToEnd, LayoutTwoSendsConfirmsRefusesAndEndsItsFrames)
{
    Open("layout2", "Layout2", 2, 2, 1);
    auto* page = dynamic_cast<CCustomizeDlg_2_1*>(window->SlotWindow(0));
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(Run([&] { return page->Modules().records[0].cells[0] > 3000; }, 6000));

    // Refused while the update runs: nothing on the bus.
    size_t from = LogSize();
    Click(page, IDC_CUS2_SEND);
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("请先停止更新显示数据后，再下发参数！", messages.Entries[0].text);

    // A bad box: refused, nothing written.
    Click(page, IDC_CUS2_STOP_UPDATE);
    page->ParameterField(4)->SetWindowText("70000");
    Click(page, IDC_CUS2_SEND);
    EXPECT_EQ("参数S_2627的值“70000”无效，参数未下发！", messages.Entries.back().text);
    RunFor(1500);
    EXPECT_FALSE(Logged(from, "EV write EPARA参数控制_8C"));

    // 0x8C: typed values go out with the command 0x38; devsim confirms after 2 s; the frames stop.
    for (int p = 0; p < kEparaParameters; ++p)
        page->ParameterField(p)->SetWindowText(std::to_string(500 + p).c_str());
    from = LogSize();
    Click(page, IDC_CUS2_SEND);
    EXPECT_EQ("参数设置中...", Caption(page, IDC_CUS2_SEND));
    ASSERT_TRUE(WaitLogged(from, "EV write EPARA参数控制_8C M13_C_Mode=1 M13_C_2223=500 M13_C_2324=501", 3000));
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_8C M13_C_EPARA参数=56", 3000));
    ASSERT_TRUE(Run([&] { return Caption(page, IDC_CUS2_SEND) == "参数下发"; }, 8000));
    EXPECT_EQ("停止更新", Caption(page, IDC_CUS2_STOP_UPDATE));
    EXPECT_EQ(2u, messages.Entries.size());  // a confirmed send is silent: only the two refusals
    RunFor(1500);
    from = LogSize();
    RunFor(2500);
    EXPECT_FALSE(Logged(from, "EV write EPARA参数控制_8C"));
    EXPECT_FALSE(Logged(from, "EV write 下发控制使能开关_8C"));
    // The fields show what the module reports again.
    EXPECT_TRUE(Run([&] { return WindowText(page->ParameterField(13)) == "513"; }, 3000));

    // 0x8D never confirms; a combo change during the send keeps it on 0x8D; the 11th check ends it.
    page->ModuleCombo().SetCurSel(1);
    RunFor(1200);
    Click(page, IDC_CUS2_STOP_UPDATE);
    for (int p = 0; p < kEparaParameters; ++p)  // values the module does not report yet
        page->ParameterField(p)->SetWindowText(std::to_string(600 + p).c_str());
    from = LogSize();
    Click(page, IDC_CUS2_SEND);
    page->ModuleCombo().SetCurSel(2);
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_8D M14_C_EPARA参数=56", 3000));
    ASSERT_TRUE(Run([&] { return messages.Entries.back().text == "参数下发失败：模组8D未确认下发的参数！"; }, 15000));
    EXPECT_EQ("提示", messages.Entries.back().caption);
    EXPECT_FALSE(Logged(from, "EV write EPARA参数控制_8E"));
    RunFor(1500);
    from = LogSize();
    RunFor(2500);
    EXPECT_FALSE(Logged(from, "EV write EPARA参数控制_8D"));

    // Forced balancing of cell 2 of 0x8E shows as its state (bits 2-3 of CellBal1 = 1), pack balancing as PackBal.
    RunFor(1200);
    CButton* box = (CButton*)page->GetDlgItem(IDC_CUS2_FORCED_BALANCE + 1);
    box->SetCheck(BST_CHECKED);
    from = LogSize();
    Click(page, IDC_CUS2_FORCED_BALANCE + 1);
    ASSERT_TRUE(WaitLogged(from, "M15_C_Balance2=1", 3000));
    EXPECT_TRUE(Logged(from, "M15_C_强制IO&Boot=78"));
    ASSERT_TRUE(Run([&] { return page->Modules().records[2].cellBalance[1] == 1; }, 5000));
    CButton* output = (CButton*)page->GetDlgItem(IDC_CUS2_PACK_OUTPUT);
    output->SetCheck(BST_CHECKED);
    Click(page, IDC_CUS2_PACK_OUTPUT);
    ASSERT_TRUE(WaitLogged(from, "Pack_Bal_Ctrl_8E=2", 3000));
    ASSERT_TRUE(Run([&] { return page->Modules().records[2].balanceOutput == 1; }, 5000));
}

// ---- layout 4 (samples/layout4: 96 modules reporting while their group's request channel is written) ----

TEST_F(BalanceEndToEnd, LayoutFourRequestsCommandsAndSharesTheChoices)
{
    Open("layout4", "Layout4", 4, 3, 0);
    auto* overview = dynamic_cast<CCustomizeDlg_4_1*>(window->SlotWindow(0));
    auto* pack = dynamic_cast<CCustomizeDlg_4_2*>(window->SlotWindow(1));
    auto* detail = dynamic_cast<CCustomizeDlg_4_3*>(window->SlotWindow(2));
    ASSERT_TRUE(overview && pack && detail);

    // The requests go out about 5 s after start, with every module commanded stop.
    const DWORD start = ::GetTickCount();
    ASSERT_TRUE(WaitLogged(0, "EV write M2S_Sys_Sch_Req", 8000));
    const DWORD first = ::GetTickCount() - start;
    EXPECT_GE(first, 3000u);  // the page's 5 s timer started with the window, a little before
    EXPECT_LE(first, 7000u);
    EXPECT_TRUE(WaitLogged(0, "EV write M2S_Sys_Alarm2_Req", 2000));
    ASSERT_TRUE(WaitLogged(0, "EV write M2S_Sys_PackCtrl1 Pack_Bal_Ctrl_80=0", 3000));
    EXPECT_TRUE(WaitLogged(0, "EV write M2S_Sys_PackCtrl3 Pack_Bal_Ctrl_C0=0", 3000));
    // Module status flows: communication at the next refresh.
    ASSERT_TRUE(Run([&] { return overview->LampOn(0, 0); }, 8000));

    // 模拟主控 off: the requests stop within a tick of the overview, and the modules with them.
    window->SendMessage(WM_COMMAND, ID_TOOL_SIMULATE_MASTER, 0);
    RunFor(5500);
    size_t from = LogSize();
    RunFor(2500);
    EXPECT_FALSE(Logged(from, "EV write M2S_Sys_Sch_Req"));
    // On again: they come back.
    window->SendMessage(WM_COMMAND, ID_TOOL_SIMULATE_MASTER, 0);
    from = LogSize();
    ASSERT_TRUE(WaitLogged(from, "EV write M2S_Sys_Sch_Req", 7000));

    // A choice on the pack status page (shown) is in the log within 7 s.
    SelectTab(window, 1);
    Run([&] { return false; }, 300);
    pack->BalanceCombo(5).SetCurSel(1);  // 0x85 discharge
    from = LogSize();
    const DWORD chosen = ::GetTickCount();
    ASSERT_TRUE(WaitLogged(from, "Pack_Bal_Ctrl_85=2", 7500));
    EXPECT_LE(::GetTickCount() - chosen, 7000u);
    ASSERT_TRUE(Run([&] { return overview->BalanceCombo(5).GetCurSel() == 1; }, 6000));
    ASSERT_TRUE(Run([&] { return overview->LampOn(2, 5); }, 12000));  // devsim reports it discharging
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
