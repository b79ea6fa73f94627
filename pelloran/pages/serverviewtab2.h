#pragma once
// CServerViewTab2: the main page of the device window (template 112), made when the system folder holds
// "displayConfig.txt". It shows the view groups, the alarm groups with their indicators, and, as the
// configuration asks, the picture area (battery bar, voltage, current, state of charge, flow arrows), the
// device's RTC time with its set button, and the page's parameter buttons. CMainPageModel decides what
// shows where; this class owns the page's CViewManager and wires the model to the template's pool.
//
// The device window calls InitPage before the window exists, DrawMainPicture when the page's tab is
// selected, OnSetRtc after its RTC and system-time control frames. Timer 5 refreshes the values (first
// after 1 s, then 500 ms after each pass) and checks the RTC set, timer 6 the alarms every second; both
// run while the page is hidden (what they find is shown once it is). GUI thread; the device window owns and
// deletes the page.
#include <cstdint>
#include <string>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/mainpagemodel.h"
#include "pelloran/pages/pagebuttons.h"
#include "pelloran/pages/rtcsetter.h"
#include "pelloran/pages/viewmanager.h"
#include "skinui/mybutton.h"
#include "pelloran/pages/pageframe.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"

class CImageEx;

class CServerViewTab2 : public CSkinDialog {
    DECLARE_DYNAMIC(CServerViewTab2)
public:
    enum { IDD = 112, kValueTimer = 5, kAlarmTimer = 6 };

    explicit CServerViewTab2(CWnd* parent = NULL);
    ~CServerViewTab2() override;

    // `systemFolder` is the system's entry of the system list (its first two backslash parts name the
    // folder of "displayConfig.txt" and "AlarmConfig.txt"); the first argument is not used.
    void InitPage(int unused, CChannelManager* engine, const char* systemFolder, const char* title);

    void DrawMainPicture();
    void DrawBattery(int width);
    // Command 574 ("RTC时间设置"), also called by the device window.
    void OnSetRtc();

    const CViewManager& View() const { return m_view; }
    CViewManager& View() { return m_view; }
    const CMainPageModel& Model() const { return m_model; }
    const std::string& Title() const { return m_title; }
    const CRtcSetter& Rtc() const { return m_rtc; }
    // The display and alarm configuration paths of a system entry: "./" + its first two backslash parts.
    static std::string ConfigPath(const char* systemFolder, const char* name);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override {}
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    void Apply();
    void CheckRtcSet();
    void RedrawArea(CWnd* control);
    void DrawPictures(CDC* dc);
    void SetRtcCaption(bool pending);

    CChannelManager* m_engine;
    CViewManager m_view;
    CMainPageModel m_model;
    CRtcSetter m_rtc;
    CPageButtons m_buttons;
    std::string m_folder;
    std::string m_title;
    CImageEx* m_background;
    CPageFrame m_groupFrames[CMainPageModel::kGroupFrames];
    CPageFrame m_alarmFrames[CMainPageModel::kAlarmFrames];
    CSkinButton m_indicators[CMainPageModel::kAlarmRows];
    CSkinButton m_arrows[CMainPageModel::kArrows];
    MyButton m_setRtc;
    CMainPageModel::State m_shown;  // what the controls show
    // The pool's windows, looked up once (a lookup by id asks the window system each time).
    CWnd* m_labels[CMainPageModel::kRows];
    CWnd* m_values[CMainPageModel::kRows];
    CWnd* m_alarmNames[CMainPageModel::kAlarmRows];
    CWnd* m_noAlarm[CMainPageModel::kNoAlarm];
    CWnd* m_rtcLabel;
    CWnd* m_rtcTime;
    CWnd* m_picture;
    CWnd* m_battery;
    CWnd* m_voltage;
    CWnd* m_current;
    CWnd* m_soc;
    uint32_t m_batteryVersion;
    bool m_painted;  // the back buffer holds the page's background
    CFont m_font13, m_font14, m_font15;
};
