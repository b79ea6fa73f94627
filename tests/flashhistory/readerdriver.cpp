// Drives the real Pelloran.exe from outside, as a user would, for the reader's screenshots: a second
// program in the same Wine prefix that sends the launcher's and the reader's controls the messages of
// clicks and typing, and fills in the file dialogs. Between steps it prints "stage NAME" (flushed) and waits
// for a line on its standard input, so that the calling script can take a screenshot.
//   readerdriver FIXTURES-FOLDER (a Windows path)
#include <windows.h>

#include <cstdio>
#include <string>

#include "pelloran/resource.h"

namespace {

std::string g_fixtures;

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK HasChild(HWND window, LPARAM param)
{
    Search* s = reinterpret_cast<Search*>(param);
    if (::IsWindowVisible(window) && ::GetDlgItem(window, s->id) && ::GetDlgItem(window, IDC_START_TOOL)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitWindow(const char* title, const char* cls = NULL, int seconds = 20)
{
    for (int i = 0; i < seconds * 20; ++i) {
        HWND w = ::FindWindowA(cls, title);
        if (w && ::IsWindowVisible(w))
            return w;
        ::Sleep(50);
    }
    fprintf(stderr, "readerdriver: no window \"%s\"\n", title);
    exit(1);
}

void Stage(const char* name)
{
    printf("stage %s\n", name);
    fflush(stdout);
    char line[64];
    if (!fgets(line, sizeof line, stdin))
        exit(0);
}

void Click(HWND dlg, int id)
{
    ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

void SetText(HWND dlg, int id, const char* text)
{
    ::SendMessageA(::GetDlgItem(dlg, id), WM_SETTEXT, 0, (LPARAM)text);
}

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

// A message box of the reader (its title is the reader's): closed with OK.
void CloseMessageBox(const char* title)
{
    HWND box = WaitWindow(title, "#32770", 30);
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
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
    // The launcher: the window with the tool list and the tool button.
    Search s = {IDC_TOOL, NULL};
    for (int i = 0; i < 400 && !s.found; ++i) {
        ::EnumWindows(HasChild, (LPARAM)&s);
        if (!s.found)
            ::Sleep(50);
    }
    if (!s.found) {
        fprintf(stderr, "readerdriver: no launcher\n");
        return 1;
    }
    HWND launcher = s.found;
    const bool english = ::GetDlgItem(launcher, IDC_START_TOOL) && [&] {
        char text[32] = {};
        ::GetDlgItemTextA(launcher, IDC_START_TOOL, text, sizeof text);
        return std::string(text) == "Start Tool";
    }();
    const char* title = english ? "RTDS" : "实时存储数据读取";
    ::SendDlgItemMessageA(launcher, IDC_ADAPTER, CB_SETCURSEL, 0, 0);
    ::SendDlgItemMessageA(launcher, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);
    ::SendDlgItemMessageA(launcher, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
    ::SendMessageA(launcher, WM_COMMAND, MAKEWPARAM(IDC_SRC_CAN, BN_CLICKED), (LPARAM)::GetDlgItem(launcher, IDC_SRC_CAN));
    SetText(launcher, IDC_ROW_ADDRESS0, "0x21");
    ::SendDlgItemMessageA(launcher, IDC_TOOL, CB_SETCURSEL, 1, 0);
    Click(launcher, IDC_START_TOOL);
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
    CloseMessageBox(title);  // "数据解析完成，文件保存在RecordDataFile下."
    ::SendDlgItemMessageA(reader, IDC_RTDS_FIELD_LIST, CB_SETCURSEL, 1, 0);
    Click(reader, IDC_RTDS_SHOW_CHART);
    WaitWindow(english ? "DataChart" : "数据图表");
    ::Sleep(1500);
    Stage("chart");
    return 0;
}
