#pragma once
// CCustomizeDlg_6_1: the one page of customer layout 6 (template 753), an all-in-one battery unit. Its upper
// half is a dashboard of pictures: voltage and current dials whose pointers turn with the pack's voltage
// and current (timer 0, 500 ms), a battery whose bar follows the SOC, the captions, the unit's clock and an
// alarm button that turns red while any battery alarm word is set (timer 1, 900 ms) and then opens the
// device window's alarm viewer. Its lower half is a tab control with three tab pages (CCus6_TabDlg_1 to
// _3), which the page owns. Texts follow the English flag. Writes nothing. Made by CCustomerPages.
#include <functional>

#include "pelloran/customer/customerpage.h"
#include "pelloran/customer/layout6dashboard.h"
#include "skinui/anchorpos.h"
#include "skinui/skinbutton.h"
#include "skinui/skintabctrl.h"

class CCus6TabPage;

class CCustomizeDlg_6_1 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_6_1)
public:
    enum { IDD = 753, kTimerPower = 0, kTimerStatus = 1, kTabPages = 3 };

    CCustomizeDlg_6_1();
    ~CCustomizeDlg_6_1() override;
    // The flag and the fourth argument are ignored.
    void InitPage(int flag, CChannelManager* engine, const char* folder, int unused, const char* title);
    // What a click on the red alarm button runs: the device window's alarm viewer.
    void SetAlarmCommand(std::function<void()> command) { m_alarmCommand = std::move(command); }

    void ShowPower();
    void ShowStatus();

    CSkinButton& VoltagePointer() { return m_voltagePointer; }
    CSkinButton& CurrentPointer() { return m_currentPointer; }
    CSkinButton& AlarmButton() { return m_alarmButton; }
    CSkinButton& BatteryBar() { return m_batteryBar; }
    CSkinTabCtrl& Tabs() { return m_tabs; }
    CCus6TabPage* TabPage(int i) { return m_tabPages[i]; }
    const Layout6Readings& Readings() const { return m_readings; }
    bool AlarmShown() const { return m_alarmShown; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    HBRUSH PageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor, HBRUSH base) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnTabSelChange(NMHDR* header, LRESULT* result);
    afx_msg void OnAlarmClicked();
    afx_msg void OnPointerClicked();
    DECLARE_MESSAGE_MAP()

private:
    // Hides the caption, gives it its text and shows it again, so its transparent text is drawn afresh
    // over the pictures.
    void SetCaption(int id, const std::string& text);
    void PlacePage(int index, bool shown, int heightMargin);

    CSkinButton m_voltagePointer;
    CSkinButton m_currentPointer;
    CSkinButton m_alarmButton;
    CSkinButton m_batteryBar;
    CSkinTabCtrl m_tabs;
    CCus6TabPage* m_tabPages[kTabPages];
    tagAnchorPos m_picturePlaces[6];
    Layout6Readings m_readings;
    bool m_alarmShown;
    std::function<void()> m_alarmCommand;
    CFont m_captionFont;
    CFont m_clockFont;
};
