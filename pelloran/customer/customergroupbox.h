#pragma once
// CCustomerGroupBox: the customer pages' group box. The pages clip their children, so nothing would be
// under a group box's frame and caption: it fills its area with the page's back buffer (the picture the
// page draws) and keeps its copy of that for behind its caption, then draws as CMyGroupBox does. It stands
// below the page's other controls and clips them out, so it never paints over the labels and values inside.
#include "skinui/mygroupbox.h"

class CCustomerGroupBox : public CMyGroupBox {
    DECLARE_DYNAMIC(CCustomerGroupBox)
public:
    ~CCustomerGroupBox() override;
    // The page's back buffer (its client coordinates); null leaves the area as it is. Also moves the box
    // to the bottom of its siblings.
    void SetPageBackDC(HDC dc);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    HDC m_pageBack = NULL;
    CBitmap m_copy;
    HGDIOBJ m_previous = NULL;
};
