// The coloured report list and its gradient header, on real list views: styles and header binding,
// columns with titles and alignments, per-column and per-cell colours (look-up rules and the pixels drawn),
// selected rows, row height, the header's height factor, gradient, separators and titles.
#include <gtest/gtest.h>

#include <memory>

#include "tests/skin/ownerdrawntest.h"
#include "pelloran/controls/listctrlcl.h"

using namespace ownerdrawn;

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0),
               kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
const int kWidth = 360, kHeight = 260;

class ListCtrlClTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.Open(kWidth, kHeight));
        m_list.reset(new CListCtrlCl);
        ASSERT_TRUE(m_list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 5, 345, 245), &m_parent, 300));
        m_list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
        PumpPending();
    }
    void TearDown() override
    {
        m_list.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    // Three centred columns of 100 pixels and three rows of short texts, in a font large enough for the
    // text colours to show unblended.
    void Fill()
    {
        L().SetFontHW(22, 0);
        for (int c = 0; c < 3; ++c)
            L().InsertColumn(c, "列", LVCFMT_CENTER, 100);
        for (int r = 0; r < 3; ++r) {
            L().InsertItem(r, "HI");
            L().SetItemText(r, 1, "HI");
            L().SetItemText(r, 2, "HI");
        }
    }
    CListCtrlCl& L() { return *m_list; }
    CRect Cell(int row, int column)
    {
        CRect r;
        L().GetSubItemRect(row, column, LVIR_LABEL, &r);
        return r;
    }
    // The list's pixels, repainted.
    void Shot(Dib& dib) { Capture(L().m_hWnd, dib, 340, 240); }
    CHeaderCtrlCl& H() { return L().GetHeader(); }

    CParent m_parent;
    std::unique_ptr<CListCtrlCl> m_list;
};

TEST_F(ListCtrlClTest, CreatedListIsOwnerDrawnReportWithItsHeaderAttached)
{
    const DWORD style = L().GetStyle();
    EXPECT_TRUE(style & LVS_OWNERDRAWFIXED);
    EXPECT_EQ((DWORD)LVS_REPORT, style & LVS_TYPEMASK);
    ASSERT_NE((HWND)NULL, H().m_hWnd);
    EXPECT_EQ(L().GetHeaderWnd(), H().m_hWnd);
    EXPECT_EQ(&H(), CWnd::FromHandlePermanent(L().GetHeaderWnd()));
}

TEST_F(ListCtrlClTest, AttachedTemplateListGetsTheStylesAndTheHeader)
{
    // A list view of a dialog template, made as a plain icon view.
    HWND plain = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_ICON, 0, 0, 200, 100,
                                   m_parent.m_hWnd, (HMENU)301, NULL, NULL);
    ASSERT_NE((HWND)NULL, plain);
    CListCtrlCl bound;
    ASSERT_TRUE(bound.SubclassWindow(plain));
    EXPECT_TRUE(bound.GetStyle() & LVS_OWNERDRAWFIXED);
    EXPECT_EQ((DWORD)LVS_REPORT, bound.GetStyle() & LVS_TYPEMASK);
    EXPECT_EQ(bound.GetHeaderWnd(), bound.GetHeader().m_hWnd);
    EXPECT_EQ(1, bound.InsertColumn(1, "x", LVCFMT_LEFT, 50) + 1);
}

TEST_F(ListCtrlClTest, ColumnsAppendTitlesAndAlignmentsInCallOrder)
{
    struct Case {
        int index;
        const char* title;
        int format;
        char align;
    } cases[] = {
        {0, "名称", LVCFMT_LEFT, '0'},
        {1, "数值", LVCFMT_RIGHT, '2'},
        {0, "序号", LVCFMT_CENTER, '1'},  // inserted in front, appended last
        {3, "图", LVCFMT_CENTER | LVCFMT_IMAGE, '1'},
    };
    for (const Case& c : cases)
        EXPECT_GE(L().InsertColumn(c.index, c.title, c.format, 60), 0) << c.title;
    ASSERT_EQ(4u, H().titles.size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(cases[i].title, (LPCSTR)H().titles[i]);
        EXPECT_EQ(cases[i].align, H().alignments[(int)i]);
    }
}

TEST_F(ListCtrlClTest, FailedColumnInsertLeavesTitlesInStep)
{
    CListCtrlCl unmade;  // no window: nothing is inserted
    EXPECT_EQ(-1, unmade.InsertColumn(0, "x", LVCFMT_LEFT, 50));
    EXPECT_TRUE(unmade.GetHeader().titles.empty());
    EXPECT_EQ(0, unmade.GetHeader().alignments.GetLength());
}

TEST_F(ListCtrlClTest, ColourLookUpFollowsCellThenColumnThenDefault)
{
    Fill();
    const COLORREF back = (COLORREF)::SendMessageA(L().m_hWnd, LVM_GETBKCOLOR, 0, 0);
    // No records: the list's background and black text.
    EXPECT_EQ(back, L().CellBackColour(1, 1, false));
    EXPECT_EQ(kBlack, L().CellTextColour(1, 1));

    L().SetColumnBkColor(1, kYellow);
    L().SetItemBkColor(2, 5, kRed);  // column 2 of row 5
    L().SetItemBkColor(1, 0, kGreen);
    L().SetItemBkColor(1, 0, kBlue);  // a second colour for the same cell: the first stays
    L().SetRowTextColor(0, kBlue);    // column 0, every row
    L().SetItemTextColor(0, 2, kRed);
    L().SetDefaultTextColor(kGreen);

    struct Case {
        int row, column;
        bool selected;
        COLORREF back, text;
    } cases[] = {
        {0, 1, false, kGreen, kGreen},   // cell beats column; first record wins
        {1, 1, false, kYellow, kGreen},  // column colour
        {5, 2, false, kRed, kGreen},     // SetItemBkColor(2, 5): column 2, row 5
        {2, 5, false, back, kGreen},     // ... not column 5 of row 2
        {0, 0, false, back, kBlue},      // column text colour in every row
        {1, 0, false, back, kBlue},
        {2, 0, false, back, kRed},       // cell text colour beats the column's
        {0, 1, true, CListCtrlCl::kSelectedBackColour, kGreen},  // selected: gray, text colours kept
        {2, 0, true, CListCtrlCl::kSelectedBackColour, kRed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.back, L().CellBackColour(c.row, c.column, c.selected)) << c.row << "," << c.column;
        EXPECT_EQ(c.text, L().CellTextColour(c.row, c.column)) << c.row << "," << c.column;
    }

    L().ClearItemBkColors();
    EXPECT_EQ(0u, L().GetItemBkColorCount());
    EXPECT_EQ(kYellow, L().CellBackColour(0, 1, false));  // the column colour remains
    L().SetItemBkColor(1, 0, kBlue);
    EXPECT_EQ(kBlue, L().CellBackColour(0, 1, false));
}

TEST_F(ListCtrlClTest, CellsArePaintedWithTheirColoursAndSelectedRowsGray)
{
    Fill();
    L().SetColumnBkColor(2, kYellow);
    L().SetItemBkColor(1, 2, kGreen);  // column 1 of row 2
    L().SetItemBkColor(2, 1, kRed);    // on the row that gets selected: not shown
    L().SetItemTextColor(1, 2, kBlue);
    L().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Dib dib(340, 240, kBlack);
    Shot(dib);

    struct Case {
        int row, column;
        COLORREF back;
    } cases[] = {
        {0, 0, kWhite}, {0, 1, kWhite}, {0, 2, kYellow}, {2, 1, kGreen},
        {1, 0, CListCtrlCl::kSelectedBackColour}, {1, 1, CListCtrlCl::kSelectedBackColour},
        {1, 2, CListCtrlCl::kSelectedBackColour},
    };
    for (const Case& c : cases) {
        const CRect r = Cell(c.row, c.column);
        EXPECT_TRUE(Near(c.back, dib.Pixel(r.left + 4, r.CenterPoint().y)))
            << c.row << "," << c.column << ": " << Hex(dib.Pixel(r.left + 4, r.CenterPoint().y));
    }
    // Text colours: blue in the coloured cell, black (the default) elsewhere.
    EXPECT_FALSE(Find(dib, Cell(2, 1), kBlue, 60).IsRectEmpty());
    EXPECT_TRUE(Find(dib, Cell(2, 1), kBlack, 60).IsRectEmpty());
    EXPECT_FALSE(Find(dib, Cell(0, 1), kBlack, 60).IsRectEmpty());
}

TEST_F(ListCtrlClTest, CellTextsFollowTheirColumnsAlignment)
{
    L().SetFontHW(22, 0);
    L().InsertColumn(0, "左", LVCFMT_LEFT, 110);
    L().InsertColumn(1, "中", LVCFMT_CENTER, 110);
    L().InsertColumn(2, "右", LVCFMT_RIGHT, 110);
    L().InsertItem(0, "HI");
    L().SetItemText(0, 1, "HI");
    L().SetItemText(0, 2, "HI");
    Dib dib(340, 240, kWhite);
    Shot(dib);
    const CRect left = Find(dib, Cell(0, 0), kBlack, 80);
    const CRect centre = Find(dib, Cell(0, 1), kBlack, 80);
    const CRect right = Find(dib, Cell(0, 2), kBlack, 80);
    ASSERT_FALSE(left.IsRectEmpty());
    ASSERT_FALSE(centre.IsRectEmpty());
    ASSERT_FALSE(right.IsRectEmpty());
    EXPECT_LT(left.left - Cell(0, 0).left, 6);
    EXPECT_LT(abs(centre.CenterPoint().x - Cell(0, 1).CenterPoint().x), 4);
    EXPECT_LT(Cell(0, 2).right - right.right, 6);
}

TEST_F(ListCtrlClTest, RowHeightIsForcedAndZeroLeavesTheSystemHeight)
{
    Fill();
    CRect before;
    L().GetItemRect(0, &before, LVIR_BOUNDS);
    L().SetRowHeight(0);
    CRect same;
    L().GetItemRect(0, &same, LVIR_BOUNDS);
    EXPECT_EQ(before.Height(), same.Height());
    L().SetRowHeight(23);
    EXPECT_EQ(23, L().GetRowHeight());
    CRect forced;
    L().GetItemRect(1, &forced, LVIR_BOUNDS);
    EXPECT_EQ(23, forced.Height());
}

TEST_F(ListCtrlClTest, HeaderHeightIsTheProposedHeightTimesTheFactor)
{
    Fill();
    auto layoutHeight = [&] {
        RECT area = {0, 0, 300, 200};
        WINDOWPOS pos = {};
        HDLAYOUT layout = {&area, &pos};
        ::SendMessageA(H().m_hWnd, HDM_LAYOUT, 0, (LPARAM)&layout);
        EXPECT_EQ(pos.cy, area.top);
        return pos.cy;
    };
    const int proposed = layoutHeight();
    ASSERT_GT(proposed, 0);
    for (float factor : {1.5f, 2.0f, 0.5f}) {
        L().SetHeaderHeight(factor);
        EXPECT_EQ((int)(proposed * factor), layoutHeight()) << factor;
    }
    // The list lays its header out with it when its size changes.
    L().SetHeaderHeight(1.5f);
    L().SetWindowPos(NULL, 0, 0, 330, 230, SWP_NOMOVE | SWP_NOZORDER);
    CRect shown;
    H().GetWindowRect(&shown);
    EXPECT_EQ((int)(proposed * 1.5f), shown.Height());
}

TEST(HeaderCtrlClGradient, ComponentsDropByTheStepAndStopAtZero)
{
    struct Case {
        int r, g, b, step, line;
        COLORREF expected;
    } cases[] = {
        {255, 255, 255, 8, 0, RGB(255, 255, 255)},
        {255, 255, 255, 8, 22, RGB(79, 79, 79)},
        {171, 199, 235, 8, 1, RGB(163, 191, 227)},
        {10, 20, 30, 8, 3, RGB(0, 0, 6)},
        {10, 20, 30, 8, 40, RGB(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CHeaderCtrlCl::GradientColour(c.r, c.g, c.b, c.step, c.line)) << c.line;
}

TEST_F(ListCtrlClTest, HeaderPaintsGradientSeparatorsAndTitles)
{
    L().SetHeaderBkColor(255, 255, 255, 8);
    L().SetHeaderTextColor(kRed);
    L().SetHeaderFontHW(14, 0);
    L().InsertColumn(0, "左边", LVCFMT_LEFT, 100);
    L().InsertColumn(1, "右边", LVCFMT_RIGHT, 100);
    // A column the list's own InsertColumn did not see: its own text is shown.
    L().CListCtrl::InsertColumn(2, "自带", LVCFMT_CENTER, 80);
    CRect client;
    H().GetClientRect(&client);
    Dib dib(client.Width(), client.Height(), kBlack);
    Capture(H().m_hWnd, dib, client.Width(), client.Height());

    CRect items[3];
    for (int i = 0; i < 3; ++i)
        H().GetItemRect(i, &items[i]);
    // Gradient lines at a point left of any text, and right of the last item.
    for (int y = 0; y < client.Height(); ++y) {
        const COLORREF line = CHeaderCtrlCl::GradientColour(255, 255, 255, 8, y - items[0].top);
        EXPECT_TRUE(Near(line, dib.Pixel(items[1].left + 2, y))) << y << " " << Hex(dib.Pixel(items[1].left + 2, y));
        EXPECT_TRUE(Near(line, dib.Pixel(items[2].right + 10, y))) << y;
    }
    // Separator 15 darker than the base at the left edge of an item.
    EXPECT_TRUE(Near(RGB(240, 240, 240), dib.Pixel(items[1].left, 2)));
    // Titles: left one 3 pixels in from the left, right one ending 3 pixels in from the right.
    const CRect left = Find(dib, items[0], kRed, 60);
    const CRect right = Find(dib, items[1], kRed, 60);
    ASSERT_FALSE(left.IsRectEmpty());
    ASSERT_FALSE(right.IsRectEmpty());
    EXPECT_GE(left.left, items[0].left + 3);
    EXPECT_LT(left.left, items[0].left + 8);
    EXPECT_LE(right.right, items[1].right - 3);
    EXPECT_LT(items[1].right - right.right, right.left - items[1].left);
    EXPECT_FALSE(Find(dib, items[2], kRed, 60).IsRectEmpty());
}

}  // namespace
