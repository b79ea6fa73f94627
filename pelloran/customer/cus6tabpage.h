#pragma once
// CCus6TabPage: what the three tab pages of the layout-6 overview share (CCus6_TabDlg_1 to _3): the page
// frame with the tab control as parent (height less 30, picture "BK-cus6_1.jpg", statics in 微软雅黑 12 pt,
// only Escape swallowed), the channel engine handed over by the overview before the window exists, a
// refresh of all value fields once a second (timer 0, also while hidden), and value fields in blue 黑体
// 11 pt.
#include "pelloran/customer/customerpage.h"

class CCus6TabPage : public CCustomerPage {
    DECLARE_DYNAMIC(CCus6TabPage)
public:
    enum { kTimerRefresh = 0 };
    explicit CCus6TabPage(UINT templateId);

    void SetEngine(CChannelManager* engine) { m_engine = engine; }
    virtual void Refresh() = 0;

    // Builds the page's labels in the language of the English flag, then the first refresh timer.
    BOOL OnInitDialog() override;

protected:
    virtual void SetLabels(bool english) = 0;
    virtual bool IsValueField(int id) const = 0;
    HBRUSH PageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor, HBRUSH base) override;
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

    CFont m_valueFont;
};
