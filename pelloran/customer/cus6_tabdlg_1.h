#pragma once
// CCus6_TabDlg_1: the statistics tab of the layout-6 overview (template 757): extremes, differences, relays
// and alarm words in 15 value fields (ids 4074 to 4088), from Layout6TabValues.
#include "pelloran/customer/cus6tabpage.h"

class CCus6_TabDlg_1 : public CCus6TabPage {
    DECLARE_DYNAMIC(CCus6_TabDlg_1)
public:
    enum { IDD = 757 };
    CCus6_TabDlg_1();
    void Refresh() override;

protected:
    void SetLabels(bool english) override;
    bool IsValueField(int id) const override;
};
