// Skinned scroll bars, driven by the non-client and mouse messages a user's actions produce: hit codes,
// parts, held-button repeat, thumb drags, the rich edit's variant, double clicks, the left-side bar, the
// size box's picture, and the replacements of the system's scroll functions.
#include <gtest/gtest.h>

#include <vector>

#include <richedit.h>

#include "skinui/imageex.h"
#include "skinui/skinscrollbar.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// Recorded scroll notifications are what most of these tests check. HostProc, or RichEditRecorder
// for a rich edit, appends WM_VSCROLL and WM_HSCROLL messages to g_events, and tests count or
// index that list. The fixture creates a window, fills its system bars and only then installs the
// skin, which takes over their values. Its helpers derive screen points on the bars from the
// client rectangle and the arrow size. They send messages synchronously, so direct results are
// there when a call returns; only the timed repeats need the message pump.
struct ScrollEvent {
    UINT message;
    int code;
    int pos;
};

// These are globals because a window procedure has no access to the fixture; SetUp clears the
// events and the click counter for each test.
std::vector<ScrollEvent> g_events;
int g_doubleClicks = 0;
// The procedure the rich edit had before RichEditRecorder took its place; the recorder hands each
// message on to it.
WNDPROC g_richEditProc = NULL;

void Record(UINT message, WPARAM wParam)
{
    // A scroll message has only 16 bits for the position, read here as signed: a position of 40000
    // would be recorded as -25536.
    g_events.push_back(ScrollEvent{message, (int)LOWORD(wParam), (int)(short)HIWORD(wParam)});
}

LRESULT CALLBACK HostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        Record(message, wParam);
        // The host records the request but never scrolls, so it does not set a new bar position in
        // answer, as a real window would.
        return 0;
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
        ++g_doubleClicks;
        // After counting, the click still goes to DefWindowProc.
        break;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK RichEditRecorder(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL || message == WM_HSCROLL)
        Record(message, wParam);
    // Unlike HostProc, this passes scroll messages on after recording them, since the control does
    // its own scrolling.
    return ::CallWindowProcA(g_richEditProc, hWnd, message, wParam, lParam);
}

const char* HostClass()
{
    // The class stays registered for the whole process, and registering the same name twice fails,
    // so only the first call does it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = HostProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.hbrBackground = (HBRUSH)::GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "SkinScrollHost";
        ::RegisterClassA(&wc);
        registered = true;
    }
    return "SkinScrollHost";
}

int Count(UINT message, int code)
{
    int n = 0;
    // The whole comparison is worth 1 or 0, so n grows by one for each event that matches in both
    // message and code.
    for (const ScrollEvent& e : g_events)
        n += e.message == message && e.code == code;
    return n;
}

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        g_doubleClicks = 0;
        // A fatal failure in SetUp skips the test body, so the tests can rely on a window with its
        // skin installed.
        ASSERT_TRUE(m_skin.LoadFromFile((ProgramDir() + "\\res\\ScrollBar\\scrollbar.png").c_str()));
        m_window = CreateTestWindow(HostClass(), WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 220, 180);
        ASSERT_NE(m_window, (HWND)NULL);
        // The values go into the system's bars before the install, because the first test expects
        // the skin to start with what they held.
        SetSystemInfo(SB_VERT, 0, 100, 10, 0);
        SetSystemInfo(SB_HORZ, 0, 200, 50, 0);
        ASSERT_TRUE(SkinScrollBar_Install(m_window, m_skin.GetBitmap()));
        // Sizes come from the system metrics, so the points calculated below fit whatever bar size
        // the machine uses.
        m_bar = ::GetSystemMetrics(SM_CXVSCROLL);
        m_arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    }
    void TearDown() override
    {
        // A test that stops in the middle of a press leaves the mouse captured; it is let go
        // before the window is destroyed.
        if (::GetCapture() == m_window)
            ::ReleaseCapture();
        ::DestroyWindow(m_window);
        // Empties the queue so that leftover messages do not run into the next test.
        PumpPending();
    }

    // Writes to the system's own bar. Once the skin is installed, tests use SetSkinInfo, which
    // changes the skin's copy and redraws it.
    void SetSystemInfo(int bar, int mn, int mx, int page, int pos)
    {
        SCROLLINFO info = {sizeof info, SIF_ALL, mn, mx, (UINT)page, pos, 0};
        ::SetScrollInfo(m_window, bar, &info, FALSE);
    }
    void SetSkinInfo(int bar, int mn, int mx, int page, int pos)
    {
        SCROLLINFO info = {sizeof info, SIF_ALL, mn, mx, (UINT)page, pos, 0};
        SkinScrollBar_SetScrollInfo(m_window, bar, &info, TRUE);
    }
    RECT Client() const
    {
        // The two corners are mapped to screen coordinates, since non-client mouse messages carry
        // screen points.
        RECT rc;
        ::GetClientRect(m_window, &rc);
        ::MapWindowPoints(m_window, NULL, (POINT*)&rc, 2);
        return rc;
    }
    // Screen points on the vertical bar (x in its middle).
    POINT VPoint(int y) const
    {
        const RECT c = Client();
        return POINT{c.right + m_bar / 2, y};
    }
    // The track is what remains of the client height after one arrow at each end; these two give
    // its limits in screen coordinates.
    int TrackTop() const { return Client().top + m_arrow; }
    int TrackBottom() const { return Client().bottom - m_arrow; }
    // The window itself is asked, so the mouse messages below carry the same hit code that a real
    // mouse would produce.
    LRESULT HitTest(POINT pt) const { return ::SendMessageA(m_window, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)); }
    // Moves the mouse to the point and returns the part the skin then holds as hot, which stays
    // set in its state afterwards.
    int HotPartAt(POINT pt)
    {
        ::SendMessageA(m_window, WM_NCMOUSEMOVE, HitTest(pt), MAKELPARAM(pt.x, pt.y));
        return SkinScrollBar_GetState(m_window)->hotPart;
    }
    void Press(POINT pt) { ::SendMessageA(m_window, WM_NCLBUTTONDOWN, HitTest(pt), MAKELPARAM(pt.x, pt.y)); }
    // After a press the window holds the capture, so moves and the release arrive as client
    // messages. Their coordinates are relative to the client area and lie outside it while the
    // mouse is over a bar.
    LPARAM ClientPoint(POINT screen) const
    {
        ::ScreenToClient(m_window, &screen);
        return MAKELPARAM(screen.x, screen.y);
    }
    void MoveTo(POINT pt) { ::SendMessageA(m_window, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(pt)); }
    void Release(POINT pt) { ::SendMessageA(m_window, WM_LBUTTONUP, 0, ClientPoint(pt)); }
    // Pumps for a while; the repeat timer runs meanwhile.
    void PumpFor(DWORD ms)
    {
        // The condition is never true, so the pump runs for the full time.
        PumpUntil([] { return false; }, ms);
    }

    CImageEx m_skin;
    HWND m_window = NULL;
    int m_bar = 0;
    int m_arrow = 0;
};

TEST_F(ScrollBarTest, InstallTakesTheBarsOutOfTheClientArea)
{
    EXPECT_TRUE(SkinScrollBar_IsInstalled(m_window));
    RECT window, client;
    ::GetWindowRect(m_window, &window);
    ::GetClientRect(m_window, &client);
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    EXPECT_EQ(client.right, window.right - window.left - 2 * border - m_bar);
    EXPECT_EQ(client.bottom, window.bottom - window.top - 2 * border - ::GetSystemMetrics(SM_CYHSCROLL));

    EXPECT_FALSE(SkinScrollBar_Install(m_window, m_skin.GetBitmap()));  // once only
    ::SetLastError(0);
    // The last error is cleared before the call, so the code read afterwards was set by this call
    // and not by an earlier one.
    EXPECT_FALSE(SkinScrollBar_Install((HWND)0x1234, m_skin.GetBitmap()));
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    HWND other = CreateTestWindow(HostClass(), WS_POPUP | WS_VSCROLL, 50, 50);
    ::SetLastError(0);
    // A null bitmap is refused with the same error as a bad window, and the window stays without a
    // skin.
    EXPECT_FALSE(SkinScrollBar_Install(other, NULL));
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SkinScrollBar_IsInstalled(other));
    ::DestroyWindow(other);

    // The state holds what the system bars held.
    const tagSkinScrollInfo* si = SkinScrollBar_GetState(m_window);
    ASSERT_NE(si, nullptr);
    EXPECT_EQ(si->vert.nMax, 100);
    EXPECT_EQ((int)si->vert.nPage, 10);
    EXPECT_EQ(si->horz.nMax, 200);

    EXPECT_TRUE(SkinScrollBar_Uninstall(m_window));
    EXPECT_FALSE(SkinScrollBar_IsInstalled(m_window));
    // Uninstall has to put back the procedure that was there before, or messages would still go to
    // the skin.
    EXPECT_EQ((WNDPROC)::GetWindowLongPtrA(m_window, GWLP_WNDPROC), HostProc);
    EXPECT_FALSE(SkinScrollBar_Uninstall(m_window));
}

TEST_F(ScrollBarTest, NonClientHitCodes)
{
    const RECT c = Client();
    EXPECT_EQ(HitTest(POINT{c.right + m_bar / 2, (c.top + c.bottom) / 2}), HTVSCROLL);
    // Two pixels below the client area is already on the horizontal bar, since no border lies
    // between them.
    EXPECT_EQ(HitTest(POINT{(c.left + c.right) / 2, c.bottom + 2}), HTHSCROLL);
    EXPECT_EQ(HitTest(POINT{c.right + 2, c.bottom + 2}), HTSIZE);  // the corner box
    EXPECT_EQ(HitTest(POINT{c.left + 5, c.top + 5}), HTCLIENT);
}

TEST_F(ScrollBarTest, PartsUnderTheMouse)
{
    EXPECT_EQ(HotPartAt(VPoint(Client().top + 2)), SKINSB_FIRSTARROW);
    EXPECT_EQ(HotPartAt(VPoint(Client().bottom - 2)), SKINSB_SECONDARROW);
    EXPECT_EQ(HotPartAt(VPoint(TrackTop() + 2)), SKINSB_THUMB);  // position 0: the thumb starts the track
    EXPECT_EQ(HotPartAt(VPoint(TrackBottom() - 2)), SKINSB_PAGEAFTER);
    // The last position is 100 - (10 - 1) = 91, so at 90 the thumb ends about a step above the
    // track's end: the point 2 pixels from the bottom is still on it, and the top of the track now
    // lies before it.
    SetSkinInfo(SB_VERT, 0, 100, 10, 90);
    EXPECT_EQ(HotPartAt(VPoint(TrackTop() + 2)), SKINSB_PAGEBEFORE);
    EXPECT_EQ(HotPartAt(VPoint(TrackBottom() - 2)), SKINSB_THUMB);
    EXPECT_EQ(SkinScrollBar_GetState(m_window)->hotBar, SB_VERT);

    const RECT c = Client();
    EXPECT_EQ(HotPartAt(POINT{c.left + 2, c.bottom + 2}), SKINSB_FIRSTARROW);
    EXPECT_EQ(SkinScrollBar_GetState(m_window)->hotBar, SB_HORZ);
    ::SendMessageA(m_window, WM_NCMOUSELEAVE, 0, 0);
    EXPECT_EQ(SkinScrollBar_GetState(m_window)->hotPart, SKINSB_NONE);

    // Disabled arrows are no parts; a thumb of a short range is 10 pixels at least.
    EXPECT_TRUE(SkinScrollBar_EnableScrollBar(m_window, SB_VERT, ESB_DISABLE_LTUP));
    // The second call changes nothing, and the result says so.
    EXPECT_FALSE(SkinScrollBar_EnableScrollBar(m_window, SB_VERT, ESB_DISABLE_LTUP));
    EXPECT_EQ(HotPartAt(VPoint(Client().top + 2)), SKINSB_NONE);
    EXPECT_TRUE(SkinScrollBar_EnableScrollBar(m_window, SB_VERT, ESB_ENABLE_BOTH));
    SetSkinInfo(SB_VERT, 0, 1000, 1, 0);
    // A page of 1 in 1001 positions would be less than a pixel high. With the minimum of 10,
    // offsets 0 to 9 are on the thumb and 12 is past it.
    EXPECT_EQ(HotPartAt(VPoint(TrackTop() + 9)), SKINSB_THUMB);
    EXPECT_EQ(HotPartAt(VPoint(TrackTop() + 12)), SKINSB_PAGEAFTER);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsUntilReleasedAndPausesOffTheArrow)
{
    const POINT down = VPoint(Client().bottom - 3);
    Press(down);
    EXPECT_EQ(Count(WM_VSCROLL, SB_LINEDOWN), 1);  // at once
    EXPECT_EQ(::GetCapture(), m_window);
    EXPECT_EQ(SkinScrollBar_GetState(m_window)->pressedPart, SKINSB_SECONDARROW);
    PumpFor(100);
    EXPECT_EQ(Count(WM_VSCROLL, SB_LINEDOWN), 1);  // the repeat waits 300 ms
    // Waiting for a number of events instead of a fixed time lets the test pass on a slow machine
    // as well.
    ASSERT_TRUE(PumpUntil([] { return Count(WM_VSCROLL, SB_LINEDOWN) >= 4; }));

    MoveTo(POINT{Client().left + 10, Client().top + 10});  // off the arrow: the repeat pauses
    // Counted after the move, so repeats that came before the pause are included and any further
    // one shows up as a difference.
    const int paused = Count(WM_VSCROLL, SB_LINEDOWN);
    PumpFor(250);
    EXPECT_EQ(Count(WM_VSCROLL, SB_LINEDOWN), paused);

    MoveTo(down);  // back on it: the repeat goes on
    ASSERT_TRUE(PumpUntil([&] { return Count(WM_VSCROLL, SB_LINEDOWN) >= paused + 2; }));

    Release(down);
    EXPECT_EQ(g_events.back().code, SB_ENDSCROLL);
    EXPECT_NE(::GetCapture(), m_window);
    EXPECT_FALSE(SkinScrollBar_GetState(m_window)->pressing);
    // The release must also stop the repeat timer; if it still ran, the count would grow while
    // pumping.
    const int released = Count(WM_VSCROLL, SB_LINEDOWN);
    PumpFor(150);
    EXPECT_EQ(Count(WM_VSCROLL, SB_LINEDOWN), released);

    // Page areas repeat the same way, with page codes.
    SetSkinInfo(SB_VERT, 0, 100, 10, 90);
    Press(VPoint(TrackTop() + 2));
    EXPECT_EQ(Count(WM_VSCROLL, SB_PAGEUP), 1);
    Release(VPoint(TrackTop() + 2));
    const RECT c = Client();
    Press(POINT{c.left + 2, c.bottom + 2});
    // The left arrow sends SB_LINEUP, which has the same value as SB_LINELEFT.
    EXPECT_EQ(Count(WM_HSCROLL, SB_LINEUP), 1);
    Release(POINT{c.left + 2, c.bottom + 2});
    EXPECT_EQ(Count(WM_HSCROLL, SB_ENDSCROLL), 1);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThePosition)
{
    // L is the track's length and T the thumb's. Positions 0 to 100 are 101 steps, and a page of
    // 10 takes 10/101 of the track: a track of 127 pixels gives a thumb of 13.
    const int L = TrackBottom() - TrackTop();
    const int T = ::MulDiv(10, L, 101);
    Press(VPoint(TrackTop() + 3));
    ASSERT_EQ(SkinScrollBar_GetState(m_window)->pressedPart, SKINSB_THUMB);
    EXPECT_TRUE(g_events.empty());  // a thumb press sends nothing yet
    // The press was 3 pixels into the thumb and that grip is kept, so the thumb itself travels 40
    // pixels.
    MoveTo(VPoint(TrackTop() + 3 + 40));
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].code, SB_THUMBTRACK);
    // The free track of L - T pixels stands for 101 - 10 = 91 steps. With L = 127 and T = 13, 40
    // pixels give 40 * 91 / 114, rounded to 32.
    const int expected = ::MulDiv(40, 101 - 10, L - T);
    EXPECT_EQ(g_events[0].pos, expected);
    MoveTo(VPoint(TrackBottom() + 50));  // beyond the track: the last position
    // Travel is cut to L - T, which gives exactly 91, however far the mouse goes.
    EXPECT_EQ(g_events.back().pos, ::MulDiv(L - T, 91, L - T));
    Release(VPoint(TrackBottom() + 50));
    ASSERT_GE(g_events.size(), 3u);
    // The order on release matters to the receiver: first the final position, then the end of
    // scrolling.
    EXPECT_EQ(g_events[g_events.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(g_events[g_events.size() - 2].pos, 91);
    EXPECT_EQ(g_events.back().code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, ARichEditGetsThumbPositionsWhileDragging)
{
    // Loading the library registers the RichEdit20A class, so it has to come before the window is
    // created.
    ASSERT_NE(::LoadLibraryA("riched20.dll"), (HMODULE)NULL);
    HWND edit = ::CreateWindowExA(WS_EX_TOPMOST, "RichEdit20A", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_DISABLENOSCROLL,
                                  kLeft, kTop, 200, 150, NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    ASSERT_NE(edit, (HWND)NULL);
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 100, 10, 0, 0};
    ::SetScrollInfo(edit, SB_VERT, &info, FALSE);
    // The recorder goes in before the skin, so it sits beneath the skin's procedure and sees what
    // the skin passes down.
    g_richEditProc = (WNDPROC)::SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)RichEditRecorder);
    ASSERT_TRUE(SkinScrollBar_Install(edit, m_skin.GetBitmap()));
    EXPECT_TRUE(SkinScrollBar_GetState(edit)->richEdit);
    // Gives the skin's copy a known range, page and position 0, so the thumb starts right below
    // the arrow, where the press goes.
    SkinScrollBar_SetScrollInfo(edit, SB_VERT, &info, FALSE);

    RECT c;
    ::GetClientRect(edit, &c);
    ::MapWindowPoints(edit, NULL, (POINT*)&c, 2);
    const POINT thumb = {c.right + m_bar / 2, c.top + m_arrow + 2};
    const LRESULT hit = ::SendMessageA(edit, WM_NCHITTEST, 0, MAKELPARAM(thumb.x, thumb.y));
    ASSERT_EQ(hit, HTVSCROLL);
    ::SendMessageA(edit, WM_NCLBUTTONDOWN, hit, MAKELPARAM(thumb.x, thumb.y));
    POINT moved = {thumb.x, thumb.y + 30};
    ::ScreenToClient(edit, &moved);
    // Clears what the press and the set-up recorded, so that g_events[0] is the first result of
    // the drag.
    g_events.clear();
    ::SendMessageA(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(moved.x, moved.y));
    ASSERT_FALSE(g_events.empty());
    // The host window gets SB_THUMBTRACK at this point; a rich edit gets SB_THUMBPOSITION while
    // the button is still down.
    EXPECT_EQ(g_events[0].code, SB_THUMBPOSITION);
    ::SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(moved.x, moved.y));
    EXPECT_EQ(g_events.back().code, SB_ENDSCROLL);
    ::DestroyWindow(edit);
    // Destroying the window must drop the skin's state without a call to Uninstall; the old handle
    // serves only for the lookup.
    EXPECT_FALSE(SkinScrollBar_IsInstalled(edit));
}

TEST_F(ScrollBarTest, ABarWithoutThumbPagesFromTheWholeTrack)
{
    SetSkinInfo(SB_VERT, 0, 0, 0, 0);  // maximum 0: no thumb
    // A range of 0 to 0 hides the bar; show it again to click its track.
    SkinScrollBar_ShowScrollBar(m_window, SB_VERT, TRUE);
    // With no thumb to divide the track, even a point just below the first arrow counts as the
    // area after it.
    EXPECT_EQ(HotPartAt(VPoint(TrackTop() + 2)), SKINSB_PAGEAFTER);
    Press(VPoint(TrackTop() + 2));
    EXPECT_EQ(Count(WM_VSCROLL, SB_PAGEDOWN), 1);
    Release(VPoint(TrackTop() + 2));

    SetSkinInfo(SB_VERT, 0, 10, 20, 0);  // page above the maximum: no thumb either (and hidden again)
    SkinScrollBar_ShowScrollBar(m_window, SB_VERT, TRUE);
    EXPECT_EQ(HotPartAt(VPoint((TrackTop() + TrackBottom()) / 2)), SKINSB_PAGEAFTER);
}

TEST_F(ScrollBarTest, DoubleClicksOnTheBarsDoNotReachTheWindow)
{
    const POINT pt = VPoint((TrackTop() + TrackBottom()) / 2);
    EXPECT_EQ(::SendMessageA(m_window, WM_NCLBUTTONDBLCLK, HTVSCROLL, MAKELPARAM(pt.x, pt.y)), 0);
    ::SendMessageA(m_window, WM_NCRBUTTONDBLCLK, HTVSCROLL, MAKELPARAM(pt.x, pt.y));
    // HostProc counts double clicks that reach it, so 0 shows that the skin kept both to itself.
    EXPECT_EQ(g_doubleClicks, 0);
}

TEST_F(ScrollBarTest, TheLeftScrollBarStyleMovesTheBar)
{
    ::SetWindowLongA(m_window, GWL_EXSTYLE, ::GetWindowLongA(m_window, GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
    // Only the style bit was changed. Windows does not recalculate the frame for that by itself,
    // so the new client area checked below depends on the skin reacting to the style change.
    EXPECT_TRUE(SkinScrollBar_GetState(m_window)->leftScrollBar);
    const RECT c = Client();
    RECT window;
    ::GetWindowRect(m_window, &window);
    EXPECT_EQ(c.left, window.left + ::GetSystemMetrics(SM_CXBORDER) + m_bar);
    // The bar now lies left of the client area, so the points are taken from c.left, and the old
    // place at the right belongs to the client.
    EXPECT_EQ(HitTest(POINT{c.left - m_bar / 2, (c.top + c.bottom) / 2}), HTVSCROLL);
    EXPECT_EQ(HitTest(POINT{c.right - 2, (c.top + c.bottom) / 2}), HTCLIENT);
}

TEST_F(ScrollBarTest, TheSizeBoxIsPaintedFromItsCell)
{
    ::RedrawWindow(m_window, NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    RECT window;
    ::GetWindowRect(m_window, &window);
    const RECT c = Client();
    // Box pixel (8, 8) comes from the skin's (38 + 8, 57 + 8); the down arrow's middle from its cell.
    const COLORREF box = WindowPixel(m_window, c.right - window.left + 8, c.bottom - window.top + 8);
    const COLORREF cell = ::GetPixel(m_skin.GetDC(), 46, 65);
    // Each GetDC of the picture needs its own ReleaseDC, so the second reading below takes the DC
    // anew.
    m_skin.ReleaseDC();
    EXPECT_EQ(Hex(box), Hex(cell));
    // The down arrow fills the last m_arrow rows above the client's bottom edge; column 7, row 8
    // of it matches the skin's pixel (19 + 7, 8).
    const COLORREF arrow = WindowPixel(m_window, c.right - window.left + 7, c.bottom - window.top - m_arrow + 8);
    const COLORREF arrowCell = ::GetPixel(m_skin.GetDC(), 19 + 7, 8);
    m_skin.ReleaseDC();
    EXPECT_EQ(Hex(arrow), Hex(arrowCell));
}

TEST_F(ScrollBarTest, ReplacementFunctionsWorkOnTheBarsOwnCopy)
{
    SCROLLINFO info = {sizeof info, SIF_ALL};
    ASSERT_TRUE(SkinScrollBar_GetScrollInfo(m_window, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 100);
    // The size must match exactly: a structure 4 bytes shorter is refused.
    SCROLLINFO wrongSize = {sizeof info - 4, SIF_ALL};
    EXPECT_FALSE(SkinScrollBar_GetScrollInfo(m_window, SB_VERT, &wrongSize));
    // SB_CTL means a scroll bar control, while these functions serve only the window's own two
    // bars.
    EXPECT_FALSE(SkinScrollBar_GetScrollInfo(m_window, SB_CTL, &info));

    SCROLLINFO position = {sizeof position, SIF_POS, 0, 0, 0, 500, 0};
    // A shown bar that is redrawn reports its new position, clamped to maximum - (page - 1).
    EXPECT_EQ(SkinScrollBar_SetScrollInfo(m_window, SB_VERT, &position, TRUE), 91);
    EXPECT_EQ(SkinScrollBar_GetScrollPos(m_window, SB_VERT), 91);
    position.nPos = 20;
    EXPECT_EQ(SkinScrollBar_SetScrollInfo(m_window, SB_VERT, &position, FALSE), 20);
    EXPECT_EQ(SkinScrollBar_SetScrollInfo(m_window, SB_VERT, &position, FALSE), 20);  // unchanged
    SCROLLINFO page = {sizeof page, SIF_PAGE, 0, 0, 500, 0, 0};
    SkinScrollBar_SetScrollInfo(m_window, SB_VERT, &page, TRUE);
    ASSERT_TRUE(SkinScrollBar_GetScrollInfo(m_window, SB_VERT, &info));
    EXPECT_EQ((int)info.nPage, 101);  // cut to the range
    // A page as long as the range leaves a single position: 100 - (101 - 1) = 0, so the 20 from
    // before is gone.
    EXPECT_EQ(info.nPos, 0);

    // The result is the position before the call, here 0.
    EXPECT_EQ(SkinScrollBar_SetScrollPos(m_window, SB_HORZ, 777, TRUE), 0);
    // SetScrollPos does not clamp as SetScrollInfo does, so 777 stays although the maximum is 200.
    EXPECT_EQ(SkinScrollBar_GetScrollPos(m_window, SB_HORZ), 777);  // stored as given
    int mn = -1, mx = -1;
    EXPECT_TRUE(SkinScrollBar_GetScrollRange(m_window, SB_HORZ, &mn, &mx));
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 200);
    // Both output pointers are required; one null makes the call fail.
    EXPECT_FALSE(SkinScrollBar_GetScrollRange(m_window, SB_HORZ, &mn, NULL));

    // A range of 0 to 0 hides the bar (the style bit goes, and the client area grows).
    RECT before, after;
    ::GetClientRect(m_window, &before);
    EXPECT_TRUE(SkinScrollBar_SetScrollRange(m_window, SB_HORZ, 0, 0, TRUE));
    EXPECT_FALSE(::GetWindowLongA(m_window, GWL_STYLE) & WS_HSCROLL);
    ::GetClientRect(m_window, &after);
    EXPECT_EQ(after.bottom, before.bottom + ::GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_TRUE(SkinScrollBar_ShowScrollBar(m_window, SB_BOTH, TRUE));
    EXPECT_TRUE(::GetWindowLongA(m_window, GWL_STYLE) & WS_HSCROLL);
    ::GetClientRect(m_window, &after);
    EXPECT_EQ(after.bottom, before.bottom);

    // A range that fits the page hides the bar through SetScrollInfo too.
    SCROLLINFO fits = {sizeof fits, SIF_RANGE | SIF_PAGE, 0, 9, 10, 0, 0};
    SkinScrollBar_SetScrollInfo(m_window, SB_VERT, &fits, TRUE);
    EXPECT_FALSE(::GetWindowLongA(m_window, GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO needs = {sizeof needs, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    // With 100 positions and a page of 10 there is something to scroll again, and the same call
    // brings the bar back.
    SkinScrollBar_SetScrollInfo(m_window, SB_VERT, &needs, TRUE);
    EXPECT_TRUE(::GetWindowLongA(m_window, GWL_STYLE) & WS_VSCROLL);
    // With SIF_DISABLENOSCROLL the bar stays and its arrows are disabled instead.
    SCROLLINFO keep = {sizeof keep, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0, 0};
    SkinScrollBar_SetScrollInfo(m_window, SB_VERT, &keep, TRUE);
    EXPECT_TRUE(::GetWindowLongA(m_window, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SkinScrollBar_GetState(m_window)->arrowFlags & 12u, 12u);

    // A change that hides the bar reports the position the caller replaced.
    SCROLLINFO hide = {sizeof hide, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9, 10, 5, 0};
    // 777 is the value set far above, which the hiding and showing in between did not touch. The
    // result is neither the 5 asked for nor the 0 stored.
    EXPECT_EQ(SkinScrollBar_SetScrollInfo(m_window, SB_HORZ, &hide, TRUE), 777);
    // The 5 is clamped to 9 - (10 - 1) = 0.
    EXPECT_EQ(SkinScrollBar_GetScrollPos(m_window, SB_HORZ), 0);
    EXPECT_FALSE(::GetWindowLongA(m_window, GWL_STYLE) & WS_HSCROLL);
}

}  // namespace
