// The device window's panels under Wine, on the panels' test system (fixtures/Systems/Panels): each opened
// once from its tool-bar command (the rule editor by its opener) with its title in both languages; the
// relay panel's right, its switches inside the window, its Yes and No with their "Info.log" entries and
// its time-out; the log's folders when C: refuses it; the bar-code check's refusals, record and link; the
// speed estimate's record and measurement; the rule editor's Add and Delete; the DCS panel's mode request.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pelloran/devicewindow/barcodedlg.h"
#include "pelloran/devicewindow/dcsdlg.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/paraprocondlg.h"
#include "pelloran/devicewindow/relaycontrol.h"
#include "pelloran/devicewindow/vehiclespeeddlg.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/infolog.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/shelldialogs/dialogdriver.h"

using namespace dwtest;
namespace fs = std::filesystem;

namespace {

// Five places in plain ascending order; SetUp hands them to WriteToolSettings so that every test
// starts from the same tool settings.
const uint8_t kDefaultOrder[5] = {0, 1, 2, 3, 4};
// This folder lies outside the test's working folder, so a log in it can outlast a test. Tests
// that read it must allow for entries already there.
const char kLogFolder[] = "C:/Program Files/SaveData";
const char kLog[] = "C:/Program Files/SaveData/Info.log";

// A file that cannot be opened reads as "", so a log not yet written has length 0. Binary mode
// keeps the "\r\n" pairs that the log tests search for.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ItemText(CWnd* w, int id)
{
    // Zeroed first, so an item that does not exist gives "". Texts longer than 255 bytes are cut.
    char text[256] = {};
    ::GetDlgItemTextA(w->m_hWnd, id, text, sizeof text);
    return text;
}

BOOL CALLBACK CountEditors(HWND hwnd, LPARAM count)
{
    // The title is cut at 63 bytes, which is ample for the comparison below.
    char text[64] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    *(int*)count += strcmp(text, "参数设置保护配置界面") == 0 && ::IsWindowVisible(hwnd);
    // TRUE keeps EnumWindows going after a match, so a second editor would be counted too.
    return TRUE;
}

// An entry of "Info.log" without its time stamp ("2024/05/17-10:20:30 " is 20 bytes), after checking it.
std::string WithoutStamp(const std::string& entry)
{
    // The length is tested first, which keeps the four indexes in range. The separators alone are
    // checked, not the digits. A bad entry comes back with a prefix, so the caller's comparison
    // fails and prints it.
    if (entry.size() < 20 || entry[4] != '/' || entry[7] != '/' || entry[10] != '-' || entry[19] != ' ')
        return "bad stamp: " + entry;
    return entry.substr(20);
}

// SetUp lays out the files and clears the shared state, the test calls Open, then reaches a panel
// through Command and window->OpenPanel. Set plays the device's reports, while Get and Enabled
// show what the program would send. A test that needs other rights or another language sets them
// before Open.
class Panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindowApp();
        // The copies replace files of the same name in the working folder; without
        // overwrite_existing, copy_file would throw on one that is already there.
        for (const char* name : {"Main.txt", "RelayControlConfig.txt", "connectChannl.txt", "CustomStoreConfig.txt"})
            fs::copy_file(fs::path(DW_FIXTURES) / "Systems" / "Panels" / name, work.SystemFile(name),
                          fs::copy_options::overwrite_existing);
        WriteToolSettings(0x1FFF, 0, kDefaultOrder);
        WriteGbk("password.bin", "");
        // The rule list is global and outlives a test. Rules left in it would upset the counts the
        // rule editor's test expects.
        ParaRuleList.clear();
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, hence the IsWindow test. TearDown runs
        // before the fixture's members are destroyed, so the window goes while the log, the
        // message sink and the working folder still exist.
        if (window && ::IsWindow(window->m_hWnd))
            delete window;
    }
    // The pointer is kept for TearDown. A second call overwrites it, so a test that opens twice
    // must delete the first window itself.
    CServerDlg* Open() { return window = OpenWindow(new TestPages(&log)); }
    // SendMessage returns after the command has been handled, so the caller can ask for the panel
    // at once without pumping messages.
    void Command(UINT id) { window->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    CChannelManager* Engine() { return window->Engine(); }
    void Set(const char* name, uint32_t raw) { theCommonFunc.SetRaw(Engine(), name, raw); }
    uint32_t Get(const char* name)
    {
        // Starts at 0, so a lookup that writes nothing reads as 0. An expected 0 therefore does
        // not prove that the name exists.
        uint32_t v = 0;
        theCommonFunc.GetUnsigned(Engine(), name, v);
        return v;
    }
    // The index from FindChannel is used unchecked: the name must be in the channel table loaded
    // from the test system.
    int Enabled(const char* channel) { return Engine()->channels[Engine()->FindChannel(channel)].sendEnable; }
    std::vector<std::string> Texts()
    {
        // A copy of the texts recorded so far, oldest first; messages.Clear() starts the list
        // again.
        std::vector<std::string> texts;
        for (const auto& m : messages.Messages())
            texts.push_back(m.text);
        return texts;
    }
    // Answers the next message box titled `caption` with `button`; the text it showed goes to `shown`.
    void Answer(dialogtest::DialogDriver& driver, int button, std::string* shown = nullptr)
    {
        // The step runs after Answer has returned, while the box holds up its caller, so button
        // and pointer are captured by value. The string behind `shown` must outlive the driver.
        // The step gives false while no box is up and true once it has clicked.
        driver.Add([=] {
            HWND box = dialogtest::FindTitle("提示");
            if (!box)
                return false;
            // 0xFFFF is the id of a message box's text. It must be read before the click, which
            // closes the box.
            if (shown) {
                char text[512] = {};
                ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                *shown = text;
            }
            dialogtest::Click(box, button);
            return true;
        });
    }

    WorkFolder work;
    // Takes the plain messages, which need no answer. The relay panel's Yes/No questions do not
    // arrive here: Texts() is still empty after two of them, and they need Answer.
    os::RecordingSink messages;
    TestPages::Log log;
    CServerDlg* window = nullptr;
};

// First of the panels' tests: the editor fills the screen here (1280 x 800), and Wine's X11 driver fails on
// such a window made after the other panels' windows went (a BadWindow error ends the program).
TEST_F(Panels, TheRuleEditorOpensOnceAddsAndDeletesRules)
{
    ASSERT_TRUE(Open());
    // The last argument is the editor already open, NULL for none. Passing the handle back further
    // down must return the same window instead of making a second one.
    const HWND editor = CParaProConDlg::Open(window, "Systems\\Test\\Main.txt", NULL);
    ASSERT_TRUE(editor);
    char title[64] = {};
    ::GetWindowTextA(editor, title, sizeof title);
    EXPECT_STREQ("参数设置保护配置界面", title);
    EXPECT_EQ(editor, CParaProConDlg::Open(window, "Systems\\Test\\Main.txt", editor));
    EXPECT_TRUE(::IsWindowVisible(editor));
    // FromHandlePermanent returns the object that was really attached to the window, or null.
    // FromHandle could return a temporary CWnd, on which this cast would be wrong.
    CParaProConDlg* panel = static_cast<CParaProConDlg*>(CWnd::FromHandlePermanent(editor));
    ASSERT_TRUE(panel);
    EXPECT_GT(panel->DataNames().size(), 60u);

    // Fills the three inputs of a rule. The condition is chosen by its index in the combo box: 0
    // is "大于" and 8 is "字符串等于", as the list's third column shows below.
    auto fields = [&](const char* name, int code, const char* value) {
        panel->SetDlgItemText(IDC_RULES_NAME, name);
        ::SendMessageA(::GetDlgItem(editor, IDC_RULES_CHOICE), CB_SETCURSEL, code, 0);
        panel->SetDlgItemText(IDC_RULES_VALUE, value);
    };
    fields("总电压", 0, "500");
    panel->OnAdd();
    // The same rule again is accepted: these two and the string rule below make the three rows,
    // while the refused name adds none.
    panel->OnAdd();
    fields("记录时", 0, "1");  // the beginning of a name is not the name
    panel->OnAdd();
    EXPECT_EQ((std::vector<std::string>{"输入错误，该数据名称不在主配置文件中，请仔细核对。"}), Texts());
    fields("总电压", 8, "AB");
    panel->OnAdd();
    ASSERT_EQ(3, panel->List().GetItemCount());
    EXPECT_EQ("字符串等于", std::string((const char*)panel->List().GetItemText(2, 2)));
    // The file holds 88 bytes a rule and is written on each accepted Add: 3 x 88 = 264 bytes.
    EXPECT_EQ(3u * 88u, shelltest::ReadBytes(work.File("RecordPara/pararuleinfo")).size());
    fields("总电压", 0, "500");
    // Two rows match these fields, yet one goes: 3 rows become 2, and a "大于 500" rule still stands
    // first, numbered 1. The file (176 bytes) and the global list must follow.
    panel->OnDelete();
    ASSERT_EQ(2, panel->List().GetItemCount());
    EXPECT_EQ("1", std::string((const char*)panel->List().GetItemText(0, 0)));
    EXPECT_EQ("大于", std::string((const char*)panel->List().GetItemText(0, 2)));
    EXPECT_EQ("500", std::string((const char*)panel->List().GetItemText(0, 3)));
    EXPECT_EQ(2u * 88u, shelltest::ReadBytes(work.File("RecordPara/pararuleinfo")).size());
    EXPECT_EQ(2u, ParaRuleList.size());
    ::SendMessageA(editor, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(editor));

    // The tool settings window's opener keeps its editor between clicks.
    CParaProConDlg::OpenFromToolSettings(window, "Systems\\Test\\Main.txt");
    CParaProConDlg::OpenFromToolSettings(window, "Systems\\Test\\Main.txt");
    // Counted by enumeration because FindWindow stops at the first match and could not tell one
    // editor from two.
    int editors = 0;
    ::EnumWindows(CountEditors, (LPARAM)&editors);
    EXPECT_EQ(1, editors);
    ::SendMessageA(::FindWindowA(NULL, "参数设置保护配置界面"), WM_CLOSE, 0, 0);
}

TEST_F(Panels, EachPanelOpensFromItsCommandOnceWithItsTitle)
{
    const struct {
        UINT command;
        int panel;
        const char* chinese;
        const char* english;
    } panels[] = {
        {ID_TOOL_RELAY_CONTROL, CServerDlg::kPanelRelay, "继电器控制", "Relay Control"},
        {ID_TOOL_DCS, CServerDlg::kPanelDcs, "DCS工装", "DCSTool"},
        {ID_TOOL_BARCODE, CServerDlg::kPanelBarCode, "条码信息设置界面", "BarCodeInfoSet"},
        {ID_TOOL_VIEW_SPEED, CServerDlg::kPanelSpeed, "实时车速", "ViewRealtimeSpeed"},
    };
    for (int english = 0; english < 2; ++english) {
        // Set before the window is opened, and the window is made anew for each language, so all
        // titles are created under the setting being tested.
        GlobalPara().EnglishDisplay = (uint8_t)english;
        ASSERT_TRUE(Open());
        for (const auto& p : panels) {
            Command(p.command);
            CWnd* panel = window->OpenPanel(p.panel);
            ASSERT_TRUE(panel) << p.chinese;
            char title[64] = {};
            ::GetWindowTextA(panel->m_hWnd, title, sizeof title);
            EXPECT_STREQ(english ? p.english : p.chinese, title);
            EXPECT_TRUE(::IsWindowVisible(panel->m_hWnd));
            EXPECT_EQ(window->m_hWnd, ::GetWindow(panel->m_hWnd, GW_OWNER));
            // A second command shows the open one.
            panel->ShowWindow(SW_HIDE);
            // The panel was hidden just before, so its being visible afterwards proves that the
            // command showed it; the unchanged pointer proves that no second panel was made.
            Command(p.command);
            EXPECT_EQ(panel, window->OpenPanel(p.panel)) << title;
            EXPECT_TRUE(::IsWindowVisible(panel->m_hWnd)) << title;
            // As the program's loop would: Wine's X11 driver must see the show before the owner goes.
            Pump(50);
        }
        delete window;
        // TearDown reads window->m_hWnd, so the pointer must not be left on the deleted object.
        window = nullptr;
    }
}

TEST_F(Panels, TheRelayPanelNeedsItsRight)
{
    PelloranApp().Rights.OtherPageRights = 0x06;
    ASSERT_TRUE(Open());
    Command(ID_TOOL_RELAY_CONTROL);
    // The refusal comes before the panel is made: there is no panel, and one message.
    EXPECT_FALSE(window->OpenPanel(CServerDlg::kPanelRelay));
    EXPECT_EQ((std::vector<std::string>{"该用户无此权限！"}), Texts());
    // The other panels need no right.
    Command(ID_TOOL_DCS);
    EXPECT_TRUE(window->OpenPanel(CServerDlg::kPanelDcs));
}

TEST_F(Panels, EverySwitchLiesInsideTheRelayPanel)
{
    // The cases sit at the edges of a column of 17: 17 fill one, 18 need a second, 35 = 2 x 17 + 1
    // a third, and 100 = 5 x 17 + 15 a sixth. No items still give one column, and 103 are cut to
    // 100.
    const struct {
        int items, columns;
    } cases[] = {{0, 1}, {17, 1}, {18, 2}, {35, 3}, {100, 6}, {103, 6}};
    ASSERT_TRUE(Open());
    for (const auto& c : cases) {
        std::string config = ";TN,继电器,\n;GP,继电器,继电器控制," + std::to_string(c.items) + ",继电器使能,使能开关,165,80,,\n";
        for (int i = 0; i < c.items; ++i)
            config += "@R" + std::to_string(i) + ",继电器控制,主正控制,,主正状态,,\n";
        config += "@end\n";
        // Written with the main window already open: the panel reads its configuration when it is
        // opened, so each case takes effect at the next command.
        WriteGbk(work.SystemFile("RelayControlConfig.txt"), config);
        Command(ID_TOOL_RELAY_CONTROL);
        CRelayControl* relay = static_cast<CRelayControl*>(window->OpenPanel(CServerDlg::kPanelRelay));
        ASSERT_TRUE(relay) << c.items;
        EXPECT_EQ(c.items < 100 ? c.items : 100, relay->SwitchCount());
        CRect client;
        relay->GetClientRect(&client);
        EXPECT_EQ(c.columns * CRelayControl::kColumnWidth, client.Width()) << c.items;
        for (int i = 0; i < relay->SwitchCount(); ++i) {
            CRect rc;
            relay->Switch(i)->GetWindowRect(&rc);
            // GetWindowRect gives screen coordinates. After the conversion right and bottom lie
            // one past the switch, so equality with the client edge is still inside.
            relay->ScreenToClient(&rc);
            ASSERT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= client.right && rc.bottom <= client.bottom)
                << c.items << " switches: switch " << i;
        }
        // Without the close, the next command would show this panel again with the old
        // configuration.
        relay->SendMessage(WM_CLOSE);
        Pump(100);
    }
}

TEST_F(Panels, RelayYesSendsTheCommandNoSendsNothingAndBothAreLogged)
{
    ASSERT_TRUE(Open());
    // Set before the panel opens, because the panel must show the reported state from the start.
    Set("主正状态", 1);
    Command(ID_TOOL_RELAY_CONTROL);
    CRelayControl* relay = static_cast<CRelayControl*>(window->OpenPanel(CServerDlg::kPanelRelay));
    ASSERT_TRUE(relay);
    ASSERT_EQ(4, relay->SwitchCount());
    EXPECT_EQ(1, relay->ShownState(0));
    // The log may hold entries from earlier tests; what this test adds is cut out from this length
    // on.
    const size_t before = FileText(kLog).size();

    // No: logged, nothing sent.
    std::string shown;
    {
        // The driver must be ready before OnSwitch, which does not return until its question is
        // answered.
        dialogtest::DialogDriver driver;
        Answer(driver, IDNO, &shown);
        relay->OnSwitch(1);
    }
    EXPECT_EQ("确认切换主负继电器？\r\n请注意,安全", shown);
    EXPECT_EQ(0, Enabled("继电器控制"));
    EXPECT_EQ(0u, Get("主负控制"));
    EXPECT_FALSE(relay->Command().Pending());

    // Yes: the switch armed, the states copied, the new bit; the status channel asked for.
    {
        dialogtest::DialogDriver driver;
        Answer(driver, IDYES);
        relay->OnSwitch(1);
    }
    EXPECT_EQ(1, Enabled("继电器控制"));
    EXPECT_EQ(1, Enabled("继电器使能"));
    EXPECT_EQ(1, Enabled("继电器状态"));
    EXPECT_EQ(165u, Get("使能开关"));
    // The main positive switch was not touched, but the device reports it as 1. Its state is
    // copied into the command, which goes out as 1, 1, 0; a 0 here would open a relay nobody
    // clicked.
    EXPECT_EQ(1u, Get("主正控制"));
    EXPECT_EQ(1u, Get("主负控制"));
    EXPECT_EQ(0u, Get("预充控制"));
    EXPECT_TRUE(relay->Command().Pending());
    const std::string log = FileText(kLog).substr(before);
    // An entry ends with an empty line, while the question inside it has a single line break, so
    // the search finds the end of the first entry. Adding 4 leaves the terminator with that entry.
    const size_t split = log.find("\r\n\r\n") + 4;
    EXPECT_EQ("已点击“否”按钮(确认切换主负继电器？\r\n请注意,安全)\r\n\r\n", WithoutStamp(log.substr(0, split)));
    EXPECT_EQ("已点击“是”按钮(确认切换主负继电器？\r\n请注意,安全)\r\n\r\n", WithoutStamp(log.substr(split)));

    // The device reports the new state: the picture follows and the command is withdrawn.
    Set("主负状态", 1);
    // The timer message is sent directly, so the tick happens now and the test does not depend on
    // real time.
    relay->SendMessage(WM_TIMER, 0);
    EXPECT_EQ(1, relay->ShownState(1));
    EXPECT_FALSE(relay->Command().Pending());
    EXPECT_EQ(0, Enabled("继电器控制"));
    EXPECT_EQ(0, Enabled("继电器使能"));
    EXPECT_EQ(0u, Get("使能开关"));

    // The heater asks nothing and logs nothing; unanswered, it fails once after 51 ticks.
    const size_t logged = FileText(kLog).size();
    // No driver is set up here: a question would leave this call waiting for an answer.
    relay->OnSwitch(3);
    EXPECT_EQ(1u, Get("加热控制"));
    EXPECT_EQ(logged, FileText(kLog).size());
    // Nothing pumps messages in these loops, so the panel's own timer adds no ticks and the count
    // is exact: silent after 50, a failure on the 51st.
    for (int t = 0; t < 50; ++t)
        relay->SendMessage(WM_TIMER, 0);
    EXPECT_TRUE(Texts().empty());
    relay->SendMessage(WM_TIMER, 0);
    EXPECT_EQ((std::vector<std::string>{"设置失败"}), Texts());
    EXPECT_EQ("提示", messages.Messages()[0].caption);
    // 60 further ticks are more than another full time-out, so a command that was still pending
    // would fail a second time.
    for (int t = 0; t < 60; ++t)
        relay->SendMessage(WM_TIMER, 0);
    EXPECT_EQ(1u, Texts().size());
    EXPECT_EQ(0, Enabled("继电器控制"));
}

TEST_F(Panels, ARelayChannelTheTableLacksRefusesTheCommand)
{
    // Replaces the fixture's file before the window opens. The entry ties the control channel to a
    // second channel that the table does not have, and the refusal must name that second one.
    WriteGbk(work.SystemFile("connectChannl.txt"), "@继电器控制,继电器回读,DISABLE,\n");
    ASSERT_TRUE(Open());
    Command(ID_TOOL_RELAY_CONTROL);
    CRelayControl* relay = static_cast<CRelayControl*>(window->OpenPanel(CServerDlg::kPanelRelay));
    ASSERT_TRUE(relay);
    // Switch 3 asks no question, so the refusal can be tested without a driver.
    relay->OnSwitch(3);
    EXPECT_EQ((std::vector<std::string>{"继电器控制通道不在通道配置中：继电器回读"}), Texts());
    EXPECT_EQ(0, Enabled("继电器控制"));
    EXPECT_EQ(0u, Get("加热控制"));
}

// C: refuses the log (a file where its folder must be, or the log held open without sharing by another
// program); D: does not exist here: the working folder takes it. When that refuses too, one message.
TEST_F(Panels, InfoLogFallsBackToTheWorkingFolderAndSaysOnceWhenNoFolderTakesIt)
{
    // The folder is this test program's (the Wine prefix is the build's own).
    struct Clear {
        Clear() { fs::remove_all(kLogFolder); }
        // Runs also when a failed ASSERT leaves the test early, so the blocking file does not stay
        // behind for other tests. remove_all takes a file or a folder and accepts that neither
        // exists.
        ~Clear() { fs::remove_all(kLogFolder); }
    } clear;
    // Catches the messages of CInfoLog::Append. It must stay empty as long as some folder takes
    // the entry.
    PageMessage::Recorder boxes;
    { std::ofstream block(kLogFolder); block << "not a folder"; }
    ASSERT_TRUE(CInfoLog::Append(true, "第一条", false));
    EXPECT_EQ("已点击“是”按钮(第一条)\r\n\r\n", WithoutStamp(FileText(work.File("Info.log"))));

    fs::remove(kLogFolder);
    fs::create_directory(kLogFolder);
    { std::ofstream log(kLog); }
    char program[MAX_PATH];
    ::GetModuleFileNameA(NULL, program, sizeof program);
    // Both paths are quoted because the log's contains a space. The same program is started again
    // as the process that holds the log, since the case is about a lock held by another process.
    std::string line = std::string("\"") + program + "\" --hold \"" + kLog + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(::CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi));
    // Waits up to 10 seconds until the other process has the file; an Append before that would
    // simply succeed on C:. Any error but a sharing violation means not yet, and a probe that does
    // open the log closes it again so as not to hold it itself.
    const bool held = PumpUntil([] {
        HANDLE f = ::CreateFileA(kLog, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
        if (f == INVALID_HANDLE_VALUE)
            return ::GetLastError() == ERROR_SHARING_VIOLATION;
        ::CloseHandle(f);
        return false;
    }, 10000);
    // EXPECT, not ASSERT: on a failure the test must still go on to end the other process.
    EXPECT_TRUE(held);
    EXPECT_TRUE(CInfoLog::Append(false, "第二条", false));
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 5000);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    // Read after the other process has ended, because its lock would refuse this reading too. The
    // log on C: must have stayed empty.
    EXPECT_EQ("", FileText(kLog));
    const std::string text = FileText(work.File("Info.log"));
    // The working folder's log already holds the first entry, so the second starts after the first
    // empty line.
    EXPECT_EQ("已点击“否”按钮(第二条)\r\n\r\n", WithoutStamp(text.substr(text.find("\r\n\r\n") + 4)));
    EXPECT_TRUE(boxes.Entries.empty());

    fs::remove_all(kLogFolder);
    { std::ofstream block(kLogFolder); block << "not a folder"; }
    fs::remove(work.File("Info.log"));
    // The file had to be removed first, since a folder cannot take its name while it exists.
    fs::create_directory(work.File("Info.log"));  // a folder where the log must be
    EXPECT_FALSE(CInfoLog::Append(true, "第三条", false));
    // Several folders were tried, yet the user sees a single message.
    ASSERT_EQ(1u, boxes.Entries.size());
    EXPECT_EQ("Info.log无法写入。", boxes.Entries[0].text);
}

TEST_F(Panels, TheBarCodeCheckRefusesWrongLengthsAndKeepsItsRecord)
{
    ASSERT_TRUE(Open());
    Command(ID_TOOL_BARCODE);
    CBarCodeDlg* panel = static_cast<CBarCodeDlg*>(window->OpenPanel(CServerDlg::kPanelBarCode));
    ASSERT_TRUE(panel);
    // There is no record at the first opening, and the panel says so.
    EXPECT_EQ((std::vector<std::string>{"file open failed：LastBarcodeInfo.bin"}), Texts());
    EXPECT_EQ("电池信息：", ItemText(panel, IDC_BARCODE_LBL_PARSED_BATTERY));
    messages.Clear();
    // Lengths 0, 5, 29 and 31: the last two are one short of and one beyond the 30 characters
    // accepted below. Each gives one message, writes no record and enables no channel.
    for (const char* bad : {"", "12345", "XBATTERYNUMBER001SUPPLYJA3500", "XBATTERYNUMBER001SUPPLYJA350071"}) {
        panel->SetDlgItemText(IDC_BARCODE_SCAN, bad);
        panel->OnSet();
    }
    EXPECT_EQ(4u, Texts().size());
    EXPECT_EQ("The bar code does not match. Please scan the code again！", Texts()[0]);
    EXPECT_FALSE(fs::exists(work.File("LastBarcodeInfo.bin")));
    EXPECT_EQ(0, Enabled("条形码信息控制"));

    // 30 characters: "X", 16 of battery number, 7 of supplier, then "A35", shown as 2010-03-05,
    // and "007", shown as serial 7. This length turns the label to "物料编码："; the 24-character code
    // further down turns it back.
    const std::string material = "XBATTERYNUMBER001SUPPLYJA35007";
    panel->SetDlgItemText(IDC_BARCODE_SCAN, material.c_str());
    panel->OnSet();
    EXPECT_EQ("物料编码：", ItemText(panel, IDC_BARCODE_LBL_PARSED_BATTERY));
    EXPECT_EQ("物料编码：", ItemText(panel, IDC_BARCODE_LBL_DEVICE_BATTERY));
    EXPECT_EQ(material, ItemText(panel, IDC_BARCODE_CODE));
    EXPECT_EQ("2010-03-05", ItemText(panel, IDC_BARCODE_PARSED_DATE));
    EXPECT_EQ("7", ItemText(panel, IDC_BARCODE_PARSED_SERIAL));
    EXPECT_EQ("BATTERYNUMBER001", ItemText(panel, IDC_BARCODE_PARSED_BATTERY));
    EXPECT_EQ("SUPPLYJ", ItemText(panel, IDC_BARCODE_PARSED_SUPPLIER));
    EXPECT_EQ(1, Enabled("条形码信息控制"));
    EXPECT_EQ(2010u, Get("C_生产日期-年"));
    EXPECT_EQ(1, panel->Pending());
    const std::vector<uint8_t> record = shelltest::ReadBytes(work.File("LastBarcodeInfo.bin"));
    // The record has a fixed size, with the code at 0, the date at 50, the serial at 80, the
    // battery number at 84 and the supplier at 104. Texts end with a zero byte, which the string
    // constructions below rely on.
    ASSERT_EQ(180u, record.size());
    EXPECT_EQ(material, std::string((const char*)record.data()));
    EXPECT_EQ("2010-03-05", std::string((const char*)record.data() + 50));
    EXPECT_EQ(7, record[80]);
    EXPECT_EQ("BATTERYNUMBER001", std::string((const char*)record.data() + 84));
    EXPECT_EQ("SUPPLYJ", std::string((const char*)record.data() + 104));

    panel->SetDlgItemText(IDC_BARCODE_SCAN, "JCFBATTERY0001A355000123");
    panel->OnSet();
    EXPECT_EQ("电池信息：", ItemText(panel, IDC_BARCODE_LBL_PARSED_BATTERY));

    // The clock decides the link; both values zero unlink and empty the scan field.
    Set("AbsoluteTime", 1715912430);
    panel->OnSecond();
    EXPECT_EQ(1, panel->Linked());
    EXPECT_EQ(1, window->BarCode().Linked);
    EXPECT_EQ(1, Enabled("RTC时间"));
    Set("AbsoluteTime", 0);
    Set("SystemMs", 0);
    panel->SendMessage(WM_TIMER, 0);
    EXPECT_EQ(0, panel->Linked());
    EXPECT_EQ(0, window->BarCode().Linked);
    EXPECT_EQ("", ItemText(panel, IDC_BARCODE_SCAN));
    EXPECT_EQ("-----", ItemText(panel, IDC_BARCODE_STATUS));

    // Opened again, the record shows; closing unlinks the window.
    panel->SendMessage(WM_CLOSE);
    // Cleared so that the empty list below proves the record was found, unlike at the first
    // opening.
    messages.Clear();
    Command(ID_TOOL_BARCODE);
    // The old pointer belongs to the closed panel and must be fetched again.
    panel = static_cast<CBarCodeDlg*>(window->OpenPanel(CServerDlg::kPanelBarCode));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ("JCFBATTERY0001A355000123", ItemText(panel, IDC_BARCODE_CODE));
}

TEST_F(Panels, TheSpeedEstimateSavesItsParametersAndMeasures)
{
    ASSERT_TRUE(Open());
    Command(ID_TOOL_VIEW_SPEED);
    CVehicleSpeedDlg* panel = static_cast<CVehicleSpeedDlg*>(window->OpenPanel(CServerDlg::kPanelSpeed));
    ASSERT_TRUE(panel);
    EXPECT_EQ((std::vector<std::string>{"file open failed:./recordpara/vehiclepara"}), Texts());
    const char* values[13] = {"1000", "0", "2", "0.6", "10", "1", "0.9", "0", "0.015", "0.3", "1.2", "9.8", "1.05"};
    // The 13 edits have consecutive ids, and their order is also the order of the numbers in the
    // file.
    for (int k = 0; k < 13; ++k)
        panel->SetDlgItemText(IDC_SPEED_FIRST_EDIT + k, values[k]);
    // 56 bytes are one too many: the name has 56 bytes in the file, the last of them for the
    // terminating zero.
    panel->SetDlgItemText(IDC_SPEED_TORQUE_NAME, std::string(56, 'x').c_str());
    EXPECT_FALSE(panel->OnSave());
    EXPECT_EQ("转矩数据名称超过55个字节。", Texts().back());
    panel->SetDlgItemText(IDC_SPEED_TORQUE_NAME, "电机转矩");
    ASSERT_TRUE(panel->OnSave());
    const std::vector<uint8_t> file = shelltest::ReadBytes(work.File("RecordPara/vehiclepara"));
    // 13 doubles make 104 bytes, five more 40, and the name 56: together 200.
    ASSERT_EQ(200u, file.size());
    for (int k = 0; k < 13; ++k) {
        double v;
        memcpy(&v, file.data() + 8 * k, 8);
        EXPECT_EQ(atof(values[k]), v) << k;
    }
    for (int b = 104; b < 144; ++b)
        ASSERT_EQ(0, file[b]) << b;
    EXPECT_EQ("电机转矩", std::string((const char*)file.data() + 144));
    // The name takes 8 bytes, two for each of its four characters; the rest of its field must be
    // zero.
    for (int b = 144 + 8; b < 200; ++b)
        ASSERT_EQ(0, file[b]) << b;

    Engine()->signals[Engine()->FindSignal("电机转矩")].value = 1000;  // factor 0.1: 100 N·m
    panel->OnStartStop();
    EXPECT_TRUE(panel->Measuring());
    // The elapsed 5 seconds are passed in, so the result does not depend on how fast the test
    // runs.
    panel->Measure(5.0);
    EXPECT_NEAR(13.28, atof(ItemText(panel, IDC_SPEED_SPEED).c_str()), 0.005);
    EXPECT_EQ("100", ItemText(panel, IDC_SPEED_TORQUE));
    EXPECT_EQ("5", ItemText(panel, IDC_SPEED_TIME));
    EXPECT_EQ("0", ItemText(panel, IDC_SPEED_PREVIOUS_SPEED));
    panel->OnStartStop();
    EXPECT_FALSE(panel->Measuring());
    EXPECT_EQ("开始测速", ItemText(panel, IDC_SPEED_START));
    // Saving again writes zeros for the five variables, whatever they hold.
    ASSERT_TRUE(panel->OnSave());
    const std::vector<uint8_t> again = shelltest::ReadBytes(work.File("RecordPara/vehiclepara"));
    for (int b = 104; b < 144; ++b)
        ASSERT_EQ(0, again[b]) << b;
}

TEST_F(Panels, TheDcsPanelAsksForForcedControlWhenTheDeviceIsInNormalMode)
{
    ASSERT_TRUE(Open());
    Command(ID_TOOL_DCS);
    CDcsDlg* panel = static_cast<CDcsDlg*>(window->OpenPanel(CServerDlg::kPanelDcs));
    ASSERT_TRUE(panel);
    for (int id : {10005, 10008, 10013, 10021, 10028, 10029, 10031, 10036, 10037, 5000, 5001})
        EXPECT_TRUE(::GetDlgItem(panel->m_hWnd, id)) << id;
    EXPECT_EQ("正常模式", ItemText(panel, 10037));
    // Nothing has been clicked yet: opening the panel in normal mode is enough to send the mode
    // request, which keeps the panel busy for the checks that follow.
    EXPECT_EQ(240u, Get("C_Mode"));
    EXPECT_EQ((uint32_t)CDcsControl::kCommandEnable, Get("C_强制IO&Boot"));
    EXPECT_EQ(1, Enabled("模式切换"));
    // Normal mode: the motor is refused, the stop is not (the busy mode switch refuses it).
    panel->OnButton(CDcsControl::kMotorButton);
    // The two refusals differ in their reason and come in the order of the clicks: the motor fails
    // on the mode, the stop on the request still pending.
    panel->OnButton(CDcsControl::kStopButton);
    EXPECT_EQ((std::vector<std::string>{"处于正常模式中，请先切换到强控模式再操作！", "存在一项命令处于设置中，请稍后在试..."}),
              Texts());
    EXPECT_EQ("错误提示", messages.Messages()[0].caption);
    // Five checks later the unanswered switch ends.
    for (int t = 0; t < 5; ++t)
        panel->OnTick();
    // With the request given up, the channel is switched off as well, so it is not sent any
    // longer.
    EXPECT_EQ(0, panel->Control()->Busy);
    EXPECT_EQ(0, Enabled("模式切换"));
    EXPECT_EQ("锁块控制", ItemText(panel, CDcsDlg::kLockerControl));
    // Closed through its own button; the main window must then no longer report the panel as open.
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDcsDlg::kClose, BN_CLICKED), 0);
    EXPECT_FALSE(window->OpenPanel(CServerDlg::kPanelDcs));
}

}  // namespace
