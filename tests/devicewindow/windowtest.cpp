/*
 * Common ground for the device window tests: it writes the files a CServerDlg reads, opens the
 * window on them and drives it like a user. The file names are relative, so a WorkFolder has to be
 * the current directory, and the application state and the files have to be in place before
 * OpenWindow. TestPages takes the place of the real pages and logs the calls it gets. That log
 * belongs to the test and has to outlive the window, since the pages write to it once more when
 * they are destroyed.
 */
#include "tests/devicewindow/windowtest.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/toolbarpararecord.h"

namespace dwtest {

// Relative, so it is resolved against the directory that is current when the window opens.
const char kSystemPath[] = "Systems\\Test\\Main.txt";

// Converts no characters: the bytes go out as given, with a '\r' put before each '\n'. Text that
// already has "\r\n" would end up with two. Binary mode keeps the runtime from adding its own. If
// the file cannot be opened, nothing is written and nothing is reported.
void WriteGbk(const std::string& path, const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(out.data(), 1, out.size(), f);
        fclose(f);
    }
}

// Builds a system with one receive channel and one 8-bit signal per tab. For two tabs the first
// line is ";TAB,2,T0,T1,".
std::string MainConfig(int tabs, bool hideTabs)
{
    std::string text = ";TAB," + std::to_string(tabs) + ",";
    for (int t = 0; t < tabs; ++t)
        text += "T" + std::to_string(t) + ",";
    text += "\n;隐藏tab界面:,";
    text += hideTabs ? "是,\n" : "否,\n";
    // Turns off the notice about incompletely received channels, which would otherwise get into
    // the message lists the tests compare.
    text += ";屏蔽通道数据接收不全提示:,是,\n";
    for (int t = 0; t < tabs; ++t) {
        char line[256];
        // The second byte of the frame id is 0x30 + t, so tab 0 gets 1830F4XX and tab 5 gets
        // 1835F4XX. XX stays in the text; with device address 1 the frame id is 1830F401.
        snprintf(line, sizeof line, ";CH,通道%d,18%02XF4XX,1,1800F4XX,RECV,1000,N,L,%d,0,1,ENABLE,\n", t,
                 0x30 + t, t);
        text += line;
        snprintf(line, sizeof line, "@值%d,DEC,     ,8,UINT8,1,0,0,TRUE,,\n@end\n", t);
        text += line;
    }
    return text;
}

// Writes the settings to the current directory through the program's own record class, so the
// layout follows ToolbarParaRecord.
void WriteToolSettings(uint16_t mask, uint8_t resolution, const uint8_t order[5], uint8_t layout, uint8_t pages)
{
    ToolbarParaRecord r;
    r.ButtonMask = mask;
    r.ScreenSize = resolution;
    r.CustomerLayout = layout;
    r.CustomPageCount = pages;
    for (int k = 0; k < 5; ++k)
        r.SetTitle(k, ("C" + std::to_string(k)).c_str());
    // Copied without a check, so a test can also store an order with a repeated kind.
    memcpy(r.PageOrder, order, 5);
    uint8_t data[ToolbarParaRecord::kSize];
    r.Serialize(data);
    FILE* f = fopen("toolbarpara.bin", "wb");
    if (f) {
        fwrite(data, 1, sizeof data, f);
        fclose(f);
    }
}

WorkFolder::WorkFolder()
{
    ::GetCurrentDirectoryA(sizeof m_previous, m_previous);
    ::SetCurrentDirectoryA(m_folder.Path().c_str());
    // The previous directory has been saved and left by now, so relative file names in a test
    // already land in this folder.
    std::filesystem::create_directories(m_folder.Path() + "/Systems/Test");
}

// Leaves the folder in the destructor's body, before the member m_folder is destroyed; Windows
// does not remove a directory that is still the current one.
WorkFolder::~WorkFolder()
{
    ::SetCurrentDirectoryA(m_previous);
}

// Points below the work folder itself, whatever directory is current. A test that has moved to a
// subfolder has to use relative names instead.
std::string WorkFolder::SystemFile(const char* name) const
{
    return m_folder.Path() + "/Systems/Test/" + name;
}

// ---- stand-in pages -------------------------------------------------------------------------------------------

TestPages::~TestPages()
{
    Record("Destroy");
    for (CWnd* page : m_pages) {
        // When the parent window is already gone, its children went with it and the handle is
        // null. The C++ object still has to be deleted here.
        if (page->m_hWnd)
            page->DestroyWindow();
        delete page;
    }
}

void TestPages::Record(const std::string& call)
{
    // Without a log the calls are simply dropped.
    if (m_log)
        m_log->Calls.push_back(call);
}

CWnd* TestPages::MakePage(CWnd* tab, const std::string& name)
{
    CStatic* page = new CStatic;
    // Made without WS_VISIBLE and with a token size; placing and showing it is left to the window.
    page->Create(name.c_str(), WS_CHILD | SS_CENTER, CRect(0, 0, 10, 10), tab);
    m_pages.push_back(page);
    return page;
}

void TestPages::Attach(IDeviceWindow* window)
{
    Window = window;
    Record("Attach");
}

void TestPages::LoadDisplayConfig(int k, const char* path)
{
    Record("LoadDisplayConfig " + std::to_string(k) + " " + path);
}

std::string TestPages::DisplayPageTitle(int k)
{
    return "D" + std::to_string(k);
}

CWnd* TestPages::CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab)
{
    Record("CreateCustomerPage " + std::to_string(setup.Layout) + " " + std::to_string(setup.Index) + " " +
           setup.Title + " " + std::to_string(setup.PackSelection));
    // The call is logged whether or not a page is made. Null tells the window that there is no
    // page for this tab.
    return MakeCustomerPages ? MakePage(tab, "customer " + std::to_string(setup.Index)) : nullptr;
}

CWnd* TestPages::CreateMainPage(const char* title, CWnd* tab)
{
    Record(std::string("CreateMainPage ") + title);
    // Remembered for GetMainPageAlarms, which has alarms to give only once a main page has been
    // made.
    m_mainMade = MakeMainPage;
    return MakeMainPage ? MakePage(tab, "main") : nullptr;
}

CWnd* TestPages::CreateControlPage(int k, CControlManager* config, CWnd* tab)
{
    Record("CreateControlPage " + std::to_string(k) + " " + config->title);
    return MakeControlPages ? MakePage(tab, "control " + std::to_string(k)) : nullptr;
}

CWnd* TestPages::CreateDisplayPage(int k, CWnd* tab)
{
    Record("CreateDisplayPage " + std::to_string(k));
    return MakeDisplayPages ? MakePage(tab, "display " + std::to_string(k)) : nullptr;
}

CWnd* TestPages::CreateTabPage(int k, uint8_t tabNumber, CWnd* tab)
{
    Record("CreateTabPage " + std::to_string(k) + " " + std::to_string(tabNumber));
    return MakeTabPages ? MakePage(tab, "tab " + std::to_string(tabNumber)) : nullptr;
}

bool TestPages::GetMainPageAlarms(DeviceAlarmList& out)
{
    Record("GetMainPageAlarms");
    // On false, out is left as the caller passed it.
    if (!m_mainMade)
        return false;
    out = Alarms;
    return true;
}

void TestPages::RefreshTabPage(int k) { Record("RefreshTabPage " + std::to_string(k)); }
void TestPages::SetTabPageEditMode(int k, int flag) { Record("SetTabPageEditMode " + std::to_string(k) + " " + std::to_string(flag)); }
void TestPages::ApplyTabPageEdits(int k) { Record("ApplyTabPageEdits " + std::to_string(k)); }
void TestPages::RefreshDisplayPage(int k) { Record("RefreshDisplayPage " + std::to_string(k)); }
void TestPages::DrawMainPicture() { Record("DrawMainPicture"); }
void TestPages::SetMainPageRtc() { Record("SetMainPageRtc"); }
void TestPages::SetLayout4ShownPage(uint8_t page) { Record("SetLayout4ShownPage " + std::to_string(page)); }
void TestPages::SetSimulatedMaster(uint8_t flag) { Record("SetSimulatedMaster " + std::to_string(flag)); }

CWnd* TestPages::CreateChartWindow(CWnd* parent, const char* chartConfigPath)
{
    Record(std::string("CreateChartWindow ") + chartConfigPath);
    (void)parent;
    // No chart is made, so a test can check only the recorded call and its path.
    return nullptr;
}

// ---- the window ------------------------------------------------------------------------------------------------

CServerDlg* OpenWindow(IDevicePages* pages, uint8_t address, uint8_t saveMode, uint16_t period, const char* title)
{
    CServerDlg* window = new CServerDlg(NULL);
    // Everything from here to SetPages has to be set before Create, because the dialog's set-up
    // runs inside it.
    window->SetSystemPath(kSystemPath);
    window->SetInstanceNumber(0);
    window->SetAddress(address);
    window->SetAutoSavePeriod(period);
    window->SetSaveMode(saveMode);
    window->SetPages(pages);
    if (!window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow())) {
        delete window;
        return nullptr;
    }
    window->SetWindowText(title);
    // Needed for VisibleSlot too: a child does not count as visible while its parent is hidden.
    window->ShowWindow(SW_SHOW);
    return window;
}

void Pump(DWORD ms)
{
    const DWORD start = ::GetTickCount();
    // Runs at least once, even for 0 ms. The unsigned difference stays right when the tick count
    // wraps: from 0xFFFFFFF0 to 0x10 gives 32.
    do {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            // Lets accelerators and dialog keys be handled first, as in the normal message loop.
            if (!CWnd::WalkPreTranslateTree(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        ::Sleep(1);
    } while (::GetTickCount() - start < ms);
}

// This state is global to the process, so without the reset one test's rights, unlocked pages or
// language would carry over into the next. Call it before a window is opened.
void ResetWindowApp()
{
    CPelloranApp& app = PelloranApp();
    app.Rights = UserRights::All();
    app.PageUnlock = PageUnlockTable();
    app.TabDisplay = TabDisplayTable();
    for (int t = 0; t < TabDisplayTable::kTabs; ++t)
        app.TabDisplay.tabs[t].shown = 1;
    GlobalPara() = GlobalParaRecord();
}

void SelectTab(CServerDlg* window, int tab)
{
    // SetCurSel sends no TCN_SELCHANGE, so the notification is sent by hand, after the selection
    // has moved, as with a real click.
    window->TabControl().SetCurSel(tab);
    NMHDR notify = {window->TabControl().m_hWnd, (UINT_PTR)IDC_SERVER_TAB, (UINT)TCN_SELCHANGE};
    window->SendMessage(WM_NOTIFY, IDC_SERVER_TAB, (LPARAM)&notify);
}

// Returns -1 when no slot is visible and also when more than one is, so a match proves that
// exactly one page shows.
int VisibleSlot(CServerDlg* window)
{
    int visible = -1;
    for (int t = 0; t < window->TabCount(); ++t) {
        if (::IsWindowVisible(window->SlotWindow(t)->m_hWnd)) {
            if (visible >= 0)
                return -1;
            visible = t;
        }
    }
    return visible;
}

std::vector<std::string> TabLabels(CServerDlg* window)
{
    std::vector<std::string> labels;
    for (int t = 0; t < window->TabControl().GetItemCount(); ++t) {
        // A fresh zeroed buffer for each tab, so an empty label cannot show the text of the one
        // before. Labels are cut at 63 bytes.
        char text[64] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        window->TabControl().GetItem(t, &item);
        labels.push_back(text);
    }
    return labels;
}

}  // namespace dwtest
