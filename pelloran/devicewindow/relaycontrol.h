#pragma once
// CRelayControl: the relay panel of a device window ("继电器控制" / "Relay Control"), a modeless skinned
// window with one switch per item of the system's "RelayControlConfig.txt" (17 to a column, at most six
// columns, at most 100 switches), captioned with the item's name and showing the state its state signal
// reports. A click asks the item's confirmation (the answer goes to "Info.log"), then sends the command
// (relaycommand.h) and waits up to about 5 s for the state to change; "设置失败" when it does not.
// The device window calls SetSource before it creates the window from template 502; the panel deletes
// itself when its window goes. GUI thread (timer 0 every 100 ms).
#include <memory>
#include <string>

#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/devicewindow/relaycommand.h"
#include "pelloran/shell/captionbuttons.h"
#include "skinui/mygroupbox.h"
#include "skinui/skindialog.h"

class CChannelManager;
class CImageEx;
class CSkinButton;

class CRelayControl : public CSkinDialog {
    DECLARE_DYNAMIC(CRelayControl)
public:
    enum { kMaxSwitches = CRelayCommand::kMaxSwitches, kColumnWidth = 226, kHeight = 720, kRowHeight = 40 };

    explicit CRelayControl(CWnd* parent = NULL);
    ~CRelayControl() override;

    static const char* Title(bool english);
    // Switch i's and caption i's control ids.
    static UINT SwitchId(int i) { return i < 20 ? 32781 + i : 32827 + (i - 20); }
    static UINT CaptionId(int i) { return i < 20 ? 32801 + i : 32907 + (i - 20); }

    void SetSource(CChannelManager* engine, const std::string& configPath, const std::string& linkListPath);
    // The first signal of that name, its low byte for the integer types, else 0.
    static uint8_t ReadSwitchState(CChannelManager* engine, const char* name);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // A click on switch i.
    void OnSwitch(int i);
    void PlaceButtons(int width, int height);

    // State for the tests.
    int SwitchCount() const { return m_switchCount; }
    CSkinButton* Switch(int i) const { return i >= 0 && i < m_switchCount ? m_switches[i] : nullptr; }
    uint8_t ShownState(int i) const { return m_previous[i]; }
    const CRelayCommand& Command() const { return *m_command; }
    const CControlManager& Config() const { return m_config; }

protected:
    void PostNcDestroy() override;
    void OnDrawClient(CDC* dc, int cx, int cy) override;

    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMinimize() { ShowWindow(SW_MINIMIZE); }
    DECLARE_MESSAGE_MAP()

private:
    void ShowState(int i, uint8_t state);

    CaptionButtons m_caption;
    CChannelManager* m_engine;
    CControlManager m_config;
    std::unique_ptr<CRelayCommand> m_command;
    std::string m_configPath;
    std::string m_linkListPath;
    CSkinButton* m_switches[kMaxSwitches];
    CStatic* m_captions[kMaxSwitches];
    CImageEx* m_background;
    uint8_t m_selected;
    uint8_t m_previous[kMaxSwitches];
    uint8_t m_states[kMaxSwitches];
    int m_switchCount;
    CMyGroupBox m_group;
};
