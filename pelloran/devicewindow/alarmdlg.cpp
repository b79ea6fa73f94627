/*
 * Lists the alarm records of the backup file and lets the user reload or clear them. OnInitDialog
 * prepares the list and calls Refresh, which rebuilds all rows from the file; OnClear keeps a copy
 * of the record file, empties both files and refreshes. The object owns itself: cancel and close
 * destroy the window, and PostNcDestroy then deletes the object, so it must be created with new
 * and not used after its window is gone.
 */
#include "pelloran/devicewindow/alarmdlg.h"

#include <cstdio>

#include "os/messagesink.h"
#include "pelloran/devicewindow/alarmlines.h"
#include "pelloran/devicewindow/alarmrecorder.h"
#include "pelloran/devicewindow/bitmapbackground.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/shell/globalpararecord.h"

IMPLEMENT_DYNAMIC(CAlarmDlg, CDialog)

BEGIN_MESSAGE_MAP(CAlarmDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_ALARM_REFRESH, &CAlarmDlg::OnRefreshClicked)
    ON_BN_CLICKED(IDC_ALARM_CLEAR, &CAlarmDlg::OnClearClicked)
END_MESSAGE_MAP()

const char* const CAlarmDlg::kClearFile = "../RecordWarnInfoFile/AlarmRecord_clear.txt";

namespace {

// One list column: heading in both languages, width in pixels and alignment flag.
struct Column {
    const char* chinese;
    const char* english;
    int width;
    int format;
};

// Column 0 is the running number made by Refresh; the others must stand in the order of the fields
// ReadFile returns, because field k goes to column k + 1.
const Column kColumns[] = {
    {"序号", "No", 40, LVCFMT_LEFT},
    {"报警时间", "Time", 140, LVCFMT_CENTER},
    {"报警源", "Source", 140, LVCFMT_CENTER},
    {"报警源码", "SourceCode", 80, LVCFMT_CENTER},
    {"报警位", "Bit", 80, LVCFMT_LEFT},
    {"报警原因解析", "Reason", 150, LVCFMT_LEFT},
    {"发生/结束", "Occur/End", 80, LVCFMT_LEFT},
};

}  // namespace

CAlarmDlg::CAlarmDlg(CWnd* parent) : CDialog(IDD_ALARM_DIALOG, parent), m_engine(NULL) {}

const char* CAlarmDlg::Title(bool english)
{
    return english ? "Alarm Information" : "报警信息";
}

void CAlarmDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ALARM_LIST, m_list);
    DDX_Control(dx, IDC_ALARM_CLEAR, m_clearButton);
    DDX_Control(dx, IDC_ALARM_REFRESH, m_refreshButton);
}

BOOL CAlarmDlg::OnInitDialog()
{
    // Has to come first: it runs DoDataExchange, which attaches m_list and the buttons to their
    // windows, and the list calls below need that.
    CDialog::OnInitDialog();
    const bool english = GlobalPara().English();
    const RECT insets = {2, 2, 2, 2};
    // Combined with the present style, so that extended styles already set are kept.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.GetHeader().SetBackImage("res\\ListCtrl\\folder_nav_item_bg_hover.png", &insets);
    m_list.GetHeader().SetPressImage("res\\ListCtrl\\folder_nav_item_bg_pressed.png", &insets);
    m_list.GetHeader().SetGridImage("res\\ListCtrl\\category_sep.png");
    m_list.SetHoverImage("res\\ListCtrl\\item_bg_hover.png", &insets);
    m_list.SetSelectImage("res\\ListCtrl\\item_bg_selected.png", &insets);
    m_list.SetItemHeight(30);
    m_list.SetNormalTextColor(RGB(13, 32, 200));
    for (int c = 0; c < (int)(sizeof kColumns / sizeof kColumns[0]); ++c)
        m_list.InsertColumn(c, english ? kColumns[c].english : kColumns[c].chinese, kColumns[c].format,
                            kColumns[c].width);
    if (english) {
        SetDlgItemText(IDC_ALARM_CLEAR, "ClearInfomation");
        SetDlgItemText(IDC_ALARM_REFRESH, "Reflash");
    }
    // Comes after the columns are inserted, since the texts of a row need their columns to exist.
    Refresh();
    return TRUE;
}

void CAlarmDlg::Refresh()
{
    m_list.DeleteAllItems();
    // Reads the backup file, not the record file, which is why OnClear has to empty both before
    // the list comes up empty.
    const auto rows = CAlarmLines::ReadFile(CAlarmRecorder::kBackupFile);
    for (size_t r = 0; r < rows.size(); ++r) {
        char number[16];
        snprintf(number, sizeof number, "%05u", (unsigned)r);
        // The returned index is used for the texts, so they land in the right row even if the list
        // placed it elsewhere. Numbers start at 00000.
        const int row = m_list.InsertItem((int)r, number);
        for (size_t k = 0; k < rows[r].size(); ++k)
            m_list.SetItemText(row, (int)k + 1, rows[r][k].c_str());
    }
}

void CAlarmDlg::OnClear()
{
    // The history is kept in one hidden copy first; the files are emptied only when that copy is whole.
    remove(kClearFile);
    int error = 0;
    // A missing record file is not a failure: there is nothing to copy, and clearing goes on.
    if (CRecordFolder::Exists(CAlarmRecorder::kRecordFile) &&
        !CRecordFolder::Copy(CAlarmRecorder::kRecordFile, kClearFile, &error)) {
        os::ShowMessage("Clear failed", "tips");
        return;
    }
    CRecordFolder::SetHidden(kClearFile, true);
    bool ok = true;
    for (const char* path : {CAlarmRecorder::kRecordFile, CAlarmRecorder::kBackupFile}) {
        // Opening with "wb" cuts an existing file to zero length or creates an empty one. If one
        // file fails, the other is still tried; the user then gets the message and the list is not
        // reloaded.
        FILE* f = fopen(path, "wb");
        if (f)
            fclose(f);
        else
            ok = false;
    }
    if (ok)
        Refresh();
    else
        os::ShowMessage("Clear failed", "tips");
}

void CAlarmDlg::OnPaint()
{
    // Must be constructed even if nothing were drawn: it validates the update region, without
    // which WM_PAINT would keep arriving.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    BitmapBackground::Stretch(&dc, IDB_ALARM_BACKGROUND, 0, 0, client.Width(), client.Height());
}

void CAlarmDlg::OnCancel()
{
    // The base class would call EndDialog, which suits modal dialogs; for a modeless one it only
    // hides the window, and the object would never be deleted.
    DestroyWindow();
}

void CAlarmDlg::OnClose()
{
    DestroyWindow();
}

void CAlarmDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Must stay the last statement, because no member may be touched afterwards.
    delete this;
}
