#pragma once
// CSkinDemoDlg: the demo window, made from res/skindemo.xml, with caption buttons, a menu and a group box
// around the tab strip made in code, a nine-part panel and a gradient header drawn under the description's images and texts, and dragging from
// any point. In check mode it resizes itself, checks the anchored layout and ends with the result.
#include "framework/framework.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"
#include "skinui/mygroupbox.h"
#include "skinui/skinlistctrl.h"

class CImageEx;

class CSkinDemoDlg : public CSkinDialog {
public:
    explicit CSkinDemoDlg(bool check);
    ~CSkinDemoDlg() override;

    ISkinControl* CreateControlFor(LPCSTR element) override;
    // Check mode: 0 when the layout followed the resize, else 1 (with the reasons on standard error).
    int GetCheckResult() const { return m_checkResult; }

protected:
    BOOL OnInitDialog() override;
    void OnDrawClient(CDC* dc, int cx, int cy) override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnCloseButton();
    afx_msg void OnMinimizeButton();
    afx_msg void OnDemoButton(UINT id);
    afx_msg void OnDemoChoice(UINT id);
    afx_msg void OnMenuItem(UINT id);
    afx_msg void OnListClick(NMHDR* header, LRESULT* result);
    afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
    afx_msg void OnTabArrow(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnRunCheck(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(LPCSTR text);
    void PlaceCaptionButtons(int cx);
    static void FillList(CSkinListCtrl& list);

    bool m_check;
    int m_checkResult;
    CSkinButton m_close;
    CSkinButton m_minimize;
    CMyGroupBox m_group;
    HMENU m_menu;
    CImageEx* m_background;
    CImageEx* m_panel;
};
