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
#include "pelloran/engine/channelmanager.h"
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

const char* const kSuffixes[kEparaParameters] = {"2223", "2324", "2425", "2526", "2627", "2728", "2829",
                                                 "2930", "3031", "3132", "3233", "3334", "3435", "35365"};

// A bad parameter box refuses the whole send, names its label and text, and writes nothing.
struct BadBox {
    int box;
    const char* text;
};
const BadBox kBadBoxes[] = {
    {0, ""}, {1, "12abc"}, {4, "70000"}, {13, " -5"}, {7, "1 2"}, {2, "65536"},
};
std::string Refusal(const BadBox& b)
{
    return std::string("参数S_") + kSuffixes[b.box] + "的值“" + b.text + "”无效，参数未下发！";
}

class BalanceEndToEnd : public ::testing::Test {
protected:
    // The sample's system under a device window; `order` is the tool settings' page order (0 = the
    // customer pages); `limits`, when given, is written as "para_cmd_2_1.txt" instead of the sample's.
    void Open(const char* sample, const char* system, uint8_t layout, uint8_t pages, uint8_t pack,
              const uint8_t order[5], const char* limits = nullptr)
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
        if (limits)
            WriteGbk("para_cmd_2_1.txt", limits);
        else if (fs::exists(samples / "para_cmd_2_1.txt"))
            fs::copy_file(samples / "para_cmd_2_1.txt", work.File("para_cmd_2_1.txt"));
        if (order[0] == 1)  // the main page first: the system has one
            WriteGbk(work.SystemFile("displayConfig.txt"), ";TN,总览,\n");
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

    // The tab of a page (-1 when no tab holds it).
    int TabOf(CWnd* page)
    {
        for (int t = 0; t < window->TabCount(); ++t)
            if (window->SlotWindow(t) == page)
                return t;
        return -1;
    }
    template <typename P>
    P* Page()
    {
        for (int t = 0; t < window->TabCount(); ++t)
            if (auto* p = dynamic_cast<P*>(window->SlotWindow(t)))
                return p;
        return nullptr;
    }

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
    // devsim's frame log from byte `from` on (UTF-8).
    std::string Log(size_t from = 0)
    {
        std::ifstream in(getenv("VBUS_LOG") ? getenv("VBUS_LOG") : "", std::ios::binary);
        in.seekg((std::streamoff)from);
        if (!in)
            return std::string();
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    size_t LogSize()
    {
        std::ifstream in(getenv("VBUS_LOG") ? getenv("VBUS_LOG") : "", std::ios::binary | std::ios::ate);
        return in ? (size_t)in.tellg() : 0;
    }
    bool Logged(size_t from, const std::string& gbk) { return Log(from).find(Utf8(gbk)) != std::string::npos; }
    bool WaitLogged(size_t from, const std::string& gbk, DWORD ms)
    {
        return Run([&] { return Logged(from, gbk); }, ms);
    }
    // The last log line from `from` on that holds the text (GBK), in UTF-8; "" when none.
    std::string LastLine(size_t from, const std::string& gbk)
    {
        const std::string log = Log(from), text = Utf8(gbk);
        const size_t at = log.rfind(text);
        if (at == std::string::npos)
            return std::string();
        const size_t begin = log.rfind('\n', at);
        const size_t stop = log.find('\n', at);
        return log.substr(begin == std::string::npos ? 0 : begin + 1,
                          (stop == std::string::npos ? log.size() : stop) - (begin == std::string::npos ? 0 : begin + 1));
    }
    // Channels whose frames stopped: none of them written from 0.5 s after now for 1.5 s (their period is 1 s).
    void ExpectSilent(std::initializer_list<const char*> channels)
    {
        RunFor(500);
        const size_t from = LogSize();
        RunFor(1500);
        for (const char* c : channels)
            EXPECT_FALSE(Logged(from, std::string("EV write ") + c + " ")) << c;
    }
    // A stored value and a send-enable byte of the device window's channel table.
    uint32_t Signal(const char* name)
    {
        CChannelManager* m = window->Engine();
        os::LockHolder hold(m->lock);
        const int s = m->FindSignal(name);
        return s >= 0 ? m->signals[s].value : 0xDEADBEEF;
    }
    int SendEnable(const char* channel)
    {
        CChannelManager* m = window->Engine();
        os::LockHolder hold(m->lock);
        const int c = m->FindChannel(channel);
        return c >= 0 ? m->channels[c].sendEnable : -1;
    }
    // The request frame of a receiving channel as devsim logs it ("IN  CAN1 1800F401 X 8 FE 3E FF FF 02").
    std::string RequestLine(const char* channel)
    {
        CChannelManager* m = window->Engine();
        os::LockHolder hold(m->lock);
        const int c = m->FindChannel(channel);
        if (c < 0)
            return "no such channel";
        char text[64];
        snprintf(text, sizeof text, "X 8 FE %02X FF FF 02", m->channels[c].command);
        return text;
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
    // A tick of a page's timer now, besides its own (the completion checks without their 1 s or 5 s wait).
    static void Tick(CWnd* page, UINT_PTR id) { page->SendMessage(WM_TIMER, id, 0); }
    // A click on 参数下发 with the bad box typed: one message naming it, and no send started.
    void ExpectRefused(CWnd* page, int sendId, const CEparaSend& send, const BadBox& b)
    {
        const size_t before = messages.Entries.size();
        Click(page, sendId);
        ASSERT_EQ(before + 1, messages.Entries.size()) << b.text;
        EXPECT_EQ(Refusal(b), messages.Entries.back().text);
        EXPECT_EQ("提示", messages.Entries.back().caption);
        EXPECT_FALSE(send.Pending());
    }
    // The cell round that follows a send's end. The page's own 5 s timer starts afresh first, so that it
    // does not run a second round (switching the command frame off) before the frame with the 0 went out.
    static void CellRoundAfterTheEnd(CWnd* page)
    {
        page->SetTimer(CCustomizeDlg_4_3::kTimerCells, 5000, nullptr);
        Tick(page, CCustomizeDlg_4_3::kTimerCells);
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

// ---- layout 2 (samples/layout2: PACK2, 0x8C confirms after 2 s, 0x8D never, 0x8E all but the 14th) ----

TEST_F(BalanceEndToEnd, LayoutTwoSendsConfirmsRefusesAndEndsItsFrames)
{
    // A limits file whose second line is bad: one message naming it, and no lower limit.
    const uint8_t order[5] = {0, 1, 2, 3, 4};
    Open("layout2", "Layout2", 2, 2, 1, order, "4200\n2800x\n");
    auto* page = Page<CCustomizeDlg_2_1>();
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("文件：para_cmd_2_1.txt，第2行不是0到65535的整数！", messages.Entries[0].text);
    EXPECT_EQ("错误提示", messages.Entries[0].caption);
    ASSERT_TRUE(Run([&] { return page->Modules().records[0].cells[0] > 3000; }, 6000));
    EXPECT_EQ(1, page->Modules().records[7].overVoltage[2]);   // M20 cell 3 about 4230 > 4200
    EXPECT_EQ(0, page->Modules().records[12].underVoltage[5]); // M25 cell 6 about 2770: no lower limit

    // Refused while the update runs, then a table of bad boxes: nothing on the bus.
    size_t from = LogSize();
    Click(page, IDC_CUS2_SEND);
    ASSERT_EQ(2u, messages.Entries.size());
    EXPECT_EQ("请先停止更新显示数据后，再下发参数！", messages.Entries[1].text);
    EXPECT_EQ("提示", messages.Entries[1].caption);
    Click(page, IDC_CUS2_STOP_UPDATE);
    for (const BadBox& b : kBadBoxes) {
        for (int p = 0; p < kEparaParameters; ++p)
            page->ParameterField(p)->SetWindowText(p == b.box ? b.text : "1");
        ASSERT_NO_FATAL_FAILURE(ExpectRefused(page, IDC_CUS2_SEND, page->Send(), b));
        EXPECT_EQ("参数下发", Caption(page, IDC_CUS2_SEND));
    }
    RunFor(1500);
    EXPECT_FALSE(Logged(from, "EV write EPARA参数控制_8C"));
    EXPECT_FALSE(Logged(from, "EV write 下发控制使能开关_8C"));

    // 0x8C: typed values (blanks and a sign allowed) go out with the command 0x38, beside the reported
    // Mode; devsim confirms after 2 s; the send ends silently and its frames stop, the status requests go on.
    for (int p = 0; p < kEparaParameters; ++p)
        page->ParameterField(p)->SetWindowText(p == 0 ? " +500 " : std::to_string(500 + p).c_str());
    from = LogSize();
    size_t shown = messages.Entries.size();
    Click(page, IDC_CUS2_SEND);
    EXPECT_EQ("参数设置中...", Caption(page, IDC_CUS2_SEND));
    ASSERT_TRUE(WaitLogged(from, "EV write EPARA参数控制_8C M13_C_Mode=1 M13_C_2223=500 M13_C_2324=501", 3000));
    EXPECT_TRUE(Logged(from, "M13_C_3435=512 M13_C_35365=513"));
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_8C M13_C_EPARA参数=56", 3000));
    ASSERT_TRUE(Run([&] { return Caption(page, IDC_CUS2_SEND) == "参数下发"; }, 8000));
    EXPECT_EQ("停止更新", Caption(page, IDC_CUS2_STOP_UPDATE));
    EXPECT_EQ(shown, messages.Entries.size());  // a confirmed send is silent
    EXPECT_EQ(0, SendEnable("EPARA参数控制_8C"));
    EXPECT_EQ(0, SendEnable("下发控制使能开关_8C"));
    EXPECT_EQ(0u, Signal("M13_C_EPARA参数"));
    ExpectSilent({"EPARA参数控制_8C", "下发控制使能开关_8C"});
    from = LogSize();
    EXPECT_TRUE(WaitLogged(from, RequestLine("EPARA参数状态_8C"), 2500));  // the status channel stays on
    // The fields show what the module reports again.
    EXPECT_TRUE(Run([&] { return WindowText(page->ParameterField(13)) == "513"; }, 3000));

    // Sends that end unconfirmed, their checks driven here besides the page's 1 s timer.
    // 0x8D never confirms; a combo change to 0x8E during its send keeps the send and its checks on 0x8D.
    page->ModuleCombo().SetCurSel(1);
    RunFor(1200);
    Click(page, IDC_CUS2_STOP_UPDATE);
    for (int p = 0; p < kEparaParameters; ++p)
        page->ParameterField(p)->SetWindowText(std::to_string(600 + p).c_str());
    from = LogSize();
    shown = messages.Entries.size();
    Click(page, IDC_CUS2_SEND);
    page->ModuleCombo().SetCurSel(2);
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_8D M14_C_EPARA参数=56", 3000));
    for (int i = 0; i < 3; ++i)
        Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    EXPECT_TRUE(page->Send().Pending());
    EXPECT_EQ(0x8Du, page->Send().Address());
    EXPECT_GE(page->Send().Checks(), 3);
    EXPECT_FALSE(Logged(from, "EV write EPARA参数控制_8E"));

    // A second click, 0x8E chosen: 0x8D's send ends for 0x8D (frames off, command 0) and 0x8E's starts
    // with its own count. 0x8E echoes all but the 14th parameter: the 11th check says so.
    from = LogSize();
    Click(page, IDC_CUS2_SEND);
    EXPECT_EQ(0x8Eu, page->Send().Address());
    EXPECT_EQ(0, page->Send().Checks());
    EXPECT_EQ(0u, Signal("M14_C_EPARA参数"));
    EXPECT_EQ(0, SendEnable("EPARA参数控制_8D"));
    EXPECT_EQ(0, SendEnable("下发控制使能开关_8D"));
    EXPECT_EQ(shown, messages.Entries.size());
    ASSERT_TRUE(WaitLogged(from, "EV write EPARA参数控制_8E M15_C_Mode=1 M15_C_2223=600", 3000));
    EXPECT_TRUE(Logged(from, "M15_C_35365=613"));
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_8E M15_C_EPARA参数=56", 3000));
    ASSERT_TRUE(Run([&] { return Signal("M15_S_3435") == 612; }, 6000));  // the partial echo is in
    EXPECT_EQ(230u, Signal("M15_S_35365"));
    while (page->Send().Pending() && page->Send().Checks() < 10)
        Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    EXPECT_TRUE(page->Send().Pending());  // ten checks: a count carried over from 0x8D would have ended it
    EXPECT_EQ(shown, messages.Entries.size());
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    ASSERT_EQ(shown + 1, messages.Entries.size());
    EXPECT_EQ("参数下发失败：模组8E未确认下发的参数！", messages.Entries.back().text);
    EXPECT_EQ("提示", messages.Entries.back().caption);
    EXPECT_EQ("参数下发", Caption(page, IDC_CUS2_SEND));
    EXPECT_EQ("停止更新", Caption(page, IDC_CUS2_STOP_UPDATE));
    EXPECT_EQ(0u, Signal("M15_C_EPARA参数"));
    // The fields show what 0x8E took and what it kept.
    EXPECT_TRUE(Run([&] {
        return WindowText(page->ParameterField(12)) == "612" && WindowText(page->ParameterField(13)) == "230";
    }, 3000));

    // 0x8D alone: the 11th check without its echo ends the send with the message.
    page->ModuleCombo().SetCurSel(1);
    RunFor(1200);
    Click(page, IDC_CUS2_STOP_UPDATE);
    for (int p = 0; p < kEparaParameters; ++p)  // not what it reports
        page->ParameterField(p)->SetWindowText(std::to_string(650 + p).c_str());
    from = LogSize();
    shown = messages.Entries.size();
    Click(page, IDC_CUS2_SEND);
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_8D M14_C_EPARA参数=56", 3000));
    for (int i = 0; i < 10; ++i)
        Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    ASSERT_TRUE(Run([&] { return messages.Entries.size() > shown; }, 1500));
    EXPECT_EQ("参数下发失败：模组8D未确认下发的参数！", messages.Entries.back().text);
    EXPECT_EQ("提示", messages.Entries.back().caption);
    ExpectSilent({"EPARA参数控制_8D", "下发控制使能开关_8D", "EPARA参数控制_8E", "下发控制使能开关_8E"});

    // 0x8F's parameter frames end in its clock (UINT32 shown "H:M:S-Y/M/D"): the send copies the clock it
    // reports, and the check lets the clock then reported differ by up to 9 s: 9 confirms, 10 never does.
    struct ClockCase {
        uint32_t moved;
        bool confirms;
    };
    for (const ClockCase& c : {ClockCase{9, true}, ClockCase{10, false}}) {
        SCOPED_TRACE(c.moved);
        const uint32_t clock = 1800000000u + 100 * c.moved;
        ASSERT_EQ("ok", devsim.Command("set M16_S_RTC = " + std::to_string(clock) + " raw").substr(0, 2));
        page->ModuleCombo().SetCurSel(3);
        ASSERT_TRUE(Run([&] { return Signal("M16_S_RTC") == clock; }, 4000));
        Click(page, IDC_CUS2_STOP_UPDATE);
        for (int p = 0; p < kEparaParameters; ++p)
            page->ParameterField(p)->SetWindowText(std::to_string(700 + 20 * (int)c.moved + p).c_str());
        from = LogSize();
        shown = messages.Entries.size();
        Click(page, IDC_CUS2_SEND);
        ASSERT_TRUE(WaitLogged(from, "M16_C_RTC=" + std::to_string(clock), 3000));
        ASSERT_EQ("ok", devsim.Command("set M16_S_RTC = " + std::to_string(clock + c.moved) + " raw").substr(0, 2));
        const uint32_t last = 700 + 20 * c.moved + 13;
        ASSERT_TRUE(Run([&] { return Signal("M16_S_35365") == last && Signal("M16_S_RTC") == clock + c.moved; },
                        6000));
        while (page->Send().Pending() && page->Send().Checks() < 11)
            Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
        EXPECT_FALSE(page->Send().Pending());
        if (c.confirms) {
            EXPECT_EQ(shown, messages.Entries.size());
        } else {
            ASSERT_EQ(shown + 1, messages.Entries.size());
            EXPECT_EQ("参数下发失败：模组8F未确认下发的参数！", messages.Entries.back().text);
        }
    }

    // Forced balancing of cell 2 of 0x8E shows as its state (bits 2-3 of CellBal1 = 1); the box stays
    // ticked for 0x8E across another module; unticking writes 0 and leaves the command byte 0x4E.
    page->ModuleCombo().SetCurSel(2);
    RunFor(1200);
    CButton* box = (CButton*)page->GetDlgItem(IDC_CUS2_FORCED_BALANCE + 1);
    box->SetCheck(BST_CHECKED);
    from = LogSize();
    Click(page, IDC_CUS2_FORCED_BALANCE + 1);
    ASSERT_TRUE(WaitLogged(from, "M15_C_Balance2=1", 3000));
    EXPECT_TRUE(Logged(from, "EV write 下发控制使能开关_8E M15_C_EPARA参数=0 M15_C_强制IO&Boot=78"));
    ASSERT_TRUE(Run([&] { return page->Modules().records[2].cellBalance[1] == 1; }, 5000));
    page->ModuleCombo().SetCurSel(0);
    RunFor(1200);
    EXPECT_EQ(BST_UNCHECKED, box->GetCheck());
    page->ModuleCombo().SetCurSel(2);
    RunFor(1200);
    EXPECT_EQ(BST_CHECKED, box->GetCheck());
    box->SetCheck(BST_UNCHECKED);
    from = LogSize();
    Click(page, IDC_CUS2_FORCED_BALANCE + 1);
    ASSERT_TRUE(WaitLogged(from, "M15_C_Balance2=0", 3000));
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_8E", 3000));
    EXPECT_NE(std::string::npos, LastLine(from, "EV write 下发控制使能开关_8E").find(Utf8("M15_C_强制IO&Boot=78")));

    // Pack balancing: the channel by address (0x8E and 0x9F TESTSEND4, 0xA0 TESTSEND5), the two boxes
    // exclusive, the value as the module's state.
    struct PackStep {
        int item;
        int box;  // the box clicked after setting its tick
        int tick;
        const char* channel;
        const char* written;
        int input, output;  // the boxes after the click
    };
    const PackStep steps[] = {
        {2, IDC_CUS2_PACK_OUTPUT, BST_CHECKED, "TESTSEND4", "Pack_Bal_Ctrl_8E=2", 0, 1},
        {2, IDC_CUS2_PACK_INPUT, BST_CHECKED, "TESTSEND4", "Pack_Bal_Ctrl_8E=1", 1, 0},
        {2, IDC_CUS2_PACK_INPUT, BST_UNCHECKED, "TESTSEND4", "Pack_Bal_Ctrl_8E=0", 0, 0},
        {19, IDC_CUS2_PACK_INPUT, BST_CHECKED, "TESTSEND4", "Pack_Bal_Ctrl_9F=1", 1, 0},
        {20, IDC_CUS2_PACK_OUTPUT, BST_CHECKED, "TESTSEND5", "Pack_Bal_Ctrl_A0=2", 0, 1},
    };
    for (const PackStep& s : steps) {
        SCOPED_TRACE(s.written);
        if (page->ModuleCombo().GetCurSel() != s.item) {
            page->ModuleCombo().SetCurSel(s.item);
            RunFor(1200);
        }
        ((CButton*)page->GetDlgItem(s.box))->SetCheck(s.tick);
        from = LogSize();
        Click(page, s.box);
        EXPECT_EQ(s.input, ((CButton*)page->GetDlgItem(IDC_CUS2_PACK_INPUT))->GetCheck());
        EXPECT_EQ(s.output, ((CButton*)page->GetDlgItem(IDC_CUS2_PACK_OUTPUT))->GetCheck());
        ASSERT_TRUE(WaitLogged(from, s.written, 3000));
        EXPECT_NE(std::string::npos, LastLine(from, s.written).find(std::string("EV write ") + s.channel + " "));
    }
    ASSERT_TRUE(Run([&] { return page->Modules().records[20].balanceOutput == 1; }, 5000));

    // The simulated master: off stops all six TESTSEND frames, on starts the first three only.
    Click(page, IDC_CUS2_SIMULATED_MASTER);
    EXPECT_EQ("开启模拟主控", Caption(page, IDC_CUS2_SIMULATED_MASTER));
    ExpectSilent({"TESTSEND1", "TESTSEND2", "TESTSEND3", "TESTSEND4", "TESTSEND5", "TESTSEND6"});
    Click(page, IDC_CUS2_SIMULATED_MASTER);
    EXPECT_EQ("关闭模拟主控", Caption(page, IDC_CUS2_SIMULATED_MASTER));
    from = LogSize();
    RunFor(2200);
    for (const char* c : {"TESTSEND1", "TESTSEND2", "TESTSEND3"})
        EXPECT_TRUE(Logged(from, std::string("EV write ") + c + " ")) << c;
    for (const char* c : {"TESTSEND4", "TESTSEND5", "TESTSEND6"})
        EXPECT_FALSE(Logged(from, std::string("EV write ") + c + " ")) << c;
}

// ---- layout 4 (samples/layout4: 96 modules reporting while their group's request channel is written;
// 0x80 confirms after 2 s, 0x81 never, 0x82 all but the 14th) ----

DWORD g_skew = 0;  // added to the detail page's clock: its 5 s of settling without the wait
uint32_t SkewedNow() { return (uint32_t)(::GetTickCount() + g_skew); }

const int kDetailBoxes[kEparaParameters] = {3864, 3865, 3866, 3867, 3904, 3869, 3870,
                                            3871, 3872, 3873, 3874, 3875, 3876, 3877};

TEST_F(BalanceEndToEnd, LayoutFourRequestsCommandsAndSharesTheChoices)
{
    // The main page before the customer pages: a layout-4 page's tab is not its index.
    const uint8_t order[5] = {1, 0, 2, 3, 4};
    Open("layout4", "Layout4", 4, 3, 0, order);
    auto* overview = Page<CCustomizeDlg_4_1>();
    auto* pack = Page<CCustomizeDlg_4_2>();
    auto* detail = Page<CCustomizeDlg_4_3>();
    ASSERT_TRUE(overview && pack && detail);
    ASSERT_EQ(2, TabOf(pack));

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

    // A choice on the pack status page (shown, on the third tab) is in the log within 7 s.
    SelectTab(window, TabOf(pack));
    Run([&] { return false; }, 300);
    pack->BalanceCombo(5).SetCurSel(1);  // 0x85 discharge
    from = LogSize();
    const DWORD chosen = ::GetTickCount();
    ASSERT_TRUE(WaitLogged(from, "Pack_Bal_Ctrl_85=2", 7500));
    EXPECT_LE(::GetTickCount() - chosen, 7000u);
    ASSERT_TRUE(Run([&] { return overview->BalanceCombo(5).GetCurSel() == 1; }, 6000));
    ASSERT_TRUE(Run([&] { return overview->LampOn(2, 5); }, 12000));  // devsim reports it discharging

    // ---- the module detail page: parameter sends (checks driven here besides its 5 s timer) ----
    SelectTab(window, TabOf(detail));
    detail->SetTickSource(SkewedNow);
    ASSERT_TRUE(Run([&] { return detail->Module() == 0; }, 1000));
    auto type = [&](int base, int signedBox) {
        for (int p = 0; p < kEparaParameters; ++p) {
            const std::string v = std::to_string(base + p);
            detail->SetDlgItemText(kDetailBoxes[p], p == signedBox ? (" +" + v + " ").c_str() : v.c_str());
        }
    };
    // Refused while updating, then the bad boxes: the messages, nothing on the bus.
    from = LogSize();
    size_t shown = messages.Entries.size();
    Click(detail, IDC_CUS43_SEND);
    ASSERT_EQ(shown + 1, messages.Entries.size());
    EXPECT_EQ("请先停止更新显示数据后，再下发参数！", messages.Entries.back().text);
    EXPECT_EQ("提示", messages.Entries.back().caption);
    Click(detail, IDC_CUS43_STOP_UPDATE);
    EXPECT_EQ("开始更新", Caption(detail, IDC_CUS43_STOP_UPDATE));
    for (const BadBox& b : kBadBoxes) {
        type(1, -1);
        detail->SetDlgItemText(kDetailBoxes[b.box], b.text);
        ASSERT_NO_FATAL_FAILURE(ExpectRefused(detail, IDC_CUS43_SEND, detail->Send(), b));
    }
    RunFor(1500);
    EXPECT_FALSE(Logged(from, "EV write EPARA参数控制_80"));
    EXPECT_FALSE(Logged(from, "EV write 下发控制使能开关_80"));

    // 0x80 confirms: the typed values (the last signal of the frame a parameter too) beside the reported
    // Mode, the command 0x38; at the check after the echo the send ends silently, the command frame says 0
    // and stays on, the parameter frame stops.
    type(700, 0);
    from = LogSize();
    shown = messages.Entries.size();
    Click(detail, IDC_CUS43_SEND);
    EXPECT_EQ("参数设置中...", Caption(detail, IDC_CUS43_SEND));
    ASSERT_TRUE(WaitLogged(from, "EV write EPARA参数控制_80 M80_C_Mode=1 M80_C_2223=700 M80_C_2324=701", 3000));
    EXPECT_TRUE(Logged(from, "M80_C_3435=712 M80_C_35365=713"));
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_80 M80_C_EPARA参数=56", 3000));
    // The cell commands' timer, the module long settled and no cell commanded, keeps the frame of the send.
    g_skew += 6000;
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(1, SendEnable("下发控制使能开关_80"));
    ASSERT_TRUE(Run([&] { return Signal("M80_S_35365") == 713; }, 6000));
    Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);
    EXPECT_FALSE(detail->Send().Pending());
    EXPECT_EQ(shown, messages.Entries.size());  // a confirmed send is silent
    EXPECT_EQ("参数下发", Caption(detail, IDC_CUS43_SEND));
    EXPECT_EQ("停止更新", Caption(detail, IDC_CUS43_STOP_UPDATE));
    CellRoundAfterTheEnd(detail);  // as the page's own timers run, right after the check
    from = LogSize();
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_80 M80_C_EPARA参数=0", 2500));
    ExpectSilent({"EPARA参数控制_80"});
    EXPECT_EQ(1, SendEnable("EPARA参数状态_80"));

    // 0x81 never confirms; the module combo changed to 0x82 during its send ends it for 0x81 (parameter
    // frame off, command 0 and never 0x38 again), without a message.
    detail->ModuleCombo().SetCurSel(1);
    ASSERT_TRUE(Run([&] { return detail->Module() == 1; }, 1000));
    Click(detail, IDC_CUS43_STOP_UPDATE);
    type(800, -1);
    from = LogSize();
    Click(detail, IDC_CUS43_SEND);
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_81 M81_C_EPARA参数=56", 3000));
    for (int i = 0; i < 3; ++i)
        Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);
    EXPECT_GE(detail->Send().Checks(), 3);
    detail->ModuleCombo().SetCurSel(2);
    ASSERT_TRUE(Run([&] { return detail->Module() == 2; }, 1000));
    EXPECT_FALSE(detail->Send().Pending());
    EXPECT_EQ(shown, messages.Entries.size());
    EXPECT_EQ("下发参数", Caption(detail, IDC_CUS43_SEND));
    EXPECT_EQ("停止更新", Caption(detail, IDC_CUS43_STOP_UPDATE));
    EXPECT_TRUE(detail->Updating());
    from = LogSize();
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_81 M81_C_EPARA参数=0", 2500));
    ExpectSilent({"EPARA参数控制_81"});
    const std::string after = Log(from);
    EXPECT_EQ(std::string::npos, after.find(Utf8("M81_C_EPARA参数=56"), after.find(Utf8("M81_C_EPARA参数=0"))));

    // 0x82 echoes all but the 14th parameter; its send counts from 0 (ten checks still waiting, three
    // carried over from 0x81 would have ended it), the 11th says so.
    Click(detail, IDC_CUS43_STOP_UPDATE);
    type(900, -1);
    from = LogSize();
    Click(detail, IDC_CUS43_SEND);
    EXPECT_EQ(0, detail->Send().Checks());
    EXPECT_EQ(0x82u, detail->Send().Address());
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_82 M82_C_EPARA参数=56", 3000));
    ASSERT_TRUE(Run([&] { return Signal("M82_S_3435") == 912; }, 6000));
    EXPECT_EQ(330u, Signal("M82_S_35365"));
    while (detail->Send().Pending() && detail->Send().Checks() < 10)
        Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);
    EXPECT_TRUE(detail->Send().Pending());
    EXPECT_EQ(shown, messages.Entries.size());
    Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);
    ASSERT_EQ(shown + 1, messages.Entries.size());
    EXPECT_EQ("参数下发失败：模组82H未确认下发的参数！", messages.Entries.back().text);
    EXPECT_EQ("提示", messages.Entries.back().caption);
    EXPECT_EQ("参数下发", Caption(detail, IDC_CUS43_SEND));
    CellRoundAfterTheEnd(detail);
    from = LogSize();
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_82 M82_C_EPARA参数=0", 2500));

    // 0x81 again: a second click during its send starts it afresh with the new values; eleven checks
    // without the echo end it with the message.
    detail->ModuleCombo().SetCurSel(1);
    ASSERT_TRUE(Run([&] { return detail->Module() == 1; }, 1000));
    Click(detail, IDC_CUS43_STOP_UPDATE);
    type(800, -1);
    Click(detail, IDC_CUS43_SEND);
    for (int i = 0; i < 2; ++i)
        Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);
    type(850, -1);
    from = LogSize();
    shown = messages.Entries.size();
    Click(detail, IDC_CUS43_SEND);
    EXPECT_EQ(0, detail->Send().Checks());
    ASSERT_TRUE(WaitLogged(from, "EV write EPARA参数控制_81 M81_C_Mode=1 M81_C_2223=850", 3000));
    while (detail->Send().Pending() && detail->Send().Checks() < 10)
        Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);
    EXPECT_TRUE(detail->Send().Pending());  // the two checks before the second click do not count
    EXPECT_EQ(shown, messages.Entries.size());
    Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);
    ASSERT_EQ(shown + 1, messages.Entries.size());
    EXPECT_EQ("参数下发失败：模组81H未确认下发的参数！", messages.Entries.back().text);
    EXPECT_EQ("提示", messages.Entries.back().caption);
    CellRoundAfterTheEnd(detail);
    from = LogSize();
    ASSERT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_81 M81_C_EPARA参数=0", 2500));

    // ---- cell commands: written only once the module stayed chosen for more than 5 s ----
    // 0x83 left before that: nothing for it. 0x84 kept: its fourth cell discharges (M84_C_Balance4 = 2
    // with 0x4E, both frames on), devsim shows the state; all on 停止 switches both frames off.
    CLayout4State& state = pagesObject->Customer->Layout4();
    from = LogSize();
    detail->ModuleCombo().SetCurSel(3);
    ASSERT_TRUE(Run([&] { return detail->Module() == 3; }, 1000));
    detail->CellCombo(3).SetCurSel(1);
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    detail->ModuleCombo().SetCurSel(4);
    ASSERT_TRUE(Run([&] { return detail->Module() == 4; }, 1000));
    EXPECT_EQ(2, detail->CellCombo(3).GetCurSel());  // 0x84's own command: 停止
    detail->CellCombo(3).SetCurSel(1);
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(0, state.cellCommands[4][3]);  // not yet 5 s
    g_skew += 5100;
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(2, state.cellCommands[4][3]);
    ASSERT_TRUE(WaitLogged(from, "M84_C_Balance3=0 M84_C_Balance4=2 M84_C_Balance5=0", 2500));
    EXPECT_TRUE(WaitLogged(from, "EV write 下发控制使能开关_84 M84_C_EPARA参数=0 M84_C_强制IO&Boot=78", 2500));
    EXPECT_FALSE(Logged(from, "EV write 均衡控制_83 "));
    EXPECT_EQ(0, state.cellCommands[3][3]);
    ASSERT_TRUE(Run([&] {
        Tick(overview, CCustomizeDlg_4_1::kTimerRefresh);
        return state.modules.records[4].cellBalance[3] == 2;
    }, 6000));
    detail->CellCombo(3).SetCurSel(2);
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(0, SendEnable("均衡控制_84"));
    EXPECT_EQ(0, SendEnable("下发控制使能开关_84"));
    ExpectSilent({"均衡控制_84", "下发控制使能开关_84", "均衡控制_83"});
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
