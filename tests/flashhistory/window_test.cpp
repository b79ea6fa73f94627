// The flash-history reader for real: the launcher's tool button opens the program's CRTDSDlg (made by the
// program's own window maker) for address 0x21, and the reader talks over the virtual bus to devsim's
// history store (tests/flashhistory/run_window_test.sh starts it with the fixtures of make_fixtures.py).
// Storage road: configuration, storage information, preview, reads by entry and by time (text files
// against a hand-checked golden file and against the script's own decoding), clearing, refusals, silence.
// Stream road: RTDS.bin byte for byte with padding, a lost window sent again, a time-out, an empty history;
// the workbooks are left for the script's python3-xlrd check.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pelloran/programwindows.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/pages/datachartdlg.h"
#include "pelloran/tools/rtdsdlg.h"
#include "tests/launcher/launcherfixture.h"
#include "tests/shell/shelltest.h"

using namespace dialogtest;

namespace {

// The fixtures folder of the driver script, as a Windows path.
std::string Fixtures(const char* name = nullptr)
{
    // Without the variable the folder is an empty string, which SetUp checks before a test goes
    // on. Only the folder's slashes are turned round; `name` is added as it is.
    const char* folder = getenv("FLASHHISTORY_FIXTURES");
    std::string path = folder ? folder : "";
    // Wine shows the root of the Unix file system as drive Z:, so /tmp/fx becomes Z:\tmp\fx.
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return name ? path + "\\" + name : path;
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    return shelltest::ReadBytes(path);
}

// The records as RTDS.bin holds them: each padded with zeros to a multiple of 16 bytes.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& records, size_t dataLen)
{
    // Rounds up to the next multiple of 16: 12 becomes 16 and 32 stays 32, so 32-byte records come
    // out unchanged. dataLen must not be 0, or the loop below would not move on.
    const size_t length = (dataLen + 15) / 16 * 16;
    std::vector<uint8_t> out;
    for (size_t at = 0; at + dataLen <= records.size(); at += dataLen) {
        out.insert(out.end(), records.begin() + at, records.begin() + at + dataLen);
        out.insert(out.end(), length - dataLen, 0);
    }
    return out;
}

// The whole text of a control (the log is longer than the driver's text buffer).
std::string LongText(HWND dlg, int id)
{
    HWND control = ::GetDlgItem(dlg, id);
    // The length leaves out the closing zero, so one more byte is reserved for it. GetWindowTextA
    // returns the characters copied without that zero, and the resize cuts the string back to
    // them.
    std::string text(::GetWindowTextLengthA(control) + 1, '\0');
    text.resize(::GetWindowTextA(control, &text[0], (int)text.size()));
    return text;
}

// The window as the screen shows it, into a 24-bit BMP (the screenshot script turns it into a PNG).
bool CaptureWindow(HWND window, const std::string& path)
{
    RECT r;
    ::GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The pixels come from the screen and not from the window itself, so the window has to be
    // visible, painted and uncovered when this runs.
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    // The former bitmap is kept so that it can be selected back after the copy: GetDIBits needs a
    // bitmap that is not selected into a device context, and so does DeleteObject.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(memory, old);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = w;
    // A positive height asks for the rows from the bottom up, which is also how a BMP file with a
    // positive height stores them, so the pixels can be written as they come.
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // BMP rows are filled up to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(size_t(stride) * h);
    ::GetDIBits(memory, bitmap, 0, h, pixels.data(), (BITMAPINFO*)&info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    BITMAPFILEHEADER file = {};
    // The two letters "BM" that open a BMP file, as a little-endian word.
    file.bfType = 0x4D42;
    // The pixels follow both headers directly, 14 + 40 = 54 bytes into the file.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + (DWORD)pixels.size();
    FILE* out = fopen(path.c_str(), "wb");
    // The bitmap and the device contexts are already released here, so the early return has
    // nothing left to free.
    if (!out)
        return false;
    fwrite(&file, sizeof file, 1, out);
    fwrite(&info, sizeof info, 1, out);
    fwrite(pixels.data(), 1, pixels.size(), out);
    fclose(out);
    return true;
}

// Column `column` (0 is the time) of the text file's lines, empty cells left out, as printed.
std::vector<std::string> TextColumn(const std::string& text, int column)
{
    std::vector<std::string> out;
    // The text must have a header line ending in "\r\n"; the search result is used without a
    // check.
    size_t line = text.find("\r\n") + 2;  // after the header
    while (line < text.size()) {
        // Rows must end with "\r\n" too, the last one included, since the start of the next row is
        // worked out from the end found here.
        size_t end = text.find("\r\n", line);
        std::string row = text.substr(line, end - line);
        size_t at = 0;
        // Steps over one tab for each column to the left. In "a\tb\tc" column 1 starts at position
        // 2, and the cell runs to the next tab: "b".
        for (int c = 0; c < column; ++c)
            at = row.find('\t', at) + 1;
        // For the last cell no tab is found, and the huge length that results makes substr take
        // the rest of the row.
        std::string cell = row.substr(at, row.find('\t', at) - at);
        if (!cell.empty())
            out.push_back(cell);
        line = end + 2;
    }
    return out;
}

// Opens the chart of list entry `position` and gives its points, printed as the text file prints them
// ("%g"); the chart is closed again.
std::vector<std::string> ChartPoints(CRTDSDlg& r, int position)
{
    ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_FIELD_LIST, CB_SETCURSEL, position, 0);
    Click(r.m_hWnd, IDC_RTDS_SHOW_CHART);
    std::vector<std::string> out;
    // A missing or different window gives a null pointer here, and the caller then gets an empty
    // list that fails its comparison instead of a crash.
    CDataChartDlg* chart = dynamic_cast<CDataChartDlg*>(CWnd::FromHandlePermanent(r.ChartWindow()));
    if (!chart || chart->Chart().SeriesCount() < 1)
        return out;
    // The series belongs to the chart, so its points are copied out before DestroyWindow below.
    const CChartSeries* series = chart->Chart().Series(0);
    for (size_t i = 0; i < series->Count(); ++i) {
        char text[32];
        snprintf(text, sizeof text, "%g", series->Y()[i]);
        out.push_back(text);
    }
    // An open chart would only be brought up again by the next press and would keep its old field,
    // so it has to go before another field can be charted.
    chart->DestroyWindow();
    return out;
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, path, sizeof path);
    std::string folder(path);
    // Cuts off the program's file name with the separator before it, so callers add their own
    // backslash.
    return folder.substr(0, folder.find_last_of("\\/"));
}

// Runs a test on the real reader window. Run opens the launcher as a modal dialog, and a driver
// works through the steps while its message loop runs; the helpers WaitFor, Do and LoadConfig
// build such steps. A step returns false to be called again and true to let the next one begin.
class ReaderWindow : public launchertest::LauncherTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Fixtures().empty()) << "FLASHHISTORY_FIXTURES is not set";
        SetUpWith(";CH,V1,0,0,0,0,0,0,0,0,0,\n");
        // With the program's own maker the launcher opens a real CRTDSDlg, which the cast in Run
        // relies on.
        CPelloranDlg::SetWindowMaker(&m_program);
        m_textFolder = m_folder.File("RecordDataFile");
        for (char& c : m_textFolder)
            if (c == '/')
                c = '\\';
        // The folder's text and the answers are members of the fixture, so they last until
        // TearDown takes both settings back.
        CRTDSDlg::SetTextFolderForTests(m_textFolder.c_str());
        CRTDSDlg::SetDialogAnswersForTests(&m_answers);
    }
    void TearDown() override
    {
        // These settings belong to the class and not to one window, so they would otherwise reach
        // into the next test and point at members that are gone.
        CRTDSDlg::SetDialogAnswersForTests(nullptr);
        CRTDSDlg::SetTextFolderForTests(nullptr);
        LauncherTest::TearDown();
    }

    // Opens the launcher, starts CAN and the flash-history tool for 0x21 and runs `steps` on the reader;
    // the last step closes the launcher.
    void Run(const std::vector<std::function<bool(CRTDSDlg&)>>& steps)
    {
        // The steps hold references to these locals. That works because DoModal returns, with the
        // steps done, before Run leaves.
        CPelloranDlg launcher;
        DialogDriver driver;
        CRTDSDlg* reader = nullptr;
        driver.Add([&] {
            // Until the launcher is on the screen its controls cannot be used, so the step asks to
            // be called again.
            if (!Visible(launcher))
                return false;
            HWND dlg = launcher.m_hWnd;
            ChooseCan(dlg);
            SetText(dlg, IDC_ROW_ADDRESS0, "0x21");
            ChooseTool(dlg, 1);
            Click(dlg, IDC_START_TOOL);
            // Stays null if the tool did not open or is another kind of window. Row 1 is the one
            // chosen in the tool list above.
            reader = dynamic_cast<CRTDSDlg*>(launcher.ToolWindowOf(1));
            m_title = reader ? GetWindowTitle(reader->m_hWnd) : "";
            return true;
        });
        // `step` is copied, but `reader` is taken by reference: it gets its value only when the
        // first step runs, after this loop is over.
        for (const auto& step : steps)
            driver.Add([&, step] {
                // Reports the failure but still returns true, so that the driver reaches the last
                // step and closes the launcher. Otherwise DoModal would not return.
                if (!reader) {
                    ADD_FAILURE() << "no reader window";
                    return true;
                }
                return step(*reader);
            });
        driver.Add([&] {
            // Posted and not sent, so the step is finished before the launcher handles the close.
            launcher.PostMessage(WM_CLOSE);
            return true;
        });
        EXPECT_EQ(launcher.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Done());
        // The title was taken while the window was open; now it is compared with the one for the
        // display language in use.
        EXPECT_EQ(m_title, GlobalPara().English() ? "RTDS" : "实时存储数据读取");
    }

    static std::string GetWindowTitle(HWND window)
    {
        char text[128] = {};
        ::GetWindowTextA(window, text, sizeof text);
        return text;
    }

    // A step that waits for `done` (at most `ms`, then fails the test and goes on).
    static std::function<bool(CRTDSDlg&)> WaitFor(std::function<bool(CRTDSDlg&)> done, DWORD ms, const char* what)
    {
        // The start time lies on the heap because the function is copied when it becomes a step.
        // Its copies share this one value, so a waiter used for several steps has a single limit
        // for all of them.
        auto started = std::make_shared<DWORD>(0);
        return [=](CRTDSDlg& r) {
            // Counting begins at the first call and not when the step is built, as the steps are
            // built before the launcher opens. 0 means not started yet.
            if (!*started)
                *started = ::GetTickCount();
            if (done(r))
                return true;
            // Unsigned subtraction gives the right span even when the tick count wraps round to 0
            // in between.
            if (::GetTickCount() - *started > ms) {
                ADD_FAILURE() << "waited in vain for " << what;
                return true;
            }
            return false;
        };
    }
    // Turns an action into a step that is over after one call; it does not wait for what the
    // action sets going, so a WaitFor usually follows.
    static std::function<bool(CRTDSDlg&)> Do(std::function<void(CRTDSDlg&)> action)
    {
        return [=](CRTDSDlg& r) {
            action(r);
            return true;
        };
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (const auto& m : m_messages.Messages())
            out.push_back(m.text);
        return out;
    }
    std::string Text(const std::string& path)
    {
        std::vector<uint8_t> b = Bytes(path);
        return std::string(b.begin(), b.end());
    }

    // Registered with the launcher by address, so it has to live longer than the launcher that Run
    // creates.
    CProgramWindows m_program;
    // Answers for the file dialogs, in the order the dialogs open.
    std::vector<std::string> m_answers;
    std::string m_textFolder;
    std::string m_title;
};

// Builds the step that loads a configuration through the browse button; tests also call the result
// directly inside another step. `answers` is taken by reference, because its address is registered
// and must stay valid after this function returns.
std::function<bool(CRTDSDlg&)> LoadConfig(std::vector<std::string>& answers, const std::string& path)
{
    return [&answers, path](CRTDSDlg& r) {
        // Replaces the whole list, so no answer from an earlier dialog is left in front of this
        // path.
        answers.assign(1, path);
        CRTDSDlg::SetDialogAnswersForTests(&answers);
        Click(r.m_hWnd, IDC_RTDS_BROWSE);
        return true;
    };
}

TEST_F(ReaderWindow, TheStorageRoadReadsDecodesAndRefusesAsTheDeviceAndTheUserAsk)
{
    // The steps below fill these variables while the window lives; most of them are compared after
    // Run returns, when the window is gone.
    std::string few, fewLittle, read600, byTime;
    std::vector<std::string> voltBig, socLittle, chartTitles;
    int secondPress = 0;
    // `status` takes seven control texts in the order of the id list below, then an eighth: the
    // readable capacity after the erase.
    std::vector<std::string> status, statusLittle, previewRows;
    int previewCount = 0;
    uint32_t timeFirst = 0, timeLast = 0;
    std::string expectedByTime;
    std::vector<std::string> before;
    std::string brokenText;
    Run({
        Do([&](CRTDSDlg& r) {
            // Without a configuration every storage-access command refuses with its text.
            for (int id : {IDC_RTDS_STORAGE_INFO, IDC_RTDS_PREVIEW, IDC_RTDS_READ_BY_ENTRY, IDC_RTDS_READ_BY_TIME,
                           IDC_RTDS_SHOW_CHART})
                Click(r.m_hWnd, id);
            before = Messages();
            // Cleared so that the later count of five messages starts from here.
            m_messages.Clear();
            // A configuration that breaks the format is refused with the file and the line.
            shelltest::WriteText(m_folder.File("broken.txt"), ";RTDS_APP:A,1,4,\n@x,TYPE_UINT8,1,1,0,3,\n@end\n");
            std::string broken = m_folder.File("broken.txt");
            for (char& c : broken)
                if (c == '/')
                    c = '\\';
            LoadConfig(m_answers, broken)(r);
            // The error text appears in the control that otherwise shows the configuration's path.
            brokenText = GetText(r.m_hWnd, IDC_RTDS_CONFIG_PATH);
        }),
        LoadConfig(m_answers, Fixtures("cfg_big.txt")),
        Do([&](CRTDSDlg& r) {
            EXPECT_EQ(GetText(r.m_hWnd, IDC_RTDS_CONFIG_PATH), Fixtures("cfg_big.txt"));
            EXPECT_EQ(::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_APP_LIST, CB_GETCOUNT, 0, 0), 2);
            EXPECT_EQ(GetText(r.m_hWnd, IDC_RTDS_APP_LIST), "App0-Pack");
            EXPECT_EQ(::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_FIELD_LIST, CB_GETCOUNT, 0, 0), 4);
            // This press and the next are refused and leave the first two messages, which are
            // checked after the 600-entry read.
            Click(r.m_hWnd, IDC_RTDS_READ_BY_ENTRY);  // no storage information yet
            Click(r.m_hWnd, IDC_RTDS_SHOW_CHART);     // nothing decoded yet
            Click(r.m_hWnd, IDC_RTDS_STORAGE_INFO);
        }),
        WaitFor([](CRTDSDlg& r) { return GetText(r.m_hWnd, IDC_RTDS_APP_TOTAL) == "2"; }, 5000, "storage information"),
        Do([&](CRTDSDlg& r) {
            for (int id : {IDC_RTDS_STORAGE_CAPACITY, IDC_RTDS_READABLE_CAPACITY, IDC_RTDS_ERASE_STATE,
                           IDC_RTDS_LOCK_STATE, IDC_RTDS_TRANSFER_STATE, IDC_RTDS_CURRENT_APP, IDC_RTDS_APP_TOTAL})
                status.push_back(GetText(r.m_hWnd, id));
            // 0 to 299 includes both ends, so the list must get 300 rows.
            SetText(r.m_hWnd, IDC_RTDS_PREVIEW_FIRST, "0");
            SetText(r.m_hWnd, IDC_RTDS_PREVIEW_LAST, "299");
            Click(r.m_hWnd, IDC_RTDS_PREVIEW);
        }),
        WaitFor([](CRTDSDlg& r) { return !r.Storage().PreviewActive(); }, 10000, "the preview"),
        Do([&](CRTDSDlg& r) {
            HWND list = ::GetDlgItem(r.m_hWnd, IDC_RTDS_PREVIEW_LIST);
            previewCount = (int)::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
            // Rows 3 and 5 are expected without a time; rows 0 and 299 are the two ends of the
            // preview.
            for (int row : {0, 3, 5, 299}) {
                char text[64] = {};
                LVITEMA item = {};
                // Column 1 holds the text to check. For LVM_GETITEMTEXTA the row goes into the
                // message and the column and buffer into the item.
                item.iSubItem = 1;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                ::SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM)&item);
                previewRows.push_back(text);
            }
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_FIRST, "2");
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_LAST, "5");
            Click(r.m_hWnd, IDC_RTDS_READ_BY_ENTRY);
        }),
        WaitFor([](CRTDSDlg& r) { return !r.Storage().ItemReadActive(); }, 10000, "entries 2 to 5"),
        Do([&](CRTDSDlg& r) {
            few = Text(r.LastTextFile());
            voltBig = ChartPoints(r, 0);
            // A second press brings the open chart up again; it keeps its field.
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_FIELD_LIST, CB_SETCURSEL, 1, 0);
            // Opens the chart for field 1. The press after it, with field 0 selected, must lead to
            // the same window handle and not to a second chart.
            Click(r.m_hWnd, IDC_RTDS_SHOW_CHART);
            HWND first = r.ChartWindow();
            chartTitles.push_back(GetWindowTitle(first));
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_FIELD_LIST, CB_SETCURSEL, 0, 0);
            Click(r.m_hWnd, IDC_RTDS_SHOW_CHART);
            secondPress = r.ChartWindow() == first && ::IsWindow(first) ? 1 : 0;
            // Both byte orders: app 1 holds the same values little-endian.
            LoadConfig(m_answers, Fixtures("cfg_little.txt"))(r);
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_APP_LIST, CB_SETCURSEL, 1, 0);
            ::SendMessageA(r.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_RTDS_APP_LIST, CBN_SELCHANGE),
                           (LPARAM)::GetDlgItem(r.m_hWnd, IDC_RTDS_APP_LIST));
            // CB_SETCURSEL sends no CBN_SELCHANGE by itself, so the change to app 1 was reported
            // by hand before this request.
            Click(r.m_hWnd, IDC_RTDS_STORAGE_INFO);
        }),
        WaitFor([](CRTDSDlg& r) { return GetText(r.m_hWnd, IDC_RTDS_LOCK_STATE) == "锁定"; }, 5000, "app 1's information"),
        Do([&](CRTDSDlg& r) {
            for (int id : {IDC_RTDS_STORAGE_CAPACITY, IDC_RTDS_READABLE_CAPACITY, IDC_RTDS_ERASE_STATE,
                           IDC_RTDS_LOCK_STATE, IDC_RTDS_TRANSFER_STATE, IDC_RTDS_CURRENT_APP, IDC_RTDS_APP_TOTAL})
                statusLittle.push_back(GetText(r.m_hWnd, id));
            // The entry fields still hold 2 and 5 from the first read, so app 1 has to give the
            // same golden text as app 0.
            Click(r.m_hWnd, IDC_RTDS_READ_BY_ENTRY);
        }),
        WaitFor([](CRTDSDlg& r) { return !r.Storage().ItemReadActive(); }, 10000, "entries 2 to 5 of app 1"),
        Do([&](CRTDSDlg& r) {
            fewLittle = Text(r.LastTextFile());
            // List entry 3 is column 4 of the text file, because column 0 there is the time.
            socLittle = ChartPoints(r, 3);
            // 600 entries over three blocks, a frame lost on the way and the first block's resume ignored.
            EXPECT_EQ("ok", m_devsim.Command("history lose-frame 1000"));
            EXPECT_EQ("ok", m_devsim.Command("history ignore-resume"));
            LoadConfig(m_answers, Fixtures("cfg_big.txt"))(r);
            Click(r.m_hWnd, IDC_RTDS_STORAGE_INFO);
        }),
        WaitFor([](CRTDSDlg& r) { return GetText(r.m_hWnd, IDC_RTDS_APP_TOTAL) == "2"; }, 5000, "information again"),
        Do([&](CRTDSDlg& r) {
            // 50 to 649 with both ends is 600 entries.
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_FIRST, "50");
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_LAST, "649");
            Click(r.m_hWnd, IDC_RTDS_READ_BY_ENTRY);
        }),
        WaitFor([](CRTDSDlg& r) { return !r.Storage().ItemReadActive(); }, 30000, "600 entries"),
        Do([&](CRTDSDlg& r) {
            read600 = Text(r.LastTextFile());
            std::vector<std::string> so = Messages();
            EXPECT_EQ(so.size(), 5u);  // the two refusals before the storage information, three decodings
            // EXPECT_EQ does not stop the test, so the size is checked again before the first two
            // messages are used.
            if (so.size() >= 2) {
                EXPECT_EQ(so[0], "请先获取存储信息.");
                EXPECT_EQ(so[1], "数据未读取.");
            }
            // A span inside the preview: entries 120 (06:13:20 + 2 h) to 180, picked in local time.
            SYSTEMTIME date = {}, start = {}, end = {};
            // The date pickers get this day, the time pickers get `start` and `end`. Those carry a
            // date as well, since a SYSTEMTIME with month 0 is not valid.
            date.wYear = 2023;
            date.wMonth = 11;
            date.wDay = 15;
            start.wYear = end.wYear = 2023;
            start.wMonth = end.wMonth = 11;
            start.wDay = end.wDay = 15;
            // Entries are a minute apart from 06:13:20, so entry 119 is at 08:12:20 and entry 120
            // at 08:13:20. A start at 08:13:10 lies between them and must give 120.
            start.wHour = 8;
            start.wMinute = 13;
            start.wSecond = 10;  // just before entry 120
            end.wHour = 9;
            end.wMinute = 13;
            end.wSecond = 20;    // entry 180 exactly
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_START_DATE, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&date);
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_END_DATE, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&date);
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_START_TIME, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&start);
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_END_TIME, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&end);
            Click(r.m_hWnd, IDC_RTDS_READ_BY_TIME);
            // The press itself works out the range, so it can be read before the device has
            // answered. It is kept to show later that a refused read does not change it.
            timeFirst = r.Storage().ItemFirst();
            timeLast = r.Storage().ItemLast();
        }),
        WaitFor([](CRTDSDlg& r) { return !r.Storage().ItemReadActive(); }, 10000, "the read by time"),
        Do([&](CRTDSDlg& r) {
            byTime = Text(r.LastTextFile());
            m_messages.Clear();
            // Refusals: nothing is sent and the last read stays.
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_FIRST, "9");
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_LAST, "8");
            Click(r.m_hWnd, IDC_RTDS_READ_BY_ENTRY);
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_LAST, "701");
            Click(r.m_hWnd, IDC_RTDS_READ_BY_ENTRY);
            SYSTEMTIME late = {};
            late.wYear = 2031;
            late.wMonth = 1;
            late.wDay = 1;
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_END_DATE, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&late);
            Click(r.m_hWnd, IDC_RTDS_READ_BY_TIME);
            EXPECT_EQ(r.Storage().ItemFirst(), timeFirst);
            // Silence: a read the device stops answering ends with the time-out message.
            EXPECT_EQ("ok", m_devsim.Command("history silent-after 20"));
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_FIRST, "0");
            SetText(r.m_hWnd, IDC_RTDS_ENTRY_LAST, "99");
            Click(r.m_hWnd, IDC_RTDS_READ_BY_ENTRY);
        }),
        WaitFor([](CRTDSDlg& r) { return !r.Storage().ItemReadActive(); }, 16000, "the time-out"),
        Do([&](CRTDSDlg& r) {
            // Ends the silence; without it the clear command below would get no answer.
            EXPECT_EQ("ok", m_devsim.Command("history talk"));
            Click(r.m_hWnd, IDC_RTDS_CLEAR);
        }),
        WaitFor([](CRTDSDlg& r) {
            // Kept between calls of this step, so that the storage information is asked for about
            // every 300 ms and not at each call. The erase state only changes on the screen when
            // new information arrives.
            static DWORD asked = 0;
            if (::GetTickCount() - asked > 300) {
                asked = ::GetTickCount();
                Click(r.m_hWnd, IDC_RTDS_STORAGE_INFO);
            }
            return GetText(r.m_hWnd, IDC_RTDS_ERASE_STATE) == "擦除完成";
        }, 8000, "the erase"),
        Do([&](CRTDSDlg& r) { Click(r.m_hWnd, IDC_RTDS_STORAGE_INFO); }),  // once more after the erase
        WaitFor([](CRTDSDlg& r) { return GetText(r.m_hWnd, IDC_RTDS_APP_TOTAL) == "2"; }, 5000, "information after the erase"),
        Do([&](CRTDSDlg& r) { status.push_back(GetText(r.m_hWnd, IDC_RTDS_READABLE_CAPACITY)); }),
    });
    // The first three presses ask for a configuration. Reading by time reports that the
    // configuration could not be opened, and the chart button that no data was read.
    EXPECT_EQ(before, (std::vector<std::string>{"请先选择配置文件.", "请先选择配置文件.", "请先选择配置文件.",
                                                "打开配置文件失败.", "数据未读取."}));
    // rfind with position 0 tests only the beginning of the text, so the file's path may follow.
    EXPECT_EQ(brokenText.rfind("配置文件错误:读取app数目，data数目. (文件：", 0), 0u) << brokenText;
    EXPECT_NE(brokenText.find("第2行"), std::string::npos) << brokenText;
    EXPECT_EQ(status[0], "4000");
    // 700 readable entries are also why the press with 701 is refused.
    EXPECT_EQ(status[1], "700");
    EXPECT_EQ(status[2], "未进行擦除");
    EXPECT_EQ(status[3], "未锁定");
    EXPECT_EQ(status[4], "未传输");
    EXPECT_EQ(status[5], "0");
    EXPECT_EQ(status[6], "2");
    EXPECT_EQ(status.back(), "0");  // nothing readable after the erase
    EXPECT_EQ(statusLittle[3], "锁定");
    EXPECT_EQ(statusLittle[5], "1");
    EXPECT_EQ(previewCount, 300);
    // The first record's time, 1700000000, is 06:13:20 at UTC+8, the zone the test program sets;
    // 299 minutes later it is 11:12:20.
    EXPECT_EQ(previewRows, (std::vector<std::string>{"2023/11/15-06:13:20", "未收到信息", "未收到信息",
                                                     "2023/11/15-11:12:20"}));
    const std::string golden = Text(Fixtures("golden_2_5.txt"));
    // The chart's points are the text file's column, in both byte orders; the invalid entry's share of the
    // points comes last, at 0 (its slots stay empty).
    std::vector<std::string> volt = TextColumn(golden, 1), soc = TextColumn(golden, 4);
    volt.insert(volt.end(), 4, "0");
    soc.insert(soc.end(), 4, "0");
    EXPECT_EQ(voltBig, volt);
    EXPECT_EQ(socLittle, soc);
    EXPECT_EQ(chartTitles, std::vector<std::string>{"数据图表"});
    EXPECT_EQ(secondPress, 1);
    // Both byte orders are held against the same file, so a decoding that mixes them up fails at
    // least one of the two.
    EXPECT_EQ(few, golden);
    EXPECT_EQ(fewLittle, golden);
    EXPECT_EQ(read600, Text(Fixtures("expected_600.txt")));
    EXPECT_EQ(timeFirst, 120u);
    EXPECT_EQ(timeLast, 180u);
    EXPECT_EQ(byTime, Text(Fixtures("expected_120_180.txt")));
    // The list was cleared after the read by time, so it holds just the three refusals and the
    // time-out.
    std::vector<std::string> messages = Messages();
    EXPECT_EQ(messages, (std::vector<std::string>{"条目区间输入错误!", "输入条目数大于可读存储条目总数!",
                                                  "时间输入错误，请重新输入(通过预览时间定位条目节点).",
                                                  "Wait for a timeout."}));
}

TEST_F(ReaderWindow, TheStreamRoadWritesTheDevicesRecordsAndTheirWorkbooks)
{
    // The stream reads write RTDS.bin next to the test program, to the same path each time.
    const std::string bin = ProgramFolder() + "\\RTDS.bin";
    std::vector<uint8_t> padded, small, empty, timedOut;
    std::string log12, log32, logEmpty, logTimeout;
    // Builds the step for one stream read. The inner function copies the pointers, because it runs
    // long after this call has returned.
    auto read = [&](const char* appId, const char* ackFram, const char* book, const char* config) {
        return Do([=](CRTDSDlg& r) {
            // The first answer goes to the configuration dialog and the second, the workbook's
            // path, to the start button, so the two clicks below must keep this order.
            m_answers = {Fixtures(config), Fixtures(book)};
            CRTDSDlg::SetDialogAnswersForTests(&m_answers);
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_APPID, CB_SELECTSTRING, -1, (LPARAM)appId);
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_ACKFRAM, CB_SELECTSTRING, -1, (LPARAM)ackFram);
            Click(r.m_hWnd, IDC_RTDS_STREAM_CONFIG);
            Click(r.m_hWnd, IDC_RTDS_START_STREAM);
        });
    };
    // Used after each of the four reads. Its copies share one start time, so the 20 seconds run
    // from the first wait to the end of the last read.
    auto over = WaitFor([](CRTDSDlg& r) { return !r.Stream().Running(); }, 20000, "the stream read");
    Run({
        Do([&](CRTDSDlg& r) {
            Click(r.m_hWnd, IDC_RTDS_START_STREAM);  // no configuration chosen
        }),
        read("3", "30", "stream12.xls", "record_cfg16.txt"), over,
        Do([&](CRTDSDlg& r) {
            // Taken before the next read, which writes the same file anew.
            padded = Bytes(bin);
            log12 = LongText(r.m_hWnd, IDC_RTDS_LOG);
            EXPECT_EQ("ok", m_devsim.Command("history lose-frame 100"));
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_ENDIAN, CB_SETCURSEL, 1, 0);  // "Little"
        }),
        read("4", "10", "stream32.xls", "record_cfg32.txt"), over,
        Do([&](CRTDSDlg& r) {
            small = Bytes(bin);
            log32 = LongText(r.m_hWnd, IDC_RTDS_LOG);
            ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_ENDIAN, CB_SETCURSEL, 0, 0);
        }),
        read("5", "30", "stream_empty.xls", "record_cfg16.txt"), over,
        Do([&](CRTDSDlg& r) {
            empty = Bytes(bin);
            logEmpty = LongText(r.m_hWnd, IDC_RTDS_LOG);
            // The fourth read repeats app 3, whose records are known from the first, so that what
            // it leaves can be compared with their beginning.
            EXPECT_EQ("ok", m_devsim.Command("history silent-after 120"));
        }),
        read("3", "30", "stream_timeout.xls", "record_cfg16.txt"), over,
        Do([&](CRTDSDlg& r) {
            timedOut = Bytes(bin);
            logTimeout = LongText(r.m_hWnd, IDC_RTDS_LOG);
            EXPECT_EQ("ok", m_devsim.Command("history talk"));
        }),
    });
    // The one message comes from the press without a configuration. The time-out of the last read
    // is told in the log and not in a message box.
    EXPECT_EQ(Messages(), std::vector<std::string>{"请先选择配置文件!"});
    EXPECT_EQ(padded, Padded(Bytes(Fixtures("records_padded.bin")), 12));
    EXPECT_EQ(small, Bytes(Fixtures("records_small.bin")));  // 32 bytes: no padding
    EXPECT_TRUE(empty.empty());
    EXPECT_NE(log12.find("M: 读取完成！"), std::string::npos) << log12;
    EXPECT_NE(log32.find("S: Resent Fram = "), std::string::npos) << log32;
    EXPECT_NE(log32.find("M: 读取完成！"), std::string::npos) << log32;
    EXPECT_NE(logEmpty.find("M: 读取完成！"), std::string::npos) << logEmpty;
    EXPECT_NE(logTimeout.find("M: RTDS Read TimeOut Error!"), std::string::npos) << logTimeout;
    const std::vector<uint8_t> all = Padded(Bytes(Fixtures("records_padded.bin")), 12);
    ASSERT_FALSE(timedOut.empty());
    // std::equal below reads as many bytes from `all` as `timedOut` has, so the shorter length
    // must be certain first.
    ASSERT_LT(timedOut.size(), all.size());
    EXPECT_TRUE(std::equal(timedOut.begin(), timedOut.end(), all.begin()));
    // A time-out keeps RTDS.bin but makes no workbook, although its path had been given.
    EXPECT_FALSE(shelltest::Exists(Fixtures("stream_timeout.xls")));
}

// Pictures of the reader for people to look at, in Chinese and in English: the configuration with the
// storage information and a preview, then the log of a stream read. Runs only when FLASHHISTORY_SHOTS names
// a folder (tests/flashhistory/screenshots.sh).
TEST_F(ReaderWindow, Screenshots)
{
    const char* shots = getenv("FLASHHISTORY_SHOTS");
    if (!shots)
        GTEST_SKIP() << "FLASHHISTORY_SHOTS is not set";
    std::string folder = shots;
    if (folder[0] == '/')
        folder = "Z:" + folder;
    for (const char* language : {"zh", "en"}) {
        const bool english = std::string(language) == "en";
        // Set before Run opens the windows, and read again by Run when it checks the reader's
        // title.
        GlobalPara().EnglishDisplay = english ? 1 : 0;
        DWORD paused = 0;
        // Redraws the window at each call until 1.2 seconds have passed since the first.
        // CaptureWindow copies the screen, so a picture taken earlier could show a half-painted
        // window.
        auto settle = [&paused](CRTDSDlg& r) {  // let the window paint
            if (!paused)
                paused = ::GetTickCount();
            ::RedrawWindow(r.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            if (::GetTickCount() - paused < 1200)
                return false;
            // Back to 0, so that the next pause, which shares this variable, counts its own 1.2
            // seconds.
            paused = 0;
            return true;
        };
        Run({
            LoadConfig(m_answers, Fixtures("cfg_big.txt")),
            Do([&](CRTDSDlg& r) { Click(r.m_hWnd, IDC_RTDS_STORAGE_INFO); }),
            WaitFor([](CRTDSDlg& r) { return GetText(r.m_hWnd, IDC_RTDS_APP_TOTAL) == "2"; }, 5000, "information"),
            Do([&](CRTDSDlg& r) {
                SetText(r.m_hWnd, IDC_RTDS_PREVIEW_FIRST, "0");
                SetText(r.m_hWnd, IDC_RTDS_PREVIEW_LAST, "299");
                Click(r.m_hWnd, IDC_RTDS_PREVIEW);
            }),
            WaitFor([](CRTDSDlg& r) { return !r.Storage().PreviewActive(); }, 10000, "the preview"),
            settle,
            Do([&](CRTDSDlg& r) { EXPECT_TRUE(CaptureWindow(r.m_hWnd, folder + "\\reader-" + language + "-storage.bmp")); }),
            Do([&](CRTDSDlg& r) {
                // The configuration comes first, then the workbook, as the two buttons below ask
                // for them.
                m_answers = {Fixtures("record_cfg16.txt"), Fixtures("shots.xls")};
                CRTDSDlg::SetDialogAnswersForTests(&m_answers);
                ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_APPID, CB_SELECTSTRING, -1, (LPARAM) "3");
                Click(r.m_hWnd, IDC_RTDS_STREAM_CONFIG);
                Click(r.m_hWnd, IDC_RTDS_START_STREAM);
            }),
            WaitFor([](CRTDSDlg& r) { return !r.Stream().Running(); }, 20000, "the stream read"),
            settle,
            Do([&](CRTDSDlg& r) { EXPECT_TRUE(CaptureWindow(r.m_hWnd, folder + "\\reader-" + language + "-stream.bmp")); }),
            Do([&](CRTDSDlg& r) {
                // The chart needs decoded data, so entries 0 to 99 are read before its button is
                // pressed.
                SetText(r.m_hWnd, IDC_RTDS_ENTRY_FIRST, "0");
                SetText(r.m_hWnd, IDC_RTDS_ENTRY_LAST, "99");
                Click(r.m_hWnd, IDC_RTDS_READ_BY_ENTRY);
            }),
            WaitFor([](CRTDSDlg& r) { return !r.Storage().ItemReadActive(); }, 10000, "entries 0 to 99"),
            Do([&](CRTDSDlg& r) {
                ::SendDlgItemMessageA(r.m_hWnd, IDC_RTDS_FIELD_LIST, CB_SETCURSEL, 1, 0);  // Temp
                Click(r.m_hWnd, IDC_RTDS_SHOW_CHART);
            }),
            [&](CRTDSDlg& r) {
                // The same pause as `settle`, but it redraws the chart window instead of the
                // reader.
                if (!paused)
                    paused = ::GetTickCount();
                ::RedrawWindow(r.ChartWindow(), NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                if (::GetTickCount() - paused < 1200)
                    return false;
                paused = 0;
                return true;
            },
            Do([&](CRTDSDlg& r) { EXPECT_TRUE(CaptureWindow(r.ChartWindow(), folder + "\\chart-" + language + "-temp.bmp")); }),
        });
    }
    // The setting is global to the program, so it goes back to Chinese for tests that run
    // afterwards.
    GlobalPara().EnglishDisplay = 0;
}

}  // namespace
