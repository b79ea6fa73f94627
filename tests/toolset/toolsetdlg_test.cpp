// The tool settings window under Wine: opened by the administrator's right button over the launcher's
// "设置TAB显示" (not for another user), driven by messages on its real controls: the files it saves byte for
// byte, the page-order refusal, a missing "toolbarpara.bin" at opening, an unwritable "gobalpara", the
// English switch's messages, closing without saving; the launcher's next start honouring what was saved, up
// to the program's device window; button 575's rule editor for the chosen system.
// Screenshots of the window in Chinese and English go to the build's screenshots folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pelloran/devicewindow/paraprocondlg.h"
#include "pelloran/devicewindow/serverdlg.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/sources/sourcemessage.h"
#include "pelloran/tools/toolsetdlg.h"
#include "tests/devicewindow/windowtest.h"
#include "tests/shell/shelltest.h"
#include "tests/shelldialogs/dialogdriver.h"
#include "tests/toolset/toolsetgolden.h"
#include "tests/upgrade/windowtest.h"

using dialogtest::DialogDriver;
using shelltest::FromHex;
using shelltest::ReadBytes;
using shelltest::WriteBytes;
using toolsettest::GoldenToolbar;
using windowtest::Click;

namespace {

// The program's windows, with the device windows it is asked for recorded; made for real (the program's own
// device window) only when a test wants to look at one.
class Windows : public CProgramWindows {
public:
    CVSystem* CreateDeviceWindow(const DeviceWindowSetup& setup) override
    {
        DeviceSetups.push_back(setup);
        if (!RealDeviceWindows)
            return nullptr;
        CVSystem* system = CProgramWindows::CreateDeviceWindow(setup);
        DeviceWindow = dynamic_cast<CServerDlg*>(system);
        return system;
    }
    std::vector<DeviceWindowSetup> DeviceSetups;
    bool RealDeviceWindows = false;
    CServerDlg* DeviceWindow = nullptr;
};

// Top-level windows of this thread titled `title`.
struct TitleCount {
    const char* title;
    std::vector<HWND> found;
};
BOOL CALLBACK CountTitle(HWND hwnd, LPARAM p)
{
    TitleCount* c = (TitleCount*)p;
    char text[128] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    if (strcmp(text, c->title) == 0 && ::IsWindowVisible(hwnd))
        c->found.push_back(hwnd);
    return TRUE;
}
std::vector<HWND> WindowsTitled(const char* title)
{
    TitleCount c = {title, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountTitle, (LPARAM)&c);
    return c.found;
}

void Box(HWND dlg, int id, bool checked)
{
    if ((::SendDlgItemMessageA(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED) != checked)
        ::SendDlgItemMessageA(dlg, id, BM_CLICK, 0, 0);
}

void Choose(HWND dlg, int id, int index)
{
    ::SendDlgItemMessageA(dlg, id, CB_SETCURSEL, (WPARAM)index, 0);
}

void Screenshot(HWND window, const char* name)
{
    windowtest::Screenshot(window, TOOLSET_SCREENSHOTS_DIR, name);
}

class ToolSetWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogtest::ResetApp(m_folder.Path());
        PelloranApp().UserName = "Admin";
        ::GetCurrentDirectoryA(sizeof m_oldFolder, m_oldFolder);
        ::SetCurrentDirectoryA(m_folder.Path().c_str());
        // The demo system's list (samples/demo), as the launcher offers it.
        WriteBytes(m_folder.File("ServerConfig.txt"), ReadBytes(std::string("Z:") + DEMO_SERVER_CONFIG));
        // Its files: the system's configuration (the rule editor's data names, the device window) and the
        // page passwords.
        const std::filesystem::path demo = std::filesystem::path(std::string("Z:") + DEMO_SERVER_CONFIG).parent_path();
        std::filesystem::copy(demo / "Systems", std::filesystem::path(m_folder.File("Systems")),
                              std::filesystem::copy_options::recursive);
        WriteBytes(m_folder.File("password.bin"), ReadBytes((demo / "password.bin").string()));
        CPelloranDlg::SetWindowMaker(&m_windows);
    }
    void TearDown() override
    {
        CPelloranDlg::SetWindowMaker(nullptr);
        GlobalPara() = GlobalParaRecord();
        ::SetCurrentDirectoryA(m_oldFolder);
    }
    // The launcher with the tool settings opened by the right button over button 3532, then `steps`.
    void WithWindow(const std::vector<DialogDriver::Step>& steps)
    {
        CPelloranDlg launcher;
        DialogDriver driver;
        driver.Add([&] {
            if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
                return false;
            HWND button = ::GetDlgItem(launcher.m_hWnd, IDC_TAB_CONFIG);
            RECT r;
            ::GetWindowRect(button, &r);
            ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            POINT inside = {(r.right - r.left) / 2, (r.bottom - r.top) / 2};
            ::PostMessageA(button, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(inside.x, inside.y));
            return true;
        });
        driver.Add([&] {
            m_window = ::FindWindowA(NULL, GlobalPara().English() ? "Toolbar configuration interface" : "工具栏配置界面");
            if (!m_window)
                return false;
            m_dialog = static_cast<CToolSetDlg*>(CWnd::FromHandlePermanent(m_window));
            return true;
        });
        for (const DialogDriver::Step& step : steps)
            driver.Add(step);
        driver.Add([&] {
            if (m_window && ::IsWindow(m_window))
                Click(m_window, IDCANCEL);
            launcher.PostMessage(WM_CLOSE);
            return true;
        });
        launcher.DoModal();
        EXPECT_TRUE(driver.Done());
    }
    DialogDriver::Step Do(std::function<void()> action)
    {
        return [=] {
            action();
            return true;
        };
    }
    // The choices of the golden files, made on the real controls.
    void MakeChoices()
    {
        for (int id : {3604, 3605, 3606, 3607, 3608, 3609, 3610, 3611, 3612, 3613, 3615, 3616, 3617})
            Box(m_window, id, true);
        Choose(m_window, IDC_TS_RESOLUTION, 1);
        Choose(m_window, IDC_TS_LAYOUT, 2);
        Choose(m_window, IDC_TS_PACK, 1);
        ::SetDlgItemTextA(m_window, IDC_TS_PAGE_COUNT, "300");
        ::SetDlgItemTextA(m_window, IDC_TS_TITLE1, "Cells");
        ::SetDlgItemTextA(m_window, IDC_TS_TITLE1 + 1, "Pack");
        for (int i = 0; i < 5; ++i)
            Choose(m_window, IDC_TS_ORDER1 + i, i);
        Box(m_window, IDC_TS_SAVE_MODE_FIXED, true);
        Box(m_window, IDC_TS_AUTO_ENTER, true);
        Box(m_window, IDC_TS_ENGLISH, true);
        Box(m_window, IDC_TS_HIDE_TIME, false);
        Box(m_window, IDC_TS_DISABLE_BUTTONS, true);
    }
    std::vector<uint8_t> File(const char* name) { return ReadBytes(m_folder.File(name)); }

    shelltest::TempFolder m_folder;
    char m_oldFolder[MAX_PATH] = {};
    Windows m_windows;
    SourceMessage::Recorder m_messages;
    HWND m_window = NULL;
    CToolSetDlg* m_dialog = nullptr;
    std::vector<uint8_t> m_savedLastSet;
};

}  // namespace

TEST_F(ToolSetWindow, SavingWritesTheGoldenFilesAndTheNextStartHonoursThem)
{
    WriteBytes(m_folder.File("toolbarpara.bin"), std::vector<uint8_t>(112, 0));
    const std::vector<uint8_t> lastSet = FromHex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 21 00 00 00 02 00 00 AA BB CC");
    WriteBytes(m_folder.File("lastset.bin"), lastSet);
    std::vector<uint8_t> toolbar, gobalpara;
    WithWindow({Do([&] {
                    ASSERT_TRUE(m_dialog);
                    EXPECT_STREQ("Systems\\DemoPack\\MainConfig.txt", m_dialog->SystemName());
                    Screenshot(m_window, "toolset-zh.png");
                    MakeChoices();
                    // Another writer changes "lastset.bin" while the window is open.
                    std::vector<uint8_t> changed = lastSet;
                    changed[3] = 7;
                    WriteBytes(m_folder.File("lastset.bin"), changed);
                    Click(m_window, IDC_TS_SAVE);
                    // Read now: the launcher writes its own bytes of the file when it closes.
                    m_savedLastSet = File("lastset.bin");
                    toolbar = File("toolbarpara.bin");
                    gobalpara = File("gobalpara");
                }),
                // Then what the device window of the next start is to follow: three tool-bar buttons (bits
                // 0, 2 and 8), 1024 x 768, no customer pages and the TAB pages first.
                Do([this] {
                    for (int id : {3604, 3605, 3606, 3607, 3608, 3609, 3610, 3611, 3612, 3613, 3615, 3616, 3617})
                        Box(m_window, id, id == 3604 || id == 3606 || id == 3612);
                    Choose(m_window, IDC_TS_RESOLUTION, 2);
                    Choose(m_window, IDC_TS_LAYOUT, 0);
                    ::SetDlgItemTextA(m_window, IDC_TS_PAGE_COUNT, "0");
                    const int order[5] = {4, 1, 0, 2, 3};
                    for (int i = 0; i < 5; ++i)
                        Choose(m_window, IDC_TS_ORDER1 + i, order[i]);
                    Click(m_window, IDC_TS_SAVE);
                })});
    EXPECT_EQ(GoldenToolbar(), toolbar);
    std::vector<uint8_t> expected = lastSet;
    expected[3] = 7;
    expected[19] = 1;
    expected[20] = 1;
    EXPECT_EQ(expected, m_savedLastSet);
    EXPECT_EQ(FromHex("01 00 00 00 00 00 00 00 01 00 00 00"), gobalpara);
    ASSERT_EQ(1u, m_messages.Entries.size()) << "the English switch speaks at the first save only";
    EXPECT_EQ("重启程序设置生效。", m_messages.Entries[0].text);
    const std::vector<uint8_t> second = File("toolbarpara.bin");
    ASSERT_EQ(112u, second.size());
    EXPECT_EQ(FromHex("05 01 02 00 00"), std::vector<uint8_t>(second.begin(), second.begin() + 5));
    EXPECT_EQ(FromHex("04 01 00 02 03"), std::vector<uint8_t>(second.begin() + 106, second.begin() + 111));

    // The launcher's next start: English, buttons 262, 219 and 3532 off, the save-mode list off, and the
    // system entered by itself: the program's device window, with the tool bar, size and page order saved.
    GlobalPara() = GlobalParaRecord();
    PelloranApp().Rights = UserRights::All();  // the administrator's, as the login gives them
    m_windows.RealDeviceWindows = true;
    CPelloranDlg launcher;
    DialogDriver driver;
    bool english = false, toolOff = false, browseOff = false, tabOff = false, saveModeOff = false;
    int buttons = -1, width = -1;
    std::vector<std::string> tabs;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        english = GlobalPara().English();
        toolOff = !::IsWindowEnabled(::GetDlgItem(launcher.m_hWnd, IDC_START_TOOL));
        browseOff = !::IsWindowEnabled(::GetDlgItem(launcher.m_hWnd, IDC_BROWSE));
        tabOff = !::IsWindowEnabled(::GetDlgItem(launcher.m_hWnd, IDC_TAB_CONFIG));
        saveModeOff = !::IsWindowEnabled(::GetDlgItem(launcher.m_hWnd, IDC_SAVE_MODE));
        if (CServerDlg* device = m_windows.DeviceWindow) {
            buttons = device->ToolBar().GetButtonCount();
            width = device->WindowWidth();
            tabs = dwtest::TabLabels(device);
            Screenshot(device->m_hWnd, "toolset-next-start-device-window.png");
        }
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    launcher.DoModal();
    EXPECT_TRUE(english);
    EXPECT_TRUE(toolOff);
    EXPECT_TRUE(browseOff);
    EXPECT_TRUE(tabOff);
    EXPECT_TRUE(saveModeOff);
    ASSERT_EQ(1u, m_windows.DeviceSetups.size()) << "entered the system by itself";
    ASSERT_TRUE(m_windows.DeviceWindow) << "the program's device window";
    EXPECT_EQ(3, buttons);
    EXPECT_EQ(1024, width);
    // The demo's six TAB pages first, then the master page, (no customer pages), the control and the display
    // page: the order 4, 1, 0, 2, 3 (the default would put the master page first).
    EXPECT_EQ((std::vector<std::string>{"总体信息", "单体电压", "温度", "告警", "继电器", "参数", "主界面", "继电器与参数", "单体电压"}),
              tabs);
}

TEST_F(ToolSetWindow, OpeningShowsTheFilesAndInEnglishTheEnglishTexts)
{
    WriteBytes(m_folder.File("toolbarpara.bin"), GoldenToolbar());
    WriteBytes(m_folder.File("gobalpara"), FromHex("01 00 00 00 01 00 00 00 00 00 00 00"));
    GlobalPara().EnglishDisplay = 1;
    std::string title, group, box, layout, order;
    bool checked[5] = {};
    WithWindow({Do([&] {
        char text[128] = {};
        ::GetWindowTextA(m_window, text, sizeof text);
        title = text;
        ::GetDlgItemTextA(m_window, IDC_TS_GROUP_TOOLBAR, text, sizeof text);
        group = text;
        ::GetDlgItemTextA(m_window, 3617, text, sizeof text);
        box = text;
        ::GetDlgItemTextA(m_window, IDC_TS_LAYOUT, text, sizeof text);
        layout = text;
        ::GetDlgItemTextA(m_window, IDC_TS_ORDER1 + 4, text, sizeof text);
        order = text;
        const int ids[5] = {3604, 3617, IDC_TS_ENGLISH, IDC_TS_HIDE_TIME, IDC_TS_DISABLE_BUTTONS};
        for (int i = 0; i < 5; ++i)
            checked[i] = ::SendDlgItemMessageA(m_window, ids[i], BM_GETCHECK, 0, 0) == BST_CHECKED;
        Screenshot(m_window, "toolset-en.png");
    }),
                Do([this] {
                    // Turning English off in English: the other of the switch's two messages.
                    Box(m_window, IDC_TS_ENGLISH, false);
                    Click(m_window, IDC_TS_SAVE);
                })});
    EXPECT_EQ("Toolbar configuration interface", title);
    EXPECT_EQ("Toolbar Configuration", group);
    EXPECT_EQ("Calculate Speed", box);
    EXPECT_EQ("Tangline", layout);
    EXPECT_EQ("TAB Page", order);
    EXPECT_TRUE(checked[0] && checked[1] && checked[2] && checked[3]);
    EXPECT_FALSE(checked[4]);
    ASSERT_EQ(1u, m_messages.Entries.size());
    EXPECT_EQ("Restart program Settings to take effect。", m_messages.Entries[0].text);
    EXPECT_EQ(FromHex("00 00 00 00 01 00 00 00 00 00 00 00"), File("gobalpara"));
}

TEST_F(ToolSetWindow, RefusalsAndFailuresSayWhatTheyShouldAndClosingWritesNothing)
{
    // No "toolbarpara.bin": the message and zeros; a duplicate page order: nothing written; closing: nothing.
    WithWindow({Do([this] {
        ASSERT_EQ(1u, m_messages.Entries.size());
        EXPECT_EQ("工具栏参数文件打开失败！", m_messages.Entries[0].text);
        // All from zeros: no box checked, every list at its first row, no page and no titles.
        for (int id : {3604, 3605, 3606, 3607, 3608, 3609, 3610, 3611, 3612, 3613, 3615, 3616, 3617})
            EXPECT_EQ(BST_UNCHECKED, ::SendDlgItemMessageA(m_window, id, BM_GETCHECK, 0, 0)) << id;
        for (int id : {IDC_TS_RESOLUTION, IDC_TS_LAYOUT, IDC_TS_PACK, IDC_TS_ORDER1, IDC_TS_ORDER1 + 4})
            EXPECT_EQ(0, ::SendDlgItemMessageA(m_window, id, CB_GETCURSEL, 0, 0)) << id;
        char text[32] = {};
        ::GetDlgItemTextA(m_window, IDC_TS_PAGE_COUNT, text, sizeof text);
        EXPECT_STREQ("0", text);
        ::GetDlgItemTextA(m_window, IDC_TS_TITLE1, text, sizeof text);
        EXPECT_STREQ("", text);
        MakeChoices();
        Choose(m_window, IDC_TS_ORDER1 + 4, 3);
        Click(m_window, IDC_TS_SAVE);
        ASSERT_EQ(2u, m_messages.Entries.size());
        EXPECT_EQ("页面顺序存在相同选择", m_messages.Entries[1].text);
        Choose(m_window, IDC_TS_ORDER1 + 4, 4);
        Click(m_window, IDCANCEL);
        // Before the launcher closes (it writes "lastset.bin" of its own).
        for (const char* name : {"toolbarpara.bin", "gobalpara", "lastset.bin"})
            EXPECT_FALSE(shelltest::Exists(m_folder.File(name))) << name << ": the window closed without saving";
    })});
    ::DeleteFileA(m_folder.File("lastset.bin").c_str());

    // "gobalpara" that cannot be written: said after the other two are written.
    ::CreateDirectoryA(m_folder.File("gobalpara").c_str(), NULL);
    m_messages.Entries.clear();
    WithWindow({Do([this] {
        MakeChoices();
        Box(m_window, IDC_TS_ENGLISH, false);
        Click(m_window, IDC_TS_SAVE);
    })});
    ASSERT_EQ(2u, m_messages.Entries.size());
    EXPECT_EQ("File open failed:gobalpara", m_messages.Entries[1].text);
    EXPECT_EQ(GoldenToolbar(), File("toolbarpara.bin"));
    EXPECT_EQ(24u, File("lastset.bin").size());
}

TEST_F(ToolSetWindow, ATitleNeverHoldsMoreThan19BytesOrHalfACharacter)
{
    WriteBytes(m_folder.File("toolbarpara.bin"), GoldenToolbar());
    std::string title;
    WithWindow({Do([&] {
        std::string ten;
        for (int i = 0; i < 10; ++i)
            ten += "电";
        ::SetDlgItemTextA(m_window, IDC_TS_TITLE1 + 2, ten.c_str());
        char text[64] = {};
        ::GetDlgItemTextA(m_window, IDC_TS_TITLE1 + 2, text, sizeof text);
        title = text;
    })});
    EXPECT_EQ(18u, title.size()) << "nine whole characters";
}

TEST_F(ToolSetWindow, TheRightButtonOpensNothingForAnotherUser)
{
    PelloranApp().UserName = "Operator";
    CPelloranDlg launcher;
    DialogDriver driver;
    bool opened = true;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND button = ::GetDlgItem(launcher.m_hWnd, IDC_TAB_CONFIG);
        RECT r;
        ::GetWindowRect(button, &r);
        ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::PostMessageA(button, WM_RBUTTONDOWN, MK_RBUTTON, 0);
        return true;
    });
    driver.Add([&] {
        opened = ::FindWindowA(NULL, "工具栏配置界面") != NULL;
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    launcher.DoModal();
    EXPECT_FALSE(opened);
}

TEST_F(ToolSetWindow, Button575OpensTheRuleEditorOnceForTheChosenSystem)
{
    WriteBytes(m_folder.File("toolbarpara.bin"), GoldenToolbar());
    CToolSetDlg::SetProtectionOpener(&CParaProConDlg::OpenFromToolSettings);
    std::vector<HWND> first, second;
    HWND owner = NULL;
    std::vector<ParaDataName> names;
    WithWindow({Do([&] {
        Click(m_window, IDC_TS_PROTECTION);
        first = WindowsTitled("参数设置保护配置界面");
        Click(m_window, IDC_TS_PROTECTION);
        second = WindowsTitled("参数设置保护配置界面");
        if (first.size() == 1) {
            owner = ::GetWindow(first[0], GW_OWNER);
            if (CParaProConDlg* editor = dynamic_cast<CParaProConDlg*>(CWnd::FromHandlePermanent(first[0])))
                names = editor->DataNames();
        }
    })});
    CToolSetDlg::SetProtectionOpener(nullptr);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(first, second) << "the second press shows the same window";
    EXPECT_EQ(m_window, owner);
    EXPECT_TRUE(WindowsTitled("参数设置保护配置界面").empty()) << "it ends with the tool settings";
    // The data names come from the chosen system's main channel configuration (the demo's).
    ASSERT_FALSE(names.empty());
    EXPECT_EQ("总电压", names[0].name);
}
