/*
 * Holds the forwarding window's flags, with toggles that flip one and return the button's next
 * text.
 */
#include "pelloran/sources/forwardswitch.h"

void CForwardSwitch::Open()
{
    // The window flag is set last, so IsForwarding cannot pick up a forward flag left from before.
    m_forward.store(false);
    m_autoScroll = true;
    m_windowOpen.store(true);
}

void CForwardSwitch::Close()
{
    m_windowOpen.store(false);
    m_forward.store(false);
}

const char* CForwardSwitch::ToggleForward()
{
    if (m_forward.load()) {
        m_forward.store(false);
        return "开始转发";
    }
    m_forward.store(true);
    return "关闭转发";
}

const char* CForwardSwitch::TogglePauseScroll()
{
    m_autoScroll = !m_autoScroll;
    return m_autoScroll ? "暂停滚动" : "恢复滚动";
}
