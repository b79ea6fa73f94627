// The group box, bound to a native group box (as dialogs bind their template's) on a parent that paints a
// solid colour under its children: the frame, the caption on the parent's own pixels, the caption colour,
// the one-time copy of the parent's pixels, and the reflected control-colour message.
#include <gtest/gtest.h>

#include <string>

#include "skinui/mygroupbox.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

const COLORREF kPurple = RGB(128, 0, 128), kBlue = RGB(0, 0, 255), kGreen = RGB(40, 180, 60),
               kYellow = RGB(240, 220, 40);

// Paints its whole client area in one colour (the group box is transparent to it) and answers the
// control-colour messages of its children with a brush of that colour.
class CParent : public CWnd {
public:
    COLORREF m_color = kGreen;
    int m_ctlColors = 0;
    HBRUSH m_brush = NULL;

    ~CParent() override
    {
        if (m_brush)
            ::DeleteObject(m_brush);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            RECT r;
            ::GetClientRect(m_hWnd, &r);
            HBRUSH brush = ::CreateSolidBrush(m_color);
            ::FillRect((HDC)wParam, &r, brush);
            ::DeleteObject(brush);
            return 1;
        }
        if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
            // Offered to the child first; the parent's answer counts when the child gives no brush.
            LRESULT reflected = 0;
            CWnd* child = CWnd::FromHandlePermanent((HWND)lParam);
            if (child && child->OnChildNotify(message, wParam, lParam, &reflected))
                return reflected;
            ++m_ctlColors;
            if (!m_brush)
                m_brush = ::CreateSolidBrush(m_color);
            return (LRESULT)m_brush;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class GroupBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "group", WS_POPUP | WS_VISIBLE, kLeft, kTop, 300, 200,
                                      NULL, NULL));
        m_font = ::CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    }
    void TearDown() override
    {
        m_box.reset();
        m_parent.DestroyWindow();
        PumpPending();
        ::DeleteObject(m_font);
    }
    // A native group box of the given size at (20, 20), bound to a CMyGroupBox, before any paint.
    CMyGroupBox& Bind(LPCSTR caption, int width = 200, int height = 120)
    {
        HWND native = ::CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 20, 20, width,
                                        height, m_parent.m_hWnd, (HMENU)400, ::GetModuleHandleA(NULL), NULL);
        ::SendMessageA(native, WM_SETFONT, (WPARAM)m_font, FALSE);
        m_box.reset(new CMyGroupBox);
        m_box->SubclassWindow(native);
        return *m_box;
    }
    HWND Box() { return m_box->m_hWnd; }
    // Paints parent and box again and reads a pixel of the box's client area from the screen.
    COLORREF Shown(int x, int y)
    {
        ::RedrawWindow(m_parent.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return ClientPixel(Box(), x, y);
    }
    // Whether any pixel of the box's client area inside `area` is near `color`.
    bool Has(const CRect& area, COLORREF color, int tolerance = 40)
    {
        HDC dc = ::GetDC(Box());
        bool found = false;
        for (int y = area.top; y < area.bottom && !found; ++y)
            for (int x = area.left; x < area.right && !found; ++x)
                found = Near(::GetPixel(dc, x, y), color, tolerance);
        ::ReleaseDC(Box(), dc);
        return found;
    }

    CParent m_parent;
    std::unique_ptr<CMyGroupBox> m_box;
    HFONT m_font = NULL;
};

TEST_F(GroupBoxTest, ANewGroupBoxHasABlueTitleAndNoCopyOfItsParent)
{
    CMyGroupBox box;
    EXPECT_EQ(box.GetTitleColor(), kBlue);
    EXPECT_EQ(box.GetParentBackDC(), (HDC)NULL);
    box.CaptureParentBack();  // no window: nothing
    EXPECT_EQ(box.GetParentBackDC(), (HDC)NULL);
}

// A control of 100 x 60 gets the frame (2, 8)-(92, 52): its lines at x 2 and 91, y 8 and 51.
TEST_F(GroupBoxTest, TheFrameIsAPurpleRoundedRectangleInsetFromTheEdges)
{
    Bind("", 100, 60);
    struct { int x, y; bool frame; } const cases[] = {
        {2, 30, true},   {91, 30, true},  {50, 8, true},   {50, 51, true},  // the four lines
        {1, 30, false},  {3, 30, false},  {92, 30, false}, {50, 7, false},  {50, 52, false},
        {50, 30, false}, {2, 8, false},   // inside, and the rounded corner
    };
    for (const auto& c : cases) {
        const COLORREF shown = Shown(c.x, c.y);
        EXPECT_EQ(Near(shown, kPurple, 30), c.frame) << c.x << "," << c.y << " " << Hex(shown);
        if (!c.frame)
            EXPECT_EQ(Hex(shown), Hex(kGreen)) << c.x << "," << c.y;  // the parent shows through
    }
}

TEST_F(GroupBoxTest, TheCaptionStandsOnTheParentsPixelsInTheTitleColour)
{
    CMyGroupBox& box = Bind("通信状态 CAN");
    const COLORREF top = Shown(100, 8);
    EXPECT_TRUE(Near(top, kPurple, 30)) << Hex(top);
    const CRect t = box.GetCaptionRect();
    EXPECT_EQ(t.left, 10);
    EXPECT_EQ(t.top, 0);
    ASSERT_GT(t.Width(), 40);
    EXPECT_TRUE(Has(t, kBlue));
    // The frame line is gone under the caption and resumes right after it: the gap is as wide as the
    // caption in the window's own font.
    for (int x = t.left; x < t.right; ++x)
        EXPECT_FALSE(Near(ClientPixel(Box(), x, 8), kPurple, 30)) << x;
    EXPECT_TRUE(Near(ClientPixel(Box(), t.right + 1, 8), kPurple, 30)) << Hex(ClientPixel(Box(), t.right + 1, 8));
    EXPECT_EQ(Hex(ClientPixel(Box(), 4, 8)), Hex(kGreen));
}

TEST_F(GroupBoxTest, AnEmptyCaptionLeavesTheTopLineWhole)
{
    Bind("");
    for (int x = 10; x < 60; x += 7)
        EXPECT_TRUE(Near(Shown(x, 8), kPurple, 30)) << x;
}

TEST_F(GroupBoxTest, ANewTitleColourShowsAtTheNextPaint)
{
    CMyGroupBox& box = Bind("电池组");
    Shown(0, 0);
    const CRect t = box.GetCaptionRect();
    ASSERT_TRUE(Has(t, kBlue));
    box.SetTitleColor(RGB(0, 0, 0));
    EXPECT_EQ(box.GetTitleColor(), RGB(0, 0, 0));
    PumpPending();
    EXPECT_TRUE(Has(t, kBlue));  // not repainted yet
    ::RedrawWindow(Box(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(Has(t, kBlue));
    EXPECT_TRUE(Has(t, RGB(0, 0, 0)));
}

// The parent's pixels are copied once: when its background changes later, the caption keeps the first
// copy behind it while the rest of the box shows the new background.
TEST_F(GroupBoxTest, TheCaptionKeepsTheParentsPixelsOfTheFirstCopy)
{
    CMyGroupBox& box = Bind("报警");
    Shown(0, 0);
    ASSERT_NE(box.GetParentBackDC(), (HDC)NULL);
    const HDC first = box.GetParentBackDC();
    m_parent.m_color = kYellow;
    const COLORREF inside = Shown(100, 60);
    EXPECT_EQ(Hex(inside), Hex(kYellow));
    EXPECT_EQ(box.GetParentBackDC(), first);
    const CRect t = box.GetCaptionRect();
    EXPECT_TRUE(Has(t, kGreen, 2));
    EXPECT_FALSE(Has(t, kYellow, 2));
}

// The parent's control-colour message about the box reaches the box first (reflected): it copies the
// parent's pixels there, then leaves the colours to the parent.
TEST_F(GroupBoxTest, TheReflectedControlColourMessageCopiesTheParentAndLeavesTheColoursToIt)
{
    ::RedrawWindow(m_parent.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HWND native = ::CreateWindowExA(0, "BUTTON", "继电器", WS_CHILD | BS_GROUPBOX, 20, 20, 200, 120,
                                    m_parent.m_hWnd, (HMENU)400, ::GetModuleHandleA(NULL), NULL);
    m_box.reset(new CMyGroupBox);
    m_box->SubclassWindow(native);
    ASSERT_EQ(m_box->GetParentBackDC(), (HDC)NULL);  // hidden: not painted yet
    HDC dc = ::GetDC(native);
    const LRESULT brush = ::SendMessageA(m_parent.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)native);
    ::ReleaseDC(native, dc);
    EXPECT_EQ(m_parent.m_ctlColors, 1);
    EXPECT_EQ(brush, (LRESULT)m_parent.m_brush);
    ASSERT_NE(m_box->GetParentBackDC(), (HDC)NULL);
    EXPECT_EQ(Hex(::GetPixel(m_box->GetParentBackDC(), 5, 5)), Hex(kGreen));
}

TEST_F(GroupBoxTest, ACaptionWiderThanTheBoxIsClippedAtItsEdge)
{
    CMyGroupBox& box = Bind("一段比分组框本身更宽的很长很长的标题文字", 120, 60);
    Shown(0, 0);
    EXPECT_GT(box.GetCaptionRect().right, 120);
    EXPECT_TRUE(Has(CRect(60, 0, 120, 14), kBlue));
    // Right of the box the parent is untouched.
    EXPECT_EQ(Hex(ClientPixel(m_parent.m_hWnd, 20 + 125, 25)), Hex(kGreen));
}

}  // namespace
