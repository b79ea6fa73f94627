#pragma once
// CTabConfigDlg: the tab display window ("Tab界面显示配置"), opened by the launcher's button 3532 for the
// chosen system. It loads the program's TabDisplayTable afresh (tab count, tab and list names of the main
// channel configuration, the flags of "TabPageControl.txt") and shows one CTabConfigView per ten tabs on a
// strip of tabs "TAB 1-10", "TAB 11-20", ... (tabs 0 to 63). A page's Save writes the whole table back.
// Modeless with the launcher as parent; it deletes itself when closed. GUI thread.
#include <string>
#include <vector>

#include "pelloran/shell/captionbuttons.h"
#include "skinui/skindialog.h"
#include "skinui/skintabctrl.h"

class CImageEx;
class CTabConfigView;

class CTabConfigDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CTabConfigDlg)
public:
    enum { IDD = 515 };

    explicit CTabConfigDlg(CWnd* parent = NULL);
    ~CTabConfigDlg() override;

    // Each path is kept when shorter than 256 characters (else left empty).
    void SetPaths(const char* mainConfigPath, const char* tabFilePath);
    // Steps c and d of the table's loading (names and list counts; flags). False when the main channel
    // configuration could not be opened (reported).
    bool LoadTabNames(const char* path);
    void LoadTabMasks(const char* path);

    int PageCount() const { return (int)m_pages.size(); }
    CTabConfigView* Page(int i) const { return m_pages[i]; }
    CSkinTabCtrl& Strip() { return m_strip; }
    // Shows the page of strip tab `index` and hides the others (what a pick on the strip does).
    void ShowPage(int index);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override { DestroyWindow(); }
    void OnOK() override {}
    void PostNcDestroy() override { delete this; }

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg void OnTabSelChange(NMHDR* header, LRESULT* result);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    CaptionButtons m_caption;
    CImageEx* m_background;
    std::string m_mainPath;
    std::string m_tabPath;
    CSkinTabCtrl m_strip;
    std::vector<CTabConfigView*> m_pages;
    CFont m_stripFont;
    CFont m_titleFont;
};
