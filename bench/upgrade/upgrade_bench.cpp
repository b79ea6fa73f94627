// The firmware upgrade's speed under Wine, as a user runs it: the launcher's tool button opens the upgrade
// window, the CAN source carries the frames to devsim's bootloader (bench.scn). Two runs:
//   single-device mode, 1 MiB: its floor is 1 + ceil(1048576 / 6) = 174,764 data frames at one per 0.5 ms
//   (87.4 s); the target is 110 % of it (96.1 s);
//   multiple-device mode, one device, 393,216 bytes: 5 s of gathering, one packet per 1 ms pass of the feed
//   thread (65,537 packets), 8 s end confirmation: floor about 78.5 s (reported beside it, no target).
// Each time is from Start to the outcome; the stored image is compared with the file; the process's CPU
// time is reported.
//   upgrade_bench IMAGES_FOLDER WORK_FOLDER [single|multi|both]   (native paths)
// Run by bench/upgrade/run through tests/vbus/run_vbus_test.sh, which starts devsim.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/resource.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/tools/updatedlg.h"
#include "tests/shelldialogs/dialogdriver.h"
#include "tests/upgrade/windowtest.h"
#include "tests/vbus/vbusclient.h"

namespace {

CPelloranApp g_app;

double CpuSeconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) { return ((double)t.dwHighDateTime * 4294967296.0 + t.dwLowDateTime) * 1e-7; };
    return seconds(kernel) + seconds(user);
}

double Now()
{
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

struct Run {
    const char* name;
    int size;
    bool multi;
    double floor;   // seconds
    double target;  // 0: none
};

// One upgrade through the launcher's tool button; false when it failed.
bool Measure(const Run& run, const std::string& images, const std::string& work, DevsimLine& devsim)
{
    const std::string image = windowtest::ReadFileText("Z:" + images + "/fw" + std::to_string(run.size) + ".bin");
    if ((int)image.size() != run.size) {
        printf("%s: the image of %d bytes is missing (make_images.py)\n", run.name, run.size);
        return false;
    }
    windowtest::WriteFileText("fw.bin", image);
    windowtest::WriteFileText("updcfg.txt", "1,ABCD,258,33,33,fw.bin,239,1,239,2,239,3,1,2,3,4,\n");
    const std::string stored = work + "/stored-" + run.name + ".bin";
    ::DeleteFileA(("Z:" + stored).c_str());
    devsim.Command("boot B21 output " + stored);

    CPelloranDlg launcher;
    dialogtest::DialogDriver driver;
    CUpdateDlg* window = nullptr;
    HWND hwnd = NULL;
    double started = 0, ended = 0, cpuStart = 0, cpuEnd = 0;
    bool ok = true;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND dlg = launcher.m_hWnd;
        ::SendDlgItemMessageA(dlg, IDC_ADAPTER, CB_SETCURSEL, 0, 0);
        ::SendDlgItemMessageA(dlg, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);
        ::SendDlgItemMessageA(dlg, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_SRC_CAN, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, IDC_SRC_CAN));
        ::SetDlgItemTextA(dlg, IDC_ROW_ADDRESS0, "33");
        ::SendDlgItemMessageA(dlg, IDC_TOOL, CB_SETCURSEL, 0, 0);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_START_TOOL, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, IDC_START_TOOL));
        window = static_cast<CUpdateDlg*>(launcher.ToolWindowOf(0));
        if (!window) {
            ok = false;
            launcher.PostMessage(WM_CLOSE);
            return true;
        }
        hwnd = window->m_hWnd;
        if (run.multi)
            ::SendDlgItemMessageA(hwnd, IDC_UPD_MULTI_DEVICE, BM_CLICK, 0, 0);
        cpuStart = CpuSeconds();
        started = Now();
        ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_UPD_START, BN_CLICKED), (LPARAM)::GetDlgItem(hwnd, IDC_UPD_START));
        return true;
    });
    driver.Add([&] {
        if (!ok)
            return true;
        char caption[64] = {};
        ::GetDlgItemTextA(hwnd, IDC_UPD_START, caption, sizeof caption);
        const bool finished = window->Session().Status().State == CUpgradeMachine::kFinished &&
                              std::string(caption) == "开始升级";
        if (!finished && Now() - started < run.floor * 3)
            return false;
        ended = Now();
        cpuEnd = CpuSeconds();
        ::GetDlgItemTextA(hwnd, IDC_UPD_LAST_STATE, caption, sizeof caption);
        ok = finished && std::string(caption) == "升级完成";
        ::SendMessageA(launcher.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_START_TOOL, BN_CLICKED),
                       (LPARAM)::GetDlgItem(launcher.m_hWnd, IDC_START_TOOL));
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    launcher.DoModal();
    for (int i = 0; i < 50 && windowtest::ReadFileText("Z:" + stored).size() != image.size(); ++i)
        ::Sleep(100);
    const bool identical = windowtest::ReadFileText("Z:" + stored) == image;
    const double seconds = ended - started;
    printf("%s: %d bytes in %.1f s (floor %.1f s, %.1f %% of it%s), CPU %.1f s, image %s\n", run.name, run.size,
           seconds, run.floor, seconds / run.floor * 100, run.target > 0 ? (seconds <= run.target ? ", target met" : ", TARGET MISSED") : "",
           cpuEnd - cpuStart, identical ? "identical" : "DIFFERENT");
    return ok && identical && (run.target <= 0 || seconds <= run.target);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        printf("usage: upgrade_bench IMAGES_FOLDER WORK_FOLDER [single|multi|both]\n");
        return 2;
    }
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    const std::string images = argv[1], work = argv[2], which = argc > 3 ? argv[3] : "both";
    ::CreateDirectoryA(("Z:" + work).c_str(), NULL);
    ::SetCurrentDirectoryA(("Z:" + work).c_str());
    dialogtest::ResetApp("Z:" + work);
    g_app.UserName = "Admin";
    windowtest::WriteFileText("ServerConfig.txt", "Systems\\A\\Main.txt:Pack A\n");
    CProgramWindows windows;
    CPelloranDlg::SetWindowMaker(&windows);
    DevsimLine devsim;
    const double singleFloor = (1 + std::ceil(1048576 / 6.0)) * 0.0005;
    const Run runs[] = {{"single", 1048576, false, singleFloor, singleFloor * 1.1},
                        {"multi", 393216, true, 5 + (1 + std::ceil(393216 / 6.0)) * 0.001 + 8, 0}};
    bool ok = true;
    for (const Run& run : runs)
        if (which == "both" || which == run.name)
            ok = Measure(run, images, work, devsim) && ok;
    CPelloranDlg::SetWindowMaker(nullptr);
    return ok ? 0 : 1;
}
