#pragma once
// CCustomizeDlg_4_1: page 1 of customer layout 4 (template 528), the pack overview of 96 modules (0x80 to
// 0xDF): for a movable window of modules (slider, "一" and "+"), three lamp rows (communication, charging,
// discharging) and a chart of the module totals with the temperature and voltage extremes; beside it the
// system's extremes; below, one balance combo per module (charge, discharge, stop). It is the layout's
// engine: timer 1 (5 s) switches the request frames by the simulated-master flag, exchanges the balance
// choices with the shared selections and writes the module balance commands; timer 2 (5 s) refreshes the
// shared module table and draws; timer 0 (1 s) lets the window follow the slider. Shared state:
// CLayout4State of the device window (set before the window is made). Made by CCustomerPages. GUI thread.
#include <string>

#include "pelloran/controls/chartctrl.h"
#include "pelloran/customer/customercontrols.h"
#include "pelloran/customer/customergroupbox.h"
#include "pelloran/customer/customerpage.h"
#include "pelloran/customer/layout4lamps.h"
#include "pelloran/customer/layout4state.h"
#include "pelloran/customer/layout4window.h"
#include "skinui/skinsliderctrl.h"

class CCustomizeDlg_4_1 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_4_1)
public:
    enum { IDD = 528, kTimerSlider = 0, kTimerCommands = 1, kTimerRefresh = 2 };

    CCustomizeDlg_4_1();
    ~CCustomizeDlg_4_1() override;
    void InitPage(int flag, CChannelManager* engine, const char* folder, const char* title);
    void SetState(CLayout4State* state) { m_state = state; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The timers' work (the tests call them directly too).
    void FollowSlider();
    void RunCommands();
    void RefreshAndDraw();
    // Its steps, in this order (the benchmark times them one by one).
    void RefreshTable();
    void ShowExtremes();
    void ShowLamps();
    void PlaceLamps();
    void RedrawChart();

    // For the tests.
    const CLayout4Window& ModuleWindow() const { return m_window; }
    CSkinSliderCtrl& Slider() { return m_slider; }
    CSkinComboBox& BalanceCombo(int i) { return m_combos[i]; }
    CSkinButton* Lamp(int row, int i) { return m_lamps.Lamp(row, i); }
    CChartCtrl& Chart() { return m_chart; }
    const CCustomerControls& Controls() const { return m_controls; }
    bool LampOn(int row, int i) const { return m_lamps.On(row, i); }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnNarrowWindow();
    afx_msg void OnWidenWindow();
    DECLARE_MESSAGE_MAP()

private:
    CLayout4State m_ownState;        // used when no device window hands one (a page alone)
    CLayout4State* m_state = &m_ownState;
    CCustomerControls m_controls;
    CLayout4Lamps m_lamps{3, {120, 1007.0, 12, 20, 10}};
    CSkinComboBox m_combos[kLayout4Modules];
    CCustomerGroupBox m_group;
    CChartCtrl m_chart;
    CSkinSliderCtrl m_slider;
    CSkinButton m_legend[4];
    CLayout4Window m_window{32, 0};
    Layout4Extremes m_extremes;
    double m_values[5][kLayout4Modules];
    std::string m_labels[kLayout4Modules];
};
