/*
 * Runs a chart dialog on an engine fed with CAN frames, and offers helpers to work its controls.
 * Start attaches a row to the launcher's road and sets a thread timer whose ticks pump that road;
 * the row passes the frames on to its engine and keeps count of numbered ones. Timer messages
 * arrive only while messages are dispatched, so a test must wait in Run or RunUntil for ticks to
 * happen. The timer callback has no object of its own and finds the rig through one global
 * pointer, so one rig can be pumped at a time.
 */
#include "tests/charts/chartrig.h"

#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/tchartdlg.h"
#include "pelloran/shell/globalpararecord.h"

namespace chartstest {

namespace {

CChartRig* g_rig = nullptr;

}  // namespace

// Hands each queued frame to the engine, then checks those with NumberedId. Such a frame holds a
// number, high byte first, and the complement of those four bytes: 258 is 00 00 01 02 FF FF FE FD.
void CEngineRow::ProcessFrames(uint32_t mode)
{
    if (mode != 1)
        return;
    CanFrame f;
    while (PopFrame(&f)) {
        Engine.OnFrame(&f);
        ++Frames;
        if (NumberedId == 0 || GetRecvFrameId(f) != NumberedId)
            continue;
        bool whole = true;
        for (int k = 0; k < 4; ++k)
            whole = whole && (uint8_t)~f.data[k] == f.data[4 + k];
        if (!whole) {
            ++NumberedBroken;
            continue;
        }
        long long n = (long long)f.data[0] << 24 | f.data[1] << 16 | f.data[2] << 8 | f.data[3];
        ++Numbered;
        // With 5 expected, an 8 counts 5, 6 and 7 as lost. While NextNumber is negative nothing
        // counts, so the stream may begin at any number.
        if (NextNumber >= 0 && n > NextNumber)
            NumberedLost += (unsigned long long)(n - NextNumber);
        // A late or repeated number does not move the expectation back, and losses already counted
        // stay.
        if (n >= NextNumber)
            NextNumber = n + 1;
    }
}

CChartRig::~CChartRig()
{
    Stop();
}

bool CChartRig::Start(const std::string& configPath, uint8_t address, int width, int height)
{
    m_row = new CEngineRow(address);
    m_row->Engine.Init(configPath.c_str(), "", 0);
    if (m_row->Engine.channelCount == 0) {
        delete m_row;
        m_row = nullptr;
        return false;
    }
    // From here StopCan deletes the row; before this point Start must do so itself.
    m_launcher.Road.AttachWindow(0, m_row);
    if (!m_launcher.StartCan(0, 0, 0, 2))
        return false;
    // Width and height are meant for the client area, so the frame is added around them.
    RECT r = {0, 0, width, height};
    ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    if (!m_host.CreateEx(0, NULL, "device window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                         r.bottom - r.top, NULL, NULL))
        return false;
    g_rig = this;
    m_timer = ::SetTimer(NULL, 0, 1, &CChartRig::PumpTimer);
    return true;
}

// The timer goes first so that no tick pumps the road while its rows are being closed; a tick
// already queued finds g_rig null.
void CChartRig::Stop()
{
    if (m_timer)
        ::KillTimer(NULL, m_timer);
    m_timer = 0;
    if (g_rig == this)
        g_rig = nullptr;
    m_launcher.StopCan();  // closes (deletes) the rows
    m_row = nullptr;
    if (m_host.m_hWnd)
        m_host.DestroyWindow();
}

void CALLBACK CChartRig::PumpTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_rig)
        g_rig->m_launcher.Road.PumpTick();
}

CTChartDlg* CChartRig::OpenChart(const std::string& chartConfigPath, const std::string& paramsPath)
{
    CTChartDlg* dlg = new CTChartDlg(&m_host);
    // Source and path are set before Create, which runs the dialog's initialisation before it
    // returns.
    dlg->SetSource(&Engine(), chartConfigPath.c_str());
    dlg->SetParamsPath(paramsPath);
    if (!dlg->Create(IDD_TCHART, &m_host)) {
        delete dlg;
        return nullptr;
    }
    dlg->SetWindowText(CTChartDlg::Title(GlobalPara().English()));
    dlg->ShowWindow(SW_SHOW);
    return dlg;
}

void CChartRig::Run(DWORD ms)
{
    RunUntil([] { return false; }, ms);
}

// The condition is tested before the clock, so it is tried at least once and wins over a timeout
// reached together with it. The unsigned difference stays right when the tick count wraps: from
// 0xFFFFFFF0 to 0x10 is 32 ms.
bool CChartRig::RunUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        // Timers that are due again after a long message keep the queue full: look at the clock after each.
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (::GetTickCount() - start >= timeoutMs)
                break;
        }
        if (done())
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
    }
}

// Gives the folder without a closing slash, or "." if the path has none.
std::string ProgramFolder()
{
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path, n);
    size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

// Text beyond 255 characters is cut off.
std::string Text(HWND dlg, int id)
{
    char text[256] = {};
    ::GetWindowTextA(::GetDlgItem(dlg, id), text, sizeof text);
    return text;
}

void SetText(HWND dlg, int id, const char* text)
{
    ::SetWindowTextA(::GetDlgItem(dlg, id), text);
}

// Sent, not posted: the dialog's handler has finished when this returns. The button itself is
// bypassed, so its being disabled does not matter.
void Click(HWND dlg, int id)
{
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

// CB_SETCURSEL does not notify the parent, so the change message is sent by hand, after the
// selection is in place for the handler to read.
void SelectCombo(HWND dlg, int id, int index)
{
    HWND combo = ::GetDlgItem(dlg, id);
    ::SendMessageA(combo, CB_SETCURSEL, index, 0);
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
}

}  // namespace chartstest
