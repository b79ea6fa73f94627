// Every message-map entry compiles against the handler signature it documents, and an entry whose
// handler is CWnd's default leaves the message's result as the system gives it.
#include <gtest/gtest.h>

#include "framework/framework.h"

namespace {

// Uses CWnd's default handlers for every fixed-name entry.
class CEveryEntryWnd : public CWnd {
public:
    // Counts calls of the seven handlers below that increment it. The test sends no reflected
    // message, so a value other than 0 at the end means that an ordinary message ended up in a
    // reflection handler.
    int m_reflected = 0;

protected:
    // The handlers from here to VScroll belong to the ON_WM_..._REFLECT entries. Those macros take
    // no argument, so each member is found by its fixed name, and renaming one or changing its
    // parameters breaks the map.
    afx_msg HBRUSH CtlColor(CDC*, UINT) { ++m_reflected; return NULL; }
    afx_msg void DrawItem(LPDRAWITEMSTRUCT) { ++m_reflected; }
    afx_msg void MeasureItem(LPMEASUREITEMSTRUCT) { ++m_reflected; }
    afx_msg int CompareItem(LPCOMPAREITEMSTRUCT) { ++m_reflected; return 0; }
    afx_msg void DeleteItem(LPDELETEITEMSTRUCT) { ++m_reflected; }
    afx_msg void HScroll(UINT, UINT) { ++m_reflected; }
    afx_msg void VScroll(UINT, UINT) { ++m_reflected; }
    // Shared by the entries whose handler takes no arguments: ON_COMMAND, ON_CONTROL,
    // ON_CONTROL_REFLECT and the button, combo, edit, list and static notifications.
    afx_msg void OnCommandHandler() {}
    afx_msg BOOL OnCommandEx(UINT) { return FALSE; }
    // One function covers a range of ids, so the handler takes a UINT: 3 to 4 for
    // ON_COMMAND_RANGE, 6 to 7 for ON_CONTROL_RANGE.
    afx_msg void OnRangeHandler(UINT) {}
    afx_msg void OnNotifyHandler(NMHDR*, LRESULT*) {}
    afx_msg void OnNotifyRange(UINT, NMHDR*, LRESULT*) {}
    // Serves both ON_NOTIFY_EX (16) and ON_NOTIFY_EX_RANGE (17 to 18), so the two macros have to
    // accept the same signature.
    afx_msg BOOL OnNotifyEx(UINT, NMHDR*, LRESULT*) { return FALSE; }
    afx_msg BOOL OnReflectEx() { return FALSE; }
    afx_msg BOOL OnNotifyReflectEx(NMHDR*, LRESULT*) { return FALSE; }
    // Hands wParam back so that the test can see a handler's result travel through the map to the
    // sender.
    afx_msg LRESULT OnUserMessage(WPARAM wParam, LPARAM) { return (LRESULT)wParam; }
    DECLARE_MESSAGE_MAP()
};

// Compiling this table is the larger part of the test: an entry that does not accept its
// documented handler signature stops the build. The test sends no command or notification, so the
// entries with ids 1 to 18 are checked by the compiler alone.
BEGIN_MESSAGE_MAP(CEveryEntryWnd, CWnd)
    ON_WM_CREATE() ON_WM_NCCREATE() ON_WM_DESTROY() ON_WM_NCDESTROY() ON_WM_CLOSE() ON_WM_PAINT()
    ON_WM_NCPAINT() ON_WM_ERASEBKGND() ON_WM_SIZE() ON_WM_SIZING() ON_WM_MOVE() ON_WM_MOVING() ON_WM_TIMER()
    ON_WM_CTLCOLOR() ON_WM_DRAWITEM() ON_WM_MEASUREITEM() ON_WM_COMPAREITEM() ON_WM_DELETEITEM()
    ON_WM_HSCROLL() ON_WM_VSCROLL() ON_WM_LBUTTONDOWN() ON_WM_LBUTTONUP() ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN() ON_WM_RBUTTONUP() ON_WM_RBUTTONDBLCLK() ON_WM_MBUTTONDOWN() ON_WM_MBUTTONUP()
    ON_WM_MOUSEMOVE() ON_WM_MOUSEHOVER() ON_WM_MOUSEWHEEL() ON_WM_MOUSELEAVE() ON_WM_NCMOUSELEAVE()
    ON_WM_MOUSEACTIVATE() ON_WM_SETCURSOR() ON_WM_KEYDOWN() ON_WM_KEYUP() ON_WM_CHAR() ON_WM_SYSKEYDOWN()
    ON_WM_SYSKEYUP() ON_WM_SYSCHAR() ON_WM_GETDLGCODE() ON_WM_SETFOCUS() ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED() ON_WM_ACTIVATE() ON_WM_ACTIVATEAPP() ON_WM_ENABLE() ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGING() ON_WM_WINDOWPOSCHANGED() ON_WM_GETMINMAXINFO() ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE() ON_WM_NCACTIVATE() ON_WM_NCLBUTTONDOWN() ON_WM_NCLBUTTONUP() ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCRBUTTONDOWN() ON_WM_NCRBUTTONUP() ON_WM_NCMOUSEMOVE() ON_WM_SYSCOMMAND() ON_WM_QUERYDRAGICON()
    ON_WM_CONTEXTMENU() ON_WM_MENUSELECT() ON_WM_COPYDATA() ON_WM_DROPFILES() ON_WM_CANCELMODE()
    ON_WM_SYSCOLORCHANGE() ON_WM_SETTINGCHANGE() ON_WM_PARENTNOTIFY() ON_WM_DEVICECHANGE()
    ON_WM_CTLCOLOR_REFLECT() ON_WM_DRAWITEM_REFLECT() ON_WM_MEASUREITEM_REFLECT() ON_WM_COMPAREITEM_REFLECT()
    ON_WM_DELETEITEM_REFLECT() ON_WM_HSCROLL_REFLECT() ON_WM_VSCROLL_REFLECT()
    ON_CONTROL_REFLECT(BN_CLICKED, &CEveryEntryWnd::OnCommandHandler)
    ON_CONTROL_REFLECT_EX(BN_DOUBLECLICKED, &CEveryEntryWnd::OnReflectEx)
    ON_NOTIFY_REFLECT(NM_CLICK, &CEveryEntryWnd::OnNotifyHandler)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &CEveryEntryWnd::OnNotifyReflectEx)
    ON_COMMAND(1, &CEveryEntryWnd::OnCommandHandler)
    ON_COMMAND_EX(2, &CEveryEntryWnd::OnCommandEx)
    ON_COMMAND_RANGE(3, 4, &CEveryEntryWnd::OnRangeHandler)
    ON_CONTROL(EN_CHANGE, 5, &CEveryEntryWnd::OnCommandHandler)
    ON_CONTROL_RANGE(EN_UPDATE, 6, 7, &CEveryEntryWnd::OnRangeHandler)
    ON_BN_CLICKED(8, &CEveryEntryWnd::OnCommandHandler) ON_BN_DOUBLECLICKED(8, &CEveryEntryWnd::OnCommandHandler)
    ON_BN_SETFOCUS(8, &CEveryEntryWnd::OnCommandHandler) ON_BN_KILLFOCUS(8, &CEveryEntryWnd::OnCommandHandler)
    ON_CBN_SELCHANGE(9, &CEveryEntryWnd::OnCommandHandler) ON_CBN_DBLCLK(9, &CEveryEntryWnd::OnCommandHandler)
    ON_CBN_SETFOCUS(9, &CEveryEntryWnd::OnCommandHandler) ON_CBN_KILLFOCUS(9, &CEveryEntryWnd::OnCommandHandler)
    ON_CBN_EDITCHANGE(9, &CEveryEntryWnd::OnCommandHandler) ON_CBN_EDITUPDATE(9, &CEveryEntryWnd::OnCommandHandler)
    ON_CBN_DROPDOWN(9, &CEveryEntryWnd::OnCommandHandler) ON_CBN_CLOSEUP(9, &CEveryEntryWnd::OnCommandHandler)
    ON_CBN_SELENDOK(9, &CEveryEntryWnd::OnCommandHandler) ON_CBN_SELENDCANCEL(9, &CEveryEntryWnd::OnCommandHandler)
    ON_CBN_ERRSPACE(9, &CEveryEntryWnd::OnCommandHandler)
    ON_EN_SETFOCUS(10, &CEveryEntryWnd::OnCommandHandler) ON_EN_KILLFOCUS(10, &CEveryEntryWnd::OnCommandHandler)
    ON_EN_CHANGE(10, &CEveryEntryWnd::OnCommandHandler) ON_EN_UPDATE(10, &CEveryEntryWnd::OnCommandHandler)
    ON_EN_ERRSPACE(10, &CEveryEntryWnd::OnCommandHandler) ON_EN_MAXTEXT(10, &CEveryEntryWnd::OnCommandHandler)
    ON_EN_HSCROLL(10, &CEveryEntryWnd::OnCommandHandler) ON_EN_VSCROLL(10, &CEveryEntryWnd::OnCommandHandler)
    ON_LBN_SELCHANGE(11, &CEveryEntryWnd::OnCommandHandler) ON_LBN_DBLCLK(11, &CEveryEntryWnd::OnCommandHandler)
    ON_LBN_SETFOCUS(11, &CEveryEntryWnd::OnCommandHandler) ON_LBN_KILLFOCUS(11, &CEveryEntryWnd::OnCommandHandler)
    ON_LBN_SELCANCEL(11, &CEveryEntryWnd::OnCommandHandler) ON_LBN_ERRSPACE(11, &CEveryEntryWnd::OnCommandHandler)
    ON_STN_CLICKED(12, &CEveryEntryWnd::OnCommandHandler) ON_STN_DBLCLK(12, &CEveryEntryWnd::OnCommandHandler)
    ON_NOTIFY(NM_CLICK, 13, &CEveryEntryWnd::OnNotifyHandler)
    ON_NOTIFY_RANGE(NM_CLICK, 14, 15, &CEveryEntryWnd::OnNotifyRange)
    ON_NOTIFY_EX(NM_CLICK, 16, &CEveryEntryWnd::OnNotifyEx)
    ON_NOTIFY_EX_RANGE(NM_CLICK, 17, 18, &CEveryEntryWnd::OnNotifyEx)
    ON_MESSAGE(WM_APP, &CEveryEntryWnd::OnUserMessage)
END_MESSAGE_MAP()

TEST(MessageMapEntriesTest, DefaultHandlersKeepTheSystemsResults)
{
    CEveryEntryWnd wnd;
    // A popup without border or caption has a client area as large as the window, so the point
    // (10, 10) used below lies inside its 100 by 80 pixels. The rest needs a real handle, hence
    // ASSERT.
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "每个条目", WS_POPUP, 0, 0, 100, 80, NULL, NULL));

    // Messages whose return value means something to the system. The values for WM_ERASEBKGND and
    // WM_NCHITTEST are only placeholders, because they depend on the live window and are filled in
    // by the loop.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {WM_NCHITTEST, 0, MAKELPARAM(10, 10)},
        {WM_GETDLGCODE, 0, 0},
        {WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
        {WM_QUERYDRAGICON, 0, 0},
        {WM_ERASEBKGND, 0, 0},
        {WM_NCACTIVATE, TRUE, 0},
        {WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
    };
    for (const auto& c : cases) {
        WPARAM wParam = c.wParam;
        // Taken in each round, though only WM_ERASEBKGND uses it. It has to stay alive until both
        // calls below have returned, and its destructor releases it at the end of the round.
        CClientDC dc(&wnd);
        if (c.message == WM_ERASEBKGND)
            wParam = (WPARAM)dc.m_hDC;
        LPARAM lParam = c.lParam;
        // WM_NCHITTEST carries screen coordinates, so the client point is converted first. For a
        // window at the screen origin that leaves (10, 10); elsewhere the unconverted point could
        // miss the window.
        if (c.message == WM_NCHITTEST) {
            POINT pt = {10, 10};
            wnd.ClientToScreen(&pt);
            lParam = MAKELPARAM(pt.x, pt.y);
        }
        // Sends the message through the map and then gives the same arguments straight to the
        // system's default procedure. A CWnd handler that dropped the result and returned 0 would
        // differ wherever the system answers something else. EXPECT lets the remaining messages
        // run, and the hex number tells which one failed.
        EXPECT_EQ(wnd.SendMessage(c.message, wParam, lParam), ::DefWindowProcA(wnd.m_hWnd, c.message, wParam, lParam))
            << "message 0x" << std::hex << c.message;
    }
    EXPECT_EQ(wnd.SendMessage(WM_APP, 12, 0), 12);
    // The system stores the title while it handles WM_NCCREATE, so reading it back also shows that
    // CWnd's handler for that entry passes the message on.
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "每个条目");
    EXPECT_EQ(wnd.m_reflected, 0);
    // Destroyed by hand while the object still lives, so that the handle member can be examined
    // afterwards.
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.m_hWnd, nullptr);  // unbound through the map's ON_WM_NCDESTROY (CWnd's handler)
}

}  // namespace
