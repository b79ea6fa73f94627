#pragma once
// CUpdateDlg: the firmware upgrade window (dialog 468), the launcher's tool 0. It shows the upgrade
// parameters of "updcfg.txt" (or of a chosen configuration), Start and Stop, the single- or multiple-device
// mode, the device's state, address and progress, and the task list; the work itself is its
// CUpgradeSession (window-free). Modeless, made on the heap by the program's window maker; it deletes itself.
//
// Who calls what:
//   GUI thread      buttons, window timers 1 (request time-out, 100 ms), 2 (end confirmation, 1000 ms),
//                   3 (status display, 500 ms), 4 (SOC and Epara, 500 ms), 5 (tasks, 1000 ms);
//                   OnUpgradeAnswer from the launcher's timer 4; TakeFlushRequest from its timer 6
//   send thread     UpdateTick every 0.5 ms, Streaming
//   feed thread     OnUpgradeAnswerCounted, MultiDevice
// The launcher makes these calls only while ToolWindowState[0] is 11, under CPelloranApp::ToolWindowLock;
// OnInitDialog sets the word to 11 and the destructor sets it to 10 under that lock. Texts that the send or
// feed thread changes are posted to the GUI thread (WM_UPGRADE_TEXTS, WM_UPGRADE_FILE_FAILED).
#include <atomic>
#include <cstdint>

#include "framework/framework.h"
#include "pelloran/tools/upgradelog.h"
#include "pelloran/tools/upgradesession.h"
#include "skinui/mybutton.h"
#include "skinui/mygroupbox.h"

class CUpdateDlg : public CDialog, private IUpgradeOutlet {
    DECLARE_DYNAMIC(CUpdateDlg)
public:
    enum { IDD = 468 };
    enum { kRequestTimer = 1, kEndTimer = 2, kStatusTimer = 3, kSocEparaTimer = 4, kTaskTimer = 5 };
    enum { WM_UPGRADE_TEXTS = WM_APP + 468, WM_UPGRADE_FILE_FAILED = WM_APP + 469 };

    explicit CUpdateDlg(CWnd* parent = NULL);
    ~CUpdateDlg() override;

    // The device whose SOC and Epara values are saved and restored (before the window is created).
    void SetDeviceAddress(uint8_t address) { m_session.SetDeviceAddress(address); }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;
    // Enter and Escape never close the window (they are swallowed before they get here).
    void OnOK() override {}
    void OnCancel() override {}

    // The launcher's threads.
    void UpdateTick() { m_session.UpdateTick(); }
    void OnUpgradeAnswer(const CanFrame& frame) { m_session.OnUpgradeAnswer(frame); }
    void OnUpgradeAnswerCounted(const CanFrame& frame) { m_session.OnUpgradeAnswerCounted(frame); }
    bool MultiDevice() { return m_session.MultiDevice(); }
    bool Streaming() { return m_session.Streaming(); }
    bool TakeFlushRequest() { return m_session.TakeFlushRequest(); }

    CUpgradeSession& Session() { return m_session; }
    // The status display now (timer 3 does it every 500 ms).
    void RefreshUpgradeStatus();

    // Tests: the clock of windows made from now on (null members: the system's).
    static void SetClockForTests(const UpgradeClock& clock);

protected:
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnStartUpgrade();
    afx_msg void OnStopUpgrade();
    afx_msg void OnMultiDeviceCheck();
    afx_msg void OnBrowse();
    afx_msg void OnAddTask();
    afx_msg void OnClearTasks();
    afx_msg void OnExecuteTasks();
    afx_msg LRESULT OnTextsChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnFileOpenFailed(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // IUpgradeOutlet: what the session hands on, from any of the three threads.
    void Push(const CanFrame& frame) override;
    void Log(const std::string& text) override;
    void Trace(const std::string& text) override;
    void TextsChanged() override;
    void FileOpenFailed() override;

    void LoadUpdateConfig(const char* path);
    void ShowUpdateParameters();
    void LoadTasks();
    void ShowTaskList();
    void ApplyTexts();
    void ApplyTaskStep(const CUpgradeSession::TaskStep& step);
    void ApplyEnglishTexts();
    void ShowMessage(const UpgradeMessage& message);
    // The open-file dialog of Browse and Add; false on Cancel.
    bool ChooseConfiguration(std::string& path);

    CUpgradeLog m_log;
    CUpgradeSession m_session;
    std::atomic<HWND> m_window{NULL};  // for posting from the launcher's threads
    CButton m_start;
    CProgressCtrl m_progress;
    CMyGroupBox m_parametersGroup, m_controlGroup, m_infoGroup, m_tasksGroup;
    CButton m_multiDevice;
    MyButton m_addTask, m_clearTasks, m_executeTasks;
};
