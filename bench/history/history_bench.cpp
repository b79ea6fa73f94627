// The stream read's pace under Wine: the launcher's tool button opens the reader for 0x21; it reads a
// history of N items (DataLen 32) at AckFram 50 from devsim's store, one window per 100 ms tick at best,
// and writes RTDS.bin, then converts it. Prints the time from the start to RTDS.bin closed (the read) and
// the conversion's own time, and checks RTDS.bin against the records.
//   history_bench RECORDS-FILE CONFIG-FILE WORKBOOK      (Windows paths)
// Run by bench/history/run through tests/vbus/run_vbus_test.sh, which starts devsim.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/resource.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/tools/rtdsdlg.h"
#include "tests/shell/shelltest.h"
#include "tests/shelldialogs/dialogdriver.h"

using namespace dialogtest;

static CPelloranApp g_app;

namespace {

double Now()
{
    LARGE_INTEGER c, f;
    ::QueryPerformanceCounter(&c);
    ::QueryPerformanceFrequency(&f);
    return double(c.QuadPart) / double(f.QuadPart);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: history_bench RECORDS CONFIG WORKBOOK\n");
        return 2;
    }
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    shelltest::TempFolder folder;
    ResetApp(folder.Path());
    App().UserName = "Admin";
    ::SetCurrentDirectoryA(folder.Path().c_str());
    shelltest::WriteText(folder.File("ServerConfig.txt"), "");
    CProgramWindows windows;
    CPelloranDlg::SetWindowMaker(&windows);
    std::vector<std::string> answers = {argv[2], argv[3]};
    CRTDSDlg::SetDialogAnswersForTests(&answers);

    CPelloranDlg launcher;
    DialogDriver driver;
    CRTDSDlg* reader = nullptr;
    double started = 0, closed = 0, converted = 0;
    int items = 0;
    driver.Add([&] {
        if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
            return false;
        HWND dlg = launcher.m_hWnd;
        ::SendDlgItemMessageA(dlg, IDC_ADAPTER, CB_SETCURSEL, 0, 0);
        ::SendDlgItemMessageA(dlg, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);
        ::SendDlgItemMessageA(dlg, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
        Click(dlg, IDC_SRC_CAN);
        SetText(dlg, IDC_ROW_ADDRESS0, "0x21");
        ::SendDlgItemMessageA(dlg, IDC_TOOL, CB_SETCURSEL, 1, 0);
        Click(dlg, IDC_START_TOOL);
        reader = dynamic_cast<CRTDSDlg*>(launcher.ToolWindowOf(1));
        if (!reader) {
            launcher.PostMessage(WM_CLOSE);
            return true;
        }
        ::SendDlgItemMessageA(reader->m_hWnd, IDC_RTDS_ACKFRAM, CB_SELECTSTRING, -1, (LPARAM) "50");
        ::SendDlgItemMessageA(reader->m_hWnd, IDC_RTDS_APPID, CB_SELECTSTRING, -1, (LPARAM) "6");
        ::SendDlgItemMessageA(reader->m_hWnd, IDC_RTDS_ENDIAN, CB_SETCURSEL, 1, 0);
        Click(reader->m_hWnd, IDC_RTDS_STREAM_CONFIG);
        Click(reader->m_hWnd, IDC_RTDS_START_STREAM);
        started = Now();
        return true;
    });
    driver.Add([&] {
        // State 10 follows the tick that closed RTDS.bin; the conversion runs in the next one.
        if (!reader || (reader->Stream().Running() && reader->Stream().CurrentState() < CStreamRead::STATE_FINISH))
            return false;
        closed = Now();
        items = (int)reader->Stream().ReceivedItems();
        return true;
    });
    driver.Add([&] {
        if (reader && reader->Stream().Running())
            return false;
        converted = Now();
        launcher.PostMessage(WM_CLOSE);
        return true;
    });
    launcher.DoModal();
    if (!reader) {
        fprintf(stderr, "history_bench: no reader window\n");
        return 1;
    }
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, program, sizeof program);
    std::string bin(program);
    bin = bin.substr(0, bin.find_last_of("\\/")) + "\\RTDS.bin";
    const std::vector<uint8_t> written = shelltest::ReadBytes(bin), records = shelltest::ReadBytes(argv[1]);
    const bool same = written == records;
    const int total = (int)(records.size() / 32);
    printf("stream read: %d items at AckFram 50 in %.2f s, start to RTDS.bin closed (one window per 100 ms tick: "
           "%.1f s; limit 110%%: %.1f s) %s\n", items, closed - started, total / 50 * 0.1, total / 50 * 0.11,
           closed - started <= total / 50 * 0.11 ? "within" : "OVER");
    printf("conversion: %.2f s\n", converted - closed);
    printf("RTDS.bin %s the device's records (%zu bytes)\n", same ? "equals" : "DIFFERS FROM", written.size());
    return same && items == total ? 0 : 1;
}
