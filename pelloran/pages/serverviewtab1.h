#pragma once
// CServerViewTab1: a TAB page of the device window (template 111). It shows, for one tab of the channel
// configuration, one list per channel of that tab (name, value, unit) under a check box with the channel's
// name that follows its send-enable byte. What it places, shows and writes is CTabPageModel's; this class
// wires the model to the 40 list and check box pairs of its template.
//
// The device window makes it before its window exists (SetControlConfig, then SetTab), creates it as a
// child of its page tab, calls RefreshLists from its ProcessFrames (2) while it runs, and SetEditMode /
// ApplyEditedValues from its edit command. A hidden page goes on refreshing its values and shows them as
// soon as it is shown. All on the GUI thread; the device window owns and deletes it.
#include <cstdint>
#include <functional>
#include <vector>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/tabpagemodel.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"
#include "skinui/skinlistctrl.h"

class CImageEx;

class CServerViewTab1 : public CSkinDialog {
    DECLARE_DYNAMIC(CServerViewTab1)
public:
    enum { IDD = 111, kLists = 40 };

    explicit CServerViewTab1(CWnd* parent = NULL);
    ~CServerViewTab1() override;

    // The link rows ("connectChannl.txt") of the device window's first control configuration, asked on
    // every refresh (the obtain-state commands switch them).
    void SetLinkSource(std::function<std::vector<ChannelLink>()> links) { m_links = links; }
    void SetTab(uint8_t tab, CChannelManager* engine);

    void RefreshLists();
    // 1: check boxes enabled, lists editable; anything else ends the edit mode.
    void SetEditMode(uint8_t mode);
    // Writes the edit into the channel table; a refused cell is reported and nothing of the page is
    // written.
    void ApplyEditedValues();

    uint8_t Tab() const { return m_model.Tab(); }
    const CTabPageModel& Model() const { return m_model; }
    CSkinListCtrl& List(int list) { return m_lists[list]; }
    CSkinButton& Check(int list) { return m_checks[list]; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override {}
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    void ShowState(const std::vector<CTabPageModel::ListState>& state);
    std::vector<CTabPageModel::ListState> ShownNow();

    CTabPageModel m_model;
    CChannelManager* m_engine;
    std::function<std::vector<ChannelLink>()> m_links;
    CImageEx* m_background;
    CSkinListCtrl m_lists[kLists];
    CSkinButton m_checks[kLists];
    std::vector<CTabPageModel::ListState> m_shown;   // what the lists show
    std::vector<CTabPageModel::ListState> m_latest;  // the last refresh (shown once the page is visible)
};
