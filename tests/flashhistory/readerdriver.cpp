// Drives the real Pelloran.exe from outside, as a user would, for the reader's screenshots: a second
// program in the same Wine prefix that sends the launcher's and the reader's controls the messages of
// clicks and typing, and fills in the file dialogs. Between steps it prints "stage NAME" (flushed) and waits
// for a line on its standard input, so that the calling script can take a screenshot.
//   readerdriver FIXTURES-FOLDER (a Windows path)
#include <windows.h>

#include <cstdio>
#include <string>

#include "pelloran/resource.h"
#include "tests/support/programdriver.h"

using namespace programdriver;

namespace {

std::string g_fixtures;

// The file dialog a click opened: the file name typed, then OK.
void AnswerFileDialog(const char* title, const std::string& path)
{
    HWND dialog = WaitWindow(title, "#32770");
    ::Sleep(300);
    HWND name = ::GetDlgItem(dialog, 0x47C);  // the file name box (cmb13)
    if (!name)
        name = ::GetDlgItem(dialog, 0x480);   // edt1
    ::SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, IDOK));
    for (int i = 0; i < 100 && ::IsWindow(dialog); ++i)
        ::Sleep(50);
}

struct BoxSearch {
    const char* title;
    HWND except;
    HWND found;
};

BOOL CALLBACK IsBox(HWND window, LPARAM param)
{
    BoxSearch* s = reinterpret_cast<BoxSearch*>(param);
    char title[128] = {}, cls[32] = {};
    ::GetWindowTextA(window, title, sizeof title);
    ::GetClassNameA(window, cls, sizeof cls);
    if (window != s->except && ::IsWindowVisible(window) && std::string(cls) == "#32770" &&
        std::string(title) == s->title) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// A message box of the reader (its title is the reader's, the reader being a dialog too): closed with OK.
void CloseMessageBox(const char* title, HWND reader)
{
    BoxSearch s = {title, reader, NULL};
    for (int i = 0; i < 600 && !s.found; ++i) {
        ::EnumWindows(IsBox, (LPARAM)&s);
        if (!s.found)
            ::Sleep(50);
    }
    if (!s.found) {
        fprintf(stderr, "readerdriver: no message box\n");
        exit(1);
    }
    ::PostMessageA(s.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ::Sleep(300);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: readerdriver FIXTURES\n");
        return 2;
    }
    g_fixtures = argv[1];
    SetName("readerdriver");
    HWND launcher = WaitLauncher();
    const bool english = IsEnglish(launcher);
    const char* title = english ? "RTDS" : "实时存储数据读取";
    StartTool(launcher, "0x21", 1);
    HWND reader = WaitWindow(title);
    ::Sleep(500);

    // The configuration, the storage information and a preview of 300 entries.
    Click(reader, IDC_RTDS_BROWSE);
    AnswerFileDialog("profile address:", g_fixtures + "\\cfg_big.txt");
    Click(reader, IDC_RTDS_STORAGE_INFO);
    ::Sleep(1500);
    SetText(reader, IDC_RTDS_PREVIEW_FIRST, "0");
    SetText(reader, IDC_RTDS_PREVIEW_LAST, "299");
    Click(reader, IDC_RTDS_PREVIEW);
    ::Sleep(2500);
    Stage("storage");

    // A stream read of app 3 into a workbook.
    ::SendDlgItemMessageA(reader, IDC_RTDS_APPID, CB_SETCURSEL, 3, 0);
    Click(reader, IDC_RTDS_STREAM_CONFIG);
    AnswerFileDialog(english ? "Profile address:" : "配置文件地址:", g_fixtures + "\\record_cfg16.txt");
    Click(reader, IDC_RTDS_START_STREAM);
    AnswerFileDialog("历史数据另存为", g_fixtures + "\\program.xls");
    ::Sleep(6000);
    Stage("stream");

    // Entries 0 to 99 decoded, then the chart of "Temp".
    SetText(reader, IDC_RTDS_ENTRY_FIRST, "0");
    SetText(reader, IDC_RTDS_ENTRY_LAST, "99");
    Click(reader, IDC_RTDS_READ_BY_ENTRY);
    CloseMessageBox(title, reader);  // "数据解析完成，文件保存在RecordDataFile下."
    ::SendDlgItemMessageA(reader, IDC_RTDS_FIELD_LIST, CB_SETCURSEL, 1, 0);
    Click(reader, IDC_RTDS_SHOW_CHART);
    WaitWindow(english ? "DataChart" : "数据图表");
    ::Sleep(1500);
    Stage("chart");
    return 0;
}
