#pragma once
// ServerViewTab2_1: a display page of the device window (template 104): the view groups of one
// "DisplayConfig_%d.txt" as framed name/value rows, with the page's parameter buttons. The device window
// loads the configuration into a CViewManager of its own, hands it over with SetViewManager and
// SetChannelManager before the window exists, and calls RefreshDisplayPage every second from its timer 4
// (also while the page is hidden: its values are shown as soon as it is). CDisplayPageModel decides what
// shows where. GUI thread; the device window owns and deletes the page.
#include <cstdint>
#include <string>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/displaypagemodel.h"
#include "pelloran/pages/pagebuttons.h"
#include "pelloran/pages/viewmanager.h"
#include "pelloran/pages/pageframe.h"
#include "skinui/skindialog.h"

class CImageEx;

class ServerViewTab2_1 : public CSkinDialog {
    DECLARE_DYNAMIC(ServerViewTab2_1)
public:
    enum { IDD = 104 };

    explicit ServerViewTab2_1(CWnd* parent = NULL);
    ~ServerViewTab2_1() override;

    // The first arguments are not used.
    void SetViewManager(int unused, CViewManager* view);
    void SetChannelManager(int unused, CChannelManager* engine) { m_engine = engine; }
    void RefreshDisplayPage();

    const std::string& Title() const { return m_title; }
    const CDisplayPageModel& Model() const { return m_model; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override {}
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Apply();

    CViewManager* m_view;
    CChannelManager* m_engine;
    CImageEx* m_background;
    std::string m_title;
    CDisplayPageModel m_model;
    CDisplayPageModel::State m_shown;
    CPageFrame m_frames[CDisplayPageModel::kFrames];
    bool m_painted = false;  // the back buffer holds the page's background
    CWnd* m_labels[CDisplayPageModel::kRows];  // looked up once
    CWnd* m_values[CDisplayPageModel::kRows];
    CPageButtons m_buttons;
};
