/*
 * Shows one cell voltage per field: the constructor fixes the field ids, and Refresh later writes
 * the text of cell k to id k of that table.
 */
#include "pelloran/customer/cus6_tabdlg_2.h"

#include "pelloran/customer/customerresource.h"

IMPLEMENT_DYNAMIC(CCus6_TabDlg_2, CCus6TabPage)

CCus6_TabDlg_2::CCus6_TabDlg_2() : CCus6TabPage(IDD)
{
    for (int k = 0; k < kLayout6Cells; ++k)
        m_ids[k] = IDC_CUS6_CELL_VALUE_FIRST + k;
}

void CCus6_TabDlg_2::SetLabels(bool english)
{
    for (int k = 0; k < kLayout6Cells; ++k)
        SetDlgItemText(IDC_CUS6_CELL_LABEL_FIRST + k, Layout6TabValues::CellLabel(k, english).c_str());
}

bool CCus6_TabDlg_2::IsValueField(int id) const
{
    // First and last entry suffice as bounds because the constructor fills m_ids with consecutive
    // ids.
    return id >= m_ids[0] && id <= m_ids[kLayout6Cells - 1];
}

void CCus6_TabDlg_2::Refresh()
{
    for (int k = 0; k < kLayout6Cells; ++k)
        SetDlgItemText(m_ids[k], Layout6TabValues::CellText(m_engine, k).c_str());
}
