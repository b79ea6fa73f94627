#pragma once
// CServerViewTab3: a control page of the device window (template 103): the groups of one control
// configuration with their name/value rows, update and set buttons, and the page's parameter buttons.
// CControlPageModel holds the groups' states and does the reading, setting and checking; this class wires
// it to the template's 108 boxes and 10 groups. The device window hands over its engine and the control
// configuration before the window exists. Timer 0 (every second, for the page's whole life) refreshes the
// following groups and checks a set; timer 1 runs while a detection waits. GUI thread; the device window
// owns and deletes the page.
#include <cstdint>
#include <string>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/controlpagemodel.h"
#include "pelloran/pages/pagebuttons.h"
#include "skinui/mybutton.h"
#include "pelloran/pages/pageframe.h"
#include "skinui/skindialog.h"

class CControlManager;
class CImageEx;
class IDeviceWindow;

class CServerViewTab3 : public CSkinDialog {
    DECLARE_DYNAMIC(CServerViewTab3)
public:
    enum { IDD = 103, kRefreshTimer = 0, kDetectionTimer = 1 };
    // Template ids of each group's frame, update button and set button.
    static const int kFrameIds[CControlPageModel::kGroups];
    static const int kUpdateIds[CControlPageModel::kGroups];
    static const int kSetIds[CControlPageModel::kGroups];

    explicit CServerViewTab3(CWnd* parent = NULL);
    ~CServerViewTab3() override;

    // The window whose parameter buttons ("ButtonConfig.txt") the page shows; none without.
    void SetDeviceWindow(IDeviceWindow* window) { m_window = window; }

    // The first arguments are not used.
    void SetChannelManager(int unused, CChannelManager* engine) { m_engine = engine; }
    void SetControlConfig(int unused, CControlManager* config);

    void OnGroupRead(int group);
    void SetParameters(int group);
    void RefreshControlPage();
    void CheckSetResult();

    const std::string& Title() const { return m_title; }
    const CControlPageModel& Model() const { return m_model; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override {}
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    // The operator's texts into the model, and the model's texts and captions onto the page.
    void TakeBoxes();
    void ShowBoxes(bool hiddenToo = false);
    void ShowCaptions();

    CChannelManager* m_engine;
    CControlManager* m_config;
    CControlPageModel m_model;
    CPageButtons m_buttons;
    IDeviceWindow* m_window = nullptr;
    std::string m_title;
    CImageEx* m_background;
    CPageFrame m_frames[CControlPageModel::kGroups];
    MyButton m_update[CControlPageModel::kGroups];
    MyButton m_set[CControlPageModel::kGroups];
    std::string m_shownTexts[CControlPageModel::kBoxes];
    bool m_painted = false;  // the back buffer holds the page's background
};
