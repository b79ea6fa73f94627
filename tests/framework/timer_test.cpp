// Window timers: WM_TIMER reaches OnTimer with its id until the timer is killed.
#include <gtest/gtest.h>

#include <map>

#include "framework/framework.h"
#include "tests/framework/testresource.h"
#include "tests/framework/testutil.h"

namespace {

class CTimerWnd : public CWnd {
public:
    std::map<UINT_PTR, int> m_ticks;

protected:
    afx_msg void OnTimer(UINT_PTR id) { ++m_ticks[id]; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// Dispatches everything that is queued, so that no WM_TIMER of a killed timer is still waiting.
void Drain()
{
    fwtest::PumpPending();
}

TEST(TimerTest, TimerFiresUntilKilled)
{
    CTimerWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "timer", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    EXPECT_EQ(wnd.SetTimer(7, 10), 7u);
    EXPECT_EQ(wnd.SetTimer(8, 10), 8u);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return wnd.m_ticks[7] >= 3 && wnd.m_ticks[8] >= 1; }));

    EXPECT_TRUE(wnd.KillTimer(7));
    Drain();
    const int killedAt = wnd.m_ticks[7];
    const int otherAt = wnd.m_ticks[8];
    // Timer 8 goes on ticking; timer 7 stays silent meanwhile.
    ASSERT_TRUE(fwtest::PumpUntil([&] { return wnd.m_ticks[8] >= otherAt + 3; }));
    EXPECT_EQ(wnd.m_ticks[7], killedAt);

    EXPECT_TRUE(wnd.KillTimer(8));
    EXPECT_FALSE(wnd.KillTimer(8));  // already gone
    Drain();
    EXPECT_EQ(wnd.m_ticks.count(9), 0u);
}

// A dialog that closes itself on its third tick, as the pages' timers drive them.
class CTickingDlg : public CDialog {
public:
    CTickingDlg() : CDialog(IDD_TEST_MODAL) {}
    int m_ticks = 0;
    BOOL m_killed = FALSE;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(5, 10);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR id)
    {
        if (id != 5)
            return;
        if (++m_ticks == 3) {
            m_killed = KillTimer(5);
            EndDialog(IDOK);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTickingDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(TimerTest, ModalLoopDispatchesTimers)
{
    CTickingDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_ticks, 3);
    EXPECT_TRUE(dlg.m_killed);
}

}  // namespace
