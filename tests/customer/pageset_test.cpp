// The customer page sets through the real device window (CServerDlg) under Wine, from "toolbarpara.bin"
// files: which customer tabs each layout and page count gives, where they stand in the page order, their
// titles, the pages' pairing, keys and the alarm viewer of layout 6.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "pelloran/customer/customerpages.h"
#include "pelloran/customer/customizedlg_3_1.h"
#include "pelloran/customer/customizedlg_3_2.h"
#include "pelloran/customer/customizedlg_6_1.h"
#include "pelloran/customer/layout3names.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/toolbarpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/shelldialogs/dialogdriver.h"

using namespace dwtest;

namespace {

// The window's stand-in pages (dwtest::TestPages) with the real customer pages.
class CustomerWindowPages : public TestPages {
public:
    explicit CustomerWindowPages(Log* log) : TestPages(log) {}
    ~CustomerWindowPages() override { Customer.reset(); }
    // The base call is for the log alone: its result is dropped, and the window gets the page that
    // Customer makes. The alarm callback goes to the device window's own OnQueryAlarm, so a click
    // on the page reaches the window's viewer.
    CWnd* CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab) override
    {
        TestPages::CreateCustomerPage(setup, tab);  // the call recorded
        // Copied to a local so that the callback holds the window's pointer itself and does not
        // reach it through this object.
        IDeviceWindow* window = Window;
        return Customer->Create(setup.Layout, setup.Index, setup.Title, window->Engine(), window->SystemFolder().c_str(),
                                tab, [window]() { window->OnQueryAlarm(); });
    }
    std::unique_ptr<CCustomerPages> Customer{new CCustomerPages};
};

// Tool settings with raw titles (the device window reads 20 bytes per title, with or without a NUL).
void WriteSettings(uint8_t layout, uint8_t pages, const uint8_t order[5], const char* titles[5] = nullptr)
{
    // The titles take bytes 5 to 104, five of 20 bytes, and the page order bytes 106 to 110. What
    // is not set stays zero, so a short title is padded with NULs.
    uint8_t data[ToolbarParaRecord::kSize] = {};
    data[0] = 0xFF;
    data[1] = 0x1F;
    data[2] = 0;
    data[3] = layout;
    data[4] = pages;
    for (int k = 0; k < 5; ++k) {
        const char* title = titles && titles[k] ? titles[k] : nullptr;
        // Lives outside the if, so that the text still exists when memcpy reads it through title.
        std::string fallback = "C" + std::to_string(k);
        if (!title)
            title = fallback.c_str();
        // Copies at most 20 bytes and adds no NUL, so a title of exactly 20 bytes runs straight
        // into the next one.
        memcpy(data + 5 + 20 * k, title, strnlen(title, 20));
    }
    memcpy(data + 106, order, 5);
    FILE* f = fopen("toolbarpara.bin", "wb");
    fwrite(data, 1, sizeof data, f);
    fclose(f);
}

// With this order the customer tabs stand before the channel tabs, C0 ahead of T0.
const uint8_t kCustomerFirst[5] = {0, 1, 2, 3, 4};

// A test calls WriteSettings and then Open, since the window takes layout, page count, titles and
// order from that file. TearDown runs before the fields are destroyed, so a window left by a
// failed assert is deleted while the folder and the log still exist.
class CustomerPageSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindowApp();
        WriteGbk(work.SystemFile("Main.txt"), Config());
        WriteGbk(work.File("password.bin"), "");
        // The pages' pictures, relative to the working folder as in the program.
        std::filesystem::copy(ProgramFolder() + "/res", work.File("res"), std::filesystem::copy_options::recursive);
        // This global outlives the pages: the pairing test leaves 9 in it, and the next test must
        // not start from that.
        theLayout3Names.SelectedBox = 0;
    }
    void TearDown() override
    {
        if (window && ::IsWindow(window->m_hWnd))
            delete window;
    }
    // Takes the folder from the program's own path and not from the current folder, so the copy
    // finds res wherever the test runs.
    static std::string ProgramFolder()
    {
        char path[MAX_PATH];
        ::GetModuleFileNameA(NULL, path, MAX_PATH);
        std::string dir = path;
        return dir.substr(0, dir.find_last_of('\\'));
    }
    // Two tabs of channels, the names layout 6 reads.
    static std::string Config()
    {
        // MainConfig(2) supplies the tabs T0 and T1; the group added here brings the voltage,
        // alarm and clock signals. The alarm test looks up 电池报警3 and uses the index directly, so
        // that name has to stay in the list.
        std::string text = MainConfig(2);
        text += ";CH,电池组信息,1840F4XX,1,1800F4XX,RECV,1000,E,L,0,1,5,ENABLE,\n";
        for (const char* n : {"总压", "电池报警1", "电池报警2", "电池报警3", "AbsoluteTime"})
            text += std::string("@") + n + ",DEC,     ,32,UINT32,1,0,0,TRUE,,\n";
        text += "@end\n";
        return text;
    }
    // Overwrites both pointers, so a test that opens a second window has to delete the first one
    // before.
    CServerDlg* Open()
    {
        pages = new CustomerWindowPages(&log);
        window = OpenWindow(pages);
        return window;
    }
    std::vector<std::string> Labels() { return TabLabels(window); }

    WorkFolder work;
    os::RecordingSink messages;
    TestPages::Log log;
    CustomerWindowPages* pages = nullptr;
    CServerDlg* window = nullptr;
};

TEST_F(CustomerPageSets, LayoutZeroOrNoPagesGivesNoCustomerTab)
{
    // One zero is enough: layout 0 with two pages and layout 3 with none both leave just T0 and
    // T1.
    for (auto [layout, count] : {std::pair<int, int>{0, 2}, {3, 0}}) {
        WriteSettings((uint8_t)layout, (uint8_t)count, kCustomerFirst);
        ASSERT_TRUE(Open());
        EXPECT_EQ(0u, pages->Customer->Count());
        EXPECT_EQ(0, window->CustomerPageCount());
        EXPECT_EQ((std::vector<std::string>{"T0", "T1"}), Labels());
        EXPECT_EQ(0, VisibleSlot(window));
        // Deleted and cleared inside the loop, so that the next round reads its settings into a
        // new window and TearDown does not delete this one again.
        delete window;
        window = nullptr;
    }
}

TEST_F(CustomerPageSets, LayoutThreeWithOnePageHasNoPartner)
{
    WriteSettings(3, 1, kCustomerFirst);
    ASSERT_TRUE(Open());
    EXPECT_EQ((std::vector<std::string>{"C0", "T0", "T1"}), Labels());
    auto* one = dynamic_cast<CCustomizeDlg_3_1*>(window->SlotWindow(0));
    ASSERT_NE(nullptr, one);
    // A layout 3 set of one page leaves the partner null, so the first page cannot count on having
    // one.
    EXPECT_EQ(nullptr, one->Partner());
    EXPECT_EQ(0, VisibleSlot(window));
    EXPECT_EQ(window->Engine(), one->Engine());
    EXPECT_STREQ("./Systems/Test", one->Folder());
}

TEST_F(CustomerPageSets, LayoutThreeWithTwoPagesPairsThemOnOnePicture)
{
    WriteSettings(3, 2, kCustomerFirst);
    ASSERT_TRUE(Open());
    EXPECT_EQ((std::vector<std::string>{"C0", "C1", "T0", "T1"}), Labels());
    auto* one = dynamic_cast<CCustomizeDlg_3_1*>(window->SlotWindow(0));
    auto* two = dynamic_cast<CCustomizeDlg_3_2*>(window->SlotWindow(1));
    ASSERT_TRUE(one && two);
    // The link runs both ways and both pages name the same picture, which the second one has
    // loaded while still hidden.
    EXPECT_EQ(two, one->Partner());
    EXPECT_EQ(one, two->Partner());
    EXPECT_STREQ(one->PictureName(), two->PictureName());
    EXPECT_TRUE(two->PictureLoaded());
    EXPECT_FALSE(two->IsWindowVisible());
    // A box chosen on either page is followed by the other.
    SelectTab(window, 1);
    EXPECT_EQ(1, VisibleSlot(window));
    // SetCurSel sends no notification, so the command is given to the page by hand. 4 travels from
    // the second page to the first and 9 the other way, so a link that works in one direction
    // fails one of the checks.
    two->BoxCombo().SetCurSel(4);
    two->SendMessage(WM_COMMAND, MAKEWPARAM(two->BoxCombo().GetDlgCtrlID(), CBN_SELCHANGE), (LPARAM)two->BoxCombo().m_hWnd);
    EXPECT_EQ(4, one->BoxCombo().GetCurSel());
    SelectTab(window, 0);
    one->BoxCombo().SetCurSel(9);
    one->SendMessage(WM_COMMAND, MAKEWPARAM(one->BoxCombo().GetDlgCtrlID(), CBN_SELCHANGE), (LPARAM)one->BoxCombo().m_hWnd);
    EXPECT_EQ(9, two->BoxCombo().GetCurSel());
    EXPECT_EQ(9u, theLayout3Names.SelectedBox);
    // The pages fill the tab's page rectangle.
    CRect page, tab;
    // Both rectangles are compared in screen coordinates, which is what GetWindowRect gives. The
    // page leaves one pixel free on the left and right and 25 at the top for the labels.
    one->GetWindowRect(&page);
    window->TabControl().GetClientRect(&tab);
    window->TabControl().ClientToScreen(&tab);
    EXPECT_EQ(CRect(tab.left + 1, tab.top + 25, tab.right - 1, tab.bottom), page);
}

TEST_F(CustomerPageSets, LayoutFiveWithFivePagesHasOneTab)
{
    // Five pages are asked for and one comes: the count in the file is an upper limit, and a
    // layout with fewer pages gets no empty tabs.
    WriteSettings(5, 5, kCustomerFirst);
    ASSERT_TRUE(Open());
    EXPECT_EQ((std::vector<std::string>{"C0", "T0", "T1"}), Labels());
    EXPECT_EQ(1u, pages->Customer->Count());
}

TEST_F(CustomerPageSets, CustomerTabsInTheMiddleOfThePageOrderAreNotShownFirst)
{
    // This order puts the customer pages after the channel tabs, so C0 lands in slot 2. Slot 0 is
    // the one shown at the start, here a channel tab and in the tests above a customer page.
    const uint8_t order[5] = {4, 0, 2, 1, 3};
    WriteSettings(3, 2, order);
    ASSERT_TRUE(Open());
    EXPECT_EQ((std::vector<std::string>{"T0", "T1", "C0", "C1"}), Labels());
    EXPECT_EQ(0, VisibleSlot(window));
    EXPECT_FALSE(window->SlotWindow(2)->IsWindowVisible());
    SelectTab(window, 2);
    EXPECT_EQ(2, VisibleSlot(window));
    EXPECT_NE(nullptr, dynamic_cast<CCustomizeDlg_3_1*>(window->SlotWindow(2)));
}

TEST_F(CustomerPageSets, ATwentyByteTitleWithoutItsEndIsTheTabsWholeText)
{
    // The titles stand next to each other in the file with nothing between them, so a reader that
    // looked for a NUL would run the first into the second. The second has ten characters of two
    // GBK bytes each, so the limit of 20 counts bytes.
    const char* titles[5] = {"ABCDEFGHIJKLMNOPQRST", "高压盒统计第二页页码"};  // 20 bytes each, no NUL
    WriteSettings(3, 2, kCustomerFirst, titles);
    ASSERT_TRUE(Open());
    std::vector<std::string> labels = Labels();
    // The labels are indexed below, so a shorter list has to end the test here.
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRST", labels[0]);
    EXPECT_EQ("高压盒统计第二页页码", labels[1]);
    EXPECT_EQ("高压盒统计第二页页码", dynamic_cast<CCustomerPage*>(window->SlotWindow(1))->Title());
    EXPECT_EQ("", dynamic_cast<CCustomerPage*>(window->SlotWindow(0))->Title());  // paired with an empty title
}

TEST_F(CustomerPageSets, EnterEscapeAndSpaceOnACustomerPageDoNothing)
{
    WriteSettings(6, 1, kCustomerFirst);
    ASSERT_TRUE(Open());
    auto* page = dynamic_cast<CCustomizeDlg_6_1*>(window->SlotWindow(0));
    ASSERT_NE(nullptr, page);
    HWND button = page->AlarmButton().m_hWnd;
    for (WPARAM key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
        // The key is addressed to the alarm button itself, where Space would normally press it,
        // while Enter and Escape would by default end a dialog. A true result means that the key
        // was taken before it could be dispatched.
        MSG msg = {button, WM_KEYDOWN, key, 1};
        EXPECT_TRUE(CWnd::WalkPreTranslateTree(&msg)) << key;
        // Gives a queued close or a viewer the chance to appear before the checks; without it they
        // could pass too early.
        Pump(30);
        EXPECT_TRUE(::IsWindow(window->m_hWnd));
        EXPECT_TRUE(window->IsWindowVisible());
    }
    EXPECT_TRUE(dialogtest::FindTitle("报警信息") == NULL);
}

TEST_F(CustomerPageSets, TheLayoutSixAlarmOpensTheWindowsAlarmViewerOnlyWhileAWordIsSet)
{
    for (bool english : {false, true}) {
        // Set before Open, so that the window and its viewer are made in the language whose title
        // is looked for.
        GlobalPara().EnglishDisplay = english ? 1 : 0;
        WriteSettings(6, 1, kCustomerFirst);
        ASSERT_TRUE(Open());
        auto* page = dynamic_cast<CCustomizeDlg_6_1*>(window->SlotWindow(0));
        ASSERT_NE(nullptr, page);
        const char* title = english ? "Alarm Information" : "报警信息";
        // No alarm word is set yet, so this click has to open nothing; a viewer found later is
        // then known to come from word 3.
        page->SendMessage(WM_TIMER, CCustomizeDlg_6_1::kTimerStatus);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(576, BN_CLICKED), (LPARAM)page->AlarmButton().m_hWnd);
        Pump(50);
        EXPECT_TRUE(dialogtest::FindTitle(title) == NULL);
        CChannelManager* engine = window->Engine();
        // Just the top bit is set. Read as a signed number this is negative, so a test for greater
        // than zero on a signed value would miss it.
        engine->signals[engine->FindSignal("电池报警3")].value = 0x80000000;
        page->SendMessage(WM_TIMER, CCustomizeDlg_6_1::kTimerStatus);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(576, BN_CLICKED), (LPARAM)page->AlarmButton().m_hWnd);
        Pump(50);
        EXPECT_TRUE(dialogtest::FindTitle(title) != NULL) << title;
        delete window;
        window = nullptr;
        // Runs the messages left behind by the deleted window before the next round opens another.
        Pump(50);
    }
}

}  // namespace
