#pragma once
// CCustomizeDlg_3_2: page 2 of customer layout 3 (template 532): a grid of CMUs 22 to 42 of the box chosen
// in its combo, shown once a second (timer 0, also while hidden) from the box record that page 1
// (CCustomizeDlg_3_1, its partner) last read into CLayout3Names; no colours, no reading of signals, so a
// box never read shows zeros. Choosing a box here chooses it on page 1 too. Made by CCustomerPages.
#include "pelloran/controls/listctrlcl.h"
#include "pelloran/customer/layout3page.h"

class CCustomizeDlg_3_1;

class CCustomizeDlg_3_2 : public CLayout3Page {
    DECLARE_DYNAMIC(CCustomizeDlg_3_2)
public:
    enum { IDD = 532, kTimerRefresh = 0 };

    CCustomizeDlg_3_2();
    ~CCustomizeDlg_3_2() override;
    // The partner is kept only when it is not null. The flag is ignored.
    void InitPage(int flag, CChannelManager* engine, const char* folder, CCustomizeDlg_3_1* partner,
                  const char* title);
    void ShowBox();

    CListCtrlCl& Grid() { return m_grid; }
    CCustomizeDlg_3_1* Partner() const;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrlCl m_grid;
};
