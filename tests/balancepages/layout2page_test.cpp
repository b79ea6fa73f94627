// Layout 2 under Wine: the balance and parameter page refreshed by its timer, its parameter send with the
// refusals and the completion check, forced and pack balancing and the simulated master, all on a channel
// table like the device's.
#include <gtest/gtest.h>

#include "pelloran/customer/balanceresource.h"
#include "pelloran/customer/customizedlg_2_1.h"
#include "pelloran/pages/pagemessage.h"
#include "tests/balancepages/balancetestutil.h"
#include "tests/customer/pagehost.h"

using namespace customertest;
using balancetest::Chan;
using balancetest::Sig;

namespace {

// PACK2's first two modules (13 at 0x8C, 14 at 0x8D) with status, parameter and balance frames.
std::vector<Chan> Pack2Channels()
{
    // Signal names carry the decimal module number and channel names the hex address, so one
    // module appears under both: n = 13 gives signals M13_... in channels ending in 8C, n = 14
    // gives M14_... and 8D.
    std::vector<Chan> all;
    for (int n : {13, 14}) {
        const std::string p = "M" + std::to_string(n);
        char a[4];
        snprintf(a, sizeof a, "%X", 0x8C + n - 13);
        Chan status{p + "状态", {}};
        for (int k = 1; k <= 8; ++k)
            status.signals.push_back({p + "_Cell" + std::to_string(k)});
        // Temp1 is the signal in this list with an offset, -40. The tests write raw values, so a
        // raw byte 0xF6, read as signed -10, has to appear as -50.
        for (Sig s : std::vector<Sig>{{p + "_Temp1", "UINT8", 8, "", "-40"}, {p + "_CellArg"}, {p + "_CellBal1", "UINT8", 8},
                                      {p + "_S_vendor", "STR", 32}, {p + "_BalanceHighLimit"}, {p + "_BalanceLowLimit"}})
            status.signals.push_back(s);
        // The reported values (_S_) and the commanded ones (_C_) use the same fourteen suffixes in
        // the same order. Parameter field p belongs to suffix p in both frames, and a send counts
        // as confirmed when the first frame reports what the second one commanded.
        Chan st{std::string("EPARA参数状态_") + a, {}}, ctl{std::string("EPARA参数控制_") + a, {}, "SEND"};
        const char* suffixes[] = {"2223", "2324", "2425", "2526", "2627", "2728", "2829", "2930", "3031", "3132", "3233", "3334", "3435", "35365"};
        for (const char* s : suffixes) {
            st.signals.push_back({p + "_S_" + s});
            ctl.signals.push_back({p + "_C_" + s});
        }
        all.push_back(status);
        all.push_back(st);
        all.push_back(ctl);
        // One frame carries both command bytes, the one of a parameter send and the one of forced
        // balancing, so the two features share its send switch.
        all.push_back({std::string("下发控制使能开关_") + a, {{p + "_C_EPARA参数", "UINT8", 8}, {p + "_C_强制IO&Boot", "UINT8", 8}}, "SEND"});
        Chan balance{std::string("均衡控制_") + a, {}, "SEND"};
        for (int k = 1; k <= 8; ++k)
            balance.signals.push_back({p + "_C_Balance" + std::to_string(k), "UINT8", 8});
        all.push_back(balance);
    }
    // TESTSEND4 carries the pack balancing byte of module 8C. The others hold a filler signal,
    // since the tests look only at their send switches.
    for (int t = 1; t <= 6; ++t)
        all.push_back({"TESTSEND" + std::to_string(t), {{t == 4 ? "Pack_Bal_Ctrl_8C" : "T" + std::to_string(t), "UINT8", 8}}, "SEND"});
    return all;
}

// Members are built in this order and destroyed in reverse, so the engine outlives the host and
// the page that was given a pointer to its model. The recorder collects the text and caption of
// the page's messages for comparison.
struct Layout2Page : ::testing::Test {
    enginetest::Engine e{balancetest::Config(Pack2Channels())};
    PageHost host;
    CCustomizeDlg_2_1* page = nullptr;
    PageMessage::Recorder messages;
    void SetUp() override
    {
        // The switches start from a known state, all off and then TESTSEND1 to 6 on, so that a
        // switch found changed later was changed by the page.
        balancetest::ClearSendEnables(e.m);
        for (int t = 1; t <= 6; ++t)
            balancetest::SetSendEnable(e.m, "TESTSEND" + std::to_string(t), 1);
        // The pack is selected before the page is created. Selection 1 is PACK2, so the page has
        // the modules 8C to A9 from the start.
        host.Pages().SetPackSelection(1);
        page = host.Add<CCustomizeDlg_2_1>(2, 0, &e.m);
        ASSERT_NE(nullptr, page);
    }
    // SendMessage returns after the handler has run, so a test can check the result on its next
    // line. It delivers just the notification and does not alter the check state of a box, which
    // is why boxes go through Toggle.
    void Click(int id) { page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->GetDlgItem(id)->m_hWnd); }
    // An automatic check box changes its state before it notifies its parent. The helper keeps
    // that order: new state first, then the click, so the handler sees the state the user would
    // have produced.
    void Toggle(int id)
    {
        CButton* box = (CButton*)page->GetDlgItem(id);
        box->SetCheck(box->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        Click(id);
    }
    std::string Caption(int id) { return Text(page->GetDlgItem(id)->m_hWnd); }
};

TEST_F(Layout2Page, Pack2ShowsItsThirtyModulesWithExtremesAndTexts)
{
    // 31 columns are one for the row names and thirty for modules. Column c stands for address
    // 0x8B + c, so column 1 is 8C and column 30 is A9, while the combo holds modules only.
    EXPECT_EQ(31, Header_GetItemCount(ListView_GetHeader(page->Table().m_hWnd)));
    EXPECT_EQ("8C", HeaderText(page->Table(), 1));
    EXPECT_EQ("A9", HeaderText(page->Table(), 30));
    EXPECT_EQ(30, page->ModuleCombo().GetCount());
    for (int k = 1; k <= 8; ++k)
        balancetest::Set(e.m, "M13_Cell" + std::to_string(k), 3300);
    balancetest::Set(e.m, "M13_Temp1", 0xF6);
    balancetest::Set(e.m, "M13_CellBal1", 0x96);
    balancetest::SetText(e.m, "M13_S_vendor", "AB");
    balancetest::Set(e.m, "M13_BalanceHighLimit", 3650);
    balancetest::Set(e.m, "M13_BalanceLowLimit", 3100);
    balancetest::Set(e.m, "M13_S_2223", 77);
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    // Rows 0 to 7 are the cells, row 8 their sum and row 9 the first temperature. The sum is 8 x
    // 3300 = 26400.
    EXPECT_EQ("3300", ItemText(page->Table(), 0, 1));
    EXPECT_EQ("26400", ItemText(page->Table(), 8, 1));
    EXPECT_EQ("-50", ItemText(page->Table(), 9, 1));
    // All eight cells are equal, so the tie rule shows: the first equal cell is marked highest and
    // the last one lowest. Were both marks to land on one cell, one colour would hide the other.
    EXPECT_EQ(RGB(255, 0, 0), page->Table().CellBackColour(0, 1, false));   // cell 1 highest
    EXPECT_EQ(RGB(0, 255, 0), page->Table().CellBackColour(7, 1, false));   // cell 8 lowest
    EXPECT_EQ(RGB(255, 0, 0), page->Table().CellBackColour(8, 1, false));   // the highest total
    EXPECT_EQ(RGB(0, 255, 0), page->Table().CellBackColour(8, 30, false));  // the last lowest
    EXPECT_EQ("3300", Text(page->CellField(0)->m_hWnd));
    EXPECT_EQ("AB", Text(page->InfoField(5)->m_hWnd));
    EXPECT_EQ("3100", Text(page->InfoField(7)->m_hWnd));  // beside 均衡上限: the low-limit signal
    EXPECT_EQ("3650", Text(page->InfoField(8)->m_hWnd));
    EXPECT_EQ("77", Text(page->ParameterField(0)->m_hWnd));
    const CCustomerControls& lamps = page->Controls();
    // Lamp 0 is module 8C, whose signals were set above. Lamp 1 is 8D, which got no values, so its
    // communication lamp has to stay dark.
    EXPECT_TRUE(lamps.IndicatorOn(page->GridLamp(CCustomizeDlg_2_1::kGridCommunication, 0)->m_hWnd));
    EXPECT_TRUE(lamps.IndicatorOn(page->GridLamp(CCustomizeDlg_2_1::kGridInternal, 0)->m_hWnd));
    EXPECT_FALSE(lamps.IndicatorOn(page->GridLamp(CCustomizeDlg_2_1::kGridCommunication, 1)->m_hWnd));
}

TEST_F(Layout2Page, SendingWhileTheUpdateRunsIsRefusedAndBadBoxesSendNothing)
{
    // A new page is updating, so this first click is refused before any parameter field is looked
    // at.
    Click(IDC_CUS2_SEND);
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("请先停止更新显示数据后，再下发参数！", messages.Entries[0].text);
    EXPECT_EQ("提示", messages.Entries[0].caption);
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_8C"));

    Click(IDC_CUS2_STOP_UPDATE);
    EXPECT_EQ("开始更新", Caption(IDC_CUS2_STOP_UPDATE));
    // Every field gets a valid number first, so the field changed in the loop below is the only
    // possible reason for a refusal.
    for (int p = 0; p < kEparaParameters; ++p)
        page->ParameterField(p)->SetWindowText("1");
    // The three texts are a number with trailing letters, an empty field, and a number above
    // 65535, the largest 16-bit value.
    for (const char* bad : {"12abc", "", "70000"}) {
        page->ParameterField(1)->SetWindowText(bad);
        Click(IDC_CUS2_SEND);
        EXPECT_EQ(std::string("参数S_2324的值“") + bad + "”无效，参数未下发！", messages.Entries.back().text);
        EXPECT_EQ("提示", messages.Entries.back().caption);
        EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_8C"));
        // One bad field stops the whole send: neither the command byte nor the send switch is
        // touched, although the field before the bad one is valid.
        EXPECT_EQ(0u, balancetest::Get(e.m, "M13_C_EPARA参数"));
        EXPECT_EQ(0u, balancetest::Get(e.m, "M13_C_2324"));
    }
    // Typed values stay while the update is stopped.
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    EXPECT_EQ("70000", Text(page->ParameterField(1)->m_hWnd));
}

TEST_F(Layout2Page, AConfirmedSendEndsSilentlyAndAnUnconfirmedOneSays)
{
    Click(IDC_CUS2_STOP_UPDATE);
    // Each field gets a different number, 100 for the first, 101 for the next, so a value stored
    // under a neighbour's suffix could not pass the comparison with the reports set below.
    for (int p = 0; p < kEparaParameters; ++p)
        page->ParameterField(p)->SetWindowText(std::to_string(100 + p).c_str());
    Click(IDC_CUS2_SEND);
    EXPECT_EQ("参数设置中...", Caption(IDC_CUS2_SEND));
    EXPECT_EQ(100u, balancetest::Get(e.m, "M13_C_2223"));
    // The command byte holds 0x38 for as long as a send is under way and goes back to 0 when it
    // ends, so the tests use it to tell the two states apart.
    EXPECT_EQ(0x38u, balancetest::Get(e.m, "M13_C_EPARA参数"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "EPARA参数控制_8C"));
    // The module still reports zeros, so these two checks find a difference. A mismatch alone must
    // neither end the send nor raise a message.
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    const char* suffixes[] = {"2223", "2324", "2425", "2526", "2627", "2728", "2829", "2930", "3031", "3132", "3233", "3334", "3435", "35365"};
    for (int p = 0; p < kEparaParameters; ++p)
        balancetest::Set(e.m, std::string("M13_S_") + suffixes[p], 100 + p);
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);  // the third check matches
    EXPECT_EQ("参数下发", Caption(IDC_CUS2_SEND));
    // A confirmed send starts the display update again, and the button offers to stop it. A
    // further send therefore needs another click on stop first, as is done for 8D below.
    EXPECT_EQ("停止更新", Caption(IDC_CUS2_STOP_UPDATE));
    EXPECT_EQ(0u, balancetest::Get(e.m, "M13_C_EPARA参数"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_8C"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "下发控制使能开关_8C"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "EPARA参数状态_8C"));
    EXPECT_TRUE(messages.Entries.empty());

    // Module 8D never confirms: a combo change during the send does not move it.
    Choose(page->ModuleCombo(), 1);
    Click(IDC_CUS2_STOP_UPDATE);
    Click(IDC_CUS2_SEND);
    Choose(page->ModuleCombo(), 0);
    // Module 8D keeps reporting zeros while the fields still hold 100 and up, so no check can
    // match. Ten failed checks leave the send pending, and only the next one gives up.
    for (int i = 0; i < 10; ++i)
        Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    EXPECT_TRUE(messages.Entries.empty());
    EXPECT_EQ(0x38u, balancetest::Get(e.m, "M14_C_EPARA参数"));
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);  // the 11th check
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("参数下发失败：模组8D未确认下发的参数！", messages.Entries[0].text);
    EXPECT_EQ("提示", messages.Entries[0].caption);
    EXPECT_EQ(0u, balancetest::Get(e.m, "M14_C_EPARA参数"));
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_8D"));
    // The combo stood on 8C when the send of 8D gave up. The clean-up has to go by the module
    // stored with the send, not by the combo.
    EXPECT_EQ(0u, balancetest::Get(e.m, "M13_C_EPARA参数"));
}

TEST_F(Layout2Page, ASecondClickEndsTheFirstSendForItsModule)
{
    Choose(page->ModuleCombo(), 1);
    // This tick has to come before the stop: it fills the fields with valid numbers, and a send
    // with an empty field would be refused.
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);  // the fields show the reported parameters
    Click(IDC_CUS2_STOP_UPDATE);
    Click(IDC_CUS2_SEND);
    EXPECT_EQ(0x38u, balancetest::Get(e.m, "M14_C_EPARA参数"));
    Choose(page->ModuleCombo(), 0);
    // No timer tick lies between the two clicks, so the second click itself has to end the pending
    // send of 8D before it starts one for 8C.
    Click(IDC_CUS2_SEND);
    EXPECT_EQ(0u, balancetest::Get(e.m, "M14_C_EPARA参数"));  // the first send is off
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_8D"));
    EXPECT_EQ(0x38u, balancetest::Get(e.m, "M13_C_EPARA参数"));
    // The count of checks starts again with the new send, which therefore gets its full number of
    // tries.
    EXPECT_EQ(0, page->Send().Checks());
}

TEST_F(Layout2Page, BalancingBoxesAndTheSimulatedMaster)
{
    // The ids of the forced balancing boxes are consecutive from cell 1, so an offset of 2 means
    // cell 3.
    Toggle(IDC_CUS2_FORCED_BALANCE + 2);
    EXPECT_EQ(1u, balancetest::Get(e.m, "M13_C_Balance3"));
    EXPECT_EQ(0x4Eu, balancetest::Get(e.m, "M13_C_强制IO&Boot"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "均衡控制_8C"));
    Toggle(IDC_CUS2_PACK_OUTPUT);
    Toggle(IDC_CUS2_PACK_INPUT);  // input unticks output
    // The two pack boxes exclude each other and share one byte: input gives 1, output gives 2,
    // neither gives 0.
    EXPECT_EQ(1u, balancetest::Get(e.m, "Pack_Bal_Ctrl_8C"));
    EXPECT_EQ(BST_UNCHECKED, ((CButton*)page->GetDlgItem(IDC_CUS2_PACK_OUTPUT))->GetCheck());
    Toggle(IDC_CUS2_PACK_INPUT);
    EXPECT_EQ(0u, balancetest::Get(e.m, "Pack_Bal_Ctrl_8C"));
    Toggle(IDC_CUS2_PACK_OUTPUT);
    EXPECT_EQ(2u, balancetest::Get(e.m, "Pack_Bal_Ctrl_8C"));
    // Another module and back: the boxes show what was set for each.
    Choose(page->ModuleCombo(), 1);
    // The boxes are filled from what is kept for the chosen module on a refresh tick, so a check
    // right after the combo change would come too early.
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    EXPECT_EQ(BST_UNCHECKED, ((CButton*)page->GetDlgItem(IDC_CUS2_FORCED_BALANCE + 2))->GetCheck());
    Choose(page->ModuleCombo(), 0);
    Tick(page, CCustomizeDlg_2_1::kTimerRefresh);
    EXPECT_EQ(BST_CHECKED, ((CButton*)page->GetDlgItem(IDC_CUS2_FORCED_BALANCE + 2))->GetCheck());
    EXPECT_EQ(BST_CHECKED, ((CButton*)page->GetDlgItem(IDC_CUS2_PACK_OUTPUT))->GetCheck());

    // The simulated master starts switched on, so the first click switches it off. The caption
    // names what the next click will do, not the present state.
    Click(IDC_CUS2_SIMULATED_MASTER);
    EXPECT_EQ("开启模拟主控", Caption(IDC_CUS2_SIMULATED_MASTER));
    for (int t = 1; t <= 6; ++t)
        EXPECT_EQ(0, balancetest::SendEnable(e.m, "TESTSEND" + std::to_string(t))) << t;
    Click(IDC_CUS2_SIMULATED_MASTER);
    EXPECT_EQ("关闭模拟主控", Caption(IDC_CUS2_SIMULATED_MASTER));
    // Switching on again restores TESTSEND1 to 3 only. TESTSEND4, which carries the pack balancing
    // byte, stays off with 5 and 6 even though it was on before.
    for (int t = 1; t <= 6; ++t)
        EXPECT_EQ(t <= 3 ? 1 : 0, balancetest::SendEnable(e.m, "TESTSEND" + std::to_string(t))) << t;
}

}  // namespace
