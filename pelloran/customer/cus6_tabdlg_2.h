#pragma once
// CCus6_TabDlg_2: the cell-voltage tab of the layout-6 overview (template 761): 48 value fields (ids 4073
// to 4120) for the signals 上报电压0 to 上报电压47.
#include <string>

#include "pelloran/customer/cus6tabpage.h"
#include "pelloran/customer/layout6tabvalues.h"

class CCus6_TabDlg_2 : public CCus6TabPage {
    DECLARE_DYNAMIC(CCus6_TabDlg_2)
public:
    enum { IDD = 761 };
    CCus6_TabDlg_2();
    void Refresh() override;
    int ValueId(int k) const { return m_ids[k]; }

protected:
    void SetLabels(bool english) override;
    bool IsValueField(int id) const override;

private:
    int m_ids[kLayout6Cells];
};
