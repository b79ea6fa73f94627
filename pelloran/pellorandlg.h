#pragma once
// CPelloranDlg: the launcher, the program's main window. It takes the instance number (and titles itself
// with it, so other starts see it), reads the settings files ("gobalpara", "TitleName.txt",
// "ServerConfig.txt", "lastset.bin") into its controls, and at close gives the number back and writes
// "lastset.bin". Starting a source and entering a system come with the data sources: those buttons do
// nothing yet. Combo boxes and edits are the framework's plain controls inside the skinned dialog.
#include <cstdint>

#include "captionbuttons.h"
#include "lastsetrecord.h"
#include "serverconfiglist.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"
#include "systeminstanceprobe.h"

class CImageEx;

class CPelloranDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CPelloranDlg)
public:
    enum { kRows = 30, kRefreshTimer = 6 };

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
    afx_msg void OnSourceCan();
    afx_msg void OnSourceSerial();
    afx_msg void OnSourceFile();
    afx_msg void OnOnlyOneDevice();
    afx_msg void OnEnCrc();
    afx_msg void OnNoAction() {}
    DECLARE_MESSAGE_MAP()

private:
    void SkinControls(bool english);
    void FillLists(bool english);
    void ApplyLastSet();
    void ApplyEnglishTexts();
    void DisableConfiguration();
    void CreateHiddenRows();
    void FillLastSetFromControls();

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
    void* m_deviceRows[kRows];  // the device windows, none until the data sources exist

    CSkinButton m_radioCan, m_radioSerial, m_radioFile;
    CSkinButton m_onlyOne, m_enCrc;
    CSkinButton m_startButton, m_enterButton;
    CSkinButton m_browse, m_startTool, m_startUpgrade, m_tabConfig;
    CComboBox m_canChannel, m_bitRate, m_adapter, m_deviceIndex, m_comPort, m_system, m_saveMode, m_tool;
};
