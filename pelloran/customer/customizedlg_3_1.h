#pragma once
// CCustomizeDlg_3_1: page 1 of customer layout 3 (template 527). It shows the high-voltage box chosen in
// its combo: the box's statistics in value fields and all 42 CMUs in two grids (cells, CMU sums and
// temperature points), the lowest of each kind green and the highest red. Once a second (timer 0, stopped
// while it works, also while hidden) it reads the box's signals into the shared box record of
// CLayout3Names, where page 2 (CCustomizeDlg_3_2, its partner) shows CMUs 22 to 42 from. Choosing a box on
// either page chooses it on the other. Writes nothing. Made by CCustomerPages.
#include "pelloran/controls/listctrlcl.h"
#include "pelloran/customer/customergroupbox.h"
#include "pelloran/customer/layout3page.h"
#include "pelloran/customer/layout3statistics.h"

class CCustomizeDlg_3_2;

class CCustomizeDlg_3_1 : public CLayout3Page {
    DECLARE_DYNAMIC(CCustomizeDlg_3_1)
public:
    enum { IDD = 527, kTimerRefresh = 0 };

    CCustomizeDlg_3_1();
    ~CCustomizeDlg_3_1() override;
    // The partner is kept only when it is not null (the device window calls this twice when it makes
    // page 2). The flag is ignored.
    void InitPage(int flag, CChannelManager* engine, const char* folder, CCustomizeDlg_3_2* partner,
                  const char* title);
    // One refresh of the chosen box: read, extremes, value fields, grids.
    void ComputeBoxStatistics();

    CListCtrlCl& Grid(int g) { return m_grids[g]; }
    CCustomizeDlg_3_2* Partner() const;
    const CLayout3Statistics& Statistics() const { return m_statistics; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrlCl m_grids[2];
    CCustomerGroupBox m_groupBox;
    CLayout3Statistics m_statistics;
};
