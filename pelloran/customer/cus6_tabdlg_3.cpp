/*
 * Shows one temperature per field through a table of control ids, which the constructor fills
 * around a gap and Refresh then follows by point index.
 */
#include "pelloran/customer/cus6_tabdlg_3.h"

#include "pelloran/customer/customerresource.h"

IMPLEMENT_DYNAMIC(CCus6_TabDlg_3, CCus6TabPage)

CCus6_TabDlg_3::CCus6_TabDlg_3() : CCus6TabPage(IDD)
{
    // 4082 is not a field of this page.
    for (int k = 0; k < kLayout6Points; ++k)
        m_ids[k] = k < 6 ? 4076 + k : 4077 + k;
}

void CCus6_TabDlg_3::SetLabels(bool english)
{
    for (int k = 0; k < kLayout6Points; ++k)
        SetDlgItemText(IDC_CUS6_POINT_LABEL_FIRST + k, Layout6TabValues::PointLabel(k, english).c_str());
}

bool CCus6_TabDlg_3::IsValueField(int id) const
{
    // m_ids[5] is 4081 and m_ids[6] is 4083, so 4082 lies between the bounds and has to be
    // excluded by itself.
    return id >= m_ids[0] && id <= m_ids[kLayout6Points - 1] && id != 4082;
}

void CCus6_TabDlg_3::Refresh()
{
    for (int k = 0; k < kLayout6Points; ++k)
        SetDlgItemText(m_ids[k], Layout6TabValues::PointText(m_engine, k).c_str());
}
