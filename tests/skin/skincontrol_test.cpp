// The skin control base: defaults, the common attributes, anchored rectangles, the parent's back buffer,
// centring and the scroll-bar picture.
#include <gtest/gtest.h>

#include "skinui/iskincontrol.h"
#include "skinui/rendermanager.h"
#include "skinui/skinscrollbar.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// A skinned control over a static window, showing the base's fields.
class CProbeControl : public CWnd, public ISkinControl {
public:
    // The child is 50 by 30 pixels at (30, 40) in the parent's client area. The back buffer test
    // relies on both this offset and this size, so moving the control means changing the pattern
    // and the target there.
    BOOL Create(CWnd* parent) override
    {
        if (!CWnd::Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(30, 40, 80, 70), parent, 0))
            return FALSE;
        // The owner is set after the window exists, so a failed creation leaves it unset. The
        // Defaults test shows that a control in that state ignores its attributes.
        m_ownerWindow = this;
        return TRUE;
    }
    using ISkinControl::GetFont;
    COLORREF DefaultText() const { return m_defaultTextColor; }
    COLORREF NormalText() const { return m_normalTextColor; }
    COLORREF SelectedText() const { return m_selectedTextColor; }
    COLORREF DisabledText() const { return m_disabledTextColor; }
    COLORREF ReadOnlyText() const { return m_readOnlyTextColor; }
    COLORREF Background() const { return m_bkColor; }
    COLORREF Frame() const { return m_frameColor; }
    CImageEx* ScrollImage() const { return m_scrollImage; }
};

class SkinControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A popup without caption or border has a client area equal to its window, so 400 by 200
        // can be used directly for layout. It must be visible too, because IsWindowVisible on the
        // child also requires visible ancestors.
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "parent", WS_POPUP | WS_VISIBLE, kLeft, kTop, 400, 200,
                                      NULL, NULL));
        ASSERT_TRUE(m_control.Create(&m_parent));
    }
    // Destroying the parent takes its child windows with it, so the control needs no separate
    // call.
    void TearDown() override { m_parent.DestroyWindow(); }
    CWnd m_parent;
    CProbeControl m_control;
};

TEST_F(SkinControlTest, Defaults)
{
    CProbeControl fresh;
    EXPECT_EQ(fresh.DefaultText(), RGB(128, 128, 128));
    EXPECT_EQ(fresh.NormalText(), RGB(0, 0, 0));
    EXPECT_EQ(fresh.SelectedText(), RGB(255, 255, 255));
    EXPECT_EQ(fresh.DisabledText(), RGB(128, 128, 128));
    EXPECT_EQ(fresh.ReadOnlyText(), RGB(0, 0, 0));
    EXPECT_EQ(fresh.Background(), RGB(255, 255, 255));
    EXPECT_EQ(fresh.Frame(), RGB(0, 0, 0));
    // The using-declaration in the probe picks the skin control's GetFont, since CWnd has one of
    // the same name. The comparison is by pointer: an unset font yields the manager's shared
    // default.
    EXPECT_EQ(fresh.GetFont(), CRenderManager::GetInstance()->GetDefaultFont());
    EXPECT_FALSE(fresh.IsTransparent());
    EXPECT_EQ(fresh.GetOwnerWindow(), nullptr);
    // Before Create nothing is applied.
    fresh.SetAttribute("pos", "0,0,10,20,110,45");
    fresh.SetAttribute("fontnormalcolor", "#0000FF");
    // Had "pos" been stored, this would be (10, 20, 110, 45).
    EXPECT_EQ(fresh.GetAnchoredRect(400, 200), CRect(0, 0, 0, 0));
    EXPECT_EQ(fresh.NormalText(), RGB(0, 0, 0));
    ISkinControl base;
    EXPECT_TRUE(base.Create(NULL));  // the base makes no window
}

TEST_F(SkinControlTest, WindowAttributes)
{
    m_control.SetAttribute("text", "电池");
    char text[16] = "";
    ::GetWindowTextA(m_control.m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "电池");
    m_control.SetAttribute("id", "1234");
    EXPECT_EQ(m_control.GetDlgCtrlID(), 1234);

    // Just the exact text "true" shows the window. Each round shows it first, so the hidden state
    // must come from the value under test and not from the round before.
    const char* const hidden[] = {"false", "0", "yes", "True", ""};
    for (const char* value : hidden) {
        m_control.SetAttribute("show", "true");
        EXPECT_TRUE(m_control.IsWindowVisible());
        m_control.SetAttribute("show", value);
        EXPECT_FALSE(m_control.IsWindowVisible()) << value;
    }
    m_control.SetAttribute("enable", "false");
    EXPECT_FALSE(m_control.IsWindowEnabled());
    m_control.SetAttribute("enable", "true");
    EXPECT_TRUE(m_control.IsWindowEnabled());
    m_control.SetAttribute("trans", "true");
    EXPECT_TRUE(m_control.IsTransparent());
    // A value other than "true" is not skipped: it switches transparency off again after the line
    // above turned it on.
    m_control.SetAttribute("trans", "TRUE");
    EXPECT_FALSE(m_control.IsTransparent());
    m_control.SetAttribute("Text", "ignored");  // names are case-sensitive
    ::GetWindowTextA(m_control.m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "电池");
}

TEST_F(SkinControlTest, AnchoredPositions)
{
    // "pos" holds two anchor modes and then two x,y points. Mode 0 measures from the left and top,
    // 1 from the right and top, 3 from the right and bottom. With "1,1,100,20,10,45" and width
    // 400, left is 400 - 100 = 300 and right is 400 - 10 = 390.
    struct Case {
        const char* pos;
        int width;
        CRect expected;
    } const cases[] = {
        {"0,0,10,20,110,45", 400, CRect(10, 20, 110, 45)},
        {"1,1,100,20,10,45", 400, CRect(300, 20, 390, 45)},
        {"0,3,10,10,10,10", 400, CRect(10, 10, 390, 190)},
        {"0,0,10,20", 400, CRect(10, 20, 0, 0)},          // four numbers: point 2 stays (0, 0)
        {"7,0,10,20,110,45", 400, CRect(0, 0, 110, 45)},  // an unknown mode puts its corner at (0, 0)
        {" 0;3;7;8;9;10", 400, CRect(7, 8, 391, 190)},    // any one separator character
    };
    for (const Case& c : cases) {
        m_control.SetAttribute("pos", c.pos);
        // The same control runs through all cases, so the four-number case also proves that a
        // missing point is reset: the 10,10 from the case before it does not survive.
        EXPECT_EQ(m_control.GetAnchoredRect(c.width, 200), c.expected) << c.pos;
    }
}

TEST_F(SkinControlTest, ColourAttributesAreHexadecimalColorrefs)
{
    // The digits are read as one hexadecimal number whose low byte is red, so "#0000FF" becomes
    // 0x0000FF, which is RGB(255, 0, 0). Reading stops at the first bad digit: "#12345G" gives
    // 0x12345. Text with no digits stores 0, replacing the earlier colour.
    struct Case {
        const char* value;
        COLORREF expected;
    } const cases[] = {{"#0000FF", RGB(255, 0, 0)}, {"0000ff", RGB(255, 0, 0)}, {"#FF0000", RGB(0, 0, 255)},
                       {"0x00FF00", RGB(0, 255, 0)}, {"#12345G", 0x12345}, {"junk", 0}, {"", 0}};
    for (const Case& c : cases) {
        m_control.SetAttribute("fontnormalcolor", c.value);
        EXPECT_EQ(m_control.NormalText(), c.expected) << c.value;
    }
    // Each attribute name is paired with the getter of the field it must change. The value
    // 0x010203 differs from every default and has three distinct bytes, so a swapped byte order
    // would show.
    const struct {
        const char* name;
        COLORREF (CProbeControl::*get)() const;
    } fields[] = {{"fontdefaultcolor", &CProbeControl::DefaultText}, {"fontselcolor", &CProbeControl::SelectedText},
                  {"fontdiscolor", &CProbeControl::DisabledText}, {"fontreadonlycolor", &CProbeControl::ReadOnlyText},
                  {"bkcolor", &CProbeControl::Background}};
    for (const auto& field : fields) {
        m_control.SetAttribute(field.name, "#010203");
        EXPECT_EQ((m_control.*field.get)(), (COLORREF)0x010203) << field.name;
    }
}

TEST_F(SkinControlTest, TheParentBackBufferIsCopiedOnlyWhenTransparent)
{
    // The buffer has the size of the parent's client area, so the control's position in the parent
    // is also its source position here.
    Dib back(400, 200, RGB(0, 0, 0));
    for (int x = 0; x < 400; x += 10)  // a pattern that tells positions apart
        ::SetPixelV(back.dc(), x, 40, RGB(x % 256, 100, 200));
    ::SetPixelV(back.dc(), 30, 40, RGB(250, 1, 2));
    // The target matches the control's size. Its fill colour does not occur in the buffer, so an
    // untouched pixel can be recognised.
    Dib target(50, 30, RGB(7, 7, 7));
    m_control.DrawParentBack(m_control.m_hWnd, target.dc());
    EXPECT_EQ(Hex(target.Pixel(0, 0)), Hex(RGB(7, 7, 7)));  // not transparent: nothing

    // Handing over a back buffer turns transparency on by itself, without the "trans" attribute.
    m_control.SetParentBackDC(back.dc());
    EXPECT_TRUE(m_control.IsTransparent());
    EXPECT_EQ(m_control.GetParentBackDC(), back.dc());
    m_control.DrawParentBack(m_control.m_hWnd, target.dc());
    EXPECT_EQ(Hex(target.Pixel(0, 0)), Hex(RGB(250, 1, 2)));  // the control lies at (30, 40)
    // Target (10, 0) corresponds to buffer (40, 40), where the pattern has red 40.
    EXPECT_EQ(Hex(target.Pixel(10, 0)), Hex(RGB(40, 100, 200)));
    m_control.ClearTransparent();
    // The refill is needed because the earlier copy would otherwise still be in the target and
    // hide whether a new one took place.
    target.Fill(RGB(7, 7, 7));
    m_control.DrawParentBack(m_control.m_hWnd, target.dc());
    EXPECT_EQ(Hex(target.Pixel(0, 0)), Hex(RGB(7, 7, 7)));
}

TEST_F(SkinControlTest, CentredRectangles)
{
    RECT result;
    ISkinControl::CalcCenterRect(CRect(0, 0, 100, 50), 20, 10, result);
    EXPECT_EQ(CRect(result), CRect(40, 20, 60, 30));
    // An odd gap is rounded up at the left and top: 101 - 20 = 81 gives an offset of 41, so left
    // is 10 + 41 = 51. Vertically 21 - 10 = 11 gives 6, so top is 16.
    ISkinControl::CalcCenterRect(CRect(10, 10, 111, 31), 20, 10, result);
    EXPECT_EQ(CRect(result), CRect(51, 16, 71, 26));
    ISkinControl::CalcCenterRect(CRect(0, 0, 10, 10), 30, 30, result);  // larger: division truncates to zero
    // The gap of -20 gives -9, not -10, which fits adding one before halving: -19 / 2 truncates to
    // -9. The result overhangs by 9 at the left and 11 at the right.
    EXPECT_EQ(CRect(result), CRect(-9, -9, 21, 21));
}

TEST_F(SkinControlTest, ScrollImageInstallsSkinnedBars)
{
    CRenderManager* render = CRenderManager::GetInstance();
    CListBox list;
    // Forty rows overflow the 90 pixel height, so the list has something to scroll.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(10, 10, 150, 100),
                            &m_parent, 77));
    for (int i = 0; i < 40; ++i)
        list.AddString("行");
    EXPECT_TRUE(m_control.SetScrollImage(&list, "res\\ScrollBar\\scrollbar.png"));
    ASSERT_NE(m_control.ScrollImage(), nullptr);
    EXPECT_TRUE(SkinScrollBar_IsInstalled(list.m_hWnd));
    // The bars use the picture's own bitmap and not a copy, so the picture must stay alive as long
    // as they are installed.
    EXPECT_EQ(SkinScrollBar_GetState(list.m_hWnd)->bitmap, m_control.ScrollImage()->GetBitmap());
    // The control holds the single reference; the bars add none of their own.
    EXPECT_EQ(render->GetRefCount(m_control.ScrollImage()), 1);

    // A second picture moves the bars onto it before the first one goes.
    CImageEx* first = m_control.ScrollImage();
    EXPECT_TRUE(m_control.SetScrollImage(&list, "res\\Button\\button_blue_01.png"));
    EXPECT_EQ(render->GetRefCount(first), 0);
    EXPECT_EQ(SkinScrollBar_GetState(list.m_hWnd)->bitmap, m_control.ScrollImage()->GetBitmap());

    // No picture: the bars go too, so they never draw from a released bitmap.
    EXPECT_TRUE(m_control.SetScrollImage(&list, "res\\no such.png"));
    EXPECT_EQ(m_control.ScrollImage(), nullptr);
    EXPECT_FALSE(SkinScrollBar_IsInstalled(list.m_hWnd));
    // Without a window the picture is still loaded and held, so it has to be released like any
    // other.
    EXPECT_TRUE(m_control.SetScrollImage(NULL, "res\\ScrollBar\\scrollbar.png"));  // no window: nothing installed
    CImageEx* held = m_control.ScrollImage();
    ASSERT_NE(held, nullptr);
    m_control.ReleaseScrollImage();
    EXPECT_EQ(m_control.ScrollImage(), nullptr);
    EXPECT_EQ(render->GetRefCount(held), 0);
    EXPECT_TRUE(m_control.TrackMouseLeave(m_control.m_hWnd));
}

}  // namespace
