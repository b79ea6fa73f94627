// The frame forwarding window under Wine, driven by messages as the launcher creates it (modeless, owned
// by the desktop): its texts and columns, the forward switch it drives, the scroll button that Esc also
// presses, and its end by the close box or by the launcher.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "pelloran/sources/forwardswitch.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/sources/transmsgdlg.h"

namespace {

CPelloranApp g_app;

uint32_t& ForwardingState()
{
    return PelloranApp().ToolWindowState[CPelloranApp::kToolForwarding];
}

std::string Text(HWND window)
{
    char text[128] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ItemText(HWND dialog, int id)
{
    return Text(::GetDlgItem(dialog, id));
}

void Click(HWND dialog, int id)
{
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}

// The launcher's message loop, as far as this window needs it: keys go through the dialog manager.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

HWND OpenWindow(CForwardSwitch& forward)
{
    TRANSMsgDlg* dlg = new TRANSMsgDlg(forward);
    if (!dlg->Create(IDD_TRANS_MSG, CWnd::FromHandle(::GetDesktopWindow()))) {
        delete dlg;
        return NULL;
    }
    return dlg->m_hWnd;
}

}  // namespace

TEST(ForwardingWindow, TextsColumnsAndTheForwardSwitch)
{
    CForwardSwitch forward;
    ForwardingState() = CPelloranApp::kToolNeverOpened;
    HWND dlg = OpenWindow(forward);
    ASSERT_TRUE(dlg != NULL);
    EXPECT_EQ((uint32_t)CPelloranApp::kToolAlive, ForwardingState());
    EXPECT_TRUE(forward.WindowOpen());
    EXPECT_FALSE(forward.ForwardFlag()) << "forwarding starts switched off";
    EXPECT_TRUE(forward.AutoScroll());
    EXPECT_EQ("报文转发工具", Text(dlg));
    EXPECT_EQ("打开转发", ItemText(dlg, IDC_TRANS_FORWARD));
    EXPECT_EQ("暂停滚动", ItemText(dlg, IDCANCEL));
    EXPECT_EQ("清空报文", ItemText(dlg, IDC_TRANS_CLEAR));

    HWND list = ::GetDlgItem(dlg, IDC_TRANS_LIST);
    EXPECT_EQ((LONG)LVS_REPORT, ::GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK);
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_FULLROWSELECT);
    const struct {
        const char* text;
        int width;
    } columns[] = {{"方向", 80}, {"ID", 100}, {"帧类型", 70}, {"长度", 50}, {"数据", 200}};
    for (int i = 0; i < 5; i++) {
        char text[32] = {};
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ASSERT_TRUE(::SendMessageA(list, LVM_GETCOLUMNA, i, (LPARAM)&column)) << i;
        EXPECT_STREQ(columns[i].text, text);
        EXPECT_EQ(columns[i].width, column.cx) << i;
        EXPECT_EQ(LVCFMT_LEFT, column.fmt & LVCFMT_JUSTIFYMASK) << i;
    }
    EXPECT_FALSE(::SendMessageA(list, LVM_GETCOLUMNA, 5, 0));

    Click(dlg, IDC_TRANS_FORWARD);
    EXPECT_EQ("关闭转发", ItemText(dlg, IDC_TRANS_FORWARD));
    EXPECT_TRUE(forward.IsForwarding());
    Click(dlg, IDC_TRANS_FORWARD);
    EXPECT_EQ("开始转发", ItemText(dlg, IDC_TRANS_FORWARD));
    EXPECT_FALSE(forward.IsForwarding());
    Click(dlg, IDC_TRANS_CLEAR);  // does nothing
    EXPECT_TRUE(::IsWindow(dlg));
    ::DestroyWindow(dlg);  // the launcher's stop
    EXPECT_EQ((uint32_t)CPelloranApp::kToolDestroyed, ForwardingState());
    EXPECT_FALSE(forward.WindowOpen());
}

// Button 2 and the Esc key (which sends command 2) toggle only the scroll button's text: the window stays
// and forwarding keeps its state.
TEST(ForwardingWindow, ButtonTwoAndEscToggleOnlyTheScrollTextAndEnterDoesNothing)
{
    CForwardSwitch forward;
    HWND dlg = OpenWindow(forward);
    ASSERT_TRUE(dlg != NULL);
    Click(dlg, IDC_TRANS_FORWARD);
    ASSERT_TRUE(forward.IsForwarding());
    Click(dlg, IDCANCEL);
    EXPECT_EQ("恢复滚动", ItemText(dlg, IDCANCEL));
    EXPECT_FALSE(forward.AutoScroll());
    Click(dlg, IDCANCEL);
    EXPECT_EQ("暂停滚动", ItemText(dlg, IDCANCEL));
    HWND button = ::GetDlgItem(dlg, IDC_TRANS_FORWARD);
    ::PostMessageA(button, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageA(button, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    Pump();
    EXPECT_EQ("恢复滚动", ItemText(dlg, IDCANCEL));
    ASSERT_TRUE(::IsWindow(dlg));
    EXPECT_TRUE(forward.IsForwarding());
    EXPECT_EQ("关闭转发", ItemText(dlg, IDC_TRANS_FORWARD));
    EXPECT_EQ((uint32_t)CPelloranApp::kToolAlive, ForwardingState());

    // Enter does not end the window either (it would hide it with forwarding still on).
    ::ShowWindow(dlg, SW_SHOWNOACTIVATE);
    ::PostMessageA(button, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageA(button, WM_KEYUP, VK_RETURN, 0xC0000001);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(dlg));
    EXPECT_TRUE(forward.IsForwarding());
    ::DestroyWindow(dlg);
}

// The close box destroys the window and ends forwarding; a new window starts switched off again.
TEST(ForwardingWindow, TheCloseBoxEndsForwardingAndANewWindowStartsOff)
{
    CForwardSwitch forward;
    HWND dlg = OpenWindow(forward);
    ASSERT_TRUE(dlg != NULL);
    Click(dlg, IDC_TRANS_FORWARD);
    ASSERT_TRUE(forward.IsForwarding());
    ::SendMessageA(dlg, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(dlg));
    EXPECT_FALSE(forward.IsForwarding());
    EXPECT_EQ((uint32_t)CPelloranApp::kToolDestroyed, ForwardingState());

    HWND again = OpenWindow(forward);
    ASSERT_TRUE(again != NULL);
    EXPECT_EQ("打开转发", ItemText(again, IDC_TRANS_FORWARD));
    EXPECT_FALSE(forward.IsForwarding());
    EXPECT_TRUE(forward.AutoScroll());
    EXPECT_EQ((uint32_t)CPelloranApp::kToolAlive, ForwardingState());
    ::DestroyWindow(again);
}

int main(int argc, char** argv)
{
    g_app.SetStartup(::GetModuleHandleA(NULL), (LPSTR) "", SW_SHOWNORMAL);
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
