// The group frames on real windows: CMyGroupBox (frame, caption over the parent's captured pixels, title
// colour, capture once), MyGroupBox (frame and caption colours) and CXPGroupBox (styles, setters, the frame
// and window looks, title text and alignment, font settings).
#include <gtest/gtest.h>

#include <memory>

#include "tests/skin/ownerdrawntest.h"
#include "skinui/mygroupbox.h"
#include "skinui/mygroupbox_plain.h"
#include "pelloran/controls/xpgroupbox.h"

using namespace ownerdrawn;

namespace {

// Runs three group box classes on real windows and judges them by the pixels they leave. A fixture
// opens a coloured parent, tests create BUTTON or STATIC children in it and subclass them, and
// Capture copies a box's pixels into a Dib. Near then probes single pixels, and Find returns the
// rectangle where a colour occurs, empty when it is absent. A second fixture adds a ready
// CXPGroupBox and repaints parent and box together before each of its shots. Order matters
// throughout: some values, such as captured parent pixels or a title, are taken once and then
// kept.
const COLORREF kPurple = RGB(128, 0, 128), kParentGreen = RGB(40, 160, 90), kParentGray = RGB(90, 90, 90),
               kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
// The size handed to the parent's Open. The children stay inside it: the furthest right edge used
// is 10 + 240 = 250 and the lowest bottom is 140 + 50 = 190.
const int kWidth = 320, kHeight = 200;

class GroupBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The colour is set before the window opens, so the first paint already uses the green
        // that the boxes capture.
        m_parent.m_back = kParentGreen;
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_parent.Open(kWidth, kHeight, m_clipChildren));
        PumpPending();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        PumpPending();
    }
    // A template-like group box: a button window with the group-box style and the GUI font.
    HWND MakeGroupBox(LPCSTR text, int x, int y, int w, int h, UINT id, DWORD extra = 0)
    {
        // For a child window the menu argument carries the control id. The font is sent right
        // after creation, before any test subclasses the window, so a box that wants the window's
        // font has to ask for it when it attaches.
        HWND box = ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | extra, x, y, w, h,
                                     m_parent.m_hWnd, (HMENU)(UINT_PTR)id, NULL, NULL);
        ::SendMessageA(box, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
        return box;
    }
    // Capture's repaint argument keeps its default here, so the box is painted before its pixels
    // are copied. The one-argument Shot of the derived fixture hides this overload there.
    void Shot(HWND hWnd, Dib& dib, int w, int h) { Capture(hWnd, dib, w, h); }

    // SetUp reads this when it opens the parent, so a derived fixture must change it before
    // calling the base SetUp.
    bool m_clipChildren = true;
    CParent m_parent;
};

TEST(MyGroupBoxGeometry, FrameAndCaptionRectangles)
{
    // The frame sits 2 in from the left and 8 in from the other three sides: 0 + 2, 0 + 8, 100 -
    // 8, 60 - 8.
    EXPECT_EQ(CRect(2, 8, 92, 52), CMyGroupBox::FrameRect(CRect(0, 0, 100, 60)));
    // The caption starts 10 from the left at the very top and takes the text size as it is: 10 +
    // 40 = 50 and 0 + 12 = 12.
    EXPECT_EQ(CRect(10, 0, 50, 12), CMyGroupBox::CaptionRect(CRect(0, 0, 100, 60), CSize(40, 12)));
    // An empty text size gives an empty rectangle, so there is no area in which a caption could
    // interrupt the top line.
    EXPECT_EQ(CRect(10, 0, 10, 0), CMyGroupBox::CaptionRect(CRect(0, 0, 100, 60), CSize(0, 0)));
}

TEST_F(GroupBoxTest, MyGroupBoxDrawsThePurpleFrameAndTheCaptionOverTheParent)
{
    CMyGroupBox box;
    // The box must be attached before the shot, because the frame and caption come from its own
    // painting and not from the plain button.
    ASSERT_TRUE(box.SubclassWindow(MakeGroupBox("电池组", 10, 10, 200, 100, 400)));
    Dib dib(200, 100, kBlack);
    Shot(box.m_hWnd, dib, 200, 100);
    EXPECT_TRUE(box.HasParentBack());
    // Frame lines: left at x 2, bottom at 100 - 8 - 1, right at 200 - 8 - 1, top at y 8 right of the caption.
    EXPECT_TRUE(Near(kPurple, dib.Pixel(2, 50))) << Hex(dib.Pixel(2, 50));
    EXPECT_TRUE(Near(kPurple, dib.Pixel(100, 91)));
    EXPECT_TRUE(Near(kPurple, dib.Pixel(191, 50)));
    EXPECT_TRUE(Near(kPurple, dib.Pixel(150, 8)));
    // Caption in blue, with the parent's green behind it and no frame line through it.
    const CRect caption = Find(dib, CRect(10, 0, 120, 20), kBlue, 60);
    ASSERT_FALSE(caption.IsRectEmpty());
    EXPECT_GE(caption.left, 10);
    // Row 8 is the row of the frame's top line. No pixel of it across the caption may be purple,
    // but only one has to be green, since the letters cover some of the others.
    bool green = false;
    for (int x = caption.left; x < caption.right; ++x) {
        EXPECT_FALSE(Near(kPurple, dib.Pixel(x, 8), 10)) << x;
        green = green || Near(kParentGreen, dib.Pixel(x, 8), 10);
    }
    EXPECT_TRUE(green);
}

TEST_F(GroupBoxTest, MyGroupBoxWithoutCaptionHasAnUnbrokenTopLine)
{
    CMyGroupBox box;
    ASSERT_TRUE(box.SubclassWindow(MakeGroupBox("", 10, 10, 100, 60, 401)));
    Dib dib(100, 60, kBlack);
    Shot(box.m_hWnd, dib, 100, 60);
    // The frame spans x 2 to 91 in a box 100 wide. The loop stays within that and passes x 10,
    // where a caption would have begun.
    for (int x = 8; x < 86; ++x)
        EXPECT_TRUE(Near(kPurple, dib.Pixel(x, 8))) << x;
}

TEST_F(GroupBoxTest, MyGroupBoxKeepsItsFirstCaptureAndTakesTheTitleColourAtTheNextPaint)
{
    CMyGroupBox box;
    ASSERT_TRUE(box.SubclassWindow(MakeGroupBox("参数", 10, 10, 200, 100, 402)));
    Dib first(200, 100, kBlack);
    Shot(box.m_hWnd, first, 200, 100);
    // The rectangle of the blue letters is kept because the last check looks for captured green
    // above that same stretch.
    const CRect caption = Find(first, CRect(10, 0, 120, 20), kBlue, 60);
    ASSERT_FALSE(caption.IsRectEmpty());

    // The setter changes the stored colour only. The pixels on screen stay blue until something
    // repaints the box, which the capture without repaint shows.
    box.SetTitleColor(kRed);
    EXPECT_EQ(kRed, box.GetTitleColor());
    Dib unchanged(200, 100, kBlack);
    Capture(box.m_hWnd, unchanged, 200, 100, false);  // no repaint: still the old colour
    EXPECT_FALSE(Find(unchanged, CRect(10, 0, 120, 20), kBlue, 60).IsRectEmpty());

    // The parent turns gray: the box's caption area still shows the green of the first capture.
    m_parent.m_back = kParentGray;
    ::RedrawWindow(m_parent.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Dib later(200, 100, kBlack);
    Shot(box.m_hWnd, later, 200, 100);
    EXPECT_FALSE(Find(later, CRect(10, 0, 120, 20), kRed, 60).IsRectEmpty());
    EXPECT_TRUE(Find(later, CRect(10, 0, 120, 20), kBlue, 30).IsRectEmpty());
    // Rows 0 to 3 lie above the frame line, and the parent is gray by now, so green here can only
    // come from the pixels captured at the first paint.
    EXPECT_FALSE(Find(later, CRect(caption.left, 0, caption.right, 4), kParentGreen, 10).IsRectEmpty());
}

TEST_F(GroupBoxTest, MyGroupBoxCapturesAtTheFirstControlColourMessage)
{
    // This window is validated after subclassing, so no paint is pending that could do the capture
    // first. That leaves the colour message as the only trigger under test.
    HWND hidden = MakeGroupBox("组", 10, 10, 120, 60, 403);
    CMyGroupBox box;
    ASSERT_TRUE(box.SubclassWindow(hidden));
    ::ValidateRect(hidden, NULL);
    EXPECT_FALSE(box.HasParentBack());
    HDC dc = ::GetDC(hidden);
    // The message goes to the parent, as a static control would send it, with the box's DC and
    // handle. The box's flag changes afterwards, so the parent must have passed the message on to
    // it. The answer is compared only as null or not null.
    const LRESULT brush = ::SendMessageA(m_parent.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)hidden);
    ::ReleaseDC(hidden, dc);
    EXPECT_TRUE(box.HasParentBack());
    // The box returns no brush: the parent's own handling answered (the default for a static).
    EXPECT_EQ(::DefWindowProcA(m_parent.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)hidden) != 0, brush != 0);
}

TEST_F(GroupBoxTest, PlainMyGroupBoxDrawsFrameAndCaptionColours)
{
    // This class is attached to a STATIC window, not to a group-box button as CMyGroupBox is.
    HWND frame = ::CreateWindowExA(0, "STATIC", "告警", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, m_parent.m_hWnd,
                                   (HMENU)404, NULL, NULL);
    MyGroupBox box;
    ASSERT_TRUE(box.SubclassWindow(frame));
    Dib dib(200, 100, kBlack);
    Shot(frame, dib, 200, 100);
    // The side and bottom lines lie 5 pixels in: left at 5, right at 200 - 5 - 1 = 194, bottom at
    // 100 - 5 - 1 = 94. The top line is lower, at y 15, and is probed at x 150, clear of the
    // caption.
    EXPECT_TRUE(Near(MyGroupBox::kFrameColour, dib.Pixel(5, 60))) << Hex(dib.Pixel(5, 60));
    EXPECT_TRUE(Near(MyGroupBox::kFrameColour, dib.Pixel(194, 60)));
    EXPECT_TRUE(Near(MyGroupBox::kFrameColour, dib.Pixel(100, 94)));
    EXPECT_TRUE(Near(MyGroupBox::kFrameColour, dib.Pixel(150, 15)));
    const CRect back = Find(dib, CRect(0, 0, 200, 40), MyGroupBox::kCaptionBackColour, 4);
    ASSERT_FALSE(back.IsRectEmpty());
    EXPECT_EQ(10, back.left);
    EXPECT_EQ(2, back.top);
    EXPECT_GT(back.bottom, 15);  // the caption's background hides the frame line behind it
    // The search covers only the background rectangle just found, so the letters must lie on their
    // own background.
    EXPECT_FALSE(Find(dib, back, MyGroupBox::kCaptionColour, 60).IsRectEmpty());
}

// --- CXPGroupBox

class XPGroupBoxTest : public GroupBoxTest {
protected:
    void SetUp() override
    {
        // The launcher's dialog paints under its group boxes; the boxes draw only their frame and title.
        m_clipChildren = false;
        // The base opens the parent with the flag set above; setting it afterwards would have no
        // effect on the window.
        GroupBoxTest::SetUp();
        m_box.reset(new CXPGroupBox);
        // The 240 x 120 size is repeated in Shot, so the two must change together.
        ASSERT_TRUE(m_box->SubclassWindow(MakeGroupBox("数据源选择", 10, 10, 240, 120, 500)));
    }
    void TearDown() override
    {
        // The box object goes first, while its parent window still exists.
        m_box.reset();
        GroupBoxTest::TearDown();
    }
    CXPGroupBox& B() { return *m_box; }
    // The parent and the box repainted, then the box's pixels.
    void Shot(Dib& dib)
    {
        ::RedrawWindow(m_parent.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The redraw above has already painted the parent and its children synchronously, so this
        // call only copies pixels.
        Capture(B().m_hWnd, dib, 240, 120, false);
    }
    std::unique_ptr<CXPGroupBox> m_box;
};

TEST_F(XPGroupBoxTest, AttachedAndCreatedBoxesGetTheIconStyleAndTheWindowFont)
{
    // MakeGroupBox passes no BS_ICON, so the bit must have been added while the box was being
    // attached.
    EXPECT_TRUE(B().GetStyle() & BS_ICON);
    LOGFONTA gui = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    EXPECT_STREQ(gui.lfFaceName, B().GetTitleFontDesc().lfFaceName);
    EXPECT_EQ(gui.lfHeight, B().GetTitleFontDesc().lfHeight);
    EXPECT_NE((HGDIOBJ)NULL, B().GetTitleFont().m_hObject);

    CXPGroupBox made;
    ASSERT_TRUE(made.Create("系统配置", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 140, 200, 190), &m_parent, 501));
    EXPECT_TRUE(made.GetStyle() & BS_ICON);
    // BS_ICON lies outside BS_TYPEMASK, so adding it leaves the button type a group box.
    EXPECT_EQ((DWORD)BS_GROUPBOX, made.GetStyle() & BS_TYPEMASK);
    EXPECT_NE((HGDIOBJ)NULL, made.GetTitleFont().m_hObject);  // from the system font: no font was set yet
}

TEST_F(XPGroupBoxTest, SettersStoreTheirValuesAndChain)
{
    CXPGroupBox& same = B().SetStyle(1)
                            .SetBackgroundColor(RGB(255, 255, 204), kWhite)
                            .SetTitleTextColor(RGB(16, 140, 231))
                            .SetBorderColor(kRed)
                            .SetFontBold(TRUE)
                            .SetAlignment(1);
    // Comparing addresses proves that the chain returns the box itself and not a copy, whose
    // changes would be lost.
    EXPECT_EQ(&B(), &same);
    EXPECT_EQ(1, B().GetLook());
    EXPECT_EQ(RGB(255, 255, 204), B().GetTitleBackColor());
    EXPECT_EQ(kWhite, B().GetClientBackColor());
    EXPECT_EQ(RGB(16, 140, 231), B().GetTitleTextColor());
    EXPECT_EQ(kRed, B().GetBorderColor());
    EXPECT_EQ(FW_BOLD, B().GetTitleFontDesc().lfWeight);
    B().SetFontBold(FALSE);
    // Switching bold off gives the normal weight.
    EXPECT_EQ(FW_NORMAL, B().GetTitleFontDesc().lfWeight);
    // With one argument the colour goes to both the title and the client background.
    B().SetBackgroundColor(kBlue);
    EXPECT_EQ(kBlue, B().GetTitleBackColor());
    EXPECT_EQ(kBlue, B().GetClientBackColor());

    // Only 0, 1 and 2 are kept. Anything else, below or above the range, is stored as 0 and not
    // clamped to the nearest value: 3 becomes 0, not 2.
    struct Case {
        int in, stored;
    } alignments[] = {{0, 0}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}, {3, 0}};
    for (const Case& c : alignments)
        EXPECT_EQ(c.stored, B().SetAlignment(c.in).GetAlignment()) << c.in;
}

TEST_F(XPGroupBoxTest, FontSettingsChangeOnlyTheirOwnFields)
{
    B().SetFontName("宋体", GB2312_CHARSET).SetFontBold(TRUE).SetFontItalic(TRUE).SetFontUnderline(TRUE);
    B().SetFontSize(12);
    const LOGFONTA& desc = B().GetTitleFontDesc();
    CFont reference;
    // CreatePointFont counts in tenths of a point, so 120 is the 12 given to SetFontSize.
    // Comparing with a real font avoids a fixed height that would depend on the screen's
    // resolution.
    reference.CreatePointFont(120, "宋体");
    LOGFONTA expected = {};
    reference.GetLogFont(&expected);
    EXPECT_EQ(expected.lfHeight, desc.lfHeight);
    EXPECT_EQ(expected.lfWidth, desc.lfWidth);
    EXPECT_STREQ("宋体", desc.lfFaceName);
    EXPECT_EQ(GB2312_CHARSET, desc.lfCharSet);
    EXPECT_EQ(FW_BOLD, desc.lfWeight);
    EXPECT_EQ(1, desc.lfItalic);
    EXPECT_EQ(1, desc.lfUnderline);
    LOGFONTA built = {};
    // The GDI font has to follow the description, so the height is read back from the font object
    // too.
    B().GetTitleFont().GetLogFont(&built);
    EXPECT_EQ(desc.lfHeight, built.lfHeight);

    // A face name too long for the description is cut, terminated.
    const char* longName = "An extremely long font face name that cannot fit";
    B().SetFontName(longName);
    // lfFaceName holds 32 characters including the terminator, which leaves 31 for the name.
    EXPECT_EQ(31u, strlen(B().GetTitleFontDesc().lfFaceName));
    EXPECT_EQ(0, strncmp(longName, B().GetTitleFontDesc().lfFaceName, 31));

    LOGFONTA whole = {};
    // A negative height asks for a character height of 20, not a cell height, and must arrive with
    // its sign.
    whole.lfHeight = -20;
    whole.lfWeight = FW_BOLD;
    lstrcpyA(whole.lfFaceName, "黑体");
    B().SetTitleFont(whole);
    EXPECT_EQ(-20, B().GetTitleFontDesc().lfHeight);
    EXPECT_STREQ("黑体", B().GetTitleFontDesc().lfFaceName);
}

TEST_F(XPGroupBoxTest, TitleIsTakenOnceWithASpaceOnEachSide)
{
    Dib dib(240, 120, kBlack);
    // The first paint takes the window text as the title; from then on the stored copy is what
    // counts.
    Shot(dib);
    EXPECT_STREQ(" 数据源选择 ", (LPCSTR)B().GetTitle());
    B().SetText("工具配置");
    EXPECT_STREQ(" 工具配置 ", (LPCSTR)B().GetTitle());
    // This changes the window text only. The title already taken survives the repaint, so a new
    // title has to go through SetText.
    B().SetWindowText("别的");
    Shot(dib);
    EXPECT_STREQ(" 工具配置 ", (LPCSTR)B().GetTitle());

    CXPGroupBox unmade;
    // Without a window SetText stores nothing, unlike the setters below.
    unmade.SetText("x");
    EXPECT_STREQ("", (LPCSTR)unmade.GetTitle());
    // The other setters keep their values until the window comes.
    unmade.SetStyle(1).SetAlignment(2).SetBorderColor(kRed).SetFontBold(TRUE);
    EXPECT_EQ(1, unmade.GetLook());
    EXPECT_EQ(2, unmade.GetAlignment());
    EXPECT_EQ(kRed, unmade.GetBorderColor());
    ASSERT_TRUE(unmade.Create("后来", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 140, 200, 190), &m_parent, 503));
    EXPECT_EQ(1, unmade.GetLook());
    EXPECT_EQ(kRed, unmade.GetBorderColor());
}

TEST_F(XPGroupBoxTest, WindowLookFillsTheTitleBandAndTheContent)
{
    const COLORREF band = RGB(255, 255, 204), text = RGB(16, 140, 231);
    B().SetStyle(1).SetBackgroundColor(band, kWhite).SetTitleTextColor(text).SetBorderColor(kRed).SetAlignment(1);
    Dib dib(240, 120, kBlack);
    Shot(dib);
    CClientDC measure(&B());
    measure.SelectObject(&B().GetTitleFont());
    // Measured after the shot, because the title is filled in by painting and would be empty
    // before. With a text height of 12, the band is probed at y 7, the content's top line at y 17
    // and the white content at y 27.
    const int cy = measure.GetTextExtent(B().GetTitle()).cy;
    EXPECT_TRUE(Near(band, dib.Pixel(6, 1 + cy / 2))) << Hex(dib.Pixel(6, 1 + cy / 2));
    EXPECT_TRUE(Near(kWhite, dib.Pixel(120, 1 + cy + 4 + 10)));
    EXPECT_TRUE(Near(kRed, dib.Pixel(1, 60)));                // border, left
    EXPECT_TRUE(Near(kRed, dib.Pixel(120, 1 + cy + 4)));      // top line of the content
    const CRect title = Find(dib, CRect(0, 0, 240, 1 + cy + 4), text, 50);
    ASSERT_FALSE(title.IsRectEmpty());
    // The middle of a box 240 wide is 120. The 4 pixels of slack allow for letters that do not
    // fill their measured width evenly.
    EXPECT_LE(abs(title.CenterPoint().x - 120), 4);
}

TEST_F(XPGroupBoxTest, WindowLookWithoutTitleHasAFourPixelBand)
{
    // The text is cleared before the first shot, so the title is taken as empty. No spaces are
    // added then, or IsEmpty would fail.
    B().SetWindowText("");
    B().SetStyle(1).SetBackgroundColor(RGB(255, 255, 204), kWhite).SetBorderColor(kRed);
    Dib dib(240, 120, kBlack);
    Shot(dib);
    EXPECT_TRUE(B().GetTitle().IsEmpty());
    EXPECT_TRUE(Near(kRed, dib.Pixel(120, 5)));  // content top line: client top 1 + 4
    EXPECT_TRUE(Near(RGB(255, 255, 204), dib.Pixel(120, 3)));
    EXPECT_TRUE(Near(kWhite, dib.Pixel(120, 8)));
}

TEST_F(XPGroupBoxTest, FrameLookRunsTheTopLineThroughTheTitle)
{
    B().SetStyle(0).SetBorderColor(kRed).SetBackgroundColor(kBlue, kBlue).SetTitleTextColor(kWhite);
    Dib dib(240, 120, kBlack);
    Shot(dib);
    CClientDC measure(&B());
    measure.SelectObject(&B().GetTitleFont());
    const CSize size = measure.GetTextExtent(B().GetTitle());
    // The top line runs through the middle of the title's height, below the client's top at 1: a
    // text height of 12 puts it at y 7.
    const int line = 1 + size.cy / 2;
    EXPECT_TRUE(Near(kRed, dib.Pixel(200, line))) << Hex(dib.Pixel(200, line));
    // Left alignment: the title's background from 10 pixels in, hiding the line.
    EXPECT_TRUE(Near(kBlue, dib.Pixel(1 + 10 + 1, line)));
    EXPECT_TRUE(Near(kBlue, dib.Pixel(1 + 10 + size.cx - 2, line)));
    // Six pixels past the title's right end the line is visible again, so the background covers
    // the title's width only.
    EXPECT_TRUE(Near(kRed, dib.Pixel(1 + 10 + size.cx + 6, line)));
    EXPECT_FALSE(Find(dib, CRect(11, 1, 11 + size.cx, 1 + size.cy), kWhite, 60).IsRectEmpty());

    // Without a title the top line lies on the client's top.
    B().SetWindowText("");
    // A new box is needed because the fixture's box has already taken its title, and clearing its
    // window text does not change that.
    CXPGroupBox empty;
    ASSERT_TRUE(empty.SubclassWindow(MakeGroupBox("", 10, 140, 200, 50, 502)));
    empty.SetBorderColor(kRed);
    Dib flat(200, 50, kBlack);
    Capture(empty.m_hWnd, flat, 200, 50);
    EXPECT_TRUE(Near(kRed, flat.Pixel(100, 1))) << Hex(flat.Pixel(100, 1));
}

TEST_F(XPGroupBoxTest, TitleAlignmentPlacesTheTitle)
{
    B().SetStyle(0).SetTitleTextColor(kRed);
    int lefts[3];
    // The loop value is the alignment itself: 0 left, 1 centre, 2 right. Each pass repaints, since
    // the position shows only in new pixels.
    for (int a = 0; a < 3; ++a) {
        B().SetAlignment(a);
        Dib dib(240, 120, kBlack);
        Shot(dib);
        const CRect title = Find(dib, CRect(0, 0, 240, 30), kRed, 60);
        ASSERT_FALSE(title.IsRectEmpty()) << a;
        lefts[a] = title.left;
    }
    // The title area starts at 1 + 10 = 11. The letters begin a little later because of the
    // leading space, hence a range and not one value.
    EXPECT_GE(lefts[0], 11);
    EXPECT_LT(lefts[0], 30);
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
}

}  // namespace
