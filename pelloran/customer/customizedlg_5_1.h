#pragma once
// CCustomizeDlg_5_1: the one page of customer layout 5 (template 531): 8 groups of 7 BMUs. Timer 0 reads
// every cell, temperature point and statistic of all groups by name once a second (CLayout5Groups); timer
// 1 shows the group chosen in the combo once a second: its 24 statistics in value fields, its cells and
// points in two grids of one row per BMU. Both timers run while the page is hidden. Writes nothing. Made
// by CCustomerPages.
#include <cstdint>

#include "pelloran/controls/listctrlcl.h"
#include "pelloran/customer/customerpage.h"
#include "pelloran/customer/layout5groups.h"
#include "skinui/mygroupbox.h"
#include "skinui/skincombobox.h"

class CCustomizeDlg_5_1 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_5_1)
public:
    enum { IDD = 531, kTimerRead = 0, kTimerShow = 1 };

    CCustomizeDlg_5_1();
    ~CCustomizeDlg_5_1() override;
    // The flag and the fourth argument are ignored.
    void InitPage(int flag, CChannelManager* engine, const char* folder, int unused, const char* title);
    void ReadGroups();
    void ShowGroup();

    CSkinComboBox& GroupCombo() { return m_combo; }
    CListCtrlCl& Grid(int g) { return m_grids[g]; }
    const CLayout5Groups& Groups() const { return m_groups; }
    uint8_t ShownGroup() const { return m_shownGroup; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CLayout5Groups m_groups;
    CListCtrlCl m_grids[2];
    CMyGroupBox m_groupBox;
    CSkinComboBox m_combo;
    CEdit m_values[kLayout5GroupValues];
    uint8_t m_shownGroup;
};
