// The skinned list box on a real list box: creation, item records and heights, drawing of the selected and
// hovered items, hover tracking, the right click and its WM_COMMAND, the back picture over the frame, the
// description element and picture ownership.
#include <gtest/gtest.h>

#include <memory>

#include "tests/skin/skinlbtest.h"
#include "skinui/builddialog.h"
#include "skinui/skinlistbox.h"
#include "skinui/xmlmanager.h"

using namespace skinlb;

namespace {

// Each of these colours fills a whole picture or the list's background, so one pixel read back
// from an item tells which layer was drawn there. The comparisons are exact through Hex, so the
// values must stay distinct.
const COLORREF kHover = RGB(230, 60, 60), kSelect = RGB(60, 90, 230), kBack = RGB(40, 170, 90),
               kListBack = RGB(250, 240, 200);

// Owns the picture files for the run: the constructor keeps the paths that MakePicture returns and
// the destructor deletes the files behind them.
struct Pictures {
    Pictures()
        : hover(MakePicture("lbhover", 30, 20, {kHover})), select(MakePicture("lbselect", 30, 20, {kSelect})),
          back(MakePicture("lbback", 24, 24, {kBack}))
    {
    }
    ~Pictures()
    {
        for (const std::string* path : {&hover, &select, &back})
            ::DeleteFileA(path->c_str());
    }
    std::string hover, select, back;
};

// The function-local static is built on the first call and destroyed at program exit, so the tests
// share one set of files. Reference counts are asked by path, so a picture still held by an
// earlier test would show up in a later test's counts.
const Pictures& P()
{
    static Pictures pictures;
    return pictures;
}

// Gives each test a new parent window and a new 200 x 200 list at (10, 10), so hover index,
// selection and item records start from their initial values.
class SkinListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The result is dropped on purpose: the call makes the picture files exist before a test
        // needs their paths.
        P();
        ::SetCursorPos(5, 5);
        ASSERT_TRUE(m_parent.Open(300, 260));
        m_list.reset(new CSkinListBox);
        ASSERT_TRUE(m_list->Create(&m_parent));
        // The right-click test expects this id in the wParam of the command that the parent
        // receives.
        m_list->SetDlgCtrlID(310);
        m_list->SetWindowPos(NULL, 10, 10, 200, 200, SWP_NOZORDER);
        m_list->SetBkColor(kListBack);
        // Messages left over from creating the windows are handled here, so that they do not mix
        // with what the test sends.
        PumpPending();
    }
    void TearDown() override
    {
        // The list goes while its parent window still exists. Destroying the parent first would
        // destroy the list's window as a child, underneath the object that wraps it.
        m_list.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    CSkinListBox& L() { return *m_list; }
    void AddFive()
    {
        const char* items[] = {"总电压", "电流", "温度", "SOC", "SOH"};
        for (const char* item : items)
            L().AddString(item);
    }
    // The rectangle is in the list's client coordinates and is asked for anew on each call,
    // because item heights can differ and change within a test.
    CRect Item(int index)
    {
        CRect r;
        L().GetItemRect(index, &r);
        return r;
    }
    // A point in the blank right part of an item.
    COLORREF ItemBack(int index) { return Shown(L().m_hWnd, Item(index).right - 10, Item(index).CenterPoint().y); }

    CParent m_parent;
    std::unique_ptr<CSkinListBox> m_list;
};

TEST_F(SkinListBoxTest, CreatesAnOwnerDrawnListOfVariableHeight)
{
    // The list shows its vertical scroll bar only when the items need it.
    EXPECT_EQ(L().GetStyle() | WS_VSCROLL, (DWORD)0x50210060);
    EXPECT_EQ(L().GetOwnerWindow(), m_list.get());
    EXPECT_EQ((HFONT)L().SendMessage(WM_GETFONT), CRenderManager::GetInstance()->GetDefaultFont());
    // The hover index starts at 0 rather than -1, which is why item 0 shows the hover picture
    // before the mouse has moved.
    EXPECT_EQ(L().GetHoverIndex(), 0);
    EXPECT_EQ(L().GetNewItemHeight(), 20);
    EXPECT_TRUE(L().IsSingleSel());
}

TEST_F(SkinListBoxTest, ItemsAddedThroughItGetTheItemHeightOfTheirRecord)
{
    AddFive();
    ASSERT_EQ(L().GetCount(), 5);
    ASSERT_EQ(L().GetItemRecords().size(), 5u);
    // Each record stores the client width as its item width. Five items of 20 pixels take 100 of
    // the 200 available, so no scroll bar appears and the width is the same when adding and when
    // checking.
    CRect client;
    L().GetClientRect(&client);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(L().GetItemHeight(i), 20) << i;
        EXPECT_EQ(L().GetItemRecords()[i].index, i);
        EXPECT_EQ(L().GetItemRecords()[i].width, client.Width());
    }
    char text[32] = {};
    L().GetText(2, text);
    EXPECT_STREQ(text, "温度");

    // A new item height counts for the records added after it.
    L().SetItemHeight(-1, 32);
    // AddString returns the index of the new item. The height set with index -1 reaches this item
    // (32), while item 4, added before, keeps its 20.
    EXPECT_EQ(L().AddString("绝缘"), 5);
    EXPECT_EQ(L().GetItemHeight(5), 32);
    EXPECT_EQ(L().GetItemHeight(4), 20);
    EXPECT_EQ(L().GetItemRecords().back().height, 32);

    // One record's height, and the native item's.
    L().SetItemHeight(1, 26);
    // With an index of 0 or more, SetItemHeight changes an existing item, and the record and the
    // native height must agree afterwards.
    EXPECT_EQ(L().GetItemRecords()[1].height, 26);
    EXPECT_EQ(L().GetItemHeight(1), 26);
}

TEST_F(SkinListBoxTest, DeleteStringRemovesTheRecordOfThatIndexAndTheOthersKeepTheirs)
{
    L().AddString("a");
    L().AddString("b");
    L().AddString("c");
    EXPECT_EQ(L().DeleteString(1), 2);  // items left
    ASSERT_EQ(L().GetItemRecords().size(), 2u);
    EXPECT_EQ(L().GetItemRecords()[0].index, 0);
    // The record is removed by position, but the survivors are not renumbered: indices 0, 1, 2
    // become 0, 2. Item "c" now sits at list position 1 while its record still says 2, so the
    // index field must not be used as a current position.
    EXPECT_EQ(L().GetItemRecords()[1].index, 2);
    char text[8] = {};
    L().GetText(1, text);
    EXPECT_STREQ(text, "c");
}

TEST_F(SkinListBoxTest, SelectedItemShowsTheSelectPictureAndTheHoverIndexTheHoverPicture)
{
    AddFive();
    // Before the mouse has moved over the list, item 0 shows the hover picture; no picture: the background.
    EXPECT_EQ(Hex(ItemBack(0)), Hex(kListBack));
    // The pictures are set after the first check, so that the same item is seen once without and
    // once with a hover picture.
    ASSERT_TRUE(L().SetHoverImage(P().hover.c_str()));
    ASSERT_TRUE(L().SetSelectImage(P().select.c_str()));
    EXPECT_EQ(Hex(ItemBack(0)), Hex(kHover));
    EXPECT_EQ(Hex(ItemBack(1)), Hex(kListBack));

    // Selecting does not move the hover index. With hover on 0 and selection on 2, item 0 shows
    // the hover picture, item 2 the select picture and item 1 the background.
    L().SetCurSel(2);
    EXPECT_EQ(Hex(ItemBack(2)), Hex(kSelect));
    // Selected and hovered: the select picture, not the hover picture.
    L().SetCurSel(0);
    EXPECT_EQ(Hex(ItemBack(0)), Hex(kSelect));
    // The selection has moved to item 0 and the hover index is still 0, so item 2 has neither
    // state and falls back to the background.
    EXPECT_EQ(Hex(ItemBack(2)), Hex(kListBack));
}

TEST_F(SkinListBoxTest, TextIsDrawnInTheNormalOrSelectedTextColour)
{
    L().SetNormalTextColor(RGB(255, 0, 0));
    L().SetSelectedTextColor(RGB(0, 0, 255));
    // Solid block characters give large areas of the plain text colour, so the search does not
    // depend on thin, smoothed glyph edges.
    L().AddString("■■■■■■");
    L().AddString("■■■■■■");
    L().SetCurSel(1);
    ::RedrawWindow(L().m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Scans the item's pixels on the window itself and stops at the first one within 60 of the
    // colour. It does not repaint, so the RedrawWindow above must already have drawn the current
    // colours and selection.
    auto hasInk = [&](int index, COLORREF color) {
        const CRect r = Item(index);
        HDC dc = ::GetDC(L().m_hWnd);
        bool found = false;
        for (int y = r.top; y < r.bottom && !found; ++y)
            for (int x = r.left; x < r.right && !found; ++x)
                found = Near(::GetPixel(dc, x, y), color, 60);
        ::ReleaseDC(L().m_hWnd, dc);
        return found;
    };
    EXPECT_TRUE(hasInk(0, RGB(255, 0, 0)));
    EXPECT_FALSE(hasInk(0, RGB(0, 0, 255)));
    EXPECT_TRUE(hasInk(1, RGB(0, 0, 255)));
    // Text starts 4 pixels in.
    EXPECT_EQ(Hex(ClientPixel(L().m_hWnd, Item(0).left + 1, Item(0).CenterPoint().y)), Hex(kListBack));
}

TEST_F(SkinListBoxTest, HoverFollowsTheMouseOverItemsAndStaysWhenItLeaves)
{
    AddFive();
    L().SetHoverImage(P().hover.c_str());
    // The item is chosen by the y coordinate; x = 20 merely lies inside the list.
    Send(L().m_hWnd, WM_MOUSEMOVE, 0, 20, Item(2).CenterPoint().y);
    EXPECT_EQ(L().GetHoverIndex(), 2);
    Send(L().m_hWnd, WM_MOUSEMOVE, 0, 20, Item(4).CenterPoint().y);
    EXPECT_EQ(L().GetHoverIndex(), 4);
    // Below the last item and out of the list: nothing changes.
    Send(L().m_hWnd, WM_MOUSEMOVE, 0, 20, Item(4).bottom + 30);
    ::SendMessageA(L().m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(L().GetHoverIndex(), 4);
    EXPECT_EQ(Hex(ItemBack(4)), Hex(kHover));
    // The hover index went 0, 2, 4, and the items it left must show the background again.
    EXPECT_EQ(Hex(ItemBack(2)), Hex(RGB(250, 240, 200)));
    EXPECT_EQ(Hex(ItemBack(0)), Hex(RGB(250, 240, 200)));
}

TEST_F(SkinListBoxTest, RightClickSelectsTheItemAndPostsACommandToTheParent)
{
    AddFive();
    Send(L().m_hWnd, WM_RBUTTONUP, 0, 20, Item(1).CenterPoint().y);
    EXPECT_EQ(L().GetCurSel(), 1);
    // The command is posted, not sent, so the parent records it once the queue is pumped. The
    // selection above has already changed by then.
    PumpPending();
    ASSERT_EQ(m_parent.m_commands.size(), 1u);
    EXPECT_EQ(m_parent.m_commands[0].wParam, (WPARAM)310);  // the list's id, code 0
    // A native control notification would carry the control's window handle here; this command
    // carries 0, so a handler cannot take the sender from it.
    EXPECT_EQ(m_parent.m_commands[0].lParam, (LPARAM)0);

    // Below the last item: the selection stays and the command still comes.
    Send(L().m_hWnd, WM_RBUTTONUP, 0, 20, Item(4).bottom + 20);
    EXPECT_EQ(L().GetCurSel(), 1);
    PumpPending();
    // The parent's record is not cleared between the clicks, so the second command brings the
    // total to 2.
    EXPECT_EQ(m_parent.m_commands.size(), 2u);
}

TEST_F(SkinListBoxTest, RightClickInAMultipleSelectionListLeavesOnlyTheItemUnderIt)
{
    CSkinListBox multi;
    // This list stands to the right of the fixture's list, which ends at x = 210. It is a local
    // object and so is gone before TearDown destroys the parent.
    ASSERT_TRUE(multi.Create(0x50210060 | LBS_MULTIPLESEL, CRect(220, 10, 290, 200), &m_parent, 311));
    EXPECT_FALSE(multi.IsSingleSel());
    for (const char* item : {"a", "b", "c", "d"})
        multi.AddString(item);
    multi.SetSel(0, TRUE);
    multi.SetSel(3, TRUE);
    CRect second;
    multi.GetItemRect(2, &second);
    Send(multi.m_hWnd, WM_RBUTTONUP, 0, 5, second.CenterPoint().y);
    // Items 0 and 3 were selected and the click falls on item 2, so a count of 1 together with
    // GetSel(2) proves that the old selection was cleared and not extended.
    EXPECT_EQ(multi.GetSelCount(), 1);
    EXPECT_TRUE(multi.GetSel(2));
    PumpPending();
    ASSERT_FALSE(m_parent.m_commands.empty());
    EXPECT_EQ(m_parent.m_commands.back().wParam, (WPARAM)311);
}

TEST_F(SkinListBoxTest, LeftClickSelectsAsTheNativeListDoes)
{
    AddFive();
    // The native list captures the mouse on the button press and finishes the selection on
    // release, so both messages are needed.
    Send(L().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 20, Item(3).CenterPoint().y);
    Send(L().m_hWnd, WM_LBUTTONUP, 0, 20, Item(3).CenterPoint().y);
    PumpPending();
    EXPECT_EQ(L().GetCurSel(), 3);
}

TEST_F(SkinListBoxTest, BackPictureCoversTheWindowFrameInsteadOfTheNativeBorder)
{
    // The list has no border by itself. The client edge gives it a non-client frame, and
    // SWP_FRAMECHANGED makes Windows recalculate it; without that, window pixel (0, 0) would
    // belong to the client area.
    L().ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    ::RedrawWindow(L().m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_NE(Hex(WindowPixel(L().m_hWnd, 0, 0)), Hex(kBack));
    ASSERT_TRUE(L().SetBackImage(P().back.c_str()));
    ::RedrawWindow(L().m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(Hex(WindowPixel(L().m_hWnd, 0, 0)), Hex(kBack));
    // The second point is halfway down the left edge, so the picture must cover the side of the
    // frame and not just its corner.
    EXPECT_EQ(Hex(WindowPixel(L().m_hWnd, 1, 100)), Hex(kBack));
}

TEST_F(SkinListBoxTest, AnEmptyListDrawsNothing)
{
    // DrawItem is called directly on an off-screen bitmap filled with a marker colour, so any
    // painting inside the item would change the pixel read back.
    Dib dib(50, 20, RGB(1, 2, 3));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = (UINT)-1;  // the focus rectangle of an empty list
    dis.hDC = dib.dc();
    dis.rcItem = {0, 0, 50, 20};
    dis.itemState = ODS_FOCUS;
    L().DrawItem(&dis);
    EXPECT_EQ(Hex(dib.Pixel(10, 10)), Hex(RGB(1, 2, 3)));
    dis.itemID = 0;  // an item the list does not have
    L().DrawItem(&dis);
    EXPECT_EQ(Hex(dib.Pixel(10, 10)), Hex(RGB(1, 2, 3)));
}

TEST_F(SkinListBoxTest, PicturesAreGivenBackWhenTheWindowIsDestroyed)
{
    L().SetBackImage(P().back.c_str());
    L().SetHoverImage(P().hover.c_str());
    L().SetSelectImage(P().select.c_str());
    // The list's own hold is the one reference counted here.
    EXPECT_EQ(RefCount(P().hover), 1);
    // A new picture gives the previous one back; a missing one leaves the field empty.
    EXPECT_FALSE(L().SetHoverImage(TempFileName("missing", ".png").c_str()));
    EXPECT_EQ(RefCount(P().hover), 0);
    EXPECT_EQ(L().GetHoverImage(), (CImageEx*)NULL);
    EXPECT_EQ(RefCount(P().back), 1);
    // The pictures go back with the window, not with the object: the CSkinListBox still exists
    // here and is deleted later in TearDown.
    L().DestroyWindow();
    EXPECT_EQ(RefCount(P().back), 0);
    EXPECT_EQ(RefCount(P().select), 0);
}

// The builder makes the list from a "ListBox" element: attributes, then pictures and items from its child
// elements in document order.
TEST(SkinListBoxDescriptionTest, BuilderMakesTheListWithItsPicturesAndItems)
{
    // A plain TEST has no fixture SetUp, so the picture files are made here.
    P();
    // UTF-8, as description files are.
    const std::string xml = "<Window size=\"300,260\">"
                            "<ListBox id=\"320\" pos=\"0,0,10,10,160,200\" bkcolor=\"#C8F0FA\" fontselcolor=\"#0000FF\">"
                            "<bknormalimage value=\"" + P().back + "\" ninepart=\"3,3,3,3\"/>"
                            "<selectimage ninepart=\"2,2,2,2\" value=\"" + P().select + "\"/>"
                            "<hovenimage value=\"" + P().hover + "\" ninepart=\"4,4,4,4\"/>"
                            u8"<item text=\"总电压\"/><item text=\"电流\"/><item/><item text=\"温度\"/>"
                            "</ListBox></Window>";
    TempFile file("listbox", ".xml", xml);
    CParent parent;
    ASSERT_TRUE(parent.Open(300, 260));
    {
        // The inner scope ends the builder while the parent window still exists; the parent is
        // destroyed after it.
        CBuildDialog builder;
        ASSERT_TRUE(builder.Load(file.path.c_str()));
        ASSERT_TRUE(builder.CreateControls(&parent));
        ASSERT_EQ(builder.GetControls().size(), 1u);
        CSkinListBox* list = dynamic_cast<CSkinListBox*>(builder.GetControls()[0]);
        ASSERT_NE(list, (CSkinListBox*)NULL);
        EXPECT_EQ(::GetParent(list->m_hWnd), parent.m_hWnd);
        EXPECT_EQ(list->GetDlgCtrlID(), 320);
        // The item without attributes is never passed on.
        ASSERT_EQ(list->GetCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list->GetItemHeight(i), 20);
        char text[16] = {};
        list->GetText(2, text);
        EXPECT_STREQ(text, "温度");
        ASSERT_NE(list->GetBackImage(), (CImageEx*)NULL);
        EXPECT_EQ(list->GetBackImage()->GetNinePart(), CRect(3, 3, 3, 3));
        ASSERT_NE(list->GetHoverImage(), (CImageEx*)NULL);
        EXPECT_EQ(list->GetHoverImage()->GetNinePart(), CRect(4, 4, 4, 4));
        // "ninepart" before "value" finds no picture yet.
        ASSERT_NE(list->GetSelectImage(), (CImageEx*)NULL);
        EXPECT_EQ(list->GetSelectImage()->GetNinePart(), CRect(0, 0, 0, 0));
        EXPECT_EQ(list->GetAnchoredRect(300, 260), CRect(10, 10, 160, 200));
        // The size follows from the rectangle above: 160 - 10 = 150 wide and 200 - 10 = 190 high.
        list->SetWindowPos(NULL, 10, 10, 150, 190, SWP_NOZORDER);
        list->SetCurSel(1);
        CRect item;
        list->GetItemRect(0, &item);
        // The hover index is still 0 and item 1 is selected, so the three items show the hover
        // picture, the select picture and the background in turn.
        EXPECT_EQ(Hex(Shown(list->m_hWnd, item.right - 10, item.CenterPoint().y)), Hex(kHover));
        list->GetItemRect(1, &item);
        EXPECT_EQ(Hex(Shown(list->m_hWnd, item.right - 10, item.CenterPoint().y)), Hex(kSelect));
        list->GetItemRect(2, &item);
        // The description writes colours with blue first: in "#C8F0FA", C8 is blue, F0 green and
        // FA red, which makes RGB(250, 240, 200).
        EXPECT_EQ(Hex(Shown(list->m_hWnd, item.right - 10, item.CenterPoint().y)), Hex(RGB(0xFA, 0xF0, 0xC8)));
    }
    parent.DestroyWindow();
    PumpPending();
    EXPECT_EQ(RefCount(P().back), 0);
}

}  // namespace
