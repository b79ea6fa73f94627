#pragma once
// The frame forwarding switch: the state of the forwarding window (TRANSMsgDlg) that the CAN receive
// thread reads. While the window lives and its forward flag is on, the receive thread passes every frame
// of the chosen channel to the standby channel and back. The window calls Open when it is set up, the
// toggles from its buttons and Close when it is destroyed; the receive thread only reads IsForwarding(),
// so it never touches a window that is being destroyed.
#include <atomic>

class CForwardSwitch {
public:
    CForwardSwitch() : m_windowOpen(false), m_forward(false), m_autoScroll(false) {}

    // OnInitDialog: forward flag 0, auto-scroll flag 1.
    void Open();
    // Destruction of the window (its own close box or the launcher's stop): forwarding ends.
    void Close();
    bool WindowOpen() const { return m_windowOpen.load(); }

    // Button 4153: switches the forward flag; returns the button's new text, "关闭转发" when forwarding now
    // runs, "开始转发" when it stopped.
    const char* ToggleForward();
    // Button 2 (and Esc): switches the auto-scroll flag; returns "恢复滚动" when now paused, else "暂停滚动".
    const char* TogglePauseScroll();

    bool ForwardFlag() const { return m_forward.load(); }
    bool AutoScroll() const { return m_autoScroll; }
    // What the receive thread asks: the window lives and its forward flag is on.
    bool IsForwarding() const { return m_windowOpen.load() && m_forward.load(); }

private:
    std::atomic<bool> m_windowOpen;
    std::atomic<bool> m_forward;
    bool m_autoScroll;
};
