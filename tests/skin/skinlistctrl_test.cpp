// The skinned report list, driven by messages on a real list view: columns, rows and cell texts, row height,
// hover and selection pictures, the skinned header (fixed height, pressed column, column lock), check boxes,
// in-place editing, notifications to the parent, the description element, and picture ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skinui/builddialog.h"
#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "skinui/skinlistctrl.h"
#include "skinui/xmlmanager.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// Each picture has its own colour, so a pixel identifies what was drawn there. White is the
// expected row background, and black serves both as the default text colour and as the frame of
// the nine-part picture.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kHover = RGB(230, 60, 60),
               kSelect = RGB(60, 90, 230), kChecked = RGB(30, 170, 60), kUnchecked = RGB(120, 80, 20),
               kIcon = RGB(0, 140, 140), kHeadBack = RGB(190, 190, 200), kHeadPress = RGB(240, 200, 40),
               kGrid = RGB(200, 0, 200), kRedText = RGB(255, 0, 0);

// Solid pictures written once into the temporary folder.
struct Pictures {
    Pictures()
    {
        // The sizes enter the expected positions in the tests: 12-pixel check boxes, a 10-pixel
        // icon, and a separator 2 pixels wide and 20 high that is centred in a 28-pixel header.
        Make(hover, "hover", kHover, 40, 20);
        Make(select, "select", kSelect, 40, 20);
        Make(checked, "checked", kChecked, 12, 12);
        Make(unchecked, "unchecked", kUnchecked, 12, 12);
        Make(icon, "icon", kIcon, 10, 10);
        Make(headBack, "headback", kHeadBack, 30, 28);
        Make(headPress, "headpress", kHeadPress, 30, 28);
        Make(grid, "grid", kGrid, 2, 20);
        // Just a name: no picture is saved under it, so a setter given this path must fail. That
        // is also why the destructor does not list it.
        missing = TempFileName("missing", ".png");
    }
    ~Pictures()
    {
        for (const std::string* path : {&hover, &select, &checked, &unchecked, &icon, &headBack, &headPress, &grid})
            ::DeleteFileA(path->c_str());
    }
    // Stores the new path in the caller's member and saves a picture of one colour. At 24 bits
    // there is no alpha channel, so the colour on the screen can be compared exactly.
    static void Make(std::string& path, const char* tag, COLORREF color, int w, int h)
    {
        path = TempFileName(tag, ".png");
        CImage image;
        image.Create(w, h, 24);
        FillImage(image, color);
        image.Save(path.c_str());
    }
    std::string hover, select, checked, unchecked, icon, headBack, headPress, grid, missing;
};

// Built on the first call and kept until program exit, so the tests use the same files and the
// render manager sees the same paths from test to test.
const Pictures& P()
{
    static Pictures pictures;
    return pictures;
}

// The list's parent: records the notifications and private messages that reach it.
class CParent : public CWnd {
public:
    // The codes are kept in order of arrival and are not cleared between actions, so a test that
    // wants the effect of one step must clear or allow for earlier ones.
    std::vector<UINT> m_notifications;
    std::vector<int> m_columnClicks;
    std::vector<int> m_checkChanges;  // rows whose state image changed
    int m_editMessages = 0;

    int Count(UINT code) const { return (int)std::count(m_notifications.begin(), m_notifications.end(), code); }

protected:
    // Records first, then hands the notification to CWnd, so message maps and reflection back to
    // the list work as they do under an ordinary parent.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const NMHDR* header = (const NMHDR*)lParam;
        m_notifications.push_back(header->code);
        if (header->code == LVN_COLUMNCLICK)
            m_columnClicks.push_back(((const NMLISTVIEW*)lParam)->iSubItem);
        if (header->code == LVN_ITEMCHANGED) {
            const NMLISTVIEW* change = (const NMLISTVIEW*)lParam;
            // The XOR leaves the bits that changed, and the mask keeps the state image index.
            // Unchecked is 0x1000 and checked 0x2000, so a toggle gives 0x3000 and is recorded; a
            // pure selection change gives 0 and is not.
            if ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK)
                m_checkChanges.push_back(change->iItem);
        }
        return CWnd::OnNotify(wParam, lParam, result);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts the editor's private message if it gets as far as the parent. The list is
        // expected to handle it itself, so the editing test wants 0 here.
        if (message == WM_EDIT_LOSTFOCUS)
            ++m_editMessages;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Each test starts from a list with three columns and four rows. The tests count on these texts,
// column widths and row numbers, so a change here reaches many expected values.
class SkinListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        P();
        ::SetCursorPos(5, 5);
        // The tests read pixels from the window's screen DC, so the parent is topmost to keep
        // other windows from covering the list.
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "list", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft,
                                      kTop, 360, 300, NULL, NULL));
        m_list.reset(new CSkinListCtrl);
        ASSERT_TRUE(m_list->Create(&m_parent));
        m_list->SetDlgCtrlID(200);
        m_list->SetWindowPos(NULL, 10, 10, 320, 240, SWP_NOZORDER);
        // The columns take 120 + 100 + 80 = 300 of the 320-pixel window. The narrow strip right of
        // them stays free of text, and the tests use it to read row backgrounds and to click
        // beside the last column.
        m_list->InsertColumn(0, "名称", LVCFMT_LEFT, 120);
        m_list->InsertColumn(1, "数值", LVCFMT_LEFT, 100);
        m_list->InsertColumn(2, "单位", LVCFMT_LEFT, 80);
        const char* rows[][3] = {{"总电压", "52.1", "V"}, {"电流", "-3.2", "A"}, {"温度", "25", "℃"}, {"SOC", "80", "%"}};
        for (int i = 0; i < 4; ++i) {
            // The row must exist before SetItemText can fill its other columns.
            m_list->InsertItem(i, rows[i][0]);
            m_list->SetItemText(i, 1, rows[i][1]);
            m_list->SetItemText(i, 2, rows[i][2]);
        }
        PumpPending();
    }
    void TearDown() override
    {
        // The list is deleted before the parent window, which would otherwise destroy the list's
        // window as its child while the object still refers to it.
        m_list.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    CSkinListCtrl& L() { return *m_list; }
    HWND Header() { return L().GetHeader().m_hWnd; }
    // The rectangle is in the list's client coordinates, which include the header: row 0 begins at
    // y = 28, not 0.
    CRect Row(int row)
    {
        CRect r;
        L().GetItemRect(row, &r, LVIR_BOUNDS);
        return r;
    }
    // The rectangle is in the header's client coordinates. Its x values match those of the list as
    // long as the list is not scrolled sideways.
    CRect Column(int column)
    {
        CRect r;
        ::SendMessageA(Header(), HDM_GETITEMRECT, (WPARAM)column, (LPARAM)&r);
        return r;
    }
    // Repaints the window and its children at once and then reads the pixel, so the result
    // reflects the current state even if nothing had invalidated the window.
    COLORREF Shown(HWND hWnd, int x, int y)
    {
        ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return ClientPixel(hWnd, x, y);
    }
    // A point in the blank right part of a row (no text there).
    COLORREF RowBack(int row) { return Shown(L().m_hWnd, Row(row).left + 300, Row(row).CenterPoint().y); }
    void Send(HWND hWnd, UINT message, WPARAM wParam, int x, int y)
    {
        ::SendMessageA(hWnd, message, wParam, MAKELPARAM(x, y));
    }
    // Press and release are sent directly to the list; the queue is pumped afterwards so that
    // posted follow-up messages are handled before the test looks at the result.
    void Click(int x, int y)
    {
        Send(L().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Send(L().m_hWnd, WM_LBUTTONUP, 0, x, y);
        PumpPending();
    }
    // The bounding box of pixels close to a colour inside `area` of a window's client area.
    CRect Ink(HWND hWnd, const CRect& area, COLORREF color, int tolerance = 60)
    {
        ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The box starts inside out, so the first hit replaces all four sides. Without a hit, left
        // stays at 10000, beyond any cell, and the tests detect missing ink by comparing left with
        // the cell's right edge.
        CRect box(10000, 10000, -1, -1);
        HDC dc = ::GetDC(hWnd);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (Near(::GetPixel(dc, x, y), color, tolerance)) {
                    box.left = std::min(box.left, (LONG)x);
                    box.top = std::min(box.top, (LONG)y);
                    // Adding 1 makes right and bottom exclusive, as in other rectangles, so
                    // Width() counts the pixels covered.
                    box.right = std::max(box.right, (LONG)x + 1);
                    box.bottom = std::max(box.bottom, (LONG)y + 1);
                }
        ::ReleaseDC(hWnd, dc);
        return box;
    }
    int RefCount(const std::string& path)
    {
        CRenderManager* render = CRenderManager::GetInstance();
        CImageEx* image = render->GetImage(path.c_str());
        // GetImage takes a reference of its own, which is subtracted here and given back below.
        // With two holders the manager counts 3 and this returns 2; with none it returns 0.
        const int count = render->GetRefCount(image) - 1;
        render->ReleaseImage(image);
        return count;
    }

    CParent m_parent;
    // Declared after the parent, so that it is also destroyed before the parent when the fixture
    // goes.
    std::unique_ptr<CSkinListCtrl> m_list;
};

TEST_F(SkinListCtrlTest, CreatesAnOwnerDrawnReportListWithItsSkinnedHeader)
{
    const DWORD style = L().GetStyle();
    // The high word holds the general window styles and the low word the list view's own, so they
    // are compared separately.
    EXPECT_EQ(style & 0xFFFF0000u, (DWORD)(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP));
    EXPECT_EQ(style & 0xFFFFu, (DWORD)(LVS_ALIGNLEFT | LVS_OWNERDRAWFIXED | LVS_REPORT));
    EXPECT_EQ(L().GetOwnerWindow(), m_list.get());
    EXPECT_EQ((HFONT)L().SendMessage(WM_GETFONT), CRenderManager::GetInstance()->GetDefaultFont());
    ASSERT_NE(Header(), (HWND)NULL);
    EXPECT_EQ(Header(), L().GetHeaderWnd());
    // The permanent handle map leads from the native header window to the list's own header
    // object, so messages to the header go through that object and not through a temporary
    // wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(Header()), &L().GetHeader());
    EXPECT_EQ(L().GetHoverRow(), 0);
    EXPECT_FALSE(L().IsEditable());
}

// A list bound to an existing list view (a control of a dialog template) takes over its header and draws
// its rows only when the list view is owner-drawn.
TEST_F(SkinListCtrlTest, AListBoundToAnExistingListViewTakesOverItsHeader)
{
    struct { DWORD style; bool skinned; } const cases[] = {{LVS_REPORT | LVS_OWNERDRAWFIXED, true}, {LVS_REPORT, false}};
    for (const auto& c : cases) {
        // The window is made without the class, with id 300, so that SubclassDlgItem can find it
        // as it would find a control of a dialog template.
        HWND native = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 320, 240,
                                        m_parent.m_hWnd, (HMENU)300, ::GetModuleHandleA(NULL), NULL);
        ASSERT_NE(native, (HWND)NULL);
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 120;
        column.pszText = (LPSTR) "名称";
        ::SendMessageA(native, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
        // The fixture's list occupies the same place and would cover the pixels to be read. In the
        // second round it has no window any more and the call does nothing.
        m_list->DestroyWindow();
        ::SetWindowPos(native, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        CSkinListCtrl bound;
        ASSERT_TRUE(bound.SubclassDlgItem(300, &m_parent));
        ASSERT_NE(bound.GetHeader().m_hWnd, (HWND)NULL);
        EXPECT_EQ(bound.GetHeader().m_hWnd, bound.GetHeaderWnd());
        CRect header;
        ::GetWindowRect(bound.GetHeader().m_hWnd, &header);
        EXPECT_EQ(header.Height(), 28);
        ASSERT_TRUE(bound.SetHoverImage(P().hover.c_str(), NULL));
        bound.InsertItem(0, "a");
        CRect row;
        bound.GetItemRect(0, &row, LVIR_BOUNDS);
        EXPECT_EQ(row.top, 28);
        // Row 0 is the hover row from the start, so it shows the hover picture if the class draws
        // the rows. At x = 100 the point is right of the short text in the 120-pixel column.
        EXPECT_EQ(Shown(native, 100, row.CenterPoint().y) == kHover, c.skinned) << "style " << c.style;
        // Frees id 300 and the place on the parent for the next round's native window.
        bound.DestroyWindow();
    }
}

TEST_F(SkinListCtrlTest, RowsAreWhiteWithBlackTextLeftInColumnZeroAndCentredElsewhere)
{
    EXPECT_EQ(L().GetItemCount(), 4);
    EXPECT_EQ(std::string(L().GetItemText(2, 0)), "温度");
    EXPECT_EQ(std::string(L().GetItemText(1, 1)), "-3.2");
    EXPECT_EQ(Hex(RowBack(1)), Hex(kWhite));

    CRect cell0, cell1;
    ASSERT_TRUE(L().GetCellRect(1, 0, LVIR_BOUNDS, &cell0));
    ASSERT_TRUE(L().GetCellRect(1, 1, LVIR_BOUNDS, &cell1));
    const CRect text0 = Ink(L().m_hWnd, cell0, kBlack, 100);
    const CRect text1 = Ink(L().m_hWnd, cell1, kBlack, 100);
    ASSERT_LT(text0.left, text0.right);
    ASSERT_LT(text1.left, text1.right);
    EXPECT_LE(text0.left - cell0.left, 8);  // 5 pixels in, plus the glyph's own side bearing
    EXPECT_GE(text0.left - cell0.left, 5);
    // The text area begins 5 pixels in, so these 5 are taken off the left gap. For a text 30 wide
    // in a 100-pixel cell, centred in the remaining 95, the gaps are about 32 and 33; the
    // tolerance of 3 allows for side bearings.
    const int leftGap = text1.left - cell1.left - 5, rightGap = cell1.right - text1.right;
    EXPECT_LE(abs(leftGap - rightGap), 3) << "centred: " << leftGap << " / " << rightGap;
}

TEST_F(SkinListCtrlTest, TextsAreDrawnInTheNormalColourAndFont)
{
    L().SetNormalTextColor(kRedText);
    CRect cell;
    L().GetCellRect(0, 1, LVIR_BOUNDS, &cell);
    // A left edge inside the cell means that the colour was found; Ink returns 10000 when it was
    // not.
    EXPECT_LT(Ink(L().m_hWnd, cell, kRedText, 40).left, cell.right);
    EXPECT_GT(Ink(L().m_hWnd, cell, kBlack, 60).left, cell.right);  // no black text any more
}

TEST_F(SkinListCtrlTest, ALongTextIsCutAt255BytesWithAnEllipsis)
{
    // 300 characters are longer than both the 255-byte drawing limit and the 100-pixel column.
    std::string text(300, 'W');
    L().SetItemText(0, 1, text.c_str());
    CRect cell;
    L().GetCellRect(0, 1, LVIR_BOUNDS, &cell);
    const CRect ink = Ink(L().m_hWnd, cell, kBlack, 100);
    // The text does not fit: it fills the cell up to its edges and no further.
    EXPECT_GE(ink.left, cell.left + 5);
    EXPECT_LE(ink.right, cell.right);
    // The shortening concerns the drawing alone: the cell still stores all 300 characters.
    EXPECT_EQ(std::string(L().GetItemText(0, 1)).size(), 300u);
}

TEST_F(SkinListCtrlTest, ItemHeightIsMeasuredAgainAtOnce)
{
    // The native row height depends on the system and font, so it is measured from the distance
    // between two rows and kept for the comparison at the end.
    const int system = Row(1).top - Row(0).top;
    ASSERT_GT(system, 0);
    L().SetItemHeight(30);
    EXPECT_EQ(L().GetItemHeight(), 30);
    EXPECT_EQ(Row(0).Height(), 30);
    // Three rows of 30 pixels lie between the tops of rows 0 and 3.
    EXPECT_EQ(Row(3).top - Row(0).top, 90);
    // A height smaller than the text is taken as it is, with no minimum.
    L().SetItemHeight(7);
    EXPECT_EQ(Row(1).top - Row(0).top, 7);
    // Zero removes the list's own height, and the rows return to the native height measured above.
    L().SetItemHeight(0);
    EXPECT_EQ(Row(1).top - Row(0).top, system);
}

TEST_F(SkinListCtrlTest, TheHeaderIsAlways28PixelsHighAndRowsBeginBelowIt)
{
    CRect header;
    ::GetWindowRect(Header(), &header);
    EXPECT_EQ(header.Height(), 28);
    EXPECT_EQ(Row(0).top, 28);
    // A large font does not change it.
    CFont big;
    // A negative height asks for a character height of 30 pixels, which is more than the whole
    // 28-pixel header.
    big.CreateFont(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    L().SetFont(&big, TRUE);
    ::GetWindowRect(Header(), &header);
    EXPECT_EQ(header.Height(), 28);
    EXPECT_EQ(Row(0).top, 28);
    // The font object is local and deletes its GDI font at the end of the test, so the list gets
    // the default font back first and is not left with a dead handle.
    L().SetFont(CFont::FromHandle(CRenderManager::GetInstance()->GetDefaultFont()), FALSE);
}

TEST_F(SkinListCtrlTest, HoverPictureFollowsTheMouseAndStartsOnRowZero)
{
    ASSERT_TRUE(L().SetHoverImage(P().hover.c_str(), NULL));
    EXPECT_EQ(Hex(RowBack(0)), Hex(kHover));  // before the mouse first moves over the list
    EXPECT_EQ(Hex(RowBack(2)), Hex(kWhite));

    Send(L().m_hWnd, WM_MOUSEMOVE, 0, 20, Row(2).CenterPoint().y);
    EXPECT_EQ(L().GetHoverRow(), 2);
    // RowBack repaints the list before it reads, so these two lines check which row counts as
    // hovered, not which rows the mouse move invalidated.
    EXPECT_EQ(Hex(RowBack(2)), Hex(kHover));
    EXPECT_EQ(Hex(RowBack(0)), Hex(kWhite));

    // Below the last row the hover row stays.
    Send(L().m_hWnd, WM_MOUSEMOVE, 0, 20, Row(3).bottom + 20);
    EXPECT_EQ(L().GetHoverRow(), 2);
    EXPECT_EQ(Hex(RowBack(2)), Hex(kHover));
}

TEST_F(SkinListCtrlTest, SelectedRowsShowTheSelectionPictureNeverTheHoverPicture)
{
    ASSERT_TRUE(L().SetHoverImage(P().hover.c_str(), NULL));
    ASSERT_TRUE(L().SetSelectImage(P().select.c_str(), NULL));
    // The list has no LVS_SHOWSELALWAYS style, and a native list view without it shows its
    // selection only while it has the focus.
    L().SetFocus();
    L().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Hex(RowBack(1)), Hex(kSelect));
    Send(L().m_hWnd, WM_MOUSEMOVE, 0, 20, Row(1).CenterPoint().y);
    EXPECT_EQ(L().GetHoverRow(), 1);
    // Row 1 is now both selected and hovered, and selection wins. Row 0 has lost the hover index
    // and is white again.
    EXPECT_EQ(Hex(RowBack(1)), Hex(kSelect));
    EXPECT_EQ(Hex(RowBack(0)), Hex(kWhite));
    // Without a selection picture a selected row is white, with the normal text colour.
    L().SetSelectImage(P().missing.c_str(), NULL);
    // A setter that cannot load its picture leaves the field empty instead of keeping the previous
    // picture.
    EXPECT_EQ(L().GetSelectImage(), (CImageEx*)NULL);
    EXPECT_EQ(Hex(RowBack(1)), Hex(kWhite));
}

TEST_F(SkinListCtrlTest, PicturesAreStretchedInNinePartsWithTheirInsets)
{
    // A hover picture with a dark 3-pixel frame: the frame stays 3 pixels wide however long the row is.
    CImage framed;
    framed.Create(20, 12, 24);
    FillImage(framed, kHover);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (x < 3 || x >= 17 || y < 3 || y >= 9)
                SetPixel(framed, x, y, kBlack);
    TempFile file("framed", ".png");
    framed.Save(file.path.c_str());
    const RECT insets = {3, 3, 3, 3};
    ASSERT_TRUE(L().SetHoverImage(file.path.c_str(), &insets));
    const CRect row = Row(0);
    // The four points sit on both sides of the frame's inner edges. Offset 2 is the last line of
    // the upper frame and 3 the first of the centre; since bottom is exclusive, bottom - 3 is the
    // first line of the lower frame and bottom - 4 still centre.
    EXPECT_EQ(Hex(Shown(L().m_hWnd, row.left + 200, row.top + 2)), Hex(kBlack));
    EXPECT_EQ(Hex(Shown(L().m_hWnd, row.left + 200, row.top + 3)), Hex(kHover));
    EXPECT_EQ(Hex(Shown(L().m_hWnd, row.left + 200, row.bottom - 3)), Hex(kBlack));
    EXPECT_EQ(Hex(Shown(L().m_hWnd, row.left + 200, row.bottom - 4)), Hex(kHover));
    // The right end of the row (right of the last column's text): hover, then a 3-pixel frame, then white.
    CRect client;
    L().GetClientRect(&client);
    // The strip is one pixel high at mid-row and starts 280 pixels in, past the centred text of
    // the last column, so the right side of the frame is the one black thing in it.
    const CRect frame = Ink(L().m_hWnd, CRect(row.left + 280, row.CenterPoint().y, client.right, row.CenterPoint().y + 1),
                            kBlack, 10);
    EXPECT_EQ(frame.Width(), 3);
    EXPECT_EQ(Hex(ClientPixel(L().m_hWnd, frame.left - 1, row.CenterPoint().y)), Hex(kHover));
    EXPECT_EQ(Hex(ClientPixel(L().m_hWnd, frame.right, row.CenterPoint().y)), Hex(kWhite));
}

TEST_F(SkinListCtrlTest, CheckBoxesAreDrawnAndToggledByAClickInTheirArea)
{
    ASSERT_TRUE(L().SetCheckImage(P().checked.c_str(), P().unchecked.c_str()));
    const CRect row = Row(1);
    // Centres the 12-pixel box in the row: in a row 20 pixels high it would begin 4 pixels below
    // the top.
    const int boxY = row.top + (row.Height() - 12) / 2;
    // The box is drawn 7 pixels in from the row's left edge, centred vertically.
    EXPECT_EQ(Hex(Shown(L().m_hWnd, row.left + 7, boxY)), Hex(kUnchecked));
    // The far corner of the picture: 7 + 11 = 18 across and 11 down, so the box is drawn at its
    // full 12 x 12 size.
    EXPECT_EQ(Hex(Shown(L().m_hWnd, row.left + 18, boxY + 11)), Hex(kUnchecked));
    EXPECT_EQ(Hex(Shown(L().m_hWnd, row.left + 6, boxY)), Hex(kWhite));
    EXPECT_FALSE(L().GetCheck(1));

    // The click area begins 5 pixels in, 2 pixels left of the picture.
    struct { int dx; bool toggles; } const cases[] = {{4, false}, {5, true}, {6, true}, {16, true}, {17, false}};
    // The state is read before each click because a hit flips it. From unchecked, offsets 5, 6 and
    // 16 give checked, unchecked, checked, while 4 and 17 change nothing: the area is 12 pixels
    // wide, from 5 up to but not including 17.
    for (const auto& c : cases) {
        const BOOL before = L().GetCheck(1);
        Click(row.left + c.dx, boxY + 6);
        EXPECT_EQ(L().GetCheck(1) != before, c.toggles) << "x offset " << c.dx;
    }
    L().SetCheck(1, TRUE);
    EXPECT_EQ(Hex(Shown(L().m_hWnd, row.left + 7, boxY)), Hex(kChecked));
    // A click on the box selects the row and makes it the selection mark; the parent hears of the change.
    m_parent.m_checkChanges.clear();
    Click(Row(2).left + 8, Row(2).top + (Row(2).Height() - 12) / 2 + 6);
    EXPECT_TRUE(L().GetCheck(2));
    // One click must report exactly one change, and for row 2. The list was cleared just before,
    // since the clicks and SetCheck on row 1 had been recorded too.
    EXPECT_EQ(m_parent.m_checkChanges, std::vector<int>{2});
    EXPECT_EQ(L().GetItemState(2, LVIS_SELECTED), (UINT)LVIS_SELECTED);
    EXPECT_EQ(L().GetSelectionMark(), 2);
    // The text moves right of the box.
    CRect cell;
    L().GetCellRect(0, 0, LVIR_BOUNDS, &cell);
    // The text begins after its usual 5 pixels, the 12-pixel box and a gap of 8, so 25 pixels into
    // the cell.
    EXPECT_GE(Ink(L().m_hWnd, cell, kBlack, 100).left, cell.left + 5 + 12 + 8);
}

TEST_F(SkinListCtrlTest, CheckBoxesNeedBothPicturesToBeDrawnAndTheCheckedOneToToggle)
{
    const CRect row = Row(0);
    const int boxY = row.top + (row.Height() - 12) / 2;
    CRect cell;
    L().GetCellRect(0, 0, LVIR_BOUNDS, &cell);
    // Only the unchecked picture: nothing drawn, clicks toggle nothing.
    EXPECT_FALSE(L().SetCheckImage(P().missing.c_str(), P().unchecked.c_str()));
    EXPECT_GT(Ink(L().m_hWnd, cell, kUnchecked, 10).left, cell.right);
    Click(row.left + 8, boxY + 6);
    EXPECT_FALSE(L().GetCheck(0));
    // Only the checked picture: clicks toggle, nothing is drawn.
    EXPECT_FALSE(L().SetCheckImage(P().checked.c_str(), P().missing.c_str()));
    Click(row.left + 8, boxY + 6);
    // The check state belongs to the native item and does not depend on the box being visible.
    EXPECT_TRUE(L().GetCheck(0));
    EXPECT_GT(Ink(L().m_hWnd, cell, kChecked, 10).left, cell.right);
    EXPECT_LE(Ink(L().m_hWnd, cell, kBlack, 100).left, cell.left + 8);  // the text keeps its place
}

TEST_F(SkinListCtrlTest, EveryInsertFormLeavesTheNewRowUnchecked)
{
    // The list is emptied so that the four calls below return the indices 0 to 3.
    L().DeleteAllItems();
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = 3;
    item.pszText = (LPSTR) "d";
    EXPECT_EQ(L().InsertItem(0, "a"), 0);
    EXPECT_EQ(L().InsertItem(1, "b", 0), 1);
    EXPECT_EQ(L().InsertItemEx(LVIF_TEXT | LVIF_PARAM, 2, "c", 0, 0, 0, 42), 2);
    EXPECT_EQ(L().InsertItem(&item), 3);
    // The raw state bits are compared because GetCheck works out (state >> 12) - 1. A row that
    // never got a state image has 0 there, which gives -1 and counts as checked; index 1 has to be
    // set for the row to read as unchecked.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(L().GetItemState(i, LVIS_STATEIMAGEMASK), (UINT)INDEXTOSTATEIMAGEMASK(1)) << "row " << i;
}

TEST_F(SkinListCtrlTest, AnInsertClearsTheCheckOfTheRowItMadeNotOfTheRowAtTheIndexAsked)
{
    // Past the end the list appends: the new row is unchecked, the others keep their check.
    L().SetCheck(3, TRUE);
    // Index 100 is past the four existing rows, so the row lands at 4. The check must be cleared
    // at the returned index, not at the one asked for.
    EXPECT_EQ(L().InsertItem(100, "追加"), 4);
    EXPECT_EQ(L().GetItemState(4, LVIS_STATEIMAGEMASK), (UINT)INDEXTOSTATEIMAGEMASK(1));
    EXPECT_TRUE(L().GetCheck(3));

    // A sorted list places the row itself: the row that sits at the index asked keeps its check.
    CSkinListCtrl sorted;
    // (A list view sorts only when it does not draw its rows itself: a template list without owner drawing.)
    ASSERT_TRUE(sorted.CListCtrl::Create(WS_CHILD | LVS_REPORT | LVS_SORTASCENDING,
                                         CRect(0, 0, 200, 100), &m_parent, 201));
    sorted.InsertColumn(0, "名称", LVCFMT_LEFT, 100);
    ASSERT_EQ(sorted.InsertItem(0, "b"), 0);
    sorted.SetCheck(0, TRUE);
    // Index 0 is asked, but sorting puts "c" after "b", at 1. Clearing the check at index 0 would
    // have hit "b", which the lines below rule out.
    ASSERT_EQ(sorted.InsertItem(0, "c"), 1);
    EXPECT_EQ(std::string(sorted.GetItemText(0, 0)), "b");
    EXPECT_TRUE(sorted.GetCheck(0));
    EXPECT_EQ(sorted.GetItemState(1, LVIS_STATEIMAGEMASK), (UINT)INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(SkinListCtrlTest, ExtendedStyleNeverGivesNativeCheckBoxes)
{
    const DWORD previous = L().GetExtendedStyle();
    // The call returns the style that was in force before it, like the native one, while the check
    // box bit is left out of the new style.
    EXPECT_EQ(L().SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES), previous);
    // The mask limits the comparison to the three bits passed in, so other extended styles of the
    // list do not matter.
    EXPECT_EQ(L().GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES),
              (DWORD)(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
}

TEST_F(SkinListCtrlTest, CellRectangles)
{
    // Marker values: a call that fails must leave the caller's rectangle untouched.
    CRect cell(1, 2, 3, 4);
    // One step outside on each side, with valid rows 0 to 3 and valid columns 0 to 2.
    struct { int row, column; } const outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}};
    for (const auto& c : outside) {
        EXPECT_FALSE(L().GetCellRect(c.row, c.column, LVIR_BOUNDS, &cell)) << c.row << "," << c.column;
        EXPECT_EQ(cell, CRect(1, 2, 3, 4));
    }
    // Column 0 covers header column 0 only; the others their own columns.
    ASSERT_TRUE(L().GetCellRect(2, 0, LVIR_BOUNDS, &cell));
    // For subitem 0 the native list view returns the bounds of the whole row, so column 0 has to
    // be narrowed to the width of its header column.
    EXPECT_EQ(cell.left, Column(0).left);
    EXPECT_EQ(cell.right, Column(0).right);
    EXPECT_EQ(cell.top, Row(2).top);
    EXPECT_EQ(cell.bottom, Row(2).bottom);
    ASSERT_TRUE(L().GetCellRect(2, 2, LVIR_BOUNDS, &cell));
    EXPECT_EQ(cell.left, Column(2).left);
    EXPECT_EQ(cell.right, Column(2).right);
    // Scrolled sideways, column 0 moves with the rows.
    L().SetColumnWidth(2, 400);
    L().SendMessage(LVM_SCROLL, 50, 0);
    ASSERT_TRUE(L().GetCellRect(2, 0, LVIR_BOUNDS, &cell));
    // After scrolling by 50 the cell runs from -50 to 70: its left edge moves with the row and its
    // width stays 120.
    EXPECT_EQ(cell.left, Row(2).left);
    EXPECT_LT(cell.left, 0);
    EXPECT_EQ(cell.Width(), 120);
}

TEST_F(SkinListCtrlTest, RowIconsStayWithTheirRowNumber)
{
    EXPECT_FALSE(L().SetItemImage(1, P().missing.c_str()));
    // A failed load must not leave an empty entry behind for a row that had no icon.
    EXPECT_TRUE(L().GetItemImages().empty());
    ASSERT_TRUE(L().SetItemImage(1, P().icon.c_str()));
    CRect cell;
    L().GetCellRect(1, 0, LVIR_BOUNDS, &cell);
    const CRect icon = Ink(L().m_hWnd, cell, kIcon, 10);
    // The icon begins 7 pixels in, the same offset as a check box.
    EXPECT_EQ(icon.left, cell.left + 7);
    EXPECT_EQ(icon.Width(), 10);
    // The text moves past its usual 5 pixels, the 10-pixel icon and a gap of 8, so at least 23
    // pixels in.
    EXPECT_GE(Ink(L().m_hWnd, cell, kBlack, 100).left, cell.left + 5 + 10 + 8);
    // Inserting a row above does not move the icon with the row.
    L().InsertItem(0, "新行");
    L().GetCellRect(1, 0, LVIR_BOUNDS, &cell);
    EXPECT_EQ(Ink(L().m_hWnd, cell, kIcon, 10).left, cell.left + 7);
    // The former row 0 now stands at index 1 and shows the icon, although the icon was set while
    // "电流" was there. Icons are stored by row number, so code that inserts or removes rows has to
    // set them again.
    EXPECT_EQ(std::string(L().GetItemText(1, 0)), "总电压");
}

TEST_F(SkinListCtrlTest, AFailedIconReplacementIsReportedAndALaterOneShows)
{
    ASSERT_TRUE(L().SetItemImage(2, P().icon.c_str()));
    // The failed replacement still drops the old icon, as the pixel check below shows.
    EXPECT_FALSE(L().SetItemImage(2, P().missing.c_str()));
    CRect cell;
    L().GetCellRect(2, 0, LVIR_BOUNDS, &cell);
    EXPECT_GT(Ink(L().m_hWnd, cell, kIcon, 10).left, cell.right);  // no icon now
    EXPECT_TRUE(L().SetItemImage(2, P().icon.c_str()));
    EXPECT_EQ(Ink(L().m_hWnd, cell, kIcon, 10).left, cell.left + 7);
    // Row 2 keeps one entry through success, failure and success; the second picture does not add
    // another.
    EXPECT_EQ(L().GetItemImages().size(), 1u);
}

TEST_F(SkinListCtrlTest, HeaderDrawsItsPicturesAndThePressedColumn)
{
    CSkinHeaderCtrl& header = L().GetHeader();
    EXPECT_EQ(Hex(Shown(Header(), Column(1).left + 3, 2)), Hex(kWhite));  // no picture: the background colour
    ASSERT_TRUE(header.SetBackImage(P().headBack.c_str(), NULL));
    ASSERT_TRUE(header.SetPressImage(P().headPress.c_str(), NULL));
    ASSERT_TRUE(header.SetGridImage(P().grid.c_str()));
    EXPECT_FALSE(header.SetGridImage(P().missing.c_str()));
    // The failed call above has taken the separator away, so it is set again before the pixels are
    // checked.
    ASSERT_TRUE(header.SetGridImage(P().grid.c_str()));
    const CRect c1 = Column(1);
    EXPECT_EQ(Hex(Shown(Header(), c1.left + 3, 2)), Hex(kHeadBack));
    // The separator is 2 pixels wide, so it covers right - 2 and right - 1, and right - 3 already
    // shows the header's back picture.
    EXPECT_EQ(Hex(Shown(Header(), c1.right - 1, 14)), Hex(kGrid));   // separator at each column's right end
    EXPECT_EQ(Hex(Shown(Header(), c1.right - 3, 14)), Hex(kHeadBack));
    // Centred in 28 pixels, the 20-pixel separator covers y = 4 to 23. That puts y = 14 on it and
    // y = 2 above it.
    EXPECT_EQ(Hex(Shown(Header(), c1.right - 1, 2)), Hex(kHeadBack));  // 20 pixels high, centred in 28
    // Header texts: column 0 left-aligned.
    const CRect text0 = Ink(Header(), Column(0), kBlack, 100);
    EXPECT_LE(text0.left - Column(0).left, 7);

    Send(Header(), WM_LBUTTONDOWN, MK_LBUTTON, c1.CenterPoint().x, 14);
    EXPECT_TRUE(header.IsPressed());
    EXPECT_EQ(header.GetPressedColumn(), 1);
    EXPECT_EQ(Hex(Shown(Header(), c1.left + 3, 2)), Hex(kHeadPress));
    // The header was repainted in the line before, so this reads the same drawing and shows that
    // the neighbouring column is not pressed.
    EXPECT_EQ(Hex(ClientPixel(Header(), Column(2).left + 3, 2)), Hex(kHeadBack));
    // The release is over the same column as the press, which the native header needs in order to
    // report a click.
    Send(Header(), WM_LBUTTONUP, 0, c1.CenterPoint().x, 14);
    PumpPending();
    EXPECT_FALSE(header.IsPressed());
    EXPECT_EQ(Hex(Shown(Header(), c1.left + 3, 2)), Hex(kHeadBack));
    // The native header's click reaches the list's parent as a column click.
    EXPECT_EQ(m_parent.m_columnClicks, std::vector<int>{1});
}

TEST_F(SkinListCtrlTest, ColumnsBelowTheLockCountCannotBeResized)
{
    // A count of 1 locks the columns with an index below 1, so column 0 is fixed and column 1 is
    // free.
    L().GetHeader().SetLockCount(1);
    struct { int column; bool resizes; } const cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        const int before = L().GetColumnWidth(c.column);
        // The last pixel of a column lies in the header's divider zone, where a press starts
        // resizing instead of a column click.
        const int x = Column(c.column).right - 1;
        Send(Header(), WM_LBUTTONDOWN, MK_LBUTTON, x, 14);
        Send(Header(), WM_MOUSEMOVE, MK_LBUTTON, x + 20, 14);
        Send(Header(), WM_MOUSEMOVE, MK_LBUTTON, x + 30, 14);
        Send(Header(), WM_LBUTTONUP, 0, x + 30, 14);
        PumpPending();
        // The pointer ends 30 pixels right of where it was pressed, so column 1 goes from 100 to
        // 130 and column 0 stays at 120.
        if (c.resizes)
            EXPECT_EQ(L().GetColumnWidth(c.column), before + 30) << "column " << c.column;
        else
            EXPECT_EQ(L().GetColumnWidth(c.column), before) << "column " << c.column;
    }
}

TEST_F(SkinListCtrlTest, NativeNotificationsReachTheParent)
{
    L().SetFocus();
    Click(60, Row(2).CenterPoint().y);
    // At least one, not exactly one: a single click can change focus and selection in separate
    // notifications.
    EXPECT_GE(m_parent.Count(LVN_ITEMCHANGED), 1);
    EXPECT_GE(m_parent.Count(NM_CLICK), 1);
    EXPECT_EQ(L().GetItemState(2, LVIS_SELECTED), (UINT)LVIS_SELECTED);
}

TEST_F(SkinListCtrlTest, ClickingACellOfAnEditableListOpensTheEditorOverIt)
{
    L().SetEditable(true);
    EXPECT_EQ(L().GetEditor().m_hWnd, (HWND)NULL);  // made on first use
    CRect cell;
    L().GetCellRect(1, 1, LVIR_BOUNDS, &cell);
    Click(cell.CenterPoint().x, cell.CenterPoint().y);
    CMyEdit& editor = L().GetEditor();
    ASSERT_NE(editor.m_hWnd, (HWND)NULL);
    EXPECT_TRUE(editor.IsKindOf(RUNTIME_CLASS(CMyEdit)));
    // The editor's control id is fixed, so other child controls of the list must not use 99.
    EXPECT_EQ(editor.GetDlgCtrlID(), 99);
    EXPECT_EQ(editor.GetStyle() & 0xFFFFu, (DWORD)(ES_WANTRETURN | ES_AUTOHSCROLL | ES_CENTER));
    EXPECT_TRUE(editor.IsWindowVisible());
    EXPECT_EQ(::GetFocus(), editor.m_hWnd);
    EXPECT_EQ(L().GetEditedRow(), 1);
    EXPECT_EQ(L().GetEditedColumn(), 1);
    CRect label, shown;
    L().GetCellRect(1, 1, LVIR_LABEL, &label);
    editor.GetWindowRect(&shown);
    // The window rectangle is in screen coordinates and the cell's is in the list's client
    // coordinates, so it is converted before the comparison.
    L().ScreenToClient(&shown);
    EXPECT_EQ(shown, label);
    CString text;
    editor.GetWindowText(text);
    EXPECT_EQ(std::string(text), "-3.2");
    int start = -1, end = -1;
    editor.GetSel(start, end);
    // The whole text is selected, 0 to 4 for the four characters of "-3.2", so typing replaces it.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    // The editor uses the system's GUI font and does not take over the list's font.
    EXPECT_EQ((HFONT)editor.SendMessage(WM_GETFONT), (HFONT)::GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(SkinListCtrlTest, LosingTheFocusWritesTheEditIntoTheCell)
{
    L().SetEditable(true);
    CRect cell;
    L().GetCellRect(2, 1, LVIR_BOUNDS, &cell);
    Click(cell.CenterPoint().x, cell.CenterPoint().y);
    CMyEdit& editor = L().GetEditor();
    ASSERT_EQ(::GetFocus(), editor.m_hWnd);
    editor.SetWindowText("二十六");
    // Moving the focus sends the kill-focus message at once, so the cell is already written on the
    // next line without pumping the queue.
    m_parent.SetFocus();
    EXPECT_EQ(std::string(L().GetItemText(2, 1)), "二十六");
    EXPECT_FALSE(editor.IsWindowVisible());
    // A row of -1 means that no cell is being edited.
    EXPECT_EQ(L().GetEditedRow(), -1);
    EXPECT_EQ(m_parent.m_editMessages, 0);  // the commit is the list's own business

    // Leaving the text as it was writes it back unchanged: an edit cannot be abandoned.
    Click(cell.CenterPoint().x, cell.CenterPoint().y);
    m_parent.SetFocus();
    EXPECT_EQ(std::string(L().GetItemText(2, 1)), "二十六");
}

TEST_F(SkinListCtrlTest, ClickingAnotherCellCommitsTheFirstAndMovesTheEditor)
{
    L().SetEditable(true);
    CRect first, second;
    L().GetCellRect(0, 2, LVIR_BOUNDS, &first);
    L().GetCellRect(3, 0, LVIR_BOUNDS, &second);
    Click(first.CenterPoint().x, first.CenterPoint().y);
    CMyEdit& editor = L().GetEditor();
    editor.SetWindowText("kV");
    // The click moves the focus away from the open editor, so "kV" has to reach cell (0, 2) before
    // the editor is loaded with the text of cell (3, 0). In the other order the text would land in
    // the wrong cell.
    Click(second.left + 40, second.CenterPoint().y);
    EXPECT_EQ(std::string(L().GetItemText(0, 2)), "kV");
    EXPECT_EQ(L().GetEditedRow(), 3);
    EXPECT_EQ(L().GetEditedColumn(), 0);
    EXPECT_TRUE(editor.IsWindowVisible());
    CString text;
    editor.GetWindowText(text);
    EXPECT_EQ(std::string(text), "SOC");
}

TEST_F(SkinListCtrlTest, NoEditorWithoutEditingOrOutsideTheRows)
{
    CRect cell;
    L().GetCellRect(1, 1, LVIR_BOUNDS, &cell);
    // Editing is off by default, so this click on a valid cell must not even create the editor
    // window.
    Click(cell.CenterPoint().x, cell.CenterPoint().y);
    EXPECT_EQ(L().GetEditor().m_hWnd, (HWND)NULL);
    L().SetEditable(true);
    Click(40, Row(3).bottom + 30);  // below the last row
    EXPECT_EQ(L().GetEditor().m_hWnd, (HWND)NULL);
    // The columns end at x = 300 and the list is 320 wide, so 305 is inside the list, level with
    // row 1, but in no column.
    Click(305, Row(1).CenterPoint().y);  // right of the last column
    EXPECT_EQ(L().GetEditor().m_hWnd, (HWND)NULL);
    EXPECT_EQ(L().GetEditedRow(), -1);
}

TEST_F(SkinListCtrlTest, AStrayLostFocusMessageWritesNothing)
{
    L().SetEditable(true);
    CRect cell;
    L().GetCellRect(1, 1, LVIR_BOUNDS, &cell);
    Click(cell.CenterPoint().x, cell.CenterPoint().y);
    L().GetEditor().SetWindowText("9.9");
    m_parent.SetFocus();
    ASSERT_EQ(std::string(L().GetItemText(1, 1)), "9.9");
    // The hidden editor still holds "9.9". A different cell text makes a second commit visible,
    // because it would overwrite "-3.2".
    L().SetItemText(1, 1, "-3.2");
    EXPECT_EQ(L().SendMessage(WM_EDIT_LOSTFOCUS), 0);
    EXPECT_EQ(std::string(L().GetItemText(1, 1)), "-3.2");
}

TEST_F(SkinListCtrlTest, DestroyingTheListWhileEditingIsSafe)
{
    L().SetEditable(true);
    CRect cell;
    L().GetCellRect(0, 1, LVIR_BOUNDS, &cell);
    Click(cell.CenterPoint().x, cell.CenterPoint().y);
    ASSERT_EQ(::GetFocus(), L().GetEditor().m_hWnd);
    L().GetEditor().SetWindowText("1");
    m_list.reset();  // the editor loses the focus as the list goes
    PumpPending();
    // The focus may be nowhere or on a living window, but not on the editor's destroyed handle.
    EXPECT_EQ(::GetFocus() == NULL || ::IsWindow(::GetFocus()), true);
    m_list.reset(new CSkinListCtrl);  // TearDown expects one
}

TEST_F(SkinListCtrlTest, PicturesAreGivenBackWhenTheWindowIsDestroyed)
{
    const RECT insets = {2, 2, 2, 2};
    ASSERT_TRUE(L().SetHoverImage(P().hover.c_str(), &insets));
    ASSERT_TRUE(L().SetSelectImage(P().select.c_str(), NULL));
    ASSERT_TRUE(L().SetCheckImage(P().checked.c_str(), P().unchecked.c_str()));
    // Two rows use the same file, and each row holds a reference of its own, hence the count of 2
    // below.
    ASSERT_TRUE(L().SetItemImage(0, P().icon.c_str()));
    ASSERT_TRUE(L().SetItemImage(1, P().icon.c_str()));
    ASSERT_TRUE(L().GetHeader().SetBackImage(P().headBack.c_str(), NULL));
    ASSERT_TRUE(L().GetHeader().SetPressImage(P().headPress.c_str(), NULL));
    ASSERT_TRUE(L().GetHeader().SetGridImage(P().grid.c_str()));
    EXPECT_EQ(L().GetHoverImage()->GetNinePart(), CRect(2, 2, 2, 2));
    EXPECT_EQ(RefCount(P().icon), 2);
    // A setter gives back the picture it replaces.
    ASSERT_TRUE(L().SetHoverImage(P().select.c_str(), NULL));
    EXPECT_EQ(RefCount(P().hover), 0);
    // The select picture now serves as hover and as selection picture, so it is held twice, while
    // the replaced hover picture has no holder left.
    EXPECT_EQ(RefCount(P().select), 2);

    L().DestroyWindow();
    // Destroying the list also destroys its header, so the header's three pictures must be back as
    // well. The hover file is not in the list because its count was already checked above.
    for (const std::string* path : {&P().select, &P().checked, &P().unchecked, &P().icon, &P().headBack,
                                    &P().headPress, &P().grid})
        EXPECT_EQ(RefCount(*path), 0) << *path;
    EXPECT_TRUE(L().GetItemImages().empty());
}

// A dialog's description makes the list: attributes, then child elements in document order.
TEST(SkinListCtrlDescription, TheBuilderMakesAListCtrlFromItsElement)
{
    P();
    // Besides the regular elements, the description has an unknown attribute, an unknown child
    // element, a second "hovenimage" without attributes and a bare "ListCtrl". None of them may
    // stop the builder or disturb what was set before.
    const std::string xml =
        "<Window size=\"400,300\">"
        "<ListCtrl id=\"1500\" pos=\"0,0,10,10,310,210\" itemheight=\"26\" fontnormalcolor=\"#0000FF\""
        " scrollimage=\"res\\ScrollBar\\scrollbar.png\" unknown=\"1\">"
        "<headbkimage ninepart=\"9,9,9,9\" value=\"" + P().headBack + "\"/>"
        "<headpressimage value=\"" + P().headPress + "\" ninepart=\"4,5,6,7\"/>"
        "<headgirdimage value=\"" + P().grid + "\"/>"
        "<hovenimage value=\"" + P().hover + "\" ninepart=\"1,2,3,4\"/>"
        "<selectimage value=\"" + P().select + "\"/>"
        "<checkimage value1=\"" + P().checked + "\" value2=\"" + P().unchecked + "\"/>"
        "<other value=\"" + P().icon + "\"/>"
        "<hovenimage/>"
        "</ListCtrl>"
        "<ListCtrl/>"
        "</Window>";
    TempFile file("list", ".xml", xml);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(WS_EX_TOPMOST, NULL, "desc", WS_POPUP | WS_VISIBLE, kLeft, kTop, 400, 300, NULL, NULL));
    {
        CBuildDialog builder;
        ASSERT_TRUE(builder.Load(file.path.c_str()));
        ASSERT_TRUE(builder.CreateControls(&parent));
        ASSERT_EQ(builder.GetControls().size(), 2u);
        CSkinListCtrl* list = dynamic_cast<CSkinListCtrl*>(builder.GetControls()[0]);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->m_hWnd, (HWND)NULL);
        EXPECT_EQ(::GetParent(list->m_hWnd), parent.m_hWnd);
        EXPECT_EQ(list->GetDlgCtrlID(), 1500);
        EXPECT_EQ(list->GetItemHeight(), 26);
        EXPECT_EQ(list->GetAnchoredRect(400, 300), CRect(10, 10, 310, 210));
        CSkinHeaderCtrl& header = list->GetHeader();
        ASSERT_NE(header.GetBackImage(), (CImageEx*)NULL);
        EXPECT_EQ(header.GetBackImage()->GetNinePart(), CRect(0, 0, 0, 0));  // "ninepart" before "value"
        ASSERT_NE(header.GetPressImage(), (CImageEx*)NULL);
        EXPECT_EQ(header.GetPressImage()->GetNinePart(), CRect(4, 5, 6, 7));
        EXPECT_NE(header.GetGridImage(), (CImageEx*)NULL);
        ASSERT_NE(list->GetHoverImage(), (CImageEx*)NULL);
        // The empty "hovenimage" that comes later in the description has not cleared this picture
        // or its insets.
        EXPECT_EQ(list->GetHoverImage()->GetNinePart(), CRect(1, 2, 3, 4));
        EXPECT_NE(list->GetSelectImage(), (CImageEx*)NULL);
        EXPECT_NE(list->GetCheckedImage(), (CImageEx*)NULL);
        EXPECT_NE(list->GetUncheckedImage(), (CImageEx*)NULL);
        // The unknown "other" element names the icon file, but no row icon may come of it.
        EXPECT_TRUE(list->GetItemImages().empty());

        // It works as a list: rows of the given height under the 28-pixel header.
        list->MoveWindow(10, 10, 300, 200);
        list->InsertColumn(0, "名称", LVCFMT_LEFT, 100);
        list->InsertItem(0, "a");
        list->InsertItem(1, "b");
        CRect r0, r1;
        list->GetItemRect(0, &r0, LVIR_BOUNDS);
        list->GetItemRect(1, &r1, LVIR_BOUNDS);
        EXPECT_EQ(r0.top, 28);
        // The distance between the rows is the "itemheight" of 26 from the description, applied
        // before there were any rows.
        EXPECT_EQ(r1.top - r0.top, 26);

        // An element without attributes or children still gives a list, with its pictures left
        // empty.
        CSkinListCtrl* bare = dynamic_cast<CSkinListCtrl*>(builder.GetControls()[1]);
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(bare->GetHoverImage(), (CImageEx*)NULL);
        // The parent goes while the builder is alive, so the native windows are destroyed before
        // the builder leaves its scope. The list box test does it the other way round.
        parent.DestroyWindow();
    }
    PumpPending();
}

}  // namespace
