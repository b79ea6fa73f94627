#pragma once
// CCustomizeDlg_4_2: page 2 of customer layout 4 (template 529), the status of one of three packs chosen
// in a combo (PACK1 0x80-0x8B, PACK2 0x8C-0xA9, PACK3 0xAA-0xC7): four lamp rows (communication,
// charging, discharging, fault), a chart of the pack's module totals with the extremes, the pack summary
// and 30 balance combos. It reads the shared module table and exchanges balance choices through the
// shared selections (CLayout4State); it writes no signal. Timer 0 (500 ms) follows the pack combo, timer
// 1 (1 s) refreshes and exchanges. The parameter boxes, the two buttons and the hidden window slider have
// no work here. Made by CCustomerPages. GUI thread.
#include <string>

#include "pelloran/controls/chartctrl.h"
#include "pelloran/customer/customercontrols.h"
#include "pelloran/customer/customergroupbox.h"
#include "pelloran/customer/customerpage.h"
#include "pelloran/customer/layout4lamps.h"
#include "pelloran/customer/layout4state.h"
#include "pelloran/customer/layout4window.h"
#include "skinui/skinsliderctrl.h"

class CCustomizeDlg_4_2 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_4_2)
public:
    enum { IDD = 529, kTimerPack = 0, kTimerRefresh = 1, kCombos = 30, kRows = 4 };

    CCustomizeDlg_4_2();
    ~CCustomizeDlg_4_2() override;
    void InitPage(int flag, CChannelManager* engine, const char* folder, const char* title);
    void SetState(CLayout4State* state) { m_state = state; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The timers' work.
    void FollowPackCombo();
    void RefreshPage();
    void ExchangeSelections();

    // For the tests.
    const CLayout4Window& PackWindow() const { return m_window; }
    CSkinComboBox& PackCombo() { return m_packCombo; }
    CSkinComboBox& BalanceCombo(int k) { return m_combos[k]; }
    CSkinButton* Lamp(int row, int i) { return m_lamps.Lamp(row, i); }
    bool LampOn(int row, int i) const { return m_lamps.On(row, i); }
    CChartCtrl& Chart() { return m_chart; }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void RedrawChart();

    CLayout4State m_ownState;
    CLayout4State* m_state = &m_ownState;
    CCustomerControls m_controls;
    uint8_t m_pack = 0, m_previousPack = 0;
    CLayout4Window m_window{12, 0};
    double m_values[5][kLayout4Modules];
    std::string m_labels[kLayout4Modules];
    CLayout4Lamps m_lamps{kRows, {255, 990.0, 8, 23, 15}};
    CSkinButton m_legend[4];
    CChartCtrl m_chart;
    CSkinComboBox m_combos[kCombos];
    CCustomerGroupBox m_groups[3];
    CSkinComboBox m_packCombo;
    CSkinButton m_buttons[2];
    CSkinSliderCtrl m_slider;
    CSkinButton m_windowButtons[2];
};
