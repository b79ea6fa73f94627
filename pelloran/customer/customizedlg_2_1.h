#pragma once
// CCustomizeDlg_2_1: page 1 of customer layout 2 (template 524): one pack of 12 or 30 modules of 8 cells,
// chosen by the tool settings' pack selection. A module table (cell voltages, total and temperature, the
// extremes coloured), under it a lamp grid (balance input, output, internal balancing, communication),
// above it the panels of the module chosen in a combo box (module, cells, information, 14 EPARA
// parameters) and the commands: stop/start of the update, the parameter send with its completion check,
// forced balancing of single cells, pack balancing and the simulated master. Raw stored values, read by
// name once a second (timer 0, also while hidden) through CLayout2Modules; writes go through
// CEparaSend and CLayout2Commands, under the engine's lock. Made by CCustomerPages. GUI thread.
#include "pelloran/controls/listctrlcl.h"
#include "pelloran/customer/cellvoltagelimits.h"
#include "pelloran/customer/customercontrols.h"
#include "pelloran/customer/customerpage.h"
#include "pelloran/customer/eparasend.h"
#include "pelloran/customer/layout2modules.h"

class CCustomerGroupBox;

class CCustomizeDlg_2_1 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_2_1)
public:
    enum { IDD = 524, kTimerRefresh = 0 };
    enum { kGridInput = 0, kGridOutput = 1, kGridInternal = 2, kGridCommunication = 3 };

    CCustomizeDlg_2_1();
    ~CCustomizeDlg_2_1() override;
    // The flag is ignored; `pack` is the tool settings' pack selection (0 PACK1, 1 PACK2, 2 PACK3).
    void InitPage(int flag, CChannelManager* engine, const char* folder, uint8_t pack, const char* title);

    void RefreshPage();
    void CheckParameterSend();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // For the tests: what the page shows and holds.
    CListCtrlCl& Table() { return m_table; }
    CSkinComboBox& ModuleCombo() { return m_combo; }
    const CLayout2Modules& Modules() const { return m_modules; }
    const CCustomerControls& Controls() const { return m_controls; }
    CSkinButton* GridLamp(int row, int j) { return m_gridLamps[row][j]; }
    CSkinEdit* CellField(int k) { return m_cellFields[k]; }
    CSkinEdit* ParameterField(int p) { return m_parameterFields[p]; }
    CSkinEdit* InfoField(int i) { return m_infoFields[i]; }
    bool UpdateRunning() const { return m_updateRunning; }
    const CEparaSend& Send() const { return m_send; }
    uint8_t ForcedBalance(int j, int k) const { return m_forced[j][k]; }
    uint8_t PackBalance(int j) const { return m_packBalance[j]; }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnStartStopUpdate();
    afx_msg void OnSendParameters();
    afx_msg void OnForcedBalance(UINT id);
    afx_msg void OnPackBalanceInput();
    afx_msg void OnPackBalanceOutput();
    afx_msg void OnSimulatedMaster();
    DECLARE_MESSAGE_MAP()
    HBRUSH PageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor, HBRUSH base) override;

private:
    int Selected();
    void PackBalanceClicked(bool input);
    void EndSendButtons();

    CLayout2Modules m_modules;
    CCustomerControls m_controls;
    CListCtrlCl m_table;
    CSkinComboBox m_combo;
    CSkinButton* m_gridLamps[4][kLayout2MaxModules] = {};
    CSkinEdit* m_average = nullptr;
    CSkinButton* m_moduleLamps[3] = {};  // communication, balance input, balance output
    CSkinButton* m_packInput = nullptr;
    CSkinButton* m_packOutput = nullptr;
    CSkinEdit* m_cellFields[kLayout2Cells] = {};
    CSkinEdit* m_deviationFields[kLayout2Cells] = {};
    CSkinButton* m_cellLamps[3][kLayout2Cells] = {};  // over-voltage, under-voltage, balancing
    CSkinButton* m_forcedBoxes[kLayout2Cells] = {};
    CSkinEdit* m_infoFields[kLayout2InfoFields] = {};
    CSkinEdit* m_parameterFields[kEparaParameters] = {};
    CSkinButton* m_stopButton = nullptr;
    CSkinButton* m_sendButton = nullptr;
    CSkinButton* m_masterButton = nullptr;
    CCustomerGroupBox* m_groups[3] = {};
    CFont m_gridFont;
    std::string m_shownTemperature[kLayout2MaxModules];

    uint8_t m_pack = 0;
    int m_previousModule = 0;
    bool m_updateRunning = true;
    CEparaSend m_send{CEparaSend::kLayout2};
    uint8_t m_forced[kLayout2MaxModules][kLayout2Cells] = {};
    uint8_t m_packBalance[kLayout2MaxModules] = {};
};
