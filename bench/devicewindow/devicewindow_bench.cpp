// The device window's recording under load, under Wine against devsim: the demo device's frames go through
// the CAN source, the launcher's ring and frame pump into a real CServerDlg (the demo system), which records
// one row per 100 ms save tick (the launcher's timer 3) in save mode 0, 4 or 3. With forwarding on, every
// frame of CAN1 is passed to CAN2 as well. Reports, per save mode: frames devsim sent and frames that
// reached the window (none may be lost), save ticks due and run (at least 99 % must run), whether the rows
// of the record file are numbered without a gap, the slowest tick and the CPU time of the process.
//   devicewindow_bench SECONDS MODES FORWARD     (MODES e.g. 0,4,3; FORWARD 1 or 0)
// Run by bench/devicewindow/run through tests/vbus/run_vbus_test.sh, which starts devsim; the working folder
// is a copy of the demo system.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/serverdlg.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/sources/adapterconfig.h"
#include "pelloran/sources/canadaptersource.h"
#include "pelloran/sources/forwardswitch.h"
#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/sendthread.h"
#include "pelloran/xls/xlsbook.h"
#include "tests/vbus/vbusclient.h"

namespace fs = std::filesystem;

static CPelloranApp g_app;

namespace {

// The demo's device window, counting the frames the pump hands it.
class CCountingWindow : public CServerDlg {
public:
    void ProcessFrames(uint32_t mode) override
    {
        if (mode == 1)
            frames += (unsigned)((m_writeIndex + kRingSize - m_readIndex) % kRingSize);
        CServerDlg::ProcessFrames(mode);
    }
    unsigned long long frames = 0;
};

CFrameRoad* g_road;
unsigned long long g_pumpTicks = 0, g_saveTicks = 0;
double g_slowestTick = 0, g_frequency = 0;

void CALLBACK PumpTimer(HWND, UINT, UINT_PTR, DWORD)
{
    g_road->PumpTick();
    g_pumpTicks++;
}

void CALLBACK SaveTimer(HWND, UINT, UINT_PTR, DWORD)
{
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    g_road->RecordTick();
    QueryPerformanceCounter(&b);
    const double ms = (double)(b.QuadPart - a.QuadPart) * 1000.0 / g_frequency;
    if (ms > g_slowestTick)
        g_slowestTick = ms;
    g_saveTicks++;
}

// Frames devsim put on CAN1 (those a "silent" link held back are not among them).
unsigned long long DevsimFrames(DevsimLine& devsim)
{
    const std::string stats = devsim.Command("stats");
    const size_t at = stats.find("out CAN1 ");
    return at == std::string::npos ? 0 : strtoull(stats.c_str() + at + 9, nullptr, 10);
}

// The pump alone for a while: the frames on their way arrive.
void Settle(CFrameRoad& road, DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        road.PumpTick();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
}

double Seconds(const FILETIME& t)
{
    return (double)(((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7;
}

// Rows of the record file and whether their numbers run from 1 without a gap.
bool CheckText(const std::string& path, char separator, unsigned long long& rows)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    rows = 0;
    bool contiguous = true;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const unsigned long long n = strtoull(line.c_str(), nullptr, 10);
        if (n != rows + 1 || line.find(separator) == std::string::npos || line.back() != '\r')
            contiguous = false;
        rows++;
    }
    return contiguous;
}

bool CheckWorkbook(const std::string& path, unsigned long long& rows)
{
    Xls::XlsBook book;
    rows = 0;
    if (!book.Load(path.c_str()))
        return false;
    Xls::XlsSheet* sheet = book.GetSheetByName("Sheet1");
    if (!sheet)
        return false;
    bool contiguous = true;
    for (int r = 1;; ++r) {
        Xls::XlsCell* cell = sheet->PeekCell(r, 0);
        if (!cell || cell->GetKind() == Xls::XlsCell::EMPTY)
            break;
        if ((unsigned long long)cell->GetReal() != rows)
            contiguous = false;
        rows++;
    }
    book.Close();
    return contiguous;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 300;
    const std::string modes = argc > 2 ? argv[2] : "0,4,3";
    const bool forwarding = argc > 3 && atoi(argv[3]) != 0;
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    g_app.Rights = UserRights::All();
    for (int t = 0; t < TabDisplayTable::kTabs; ++t)
        g_app.TabDisplay.tabs[t].shown = 1;
    os::RecordingSink messages;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_frequency = (double)frequency.QuadPart;

    CFrameRoad road;
    g_road = &road;
    CForwardSwitch forward;
    CCanAdapterSource can(road.Ring);
    can.SetForwardSwitch(&forward);
    CSendThread send;
    AdapterConfig config;
    config.SetAdapterSelection(0);  // USBCAN_II, two channels
    config.SetBaudSelection(0);     // 1000 kbit/s
    if (!can.Start(0, config)) {
        fprintf(stderr, "the CAN source did not start (is devsim running?)\n");
        return 1;
    }
    road.SetSource(SOURCE_CAN);
    send.Start(&can);
    if (forwarding) {
        forward.Open();
        forward.ToggleForward();
    }
    DevsimLine devsim;
    bool ok = true;
    printf("run: %.0f s per save mode, 100 ms save cycle, forwarding %s\n", seconds, forwarding ? "on" : "off");
    for (size_t at = 0; at < modes.size(); at += 2) {
        const int mode = modes[at] - '0';
        // The device is quiet while the window opens and after the run, so every frame it sends in the run
        // is counted once it has arrived.
        devsim.Command("silent");
        fs::remove_all("../RecordDataFile");
        CCountingWindow* window = new CCountingWindow;
        window->SetSystemPath("Systems\\DemoPack\\MainConfig.txt");
        window->SetInstanceNumber(20 + mode);
        window->SetAddress(1);
        window->SetAutoSavePeriod(100);
        window->SetSaveMode((uint8_t)mode);
        window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow());
        window->SetWindowText("Server_1_14");
        road.AttachWindow(0, window);
        Settle(road, 500);
        g_slowestTick = 0;
        g_saveTicks = 0;
        const unsigned long long sentBefore = DevsimFrames(devsim);
        const unsigned long long forwardedBefore = can.FramesForwarded();
        window->frames = 0;
        devsim.Command("talk");
        FILETIME created, exited, kernelStart, userStart, kernelEnd, userEnd;
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernelStart, &userStart);
        const DWORD start = GetTickCount();
        UINT_PTR pump = SetTimer(nullptr, 0, 1, PumpTimer);
        UINT_PTR save = SetTimer(nullptr, 0, 100, SaveTimer);
        const DWORD runMs = (DWORD)(seconds * 1000);
        while (GetTickCount() - start < runMs) {
            MSG msg;
            if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0)
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                    if (!CWnd::WalkPreTranslateTree(&msg))
                        DispatchMessageA(&msg);
        }
        KillTimer(nullptr, save);
        const double wall = (GetTickCount() - start) / 1000.0;
        // Let the frames on their way arrive, then compare with what devsim sent meanwhile.
        devsim.Command("silent");
        const unsigned long long sent = DevsimFrames(devsim) - sentBefore;
        KillTimer(nullptr, pump);
        Settle(road, 1500);
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernelEnd, &userEnd);
        const unsigned long long received = window->frames;
        road.CloseAllRows();  // the window goes: its files are closed, the workbook written
        const unsigned long long due = (unsigned long long)(wall * 10);
        std::string file;
        for (const auto& e : fs::directory_iterator("../RecordDataFile"))
            if (e.path().filename().string().rfind("CellInfo", 0) != 0)
                file = e.path().string();
        unsigned long long rows = 0;
        const bool contiguous = mode == 3 ? CheckWorkbook(file, rows) : CheckText(file, mode == 4 ? ',' : '\t', rows);
        const double user = Seconds(userEnd) - Seconds(userStart), kernel = Seconds(kernelEnd) - Seconds(kernelStart);
        const bool lossFree = received == sent && road.Ring.DroppedCount() == 0;
        const bool ticksRun = g_saveTicks * 100 >= due * 99;
        printf("save mode %d: devsim sent %llu frames, the window got %llu (%s), forwarded %llu; save ticks due %llu, "
               "run %llu, rows %llu %s; slowest tick %.1f ms; CPU user %.1f s kernel %.1f s over %.0f s (%.0f%% of a core)\n",
               mode, sent, received, lossFree ? "none lost" : "LOST", can.FramesForwarded() - forwardedBefore, due,
               g_saveTicks, rows, contiguous ? "numbered without a gap" : "WITH A GAP", g_slowestTick, user, kernel,
               wall, 100.0 * (user + kernel) / wall);
        ok = ok && lossFree && ticksRun && contiguous && rows + 1 >= g_saveTicks;
    }
    for (const auto& m : messages.Messages())
        printf("message: %s\n", m.text.c_str());
    send.Stop();
    can.Stop();
    printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
    return ok ? 0 : 1;
}
