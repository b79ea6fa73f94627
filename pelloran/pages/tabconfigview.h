#pragma once
// CTabConfigView: one page of the tab display window (template 516): up to ten tabs, each a check box (the
// tab shown) over a list of its channels with a check per list (the list shown), and the buttons Check
// All, Clear All and Save. Check All and Clear All change only the page; Save takes the page's checks into
// the program's TabDisplayTable and writes the whole table to "TabPageControl.txt". GUI thread; the
// window owns and deletes its pages.
#include <string>

#include "skinui/mybutton.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"
#include "skinui/skinlistctrl.h"

class CImageEx;

class CTabConfigView : public CSkinDialog {
    DECLARE_DYNAMIC(CTabConfigView)
public:
    enum { IDD = 516, kSlots = 10 };

    explicit CTabConfigView(CWnd* parent = NULL);
    ~CTabConfigView() override;

    // Tabs first .. first + count - 1; the path is kept when shorter than 256 characters.
    void SetRange(int count, int first, const char* tabFilePath);
    int First() const { return m_first; }
    int Count() const { return m_count; }

    void OnCheckAll();
    void OnClearAll();
    void SaveTabMasks();

    CSkinButton& Check(int slot) { return m_checks[slot]; }
    CSkinListCtrl& List(int slot) { return m_lists[slot]; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override {}
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void CheckEverything(bool check);
    // Slots that hold a tab (tabs below 64 of a page of at most ten).
    int Slots() const;

    CImageEx* m_background;
    CSkinListCtrl m_lists[kSlots];
    CSkinButton m_checks[kSlots];
    MyButton m_checkAll;
    MyButton m_save;
    MyButton m_clearAll;
    int m_count;
    int m_first;
    std::string m_path;
};
