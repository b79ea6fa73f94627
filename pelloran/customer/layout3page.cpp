#include "pelloran/customer/layout3page.h"

#include "pelloran/common/debugtrace.h"
#include "pelloran/customer/layout3names.h"

IMPLEMENT_DYNAMIC(CLayout3Page, CCustomerPage)

CLayout3Page::CLayout3Page(UINT templateId, int page, UINT boxCombo, UINT cmuCombo)
    : CCustomerPage(templateId, "BK-customize_3_1.jpg", 10),
      m_partner(nullptr),
      m_page(page),
      m_boxComboId(boxCombo),
      m_cmuComboId(cmuCombo)
{
}

void CLayout3Page::KeepPage(CChannelManager* engine, const char* folder, CLayout3Page* partner, const char* title)
{
    Keep(engine, folder, 255, title);
    if (partner)
        m_partner = partner;
}

void CLayout3Page::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    DDX_Control(dx, m_boxComboId, m_boxCombo);
    DDX_Control(dx, m_cmuComboId, m_cmuCombo);
}

int CLayout3Page::ChosenBox()
{
    const int box = m_boxCombo.GetCurSel();
    return box < 0 || box >= kLayout3Boxes ? 0 : box;
}

void CLayout3Page::OnBoxComboChanged()
{
    OnBoxSelected();
}

void CLayout3Page::OnBoxSelected()
{
    const int s = m_boxCombo.GetCurSel();
    if (s < 0)
        return;
    // The partner follows even when the shared choice already holds this box: a device window opened
    // later starts both combo boxes at box 1 while the shared choice keeps the box of an earlier window.
    if (m_partner && m_partner->m_hWnd && m_partner->BoxCombo().GetCurSel() != s)
        m_partner->BoxCombo().SetCurSel(s);
    if ((uint32_t)s == theLayout3Names.SelectedBox)
        return;
    theLayout3Names.SelectedBox = (uint32_t)s;
    DebugTrace("%d 当前高压盒选择：%d\n", m_page, s);
}
