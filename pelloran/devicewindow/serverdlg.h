#pragma once
// CServerDlg: the device window, one per watched device. The launcher makes it on the heap, hands it the
// system's main channel configuration, its instance number, the device address, the auto-save period and
// the save mode, then creates it from template 110 (OnInitDialog runs the set-up) and keeps only its
// CVSystem part: it pushes frames into the window's ring and calls ProcessFrames (1 drain, 2 refresh, 3 one
// record row) and the record writers. A window closed by the user destroys itself and deletes its object
// (PostNcDestroy); a window the launcher closes is deleted through CVSystem.
//
// The window owns its channel engine, its control configurations, its parameter buttons, its record and
// alarm files and the pages, which an IDevicePages makes (devicepages.h): each tab holds a page slot, the
// page's window or, where the program makes no such page, an empty slot.
//
// Threads: everything runs on the GUI thread, except that during a replay the launcher's dispatch thread
// calls ProcessFrames(1) and the text writer; the engine serialises itself, and one lock of the window
// (m_recordLock) serialises the record writers and the deferred close.
//
// Timers: 1 receive time-outs, 2 parameter-button check, 3 deferred close and DTU reset answer, 4 status
// bar, alarm and warning files, display pages and silence watch (all 1000 ms), 6 storage limit (24 h),
// 7 sending (1 ms).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "os/lock.h"
#include "pelloran/controls/mytabcontrol.h"
#include "pelloran/devicewindow/alarmlist.h"
#include "pelloran/devicewindow/alarmrecorder.h"
#include "pelloran/devicewindow/cellinfoexport.h"
#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/devicewindow/devicepages.h"
#include "pelloran/devicewindow/pagerights.h"
#include "pelloran/devicewindow/parameterbuttons.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordstate.h"
#include "pelloran/devicewindow/textrecordwriter.h"
#include "pelloran/devicewindow/toolbarex.h"
#include "pelloran/devicewindow/xlsrecordwriter.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/shell/pagepasswordtable.h"
#include "pelloran/shell/toolbarpararecord.h"
#include "pelloran/sources/vsystem.h"

class CServerDlg : public CDialog, public CVSystem, public IDeviceWindow {
    DECLARE_DYNAMIC(CServerDlg)
public:
    enum { kControlConfigs = 5, kDisplayPages = 5, kPageOrderPlaces = 5 };
    enum PageKind { kCustomerPages = 0, kMainPage = 1, kControlPages = 2, kDisplayPagesKind = 3, kTabPages = 4 };

    explicit CServerDlg(CWnd* parent = NULL);
    ~CServerDlg() override;

    // What the launcher hands over, in this order, before the window exists.
    void SetSystemPath(const char* path);
    void SetInstanceNumber(uint32_t number);
    void SetAutoSavePeriod(uint16_t period);
    void SetSaveMode(uint8_t mode);
    // The pages of this window (owned; null: every tab an empty slot). Before the window exists.
    void SetPages(IDevicePages* pages);

    // CDialog.
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}

    // CVSystem.
    void CloseSystem() override {}
    void WriteRecordTxt() override;
    void WriteRecordXls(uint32_t flush) override;
    void WriteRecordCsv() override;
    void ProcessFrames(uint32_t mode) override;
    TaggedCanFrame* NextSendFrame(TaggedCanFrame* buffer) override;
    void SetAddress(uint8_t address) override;
    uint8_t GetAddress() override;

    // IDeviceWindow.
    CWnd* Window() override { return this; }
    CChannelManager* Engine() override { return &m_engine; }
    const char* MainConfigPath() override { return m_mainConfigPath; }
    std::string SystemFolder() override;
    CControlManager* ControlConfig(int k) override;
    uint8_t IsReady() override { return m_ready; }
    std::vector<BUTTONCONFIGINFO>& ParameterButtons() override { return m_buttons.Records; }
    uint8_t CountParameterButtons(const char* pageName) override { return m_buttons.Count(pageName); }
    void TakeButtonIds(uint32_t& buttonId, uint32_t& editId) override { m_buttons.TakeIds(buttonId, editId); }
    bool StartParameterWrite(uint32_t buttonId, const char* editText) override;
    void OnQueryAlarm() override;

    // Set-up steps that other parts name.
    void LoadButtonConfig(const char* path) { m_buttons.Load(path); }
    void ReadMainPageTitle(const char* path, std::string& title);
    void SendChannelFrames();
    void LoadStorageCapacity(const char* path);
    void EnforceStorageCapacity();
    // Mode 0 creates the cell-information workbook (FALSE when it has no sheet), others add a sample.
    BOOL ExportCellInfo(uint8_t mode);
    void WriteWarnInfoFile();
    void WriteAlarmRecords();

    // Commands of the tool bar and the hidden buttons.
    void OnToolObtainState();
    void OnToolStartEditing();
    void OnSetPagePassword();
    void OnChart();
    void OnSimulateMaster();
    void OnTriggerSave();
    void OnDtuReset();
    void OnSaveCellInfo();
    void OnStartEditingButton();
    void OnObtainState();

    // The value the DTU reset writes into "DTUC_Reset" and expects back in "DTUS_Reset" (it fits a signal
    // of any width, so a short signal echoes it whole).
    enum { kDtuResetCode = 0xA5 };

    // Tests: the wall clock of the records (not owned; null: the system's); the record state of the save
    // mode's text writer and of the replay's text rows; the Excel writer.
    void SetRecordClock(CRecordClock* clock) { m_clock = clock ? clock : &m_systemClock; }
    CRecordState& RecordState() { return m_record; }
    CRecordState& ReplayRecordState() { return m_replayRecord; }
    CXlsRecordWriter& XlsWriter() { return *m_xls; }
    CCellInfoExport* CellInfo() { return m_cellInfo.get(); }
    uint64_t StorageLimit() const { return m_storageLimit; }
    uint8_t ResetPending() const { return m_resetPending; }
    // The window of a panel this window opened and that is still open (null otherwise).
    CWnd* OpenPanel(int panel);
    enum Panel { kPanelAlarm, kPanelPagePassword, kPanelChart, kPanels };

    // State for the tests and the commands.
    MyTabControl& TabControl() { return m_tab; }
    int TabCount() const { return (int)m_slots.size(); }
    // The window shown in tab t (the page, or its empty slot); null past the tabs.
    CWnd* SlotWindow(int t) const;
    uint8_t SelectedTab() const { return m_selectedTab; }
    uint8_t ConfirmedTab() const { return m_confirmedTab; }
    const ToolbarParaRecord& ToolSettings() const { return m_toolSettings; }
    const PageRights& Rights() const { return m_rights; }
    uint8_t MainPagePresent() const { return m_mainPagePresent; }
    const std::string& MainPageTitle() const { return m_mainPageTitle; }
    uint8_t ControlPageCount() const { return m_controlPageCount; }
    uint8_t DisplayPageCount() const { return m_displayPageCount; }
    uint8_t TabPageCount() const { return m_tabPageCount; }
    uint8_t CustomerPageCount() const { return m_customerPageCount; }
    uint32_t SilenceSeconds() const { return m_silence; }
    uint32_t FreshData() const { return m_freshData; }
    const DeviceAlarmList& Alarms() const { return m_alarms; }
    int WindowWidth() const { return m_windowWidth; }
    int WindowHeight() const { return m_windowHeight; }
    CToolBarEx& ToolBar() { return m_toolBar; }
    CStatusBarCtrl& StatusBar() { return m_statusBar; }

protected:
    void PostNcDestroy() override;

    afx_msg void OnTabSelChange(NMHDR* notify, LRESULT* result);
    afx_msg void OnStartEditing();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnClose();
    afx_msg void OnQueryAlarmCommand() { OnQueryAlarm(); }
    DECLARE_MESSAGE_MAP()

private:
    // One tab: the place of its kind in the page order, its kind and index, and what it shows.
    struct PageSlot {
        uint8_t Place = 0;
        uint8_t Kind = 0;
        uint8_t Index = 0;            // page index within its kind (customer pages: within the layout)
        bool AlwaysPlacedHidden = false;
        CWnd* Window = nullptr;       // the page's window, or EmptySlot
        std::unique_ptr<CWnd> EmptySlot;
    };

    void ReadToolSettings();
    bool CreateToolBar();
    void LoadPagePasswords();
    void SetUpControlPages();
    void SetUpDisplayPages();
    void SetUpTabPages();
    void CreatePages();
    void CreateStatusBar();
    void UpdateStatusBarClock();
    CRect PageRect() const;
    void AddSlot(uint8_t place, uint8_t kind, uint8_t index, const char* label, CWnd* page, bool hidden = false);
    void OnTimer3();
    void OnTimer4();
    void WatchSilence();
    RecordRowSource RowSource();
    void WriteTextRow(CRecordState& state, CTextRecordWriter& writer);
    void WriteSaveModeRow();
    void ShowRecordFailures();
    bool HasRight(uint8_t bit);
    // Open-once: shows this window's panel when it is still open; false when there is none to show.
    bool ShowOpenPanel(int panel, const char* title);
    void KeepPanel(int panel, CWnd* window);
    bool ToggleButtonText(int position, const char* first, const char* second, bool* nowSecond);
    void SetToolButton(int position);

    // Hand-over from the launcher.
    char m_mainConfigPath[256];
    uint32_t m_instanceNumber;
    uint8_t m_address;
    uint16_t m_autoSavePeriod;
    uint8_t m_saveMode;

    CAccelerators m_accelerators;
    std::string m_relayConfigPath;
    std::string m_linkListPath;
    std::string m_chartConfigPath;
    std::string m_customStorePath;
    std::string m_buttonConfigPath;

    CChannelManager m_engine;
    CControlManager m_controlConfigs[kControlConfigs];
    CParameterButtons m_buttons;
    std::unique_ptr<IDevicePages> m_pages;
    PagePasswordTable m_pagePasswords;
    DeviceAlarmList m_alarms;

    uint8_t m_mainPagePresent;
    uint8_t m_displayPageCount;
    uint8_t m_controlPageCount;
    uint8_t m_tabPageCount;
    uint8_t m_customerPageCount;
    uint8_t m_tabCount;
    std::vector<uint8_t> m_tabPageTabs;    // tab number of each TAB page
    std::vector<std::string> m_tabPageNames;
    std::vector<PageSlot> m_slots;         // in tab order
    PageRights m_rights;
    ToolbarParaRecord m_toolSettings;
    uint8_t m_pageOrder[kPageOrderPlaces];
    int m_windowWidth;
    int m_windowHeight;
    std::string m_mainPageTitle;

    CStatusBarCtrl m_statusBar;
    MyTabControl m_tab;
    CToolBarEx m_toolBar;
    CImageList m_hotImages;
    CImageList m_images;
    uint8_t m_buttonPositions[3];  // bar positions of the obtain-state, start-editing, simulated-master buttons
    CButton m_startEditingButton;
    CButton m_obtainStateButton;

    uint32_t m_silence;
    uint32_t m_freshData;
    uint8_t m_ready;
    uint8_t m_selectedTab;
    uint8_t m_confirmedTab;
    uint8_t m_resetPending;
    uint8_t m_firstTrigger;
    bool m_destroying = false;  // the destructor runs: PostNcDestroy must not delete again

    // Records (under m_recordLock).
    CRecordClock m_systemClock;
    CRecordClock* m_clock;
    CRecordFailures m_failures;
    CRecordState m_record;        // the save mode's text rows
    CRecordState m_replayRecord;  // the replay's text rows
    CTextRecordWriter m_textWriter;
    CTextRecordWriter m_csvWriter;
    CTextRecordWriter m_replayWriter;
    std::unique_ptr<CXlsRecordWriter> m_xls;
    std::unique_ptr<CCellInfoExport> m_cellInfo;
    CAlarmRecorder m_alarmRecorder;
    uint64_t m_storageLimit;
    uint32_t m_resetCounter;      // ticks since this window's DTU reset went out
    HWND m_panels[kPanels];
    os::Lock m_recordLock;
};
