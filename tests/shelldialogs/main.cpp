// The test program's own application object and main. Run as "--launcher FOLDER" it is one launcher
// process of the two-instance test: it opens the launcher on FOLDER, writes its instance number to
// FOLDER/number-<pid>, waits for FOLDER/stop-<number> and closes the launcher; the exit code is its number.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/shelldialogs/dialogdriver.h"
#include "os/messagesink.h"
#include "pelloran/shell/addnewuserdlg.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/login.h"
#include "pelloran/shell/modifyuserpwdlg.h"
#include "pelloran/shell/password.h"
#include "pelloran/shell/passwordset.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/resource.h"

static CPelloranApp g_app;

namespace {

int RunLauncher(const std::string& folder)
{
    os::RecordingSink messages;  // no message box may stop the launcher (e.g. a missing system list)
    dialogtest::ResetApp(folder);
    g_app.UserName = "tester";
    CPelloranDlg launcher;
    dialogtest::DialogDriver driver;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        char name[64];
        snprintf(name, sizeof name, "/number-%lu", (unsigned long)::GetCurrentProcessId());
        FILE* f = fopen((folder + name).c_str(), "wb");
        if (f) {
            fprintf(f, "%u", (unsigned)launcher.InstanceNumber());
            fclose(f);
        }
        return true;
    });
    driver.Add([&] {
        const std::string stop = folder + "/stop-" + std::to_string(launcher.InstanceNumber());
        if (::GetFileAttributesA(stop.c_str()) == INVALID_FILE_ATTRIBUTES)
            return false;
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    launcher.DoModal();
    return launcher.InstanceNumber();
}

// "--show WINDOW FOLDER": opens one window on FOLDER for a screenshot and runs until it is closed (or the
// process is ended). WINDOW: login, adduser, modify, pageset, prompt, launcher.
int ShowWindowForScreenshot(const std::string& which, const std::string& folder)
{
    os::RecordingSink messages;
    dialogtest::ResetApp(folder);
    g_app.Settings.Load(g_app.Paths.Program(ShellPaths::kInstallSettings));
    g_app.UserName = "Admin";
    // The language flag first: the program settles the launcher's heading after the login has read it.
    GlobalPara().Load(g_app.Paths.Work(ShellPaths::kGlobalPara));
    g_app.SettleProductTitle();
    if (which == "login") {
        CLogin login;
        return (int)login.DoModal();
    }
    if (which == "prompt") {
        CPassword prompt;
        prompt.SetPassword("secret", 0);
        return (int)prompt.DoModal();
    }
    if (which == "launcher") {
        CPelloranDlg launcher;
        return (int)launcher.DoModal();
    }
    CDialog* dlg = nullptr;
    if (which == "adduser") {
        dlg = new CAddNewUserDlg();
        dlg->Create(IDD_ADD_USER);
    } else if (which == "modify") {
        dlg = new CModifyUserPWDlg();
        dlg->Create(IDD_MODIFY_USER);
    } else if (which == "pageset") {
        CPasswordSet* set = new CPasswordSet();
        set->SetPageCount(5);
        set->Create(IDD_PASSWORD_SET);
        dlg = set;
    } else {
        return 2;
    }
    dlg->CenterWindow();
    dlg->ShowWindow(SW_SHOW);
    MSG msg;
    while (::IsWindow(dlg->m_hWnd) && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (!dlg->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc == 3 && strcmp(argv[1], "--launcher") == 0)
        return RunLauncher(argv[2]);
    if (argc == 4 && strcmp(argv[1], "--show") == 0)
        return ShowWindowForScreenshot(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
