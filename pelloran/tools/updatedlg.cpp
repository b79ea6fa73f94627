/*
 * Drives firmware upgrades from a window around a CUpgradeSession, which holds the parameters, the
 * task list and the progress. Button handlers and timers call the session's steps, then copy its
 * state into the controls. Push, Log and Trace pass frames and text on, while TextsChanged and
 * FileOpenFailed only post messages, so the controls are changed from the window's own message
 * loop. OnInitDialog loads the configuration before it takes the firmware path from it, and starts
 * the timers after that. The window marks itself alive or destroyed for the launcher under
 * ToolWindowLock.
 */
#include "pelloran/tools/updatedlg.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "os/tick.h"
#include "pelloran/common/debugtrace.h"
#include "pelloran/common/tickcount.h"
#include "pelloran/engine/canbuffer.h"
#include "pelloran/engine/programoutlets.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/sources/sourcemessage.h"
#include "pelloran/tools/upgradetexts.h"

IMPLEMENT_DYNAMIC(CUpdateDlg, CDialog)

BEGIN_MESSAGE_MAP(CUpdateDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_UPD_START, &CUpdateDlg::OnStartUpgrade)
    ON_BN_CLICKED(IDC_UPD_STOP, &CUpdateDlg::OnStopUpgrade)
    ON_BN_CLICKED(IDC_UPD_MULTI_DEVICE, &CUpdateDlg::OnMultiDeviceCheck)
    ON_BN_CLICKED(IDC_UPD_BROWSE, &CUpdateDlg::OnBrowse)
    ON_BN_CLICKED(IDC_UPD_ADD_TASK, &CUpdateDlg::OnAddTask)
    ON_BN_CLICKED(IDC_UPD_CLEAR_TASKS, &CUpdateDlg::OnClearTasks)
    ON_BN_CLICKED(IDC_UPD_EXECUTE_TASKS, &CUpdateDlg::OnExecuteTasks)
    ON_MESSAGE(WM_UPGRADE_TEXTS, &CUpdateDlg::OnTextsChanged)
    ON_MESSAGE(WM_UPGRADE_FILE_FAILED, &CUpdateDlg::OnFileOpenFailed)
END_MESSAGE_MAP()

namespace {

const char kDefaultConfig[] = "./updcfg.txt";
const char kTaskFile[] = "OrderUpdateCfg.txt";

// Shared by every upgrade window of the process (one exists at a time).
UpgradeProcessState g_process;

double CounterSeconds()
{
    // Both values become double before the division, which keeps the fraction: 15,000,000 counts
    // at 10,000,000 a second are 1.5, not 1.
    return (double)os::CounterNow() / (double)os::CounterFrequency();
}

UpgradeClock g_clock = [] {
    UpgradeClock clock;
    clock.TickMs = &TickNow;
    clock.Seconds = &CounterSeconds;
    return clock;
}();

// Read afresh at each call, so a language saved while the window is open shows in the texts set
// after it.
bool English()
{
    return GlobalPara().English();
}

// The English texts of dialog 468 (the Chinese ones are the template's).
const struct {
    int id;
    const char* text;
} kEnglishTexts[] = {
    {IDC_UPD_LBL_FILE_SELECTION, "File Selection:"},
    {IDC_UPD_BROWSE, "Brower"},
    {IDC_UPD_LBL_CONFIG, "Config File:"},
    {IDC_UPD_LBL_FILE, "Update File:"},
    {IDC_UPD_GROUP_PARAMETERS, "Update Parameters"},
    {IDC_UPD_LBL_DEV_NO, "DevNo"},
    {IDC_UPD_LBL_MANU_INFO, "ManuInfo"},
    {IDC_UPD_LBL_HARD_VER, "HardVer"},
    {IDC_UPD_LBL_FILE_NAME, "FileName"},
    {IDC_UPD_LBL_START_ADDR, "StartAddr"},
    {IDC_UPD_LBL_END_ADDR, "EndAddr"},
    {IDC_UPD_LBL_COMMAND_PF, "CommandPf"},
    {IDC_UPD_LBL_COMMAND_PS, "CommandP"},
    {IDC_UPD_LBL_DATA_PF, "DataPf"},
    {IDC_UPD_LBL_DATA_PS, "DataPs"},
    {IDC_UPD_LBL_ANS_PF, "AnsPf"},
    {IDC_UPD_LBL_ANS_PS, "AnsPs"},
    {IDC_UPD_LBL_ACCESS_VAL, "AccessVal"},
    {IDC_UPD_LBL_END_VAL, "EndVal"},
    {IDC_UPD_LBL_ERR_VAL, "ErrVal"},
    {IDC_UPD_LBL_CHECK_ERR_VAL, "CheckErrVal"},
    {IDC_UPD_GROUP_CONTROL, "Update Control"},
    {IDC_UPD_START, "StartUp"},
    {IDC_UPD_STOP, "Stop"},
    {IDC_UPD_LBL_MULTI, "Multiple Device Update"},
    {IDC_UPD_GROUP_INFO, "Update Infomation"},
    {IDC_UPD_LBL_LAST_STATE, "LataUpdateAddr:"},
    {IDC_UPD_LBL_ADDRESS, "CurUpdateAddr:"},
    {IDC_UPD_LBL_STATE, "CurUpdateAddr:"},
    {IDC_UPD_LBL_PROGRESS, "UpdateProgress:"},
    {IDC_UPD_GROUP_TASKS, "Multiple Device Sequence Update"},
    {IDC_UPD_ADD_TASK, "Add Update Task"},
    {IDC_UPD_CLEAR_TASKS, "Clear Update Task"},
    {IDC_UPD_EXECUTE_TASKS, "Execute Update Task"},
    {IDC_UPD_LBL_TASK_LIST, "Update Task List"},
};

}  // namespace

// A NULL member brings back the real function, so a clock with both NULL restores normal timing.
void CUpdateDlg::SetClockForTests(const UpgradeClock& clock)
{
    g_clock.TickMs = clock.TickMs ? clock.TickMs : &TickNow;
    g_clock.Seconds = clock.Seconds ? clock.Seconds : &CounterSeconds;
}

// The session is given this dialog as its way out, plus the state and the clock that are shared by
// the process.
CUpdateDlg::CUpdateDlg(CWnd* parent) : CDialog(IDD, parent), m_session(*this, g_process, g_clock) {}

CUpdateDlg::~CUpdateDlg()
{
    // From here on the launcher calls nothing; a call under way ends first (it holds the lock).
    CPelloranApp& app = PelloranApp();
    os::LockHolder hold(app.ToolWindowLock);
    app.ToolWindowState[CPelloranApp::kToolUpgrade] = CPelloranApp::kToolDestroyed;
    m_window = NULL;
    // The session (a member) closes the firmware file: a window closed mid-upgrade leaves it free to delete.
}

// The object must come from new; the delete runs the destructor, which reports kToolDestroyed to
// the launcher.
void CUpdateDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    delete this;
}

void CUpdateDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_UPD_START, m_start);
    DDX_Control(dx, IDC_UPD_PROGRESS, m_progress);
    DDX_Control(dx, IDC_UPD_GROUP_PARAMETERS, m_parametersGroup);
    DDX_Control(dx, IDC_UPD_GROUP_CONTROL, m_controlGroup);
    DDX_Control(dx, IDC_UPD_GROUP_INFO, m_infoGroup);
    DDX_Control(dx, IDC_UPD_MULTI_DEVICE, m_multiDevice);
    DDX_Control(dx, IDC_UPD_GROUP_TASKS, m_tasksGroup);
    DDX_Control(dx, IDC_UPD_ADD_TASK, m_addTask);
    DDX_Control(dx, IDC_UPD_CLEAR_TASKS, m_clearTasks);
    DDX_Control(dx, IDC_UPD_EXECUTE_TASKS, m_executeTasks);
}

BOOL CUpdateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Set once the handle exists and before the session is used, so that notices given from here
    // on can be posted.
    m_window = m_hWnd;
    // Comes first, because the parameter fields and the firmware path below are read from the
    // loaded configuration.
    LoadUpdateConfig(kDefaultConfig);
    ShowUpdateParameters();
    SetDlgItemText(IDC_UPD_CONFIG_PATH, kDefaultConfig);
    char path[UpgradeParameters::kPathBytes + 8];
    snprintf(path, sizeof path, "./%s", m_session.Parameters().UpgradeFileName);
    m_session.SetFilePath(path);
    SetDlgItemText(IDC_UPD_FILE_PATH, path);
    m_progress.SetRange(0, 100);
    LoadTasks();
    ShowTaskList();
    // The request timeout is stepped every 100 ms, the end confirmation once a second, the display
    // twice a second. The task timer is not started here but in OnExecuteTasks.
    SetTimer(kRequestTimer, 100, NULL);
    SetTimer(kEndTimer, 1000, NULL);
    SetTimer(kStatusTimer, 500, NULL);
    // Timer 4 runs whatever the flag of "updcfg.txt": a configuration with the flag loaded later (Browse, a
    // task) starts its pre-upgrade read, and only this timer then starts the upgrade.
    SetTimer(kSocEparaTimer, 500, NULL);
    {
        // Reported alive only now, with configuration, path and tasks loaded, so the launcher does
        // not find a half-built window.
        CPelloranApp& app = PelloranApp();
        os::LockHolder hold(app.ToolWindowLock);
        app.ToolWindowState[CPelloranApp::kToolUpgrade] = CPelloranApp::kToolAlive;
    }
    if (English())
        ApplyEnglishTexts();
    // Comes after the English texts, since those set the start button to "StartUp" and this
    // replaces it by the caption for the session's state.
    ApplyTexts();
    UpdateData(FALSE);
    return TRUE;
}

void CUpdateDlg::ApplyEnglishTexts()
{
    for (const auto& t : kEnglishTexts)
        SetDlgItemText(t.id, t.text);
}

BOOL CUpdateDlg::PreTranslateMessage(MSG* msg)
{
    // Swallows Enter and Escape. The dialog keyboard handling would turn them into OnOK or
    // OnCancel, and a stray key press could then end the window during an upgrade.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CUpdateDlg::OnPaint()
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a bitmap; otherwise the area would stay invalid and
    // WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    HBITMAP bitmap = ::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDB_UPDATE_BK));
    if (bitmap) {
        BITMAP info;
        ::GetObjectA(bitmap, sizeof info, &info);
        HDC memory = ::CreateCompatibleDC(dc);
        // The old bitmap is put back before the delete calls, because a bitmap still selected into
        // a DC cannot be deleted.
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(bitmap);
    }
    ::EndPaint(m_hWnd, &ps);
}

HBRUSH CUpdateDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Compared by handle, which also holds when MFC passes a temporary CWnd for the control.
    const bool group = wnd && (wnd->m_hWnd == m_parametersGroup.m_hWnd || wnd->m_hWnd == m_controlGroup.m_hWnd ||
                               wnd->m_hWnd == m_infoGroup.m_hWnd || wnd->m_hWnd == m_tasksGroup.m_hWnd);
    if (ctlColor == CTLCOLOR_STATIC && !group) {
        // Labels lie on the background picture.
        dc->SetBkMode(TRANSPARENT);
        // The hollow brush paints nothing, so the picture stays visible; as a stock object it
        // needs no delete.
        return (HBRUSH)::GetStockObject(HOLLOW_BRUSH);
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// The window is modeless, so it is destroyed and not ended like a modal one; PostNcDestroy then
// frees the object.
void CUpdateDlg::OnClose()
{
    DestroyWindow();
}

// An empty text means there is nothing to say, so callers pass on the result of
// UpgradeConfigMessage without testing it first.
void CUpdateDlg::ShowMessage(const UpgradeMessage& message)
{
    if (!message.Text.empty())
        SourceMessage::Show(message.Text.c_str(), message.Caption.c_str(), message.Text.c_str(),
                            message.Caption.c_str(), SOURCE_ICON_NONE);
}

void CUpdateDlg::LoadUpdateConfig(const char* path)
{
    const UpgradeConfigResult result = m_session.LoadConfig(path);
    ShowMessage(UpgradeConfigMessage(result, path, English(), UPGRADE_READER_PARAMETERS));
}

void CUpdateDlg::ShowUpdateParameters()
{
    const UpgradeParameters p = m_session.Parameters();
    const struct {
        int id;
        int value;
    } numbers[] = {{IDC_UPD_DEV_NO, p.DevNo},         {IDC_UPD_HARD_VER, p.HardVer},     {IDC_UPD_START_ADDR, p.StartAddr},
                   {IDC_UPD_END_ADDR, p.EndAddr},     {IDC_UPD_COMMAND_PF, p.CommandPf}, {IDC_UPD_COMMAND_PS, p.CommandPs},
                   {IDC_UPD_DATA_PF, p.DataPf},       {IDC_UPD_DATA_PS, p.DataPs},       {IDC_UPD_ANS_PF, p.AnsPf},
                   {IDC_UPD_ANS_PS, p.AnsPs},         {IDC_UPD_ACCESS_VAL, p.AccessVal}, {IDC_UPD_END_VAL, p.EndVal},
                   {IDC_UPD_ERR_VAL, p.ErrVal},       {IDC_UPD_CHECK_ERR_VAL, p.CheckErrVal}};
    char text[UpgradeParameters::kPathBytes + 8];
    for (const auto& n : numbers) {
        snprintf(text, sizeof text, "%d", n.value);
        SetDlgItemText(n.id, text);
    }
    // Printed one by one, so no terminator is needed after the fourth character; a zero among them
    // ends the shown text there.
    snprintf(text, sizeof text, "%c%c%c%c", p.ManuInfo[0], p.ManuInfo[1], p.ManuInfo[2], p.ManuInfo[3]);
    SetDlgItemText(IDC_UPD_MANU_INFO, text);
    snprintf(text, sizeof text, "%s", p.UpgradeFileName);
    SetDlgItemText(IDC_UPD_FILE_NAME, text);
}

void CUpdateDlg::LoadTasks()
{
    std::string refused;
    m_session.Tasks().Load(kTaskFile, &refused);
    if (!refused.empty())
        ShowMessage(PathTooLongMessage(refused.c_str(), English()));
}

void CUpdateDlg::ShowTaskList()
{
    SetDlgItemText(IDC_UPD_TASK_LIST, "");
    // The text is built again from the session's list, so it shows the tasks as they are held and
    // not as the file has them.
    SetDlgItemText(IDC_UPD_TASK_LIST, m_session.Tasks().ListText(English()).c_str());
}

void CUpdateDlg::RefreshUpgradeStatus()
{
    // One snapshot feeds progress, address and state, so that the three are taken together.
    const CUpgradeSession::Snapshot s = m_session.Status();
    const bool english = English();
    m_progress.SetPos(s.Progress);
    char text[32];
    snprintf(text, sizeof text, "%d %%", s.Progress);
    SetDlgItemText(IDC_UPD_PROGRESS_TEXT, text);
    snprintf(text, sizeof text, "%d", s.Address);
    SetDlgItemText(IDC_UPD_ADDRESS, text);
    // UpgradeStateWord sets this when the same word also belongs in the last-state field, which
    // otherwise keeps its text.
    bool alsoLast = false;
    const char* word = UpgradeStateWord(s, english, &alsoLast);
    SetDlgItemText(IDC_UPD_STATE, word);
    if (alsoLast)
        SetDlgItemText(IDC_UPD_LAST_STATE, word);
    UpdateData(FALSE);
}

// The start caption is rewritten each time, the last-state field only for a new outcome, so an
// older result stays readable.
void CUpdateDlg::ApplyTexts()
{
    const CUpgradeSession::Texts texts = m_session.TakeTexts();
    const bool english = English();
    SetDlgItemText(IDC_UPD_START, UpgradeStartCaption(texts.Updating, english));
    if (texts.OutcomeNew)
        SetDlgItemText(IDC_UPD_LAST_STATE, UpgradeOutcomeText(texts.LastOutcome, english));
}

void CUpdateDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kRequestTimer:
        m_session.RequestTimeoutStep();
        break;
    case kEndTimer:
        m_session.EndConfirmationStep();
        break;
    case kStatusTimer:
        RefreshUpgradeStatus();
        break;
    case kSocEparaTimer:
        m_session.SocEparaStep();
        ApplyTexts();
        break;
    case kTaskTimer:
        ApplyTaskStep(m_session.TaskTimerStep(English()));
        break;
    default:
        break;
    }
}

void CUpdateDlg::OnStartUpgrade()
{
    m_session.Start();
    ApplyTexts();
}

void CUpdateDlg::OnStopUpgrade()
{
    // No texts are set here: the caption follows at the next kSocEparaTimer tick, about half a
    // second later at most, if no posted notice comes first.
    m_session.Stop();
}

void CUpdateDlg::OnMultiDeviceCheck()
{
    const bool checked = m_multiDevice.GetCheck() == BST_CHECKED;
    // The session can refuse the change; the box is then set back to the state it had before the
    // click.
    if (!m_session.SetMultiDevice(checked))
        m_multiDevice.SetCheck(checked ? BST_UNCHECKED : BST_CHECKED);
}

bool CUpdateDlg::ChooseConfiguration(std::string& path)
{
    char file[260];
    memset(file, 0, sizeof file);
    // Pairs of shown text and pattern. The list has to end with two zeros, the second being the
    // literal's own terminator.
    static const char kFilter[] = "src Files(*.txt)\0*.txt\0";
    OPENFILENAMEA ofn;
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "EC";
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!::GetOpenFileNameA(&ofn))
        return false;
    path = file;
    return true;
}

void CUpdateDlg::OnBrowse()
{
    std::string config;
    if (!ChooseConfiguration(config) || config.empty())
        return;
    SetDlgItemText(IDC_UPD_CONFIG_PATH, config.c_str());
    LoadUpdateConfig(config.c_str());
    ShowUpdateParameters();
    // Uses the name from the configuration loaded just above, so LoadUpdateConfig has to come
    // first.
    const std::string firmware = CUpgradeTasks::FirmwarePath(config, m_session.Parameters().UpgradeFileName);
    // When the path is too long, the firmware field keeps its old text, although the configuration
    // and parameter fields already show the new choice.
    if (!m_session.SetFileNameAndPath(firmware.c_str())) {
        ShowMessage(PathTooLongMessage(firmware.c_str(), English()));
        return;
    }
    SetDlgItemText(IDC_UPD_FILE_PATH, firmware.c_str());
}

// Puts a configuration on the task list without loading it into the session: only the firmware
// file name is read from it here.
void CUpdateDlg::OnAddTask()
{
    std::string config;
    if (!ChooseConfiguration(config))
        return;
    CUpgradeTasks& tasks = m_session.Tasks();
    const bool english = English();
    if (tasks.Count() >= CUpgradeTasks::kMaxTasks) {
        SourceMessage::Show("最大支持任务数为5个.", "错误提示", "The maximum number of supported tasks is 5.", "tips",
                            SOURCE_ICON_NONE);
        return;
    }
    if (!UpgradeParameters::PathFits(config.c_str())) {
        ShowMessage(PathTooLongMessage(config.c_str(), english));
        return;
    }
    std::string name;
    const UpgradeConfigResult read = ReadUpgradeFileName(config.c_str(), name);
    ShowMessage(UpgradeConfigMessage(read, config.c_str(), english, UPGRADE_READER_FILE_NAME));
    const std::string firmware = CUpgradeTasks::FirmwarePath(config, name);
    if (!tasks.Add(config, firmware)) {
        ShowMessage(PathTooLongMessage(firmware.c_str(), english));
        return;
    }
    // The task is already in the list and stays there when the file cannot be written, but
    // LoadTasks will not find it at the next opening.
    if (!tasks.Save(kTaskFile))
        SourceMessage::Show("打开文件失败：.\\OrderUpdateCfg.txt", "错误提示", "File open failed：.\\OrderUpdateCfg.txt",
                            "tips", SOURCE_ICON_NONE);
    ShowTaskList();
}

// The file goes with the list; otherwise LoadTasks would bring the tasks back at the next opening.
void CUpdateDlg::OnClearTasks()
{
    m_session.Tasks().Clear();
    ::DeleteFileA(kTaskFile);
    SetDlgItemText(IDC_UPD_TASK_LIST, "");
}

void CUpdateDlg::OnExecuteTasks()
{
    const CUpgradeSession::TaskStep step = m_session.ExecuteTasks(English());
    // When the session did not act, neither the caption nor the timer is touched.
    if (!step.Acted)
        return;
    ApplyTaskStep(step);
    // Setting a timer that already runs only restarts its second, so repeated presses never make
    // two.
    SetTimer(kTaskTimer, 1000, NULL);
}

// Shared by the button and the task timer. The caption is set before the stop test because the
// last step changes it too; the parameters and the load message are shown only when the run goes
// on.
void CUpdateDlg::ApplyTaskStep(const CUpgradeSession::TaskStep& step)
{
    if (!step.Acted)
        return;
    SetDlgItemText(IDC_UPD_EXECUTE_TASKS, step.Caption.c_str());
    if (step.StopTimer) {
        KillTimer(kTaskTimer);
        return;
    }
    ShowUpdateParameters();
    ApplyTexts();
    ShowMessage(UpgradeConfigMessage(step.Load, step.LoadPath.c_str(), English(), UPGRADE_READER_PARAMETERS));
}

LRESULT CUpdateDlg::OnTextsChanged(WPARAM, LPARAM)
{
    ApplyTexts();
    return 0;
}

LRESULT CUpdateDlg::OnFileOpenFailed(WPARAM, LPARAM)
{
    SourceMessage::Show("升级文件打开失败，升级失败", "错误提示", "Failed to open the upgrade file. Failed to upgrade", "tips",
                        SOURCE_ICON_NONE);
    return 0;
}

void CUpdateDlg::Push(const CanFrame& frame)
{
    ProgramSendRing()->Push(&frame);
}

void CUpdateDlg::Log(const std::string& text)
{
    m_log.Write(text.c_str());
}

void CUpdateDlg::Trace(const std::string& text)
{
    // The text goes in as an argument, so percent signs in it are not taken as formats.
    DebugTrace("%s", text.c_str());
}

void CUpdateDlg::TextsChanged()
{
    // Read once into a local, so the handle tested is the one used even if the destructor clears
    // m_window meanwhile. Posting returns without waiting for the window.
    if (HWND window = m_window.load())
        ::PostMessageA(window, WM_UPGRADE_TEXTS, 0, 0);
}

void CUpdateDlg::FileOpenFailed()
{
    if (HWND window = m_window.load())
        ::PostMessageA(window, WM_UPGRADE_FILE_FAILED, 0, 0);
}
