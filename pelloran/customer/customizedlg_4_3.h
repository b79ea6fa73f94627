#pragma once
// CCustomizeDlg_4_3: page 3 of customer layout 4 (template 530), the detail of one module chosen in a
// combo (0x80 to 0xDF): a chart of its eight cells with the balance threshold, average and extremes, the
// per-cell balance lamps, fault and alarm values, its status and device information, its 14 EPARA
// parameters; cell balance commands (one combo per cell, written every 5 s once the module has stayed
// chosen for 5 s) and the parameter send with its completion check (CEparaSend). Its "组间均衡" combo
// exchanges the module's choice through the shared selections (CLayout4State). Timer 0 (100 ms) follows
// the module combo, timer 1 (5 s) refreshes, checks a send and exchanges, timer 2 (5 s) writes the cell
// commands, which leave the command frame on while a send of the module needs it. A module change ends a
// send under way for the module it belongs to. Made by CCustomerPages.
// GUI thread.
#include <string>

#include "pelloran/controls/chartctrl.h"
#include "pelloran/customer/customercontrols.h"
#include "pelloran/customer/customergroupbox.h"
#include "pelloran/customer/customerpage.h"
#include "pelloran/customer/eparasend.h"
#include "pelloran/customer/layout4state.h"

class CCustomizeDlg_4_3 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_4_3)
public:
    enum { IDD = 530, kTimerModule = 0, kTimerRefresh = 1, kTimerCells = 2, kSettleMs = 5000 };

    CCustomizeDlg_4_3();
    ~CCustomizeDlg_4_3() override;
    void InitPage(int flag, CChannelManager* engine, const char* folder, const char* title);
    void SetState(CLayout4State* state) { m_state = state; }
    // The millisecond clock of the settling time (tests); null restores GetTickCount.
    void SetTickSource(uint32_t (*source)()) { m_tick = source; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The timers' work.
    void FollowModuleCombo();
    void RefreshPage();
    void CheckParameterSend();
    void ExchangeSelection();
    void WriteCellCommands();

    // For the tests.
    CSkinComboBox& ModuleCombo() { return m_moduleCombo; }
    CSkinComboBox& GroupCombo() { return m_groupCombo; }
    CSkinComboBox& CellCombo(int k) { return m_cellCombos[k]; }
    CChartCtrl& Chart() { return m_chart; }
    const CEparaSend& Send() const { return m_send; }
    bool Updating() const { return m_updating != 0; }
    int Module() const { return m_previous; }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnStartStopUpdate();
    afx_msg void OnSendParameters();
    DECLARE_MESSAGE_MAP()

private:
    uint32_t Now() const;
    void EndSend();  // ends a send under way (module change, second click) as a check would
    void ResetButtons(const char* sendCaption);
    void RedrawChart();

    CLayout4State m_ownState;
    CLayout4State* m_state = &m_ownState;
    CCustomerControls m_controls;
    CChartCtrl m_chart;
    CSkinButton m_legend[4];
    CCustomerGroupBox m_groups[3];
    CSkinComboBox m_moduleCombo;
    CSkinComboBox m_groupCombo;
    CSkinComboBox m_cellCombos[kLayout4Cells];
    CSkinButton m_chargeLamps[kLayout4Cells];
    CSkinButton m_dischargeLamps[kLayout4Cells];
    int8_t m_chargeShown[kLayout4Cells] = {-1, -1, -1, -1, -1, -1, -1, -1};  // CLayout4Parts::LampState
    int8_t m_dischargeShown[kLayout4Cells] = {-1, -1, -1, -1, -1, -1, -1, -1};
    CSkinButton m_sendButton;
    CSkinButton m_stopButton;
    double m_values[5][kLayout4Cells];
    std::string m_labels[kLayout4Cells];
    int m_previous = -1;  // no module loaded yet
    bool m_settled = false;
    uint32_t m_changedAt = 0;
    uint8_t m_updating = 1;
    CEparaSend m_send{CEparaSend::kLayout4};
    unsigned m_endedAddress = 0;  // the module whose send ended last, until the cell timer kept its frame once
    uint32_t (*m_tick)() = nullptr;
};
