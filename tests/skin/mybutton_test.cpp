// The owner-drawn button and the orange edit on real windows: style, drawing of the frame, panel and
// caption (pressed and released, empty caption, caption colour), the caption's rectangle, clicks reaching
// the parent, and the edit's message to its parent when it loses the focus.
#include <gtest/gtest.h>

#include <memory>

#include "tests/skin/ownerdrawntest.h"
#include "skinui/mybutton.h"
#include "skinui/orangeedit.h"

using namespace ownerdrawn;

namespace {

// The first three are the colours the button shows before a setter is used. Black and green only
// fill surfaces beforehand, so a pixel the button leaves unpainted cannot pass for frame, panel or
// caption.
const COLORREF kFrame = RGB(0, 0, 255), kCaption = RGB(154, 41, 137), kWhite = RGB(255, 255, 255),
               kBlack = RGB(0, 0, 0), kGreen = RGB(0, 160, 0);
// The button window and the drawing surfaces share this size, so kW - 1 is the last column of
// both.
const int kW = 100, kH = 30;

// Keeps one button with id 574 on an open parent. Tests either call Draw for a chosen state or let
// the real window paint through the parent.
class MyButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Grey that matches none of the expected button colours, so parent background showing
        // through would fail the pixel checks.
        m_parent.m_back = RGB(200, 200, 200);
        ASSERT_TRUE(m_parent.Open(300, 120));
        m_button.reset(new MyButton);
        ASSERT_TRUE(m_button->Create("确 定", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 10 + kW, 10 + kH),
                                     &m_parent, 574));
        PumpPending();
    }
    void TearDown() override
    {
        // The child goes first: closing the parent would destroy the button's window while its C++
        // object still existed.
        m_button.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    // Draws the button into a surface as the parent's WM_DRAWITEM does.
    void Draw(Dib& dib, UINT state)
    {
        // Zeroed first, so the fields not set below are 0 rather than stack contents.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = 574;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = m_button->m_hWnd;
        dis.hDC = dib.dc();
        // The rectangle starts at 0,0, so surface coordinates are also button coordinates.
        dis.rcItem = {0, 0, kW, kH};
        m_button->DrawItem(&dis);
    }
    CParent m_parent;
    std::unique_ptr<MyButton> m_button;
};

TEST_F(MyButtonTest, CreatedAndAttachedButtonsAreOwnerDrawn)
{
    // The button type is a number in the low bits, not a set of flags, so it is masked out and
    // compared whole. SetUp asked for BS_PUSHBUTTON, so creation has to replace the type.
    EXPECT_EQ((DWORD)BS_OWNERDRAW, m_button->GetStyle() & BS_TYPEMASK);
    for (DWORD kind : {(DWORD)BS_PUSHBUTTON, (DWORD)BS_DEFPUSHBUTTON}) {
        HWND plain = ::CreateWindowExA(0, "BUTTON", "取消", WS_CHILD | kind, 0, 50, 80, 24, m_parent.m_hWnd,
                                       (HMENU)575, NULL, NULL);
        // Destroyed at the end of each pass together with its window, so id 575 is free again for
        // the next kind.
        MyButton bound;
        ASSERT_TRUE(bound.SubclassWindow(plain));
        EXPECT_EQ((DWORD)BS_OWNERDRAW, bound.GetStyle() & BS_TYPEMASK) << kind;
    }
}

TEST(MyButtonCaption, CaptionRectangleIsExactlyTheCaptionSizeInTheMiddle)
{
    // The corner is the item's centre minus half the caption, both halves rounded down. In the
    // first case 100 / 2 - 31 / 2 = 50 - 15 = 35, whereas (100 - 31) / 2 would give 34. The right
    // edge is then 35 + 31 = 66. A caption wider than the item is not clipped: 20 - 30 = -10.
    struct Case {
        CRect item;
        CSize caption;
        CRect expected;
    } cases[] = {
        {CRect(0, 0, 100, 30), CSize(31, 13), CRect(35, 9, 66, 22)},  // odd sizes in an even button
        {CRect(0, 0, 101, 31), CSize(30, 12), CRect(35, 9, 65, 21)},
        {CRect(10, 20, 110, 50), CSize(40, 14), CRect(40, 28, 80, 42)},
        {CRect(0, 0, 100, 30), CSize(0, 0), CRect(50, 15, 50, 15)},
        {CRect(0, 0, 40, 20), CSize(60, 14), CRect(-10, 3, 50, 17)},  // wider than the button
    };
    for (const Case& c : cases) {
        const CRect r = MyButton::CaptionRect(c.item, c.caption);
        EXPECT_EQ(c.expected, r);
        EXPECT_EQ(c.caption.cx, r.Width());
        EXPECT_EQ(c.caption.cy, r.Height());
    }
}

TEST_F(MyButtonTest, DrawsFramePanelAndCentredCaption)
{
    Dib dib(kW, kH, kGreen);
    Draw(dib, 0);
    // Edges are sampled at their middles, away from the corners.
    EXPECT_TRUE(Near(kFrame, dib.Pixel(kW / 2, 0)));
    EXPECT_TRUE(Near(kFrame, dib.Pixel(0, kH / 2)));
    EXPECT_TRUE(Near(kFrame, dib.Pixel(kW - 1, kH / 2)));
    EXPECT_TRUE(Near(kWhite, dib.Pixel(6, 6)));  // the panel, 3 pixels in
    const CRect caption = Find(dib, CRect(0, 0, kW, kH), kCaption, 60);
    ASSERT_FALSE(caption.IsRectEmpty());
    // The text's cell is what gets centred, and the inked pixels need not fill it evenly, hence
    // the slack: x may lie from 47 to 53 and y from 11 to 19.
    EXPECT_LE(abs(caption.CenterPoint().x - kW / 2), 3);
    EXPECT_LE(abs(caption.CenterPoint().y - kH / 2), 4);
}

TEST_F(MyButtonTest, PressedCaptionMovesOnePixelRightAndDown)
{
    Dib released(kW, kH, kGreen), pressed(kW, kH, kGreen);
    Draw(released, 0);
    Draw(pressed, ODS_SELECTED);
    const CRect a = Find(released, CRect(0, 0, kW, kH), kCaption, 60);
    const CRect b = Find(pressed, CRect(0, 0, kW, kH), kCaption, 60);
    ASSERT_FALSE(a.IsRectEmpty());
    // Comparing whole rectangles also shows that the caption keeps its size: a plain shift moves
    // the four sides by one.
    EXPECT_EQ(a + CPoint(1, 1), b);
    // Nothing else changes: the frame and panel are the same.
    for (POINT p : {POINT{kW / 2, 0}, POINT{0, kH / 2}, POINT{6, 6}, POINT{kW - 6, kH - 6}})
        EXPECT_EQ(released.Pixel(p.x, p.y), pressed.Pixel(p.x, p.y));
}

TEST_F(MyButtonTest, EmptyCaptionDrawsOnlyFrameAndPanel)
{
    m_button->SetWindowText("");
    Dib dib(kW, kH, kGreen);
    Draw(dib, 0);
    EXPECT_TRUE(Find(dib, CRect(0, 0, kW, kH), kCaption, 60).IsRectEmpty());
    // The middle is where a caption would be. White here instead of the green fill shows that the
    // panel is painted even with no text.
    EXPECT_TRUE(Near(kWhite, dib.Pixel(kW / 2, kH / 2)));
}

TEST_F(MyButtonTest, SettersChangeCaptionPanelAndFrame)
{
    const COLORREF text = RGB(200, 0, 0), panel = RGB(255, 240, 180), frame = RGB(0, 120, 0);
    m_button->SetTextColor(text);
    m_button->SetBkColor(panel);
    m_button->SetFramePen(PS_SOLID, 1, frame);
    EXPECT_EQ(text, m_button->GetTextColor());
    // Filled with black because the new frame colour is itself a green, close to the kGreen used
    // elsewhere, and an unpainted edge might pass for it.
    Dib dib(kW, kH, kBlack);
    Draw(dib, 0);
    EXPECT_FALSE(Find(dib, CRect(0, 0, kW, kH), text, 60).IsRectEmpty());
    EXPECT_TRUE(Near(panel, dib.Pixel(6, 6)));
    EXPECT_TRUE(Near(frame, dib.Pixel(kW / 2, 0)));
}

TEST_F(MyButtonTest, ShownButtonIsDrawnThroughItsParentAndClicksReachIt)
{
    Dib dib(kW, kH, kBlack);
    // Here the window paints itself, so the drawing has to arrive by way of the parent instead of
    // the direct call in Draw.
    Capture(m_button->m_hWnd, dib, kW, kH);
    EXPECT_TRUE(Near(kWhite, dib.Pixel(6, 6))) << Hex(dib.Pixel(6, 6));
    EXPECT_TRUE(Near(kFrame, dib.Pixel(kW / 2, 0)));
    m_button->Click();
    PumpPending();
    // Exactly one command per click. The assertion also keeps index 0 below valid.
    ASSERT_EQ(1u, m_parent.m_commands.size());
    EXPECT_EQ(574u, m_parent.m_commands[0].first);
    EXPECT_EQ((UINT)BN_CLICKED, m_parent.m_commands[0].second);
}

TEST_F(MyButtonTest, OrangeEditTellsItsParentWhenItLosesTheFocus)
{
    COrangeEdit edit;
    // A child of the same parent as the button, so the focus can move between the two and the
    // parent counts the loss.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 110, 80), &m_parent, 99));
    edit.SetFocus();
    EXPECT_EQ(0, m_parent.m_lostFocus);
    m_button->SetFocus();
    // Read without pumping messages first, so the edit has to send its message during the focus
    // change; a posted one would not be counted yet.
    EXPECT_EQ(1, m_parent.m_lostFocus);
    m_button->SetFocus();  // no change of focus: no message
    EXPECT_EQ(1, m_parent.m_lostFocus);
}

}  // namespace
