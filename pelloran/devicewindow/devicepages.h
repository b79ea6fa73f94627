#pragma once
// The seam between the device window (CServerDlg) and the pages it shows, which other parts of the program
// make: the standard pages (TAB, main, control and display pages), the customer pages of the chosen layout
// and the chart window.
//
//   IDevicePages   what the window asks of its pages. The program hands the window one object (the window
//                  owns it and deletes it when it is destroyed, which deletes every page it made); without
//                  one, or where a Create gives null, the tab keeps an empty slot.
//   IDeviceWindow  what the pages ask of their window (CServerDlg implements it): its channel engine,
//                  paths, control configurations, parameter buttons and alarm viewer.
//
// Everything here runs on the GUI thread. Calls come in this order: Attach, LoadDisplayConfig for each
// display page the user may see (set-up step 14), then the Create calls in the page order of the tool
// settings (step 20), each followed by the window placing the page on the tab's page rectangle and showing
// it only when it is the window's first tab; then the run-time calls until the window goes. Page indexes
// (k) count the pages of one kind from 0 in the order the window made them.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "pelloran/devicewindow/alarmlist.h"
#include "pelloran/engine/buttonconfiginfo.h"

class CChannelManager;
class CControlManager;

class IDeviceWindow {
public:
    virtual ~IDeviceWindow() {}

    virtual CWnd* Window() = 0;                    // the device window itself
    virtual CChannelManager* Engine() = 0;         // its channel engine (the table pages read and write)
    virtual const char* MainConfigPath() = 0;      // the system's main channel configuration
    virtual std::string SystemFolder() = 0;        // "./A/B" of a main path A\B\..., no slash at the end
    // Control configuration k (0 to 4; null past 4). The first one also serves the TAB pages (its link rows).
    virtual CControlManager* ControlConfig(int k) = 0;
    // 1 while the window refreshes and records; 0 during its set-up and while the TAB pages are edited.
    virtual uint8_t IsReady() = 0;

    // Parameter buttons ("ButtonConfig.txt"), this window's own records in file order. A page creates one
    // button and edit per record whose page name is its title, taking their ids from TakeButtonIds (this
    // window's counters: buttons from 50000, edits from 50500), and hands a press to StartParameterWrite.
    virtual std::vector<BUTTONCONFIGINFO>& ParameterButtons() = 0;
    virtual uint8_t CountParameterButtons(const char* pageName) = 0;
    virtual void TakeButtonIds(uint32_t& buttonId, uint32_t& editId) = 0;
    // The press of a parameter button: the read channel requested, its values copied into the write
    // channel, the edit's text set into the set signal, the command signal set, the write and command
    // channels sent; the window's one-second check then ends it with "... Set Succeed" or "... Set Failed".
    // False when no record has that button id.
    virtual bool StartParameterWrite(uint32_t buttonId, const char* editText) = 0;

    // Opens the alarm viewer, or shows the open one (the layout-6 page's alarm button).
    virtual void OnQueryAlarm() = 0;
};

// What a customer page is handed with its InitPage.
struct CustomerPageSetup {
    int Layout = 0;              // 1 to 6
    int Index = 0;               // page index within the layout (0 to 2)
    std::string Title;           // title Index of the tool settings
    uint8_t PackSelection = 0;   // the tool settings' pack choice (layout 2, page 0)
};

class IDevicePages {
public:
    virtual ~IDevicePages() {}  // deletes every page and window it made

    // The window these pages belong to; called first, before its window's set-up reads any file.
    virtual void Attach(IDeviceWindow* window) = 0;

    // Display configuration k ("DisplayConfig_%d.txt" path) into the display page's view manager; the
    // reader shows its own messages. Then the tab label of display page k (the title of its view manager).
    virtual void LoadDisplayConfig(int k, const char* path) = 0;
    virtual std::string DisplayPageTitle(int k) = 0;

    // Page windows, each made from its dialog template as a child of `tab` (the window's tab control);
    // null when this program has no such page (the tab then keeps an empty slot).
    virtual CWnd* CreateCustomerPage(const CustomerPageSetup& setup, CWnd* tab) = 0;
    virtual CWnd* CreateMainPage(const char* title, CWnd* tab) = 0;
    virtual CWnd* CreateControlPage(int k, CControlManager* config, CWnd* tab) = 0;
    virtual CWnd* CreateDisplayPage(int k, CWnd* tab) = 0;
    // TAB page k shows tab number `tabNumber` of the main channel configuration.
    virtual CWnd* CreateTabPage(int k, uint8_t tabNumber, CWnd* tab) = 0;

    // The main page's alarm configuration ("AlarmConfig.txt"), asked once after CreateMainPage; false (and
    // `out` untouched) when there is no main page.
    virtual bool GetMainPageAlarms(DeviceAlarmList& out) = 0;

    // Run time.
    virtual void RefreshTabPage(int k) = 0;                    // ProcessFrames(2), every TAB page in order
    virtual void SetTabPageEditMode(int k, int flag) = 0;      // 1 lets the user edit the page's values
    virtual void ApplyTabPageEdits(int k) = 0;                 // writes the edited values, before mode 0
    virtual void RefreshDisplayPage(int k) = 0;                // timer 4, every display page, shown or not
    virtual void DrawMainPicture() = 0;                        // the main page's tab was selected
    virtual void SetMainPageRtc() = 0;                         // the PC's time into the device's RTC setting
    virtual void SetLayout4ShownPage(uint8_t page) = 0;        // the active layout-4 page (0, 1 or 2)
    virtual void SetSimulatedMaster(uint8_t flag) = 0;         // each layout-4 page that exists

    // The chart window for the system's "ChartConfig.txt": made modeless from its template with `parent`
    // as parent, not yet titled or shown (the window titles and shows it). It deletes itself when closed.
    // Null when this program has no chart window.
    virtual CWnd* CreateChartWindow(CWnd* parent, const char* chartConfigPath) = 0;
};
