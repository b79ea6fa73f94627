// Layout 4 under Wine: the overview's timers (requests by the simulated-master flag, the selections of the
// shown page, the balance commands, the module window), the pack status page's pack change and exchange, and
// the module detail page's cell commands and parameter send, the three pages sharing one device window's
// state.
#include <gtest/gtest.h>

#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/customizedlg_4_1.h"
#include "pelloran/customer/customizedlg_4_2.h"
#include "pelloran/customer/customizedlg_4_3.h"
#include "pelloran/pages/pagemessage.h"
#include "tests/balancepages/balancetestutil.h"
#include "tests/customer/pagehost.h"

using namespace customertest;
using balancetest::Chan;
using balancetest::Sig;

namespace {

// The clock the detail page reads in these tests. It is shared by the whole file and SetUp does
// not set it back, so a test that depends on time has to set it before its first tick.
uint32_t g_now = 0;
uint32_t FakeNow() { return g_now; }

std::vector<Chan> SystemChannels()
{
    std::vector<Chan> all;
    for (int k = 0; k < 6; ++k)
        all.push_back({CLayout4State::RequestChannel(k), {{"r" + std::to_string(k), "UINT8", 8}}, "SEND"});
    for (int g = 0; g < 3; ++g) {
        Chan c{"M2S_Sys_PackCtrl" + std::to_string(g + 1), {}, "SEND"};
        // Index i within group g stands for address 0x80 + 32 x g + i, with g counted from 0 here
        // while the channel names count from 1. Pack_Bal_Ctrl_83 is thus in M2S_Sys_PackCtrl1.
        for (int i = 0; i < 32; ++i) {
            char name[24];
            snprintf(name, sizeof name, "Pack_Bal_Ctrl_%X", 0x80 + 32 * g + i);
            c.signals.push_back({name, "UINT8", 8});
        }
        all.push_back(c);
    }
    // Module 0x8C has just two cell signals, which the pack page's voltage check relies on. The
    // device id comes after cell 1, so it is the id that decides whether the module communicates.
    Chan status{"M8C", {{"M8C_Cell1"}, {"M8C_Cell2"}, {"M8C_S_DevID", "UINT32", 32}, {"M8C_PackBal", "UINT8", 8},
                        {"M8C_Fault", "UINT8", 8}}};
    all.push_back(status);
    // Only 0x80 and 0x81 have parameter and cell balancing frames, so the detail page's tests stay
    // with the first two entries of its module combo.
    for (const char* m : {"80", "81"}) {
        const std::string p = std::string("M") + m;
        Chan st{std::string("EPARA参数状态_") + m, {}}, ctl{std::string("EPARA参数控制_") + m, {}, "SEND"};
        const char* suffixes[] = {"2223", "2324", "2425", "2526", "2627", "2728", "2829", "2930", "3031", "3132", "3233", "3334", "3435", "35365"};
        for (const char* s : suffixes) {
            st.signals.push_back({p + "_S_" + s});
            ctl.signals.push_back({p + "_C_" + s});
        }
        all.push_back(st);
        all.push_back(ctl);
        all.push_back({std::string("下发控制使能开关_") + m, {{p + "_C_EPARA参数", "UINT8", 8}, {p + "_C_强制IO&Boot", "UINT8", 8}}, "SEND"});
        Chan balance{std::string("均衡控制_") + m, {}, "SEND"};
        for (int k = 1; k <= 8; ++k)
            balance.signals.push_back({p + "_C_Balance" + std::to_string(k), "UINT8", 8});
        all.push_back(balance);
    }
    return all;
}

// The three pages live in one host and work on its one layout 4 state. A choice made on one page
// reaches the others through that state on their next timer tick, so the tests tick each page by
// hand in the order they want to examine.
struct Layout4Pages : ::testing::Test {
    enginetest::Engine e{balancetest::Config(SystemChannels())};
    PageHost host{1280, 760};
    CCustomizeDlg_4_1* overview = nullptr;
    CCustomizeDlg_4_2* pack = nullptr;
    CCustomizeDlg_4_3* detail = nullptr;
    PageMessage::Recorder messages;
    void SetUp() override
    {
        balancetest::ClearSendEnables(e.m);
        overview = host.Add<CCustomizeDlg_4_1>(4, 0, &e.m);
        pack = host.Add<CCustomizeDlg_4_2>(4, 1, &e.m);
        detail = host.Add<CCustomizeDlg_4_3>(4, 2, &e.m);
        ASSERT_TRUE(overview && pack && detail);
        // The page's clock is replaced, so its five second wait can be crossed by setting a
        // number.
        detail->SetTickSource(FakeNow);
    }
    bool Requests(uint8_t flag)
    {
        for (int k = 0; k < 6; ++k)
            if (balancetest::SendEnable(e.m, CLayout4State::RequestChannel(k)) != flag)
                return false;
        return true;
    }
    // Returns the host's own state by reference, so a test sees what the pages have written to it.
    CLayout4State& State() { return host.Pages().Layout4(); }
};

TEST_F(Layout4Pages, RequestsFollowTheSimulatedMasterAndEveryModuleIsCommandedStop)
{
    EXPECT_TRUE(Requests(0));
    // Preset to charge, so that the 0 found after the tick shows a written stop.
    balancetest::Set(e.m, "Pack_Bal_Ctrl_85", 1);
    Tick(overview, CCustomizeDlg_4_1::kTimerCommands);
    EXPECT_TRUE(Requests(1));
    EXPECT_EQ(0u, balancetest::Get(e.m, "Pack_Bal_Ctrl_85"));
    for (int g = 1; g <= 3; ++g)
        EXPECT_EQ(1, balancetest::SendEnable(e.m, "M2S_Sys_PackCtrl" + std::to_string(g)));
    // The host only takes note of the flag. The requests change on the overview's next command
    // tick, hence a tick after each change.
    host.Pages().SetSimulatedMaster(0);
    Tick(overview, CCustomizeDlg_4_1::kTimerCommands);
    EXPECT_TRUE(Requests(0));
    host.Pages().SetSimulatedMaster(1);
    Tick(overview, CCustomizeDlg_4_1::kTimerCommands);
    EXPECT_TRUE(Requests(1));
}

TEST_F(Layout4Pages, TheShownPagesChoiceSpreadsAndIsCommanded)
{
    // The pack status page shown: its combo of 0x83 on 放电.
    host.Pages().SetLayout4ShownPage(1);
    // The combo index is not the command: index 0 is sent as 1, index 1 as 2. Index 1 is stored in
    // the shared selections here and reaches the frame as 2.
    Choose(pack->BalanceCombo(3), 1);
    Tick(pack, CCustomizeDlg_4_2::kTimerRefresh);
    EXPECT_EQ(1, State().selections[3]);
    // The overview sends the commands even while another page is shown. Being hidden, it takes the
    // shared selection into its combo instead of writing its own old choice over it.
    Tick(overview, CCustomizeDlg_4_1::kTimerCommands);
    EXPECT_EQ(1, overview->BalanceCombo(3).GetCurSel());  // the hidden overview follows
    EXPECT_EQ(2u, balancetest::Get(e.m, "Pack_Bal_Ctrl_83"));
    // The overview shown: its combo wins over the hidden pages.
    host.Pages().SetLayout4ShownPage(0);
    Choose(overview->BalanceCombo(3), 0);
    Tick(overview, CCustomizeDlg_4_1::kTimerCommands);
    EXPECT_EQ(1u, balancetest::Get(e.m, "Pack_Bal_Ctrl_83"));
    Tick(pack, CCustomizeDlg_4_2::kTimerRefresh);
    EXPECT_EQ(0, pack->BalanceCombo(3).GetCurSel());
}

TEST_F(Layout4Pages, TheWindowFollowsSliderAndButtons)
{
    // The slider rests at the window's centre, first + size / 2: 16 for the 32 modules shown at
    // the start, and 21 after widening to 42.
    EXPECT_EQ(16, overview->Slider().GetPos());
    overview->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS4_WIDEN, BN_CLICKED), 0);
    EXPECT_EQ(42, overview->ModuleWindow().size);
    EXPECT_EQ(21, overview->Slider().GetPos());
    EXPECT_TRUE(overview->Lamp(0, 41)->IsWindowVisible());
    EXPECT_FALSE(overview->Lamp(0, 42)->IsWindowVisible());
    // The end of the scale asks for more than the window can move. With 42 modules it stops at 96
    // - 42 = 54, and the slider returns to 54 + 21 = 75.
    overview->Slider().SetPos(96);
    Tick(overview, CCustomizeDlg_4_1::kTimerSlider);
    EXPECT_EQ(54, overview->ModuleWindow().first);
    EXPECT_EQ(95, overview->ModuleWindow().last);
    EXPECT_EQ(75, overview->Slider().GetPos());
    EXPECT_EQ(42u, overview->Chart().Series(0)->Count());
    // Six clicks lead from 42 over 92 to 96. The other two show that widening a full window
    // changes nothing.
    for (int k = 0; k < 8; ++k)
        overview->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS4_WIDEN, BN_CLICKED), 0);
    EXPECT_EQ(96u, overview->Chart().Series(0)->Count());
    EXPECT_EQ("DFH", overview->Chart().Series(0)->Label(95));
}

TEST_F(Layout4Pages, PackTwoShowsItsThirtyModules)
{
    balancetest::Set(e.m, "M8C_Cell1", 3300);
    balancetest::Set(e.m, "M8C_Cell2", 3300);
    balancetest::Set(e.m, "M8C_Fault", 1);
    balancetest::Set(e.m, "M8C_PackBal", 1);
    // The overview's refresh reads the signals into the shared module table, and the pack page
    // shows what it finds there, so this tick has to come first.
    Tick(overview, CCustomizeDlg_4_1::kTimerRefresh);
    Choose(pack->PackCombo(), 1);
    // The combo's change takes effect on this tick, which moves the window to modules 12 to 41 and
    // relabels the combos. The values follow with the refresh tick below.
    Tick(pack, CCustomizeDlg_4_2::kTimerPack);
    EXPECT_EQ(12, pack->PackWindow().first);
    EXPECT_EQ(41, pack->PackWindow().last);
    EXPECT_EQ("8CH", Text(pack->GetDlgItem(IDC_CUS42_COMBO_LABEL)->m_hWnd));
    EXPECT_EQ("A9H", Text(pack->GetDlgItem(IDC_CUS42_COMBO_LABEL + 29)->m_hWnd));
    // The style bit is tested because IsWindowVisible also needs a visible parent and would be
    // false for every lamp of a hidden page.
    EXPECT_TRUE(pack->Lamp(0, 12)->GetStyle() & WS_VISIBLE);  // the page itself is hidden
    EXPECT_FALSE(pack->Lamp(0, 11)->GetStyle() & WS_VISIBLE);
    Tick(pack, CCustomizeDlg_4_2::kTimerRefresh);
    EXPECT_TRUE(pack->LampOn(3, 12));   // fault
    EXPECT_TRUE(pack->LampOn(1, 12));   // charging
    EXPECT_EQ(30u, pack->Chart().Series(0)->Count());
    // Cells 3 to 8 have no signal: they keep the start value 257 (every byte 1).
    EXPECT_EQ("8142 mv", Text(pack->GetDlgItem(IDC_CUS42_EXTREME + 2)->m_hWnd));
    EXPECT_EQ("8CH", Text(pack->GetDlgItem(IDC_CUS42_EXTREME + 3)->m_hWnd));
}

TEST_F(Layout4Pages, CellCommandsWaitFiveSecondsAfterAModuleChange)
{
    g_now = 1000;
    Tick(detail, CCustomizeDlg_4_3::kTimerModule);  // module 0x80 loaded
    Choose(detail->CellCombo(3), 1);                 // cell 4: 放电
    // Only 4000 ms have passed since the module was loaded at 1000, so the cell timer must not
    // send yet. At 6100 it is 5100 ms.
    g_now = 5000;
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "均衡控制_80"));  // not yet 5 s
    g_now = 6100;
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(2u, balancetest::Get(e.m, "M80_C_Balance4"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "均衡控制_80"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "下发控制使能开关_80"));
    // Module 0x81, all on 停止: its channels off after 5 s.
    Choose(detail->ModuleCombo(), 1);
    // The wait starts again at this tick, with the clock at 6100, so 11200 is once more 5100 ms
    // later. All cells of 0x81 show 停止, which is combo index 2.
    Tick(detail, CCustomizeDlg_4_3::kTimerModule);
    EXPECT_EQ(2, detail->CellCombo(3).GetCurSel());
    g_now = 11200;
    // Switched on by hand, so that the off state found after the tick is the timer's work.
    balancetest::SetSendEnable(e.m, "均衡控制_81", 1);
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "均衡控制_81"));
    // Back to 0x80: its cell command is shown again.
    Choose(detail->ModuleCombo(), 0);
    Tick(detail, CCustomizeDlg_4_3::kTimerModule);
    EXPECT_EQ(1, detail->CellCombo(3).GetCurSel());
}

TEST_F(Layout4Pages, AModuleChangeDuringASendEndsItForItsModule)
{
    Tick(detail, CCustomizeDlg_4_3::kTimerModule);
    // The page starts out updating, so this click is refused and brings the first of the two
    // messages this test counts.
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_SEND, BN_CLICKED), 0);
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("请先停止更新显示数据后，再下发参数！", messages.Entries[0].text);
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_STOP_UPDATE, BN_CLICKED), 0);
    // These are the fourteen parameter fields in suffix order. The ids are not a plain range: the
    // fifth field is 3904, and 3868 is not among them.
    for (int id : {3864, 3865, 3866, 3867, 3904, 3869, 3870, 3871, 3872, 3873, 3874, 3875, 3876, 3877})
        detail->SetDlgItemText(id, "5");
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_SEND, BN_CLICKED), 0);
    EXPECT_EQ(0x38u, balancetest::Get(e.m, "M80_C_EPARA参数"));
    EXPECT_EQ(5u, balancetest::Get(e.m, "M80_C_35365"));
    EXPECT_EQ("参数设置中...", Text(detail->GetDlgItem(IDC_CUS43_SEND)->m_hWnd));
    Choose(detail->ModuleCombo(), 1);
    // The pending send of 0x80 ends at this tick, not at the combo's change. No message appears,
    // since the send was dropped and did not run out of checks.
    Tick(detail, CCustomizeDlg_4_3::kTimerModule);
    EXPECT_EQ(0u, balancetest::Get(e.m, "M80_C_EPARA参数"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_80"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "EPARA参数状态_80"));
    EXPECT_FALSE(detail->Send().Pending());
    // The caption after a dropped send is 下发参数, while a send that ran to its end leaves 参数下发, as
    // checked further down. A comparison with one text does not cover both.
    EXPECT_EQ("下发参数", Text(detail->GetDlgItem(IDC_CUS43_SEND)->m_hWnd));
    EXPECT_TRUE(detail->Updating());
    // 0x81 never confirms: eleven checks, then the message.
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_STOP_UPDATE, BN_CLICKED), 0);
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_SEND, BN_CLICKED), 0);
    // Set after the click, when the values to send are already taken. One reported parameter that
    // differs is enough to keep each of the eleven checks from matching.
    balancetest::Set(e.m, "M81_S_2223", 99);
    for (int i = 0; i < 11; ++i)
        Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);
    ASSERT_EQ(2u, messages.Entries.size());
    EXPECT_EQ("参数下发失败：模组81H未确认下发的参数！", messages.Entries[1].text);
    EXPECT_EQ("参数下发", Text(detail->GetDlgItem(IDC_CUS43_SEND)->m_hWnd));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "下发控制使能开关_81"));  // layout 4 leaves it on
    EXPECT_EQ(0u, balancetest::Get(e.m, "M81_C_EPARA参数"));
}

// With no cell commanded the cell timer switches the module's command frame off; a send of the module
// keeps it on while under way and for one round after its end, so that its 0x38 and then its 0 go out.
TEST_F(Layout4Pages, TheCellTimerKeepsTheCommandFrameOfASendUntilItsEndWent)
{
    g_now = 1000;
    Tick(detail, CCustomizeDlg_4_3::kTimerModule);
    // 6000 ms after the module was loaded the wait is over, so the cell timer is free to switch
    // channels. Before that the test would pass without proving anything.
    g_now = 7000;  // module 0x80 settled, every cell on 停止
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_STOP_UPDATE, BN_CLICKED), 0);
    for (int id : {3864, 3865, 3866, 3867, 3904, 3869, 3870, 3871, 3872, 3873, 3874, 3875, 3876, 3877})
        detail->SetDlgItemText(id, "5");
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_SEND, BN_CLICKED), 0);
    // All cells are on stop, so this tick would switch both channels off. The command frame is
    // spared because the send needs it; the balance frame has no part in a send and goes off.
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "下发控制使能开关_80"));
    EXPECT_EQ(0x38u, balancetest::Get(e.m, "M80_C_EPARA参数"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "均衡控制_80"));
    const char* suffixes[] = {"2223", "2324", "2425", "2526", "2627", "2728", "2829", "2930", "3031", "3132", "3233", "3334", "3435", "35365"};
    for (const char* s : suffixes)
        balancetest::Set(e.m, std::string("M80_S_") + s, 5);
    // A single check is enough here, as all fourteen reported values already equal the 5 that was
    // sent.
    Tick(detail, CCustomizeDlg_4_3::kTimerRefresh);  // confirmed
    ASSERT_FALSE(detail->Send().Pending());
    EXPECT_TRUE(messages.Entries.empty());
    // The first cell tick after the end still keeps the frame on, now carrying 0. Only the second
    // one switches it off; if the first did, the module might never receive the 0.
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "下发控制使能开关_80"));
    EXPECT_EQ(0u, balancetest::Get(e.m, "M80_C_EPARA参数"));
    Tick(detail, CCustomizeDlg_4_3::kTimerCells);
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "下发控制使能开关_80"));
}

// A click between the module combo's change and the page's next 100 ms tick sends to the new module; the
// tick then ends only a send of another module.
TEST_F(Layout4Pages, AClickBeforeTheModuleTickSendsForTheNewModule)
{
    Tick(detail, CCustomizeDlg_4_3::kTimerModule);
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_STOP_UPDATE, BN_CLICKED), 0);
    for (int id : {3864, 3865, 3866, 3867, 3904, 3869, 3870, 3871, 3872, 3873, 3874, 3875, 3876, 3877})
        detail->SetDlgItemText(id, "7");
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_SEND, BN_CLICKED), 0);  // 0x80
    Choose(detail->ModuleCombo(), 1);
    // The click goes by the combo and not by the module loaded at the last tick, which is still
    // 0x80. It also ends the pending send of 0x80.
    detail->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS43_SEND, BN_CLICKED), 0);  // 0x81, before the tick
    EXPECT_EQ(0u, balancetest::Get(e.m, "M80_C_EPARA参数"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_80"));
    // The tick now sees the module change, but the pending send already belongs to 0x81 and has to
    // survive it, with the update still stopped.
    Tick(detail, CCustomizeDlg_4_3::kTimerModule);
    // Module gives the index in the combo and Address the device address, so 1 and 0x81 mean the
    // same module.
    EXPECT_EQ(1, detail->Module());
    EXPECT_TRUE(detail->Send().Pending());
    EXPECT_EQ(0x81u, detail->Send().Address());
    EXPECT_EQ(0x38u, balancetest::Get(e.m, "M81_C_EPARA参数"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "EPARA参数控制_81"));
    EXPECT_EQ("参数设置中...", Text(detail->GetDlgItem(IDC_CUS43_SEND)->m_hWnd));
    EXPECT_EQ("开始更新", Text(detail->GetDlgItem(IDC_CUS43_STOP_UPDATE)->m_hWnd));
}

}  // namespace

TEST_F(Layout4Pages, ARefreshTouchesOnlyTheLampsTextsAndChartThatChange)
{
    // Without RDW_INVALIDATE this marks nothing as dirty. It only has pending areas painted at
    // once, so that an area found waiting later comes from the tick in between.
    auto painted = [&] { ::RedrawWindow(overview->m_hWnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN); };
    // GetUpdateRect tells whether a window has an area waiting to be painted. With FALSE as the
    // last argument it does not erase the background, so asking has no effect on what is drawn.
    auto waiting = [](CWnd* w) { return ::GetUpdateRect(w->m_hWnd, NULL, FALSE) != FALSE; };
    balancetest::Set(e.m, "M8C_S_DevID", 5);  // module 0x8C communicates
    Tick(overview, CCustomizeDlg_4_1::kTimerRefresh);
    ASSERT_TRUE(overview->LampOn(0, 12));
    painted();
    // The same values arrive again, so a refresh that set its lamps, texts or chart without
    // comparing first would leave a waiting area here.
    Tick(overview, CCustomizeDlg_4_1::kTimerRefresh);  // nothing changed
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 32; ++i)
            EXPECT_FALSE(waiting(overview->Lamp(r, i))) << "lamp " << r << ", " << i;
    EXPECT_FALSE(waiting(&overview->Chart()));
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(waiting(overview->GetDlgItem(IDC_CUS4_EXTREME + k))) << "extreme " << k;
    // 0x8C stops communicating: its lamp alone changes.
    balancetest::Set(e.m, "M8C_S_DevID", 0);
    // Index 12 is 0x8C. The lamp beside it in the same row and the one in the next row for the
    // same module are checked too, so repainting a whole row or column would be noticed.
    Tick(overview, CCustomizeDlg_4_1::kTimerRefresh);
    EXPECT_FALSE(overview->LampOn(0, 12));
    EXPECT_TRUE(waiting(overview->Lamp(0, 12)));
    EXPECT_FALSE(waiting(overview->Lamp(0, 11)));
    EXPECT_FALSE(waiting(overview->Lamp(1, 12)));
    painted();
    // A window change moves the lamps of the new window into place and hides the rest.
    overview->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CUS4_NARROW, BN_CLICKED), 0);
    // Narrowing takes the window from 32 to 22 modules and keeps its start at 0, so lamps 0 to 21
    // stay and the others are hidden.
    for (int i = 0; i < kLayout4Modules; ++i) {
        EXPECT_EQ(i < 22, (overview->Lamp(2, i)->GetStyle() & WS_VISIBLE) != 0) << i;
        if (i < 22) {
            CRect rc;
            overview->Lamp(2, i)->GetWindowRect(&rc);
            // GetWindowRect gives screen coordinates, while the expected place is relative to the
            // page.
            overview->ScreenToClient(&rc);
            // 22 lamps leave 21 gaps over 1007 pixels, and whole-number division cuts as the page
            // does. Lamp 1 starts at 120 + 47 = 167 and lamp 21 at 1127. Each lamp is 10 pixels
            // wide and high.
            EXPECT_EQ(CRect(120 + i * 1007 / 21, 52, 130 + i * 1007 / 21, 62), rc) << i;
        }
    }
}
