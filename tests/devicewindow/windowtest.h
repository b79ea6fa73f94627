#pragma once
// Support of the device window tests under Wine: a working folder made current for the test (the window
// reads and writes relative to it, as in the program) holding a small system, and stand-in pages that
// record what the window asks of them and make plain child windows where a test wants a page.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicepages.h"
#include "pelloran/devicewindow/serverdlg.h"
#include "pelloran/sources/frameroad.h"
#include "tests/shell/shelltest.h"

namespace dwtest {

// The system of the tests: "Systems\Test\Main.txt" with `tabs` tabs (";TAB" names "T0", "T1", ...), a
// receiving channel per tab and the channels the tests use, in the working folder.
extern const char kSystemPath[];
std::string MainConfig(int tabs, bool hideTabs = false);
void WriteGbk(const std::string& path, const std::string& text);  // text in the source's (GBK) bytes, CR LF lines

// The tool settings "toolbarpara.bin".
void WriteToolSettings(uint16_t mask, uint8_t resolution, const uint8_t order[5], uint8_t layout = 0,
                       uint8_t pages = 0);

// A current working folder for one test; restores the previous one at the end.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    const std::string& Path() const { return m_folder.Path(); }
    std::string File(const char* name) const { return m_folder.File(name); }
    // The test system's folder file "Systems/Test/<name>".
    std::string SystemFile(const char* name) const;

private:
    shelltest::TempFolder m_folder;
    char m_previous[MAX_PATH];
};

class TestPages : public IDevicePages {
public:
    struct Log {
        std::vector<std::string> Calls;   // "Attach", "LoadDisplayConfig 0 path", "CreateTabPage 0 3", ...
    };
    explicit TestPages(Log* log) : m_log(log) {}
    ~TestPages() override;

    // Kinds that get a real page window (others give null, the tab then keeps an empty slot).
    bool MakeTabPages = true;
    bool MakeMainPage = true;
    bool MakeControlPages = false;
    bool MakeDisplayPages = false;
    bool MakeCustomerPages = false;
    DeviceAlarmList Alarms;  // handed out after CreateMainPage

    void Attach(IDeviceWindow* window) override;
    void LoadDisplayConfig(int k, const char* path) override;
    std::string DisplayPageTitle(int k) override;
    CWnd* CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab) override;
    CWnd* CreateMainPage(const char* title, CWnd* tab) override;
    CWnd* CreateControlPage(int k, CControlManager* config, CWnd* tab) override;
    CWnd* CreateDisplayPage(int k, CWnd* tab) override;
    CWnd* CreateTabPage(int k, uint8_t tabNumber, CWnd* tab) override;
    bool GetMainPageAlarms(DeviceAlarmList& out) override;
    void RefreshTabPage(int k) override;
    void SetTabPageEditMode(int k, int flag) override;
    void ApplyTabPageEdits(int k) override;
    void RefreshDisplayPage(int k) override;
    void DrawMainPicture() override;
    void SetMainPageRtc() override;
    void SetLayout4ShownPage(uint8_t page) override;
    void SetSimulatedMaster(uint8_t flag) override;
    CWnd* CreateChartWindow(CWnd* parent, const char* chartConfigPath) override;

    IDeviceWindow* Window = nullptr;

private:
    CWnd* MakePage(CWnd* tab, const std::string& name);
    void Record(const std::string& call);
    Log* m_log;
    std::vector<CWnd*> m_pages;
    bool m_mainMade = false;
};

// A device window opened as the launcher opens it (over the desktop, titled and shown), with its pages.
CServerDlg* OpenWindow(IDevicePages* pages, uint8_t address = 1, uint8_t saveMode = 0, uint16_t period = 0,
                       const char* title = "Server_1_0");

// Runs the thread's messages for `ms` milliseconds (timers, posted messages).
void Pump(DWORD ms);
// Runs messages until `done` or `ms` elapsed; true when done.
template <typename F>
bool PumpUntil(F done, DWORD ms)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > ms)
            return false;
        Pump(10);
    }
    return true;
}

// The frame pump of the launcher's timer 1 (`road`) and the thread's messages, until `done` or `ms`
// elapsed; true when done.
template <typename F>
bool PumpRoadUntil(CFrameRoad& road, F done, DWORD ms)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > ms)
            return false;
        road.PumpTick();
        Pump(1);
    }
    return true;
}

// The application as the window tests start it: every right, no page unlocked, every tab shown, the
// global settings at their defaults.
void ResetWindowApp();

// The tab change as the user makes it: the tab control's selection, then its notification.
void SelectTab(CServerDlg* window, int tab);
// The labels of the window's tabs, in tab order.
std::vector<std::string> TabLabels(CServerDlg* window);
// Index of the visible slot, -1 when none or several are visible.
int VisibleSlot(CServerDlg* window);

}  // namespace dwtest
