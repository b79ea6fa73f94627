// The launcher: title by instance number, the system list of "ServerConfig.txt", the controls filled from
// "lastset.bin", the record written back at close with the counter lowered; two launcher processes get two
// numbers.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "tests/shelldialogs/dialogdriver.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/instancecounter.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/resource.h"
#include "tests/shell/shelltest.h"

using namespace dialogtest;
using namespace shelltest;

namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetApp(m_folder.Path());
        App().UserName = "Admin";
    }

    // Opens the launcher, lets `look` see it, then closes it as the user does.
    void Run(const std::function<void(HWND)>& look)
    {
        CPelloranDlg launcher;
        DialogDriver driver;
        driver.Add([&] {
            if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
                return false;
            look(launcher.m_hWnd);
            launcher.PostMessage(WM_CLOSE);
            return true;
        });
        EXPECT_EQ(launcher.DoModal(), IDCANCEL);
        m_number = launcher.InstanceNumber();
    }

    std::vector<std::string> ComboItems(HWND dlg, int id)
    {
        std::vector<std::string> items;
        HWND combo = ::GetDlgItem(dlg, id);
        const int n = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[128] = {};
            ::SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
            items.push_back(text);
        }
        return items;
    }

    TempFolder m_folder;
    os::RecordingSink m_messages;
    int m_number = -1;
};

TEST_F(LauncherTest, ReadsItsSettingsFilesAndWritesLastSetAtClose)
{
    WriteText(m_folder.File("ServerConfig.txt"), "Systems\\A\\Main.txt:电池包A\nSystems\\B\\Main.txt:Pack B\n");
    // Source serial, channel 5 (reads as CAN1), system 1, cycle 20, address 0x1F in hex, save mode 3,
    // device index 2, adapter 4, bit rate 2, the tool bytes 19 and 20 set.
    WriteBytes(m_folder.File("lastset.bin"),
               FromHex("01 00 05 01 01 000000 14000000 01 01 1f 03 02 04 02 01 00 000000"));
    std::string title, address, cycle, welcome;
    std::vector<std::string> systems;
    int system = -1, channel = -1, saveMode = -1, comPort = -1;
    bool serialChecked = false, saveModeEnabled = true, tabShown = false;
    Run([&](HWND dlg) {
        char text[128] = {};
        ::GetWindowTextA(dlg, text, sizeof text);
        title = text;
        systems = ComboItems(dlg, IDC_SYSTEM);
        system = (int)::SendDlgItemMessageA(dlg, IDC_SYSTEM, CB_GETCURSEL, 0, 0);
        channel = (int)::SendDlgItemMessageA(dlg, IDC_CAN_CHANNEL, CB_GETCURSEL, 0, 0);
        saveMode = (int)::SendDlgItemMessageA(dlg, IDC_SAVE_MODE, CB_GETCURSEL, 0, 0);
        comPort = (int)::SendDlgItemMessageA(dlg, IDC_COM_PORT, CB_GETCURSEL, 0, 0);
        saveModeEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_SAVE_MODE));
        serialChecked = ::IsDlgButtonChecked(dlg, IDC_SRC_SERIAL) == BST_CHECKED;
        tabShown = ::IsWindowVisible(::GetDlgItem(dlg, IDC_TAB_CONFIG));
        address = GetText(dlg, IDC_ROW_ADDRESS0);
        cycle = GetText(dlg, IDC_SAVE_CYCLE);
        welcome = GetText(dlg, IDC_WELCOME);
        // What the user changes before closing.
        SetText(dlg, IDC_ROW_ADDRESS0, "300");
        ::SendDlgItemMessageA(dlg, IDC_SYSTEM, CB_SETCURSEL, 0, 0);
    });
    EXPECT_EQ(m_number, 0);
    EXPECT_EQ(title, "Ondaro_0");
    EXPECT_EQ(systems, (std::vector<std::string>{"电池包A", "Pack B"}));
    EXPECT_EQ(system, 1);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(saveMode, 3);
    EXPECT_FALSE(saveModeEnabled);
    EXPECT_TRUE(serialChecked);
    EXPECT_TRUE(tabShown);
    EXPECT_EQ(address, "0x1F");
    EXPECT_EQ(cycle, "20");
    EXPECT_EQ(welcome, "欢迎使用Ondaro");
    // Written back: system 0, channel 0, address 300 -> decimal, low byte 0x2C; the tool bytes kept. The COM
    // list (the machine's ports) stores its selection, 0xFF when it has none.
    std::vector<uint8_t> expected = FromHex("01 00 00 00 01 000000 14000000 01 00 2c 03 02 04 02 01 00 000000");
    expected[1] = (uint8_t)comPort;
    EXPECT_EQ(ToHex(ReadBytes(m_folder.File("lastset.bin")).data(), 24), ToHex(expected.data(), 24));
    // The counter went up at start and down at close.
    EXPECT_EQ(ReadBytes(m_folder.File("idnum.txt")), std::vector<uint8_t>{0});
}

TEST_F(LauncherTest, MissingFilesGiveAnEmptyListZerosAndTheEnglishTitle)
{
    GlobalParaRecord english;
    english.EnglishDisplay = 1;
    ASSERT_TRUE(english.Save(m_folder.File("gobalpara")));
    WriteText(m_folder.File("TitleName.txt"), "Welcome text\r\nDevice title\r\n");
    App().UserName = "someone";
    std::string title, welcome, group;
    size_t systems = 99;
    bool tabShown = true;
    int comPort = -1;
    Run([&](HWND dlg) {
        char text[128] = {};
        ::GetWindowTextA(dlg, text, sizeof text);
        title = text;
        welcome = GetText(dlg, IDC_WELCOME);
        group = GetText(dlg, IDC_GROUP_SOURCE);
        systems = ComboItems(dlg, IDC_SYSTEM).size();
        tabShown = ::IsWindowVisible(::GetDlgItem(dlg, IDC_TAB_CONFIG));
        comPort = (int)::SendDlgItemMessageA(dlg, IDC_COM_PORT, CB_GETCURSEL, 0, 0);
    });
    EXPECT_EQ(title, "OndaroSystem_0");
    EXPECT_EQ(welcome, "Welcome text");
    EXPECT_EQ(group, "DATASOURCE");
    EXPECT_EQ(systems, 0u);
    EXPECT_FALSE(tabShown);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, "File Not Exist:ServerConfig.txt。");
    // Zeros, but for the lists without a selection: the empty system list stores 0xFF (so does an empty
    // COM list).
    std::vector<uint8_t> expected(24, 0);
    expected[1] = (uint8_t)comPort;
    expected[3] = 0xFF;
    EXPECT_EQ(ReadBytes(m_folder.File("lastset.bin")), expected);
}

// Starts this test program as one launcher process on `folder`.
HANDLE StartLauncherProcess(const std::string& folder)
{
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, self, sizeof self);
    std::string cmd = "\"" + std::string(self) + "\" --launcher \"" + folder + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return NULL;
    ::CloseHandle(pi.hThread);
    return pi.hProcess;
}

int CountNumberFiles(const std::string& folder)
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        n += e.path().filename().string().rfind("number-", 0) == 0;
    return n;
}

TEST(LauncherProcesses, TwoRunningLaunchersGetTwoNumbers)
{
    TempFolder folder;
    HANDLE first = StartLauncherProcess(folder.Path());
    ASSERT_NE(first, (HANDLE)NULL);
    for (int i = 0; i < 1500 && CountNumberFiles(folder.Path()) < 1; ++i)
        ::Sleep(20);
    HANDLE second = StartLauncherProcess(folder.Path());
    ASSERT_NE(second, (HANDLE)NULL);
    for (int i = 0; i < 1500 && CountNumberFiles(folder.Path()) < 2; ++i)
        ::Sleep(20);
    EXPECT_EQ(CountNumberFiles(folder.Path()), 2);
    EXPECT_EQ(ReadBytes(folder.File("idnum.txt")), std::vector<uint8_t>{2});
    // One after the other: the counter file itself is not locked between its read and its write.
    WriteText(folder.File("stop-1"), "");
    EXPECT_EQ(::WaitForSingleObject(second, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(ReadBytes(folder.File("idnum.txt")), std::vector<uint8_t>{1});
    WriteText(folder.File("stop-0"), "");
    EXPECT_EQ(::WaitForSingleObject(first, 60000), WAIT_OBJECT_0);
    DWORD a = 99, b = 99;
    ::GetExitCodeProcess(first, &a);
    ::GetExitCodeProcess(second, &b);
    ::CloseHandle(first);
    ::CloseHandle(second);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    // Both closes lowered the counter.
    EXPECT_EQ(ReadBytes(folder.File("idnum.txt")), std::vector<uint8_t>{0});
}

}  // namespace
