#pragma once
// The launcher tests' common set-up: the application pointed at a fresh folder that is also the working
// folder (the system paths of "ServerConfig.txt" are relative to it), user "Admin", one system "Pack A" at
// "Systems\A\Main.txt", no tool window ever opened, the stand-in window maker, devsim's control line, and
// every message box recorded.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/shelldialogs/dialogdriver.h"
#include "os/messagesink.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/resource.h"
#include "tests/shell/shelltest.h"
#include "pelloran/sources/sourcemessage.h"
#include "tests/launcher/testwindows.h"
#include "tests/vbus/vbusclient.h"

namespace launchertest {

class LauncherTest : public ::testing::Test {
protected:
    // The system's main channel configuration.
    void SetUpWith(const std::string& mainConfig)
    {
        dialogtest::ResetApp(m_folder.Path());
        dialogtest::App().UserName = "Admin";
        for (uint32_t& state : dialogtest::App().ToolWindowState)
            state = CPelloranApp::kToolNeverOpened;
        dialogtest::App().TabDisplay.Clear();
        ::GetCurrentDirectoryA(sizeof m_oldFolder, m_oldFolder);
        ::SetCurrentDirectoryA(m_folder.Path().c_str());
        std::filesystem::create_directories(m_folder.File("Systems/A"));
        shelltest::WriteText(m_folder.File("Systems/A/Main.txt"), mainConfig);
        shelltest::WriteText(m_folder.File("ServerConfig.txt"), "Systems\\A\\Main.txt:Pack A\n");
        g_windows.Reset();
        CPelloranDlg::SetWindowMaker(&g_windows);
    }
    void TearDown() override
    {
        CPelloranDlg::SetWindowMaker(nullptr);
        ::SetCurrentDirectoryA(m_oldFolder);
    }

    // CAN1 of the stand-in adapter at 500 kbit/s (devsim's).
    static void ChooseCan(HWND dlg)
    {
        ::SendDlgItemMessageA(dlg, IDC_ADAPTER, CB_SETCURSEL, 0, 0);
        ::SendDlgItemMessageA(dlg, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);
        ::SendDlgItemMessageA(dlg, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
        dialogtest::Click(dlg, IDC_SRC_CAN);
    }
    static void ChooseTool(HWND dlg, int tool) { ::SendDlgItemMessageA(dlg, IDC_TOOL, CB_SETCURSEL, tool, 0); }
    static bool Visible(CPelloranDlg& launcher) { return launcher.m_hWnd && ::IsWindowVisible(launcher.m_hWnd); }

    shelltest::TempFolder m_folder;
    os::RecordingSink m_messages;
    SourceMessage::Recorder m_sourceMessages;
    DevsimLine m_devsim;
    char m_oldFolder[MAX_PATH] = {};
};

}  // namespace launchertest
