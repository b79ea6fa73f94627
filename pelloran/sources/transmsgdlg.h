#pragma once
// TRANSMsgDlg: the frame forwarding window, the launcher's tool 2. It is only the switch: the launcher's
// CAN receive thread forwards between the adapter's two channels while this window lives and its forward
// flag is on (read through the launcher's CForwardSwitch). Modeless, owned by the desktop, it deletes itself
// once destroyed and then sets the forwarding ToolWindowState word to 10.
#include "pelloran/sources/forwardswitch.h"
#include "framework/framework.h"

class TRANSMsgDlg : public CDialog {
    DECLARE_DYNAMIC(TRANSMsgDlg)
public:
    enum { IDD = 374 };  // IDD_TRANS_MSG

    explicit TRANSMsgDlg(CForwardSwitch& forward, CWnd* parent = NULL);
    ~TRANSMsgDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override { delete this; }
    // Enter does nothing: ending the dialog would only hide a modeless window, forwarding still on.
    void OnOK() override {}
    // Esc sends command 2: the pause-scroll button.
    void OnCancel() override { OnPauseScroll(); }

    bool ForwardFlag() const { return m_forward.ForwardFlag(); }
    bool AutoScroll() const { return m_forward.AutoScroll(); }

protected:
    afx_msg void OnToggleForward();
    afx_msg void OnPauseScroll();
    afx_msg void OnClearFrames() {}
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CForwardSwitch& m_forward;  // the flags (auto-scroll, forward) live in the launcher's switch
    CListCtrl m_list;
};
