// Layout 1 under Wine: the module page refreshed by its timer and the fixed status board.
#include <gtest/gtest.h>

#include "pelloran/customer/customizedlg_1_1.h"
#include "pelloran/customer/customizedlg_1_2.h"
#include "tests/customer/customertestutil.h"
#include "tests/customer/pagehost.h"

using namespace customertest;

namespace {

// Runs two customer pages against an in-memory signal table: specs become a configuration, SetRaw
// plants raw values, and PageHost creates the page that reads them. On the module page the order
// is set, Tick, then read the text, because neither a new raw value nor a new combo choice shows
// before the refresh timer has run. The status board gets no tick; its child windows are counted
// and its edits and lamps must stay blank although the table holds values.
std::vector<SignalSpec> ModuleSignals(int module)
{
    const std::string m = std::to_string(module) + "#";
    std::vector<SignalSpec> specs;
    // Cell 1 is declared 32 bits wide and the others 16, so cell 1 can hold a raw value above
    // 65535 and show how the page narrows it.
    for (int k = 1; k <= 8; ++k)
        specs.push_back({"电池" + std::to_string(k) + " " + m, k == 1 ? "UINT32" : "UINT16", k == 1 ? 32 : 16});
    for (const char* n : {"模组电压 ", "平均电压 "})
        specs.push_back({n + m, "UINT16", 16});
    for (const char* n : {"温度1 ", "均衡状态1 ", "均衡状态2 ", "均衡状态3 "})
        specs.push_back({n + m, "UINT8", 8});
    return specs;
}

TEST(Layout1Page, TheTimerFillsTableLampsAndTheChosenModulesPanels)
{
    std::vector<SignalSpec> specs = ModuleSignals(5);
    // Only modules 5 and 26 are configured. The names of all other modules are absent from the
    // table, which is what the checks for "0" rely on.
    for (const SignalSpec& s : ModuleSignals(26))
        specs.push_back(s);
    enginetest::Engine e(ConfigOf(specs));
    // The page shows the low 16 bits of a cell: 70000 - 65536 = 4464.
    SetRaw(e.m, "电池1 5#", 70000);
    SetRaw(e.m, "电池2 5#", 3310);
    SetRaw(e.m, "平均电压 5#", 3300);
    SetRaw(e.m, "模组电压 5#", 26480);
    // The signal is declared unsigned, but the page shows it as a signed byte: 0xF6 is 246, and
    // 246 - 256 = -10.
    SetRaw(e.m, "温度1 5#", 0xF6);
    SetRaw(e.m, "均衡状态1 5#", 1);
    SetRaw(e.m, "均衡状态3 5#", 3);
    SetRaw(e.m, "均衡状态2 26#", 1);

    PageHost host;
    auto* page = host.Add<CCustomizeDlg_1_1>(1, 0, &e.m);
    ASSERT_NE(nullptr, page);
    // Until the first refresh the value cells and fields are empty.
    EXPECT_EQ("", ItemText(page->Table(), 0, 5));
    EXPECT_EQ("", Text(page->CellField(0)->m_hWnd));
    EXPECT_EQ("Cell 1", ItemText(page->Table(), 0, 0));
    EXPECT_EQ("模组温度", ItemText(page->Table(), 9, 0));
    // One label column plus modules 1 to 26, so a module's number is also its column index.
    EXPECT_EQ(27, Header_GetItemCount(ListView_GetHeader(page->Table().m_hWnd)));

    Tick(page, CCustomizeDlg_1_1::kTimerRefresh);
    EXPECT_EQ("4464", ItemText(page->Table(), 0, 5));
    EXPECT_EQ("3310", ItemText(page->Table(), 1, 5));
    EXPECT_EQ("26480", ItemText(page->Table(), 8, 5));
    EXPECT_EQ("-10", ItemText(page->Table(), 9, 5));
    EXPECT_EQ("0", ItemText(page->Table(), 0, 1));
    const CCustomerControls& lamps = page->Controls();
    // Lamp indices are zero-based: 4 is module 5 and 25 is module 26. The internal lamp lights for
    // a raw 3, so a value other than 1 also counts as on.
    EXPECT_TRUE(lamps.IndicatorOn(page->GridLamp(CCustomizeDlg_1_1::kGridInput, 4)->m_hWnd));
    EXPECT_FALSE(lamps.IndicatorOn(page->GridLamp(CCustomizeDlg_1_1::kGridOutput, 4)->m_hWnd));
    EXPECT_TRUE(lamps.IndicatorOn(page->GridLamp(CCustomizeDlg_1_1::kGridInternal, 4)->m_hWnd));
    EXPECT_FALSE(lamps.IndicatorOn(page->GridLamp(CCustomizeDlg_1_1::kGridCommunication, 4)->m_hWnd));
    EXPECT_TRUE(lamps.IndicatorOn(page->GridLamp(CCustomizeDlg_1_1::kGridOutput, 25)->m_hWnd));
    // Module 1 is chosen: its panels show zeros.
    EXPECT_EQ("0", Text(page->AverageField()->m_hWnd));
    EXPECT_EQ("0", Text(page->CellField(0)->m_hWnd));

    // Module 5 chosen: the panels follow at the next tick, not before.
    page->ModuleCombo().SetCurSel(4);
    // SetCurSel sends the parent no selection-change notification, so the old module stays on the
    // panels until the timer reads the combo again.
    EXPECT_EQ("0", Text(page->AverageField()->m_hWnd));
    Tick(page, CCustomizeDlg_1_1::kTimerRefresh);
    EXPECT_EQ("3300", Text(page->AverageField()->m_hWnd));
    EXPECT_EQ("4464", Text(page->CellField(0)->m_hWnd));
    EXPECT_EQ("-1164", Text(page->DeviationField(0)->m_hWnd));  // 3300 − 4464
    EXPECT_EQ("-10", Text(page->DeviationField(1)->m_hWnd));
    // Cell 3 of module 5 was given no value and reads as 0, so the deviation is the whole average:
    // 3300 - 0.
    EXPECT_EQ("3300", Text(page->DeviationField(2)->m_hWnd));
    EXPECT_TRUE(lamps.IndicatorOn(page->DetailLamp(1)->m_hWnd));
    EXPECT_FALSE(lamps.IndicatorOn(page->DetailLamp(2)->m_hWnd));
    EXPECT_FALSE(lamps.IndicatorOn(page->DetailLamp(0)->m_hWnd));  // no signal feeds communication

    // A raw value changed in the table shows at the next tick.
    SetRaw(e.m, "电池2 5#", 3350);
    Tick(page, CCustomizeDlg_1_1::kTimerRefresh);
    EXPECT_EQ("3350", ItemText(page->Table(), 1, 5));
    // The deviation is recomputed with the cell: 3300 - 3350 = -50.
    EXPECT_EQ("-50", Text(page->DeviationField(1)->m_hWnd));
}

TEST(Layout1Page, ACheckBoxOnlyTogglesItsTick)
{
    enginetest::Engine e(ConfigOf(ModuleSignals(1)));
    PageHost host;
    auto* page = host.Add<CCustomizeDlg_1_1>(1, 0, &e.m);
    ASSERT_NE(nullptr, page);
    // The balance-input check box of the detail panel stands at (105, 110).
    HWND box = ::ChildWindowFromPoint(page->m_hWnd, POINT{110, 115});
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(box, BM_GETCHECK, 0, 0));
    ::SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(box, BM_GETCHECK, 0, 0));
    // Sampled after the click, so the comparison spans one refresh, which must leave both the
    // signal and the tick mark as they are.
    const uint32_t before = e.m.signals[0].value;
    Tick(page, CCustomizeDlg_1_1::kTimerRefresh);
    EXPECT_EQ(before, e.m.signals[0].value);
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(box, BM_GETCHECK, 0, 0));
}

// Walks the direct children only and compares class names without regard to case. Every bit of
// style must be present in the window's style; the default 0 therefore matches each window of the
// class.
int CountChildren(HWND parent, const char* cls, DWORD style = 0)
{
    int n = 0;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        char name[32] = "";
        ::GetClassNameA(c, name, sizeof name);
        if (lstrcmpiA(name, cls) == 0 && ((DWORD)::GetWindowLongA(c, GWL_STYLE) & style) == style)
            ++n;
    }
    return n;
}

TEST(Layout1Page, TheStatusBoardShowsNothingWhateverTheTableHolds)
{
    enginetest::Engine e(ConfigOf({{"计算电压", "UINT16", 16}, {"硬件故障", "UINT8", 8}}));
    SetRaw(e.m, "计算电压", 5000);
    SetRaw(e.m, "硬件故障", 1);
    PageHost host;
    auto* page = host.Add<CCustomizeDlg_1_2>(1, 1, &e.m);
    ASSERT_NE(nullptr, page);
    Pump();
    EXPECT_EQ(46, CountChildren(page->m_hWnd, "Static"));
    EXPECT_EQ(18, CountChildren(page->m_hWnd, "Edit"));
    EXPECT_EQ(34, CountChildren(page->m_hWnd, "Button"));  // 28 lamps and 6 check boxes
    EXPECT_EQ(6, CountChildren(page->m_hWnd, "Button", BS_AUTOCHECKBOX));
    // Statics are passed over because they carry the labels; the edits must be empty and the
    // buttons must not be lit.
    for (HWND c = ::GetWindow(page->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        char name[32] = "";
        ::GetClassNameA(c, name, sizeof name);
        if (lstrcmpiA(name, "Edit") == 0)
            EXPECT_EQ("", Text(c));
        else if (lstrcmpiA(name, "Button") == 0)
            EXPECT_FALSE(page->Controls().IndicatorOn(c));
    }
    // This label has the same name as the signal holding 5000, so the board names the quantity
    // without showing its value.
    HWND first = ::ChildWindowFromPoint(page->m_hWnd, POINT{40, 45});
    EXPECT_EQ("计算电压", Text(first));
}

}  // namespace
