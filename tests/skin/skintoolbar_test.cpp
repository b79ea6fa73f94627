// The skinned tool bar, driven by mouse messages: geometry and hit testing, push, check, split and whole
// drop-down items with the commands and drop-down notifications they send, hover, tool tips, drawing of the
// states, the press held by the mouse capture, picture ownership and the "ToolBar" description element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinui/builddialog.h"
#include "skinui/rendermanager.h"
#include "skinui/skintoolbar.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// The colours all differ, so one pixel compared for equality tells which picture the bar drew
// there.
const COLORREF kBar = RGB(230, 200, 40), kHover = RGB(40, 200, 220), kDown = RGB(40, 60, 200),
               kLeftHover = RGB(200, 40, 200), kRightHover = RGB(120, 220, 60), kSep = RGB(90, 30, 30),
               kIcon = RGB(250, 120, 0);

// Writes one single-coloured picture file for each drawing state and deletes the files again on
// destruction. The bar is given paths rather than images, so the files must exist while the tests
// load them.
struct Pictures {
    Pictures()
    {
        Make(bar, "bar", kBar, 24, 24);
        Make(hover, "hover", kHover, 24, 24);
        Make(down, "down", kDown, 24, 24);
        Make(leftHover, "lhover", kLeftHover, 24, 24);
        Make(rightHover, "rhover", kRightHover, 24, 24);
        Make(sep, "sep", kSep, 4, 24);
        Make(icon, "icon", kIcon, 8, 8);
    }
    ~Pictures()
    {
        for (const std::string* path : {&bar, &hover, &down, &leftHover, &rightHover, &sep, &icon})
            ::DeleteFileA(path->c_str());
    }
    // Stores the new name in path before saving, so the destructor knows what to delete. The
    // picture has 24 bits and so no alpha channel: its colour should reach the screen unblended.
    static void Make(std::string& path, const char* tag, COLORREF color, int w, int h)
    {
        path = TempFileName(tag, ".png");
        CImage image;
        image.Create(w, h, 24);
        FillImage(image, color);
        image.Save(path.c_str());
    }
    std::string bar, hover, down, leftHover, rightHover, sep, icon;
};

// The files are made on the first call and live until the program exits, so the tests share the
// same paths. Reference counts looked up by these paths are therefore exact only if earlier tests
// gave their references back.
const Pictures& P()
{
    static Pictures pictures;
    return pictures;
}

// The bar's parent: records what the bar sends.
class CParent : public CWnd {
public:
    // Equality covers message, id and code only. lParam and nm are left out, so a list of expected
    // events can be written briefly and a test checks those two fields separately where they
    // matter.
    struct Event {
        UINT message;
        WORD id;
        WORD code;      // WM_COMMAND: high word; WM_NOTIFY: 0
        LPARAM lParam;  // WM_COMMAND's lParam
        // A copy of the structure, because the sender's own one need not outlive the message.
        NMTOOLBARA nm;  // WM_NOTIFY's NMTOOLBAR
        bool operator==(const Event& o) const { return message == o.message && id == o.id && code == o.code; }
    };
    std::vector<Event> m_events;
    // Overwritten by each WM_NOTIFY while m_bar is set, so it tells about the latest drop-down.
    bool m_pressedDuringDropDown = false;
    // May stay null, as in the description test; notifications are then recorded without asking
    // the bar for its state.
    CSkinToolBar* m_bar = nullptr;

    static Event Command(WORD id, WORD code) { return Event{WM_COMMAND, id, code, 0, {}}; }
    static Event DropDown(WORD id) { return Event{WM_NOTIFY, id, 0, 0, {}}; }

protected:
    // Commands and notifications stop here with result 0 and do not reach the base class. The
    // notification code is not part of the recorded id or code; it can be checked through
    // nm.hdr.code.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            m_events.push_back(Event{WM_COMMAND, LOWORD(wParam), HIWORD(wParam), lParam, {}});
            return 0;
        }
        if (message == WM_NOTIFY) {
            const NMTOOLBARA* nm = (const NMTOOLBARA*)lParam;
            Event e{WM_NOTIFY, (WORD)nm->iItem, 0, 0, *nm};
            m_events.push_back(e);
            // The press has to be sampled inside the notification: once the mouse message returns,
            // GetPressedIndex is already -1 again.
            if (m_bar)
                m_pressedDuringDropDown = m_bar->GetPressedIndex() != -1;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Found by googletest through the argument's namespace, so a failed comparison prints, for
// example, "command 1002/3" instead of raw bytes.
void PrintTo(const CParent::Event& e, std::ostream* os)
{
    *os << (e.message == WM_COMMAND ? "command " : "dropdown ") << e.id << "/" << e.code;
}

enum { kPush = 1001, kCheck = 1002, kSplit = 1003, kWhole = 1004, kBarId = 77 };

// Items: push (0..39), gap 4, separator (44..49), check (50..89), split (90..139, arrow zone 126..139),
// whole drop-down (140..169); all 30 high from y 5.
class SkinToolBarTest : public ::testing::Test {
protected:
    // Builds the row described above the class. An item's left edge follows from the widths and
    // spacings before it, so the order of the Add calls matters. The windows must be visible
    // because the drawing tests read pixels back from the screen.
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "tool bar parent", WS_POPUP | WS_VISIBLE, kLeft, kTop, 260,
                                      60, NULL, NULL));
        ASSERT_TRUE(m_bar.Create(0, CRect(0, 0, 240, 40), &m_parent, kBarId));
        m_parent.m_bar = &m_bar;
        m_bar.SetItemOrigin(0, 5);
        Add(kPush, 0, 40);
        // Spacing belongs to the item before the gap: item 0 ends at 40, 4 pixels follow, and the
        // separator starts at 44. The other items keep spacing 0.
        m_bar.SetItemSpacing(0, 4);
        Add(0, TBITEM_SEPARATOR, 6);
        Add(kCheck, TBITEM_CHECK, 40);
        const int split = Add(kSplit, TBITEM_DROPDOWN, 50);
        // Replaces the size set by Add with one that also divides the item: 36 + 14 = 50, so the
        // arrow zone starts at 90 + 36 = 126.
        m_bar.SetItemSize(split, 50, 30, 36, 14);
        const int whole = Add(kWhole, TBITEM_WHOLEDROPDOWN, 30);
        m_bar.SetItemSize(whole, 30, 30, 20, 10);
    }
    // Destroying the parent also destroys the bar's window, which is its child, before the
    // fixture's C++ objects go away.
    void TearDown() override { m_parent.DestroyWindow(); }

    // Returns the index, which the setters take; the id is what commands and notifications carry.
    int Add(int id, DWORD style, int width)
    {
        const int i = m_bar.AddItem(id, style);
        m_bar.SetItemSize(i, width, 30);
        return i;
    }
    // The mouse helpers take client coordinates of the bar and send rather than post, so the bar
    // has handled the message when they return and its state can be checked at once. The real
    // cursor does not move.
    void Down(int x, int y) { m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Up(int x, int y) { m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void Move(int x, int y) { m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Click(int x, int y)
    {
        Down(x, y);
        Up(x, y);
    }
    // Gives pictures to the four items that can be pressed and a separate one to the separator at
    // index 1. The NULL leaves items without an idle picture, so the bar's background shows
    // through until they are hovered, pressed or checked.
    void SetPictures()
    {
        RECT none = {0, 0, 0, 0};
        ASSERT_TRUE(m_bar.SetBackImage(P().bar.c_str(), &none));
        for (int i : {0, 2, 3, 4}) {
            ASSERT_TRUE(m_bar.SetItemBackImage(i, NULL, P().hover.c_str(), P().down.c_str(), &none));
            ASSERT_TRUE(m_bar.SetItemLeftImage(i, P().leftHover.c_str(), P().down.c_str(), &none));
            ASSERT_TRUE(m_bar.SetItemRightImage(i, P().rightHover.c_str(), P().down.c_str(), &none));
        }
        ASSERT_TRUE(m_bar.SetItemSepImage(1, P().sep.c_str()));
    }
    // Repaints before reading: RDW_UPDATENOW makes the window paint before the call returns, so
    // the pixel shows the current state and not a paint still pending.
    COLORREF Pixel(int x, int y)
    {
        ::RedrawWindow(m_bar.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        return ClientPixel(m_bar.m_hWnd, x, y);
    }

    // Declared before m_bar so that it is destroyed after it, as members go in reverse order.
    CParent m_parent;
    CSkinToolBar m_bar;
};

TEST_F(SkinToolBarTest, GeometryAndHitTesting)
{
    RECT r;
    ASSERT_TRUE(m_bar.GetItemRectByIndex(2, &r));
    EXPECT_EQ(CRect(r), CRect(50, 5, 90, 35));
    ASSERT_TRUE(m_bar.GetItemRectByID(kWhole, &r));
    EXPECT_EQ(CRect(r), CRect(140, 5, 170, 35));
    EXPECT_FALSE(m_bar.GetItemRectByIndex(5, &r));
    EXPECT_FALSE(m_bar.GetItemRectByID(4242, &r));
    EXPECT_EQ(m_bar.GetItemByID(kSplit), m_bar.GetItemByIndex(3));
    EXPECT_EQ(m_bar.GetItemByIndex(-1), nullptr);
    // The points sit on both sides of the edges. Right and bottom edges are exclusive: 39 is still
    // item 0 and 40 is the gap, y 34 hits and y 35 misses. The separator has an index but is
    // reported as -1.
    struct {
        int x, y, index;
    } const cases[] = {{0, 5, 0},    {39, 34, 0}, {40, 20, -1}, {45, 20, -1} /* separator */, {50, 20, 2},
                       {89, 20, 2},  {90, 20, 3}, {139, 20, 3}, {169, 20, 4}, {170, 20, -1}, {10, 4, -1},
                       {10, 35, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(m_bar.HitTest(c.x, c.y), c.index) << c.x << "," << c.y;
    // New items have spacing 0: they touch.
    const int extra = m_bar.AddItem(9, 0);
    m_bar.SetItemSize(extra, 10, 30);
    ASSERT_TRUE(m_bar.GetItemRectByIndex(extra, &r));
    EXPECT_EQ(r.left, 170);
}

TEST_F(SkinToolBarTest, PushItemCommandsOnAReleaseOverIt)
{
    Down(10, 20);
    EXPECT_EQ(m_bar.GetPressedIndex(), 0);
    EXPECT_EQ(::GetCapture(), m_bar.m_hWnd);
    Move(60, 20);  // ignored while pressed
    EXPECT_EQ(m_bar.GetHoverIndex(), -1);
    Up(15, 25);
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    EXPECT_NE(::GetCapture(), m_bar.m_hWnd);
    ASSERT_EQ(m_parent.m_events, std::vector<CParent::Event>{CParent::Command(kPush, 0)});
    // The command carries no window handle in lParam, unlike a usual control notification, so a
    // handler sees it as it would a menu command.
    EXPECT_EQ(m_parent.m_events[0].lParam, 0);
    // Pressed, dragged off, released elsewhere: a cancelled click.
    m_parent.m_events.clear();
    // Two ways to miss: a release over the check item, which must not fire that item either, and
    // one to the right of the 240 pixel wide bar.
    Down(10, 20);
    Up(60, 20);
    Down(10, 20);
    Up(300, 20);
    EXPECT_TRUE(m_parent.m_events.empty());
}

TEST_F(SkinToolBarTest, SeparatorsGapsAndEmptyAreasSendNothing)
{
    // In order: the separator, the gap after item 0, the area right of the last item (which ends
    // at 169), and the strip above the items, which start at y 5.
    for (POINT p : {POINT{45, 20}, POINT{41, 20}, POINT{200, 20}, POINT{10, 2}}) {
        Click(p.x, p.y);
        EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    }
    EXPECT_TRUE(m_parent.m_events.empty());
}

TEST_F(SkinToolBarTest, CheckItemTogglesOnThePressAndCommandsOnTheRelease)
{
    Click(60, 20);
    EXPECT_TRUE(m_bar.GetItemCheck(2));
    Click(60, 20);
    EXPECT_FALSE(m_bar.GetItemCheck(2));
    // Each click gives two commands. The press reports the new state in the code, 2 for checked
    // and 3 for unchecked, and the release follows with the plain code 0.
    const std::vector<CParent::Event> expected = {CParent::Command(kCheck, 2), CParent::Command(kCheck, 0),
                                                  CParent::Command(kCheck, 3), CParent::Command(kCheck, 0)};
    EXPECT_EQ(m_parent.m_events, expected);
    // Silent setter.
    m_parent.m_events.clear();
    m_bar.SetItemCheck(2, TRUE);
    EXPECT_TRUE(m_bar.GetItemCheck(2));
    EXPECT_FALSE(m_bar.GetItemCheck(99));
    // Messages still queued are handled first, so a command that was posted instead of sent would
    // be noticed too.
    PumpPending();
    EXPECT_TRUE(m_parent.m_events.empty());
}

TEST_F(SkinToolBarTest, APressLostToAnotherWindowEndsAndTheBarFollowsTheMouseAgain)
{
    // A check item's press is held like any other: released outside, or taken by another window, it ends.
    Down(60, 20);
    EXPECT_EQ(m_bar.GetPressedIndex(), 2);
    EXPECT_EQ(::GetCapture(), m_bar.m_hWnd);
    ::SetCapture(m_parent.m_hWnd);
    // SetCapture tells the window losing the capture before it returns, so the press has ended
    // without any pumping.
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    ::ReleaseCapture();
    // Moves are ignored during a press, so a hover here also proves that the press is over.
    Move(10, 20);
    EXPECT_EQ(m_bar.GetHoverIndex(), 0);
    // The release elsewhere reaches the bar through the capture and sends nothing.
    m_parent.m_events.clear();
    Down(10, 20);
    Up(500, 500);
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    EXPECT_TRUE(m_parent.m_events.empty());
}

TEST_F(SkinToolBarTest, SplitItemLeftPartCommandsArrowZoneDropsDown)
{
    // Left part: the command follows a release anywhere over the item.
    Down(100, 20);
    EXPECT_TRUE(m_bar.IsLeftPartPressed());
    // 130 lies in the arrow zone, yet the click still counts as one on the left part: the press
    // decides which part acts, the release only has to be over the item.
    Up(130, 20);
    EXPECT_EQ(m_parent.m_events, std::vector<CParent::Event>{CParent::Command(kSplit, 0)});
    // Arrow zone: TBN_DROPDOWN at once, with the item drawn pressed meanwhile; nothing on the release.
    m_parent.m_events.clear();
    Down(130, 20);
    EXPECT_FALSE(m_bar.IsLeftPartPressed());
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    EXPECT_TRUE(m_parent.m_pressedDuringDropDown);
    Up(130, 20);
    ASSERT_EQ(m_parent.m_events, std::vector<CParent::Event>{CParent::DropDown(kSplit)});
    const NMTOOLBARA& nm = m_parent.m_events[0].nm;
    EXPECT_EQ(nm.hdr.hwndFrom, m_bar.m_hWnd);
    EXPECT_EQ(nm.hdr.idFrom, (UINT_PTR)kBarId);
    EXPECT_EQ((int)nm.hdr.code, (int)TBN_DROPDOWN);
    EXPECT_EQ(nm.iItem, kSplit);
    // The rectangle is that of the whole item in the bar's client coordinates, not just the arrow
    // zone from 126, so a menu can be lined up with the item's left edge.
    EXPECT_EQ(CRect(nm.rcButton), CRect(90, 5, 140, 35));
    EXPECT_EQ(nm.cchText, 0);
    EXPECT_EQ(nm.pszText, nullptr);
}

TEST_F(SkinToolBarTest, WholeDropDownItemOnlyDropsDown)
{
    // One point in each part of the 20 + 10 division: 145 is left of the border at 160 and 165
    // right of it. Both drop down, and neither release adds a command.
    for (int x : {145, 165}) {
        m_parent.m_events.clear();
        Click(x, 20);
        EXPECT_EQ(m_parent.m_events, std::vector<CParent::Event>{CParent::DropDown(kWhole)}) << x;
    }
}

TEST_F(SkinToolBarTest, HoverFollowsTheMouseAndLeaves)
{
    Move(10, 20);
    EXPECT_EQ(m_bar.GetHoverIndex(), 0);
    Move(100, 20);
    EXPECT_EQ(m_bar.GetHoverIndex(), 3);
    EXPECT_TRUE(m_bar.IsLeftPartHovered());
    Move(130, 20);
    EXPECT_FALSE(m_bar.IsLeftPartHovered());
    Move(45, 20);
    EXPECT_EQ(m_bar.GetHoverIndex(), -1);
    // Hovers an item again, since the separator has just cleared the hover and the leave message
    // would otherwise have nothing to end.
    Move(60, 20);
    EXPECT_EQ(m_bar.SendMessage(WM_MOUSELEAVE), 1);
    EXPECT_EQ(m_bar.GetHoverIndex(), -1);
    EXPECT_TRUE(m_parent.m_events.empty());
}

TEST_F(SkinToolBarTest, ToolTipTextOfTheHoveredItem)
{
    m_bar.SetItemToolTipText(0, "打开配置");
    m_bar.SetItemToolTipText(2, "实时曲线");
    Move(60, 20);  // hovering a tipped item makes the tip
    ASSERT_TRUE(m_bar.GetToolTip().m_hWnd != NULL);
    EXPECT_EQ(std::string(m_bar.GetToolTip().GetText(&m_bar, 1)), "实时曲线");
    Move(10, 20);
    EXPECT_EQ(std::string(m_bar.GetToolTip().GetText(&m_bar, 1)), "打开配置");
    // The bar keeps one tool and changes its text as the hover moves, rather than registering one
    // tool for each item.
    EXPECT_EQ(m_bar.GetToolTip().GetToolCount(), 1);
    Move(100, 20);  // no tip text: the tip keeps the last one
    EXPECT_EQ(std::string(m_bar.GetToolTip().GetText(&m_bar, 1)), "打开配置");
}

TEST_F(SkinToolBarTest, DrawingFollowsTheStates)
{
    SetPictures();
    m_bar.SetItemIconImage(0, P().icon.c_str());
    EXPECT_FALSE(m_bar.SetItemIconImage(9, P().icon.c_str()));
    EXPECT_FALSE(m_bar.SetItemArrowImage(0, "no such picture.png"));
    // Idle: the bar background everywhere but the separator and the icon (8 x 8 centred in 0..39 x 5..34).
    EXPECT_EQ(Pixel(2, 20), kBar);
    EXPECT_EQ(Pixel(46, 20), kSep);
    // The icon starts at (40 - 8) / 2 = 16 across and 5 + (30 - 8) / 2 = 16 down, so it covers 16
    // to 23 both ways.
    EXPECT_EQ(Pixel(19, 19), kIcon);
    EXPECT_EQ(Pixel(100, 20), kBar);
    // Hover: the item's hover picture; a split item's part under the mouse over it.
    Move(10, 20);
    EXPECT_EQ(Pixel(2, 20), kHover);
    Move(100, 20);
    EXPECT_EQ(Pixel(100, 20), kLeftHover);
    // Only the part under the mouse gets its own picture; 137 is in the arrow zone and keeps the
    // item's plain hover picture.
    EXPECT_EQ(Pixel(137, 20), kHover);
    Move(130, 20);
    EXPECT_EQ(Pixel(137, 20), kRightHover);
    EXPECT_EQ(Pixel(100, 20), kHover);
    // Pressed: the down picture; the icon moves one pixel.
    m_bar.SendMessage(WM_MOUSELEAVE);
    Down(10, 20);
    EXPECT_EQ(Pixel(2, 20), kDown);
    EXPECT_EQ(Pixel(20, 20), kIcon);
    EXPECT_EQ(Pixel(19, 20), kIcon);
    EXPECT_EQ(Pixel(16, 16), kDown);  // the icon starts at (17, 17) now
    Up(10, 20);
    // The release does not bring the hover back; that takes another mouse move.
    EXPECT_EQ(Pixel(2, 20), kBar);
    // Checked: the down picture without hover or press.
    m_bar.SetItemCheck(2, TRUE);
    EXPECT_EQ(Pixel(60, 20), kDown);
}

TEST_F(SkinToolBarTest, PicturesAndItemsAreGivenBackWhenTheWindowIsDestroyed)
{
    SetPictures();
    CRenderManager* render = CRenderManager::GetInstance();
    // GetImage adds a reference for the test itself. It keeps the picture alive, so the pointer
    // can still be used for counting after the bar has let go.
    CImageEx* hover = render->GetImage(P().hover.c_str());
    CImageEx* bar = render->GetImage(P().bar.c_str());
    // Four items use the hover picture and the test holds one reference, which makes 5.
    EXPECT_EQ(render->GetRefCount(hover), 5);
    // Passing NULL removes the background and gives its reference back, although the result is
    // FALSE. It is set again below so that destroying the window has one to release.
    EXPECT_FALSE(m_bar.SetBackImage(NULL));
    EXPECT_EQ(render->GetRefCount(bar), 1);
    m_bar.SetBackImage(P().bar.c_str());
    m_bar.DestroyWindow();
    EXPECT_EQ(render->GetRefCount(hover), 1);
    EXPECT_EQ(render->GetRefCount(bar), 1);
    EXPECT_EQ(m_bar.GetItemCount(), 0);
    EXPECT_EQ(m_bar.GetPressedIndex(), -1);
    render->ReleaseImage(hover);
    render->ReleaseImage(bar);
}

TEST_F(SkinToolBarTest, ABarDeletedWithItsWindowGivesItsPicturesBack)
{
    CRenderManager* render = CRenderManager::GetInstance();
    CImageEx* icon = render->GetImage(P().icon.c_str());
    CSkinToolBar* bar = new CSkinToolBar;
    ASSERT_TRUE(bar->Create(0, CRect(0, 0, 100, 30), &m_parent, 78));
    bar->SetItemIconImage(bar->AddItem(1, 0), P().icon.c_str());
    EXPECT_EQ(render->GetRefCount(icon), 2);
    // Kept because the bar object can no longer be asked for its handle after the delete.
    HWND window = bar->m_hWnd;
    // Deleted without DestroyWindow first: the destructor has to end the window and return the
    // item's picture, taking the count from 2 to the test's own 1.
    delete bar;
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(render->GetRefCount(icon), 1);
    render->ReleaseImage(icon);
}

TEST(SkinToolBarDescription, TheToolBarElementMakesAnEmptyBar)
{
    TempFile file("toolbar", ".xml",
                  "<Window size=\"300,100\"><ToolBar id=\"300\" pos=\"0,0,0,0,300,36\" bkcolor=\"#0000FF\">"
                  "<item text=\"ignored\"/></ToolBar></Window>");
    CParent owner;
    ASSERT_TRUE(owner.CreateEx(WS_EX_TOPMOST, NULL, "owner", WS_POPUP | WS_VISIBLE, kLeft, kTop, 300, 100, NULL, NULL));
    {
        // The inner block ends the builder's life before the owner window is destroyed.
        CBuildDialog builder;
        ASSERT_TRUE(builder.Load(file.path.c_str()));
        ASSERT_TRUE(builder.CreateControls(&owner));
        // The nested item element produces neither a control of its own nor, as checked below, an
        // item in the bar.
        ASSERT_EQ(builder.GetControls().size(), 1u);
        CSkinToolBar* bar = dynamic_cast<CSkinToolBar*>(builder.GetControls()[0]);
        ASSERT_TRUE(bar != nullptr);
        EXPECT_EQ(bar->GetOwnerWindow(), bar);
        EXPECT_EQ(::GetDlgCtrlID(bar->m_hWnd), 300);
        EXPECT_EQ(::GetParent(bar->m_hWnd), owner.m_hWnd);
        EXPECT_TRUE(::IsWindowVisible(bar->m_hWnd));
        EXPECT_EQ(bar->GetItemCount(), 0);
        EXPECT_EQ(bar->GetAnchoredRect(300, 100), CRect(0, 0, 300, 36));
        ::MoveWindow(bar->m_hWnd, 0, 0, 300, 36, TRUE);
        // These points are inside the 300 x 36 bar, so the messages reach a bar without items and
        // must leave no hover and send nothing.
        for (int x : {5, 100, 250}) {
            bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, 10));
            bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
            bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
        }
        EXPECT_EQ(bar->GetHoverIndex(), -1);
        EXPECT_TRUE(owner.m_events.empty());
    }
    owner.DestroyWindow();
}

}  // namespace
