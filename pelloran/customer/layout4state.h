#pragma once
// CLayout4State: what the three pages of customer layout 4 share, one object per device window (the
// window's customer page set owns it and hands it to each page): the module table, the balance command
// chosen for each module, the balance command of each cell, the layout-4 page shown, and the request
// frames with the simulated-master flag that switches them. The overview page (CCustomizeDlg_4_1) fills
// the table and writes the module balance commands and the request switch from its timers; the pack
// status page (CCustomizeDlg_4_2) and the module detail page (CCustomizeDlg_4_3) read the table and
// exchange their combos' choices through the selections. Everything runs on the GUI thread; the table
// writes take the engine's lock. Window-free.
#include <cstdint>

#include "pelloran/customer/layout4modules.h"

class CChannelManager;

class CLayout4State {
public:
    enum { kCharge = 0, kDischarge = 1, kStop = 2, kNoSelection = 0xFF };
    enum { kOverviewPage = 0, kPackPage = 1, kDetailPage = 2 };

    CLayout4State();

    // The overview's building: table bytes all 1, every selection 2 (stop), every cell command 3.
    void ResetForOverview();
    // The module detail page's building: every cell command 0 (stop).
    void ClearCellCommands();

    // Timer 1 of the overview, first step: the six request channels ("M2S_Sys_Sch_Req" ...) follow the
    // simulated-master flag: on at the first tick, then off or on once after each change of the flag.
    // True when it wrote.
    bool SwitchRequests(CChannelManager* engine);
    // The device window's 模拟主控 command (1 on, 0 off).
    void SetSimulatedMaster(uint8_t flag) { m_simulatedMaster = flag; }
    uint8_t SimulatedMaster() const { return m_simulatedMaster; }
    static const char* RequestChannel(int k);  // k 0-5

    // Module balance commands (overview timer 1): "Pack_Bal_Ctrl_%X" of each module with a selection 0-2
    // gets 1 (charge), 2 (discharge) or 0 (stop), and "M2S_Sys_PackCtrl1"-"3" are switched on for each
    // group (0x80-0x9F, 0xA0-0xBF, 0xC0-0xDF) with such a module. Nothing is switched off.
    void ApplyBalanceControl(CChannelManager* engine);
    // Cell balance commands of module i (detail page timer 2): "均衡控制_%X" and "下发控制使能开关_%X"
    // switched on while any of its cells is commanded, off otherwise; each cell's "M%X_C_Balance%d" gets its
    // command and "M%X_C_强制IO&Boot" 0x4E. Returns whether any cell is commanded.
    bool ApplyCellBalance(CChannelManager* engine, int i);

    // Whether layout-4 page `page` (0-2) is the one shown.
    bool Shown(int page) const { return m_shownPage == page; }
    void SetShownPage(uint8_t page) { m_shownPage = page; }
    uint8_t ShownPage() const { return m_shownPage; }

    CLayout4Modules modules;
    uint8_t selections[kLayout4Modules];
    uint8_t cellCommands[kLayout4Modules][kLayout4Cells];

private:
    uint8_t m_shownPage = 0;
    uint8_t m_simulatedMaster = 1;
    int m_requestsWritten = -1;  // the flag last written to the request channels; -1 before the first tick
};
