#pragma once
// CCus6_TabDlg_3: the temperature tab of the layout-6 overview (template 765): 24 value fields (ids 4076 to
// 4081 and 4083 to 4100) for the signals 上报温度0 to 上报温度23.
#include "pelloran/customer/cus6tabpage.h"
#include "pelloran/customer/layout6tabvalues.h"

class CCus6_TabDlg_3 : public CCus6TabPage {
    DECLARE_DYNAMIC(CCus6_TabDlg_3)
public:
    enum { IDD = 765 };
    CCus6_TabDlg_3();
    void Refresh() override;
    int ValueId(int k) const { return m_ids[k]; }

protected:
    void SetLabels(bool english) override;
    bool IsValueField(int id) const override;

private:
    int m_ids[kLayout6Points];
};
