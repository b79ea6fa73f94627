// The device window's tab strip on a real tab control: owner-drawn style, tabs inserted and selected, their
// rectangles, the order tabs are drawn in, the colours and captions of one tab, fitting long captions, the
// strip's background, and the two colour functions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/skin/ownerdrawntest.h"
#include "pelloran/controls/mytabcontrol.h"

using namespace ownerdrawn;

namespace {

// Client size of the parent. The tab control inside it takes 350 x 190, the surface size used when
// the whole strip is captured.
const int kWidth = 360, kHeight = 200;

// Records what the paint asks to draw (and draws it).
class RecordingTab : public MyTabControl {
public:
    std::vector<std::pair<int, UINT>> m_drawn;  // (item id, state)
    // Notes the call before drawing, so the list holds the order in which the paint asked for
    // tabs.
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        m_drawn.push_back({(int)dis->itemID, dis->itemState});
        // Qualified, since a plain call would come back to this override and never end.
        MyTabControl::DrawItem(dis);
    }
};

// Holds a tab control without tabs on an open parent. Tests add tabs themselves, which lets one of
// them check the empty strip first.
class MyTabControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.Open(kWidth, kHeight));
        m_tab.reset(new RecordingTab);
        ASSERT_TRUE(m_tab->Create(WS_CHILD | WS_VISIBLE | TCS_FIXEDWIDTH, CRect(5, 5, 355, 195), &m_parent, 279));
        // The same stock font is selected into the surface in DrawTab, so captions there are drawn
        // in the control's own font.
        m_tab->SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        // DrawTab uses the same 80 x 24 for its rectangle.
        m_tab->SetItemSize(CSize(80, 24));
        PumpPending();
    }
    void TearDown() override
    {
        m_tab.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    void AddThree()
    {
        m_tab->InsertItem(0, "主页面");
        m_tab->InsertItem(1, "显示");
        m_tab->InsertItem(2, "参数");
    }
    // Draws one tab into a surface as the paint does.
    void DrawTab(Dib& dib, int index)
    {
        // itemState stays 0 even when the tab is the selected one. Selected colours in such a
        // drawing therefore come from the control's own current selection, not from ODS_SELECTED.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_TAB;
        dis.itemID = (UINT)index;
        dis.hDC = dib.dc();
        dis.rcItem = {0, 0, 80, 24};
        // A new memory DC holds the system font, so the caller has to select the right one. The
        // old font is put back afterwards.
        HGDIOBJ old = ::SelectObject(dib.dc(), ::GetStockObject(DEFAULT_GUI_FONT));
        // Skips the recording override, so direct drawings do not mix with the paint order in
        // m_drawn.
        m_tab->MyTabControl::DrawItem(&dis);
        ::SelectObject(dib.dc(), old);
    }
    std::vector<std::pair<int, UINT>> PaintOrder()
    {
        // Earlier paints have left entries here. RDW_UPDATENOW in the next call paints before it
        // returns, so the list is complete when it is handed back.
        m_tab->m_drawn.clear();
        ::RedrawWindow(m_tab->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return m_tab->m_drawn;
    }

    CParent m_parent;
    std::unique_ptr<RecordingTab> m_tab;
};

TEST_F(MyTabControlTest, CreatedAndAttachedTabsAreOwnerDrawnFixed)
{
    // This style is a single bit, so testing it is enough, unlike the button type, which needs a
    // mask and a comparison.
    EXPECT_TRUE(m_tab->GetStyle() & TCS_OWNERDRAWFIXED);
    HWND plain = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD, 0, 0, 100, 40, m_parent.m_hWnd, (HMENU)280, NULL, NULL);
    MyTabControl bound;
    // The plain control was made without the style, so attaching has to add it.
    ASSERT_TRUE(bound.SubclassWindow(plain));
    EXPECT_TRUE(bound.GetStyle() & TCS_OWNERDRAWFIXED);
}

TEST_F(MyTabControlTest, TabsAreInsertedSelectedAndPlacedSideBySide)
{
    AddThree();
    EXPECT_EQ(3, m_tab->GetItemCount());
    // The first tab inserted becomes the selected one without a call to SetCurSel.
    EXPECT_EQ(0, m_tab->GetCurSel());
    // SetCurSel returns the previous selection, here 0. For an index outside 0 to 2 it returns -1
    // and the selection stays.
    EXPECT_EQ(0, m_tab->SetCurSel(2));
    EXPECT_EQ(2, m_tab->GetCurSel());
    EXPECT_EQ(-1, m_tab->SetCurSel(7));  // not a tab: refused
    EXPECT_EQ(2, m_tab->GetCurSel());
    CRect r[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_tab->GetItemRect(i, &r[i]));
    EXPECT_EQ(r[0].Width(), r[1].Width());
    EXPECT_EQ(r[1].Width(), r[2].Width());
    // Neighbours may overlap by up to 2 pixels.
    EXPECT_LE(r[0].right, r[1].left + 2);
    EXPECT_LT(r[1].left, r[2].left);
    EXPECT_EQ(r[0].top, r[2].top);
    // The page area below the tabs, as the device window places its pages.
    CRect page;
    m_tab->GetClientRect(&page);
    // FALSE turns the control's rectangle into the page area; TRUE would calculate the other way.
    m_tab->AdjustRect(FALSE, &page);
    EXPECT_GE(page.top, r[0].bottom);
}

TEST_F(MyTabControlTest, SelectedTabIsDrawnLastOthersFromTheEnd)
{
    EXPECT_TRUE(PaintOrder().empty());  // no tabs: nothing drawn
    AddThree();
    m_tab->SetCurSel(1);
    // With tab 1 selected, the pass from the end takes 2, skips 1 and takes 0. Tab 1 follows with
    // its state set, so it covers its neighbours where they overlap.
    const std::vector<std::pair<int, UINT>> expected = {{2, 0}, {0, 0}, {1, ODS_SELECTED}};
    EXPECT_EQ(expected, PaintOrder());
}

TEST_F(MyTabControlTest, WithoutSelectionOnlyTheTabsAreDrawn)
{
    AddThree();
    m_tab->SetCurSel(-1);
    // Confirms that the control accepted having no selection; otherwise the expected order below
    // would not apply.
    ASSERT_EQ(-1, m_tab->GetCurSel());
    // Three entries and no fourth: the final step for the selected tab must not run with index -1.
    const std::vector<std::pair<int, UINT>> expected = {{2, 0}, {1, 0}, {0, 0}};
    EXPECT_EQ(expected, PaintOrder());
}

TEST_F(MyTabControlTest, TabColoursAndCaptionFollowTheSelection)
{
    AddThree();
    // Tab 0 is drawn twice, first while tab 1 is selected and then selected itself. Caption and
    // rectangle are the same, so differences come from the selection alone.
    m_tab->SetCurSel(1);
    Dib normal(80, 24, RGB(0, 0, 0)), selected(80, 24, RGB(0, 0, 0));
    DrawTab(normal, 0);
    m_tab->SetCurSel(0);
    DrawTab(selected, 0);

    // A corner pixel, clear of the centred caption.
    EXPECT_EQ(MyTabControl::kBackColour, normal.Pixel(1, 1));
    EXPECT_EQ(MyTabControl::kSelectedBackColour, selected.Pixel(1, 1));
    const CRect all(0, 0, 80, 24);
    ASSERT_FALSE(Find(normal, all, MyTabControl::kTextColour, 60).IsRectEmpty());
    ASSERT_FALSE(Find(selected, all, MyTabControl::kSelectedTextColour, 90).IsRectEmpty());
    EXPECT_TRUE(Find(selected, all, MyTabControl::kTextColour, 60).IsRectEmpty());
    // The caption is measured as whatever differs from the background, because the two drawings
    // use different text colours.
    const CRect white = FindNot(normal, all, MyTabControl::kBackColour, 8);
    const CRect blue = FindNot(selected, all, MyTabControl::kSelectedBackColour, 8);
    // Centred, and one pixel lower when selected.
    EXPECT_LE(abs(white.CenterPoint().x - 40), 2);
    EXPECT_EQ(white.left, blue.left);
    // If the unselected caption's top row is 6, the selected one's must be 7, while the left side
    // stays put.
    EXPECT_EQ(white.top + 1, blue.top);
}

TEST_F(MyTabControlTest, LongCaptionsAreCutWithAnEllipsis)
{
    // Nothing is drawn here; the surface only supplies a DC for measuring text.
    Dib dib(10, 10, RGB(0, 0, 0));
    HGDIOBJ old = ::SelectObject(dib.dc(), ::GetStockObject(DEFAULT_GUI_FONT));
    CDC* dc = CDC::FromHandle(dib.dc());
    const int width = 74;
    struct Case {
        const char* caption;
    } cases[] = {{"短"}, {"主页面"}, {"单体电压与温度显示页面"}, {"Parameter settings of the pack"}, {""}};
    for (const Case& c : cases) {
        const CString shown = MyTabControl::FitCaption(dc, c.caption, width);
        // Which captions fit depends on the font, so each is measured instead of being marked in
        // the table. One that fits, including the empty one, must come back unchanged.
        if (dc->GetTextExtent(c.caption, (int)strlen(c.caption)).cx <= width) {
            EXPECT_STREQ(c.caption, (LPCSTR)shown);
            continue;
        }
        ASSERT_GE(shown.GetLength(), 3) << c.caption;
        EXPECT_STREQ("...", (LPCSTR)shown.Right(3)) << c.caption;
        // What is left without the three dots must be a non-empty beginning of the original
        // caption.
        const CString kept = shown.Left(shown.GetLength() - 3);
        EXPECT_EQ(0, strncmp(c.caption, kept, kept.GetLength())) << c.caption;
        EXPECT_LE(dc->GetTextExtent(shown).cx, width) << c.caption;
        EXPECT_GT(kept.GetLength(), 0) << c.caption;
    }
    // Double-byte characters are never split.
    const CString chinese = MyTabControl::FitCaption(dc, "单体电压与温度显示页面", width);
    // Each of these characters takes two bytes, so the kept part has an even length. Three
    // characters and the dots make 9 bytes, and 9 - 3 = 6; an odd rest would mean half a
    // character.
    EXPECT_EQ(0, (chinese.GetLength() - 3) % 2);
    // Not even the ellipsis fits: the ellipsis alone.
    EXPECT_STREQ("...", (LPCSTR)MyTabControl::FitCaption(dc, "主页面", 2));
    ::SelectObject(dib.dc(), old);
}

TEST_F(MyTabControlTest, StripAroundTheTabsHasTheBackgroundColour)
{
    AddThree();
    m_tab->SetCurSel(0);
    // As large as the control's window: 355 - 5 by 195 - 5.
    Dib dib(350, 190, RGB(0, 0, 0));
    Capture(m_tab->m_hWnd, dib, 350, 190);
    CRect last;
    m_tab->GetItemRect(2, &last);
    CRect first;
    m_tab->GetItemRect(0, &first);
    // Twenty pixels past the last tab the strip is empty. Three tabs of 80 put this point near x =
    // 260 of 350.
    EXPECT_EQ(MyTabControl::kBackColour, dib.Pixel(last.right + 20, last.CenterPoint().y)) << Hex(dib.Pixel(last.right + 20, last.CenterPoint().y));
    // Near the lower left corner of a tab, where the centred caption does not reach.
    EXPECT_EQ(MyTabControl::kSelectedBackColour, dib.Pixel(first.left + 2, first.bottom - 2));
    CRect second;
    m_tab->GetItemRect(1, &second);
    EXPECT_EQ(MyTabControl::kBackColour, dib.Pixel(second.left + 2, second.bottom - 2));
}

TEST(TabColours, DarkenAndLightenScaleEachComponent)
{
    // Products are cut to whole numbers and limited to 0 to 255: 255 * 0.75 = 191.25 gives 191,
    // and 192 * 1.5 = 288 gives 255. Darkening by more than 1 and lightening by less than 1 return
    // the colour unchanged, while darkening by -1 gives black.
    struct Case {
        COLORREF in;
        double factor;
        COLORREF dark, light;
    } cases[] = {
        {RGB(255, 128, 192), 0.75, RGB(191, 96, 144), RGB(255, 128, 192)},
        {RGB(255, 128, 192), 1.5, RGB(255, 128, 192), RGB(255, 192, 255)},
        {RGB(100, 50, 10), -1.0, RGB(0, 0, 0), RGB(100, 50, 10)},
        {RGB(100, 50, 10), 2.0, RGB(100, 50, 10), RGB(200, 100, 20)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.dark, DarkenColor(c.in, c.factor)) << c.factor;
        EXPECT_EQ(c.light, LightenColor(c.in, c.factor)) << c.factor;
    }
}

}  // namespace
