#pragma once
// CCustomizeDlg_1_1: page 1 of customer layout 1 (template 522): 26 modules of 8 cells. A module table
// (cell voltages, module voltage and temperature of every module), under it a lamp grid (balance input,
// output, internal, communication), above it the detail and cell panels of the module chosen in a combo
// box, and an information panel that no signal feeds. Raw stored values, read by name once a second
// (timer 0, also while hidden) through CLayout1Modules; the page writes nothing. Made by CCustomerPages.
#include "pelloran/customer/customercontrols.h"
#include "pelloran/customer/customerpage.h"
#include "pelloran/customer/layout1modules.h"
#include "skinui/skinlistctrl.h"

class CCustomizeDlg_1_1 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_1_1)
public:
    enum { IDD = 522, kTimerRefresh = 0 };
    enum { kGridInput = 0, kGridOutput = 1, kGridInternal = 2, kGridCommunication = 3 };

    CCustomizeDlg_1_1();
    ~CCustomizeDlg_1_1() override;
    // The flag is ignored (the device window passes 0).
    void InitPage(int flag, CChannelManager* engine, const char* folder, const char* title);
    void RefreshPage();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // For the tests: what the page shows.
    CSkinListCtrl& Table() { return m_table; }
    CSkinComboBox& ModuleCombo() { return m_combo; }
    const CLayout1Modules& Modules() const { return m_modules; }
    const CCustomerControls& Controls() const { return m_controls; }
    CSkinButton* GridLamp(int row, int module) { return m_gridLamps[row][module]; }
    CSkinEdit* AverageField() { return m_average; }
    CSkinEdit* CellField(int cell) { return m_cellFields[cell]; }
    CSkinEdit* DeviationField(int cell) { return m_deviationFields[cell]; }
    CSkinButton* DetailLamp(int i) { return m_detailLamps[i]; }  // 0 communication, 1 input, 2 output

protected:
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CLayout1Modules m_modules;
    CCustomerControls m_controls;
    CSkinListCtrl m_table;
    CSkinComboBox m_combo;
    CSkinButton* m_gridLamps[4][kLayout1Modules] = {};
    CSkinEdit* m_average = nullptr;
    CSkinButton* m_detailLamps[3] = {};
    CSkinEdit* m_cellFields[kLayout1Cells] = {};
    CSkinEdit* m_deviationFields[kLayout1Cells] = {};
    CSkinButton* m_cellLamps[3][kLayout1Cells] = {};  // over-voltage, under-voltage, balancing
};
