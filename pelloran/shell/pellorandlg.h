#pragma once
// CPelloranDlg: the launcher, the program's main window. It takes the instance number (and titles itself
// with it, so other starts see it), reads the settings files ("gobalpara", "TitleName.txt",
// "ServerConfig.txt", "lastset.bin") into its controls, and at close gives the number back and writes
// "lastset.bin". The start button runs the CAN, serial or replay source through the frame road (timers 1, 2
// and 3, the send thread, the dispatch thread); entering a system loads the tab display table and opens the
// row's device window; the tool button runs the upgrade, flash-history or forwarding tool (timers 4 and 5).
// The windows of other parts of the program come from an ILauncherWindows. Combo boxes and edits are the
// framework's plain controls inside the skinned dialog.
#include <cstdint>
#include <string>

#include "pelloran/sources/canadaptersource.h"
#include "pelloran/sources/replaydispatcher.h"
#include "pelloran/shell/captionbuttons.h"
#include "pelloran/sources/forwardswitch.h"
#include "pelloran/shell/launcherwindows.h"
#include "pelloran/sources/frameroad.h"
#include "pelloran/shell/lastsetrecord.h"
#include "pelloran/sources/sendthread.h"
#include "pelloran/sources/serialport.h"
#include "pelloran/sources/serialsource.h"
#include "pelloran/shell/serverconfiglist.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"
#include "pelloran/shell/systeminstanceprobe.h"
#include "pelloran/sources/toolfeedthread.h"
#include "pelloran/sources/toolproducers.h"
#include "pelloran/sources/transmsgdlg.h"

class CImageEx;

class CPelloranDlg : public CSkinDialog, public IFrameRoadHost {
    DECLARE_DYNAMIC(CPelloranDlg)
public:
    enum {
        kRows = 30,
        kPumpTimer = 1,
        kScanTimer = 2,
        kRecordTimer = 3,
        kUpgradeFeedTimer = 4,
        kToolFeedTimer = 5,
        kUpgradeWatchTimer = 6
    };

    // Who makes the windows of other parts of the program (null: none, nothing opens).
    static void SetWindowMaker(ILauncherWindows* maker) { s_windows = maker; }

    explicit CPelloranDlg(CWnd* parent = NULL);
    ~CPelloranDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    uint8_t InstanceNumber() const { return m_instanceNumber; }
    const ServerConfigList& Systems() const { return m_systems; }
    const LastSetRecord& LastSet() const { return m_lastSet; }
    uint32_t Source() const { return m_source; }
    bool Running() const { return m_running; }
    // A replay's dispatch thread runs.
    bool Replaying() const { return m_replay.IsRunning(); }
    // The background picture (the program's resource IMAGE 311), or null when it could not be loaded.
    const CImageEx* Background() const { return m_background; }
    CFrameRoad& Road() { return m_road; }
    CCanAdapterSource& Can() { return m_can; }
    CSendThread& SendThread() { return m_send; }
    CForwardSwitch& Forward() { return m_forward; }
    CSerialSource& Serial() { return m_serial; }
    // The window of tool 0, 1 or 2 while it runs (null otherwise; may be destroyed already when it closed
    // itself, see ToolWindowState).
    CWnd* ToolWindowOf(int tool) const { return tool >= 0 && tool < 3 ? m_tools[tool].Window : NULL; }
    TRANSMsgDlg* ForwardWindow() const { return static_cast<TRANSMsgDlg*>(m_tools[2].Window); }
    bool ToolRunning() const { return m_toolRunning; }
    uint8_t RunningTool() const { return m_runningTool; }
    BOOL PreTranslateMessage(MSG* msg) override;

    // Sends one frame at once on the running CAN or serial source (false when none runs or it failed).
    bool SerialSendFrame(const TaggedCanFrame& frame);
    // Opens the row's device window, or closes it when one is open.
    void OpenDeviceWindow(int row);
    // The administrator's tool settings window (right button over button 3532).
    void OpenToolSettings();

    // IFrameRoadHost
    bool DeviceWindowExists() override;
    bool RowWindowExists(int row) override;
    void OnRowReleased(int row) override;
    void RequestRefresh(int row) override;
    void OnReplayEnded() override;

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;

    afx_msg void OnClose();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnMinimize();
    afx_msg void OnStartStop();
    afx_msg void OnShowDevice1();
    afx_msg void OnShowDevice2();
    afx_msg void OnShowDevice3();
    afx_msg void OnSourceCan();
    afx_msg void OnSourceSerial();
    afx_msg void OnSourceFile();
    afx_msg void OnOnlyOneDevice();
    afx_msg void OnEnableCrc();
    afx_msg void OnSaveModeChange();
    afx_msg void OnStartUpgrade();
    afx_msg void OnTabDisplayConfig();
    afx_msg void OnComPortDropDown();
    afx_msg void OnSystemDropDown();
    afx_msg void OnNoAction() {}
    afx_msg void OnStartTool();
    afx_msg void OnBrowseReplayFile();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnRefreshDeviceWindow(WPARAM row, LPARAM mode);
    DECLARE_MESSAGE_MAP()

private:
    void SkinControls(bool english);
    void FillLists(bool english);
    void ApplyLastSet();
    void ApplyEnglishTexts();
    void DisableConfiguration();
    void CreateHiddenRows();
    void FillLastSetFromControls();
    bool StartSource();
    void StopSource(CCanAdapterSource::StopKind kind = CCanAdapterSource::STOP_BUTTON);
    void CloseDeviceWindow(int row);
    void SetEnterImages(bool open);
    void SetStartImages(bool running);
    bool RefuseWhileDeviceWindowOpen();
    bool StartTool(int tool, uint8_t address);
    void StopTool(int tool);
    void StopAllTools();
    int SelectedSystem();
    void ShowSystemRefusal(const char* englishCaption);
    // The launcher's calls into a tool window, each under CPelloranApp::ToolWindowLock with the test of the
    // tool's ToolWindowState word (a window that closed itself is never called).
    bool ToolAlive(int tool) const;
    static void UpgradeTake(const CanFrame& frame, void* self);
    static void FlashHistoryTake(const CanFrame& frame, void* self);
    static bool UpgradeFeedMode(void* self);
    static bool UpgradeFeedReady(void* self);
    static void UpgradeTakeCounted(const CanFrame& frame, void* self);
    // The tool's slot in the launcher's table and in the send thread's producers, under the lock.
    void SetToolSlot(int tool, const ToolWindow& window);


    HICON m_icon;
    CImageEx* m_background;
    CaptionButtons m_caption;
    SystemInstanceProbe m_probe;  // holds the claim on the instance number while the launcher runs
    uint8_t m_instanceNumber;
    ServerConfigList m_systems;
    LastSetRecord m_lastSet;
    uint32_t m_source;
    bool m_crc;
    bool m_initialised;
    CString m_replayPath;
    CString m_deviceTitle;
    CFont m_welcomeFont;
    int m_addressEdits[kRows];
    int m_rowChecks[kRows];
    int m_showButtons[kRows];

    CSkinButton m_radioCan, m_radioSerial, m_radioFile;
    CSkinButton m_onlyOne, m_enCrc;
    CSkinButton m_startButton, m_enterButton;
    CSkinButton m_browse, m_startTool, m_startUpgrade, m_tabConfig;
    CComboBox m_canChannel, m_bitRate, m_adapter, m_deviceIndex, m_comPort, m_system, m_saveMode, m_tool;

    static ILauncherWindows* s_windows;
    CFrameRoad m_road;
    CSerialPort m_port;
    CCanAdapterSource m_can;
    CSerialSource m_serial;
    CSendThread m_send;
    CForwardSwitch m_forward;
    CReplayDispatcher m_replay;
    bool m_running;  // the CAN or serial source runs (a replay ends by itself)
    // Device-window title of each open row, kept for DeviceWindowExists (asked from the dispatch thread,
    // so it reads no control).
    char m_rowTitles[kRows][32];
    ToolWindow m_tools[3];     // upgrade, flash history, forwarding
    uint8_t m_chosenTool;
    uint8_t m_runningTool;
    bool m_toolRunning;
    bool m_upgradeByButton;    // the upgrade window was opened by the hidden button 574
    CToolFeedThread m_toolFeed;  // the upgrade tool's feed thread
    CToolProducers m_producers;  // the tool windows on the send thread
};
