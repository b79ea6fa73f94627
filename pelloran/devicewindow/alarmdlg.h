#pragma once
// CAlarmDlg: the alarm viewer, a modeless window of the device window ("报警信息" / "Alarm Information"). It
// lists "..\RecordWarnInfoFile\AlarmRecord-backup.txt", which the device window refreshes whenever alarms
// come or go, one row per line; "刷新" lists it again, "清除信息" keeps one hidden copy of the history
// ("AlarmRecord_clear.txt") and then empties both files. It deletes its own object when its window goes.
#include "framework/framework.h"
#include "skinui/mybutton.h"
#include "skinui/skinlistctrl.h"

class CChannelManager;

class CAlarmDlg : public CDialog {
    DECLARE_DYNAMIC(CAlarmDlg)
public:
    explicit CAlarmDlg(CWnd* parent = NULL);

    static const char* Title(bool english);
    static const char* const kClearFile;  // "../RecordWarnInfoFile/AlarmRecord_clear.txt"

    void SetChannelManager(CChannelManager* engine) { m_engine = engine; }
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void DoDataExchange(CDataExchange* dx) override;

    void Refresh();  // button 575
    void OnClear();  // button 574
    CSkinListCtrl& List() { return m_list; }

protected:
    void PostNcDestroy() override;
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnRefreshClicked() { Refresh(); }
    afx_msg void OnClearClicked() { OnClear(); }
    DECLARE_MESSAGE_MAP()

private:
    CChannelManager* m_engine;  // kept, not used
    CSkinListCtrl m_list;
    MyButton m_clearButton;
    MyButton m_refreshButton;
};
