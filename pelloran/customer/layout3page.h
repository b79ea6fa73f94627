#pragma once
// CLayout3Page: what the two pages of customer layout 3 share (CCustomizeDlg_3_1 and CCustomizeDlg_3_2,
// each the other's partner): the box and CMU combo boxes, the partner, and the box choice, kept in
// CLayout3Names and followed by the partner's combo. GUI thread, like the pages.
#include "pelloran/customer/customerpage.h"
#include "skinui/skincombobox.h"

class CLayout3Page : public CCustomerPage {
    DECLARE_DYNAMIC(CLayout3Page)
public:
    // The box combo's selection became the shared selection (also the partner's combo).
    void OnBoxSelected();
    CSkinComboBox& BoxCombo() { return m_boxCombo; }

    void DoDataExchange(CDataExchange* dx) override;

protected:
    // `page` (1 or 2) names the page in the trace of a choice; the combos are the template's `boxCombo`
    // and `cmuCombo`. Both pages show the picture of page 1.
    CLayout3Page(UINT templateId, int page, UINT boxCombo, UINT cmuCombo);
    // What InitPage keeps; the partner only when it is not null (the device window calls page 1's twice).
    void KeepPage(CChannelManager* engine, const char* folder, CLayout3Page* partner, const char* title);
    // The box chosen in the combo; box 1 when none is.
    int ChosenBox();
    afx_msg void OnBoxComboChanged();

    CLayout3Page* m_partner;
    CSkinComboBox m_boxCombo;
    CSkinComboBox m_cmuCombo;

private:
    int m_page;
    UINT m_boxComboId;
    UINT m_cmuComboId;
};
