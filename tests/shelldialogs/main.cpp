// The test program's own application object and main. Run as "--launcher FOLDER" it is one launcher
// process of the two-instance test: it opens the launcher on FOLDER, writes its instance number to
// FOLDER/number-<pid>, waits for FOLDER/stop-<number> and closes the launcher; the exit code is its number.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogdriver.h"
#include "os/messagesink.h"
#include "pellorandlg.h"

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

}  // namespace

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    if (argc == 3 && strcmp(argv[1], "--launcher") == 0)
        return RunLauncher(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
