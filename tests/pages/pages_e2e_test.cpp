// The standard pages inside the real device window against devsim (pages.scn, started by the virtual-bus
// script): frames from devsim through the CAN source and the launcher's frame road into the window, the
// pages' writes back as frames that devsim logs. A TAB edit sends the typed raw values and keeps the rest,
// unticking stops the channel; the RTC set; parameter buttons with and without the device's echo; the
// control page's sets (enable value, success, failure at the sixteenth second, the detection that times
// out, one set ending another) with their "Info.log" entries; a tab display Save shown by the next window.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/serverdlg.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/pages/infolog.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/pageresource.h"
#include "pelloran/pages/serverviewtab1.h"
#include "pelloran/pages/serverviewtab2.h"
#include "pelloran/pages/serverviewtab3.h"
#include "pelloran/pages/standardpages.h"
#include "pelloran/pages/tabconfigdlg.h"
#include "pelloran/pages/tabconfigview.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/sources/launcherharness.h"
#include "tests/vbus/vbusclient.h"

using namespace dwtest;
namespace fs = std::filesystem;

// Static, so it exists before main(), which gives it the module handle and show mode before any
// window is opened.
static CPelloranApp g_app;

namespace {

const char kSystem[] = "Systems\\DemoPack\\MainConfig.txt";
const uint8_t kTabsFirst[5] = {4, 1, 2, 3, 0};  // TAB pages, main page, control pages, display pages

// Binary mode keeps the CR LF pairs that the tests compare. A file that cannot be opened gives an
// empty string.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// devsim's frame log (UTF-8) in the program's code page, as the test's texts are.
std::string LogText()
{
    // A null pointer must not reach std::string, so an unset VBUS_LOG becomes an empty path and
    // then an empty log.
    const std::string utf8 = FileText(getenv("VBUS_LOG") ? getenv("VBUS_LOG") : "");
    if (utf8.empty())
        return utf8;
    // UTF-8 text never needs more UTF-16 units than it has bytes, so its size is room enough;
    // resize() then cuts to the count that was written. The early return above keeps &wide[0] from
    // being taken on empty text.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize((size_t)::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &wide[0], (int)wide.size()));
    // Code page 936 takes at most two bytes for a UTF-16 unit, so ten units need no more than 20
    // bytes.
    std::string gbk(wide.size() * 2 + 1, '\0');
    gbk.resize((size_t)::WideCharToMultiByte(936, 0, wide.data(), (int)wide.size(), &gbk[0], (int)gbk.size(), NULL, NULL));
    return gbk;
}

// devsim's "EV write" lines of a channel from line `from` on.
std::vector<std::string> Writes(const std::string& channel, size_t from = 0)
{
    // The whole log is read again at each call, so a polling loop sees new lines. The blanks
    // around the channel name make the match exact: 参数设置 does not find the writes of 均衡参数设置. What
    // stands before "EV write" is cut off, which lets tests compare whole lines.
    std::vector<std::string> lines;
    std::istringstream log(LogText());
    std::string line;
    for (size_t n = 0; std::getline(log, line); ++n)
        if (n >= from && line.find(" EV write " + channel + " ") != std::string::npos)
            lines.push_back(line.substr(line.find("EV write")));
    return lines;
}

// Counts line ends, so the result fits the `from` of Writes(). With three complete lines and a
// fourth half written it returns 3, and the fourth, whose index is 3, still counts as new.
size_t LogLines()
{
    const std::string log = LogText();
    return (size_t)std::count(log.begin(), log.end(), '\n');
}

// The window, the pages and the launcher harness are new for each test, but devsim and its log run
// on through all of them. A test can therefore meet device values and log lines that an earlier
// one left, and the order of the tests matters.
class PagesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object outlives the tests, so rights, page locks and global parameters
        // are put back to a known state before a window reads them.
        CPelloranApp& app = PelloranApp();
        app.Rights = UserRights::All();
        app.PageUnlock = PageUnlockTable();
        GlobalPara() = GlobalParaRecord();
        // The tests rewrite some of these files, so they work on copies and the demo folder stays
        // as it is.
        const fs::path demo = fs::path(PAGES_DEMO) / "Systems" / "DemoPack";
        fs::create_directories("Systems/DemoPack");
        for (const auto& f : fs::directory_iterator(demo))
            fs::copy_file(f.path(), fs::path("Systems/DemoPack") / f.path().filename(),
                          fs::copy_options::overwrite_existing);
        // One button for each outcome: devsim reports the over-voltage threshold back, but not the
        // charge current limit.
        WriteGbk("Systems/DemoPack/ButtonConfig.txt",
                 "@按钮,主界面,20-548-100-28,130-548-80-28,过压阈值,单体过压阈值设置,参数设置,单体过压阈值,参数读取,4,,,,\n"
                 "@按钮,主界面,20-582-100-28,130-582-80-28,过流阈值,充电过流阈值设置,参数设置,充电过流阈值,参数读取,2,,,,\n");
        // Both groups write the same data channel through the same enable signal. Group 0 has
        // three items, the enable value 90 and a question; group 1 has one item, 51 and no
        // question. The boxes are numbered on across the groups, so group 1's box is
        // IDC_CONTROL_VALUE0 + 3.
        WriteGbk("Systems/DemoPack/ControlConfig_1.txt",
                 ";TN,均衡参数,\n"
                 ";GP,均衡参数,均衡参数设置,3,写使能,写使能开关,90,80,确认设置均衡参数？\\r\\n开启电压-压差-温度,\n"
                 "@开启电压,均衡参数设置,均衡开启电压设置,3.400,均衡开启电压,\n"
                 "@压差,均衡参数设置,均衡压差设置,0.030,均衡压差,\n"
                 "@温度上限,均衡参数设置,均衡温度上限设置,55,均衡温度上限,\n"
                 "@end\n"
                 ";GP,均衡参数(未使能),均衡参数设置,1,写使能,写使能开关,51,80,,\n"
                 "@开启电压,均衡参数设置,均衡开启电压设置,3.400,均衡开启电压,\n"
                 "@end\n");
        WriteGbk("Systems/DemoPack/connectChannl.txt", "@均衡参数设置,均衡参数读取,DISABLE,\n@参数设置,参数读取,DISABLE,\n");
        // Hexadecimal masks: 3F shows the six tabs, and from the third field on there is one mask
        // per tab for its lists, FF showing them all.
        WriteGbk("Systems/DemoPack/TabPageControl.txt", "@显示位控制:3F,0,FF,FF,FF,FF,FF,FF,");
        WriteToolSettings(0x1FFF, 0, kTabsFirst);
        WriteGbk("password.bin", "");
        CInfoLog::SetFolders({"SaveData/"});
        LoadTabTable();
        ASSERT_TRUE(harness.StartCan(0, 1, 0, 0));
    }
    void TearDown() override
    {
        // Stopped first, so that no further frames come in while the rest is taken down.
        harness.StopCan();
        CInfoLog::SetFolders({});
    }
    // What the launcher does before it opens a device window.
    void LoadTabTable()
    {
        // A test that saves a new display configuration has to call this again before Open(), as
        // the table keeps what was loaded in SetUp().
        TabDisplayTable& table = PelloranApp().TabDisplay;
        table.tabCount = GetTabCount("Systems/DemoPack/MainConfig.txt");
        table.LoadTabConfig("Systems/DemoPack/MainConfig.txt");
        table.LoadDisplayBitConfig("Systems/DemoPack/TabPageControl.txt");
    }
    // Path, address, save settings and pages are handed over before Create(), and the window joins
    // the frame road after it, so frames reach a window that exists. Returns null when creation
    // fails. `pages` then points to the pages of the window opened last.
    CServerDlg* Open(int row = 0)
    {
        CServerDlg* window = new CServerDlg(NULL);
        window->SetSystemPath(kSystem);
        window->SetInstanceNumber((uint32_t)(20 + row));
        window->SetAddress(1);
        window->SetAutoSavePeriod(0);
        window->SetSaveMode(0);
        pages = new CStandardPages;
        window->SetPages(pages);
        if (!window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow())) {
            delete window;
            return nullptr;
        }
        window->SetWindowText("Server_1_14");
        window->ShowWindow(SW_SHOW);
        harness.Road.AttachWindow(row, window);
        return window;
    }
    template <typename F>
    bool Run(F done, DWORD ms)
    {
        // Frames and window messages are handled on this thread, so a test has to wait by pumping.
        // Returns as soon as `done` holds, or when the time is up.
        return PumpRoadUntil(harness.Road, done, ms);
    }
    void Wait(DWORD ms)
    {
        // The condition is false throughout, so the full time passes while frames and timers keep
        // working; a plain Sleep() would hold them up.
        Run([] { return false; }, ms);
    }
    double Value(CServerDlg* w, const char* name)
    {
        // Stays at -1 if GetDouble() sets nothing, which fails the "greater than" conditions the
        // tests wait for.
        double v = -1;
        theCommonFunc.GetDouble(w->Engine(), name, v);
        return v;
    }
    bool Told(const std::string& text)
    {
        // Compares the full text with everything recorded so far, so a text from an earlier step
        // also counts. A test that expects the same message twice has to clear the entries in
        // between.
        for (const auto& m : pageMessages.Entries)
            if (m.text == text)
                return true;
        for (const auto& m : messages.Messages())
            if (m.text == text)
                return true;
        return false;
    }
    // Every message so far (for a failure's report).
    std::string Said()
    {
        std::string all;
        for (const auto& m : pageMessages.Entries)
            all += m.text + " | ";
        for (const auto& m : messages.Messages())
            all += m.text + " | ";
        return all;
    }
    CServerViewTab1* TabPage(int tab)
    {
        // Searched by tab number because hidden tabs shift the positions: with tab 1 hidden, tab 5
        // is found at k = 4. The list ends at the first null.
        for (int k = 0; pages->TabPage(k); ++k)
            if (pages->TabPage(k)->Tab() == tab)
                return pages->TabPage(k);
        return nullptr;
    }

    // Declared first and so destroyed last, after the members below that use files in it.
    WorkFolder work;
    os::RecordingSink messages;
    PageMessage::Recorder pageMessages{PageMessage::ANSWER_YES};
    CLauncherHarness harness;
    DevsimLine devsim;
    CStandardPages* pages = nullptr;
};

TEST_F(PagesEndToEnd, ATabEditSendsTheTypedValueKeepsTheRestAndUntickingStopsTheChannel)
{
    CServerDlg* w = Open();
    ASSERT_TRUE(w);
    CServerViewTab1* page = TabPage(5);
    ASSERT_TRUE(page);
    // Waits until the device's own values have arrived, since the frame checked below must carry
    // the two untouched signals along with the typed one.
    ASSERT_TRUE(Run([&] { return Value(w, "单体过压阈值") > 3.6; }, 5000));
    // The command toggles: the first one opens the editing, the second closes it and puts the
    // typed texts and ticks into effect.
    w->SendMessage(WM_COMMAND, ID_TOOL_START_EDITING);
    page->List(2).SetItemText(0, 1, "3.700");  // 参数设置, 单体过压阈值设置
    page->Check(2).SetCheck(BST_CHECKED);
    w->SendMessage(WM_COMMAND, ID_TOOL_START_EDITING);
    ASSERT_TRUE(Run([&] { return !Writes("参数设置").empty(); }, 3000));
    // The typed 3.700 goes out as raw 3700, while 2800 and 1500 are the values kept. Index 0 is
    // the first such write in the whole log, so this test has to run before others that write
    // 参数设置.
    EXPECT_EQ("EV write 参数设置 单体过压阈值设置=3700 单体欠压阈值设置=2800 充电过流阈值设置=1500",
              Writes("参数设置")[0]);
    // Unticked: the channel stops.
    w->SendMessage(WM_COMMAND, ID_TOOL_START_EDITING);
    page->Check(2).SetCheck(BST_UNCHECKED);
    w->SendMessage(WM_COMMAND, ID_TOOL_START_EDITING);
    // Gives frames still on their way time to be logged before the mark is taken. After that, a
    // whole second without a write shows that the channel has stopped.
    Wait(400);
    const size_t after = LogLines();
    Wait(1000);
    EXPECT_TRUE(Writes("参数设置", after).empty());
}

TEST_F(PagesEndToEnd, TheRtcSetWritesTheComputersTimeAndEndsWhenTheDeviceFollows)
{
    CServerDlg* w = Open();
    ASSERT_TRUE(w);
    CServerViewTab2* main = pages->MainPage();
    ASSERT_TRUE(main);
    const uint32_t now = (uint32_t)time(nullptr);
    main->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_SET_RTC, BN_CLICKED), 0);
    ASSERT_TRUE(Run([&] { return !Writes("RTC设置").empty(); }, 3000));
    const std::string write = Writes("RTC设置")[0];
    const uint32_t sent = (uint32_t)strtoul(write.substr(write.find('=') + 1).c_str(), nullptr, 10);
    // Unsigned, so this checks both sides: a time after `now` passes up to 3 seconds, and one
    // second before it would wrap to 4294967295 and fail.
    EXPECT_LE(sent - now, 3u) << write;
    EXPECT_TRUE(Run([&] { return !main->Rtc().Pending(); }, 5000));
    EXPECT_FALSE(Told("RTC设置失败!"));
    EXPECT_NEAR((double)sent, Value(w, "RTC时间"), 1.0);
}

TEST_F(PagesEndToEnd, ParameterButtonsSucceedWithTheEchoAndFailWithout)
{
    CServerDlg* w = Open();
    ASSERT_TRUE(w);
    CServerViewTab2* main = pages->MainPage();
    ASSERT_TRUE(main);
    std::vector<BUTTONCONFIGINFO>& buttons = w->ParameterButtons();
    ASSERT_EQ(2u, buttons.size());
    // The ids are filled in when the main page creates its controls; a 0 would mean that there is
    // no button to click.
    ASSERT_NE(0u, buttons[0].buttonId);
    ASSERT_TRUE(Run([&] { return Value(w, "单体过压阈值") > 3.6; }, 5000));
    ::SetWindowTextA(::GetDlgItem(main->m_hWnd, (int)buttons[0].editId), "3.55");
    main->SendMessage(WM_COMMAND, MAKEWPARAM(buttons[0].buttonId, BN_CLICKED), 0);
    EXPECT_TRUE(Run([&] { return Told("单体过压阈值设置 Set Succeed"); }, 5000)) << Said();
    EXPECT_NEAR(3.55, Value(w, "单体过压阈值"), 1e-6);
    // The device never reports the charge current limit back.
    ::SetWindowTextA(::GetDlgItem(main->m_hWnd, (int)buttons[1].editId), "160.0");
    main->SendMessage(WM_COMMAND, MAKEWPARAM(buttons[1].buttonId, BN_CLICKED), 0);
    // The time limit is longer than for the first button because the failure comes only after the
    // wait for the echo has run out.
    EXPECT_TRUE(Run([&] { return Told("充电过流阈值设置 Set Failed"); }, 6000)) << Said();
    bool sent = false;
    // Searches all lines instead of taking the first, as the log also holds the writes of earlier
    // tests and of the second button. 3.55 is sent as 3550.
    for (const std::string& line : Writes("参数设置"))
        sent = sent || line.find("单体过压阈值设置=3550") != std::string::npos;
    EXPECT_TRUE(sent);
}

// Before the confirmed set below: devsim's device keeps the last enable value it was sent (a set that ends
// stops the enable channel without sending its 0), and this set must find it off.
TEST_F(PagesEndToEnd, ASetWithoutEchoFailsAtTheSixteenthSecondAndASecondSetEndsTheFirst)
{
    CServerDlg* w = Open();
    ASSERT_TRUE(w);
    CServerViewTab3* page = pages->ControlPage(0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(Run([&] { return Value(w, "均衡开启电压") > 3.3; }, 5000));
    page->OnGroupRead(1);
    // Twelve seconds outlast the detection, which gives up by itself at its eleventh one-second
    // tick.
    ASSERT_TRUE(Run([&] { return page->Model().GroupAt(1).update_ == CControlPageModel::FROZEN; }, 12000));
    ::SetDlgItemTextA(page->m_hWnd, IDC_CONTROL_VALUE0 + 3, "3.600");
    const DWORD start = ::GetTickCount();
    page->SetParameters(1);  // enable value 51: the device does not take it
    ASSERT_TRUE(page->Model().GroupAt(1).setting) << Said();
    ASSERT_TRUE(Run([&] { return Told("设置不成功"); }, 20000))
        << Said() << " data " << Value(w, "均衡开启电压设置") << " status " << Value(w, "均衡开启电压");
    // Sixteen checks one second apart have fifteen full intervals between the first and the last,
    // hence at least 15000 ms. The unsigned difference stays right even if the tick count wraps.
    EXPECT_GE(::GetTickCount() - start, 15000u);
    bool enabled = false;
    for (const std::string& line : Writes("写使能"))
        enabled = enabled || line == "EV write 写使能 写使能开关=51";
    EXPECT_TRUE(enabled);
    // The typed 3.600 was sent but not taken over: without the right enable value the device stays
    // at 3.4.
    EXPECT_NEAR(3.4, Value(w, "均衡开启电压"), 1e-6);

    // Set again (still frozen), then set the other group: the first set ends at once.
    pageMessages.Entries.clear();
    // A failed set leaves the group frozen with its typed value, so it can be set again without a
    // new detection.
    page->SetParameters(1);
    page->OnGroupRead(0);
    ASSERT_TRUE(Run([&] { return page->Model().GroupAt(0).update_ == CControlPageModel::FROZEN; }, 12000));
    // Ends group 1's set within this call, so the failure is checked below without pumping. Group
    // 0's boxes were left as read, so it sends values that the device already reports, now with
    // the enable value 90.
    page->SetParameters(0);
    EXPECT_TRUE(Told("设置不成功"));
    EXPECT_FALSE(page->Model().GroupAt(1).setting);
    EXPECT_TRUE(Run([&] { return Told("设置成功"); }, 8000));
}

TEST_F(PagesEndToEnd, AControlSetSendsItsEnableValueAndTheDeviceConfirms)
{
    CServerDlg* w = Open();
    ASSERT_TRUE(w);
    CServerViewTab3* page = pages->ControlPage(0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(Run([&] { return Value(w, "均衡开启电压") > 3.3; }, 5000));
    page->OnGroupRead(0);
    ASSERT_TRUE(Run([&] { return page->Model().GroupAt(0).update_ == CControlPageModel::FROZEN; }, 12000));
    ::SetDlgItemTextA(page->m_hWnd, IDC_CONTROL_VALUE0 + 0, "3.500");
    ::SetDlgItemTextA(page->m_hWnd, IDC_CONTROL_VALUE0 + 1, "0.025");
    ::SetDlgItemTextA(page->m_hWnd, IDC_CONTROL_VALUE0 + 2, "50");
    // The recorder answers the question with yes, so the call returns without an operator. The
    // boxes have to be filled before it, as their texts are what gets sent.
    page->SetParameters(0);
    ASSERT_TRUE(Run([&] { return Told("设置成功"); }, 8000));
    bool enabled = false, values = false;
    for (const std::string& line : Writes("写使能"))
        enabled = enabled || line == "EV write 写使能 写使能开关=90";
    // The raw values follow from factor and offset: 3.500 and 0.025 at 0.001 per step give 3500
    // and 25, and 50 degrees with an offset of -40 gives 90.
    for (const std::string& line : Writes("均衡参数设置"))
        values = values || line == "EV write 均衡参数设置 均衡开启电压设置=3500 均衡压差设置=25 均衡温度上限设置=90";
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(values);
    EXPECT_NEAR(3.5, Value(w, "均衡开启电压"), 1e-6);
    // The question and the answer in "Info.log".
    const std::string log = FileText("SaveData/Info.log");
    // The search starts at the blank after the time, which differs from run to run. As in the
    // question itself, the configured hyphens have become commas and \r\n a real line break.
    EXPECT_NE(std::string::npos, log.find(" 已点击“是”按钮(确认设置均衡参数？\r\n开启电压,压差,温度)\r\n\r\n"));
}

TEST_F(PagesEndToEnd, ADetectionGivesUpWhenTheStatusChannelStaysSilent)
{
    CServerDlg* w = Open();
    ASSERT_TRUE(w);
    CServerViewTab3* page = pages->ControlPage(0);
    ASSERT_TRUE(page);
    // The silence has to last longer than the eleven ticks of the detection, else a late report
    // would freeze the group.
    EXPECT_EQ("ok", devsim.Command("silent for 14s"));
    page->OnGroupRead(0);
    EXPECT_EQ(CControlPageModel::DETECTING, page->Model().GroupAt(0).update_);
    ASSERT_TRUE(Run([&] { return Told("10s未收全通道数据."); }, 14000));
    EXPECT_EQ(CControlPageModel::FOLLOWING, page->Model().GroupAt(0).update_);
    // Ends the rest of the 14 seconds, so that the next test finds a device that reports.
    devsim.Command("talk");
}

TEST_F(PagesEndToEnd, ATabDisplaySaveDecidesTheNextWindowsTabPagesAndLists)
{
    CTabConfigDlg* dlg = new CTabConfigDlg(NULL);
    // The paths come before Create(), so the dialog can fill its pages from these files.
    dlg->SetPaths("Systems/DemoPack/MainConfig.txt", "Systems/DemoPack/TabPageControl.txt");
    ASSERT_TRUE(dlg->Create(CTabConfigDlg::IDD, NULL));
    CTabConfigView* view = dlg->Page(0);
    view->Check(1).SetCheck(BST_UNCHECKED);  // 单体电压 hidden
    view->List(5).SetCheck(1, FALSE);        // 参数: 设备信息 hidden
    view->SaveTabMasks();
    dlg->DestroyWindow();
    // Unticking tab 1 takes bit 1 from 3F and leaves 3D; unticking list 1 of tab 5 turns FF into
    // FD. The other list masks shrink to the lists that exist, such as FF to 1 for a tab with a
    // single list.
    EXPECT_EQ("@显示位控制:0000003D,00000000,00000001,00000001,00000001,00000001,00000003,000000FD,",
              FileText("Systems/DemoPack/TabPageControl.txt"));
    // The save went to the file; the next window works from the table, so it is loaded again
    // first.
    LoadTabTable();
    CServerDlg* w = Open();
    ASSERT_TRUE(w);
    int tabs = 0;
    for (int k = 0; pages->TabPage(k); ++k)
        ++tabs;
    EXPECT_EQ(5, tabs);
    EXPECT_FALSE(TabPage(1));
    CServerViewTab1* parameters = TabPage(5);
    ASSERT_TRUE(parameters);
    // Reads the list's own style bit, which does not depend on whether its page is the selected
    // tab. IsWindowVisible() would also ask the parents.
    EXPECT_FALSE(parameters->List(1).GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(parameters->List(0).GetStyle() & WS_VISIBLE);
}

}  // namespace

namespace {

// The window's pixels from the screen, as a 24-bit BMP (the script turns them into PNG).
void Shot(HWND window, const std::string& path)
{
    // Copies from the screen, so the window has to be painted and uncovered when this is called,
    // and whatever lies over it gets into the picture.
    RECT r;
    ::GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A positive height means rows from bottom to top, the order of a BMP file, so the pixels can
    // be written out as they are.
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    // The former bitmap is kept because ours has to be taken out of the memory DC before it can be
    // deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(memory, old);
    // BMP rows are padded to four bytes: 1366 pixels take 4098 bytes and are stored as 4100.
    const DWORD size = (DWORD)(((w * 3 + 3) & ~3) * h);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + size;
    // If the file cannot be opened, the picture is skipped and the GDI objects below are still
    // released.
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(&file, sizeof file, 1, f);
        fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
        fwrite(bits, 1, size, f);
        fclose(f);
    }
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
}

// The scenes of the screenshots: each page kind live against devsim, in the language of "gobalpara".
class Scenes : public PagesEndToEnd {
public:
    // Abstract in testing::Test, so it needs a body before main() can create a Scenes object
    // itself.
    void TestBody() override {}
    // Hides the fixture's Run(), so the waiting version is called below as PagesEndToEnd::Run().
    // GoogleTest does not drive this class: SetUp() is called by hand, and the return value
    // becomes the exit code.
    int Run(const std::string& out, bool english)
    {
        SetUp();
        // The pictures, as beside the program.
        fs::copy(fs::path(PAGES_DEMO) / ".." / ".." / "res", "res", fs::copy_options::recursive);
        // Has to follow SetUp(), which resets the global parameters, and precede Open(), so that
        // the window is built in this language.
        GlobalPara().EnglishDisplay = english ? 1 : 0;
        const std::string lang = english ? "en" : "zh";
        auto shot = [&](CWnd* w, const char* name) {
            // Gives the window time to repaint before its pixels are taken from the screen.
            Pump(300);
            Shot(w->m_hWnd, out + "/" + name + "-" + lang + ".bmp");
        };
        CServerDlg* w = Open();
        if (!w)
            return 1;
        // Main page: the current flows one way, then the other; the PART alarm group grows and shrinks.
        Show(w, main);
        devsim.Command("set 告警字1 = 0x11 raw");
        devsim.Command("set 告警字2 = 0 raw");
        PagesEndToEnd::Run([&] { return Value(w, "总电压") > 500; }, 8000);
        Wait(3000);
        shot(w, "main-charging");
        devsim.Command("set 告警字2 = 5 raw");
        devsim.Command("set 总电流 = -12.0");
        Wait(2500);
        shot(w, "main-part-grown");
        devsim.Command("set 告警字2 = 0 raw");
        Wait(2500);
        shot(w, "main-part-shrunk");
        main->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_SET_RTC, BN_CLICKED), 0);
        Wait(400);
        shot(w, "main-rtc-setting");
        // The pages in tab order: control page, display page, TAB pages (page order 1, 2, 3, 4).
        for (int t = 0; t < w->TabCount(); ++t) {
            SelectTab(w, t);
            Wait(1500);
            char name[32];
            snprintf(name, sizeof name, "tab%d", t);
            shot(w, name);
        }
        CServerViewTab3* control = pages->ControlPage(0);
        Show(w, control);
        control->OnGroupRead(1);
        Wait(300);
        shot(w, "control-detecting");
        PagesEndToEnd::Run([&] { return control->Model().GroupAt(1).update_ == CControlPageModel::FROZEN; }, 12000);
        ::SetDlgItemTextA(control->m_hWnd, IDC_CONTROL_VALUE0 + 3, "3.600");
        shot(w, "control-frozen");
        // The device does not take the enable value 51, so the set is still pending when the
        // picture is taken 1.2 seconds later.
        control->SetParameters(1);
        Wait(1200);
        shot(w, "control-setting");
        CServerViewTab1* tab = TabPage(5);
        Show(w, tab);
        w->SendMessage(WM_COMMAND, ID_TOOL_START_EDITING);
        tab->List(2).SetItemText(0, 1, "3.700");
        tab->Check(2).SetCheck(BST_CHECKED);
        shot(w, "tab-editing");
        w->SendMessage(WM_COMMAND, ID_TOOL_START_EDITING);
        harness.StopCan();
        // The main page of a window for 1024 x 768 (the tool settings' resolution 2), with the RTC row and
        // without the picture (a narrow page puts the picture over the view groups).
        std::string display = FileText("Systems/DemoPack/displayConfig.txt");
        const std::string withPicture = ";图片是否显示:,是,";
        if (display.find(withPicture) != std::string::npos)
            display.replace(display.find(withPicture), withPicture.size(), ";图片是否显示:,否,");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next window reads it.
        std::ofstream("Systems/DemoPack/displayConfig.txt", std::ios::binary) << display;
        const uint8_t mainFirst[5] = {1, 2, 3, 4, 0};
        WriteToolSettings(0x1FFF, 2, mainFirst);
        harness.StartCan(0, 1, 0, 0);
        CServerDlg* narrow = Open();
        if (narrow) {
            Show(narrow, main);
            PagesEndToEnd::Run([&] { return Value(narrow, "总电压") > 500; }, 8000);
            Wait(3000);
            shot(narrow, "main-1024");
        }
        harness.StopCan();
        // The tab display window of a system of 25 tabs.
        std::string big = ";TAB,25,";
        for (int t = 1; t <= 25; ++t)
            big += "TAB" + std::to_string(t) + (english ? " page," : "页,");
        big += "\n";
        // 75 channels, three for each tab. The number within the id runs from 100 to 174 (24 x 3 +
        // 2 + 100), so it keeps three digits and no two channels share one.
        for (int t = 0; t < 25; ++t)
            for (int l = 0; l < 3; ++l)
                big += ";CH,C" + std::to_string(t) + "_" + std::to_string(l) + ",18" + std::to_string(100 + t * 3 + l) +
                       "XX,1,1800F4XX,RECV,1000,G,B," + std::to_string(t) + "," + std::to_string(l) +
                       ",4,ENABLE,\n@s,DEC,,8,UINT8,1,0,0,TRUE,,\n@end\n";
        WriteGbk("Systems/DemoPack/Big.txt", big);
        // Bit 0 of the first mask is clear and bit 1 is set, so ticked and unticked tabs both
        // appear in the picture.
        WriteGbk("Systems/DemoPack/BigTabs.txt", "@显示位控制:0155AAAA,0,3,1,2,3,1,2,3,1,2,3,1,2,3,1,2,3,1,2,3,1,2,3,1,2,3,");
        CTabConfigDlg* tabs = new CTabConfigDlg(NULL);
        tabs->SetPaths("Systems/DemoPack/Big.txt", "Systems/DemoPack/BigTabs.txt");
        tabs->Create(CTabConfigDlg::IDD, NULL);
        tabs->SetWindowText(english ? "Tab interface display configuration" : "Tab界面显示配置");
        tabs->ShowWindow(SW_SHOW);
        shot(tabs, "tabconfig-25");
        tabs->Strip().SetCurSel(2);
        tabs->ShowPage(2);
        shot(tabs, "tabconfig-25-third");
        tabs->DestroyWindow();
        return 0;
    }
    CServerViewTab2* main = nullptr;
    // Selects the tab of a page.
    void Show(CServerDlg* w, CWnd* page)
    {
        // Looks the page up among the slots because its tab position depends on the page order. A
        // page that is in no slot leaves the selection as it is.
        for (int t = 0; t < w->TabCount(); ++t)
            if (w->SlotWindow(t) == page)
                SelectTab(w, t);
    }
    // Hides the fixture's Open() to keep `main` on the window opened last; the narrow window has a
    // main page of its own.
    CServerDlg* Open()
    {
        CServerDlg* w = PagesEndToEnd::Open();
        main = pages ? pages->MainPage() : nullptr;
        return w;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    // "--shots <folder> [en]" takes the screenshots and runs no test; without "en" they are in
    // Chinese. Any other command line goes to GoogleTest, which does not know Scenes, as no TEST
    // macro registers it.
    if (argc >= 3 && strcmp(argv[1], "--shots") == 0) {
        const bool english = argc >= 4 && strcmp(argv[3], "en") == 0;
        Scenes scenes;
        return scenes.Run(argv[2], english);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
