/*
 * Runs the shared life of the tab pages: initialisation sets the labels and starts a timer, whose
 * ticks call the derived page's Refresh.
 */
#include "pelloran/customer/cus6tabpage.h"

#include "pelloran/shell/globalpararecord.h"

IMPLEMENT_DYNAMIC(CCus6TabPage, CCustomerPage)

BEGIN_MESSAGE_MAP(CCus6TabPage, CCustomerPage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCus6TabPage::CCus6TabPage(UINT templateId) : CCustomerPage(templateId, "BK-cus6_1.jpg", 12, 30, false) {}

BOOL CCus6TabPage::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    MakePointFont(m_valueFont, 11, "黑体");
    // In the other language SetLabels is not called, so the template's own texts stay.
    if (GlobalPara().English())
        SetLabels(true);
    SetTimer(kTimerRefresh, 1000);
    return TRUE;
}

void CCus6TabPage::OnTimer(UINT_PTR id)
{
    if (id == kTimerRefresh)
        Refresh();
}

HBRUSH CCus6TabPage::PageCtlColor(CDC* dc, CWnd* wnd, UINT, HBRUSH base)
{
    if (!wnd || !IsValueField(wnd->GetDlgCtrlID()))
        return NULL;
    dc->SelectObject(&m_valueFont);
    dc->SetTextColor(0xFF0000);
    // Must be non-null, or OnCtlColor would go on to the frame's static-text rule.
    return base;
}
