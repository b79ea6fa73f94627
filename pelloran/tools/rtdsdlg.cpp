/*
 * Runs the flash-history reader window and joins its two ways of reading a device: m_stream,
 * ticked every 100 ms while a read runs, and m_storage, ticked every two seconds. Both are built
 * on m_requests and report back through this window, and received frames reach them through
 * OnRtdsFrame. The storage way works with the parse configuration in m_config; DecodeItems fills
 * the value arrays of its fields, writes them as text and makes the chart available. The chart
 * works on those same arrays, so CloseChart has to run before they change.
 */
#include "pelloran/tools/rtdsdlg.h"

#include <commdlg.h>

#include <cstdio>
#include <ctime>
#include <direct.h>

#include "os/messagesink.h"
#include "pelloran/common/textnumber.h"
#include "pelloran/engine/canbuffer.h"
#include "pelloran/engine/programoutlets.h"
#include "pelloran/pages/chartresource.h"
#include "pelloran/pages/datachartdlg.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"
#include "pelloran/tools/rtdsdecoder.h"
#include "skinui/imageex.h"

IMPLEMENT_DYNAMIC(CRTDSDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CRTDSDlg, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_RTDS_STREAM_CONFIG, &CRTDSDlg::OnChooseStreamConfig)
    ON_BN_CLICKED(IDC_RTDS_START_STREAM, &CRTDSDlg::OnStartStreamRead)
    ON_BN_CLICKED(IDC_RTDS_BROWSE, &CRTDSDlg::OnBrowseParseConfig)
    ON_BN_CLICKED(IDC_RTDS_STORAGE_INFO, &CRTDSDlg::OnGetStorageInfo)
    ON_BN_CLICKED(IDC_RTDS_PREVIEW, &CRTDSDlg::OnPreviewEntries)
    ON_BN_CLICKED(IDC_RTDS_CLEAR, &CRTDSDlg::OnClearStorage)
    ON_BN_CLICKED(IDC_RTDS_READ_BY_ENTRY, &CRTDSDlg::OnReadByEntry)
    ON_BN_CLICKED(IDC_RTDS_READ_BY_TIME, &CRTDSDlg::OnReadByTime)
    ON_BN_CLICKED(IDC_RTDS_SHOW_CHART, &CRTDSDlg::OnShowDataChart)
    ON_CBN_SELCHANGE(IDC_RTDS_APP_LIST, &CRTDSDlg::OnAppListChanged)
END_MESSAGE_MAP()

namespace {

// While this is set, AskFile takes its answers from the list instead of opening a dialog. Only the
// pointer is kept, so the list must outlive its use.
const std::vector<std::string>* g_answers = nullptr;
size_t g_answerIndex = 0;
std::string g_textFolder = "..\\RecordDataFile";

// In the order of the texts that StorageStatusTexts returns: ShowStorageStatus pairs the two by
// position, so an ID moved here puts a value into the wrong box.
const int kStatusEdits[] = {IDC_RTDS_CURRENT_APP, IDC_RTDS_READABLE_CAPACITY, IDC_RTDS_APP_TOTAL,
                            IDC_RTDS_LOCK_STATE, IDC_RTDS_TRANSFER_STATE, IDC_RTDS_STORAGE_CAPACITY,
                            IDC_RTDS_ERASE_STATE};

// The English captions of dialog 514 (the Chinese ones are the template's; 575 and 262 keep theirs).
const struct {
    int id;
    const char* text;
} kEnglishTexts[] = {
    {IDC_RTDS_GROUP_CONFIG, "Parameter Configuration"},
    {IDC_RTDS_LBL_CONFIG, "Profile Selection:"},
    {IDC_RTDS_BROWSE, "Brower"},
    {IDC_RTDS_GROUP_STORAGE, "Storage Infomation"},
    {IDC_RTDS_LBL_STORAGE_CAPACITY, "StrageTotal Capacity "},
    {IDC_RTDS_LBL_READABLE_CAPACITY, "TotalReadable Capacity"},
    {IDC_RTDS_LBL_ERASE_STATE, "FlashErase Status"},
    {IDC_RTDS_LBL_LOCK_STATE, "MemoryLocked State"},
    {IDC_RTDS_LBL_TRANSFER_STATE, "DataTransStatus"},
    {IDC_RTDS_LBL_CURRENT_APP, "CurSelAPP:"},
    {IDC_RTDS_LBL_APP_TOTAL, "APPTotalNum:"},
    {IDC_RTDS_STORAGE_INFO, "ObtainStorageInfo"},
    {IDC_RTDS_GROUP_CONTROL, "Storage Control"},
    {IDC_RTDS_CLEAR, "ClearStorageData"},
    {IDC_RTDS_GROUP_PREVIEW, "Storage Information Preview List Control"},
    {IDC_RTDS_LBL_PREVIEW, "Preview Storage Items:"},
    {IDC_RTDS_PREVIEW, "ObtainPreStrInfo"},
    {IDC_RTDS_LBL_PREVIEW_LIST, "Storage Information Preview"},
    {IDC_RTDS_GROUP_READ, "Storage Information Read Control"},
    {IDC_RTDS_LBL_ENTRY, "Read by store item"},
    {IDC_RTDS_READ_BY_ENTRY, "Read By Item"},
    {IDC_RTDS_LBL_TIME, "Time reading:"},
    {IDC_RTDS_READ_BY_TIME, "Read By Time"},
    {IDC_RTDS_LBL_FIELD_LIST, "Data Selection:"},
    {IDC_RTDS_SHOW_CHART, "Display chart"},
    {IDC_RTDS_LBL_PROGRESS, "Read Progress:"},
};

// "Text (*.txt) |*.txt||" -> the NUL-separated pairs the file dialogs take.
std::string DialogFilter(const char* filter)
{
    std::string out(filter);
    for (char& c : out)
        if (c == '|')
            c = '\0';
    // The Windows file dialogs read pairs until they meet an empty string. In "Text|*.txt||" the
    // last two bars already become the closing NULs; the one added here also ends a filter written
    // with a single closing bar.
    return out + '\0';
}

std::string ProgramFolder()
{
    // Zeroed beforehand, so a failed call leaves an empty path, which has no slash and ends as "."
    // below.
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, path, sizeof path);
    std::string folder(path);
    size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

// The format must take exactly one string. A result of more than 1023 characters is cut off.
std::string Formatted(const char* format, const char* text)
{
    char buffer[1024];
    snprintf(buffer, sizeof buffer, format, text);
    return buffer;
}

}  // namespace

// Both roads get the same m_requests and this window as their host, so neither may be used once
// the window object is gone.
CRTDSDlg::CRTDSDlg(CWnd* parent)
    : CSkinDialog(IDD, parent), m_stream(m_requests, *this), m_storage(m_requests, m_config, *this)
{
    m_size = CSize(880, 715);
    m_roundCorner = CSize(2, 2);
}

CRTDSDlg::~CRTDSDlg()
{
    // From here on the launcher calls nothing; a call under way ends first (it holds the lock).
    CPelloranApp& app = PelloranApp();
    {
        os::LockHolder hold(app.ToolWindowLock);
        // OnClose has usually set this state already; setting it again covers a window that is
        // destroyed without passing through OnClose, for instance together with its parent.
        app.ToolWindowState[CPelloranApp::kToolFlashHistory] = CPelloranApp::kToolDestroyed;
    }
    ShellLook::ReleasePicture(m_background);
}

void CRTDSDlg::SetDialogAnswersForTests(const std::vector<std::string>* answers)
{
    g_answers = answers;
    g_answerIndex = 0;
}

void CRTDSDlg::SetTextFolderForTests(const char* folder)
{
    g_textFolder = folder ? folder : "..\\RecordDataFile";
}

void CRTDSDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RTDS_PREVIEW_LIST, m_previewList);
    static const int kGroups[5] = {IDC_RTDS_GROUP_STORAGE, IDC_RTDS_GROUP_CONFIG, IDC_RTDS_GROUP_PREVIEW,
                                   IDC_RTDS_GROUP_READ, IDC_RTDS_GROUP_CONTROL};
    for (int i = 0; i < 5; ++i)
        DDX_Control(dx, kGroups[i], m_groups[i]);
    DDX_Control(dx, IDC_RTDS_APP_LIST, m_appList);
    DDX_Control(dx, IDC_RTDS_FIELD_LIST, m_fieldList);
    static const int kButtons[6] = {IDC_RTDS_STREAM_CONFIG, IDC_RTDS_PREVIEW, IDC_RTDS_STORAGE_INFO,
                                    IDC_RTDS_CLEAR, IDC_RTDS_READ_BY_ENTRY, IDC_RTDS_READ_BY_TIME};
    for (int i = 0; i < 6; ++i)
        DDX_Control(dx, kButtons[i], m_buttons[i]);
    DDX_Control(dx, IDC_RTDS_PROGRESS, m_progress);
}

BOOL CRTDSDlg::OnInitDialog()
{
    // Comes first because the control members used below are bound to their windows only when the
    // base class runs DoDataExchange.
    CSkinDialog::OnInitDialog();
    CenterWindow();
    // IDCANCEL makes a click arrive as the dialog's cancel command, which leads through OnCancel
    // to OnClose.
    m_close.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 39, 20), this, IDCANCEL);
    m_close.SetBackImage("res\\Button\\btn_close_normal.png", "res\\Button\\btn_close_highlight.png",
                         "res\\Button\\btn_close_down.png", "res\\Button\\btn_close_normal.png");
    m_close.SetParentBackDC(GetBackDC());
    {
        CPelloranApp& app = PelloranApp();
        os::LockHolder hold(app.ToolWindowLock);
        app.ToolWindowState[CPelloranApp::kToolFlashHistory] = CPelloranApp::kToolAlive;
    }
    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK.jpg");
    m_titleFont.CreateFont(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    for (CMyGroupBox& group : m_groups)
        group.ShowWindow(SW_HIDE);

    for (const char* text : {"30", "2", "4", "10", "20", "50"})
        SendDlgItemMessage(IDC_RTDS_ACKFRAM, CB_ADDSTRING, 0, (LPARAM)text);
    for (int i = 0; i <= 9; ++i) {
        char text[4];
        snprintf(text, sizeof text, "%d", i);
        SendDlgItemMessage(IDC_RTDS_APPID, CB_ADDSTRING, 0, (LPARAM)text);
    }
    // "Big" has to stay at position 0, since BigEndianChosen tests the position and not the text.
    SendDlgItemMessage(IDC_RTDS_ENDIAN, CB_ADDSTRING, 0, (LPARAM) "Big");
    SendDlgItemMessage(IDC_RTDS_ENDIAN, CB_ADDSTRING, 0, (LPARAM) "Little");
    SendDlgItemMessage(IDC_RTDS_ACKFRAM, CB_SETCURSEL, 0, 0);
    m_appList.SetCurSel(0);
    SendDlgItemMessage(IDC_RTDS_ENDIAN, CB_SETCURSEL, 0, 0);

    const bool english = English();
    m_previewList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    const RECT two = {2, 2, 2, 2};
    m_previewList.GetHeader().SetBackImage("res\\ListCtrl\\folder_nav_item_bg_hover.png", &two);
    m_previewList.GetHeader().SetPressImage("res\\ListCtrl\\folder_nav_item_bg_pressed.png", &two);
    m_previewList.GetHeader().SetGridImage("res\\ListCtrl\\category_sep.png");
    m_previewList.SetHoverImage("res\\ListCtrl\\item_bg_hover.png", &two);
    m_previewList.SetSelectImage("res\\ListCtrl\\item_bg_selected.png", &two);
    m_previewList.InsertColumn(0, english ? "ItemNo" : "条目号", LVCFMT_CENTER, 70);
    m_previewList.InsertColumn(1, english ? "RecordTime" : "记录时间", LVCFMT_CENTER, 172);
    m_previewList.SetItemHeight(30);
    m_previewList.SetNormalTextColor(0xC8200D);
    for (int i = 0; i < 50; ++i) {
        char text[8];
        snprintf(text, sizeof text, "%02d", i + 1);
        m_previewList.InsertItem(i, text);
        m_previewList.SetItemText(i, 1, "");
    }
    if (english)
        ApplyEnglishTexts();
    m_progress.SetRange(0, 100);
    // Both timers run on while the window exists, not just while a request is pending, so the tick
    // methods of m_storage are also called when nothing was asked for.
    SetTimer(kItemTimer, 2000, NULL);
    SetTimer(kPreviewTimer, 2000, NULL);
    LayoutCaptionButtons();
    UpdateData(FALSE);
    return TRUE;
}

void CRTDSDlg::ApplyEnglishTexts()
{
    for (const auto& t : kEnglishTexts)
        SetDlgItemText(t.id, t.text);
}

void CRTDSDlg::LayoutCaptionButtons()
{
    CRect client;
    GetClientRect(&client);
    // For a client width of 880 the button starts at 880 - 39 - 1 = 840, which leaves one pixel
    // free at the right edge.
    m_close.SetWindowPos(NULL, client.Width() - 39 - 1, 0, 39, 20, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CRTDSDlg::English() const
{
    return GlobalPara().English();
}

void CRTDSDlg::PostNcDestroy()
{
    CSkinDialog::PostNcDestroy();
    // The window object frees itself: it must be created with new, and nobody may touch it after
    // DestroyWindow has returned.
    delete this;
}

void CRTDSDlg::OnCancel()
{
    // The base handler is not called: in MFC it ends a modal dialog, which would leave a modeless
    // window hidden but alive.
    OnClose();
}

void CRTDSDlg::OnClose()
{
    {
        // The state changes before the window goes, so that the launcher stops calling into it.
        // The braces end the lock before DestroyWindow, because PostNcDestroy deletes the object
        // and the destructor takes the same lock again.
        CPelloranApp& app = PelloranApp();
        os::LockHolder hold(app.ToolWindowLock);
        app.ToolWindowState[CPelloranApp::kToolFlashHistory] = CPelloranApp::kToolDestroyed;
    }
    DestroyWindow();
}

void CRTDSDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
    // The title in the picture's band.
    CString title;
    GetWindowText(title);
    HGDIOBJ oldFont = ::SelectObject(dc->m_hDC, m_titleFont.m_hObject ? m_titleFont.m_hObject : ::GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = ::SetBkMode(dc->m_hDC, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc->m_hDC, RGB(255, 255, 255));
    ::TextOutA(dc->m_hDC, 20, 30, title, title.GetLength());
    // The group boxes in their own look, drawn into the background: their windows stay hidden, since a
    // child window over the others would paint its whole rectangle over them.
    ::SelectObject(dc->m_hDC, GetFont() ? GetFont()->m_hObject : ::GetStockObject(DEFAULT_GUI_FONT));
    // The pen is deleted only after the old one has been selected back, since GDI does not delete
    // an object that is still selected into a DC.
    HPEN pen = ::CreatePen(PS_SOLID, 1, CMyGroupBox::kFrameColour);
    HGDIOBJ oldPen = ::SelectObject(dc->m_hDC, pen);
    HGDIOBJ oldBrush = ::SelectObject(dc->m_hDC, ::GetStockObject(NULL_BRUSH));
    for (CMyGroupBox& group : m_groups) {
        if (!group.m_hWnd)
            continue;
        // A hidden window still has its rectangle and text, so the group boxes say where and what
        // to draw; the screen coordinates become client coordinates first.
        CRect box;
        group.GetWindowRect(&box);
        ScreenToClient(&box);
        CString caption;
        group.GetWindowText(caption);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc->m_hDC, caption, caption.GetLength(), &size);
        // CaptionRect and FrameRect are asked about a box at the origin, and their results are
        // then moved to the real place: a caption at x = 10 in a box whose left edge is 200 is
        // drawn at 210.
        CRect text = CMyGroupBox::CaptionRect(CRect(0, 0, box.Width(), box.Height()), CSize(size.cx, size.cy));
        text.OffsetRect(box.left, box.top);
        CRect frame = CMyGroupBox::FrameRect(CRect(0, 0, box.Width(), box.Height()));
        frame.OffsetRect(box.left, box.top);
        // The frame line stops at the caption.
        const int saved = ::SaveDC(dc->m_hDC);
        ::ExcludeClipRect(dc->m_hDC, text.left - 2, text.top, text.right + 2, text.bottom);
        ::RoundRect(dc->m_hDC, frame.left, frame.top, frame.right, frame.bottom, 12, 12);
        ::RestoreDC(dc->m_hDC, saved);
        ::SetTextColor(dc->m_hDC, group.GetTitleColor());
        ::TextOutA(dc->m_hDC, text.left, text.top, caption, caption.GetLength());
    }
    ::SelectObject(dc->m_hDC, oldBrush);
    ::SelectObject(dc->m_hDC, oldPen);
    ::DeleteObject(pen);
    ::SetTextColor(dc->m_hDC, oldColour);
    ::SetBkMode(dc->m_hDC, oldMode);
    ::SelectObject(dc->m_hDC, oldFont);
}

HBRUSH CRTDSDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Windows asks for the colours of read-only edits with CTLCOLOR_STATIC as well. Those, the
    // configuration path and the log go to the base class; the remaining statics are handed to
    // TransparentStatic together with the window's background.
    if (ctlColor == CTLCOLOR_STATIC && wnd && wnd->GetDlgCtrlID() != IDC_RTDS_CONFIG_PATH &&
        wnd->GetDlgCtrlID() != IDC_RTDS_LOG && (wnd->GetStyle() & ES_READONLY) == 0)
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CRTDSDlg::OnLButtonDown(UINT flags, CPoint point)
{
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

// ---- The launcher's calls --------------------------------------------------------------------------------

void CRTDSDlg::OnRtdsFrame(const CanFrame& frame)
{
    // Each message has its own ID base, into which the low byte of the device address is ORed
    // before comparing. A frame whose ID matches none of the five, such as one for another
    // address, is dropped here.
    const uint32_t id = GetRecvFrameId(frame);
    const uint32_t a = m_requests.DeviceAddress() & 0xFF;
    if (id == (RTDS_ID_INFO | a))
        m_storage.OnInfoFrame(frame);
    else if (id == (RTDS_ID_INDEX | a))
        m_storage.OnIndexFrame(frame);
    else if (id == (RTDS_ID_ITEM | a))
        m_storage.OnItemFrame(frame);
    else if (id == (STREAM_ID_STATUS | a))
        m_stream.OnStatusFrame(frame);
    else if (id == (STREAM_ID_DATA | a))
        m_stream.OnDataFrame(frame);
}

CanFrame* CRTDSDlg::ForwardRequestFrame(CanFrame* frame)
{
    return m_requests.ForwardRequestFrame(frame, *ProgramSendRing());
}

// ---- Timers -------------------------------------------------------------------------------------------------

void CRTDSDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kStreamTimer: {
        // The timer keeps its 100 ms period (a timer set again after each tick would add the tick's own time
        // and Wine's lateness to every window of the read); the flag keeps ticks from overlapping when a
        // tick waits in a message box or a long conversion.
        if (m_inStreamTick)
            break;
        m_inStreamTick = true;
        // False from Tick means that the read is over: the log is shown once more, the timer stops
        // and the boxes that OnStartStreamRead locked open again.
        const bool goesOn = m_stream.Tick();
        // The log is shown twice a second while the read runs, and at once when it ends.
        if (!goesOn || ++m_ticksSinceLog >= 5) {
            m_ticksSinceLog = 0;
            ShowLog();
        }
        if (!goesOn) {
            KillTimer(kStreamTimer);
            m_readingFlag = 0;
            GetDlgItem(IDC_RTDS_ACKFRAM)->EnableWindow(TRUE);
            GetDlgItem(IDC_RTDS_APPID)->EnableWindow(TRUE);
        }
        // Cleared only here, so ticks delivered while a message box is open inside Tick are
        // skipped and not made up for later.
        m_inStreamTick = false;
        break;
    }
    case kItemTimer:
        m_storage.ItemTimerTick();
        break;
    case kPreviewTimer:
        m_storage.PreviewTimerTick();
        break;
    default:
        CSkinDialog::OnTimer(id);
        break;
    }
}

// ---- Hosts of the roads -------------------------------------------------------------------------------------

// The log is kept here and shown once per tick: a tick writes up to an item's worth of lines per item
// received, and an edit control updated line by line would set the pace of the whole read.
void CRTDSDlg::AppendLog(const char* text)
{
    m_log += text;
    m_logShown = false;
}

size_t CRTDSDlg::LogLength()
{
    return m_log.size();
}

void CRTDSDlg::ClearLog()
{
    // The edit control keeps its old text until the next ShowLog.
    m_log.clear();
    m_logShown = false;
}

void CRTDSDlg::ShowLog()
{
    if (m_logShown)
        return;
    m_logShown = true;
    SetDlgItemText(IDC_RTDS_LOG, m_log.c_str());
    // A selection that starts and ends at the text length puts the caret behind the last
    // character; EM_SCROLLCARET then brings the newest lines into view.
    SendDlgItemMessage(IDC_RTDS_LOG, EM_SETSEL, (WPARAM)m_log.size(), (LPARAM)m_log.size());
    SendDlgItemMessage(IDC_RTDS_LOG, EM_SCROLLCARET, 0, 0);
}

void CRTDSDlg::ShowMessage(const char* text)
{
    // The visible log can be several ticks behind, so it is brought up to date before the message
    // box appears.
    ShowLog();
    CString caption;
    GetWindowText(caption);
    os::ShowMessage(text, caption);
}

bool CRTDSDlg::BigEndianChosen()
{
    // No selection gives CB_ERR (-1), which counts as little-endian.
    return SendDlgItemMessage(IDC_RTDS_ENDIAN, CB_GETCURSEL, 0, 0) == 0;
}

void CRTDSDlg::SetProgress(int percent)
{
    m_progress.SetPos(percent);
}

void CRTDSDlg::Pause(unsigned milliseconds)
{
    ::Sleep(milliseconds);
}

void CRTDSDlg::Refuse(const RtdsRefusal& refusal)
{
    if (refusal.Refused())
        ShowMessage(refusal.Text(English()).c_str());
}

uint8_t CRTDSDlg::AppSelection()
{
    const int selection = m_appList.GetCurSel();
    // Having nothing selected counts as app 0, so a caller that indexes the configuration still
    // has to check that the app exists, as FillFieldList does.
    return selection < 0 ? 0 : (uint8_t)selection;
}

uint32_t CRTDSDlg::EditNumber(int id)
{
    CString text;
    GetDlgItemText(id, text);
    return Strtoul32(text);
}

bool CRTDSDlg::AskFile(bool open, const char* extension, const char* name, const char* filter, const char* title,
                       std::string& path)
{
    if (g_answers) {
        // Each call uses up one answer. An empty answer, or none left, counts as a cancelled
        // dialog.
        path = g_answerIndex < g_answers->size() ? (*g_answers)[g_answerIndex++] : std::string();
        return !path.empty();
    }
    char file[MAX_PATH] = {};
    snprintf(file, sizeof file, "%s", name);
    const std::string filters = DialogFilter(filter);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = filters.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = extension;
    ofn.lpstrTitle = title;
    if (open) {
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_READONLY | OFN_PATHMUSTEXIST;
        if (!::GetOpenFileNameA(&ofn))
            return false;
    } else {
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        if (!::GetSaveFileNameA(&ofn))
            return false;
    }
    path = file;
    return true;
}

// ---- Stream road --------------------------------------------------------------------------------------------

void CRTDSDlg::OnChooseStreamConfig()
{
    CWnd* button = GetDlgItem(IDC_RTDS_STREAM_CONFIG);
    // Disabled while the file dialog is open, so a second click cannot enter the handler again.
    // There is no early return, so the button is enabled again at the end.
    button->EnableWindow(FALSE);
    m_stream.Clear();
    const bool english = English();
    std::string path;
    if (AskFile(true, "txt", "SpiFlashDataConfig",
                english ? "Parse configuration file (*.txt) |*.txt||" : "解析配置文件 (*.txt) |*.txt||",
                english ? "Profile address:" : "配置文件地址:", path) &&
        !m_stream.ChooseConfig(path.c_str()))
        ShowMessage(Formatted(RtdsText(RTDS_TEXT_PATH_TOO_LONG, english), path.c_str()).c_str());
    button->EnableWindow(TRUE);
}

void CRTDSDlg::OnStartStreamRead()
{
    // m_readingFlag stays 1 until OnTimer sees the end of the read, which keeps a second read from
    // starting on the same record file.
    if (m_readingFlag)
        return;
    CWnd* button = GetDlgItem(IDC_RTDS_START_STREAM);
    button->EnableWindow(FALSE);
    const bool english = English();
    std::string workbook;
    if (!m_stream.ConfigChosen()) {
        ShowMessage(RtdsText(RTDS_TEXT_CHOOSE_STREAM_CONFIG, english));
    } else if (AskFile(false, "xls", "RTDS_Data", "历史数据 (*.xls) |*.xls||", "历史数据另存为", workbook)) {
        // One fixed record file beside the program serves each read; only the workbook's name is
        // the user's choice.
        const std::string bin = ProgramFolder() + "\\RTDS.bin";
        CString ackText, appText;
        GetDlgItemText(IDC_RTDS_ACKFRAM, ackText);
        GetDlgItemText(IDC_RTDS_APPID, appText);
        // Both numbers are passed on as 8 bits, which the choices offered in the boxes (at most 50
        // and 9) fit.
        switch (m_stream.Start(workbook.c_str(), bin.c_str(), (uint8_t)Strtoul32(ackText), (uint8_t)Strtoul32(appText))) {
        case CStreamRead::STARTED:
            // Only a successful start sets the timer and the flag and locks the two boxes; OnTimer
            // undoes all of it when the read ends.
            SetTimer(kStreamTimer, 100, NULL);
            m_readingFlag = 1;
            GetDlgItem(IDC_RTDS_ACKFRAM)->EnableWindow(FALSE);
            GetDlgItem(IDC_RTDS_APPID)->EnableWindow(FALSE);
            break;
        case CStreamRead::PATH_TOO_LONG:
            // The result does not tell which path was too long, so the message names the longer of
            // the two.
            ShowMessage(Formatted(RtdsText(RTDS_TEXT_PATH_TOO_LONG, english),
                                  (workbook.size() > bin.size() ? workbook : bin).c_str()).c_str());
            break;
        case CStreamRead::BIN_NOT_CREATED:
            ShowMessage(Formatted(RtdsText(RTDS_TEXT_BIN_NOT_CREATED, english), bin.c_str()).c_str());
            break;
        default:
            break;
        }
    }
    button->EnableWindow(TRUE);
}

// ---- Parse configuration ------------------------------------------------------------------------------------

void CRTDSDlg::OnBrowseParseConfig()
{
    CWnd* button = GetDlgItem(IDC_RTDS_BROWSE);
    button->EnableWindow(FALSE);
    m_stream.Clear();
    std::string path;
    const bool chosen = AskFile(true, "txt", "SpiFlashDataConfig", "Parse profile (*.txt) |*.txt||",
                                "profile address:", path);
    button->EnableWindow(TRUE);
    if (chosen)
        LoadParseConfigFile(path.c_str());
}

void CRTDSDlg::LoadParseConfigFile(const char* path)
{
    const bool english = English();
    // An open chart holds a pointer into the field table that Load is about to refill, so it has
    // to go first, even if the load then fails.
    CloseChart();
    if (!m_config.Load(path)) {
        // Only a file that cannot be opened gets a message box. The problem text goes into the
        // path box in either case, in place of the path.
        if (m_config.LastProblem() == CRtdsParseConfig::PROBLEM_CANNOT_OPEN)
            ShowMessage(RtdsText(RTDS_TEXT_OPEN_CONFIG_FAILED, english));
        SetDlgItemText(IDC_RTDS_CONFIG_PATH,
                       CRtdsParseConfig::ProblemText(m_config.LastProblem(), path, m_config.LastLine(), english).c_str());
        return;
    }
    char full[MAX_PATH] = {};
    if (!::GetFullPathNameA(path, sizeof full, full, NULL))
        snprintf(full, sizeof full, "%s", path);
    SetDlgItemText(IDC_RTDS_CONFIG_PATH, full);
    // The new fields have no values yet, so the chart stays refused until the next successful
    // decoding.
    m_fieldsDecoded = false;
    m_appList.ResetContent();
    for (size_t i = 0; i < m_config.Apps().size(); ++i) {
        char text[80];
        // The list position is later used as the index into Apps(), so the entries go in by that
        // order and none is left out.
        snprintf(text, sizeof text, "App%d-%s", (int)i, m_config.Apps()[i].name);
        m_appList.AddString(text);
    }
    m_appList.SetCurSel(0);
    FillFieldList();
}

void CRTDSDlg::FillFieldList()
{
    // The app is remembered so that OnShowDataChart looks up its field in the app whose fields are
    // listed.
    m_fieldApp = AppSelection();
    m_fieldList.ResetContent();
    if (m_fieldApp < m_config.Apps().size()) {
        const RTDSAPPINFO& app = m_config.Apps()[m_fieldApp];
        for (uint32_t i = 0; i < app.FieldCount(); ++i)
            m_fieldList.AddString(m_config.Fields()[app.firstField + i].name);
    }
    m_fieldList.SetCurSel(0);
}

void CRTDSDlg::OnAppListChanged()
{
    FillFieldList();
}

// ---- Storage access -----------------------------------------------------------------------------------------

void CRTDSDlg::OnGetStorageInfo()
{
    if (!m_config.Loaded()) {
        ShowMessage(RtdsText(RTDS_TEXT_SELECT_CONFIG, English()));
        return;
    }
    // Emptied before the request, so that values from an earlier answer are not taken for the new
    // one.
    for (int id : kStatusEdits)
        SetDlgItemText(id, "");
    Refuse(m_storage.RequestStorageInfo(AppSelection()));
}

void CRTDSDlg::ShowStorageStatus()
{
    const std::vector<std::string> texts = m_storage.StorageStatusTexts(English());
    for (size_t i = 0; i < texts.size() && i < sizeof kStatusEdits / sizeof kStatusEdits[0]; ++i)
        SetDlgItemText(kStatusEdits[i], texts[i].c_str());
}

void CRTDSDlg::OnPreviewEntries()
{
    Refuse(m_storage.StartPreview(AppSelection(), EditNumber(IDC_RTDS_PREVIEW_FIRST), EditNumber(IDC_RTDS_PREVIEW_LAST)));
}

void CRTDSDlg::FillPreviewList(uint32_t first, uint32_t last)
{
    const bool english = English();
    const std::vector<uint32_t>& times = m_storage.PreviewTimes();
    m_previewList.SetRedraw(FALSE);
    m_previewList.DeleteAllItems();
    // Row 0 belongs to entry first: for entries 5 to 7, times[0] to times[2] go into rows 0 to 2.
    // A first above last leaves the list empty.
    for (uint32_t e = first, row = 0; e <= last; ++e, ++row) {
        char number[16], when[40];
        snprintf(number, sizeof number, "%d", (int)e);
        m_previewList.InsertItem((int)row, number);
        const uint32_t t = row < times.size() ? times[row] : 0;
        time_t seconds = (time_t)t;
        // A time of 0, a row beyond the received times and a time that localtime cannot convert
        // all end in the RTDS_TEXT_NO_MESSAGE text.
        struct tm* local = t ? localtime(&seconds) : NULL;
        if (local)
            snprintf(when, sizeof when, "%04d/%02d/%02d-%02d:%02d:%02d", local->tm_year + 1900, local->tm_mon + 1,
                     local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
        else
            snprintf(when, sizeof when, "%s", RtdsText(RTDS_TEXT_NO_MESSAGE, english));
        m_previewList.SetItemText((int)row, 1, when);
        if (e == last)
            break;  // last may be 0xFFFFFFFF
    }
    m_previewList.SetRedraw(TRUE);
    m_previewList.Invalidate();
}

void CRTDSDlg::OnClearStorage()
{
    m_storage.ClearStorage(AppSelection());
}

void CRTDSDlg::OnReadByEntry()
{
    Refuse(m_storage.ReadByEntry(AppSelection(), EditNumber(IDC_RTDS_ENTRY_FIRST), EditNumber(IDC_RTDS_ENTRY_LAST)));
}

void CRTDSDlg::OnReadByTime()
{
    SYSTEMTIME date[2] = {}, time[2] = {};
    ::SendDlgItemMessageA(m_hWnd, IDC_RTDS_START_DATE, DTM_GETSYSTEMTIME, 0, (LPARAM)&date[0]);
    ::SendDlgItemMessageA(m_hWnd, IDC_RTDS_START_TIME, DTM_GETSYSTEMTIME, 0, (LPARAM)&time[0]);
    ::SendDlgItemMessageA(m_hWnd, IDC_RTDS_END_DATE, DTM_GETSYSTEMTIME, 0, (LPARAM)&date[1]);
    ::SendDlgItemMessageA(m_hWnd, IDC_RTDS_END_TIME, DTM_GETSYSTEMTIME, 0, (LPARAM)&time[1]);
    PickedTime picked[2];
    // The day comes from the date control and the clock from the time control; the other half of
    // each structure and the milliseconds are ignored.
    for (int i = 0; i < 2; ++i)
        picked[i] = {date[i].wYear, date[i].wMonth, date[i].wDay, time[i].wHour, time[i].wMinute, time[i].wSecond};
    Refuse(m_storage.ReadByTime(AppSelection(), picked[0], picked[1]));
}

void CRTDSDlg::DecodeItems()
{
    if (!m_storage.HasItems())
        return;
    CloseChart();  // its value arrays are about to be replaced
    const uint32_t count = m_storage.ItemLast() - m_storage.ItemFirst() + 1;
    // Taken from m_storage and not from the app list, where the user may have picked another app
    // since.
    const uint8_t app = m_storage.SelectedApp();
    if (!CRtdsDecoder::Decode(m_config, app, m_storage.Item(0), count, m_storage.ItemLength(), m_DataItemTime))
        return;
    m_fieldsDecoded = true;
    ::CreateDirectoryA(g_textFolder.c_str(), NULL);
    time_t now = time(NULL);
    struct tm local = *localtime(&now);
    const std::string path = g_textFolder + "\\" + CRtdsDecoder::TextFileName(local);
    // CreateDirectoryA also fails when the folder exists already, so its result is not looked at;
    // a folder that could not be made shows up here as a failed fopen. Binary mode matters because
    // WriteText writes CR LF itself, and text mode would turn that into CR CR LF.
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return;
    CRtdsDecoder::WriteText(out, m_config, app, m_storage.Item(0), count, m_storage.ItemLength(), m_DataItemTime);
    fclose(out);
    m_lastTextFile = path;
    ShowMessage(RtdsText(RTDS_TEXT_DECODED, English()));
    m_decoded = true;
}

void CRTDSDlg::OnShowDataChart()
{
    const bool english = English();
    const int position = m_fieldList.GetCurSel();
    const RTDSAPPINFO* app = m_fieldApp < m_config.Apps().size() ? &m_config.Apps()[m_fieldApp] : nullptr;
    // The field's place in the table of all apps: position 2 of an app whose fields begin at 40 is
    // field 42.
    const uint32_t field = app ? app->firstField + (uint32_t)(position < 0 ? 0 : position) : 0;
    // Only a field whose values the last decoding filled can be drawn: none before the first decoding, none
    // after a new configuration, none of another app.
    if (!m_decoded || !m_fieldsDecoded || !app || position < 0 || (uint32_t)position >= app->FieldCount() ||
        m_config.Fields()[field].values.empty()) {
        ShowMessage(RtdsText(RTDS_TEXT_DATA_UNREAD, english));
        return;
    }
    // The chart that is open keeps the field it was opened with.
    if (m_chartWindow && ::IsWindow(m_chartWindow)) {
        ::ShowWindow(m_chartWindow, SW_SHOW);
        return;
    }
    // The chart names its field by an 8-bit index into the table it is handed: beyond 255 it is handed the
    // app's own part of the table.
    RTDSDATAINFO* table = m_config.Fields().data();
    uint32_t index = field;
    if (index > 255) {
        // With firstField 300 and position 4, field 304 does not fit into 8 bits: the table
        // pointer moves on by 300 and the index becomes 4, which names the same record.
        table += app->firstField;
        index = (uint32_t)position;
    }
    // True only when the position within the app is itself above 255, where neither start of the
    // table gives an index that fits.
    if (index > 255) {
        ShowMessage(RtdsText(RTDS_TEXT_DATA_UNREAD, english));
        return;
    }
    CDataChartDlg* chart = new CDataChartDlg;
    chart->SetParams(m_config.Apps().data(), table, m_storage.ItemFirst(), m_storage.ItemLast(), m_fieldApp,
                     (uint8_t)index, m_config.Fields()[field].name, m_config.LittleEndian());
    if (!chart->Create(IDD_DATACHART, this)) {
        delete chart;
        return;
    }
    chart->CenterWindow();
    chart->SetWindowText(CDataChartDlg::Title(english));
    chart->ShowWindow(SW_SHOW);
    // Only the window handle is kept, not the object: IsWindow can then tell whether the chart has
    // been closed in the meantime, which a pointer could not.
    m_chartWindow = chart->m_hWnd;
}

void CRTDSDlg::CloseChart()
{
    // The chart draws from the tables: it goes before they change.
    if (m_chartWindow && ::IsWindow(m_chartWindow))
        ::DestroyWindow(m_chartWindow);
    // Forgotten at once, because Windows may give the same handle value to a later window, which
    // IsWindow would then accept.
    m_chartWindow = NULL;
}
