/*
 * Fills a tab page of statistics by index: SetLabels and Refresh put the texts that
 * Layout6TabValues gives for index i into the i-th label and the i-th value field.
 */
#include "pelloran/customer/cus6_tabdlg_1.h"

#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/layout6tabvalues.h"
#include "pelloran/shell/globalpararecord.h"

IMPLEMENT_DYNAMIC(CCus6_TabDlg_1, CCus6TabPage)

namespace {

// Listed one by one because the ids jump from 3629 to 3634; the order must match the index
// StatisticsLabel takes.
const int kLabelIds[kLayout6StatFields] = {3622, 3623, 3624, 3625, 3626, 3627, 3628, 3629,
                                           3634, 3635, 3636, 3637, 3638, 3639, 3640};

}  // namespace

CCus6_TabDlg_1::CCus6_TabDlg_1() : CCus6TabPage(IDD) {}

void CCus6_TabDlg_1::SetLabels(bool english)
{
    for (int i = 0; i < kLayout6StatFields; ++i)
        SetDlgItemText(kLabelIds[i], Layout6TabValues::StatisticsLabel(i, english));
}

bool CCus6_TabDlg_1::IsValueField(int id) const
{
    return id >= IDC_CUS6_STAT_VALUE_FIRST && id < IDC_CUS6_STAT_VALUE_FIRST + kLayout6StatFields;
}

void CCus6_TabDlg_1::Refresh()
{
    std::string texts[kLayout6StatFields];
    // The relay texts follow the language flag at every refresh.
    Layout6TabValues::StatisticsTexts(m_engine, GlobalPara().English(), texts);
    // Index i is also the offset from the first value id, so the order of texts fixes which field
    // shows what.
    for (int i = 0; i < kLayout6StatFields; ++i)
        SetDlgItemText(IDC_CUS6_STAT_VALUE_FIRST + i, texts[i].c_str());
}
