// The skinned menu: records and pools, the hook that takes the border off popup-menu windows, measuring and
// drawing its items (directly and through the owner window), and a real popup tracked by keys whose commands
// reach the owner, from the menu and from a sub-menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinui/rendermanager.h"
#include "skinui/skinmenu.h"
#include "skinui/skinmenuitem.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// kFrame, kWhite and kHover are what a menu without pictures is expected to draw with. kCheck to
// kHotIcon fill the test pictures, a different flat colour for each, so one pixel tells which
// picture was drawn. kBack is passed to the drawing surfaces as their starting colour.
const COLORREF kFrame = RGB(112, 123, 136), kWhite = RGB(255, 255, 255), kHover = RGB(213, 233, 242),
               kCheck = RGB(200, 30, 30), kArrow = RGB(30, 160, 30), kIcon = RGB(30, 30, 200),
               kHotIcon = RGB(220, 160, 0), kBack = RGB(1, 2, 3);

// Writes the picture files in its constructor and deletes them in its destructor, so the paths are
// good only while the object lives.
struct Pictures {
    Pictures()
    {
        // The sizes matter: the pixel positions in CheckMarkIconsAndSubMenuArrow are worked out
        // from 8 x 8, 6 x 10 and 10 x 10.
        Make(check, "check", kCheck, 8, 8);
        Make(arrow, "arrow", kArrow, 6, 10);
        Make(icon, "icon", kIcon, 10, 10);
        Make(hotIcon, "hoticon", kHotIcon, 10, 10);
    }
    ~Pictures()
    {
        for (const std::string* path : {&check, &arrow, &icon, &hotIcon})
            ::DeleteFileA(path->c_str());
    }
    // PNG keeps colours without loss, so the tests can compare pixels exactly after the picture is
    // loaded again.
    static void Make(std::string& path, const char* tag, COLORREF color, int w, int h)
    {
        path = TempFileName(tag, ".png");
        CImage image;
        image.Create(w, h, 24);
        FillImage(image, color);
        image.Save(path.c_str());
    }
    std::string check, arrow, icon, hotIcon;
};

const Pictures& P()
{
    // Built on the first call and destroyed at program exit, so the files are written once and
    // shared by the tests that need them.
    static Pictures pictures;
    return pictures;
}

// The menu's owner: records the commands it gets.
class COwner : public CWnd {
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A command from a menu has lParam 0, while one from a control carries the control's
        // window handle and is not recorded.
        if (!lParam)
            m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// The value is the address of the item's CSkinMenuItem record, which the tests cast back. If the
// call fails, the zeroed structure makes this return 0.
ULONG_PTR ItemData(HMENU menu, int position)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    ::GetMenuItemInfoA(menu, (UINT)position, TRUE, &info);
    return info.dwItemData;
}

// Asks for the type flags alone, again by position, because separators have no command id to look
// them up by.
UINT ItemType(HMENU menu, int position)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoA(menu, (UINT)position, TRUE, &info);
    return info.fType;
}

// Gives each test a new owner window, so m_commands starts empty. The window must be real and
// visible, since popups are tracked for it and it receives their messages.
class SkinMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateEx(WS_EX_TOPMOST, NULL, "menu owner", WS_POPUP | WS_VISIBLE, kLeft, kTop, 200, 100,
                                     NULL, NULL));
    }
    void TearDown() override { m_owner.DestroyWindow(); }

    // Draws the item at `position` into a surface of width x (top + height), as the menu's window would.
    void Draw(CSkinMenu& menu, Dib& dib, int position, int top, int width, int height, UINT state)
    {
        // Filled as the system does for a menu: hwndItem holds the menu handle, and itemData holds
        // the item's record, read back from the native menu. The state comes from the caller, so a
        // test can draw an item as selected or checked without changing the menu.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_MENU;
        dis.itemID = ::GetMenuItemID(menu.m_hMenu, position);
        dis.itemState = state;
        dis.hwndItem = (HWND)menu.m_hMenu;
        dis.hDC = dib.dc();
        ::SetRect(&dis.rcItem, 0, top, width, top + height);
        dis.itemData = ItemData(menu.m_hMenu, position);
        // Through the owner, as the system sends it.
        m_owner.SendMessage(WM_DRAWITEM, 0, (LPARAM)&dis);
    }

    COwner m_owner;
};

TEST_F(SkinMenuTest, ItemsAreOwnerDrawnWithRecordsAndSeparatorsHaveTheirOwnCall)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_TRUE(menu.AppendMenu(11, "打开", NULL, NULL, MF_STRING));
    // Separators are refused here whether appended or inserted; they have to come through
    // AppendSeparator or InsertSeparator.
    EXPECT_FALSE(menu.AppendMenu(12, "x", NULL, NULL, MF_SEPARATOR));
    EXPECT_FALSE(menu.InsertMenu(12, "x", 0, NULL, NULL, MF_SEPARATOR | MF_BYPOSITION));
    EXPECT_TRUE(menu.AppendSeparator());
    EXPECT_TRUE(menu.AppendMenu(13, "退出", NULL, NULL, MF_STRING));
    // Three and not five: the two refused calls must leave nothing behind in the native menu.
    ASSERT_EQ(::GetMenuItemCount(menu.m_hMenu), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ItemType(menu.m_hMenu, i) & MFT_OWNERDRAW) << i;
        // Asserted, not just expected, because the records are dereferenced below.
        ASSERT_NE(ItemData(menu.m_hMenu, i), 0u) << i;
    }
    EXPECT_EQ(((CSkinMenuItem*)ItemData(menu.m_hMenu, 0))->m_type, (UINT)CSkinMenuItem::TypeString);
    EXPECT_EQ(((CSkinMenuItem*)ItemData(menu.m_hMenu, 1))->m_type, (UINT)CSkinMenuItem::TypeSeparator);
    // The system knows it for a separator: it can be neither highlighted nor chosen.
    EXPECT_TRUE(ItemType(menu.m_hMenu, 1) & MFT_SEPARATOR);
    EXPECT_EQ(::GetMenuItemID(menu.m_hMenu, 2), 13u);
    EXPECT_EQ(menu.GetSeparatorCount(), 1);
}

TEST_F(SkinMenuTest, InsertSeparatorGoesBeforeThePositionGiven)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(50, "a", NULL, NULL, MF_STRING);
    menu.AppendMenu(51, "b", NULL, NULL, MF_STRING);
    // A position, not a command id (no item has id 1).
    EXPECT_TRUE(menu.InsertSeparator(1));
    ASSERT_EQ(::GetMenuItemCount(menu.m_hMenu), 3);
    EXPECT_EQ(::GetMenuItemID(menu.m_hMenu, 0), 50u);
    EXPECT_EQ(((CSkinMenuItem*)ItemData(menu.m_hMenu, 1))->m_type, (UINT)CSkinMenuItem::TypeSeparator);
    EXPECT_EQ(::GetMenuItemID(menu.m_hMenu, 2), 51u);
    // InsertMenu takes the id first and the position third; with MF_BYPOSITION, position 0 puts
    // the new item in front of the others.
    EXPECT_TRUE(menu.InsertMenu(52, "c", 0, NULL, NULL, MF_STRING | MF_BYPOSITION));
    EXPECT_EQ(::GetMenuItemID(menu.m_hMenu, 0), 52u);
}

TEST_F(SkinMenuTest, FailuresOfTheNativeMenuAreReported)
{
    CSkinMenu menu;  // no native menu made
    // Without a native menu the system calls have nothing to work on, and the wrappers must return
    // FALSE for it.
    EXPECT_FALSE(menu.AppendMenu(1, "a", NULL, NULL, MF_STRING));
    EXPECT_FALSE(menu.AppendSeparator());
    EXPECT_FALSE(menu.TrackPopupMenu(kLeft, kTop, &m_owner));
    EXPECT_FALSE(menu.DestroyMenu());
}

TEST_F(SkinMenuTest, DestroyEmptiesThePoolsAndGivesPicturesBack)
{
    CRenderManager* render = CRenderManager::GetInstance();
    {
        CSkinMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        EXPECT_TRUE(menu.SetCheckImage(P().check.c_str()));
        // A file that can't be loaded and a missing path both have to give FALSE.
        EXPECT_FALSE(menu.SetArrowImage("no such picture.png"));
        EXPECT_FALSE(menu.SetHoverImage(NULL, NULL));
        menu.AppendMenu(1, "a", P().icon.c_str(), P().hotIcon.c_str(), MF_STRING);
        menu.AppendSeparator();
        // GetImage adds a reference of its own, so the count is 2: one held by the menu item and
        // one by this test. After DestroyMenu ours is the one left, and ReleaseImage gives it
        // back.
        CImageEx* icon = render->GetImage(P().icon.c_str());
        EXPECT_EQ(render->GetRefCount(icon), 2);
        EXPECT_TRUE(menu.DestroyMenu());
        // The pools belong to the class and not to one menu, so the zeros also depend on no other
        // skinned menu being alive at this point.
        EXPECT_EQ(CSkinMenu::GetStringPoolSize(), 0);
        EXPECT_EQ(CSkinMenu::GetSeparatorPoolSize(), 0);
        EXPECT_EQ(menu.GetSeparatorCount(), 0);
        EXPECT_EQ(render->GetRefCount(icon), 1);
        render->ReleaseImage(icon);
        CImageEx* check = render->GetImage(P().check.c_str());
        EXPECT_EQ(render->GetRefCount(check), 1);  // only this reference: the menu gave its back
        render->ReleaseImage(check);
    }
    // Checked outside the block, after the menu's destructor has run.
    EXPECT_FALSE(CSkinMenu::IsHookInstalled());
}

TEST_F(SkinMenuTest, TheHookStaysWhileAnySkinnedMenuLives)
{
    EXPECT_FALSE(CSkinMenu::IsHookInstalled());
    // Made with new so that the test can end their lives in a chosen order.
    CSkinMenu* first = new CSkinMenu;
    CSkinMenu* second = new CSkinMenu;
    ASSERT_TRUE(first->CreatePopupMenu());
    EXPECT_TRUE(CSkinMenu::IsHookInstalled());
    ASSERT_TRUE(second->CreatePopupMenu());
    first->DestroyMenu();
    delete first;  // a second DestroyMenu: the hook is held once per menu
    // If the second DestroyMenu, from the destructor, gave the hook back once more, the count
    // would reach zero here while the other menu still needs it.
    EXPECT_TRUE(CSkinMenu::IsHookInstalled());
    delete second;
    EXPECT_FALSE(CSkinMenu::IsHookInstalled());
}

TEST_F(SkinMenuTest, MeasuringThroughTheOwner)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(21, "数据记录", NULL, NULL, MF_STRING);
    menu.AppendSeparator();
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    mis.itemID = 21;
    mis.itemData = ItemData(menu.m_hMenu, 0);
    m_owner.SendMessage(WM_MEASUREITEM, 0, (LPARAM)&mis);
    HDC screen = ::GetDC(NULL);
    // The text is measured with the menu's own font; with the screen's default font the widths
    // would not agree.
    HGDIOBJ old = ::SelectObject(screen, menu.GetFont());
    SIZE text;
    ::GetTextExtentPoint32A(screen, "数据记录", 8, &text);
    ::SelectObject(screen, old);
    ::ReleaseDC(NULL, screen);
    // The item is 37 pixels wider than its text, so a text of 48 pixels gives 85.
    EXPECT_EQ((int)mis.itemWidth, text.cx + 37);
    EXPECT_EQ(mis.itemHeight, 24u);

    MEASUREITEMSTRUCT sep = {};
    sep.CtlType = ODT_MENU;
    sep.itemData = ItemData(menu.m_hMenu, 1);
    // Set to a wrong value first, so the zero below proves that the handler wrote the field.
    sep.itemWidth = 99;
    m_owner.SendMessage(WM_MEASUREITEM, 0, (LPARAM)&sep);
    EXPECT_EQ(sep.itemWidth, 0u);
    EXPECT_EQ(sep.itemHeight, 3u);
}

TEST_F(SkinMenuTest, WithoutPicturesItemsAreWhiteWithAFrameAndColouredText)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(1, "MMMM", NULL, NULL, MF_STRING);
    menu.AppendSeparator();
    menu.AppendMenu(2, "WWWW", NULL, NULL, MF_STRING);
    // One row per item state: whether the highlight shows, the text colour that must appear and
    // one that must not. In the last row disabled wins over selected: no highlight, and grey text.
    struct Case {
        UINT state;
        bool hover;
        COLORREF text;
        COLORREF notText;
    } const cases[] = {{0, false, RGB(0, 0, 0), RGB(128, 128, 128)},
                       {ODS_SELECTED, true, kWhite, RGB(0, 0, 0)},
                       {ODS_GRAYED, false, RGB(128, 128, 128), RGB(0, 0, 0)},
                       {ODS_SELECTED | ODS_DISABLED, false, RGB(128, 128, 128), RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        Dib dib(120, 24, kBack);
        Draw(menu, dib, 0, 0, 120, 24, c.state);
        EXPECT_EQ(dib.Pixel(0, 12), kFrame) << c.state;      // frame, left
        EXPECT_EQ(dib.Pixel(119, 12), kFrame) << c.state;    // frame, right
        EXPECT_EQ(dib.Pixel(60, 0), kFrame) << c.state;      // frame, top (first item)
        EXPECT_EQ(dib.Pixel(1, 1), kWhite) << c.state;       // outside the highlight
        // The highlight is inset from the item: with 120 x 24 it still covers (117, 21), but not
        // (1, 1) or (118, 22).
        EXPECT_EQ(dib.Pixel(10, 12), c.hover ? kHover : kWhite) << c.state;
        EXPECT_EQ(dib.Pixel(117, 21), c.hover ? kHover : kWhite) << c.state;
        EXPECT_EQ(dib.Pixel(118, 22), kWhite) << c.state;
        bool textSeen = false, otherSeen = false, leftOfText = false;
        // The scan keeps inside the highlight's area. That matters for the selected row, where the
        // text is white: a white pixel from x 32 on must then be text and not the border around
        // the highlight.
        for (int y = 3; y < 21; ++y) {
            for (int x = 1; x < 118; ++x) {
                const COLORREF p = dib.Pixel(x, y);
                textSeen |= p == c.text && x >= 32;
                otherSeen |= p == c.notText;
                leftOfText |= x < 32 && p != kWhite && p != kHover;
            }
        }
        EXPECT_TRUE(textSeen) << c.state;
        EXPECT_FALSE(otherSeen) << c.state;
        EXPECT_FALSE(leftOfText) << c.state;  // the text starts at x 32
    }
    // The separator: a line in the separator colour from x 32, the frame's sides beside it, no highlight.
    Dib sep(120, 27, kBack);
    // Drawn at its place below the first item, y 24 to 26, with its line on the middle row, 25. It
    // is passed as selected to show that a separator ignores that state.
    Draw(menu, sep, 1, 24, 120, 3, ODS_SELECTED);
    EXPECT_EQ(sep.Pixel(0, 25), kFrame);
    EXPECT_EQ(sep.Pixel(119, 25), kFrame);
    EXPECT_EQ(sep.Pixel(40, 25), kFrame);  // the separator colour defaults to the frame colour
    EXPECT_EQ(sep.Pixel(20, 25), kWhite);
    EXPECT_EQ(sep.Pixel(40, 24), kWhite);
    // The last item closes the frame at 2 x 24 + 3.
    Dib last(120, 51, kBack);
    // The third item starts at 24 + 3 = 27 and ends with row 50, where the frame's bottom line
    // belongs. Its top row stays white, as the top line is drawn on the first item alone.
    Draw(menu, last, 2, 27, 120, 24, 0);
    EXPECT_EQ(last.Pixel(60, 50), kFrame);
    EXPECT_EQ(last.Pixel(60, 27), kWhite);
}

TEST_F(SkinMenuTest, ARemovedSeparatorStillCountsButLeavesNoGapInTheFrame)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(1, "a", NULL, NULL, MF_STRING);
    menu.AppendSeparator();
    menu.AppendMenu(2, "b", NULL, NULL, MF_STRING);
    ASSERT_TRUE(menu.RemoveMenu(1, MF_BYPOSITION));
    // The count keeps the removed separator, so it can't be used to work out the height of the
    // items that are left.
    EXPECT_EQ(menu.GetSeparatorCount(), 1);
    // Two items left, 24 pixels each: the frame closes at y 47, not across the second item.
    Dib dib(100, 48, kBack);
    Draw(menu, dib, 1, 24, 100, 24, 0);
    EXPECT_EQ(dib.Pixel(50, 47), kFrame);
    // If the old count were used, the two items would be taken for one of 24 and one separator of
    // 3, and the bottom line would cross this item at y 26.
    EXPECT_EQ(dib.Pixel(50, 26), kWhite);
    EXPECT_EQ(dib.Pixel(50, 24), kWhite);
}

TEST_F(SkinMenuTest, CheckMarkIconsAndSubMenuArrow)
{
    CSkinMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(31, "s", NULL, NULL, MF_STRING);
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.SetCheckImage(P().check.c_str()));
    ASSERT_TRUE(menu.SetArrowImage(P().arrow.c_str()));
    // The empty text leaves nothing but pictures to look for.
    menu.AppendMenu(1, "", P().icon.c_str(), P().hotIcon.c_str(), MF_STRING | MF_CHECKED);
    menu.AppendMenu((UINT_PTR)sub.m_hMenu, "", NULL, NULL, MF_POPUP);
    // A command item inserted with an id is no sub-menu: no arrow.
    menu.InsertMenu(77, "", 2, NULL, NULL, MF_STRING | MF_BYPOSITION);
    // The same sub-menu is now at positions 1 and 3, once appended and once inserted, as both ways
    // must mark the item as a popup.
    menu.InsertMenu((UINT_PTR)sub.m_hMenu, "", 3, NULL, NULL, MF_POPUP | MF_BYPOSITION);

    Dib checked(100, 24, kBack);
    Draw(menu, checked, 0, 0, 100, 24, ODS_CHECKED);
    // Check mark 8 x 8 centred in the strip (x 8..15, y 8..15); the icon 10 x 10 over it (x 7..16, y 7..16).
    EXPECT_EQ(checked.Pixel(12, 12), kIcon);
    Dib plain(100, 24, kBack);
    Draw(menu, plain, 0, 0, 100, 24, 0);
    EXPECT_EQ(plain.Pixel(12, 12), kIcon);
    Dib hot(100, 24, kBack);
    // A selected item shows its second picture in place of the first.
    Draw(menu, hot, 0, 0, 100, 24, ODS_SELECTED);
    EXPECT_EQ(hot.Pixel(12, 12), kHotIcon);
    EXPECT_FALSE(plain.Contains(kArrow));

    for (int position : {1, 3}) {
        Dib arrow(100, 24, kBack);
        Draw(menu, arrow, position, 0, 100, 24, 0);
        // 6 x 10 at x = 100 - 5 - 6, y = (24 - 10) / 2.
        EXPECT_EQ(arrow.Pixel(89, 7), kArrow) << position;
        EXPECT_EQ(arrow.Pixel(94, 16), kArrow) << position;
        EXPECT_EQ(arrow.Pixel(95, 12), kWhite) << position;
        // Nothing drawn afterwards reaches the item (the system's own arrow).
        EXPECT_FALSE(::PtVisible(arrow.dc(), 50, 12)) << position;
    }
    Dib command(100, 24, kBack);
    Draw(menu, command, 2, 0, 100, 24, 0);
    EXPECT_FALSE(command.Contains(kArrow));
    // An ordinary item must leave the surface open to drawing; just the sub-menu items are shut
    // off after they are drawn.
    EXPECT_TRUE(::PtVisible(command.dc(), 50, 12));

    // A checked item without icon shows the check mark.
    CSkinMenu second;
    ASSERT_TRUE(second.CreatePopupMenu());
    ASSERT_TRUE(second.SetCheckImage(P().check.c_str()));
    second.AppendMenu(5, "x", NULL, NULL, MF_STRING);
    Dib mark(100, 24, kBack);
    Draw(second, mark, 0, 0, 100, 24, ODS_CHECKED);
    // The mark's first and last pixels, with (16, 16) just past it.
    EXPECT_EQ(mark.Pixel(8, 8), kCheck);
    EXPECT_EQ(mark.Pixel(15, 15), kCheck);
    EXPECT_EQ(mark.Pixel(16, 16), kWhite);
}

// What the timer saw of the open popup menu.
struct Seen {
    HMENU menu = NULL;
    HWND window = NULL;
    WNDPROC proc = NULL;
    LONG style = 0;
    LONG exStyle = 0;
    int shrunkWidth = 0;
    int shrink = 0;
    LRESULT erase = 0;
    COLORREF frame = 0;
    COLORREF inside = 0;
    std::vector<UINT> keys;  // keys to post once the menu is open
    // Index of the next key to post; the timer stops when it reaches the end of the list.
    int step = 0;
};
// Needs no lock: the timer procedure runs on the test's own thread, inside the message loop of
// TrackPopupMenu. Reset it before each popup, or the results of the previous one stay.
Seen g_seen;

HWND FindMenuWindow()
{
    HWND found = NULL;
    // A local struct, because a function can't be defined inside another but a static member of a
    // local type can.
    struct Search {
        static BOOL CALLBACK Visit(HWND hWnd, LPARAM param)
        {
            char name[16] = "";
            ::GetClassNameA(hWnd, name, sizeof name);
            if (lstrcmpA(name, "#32768") == 0 && ::IsWindowVisible(hWnd)) {
                *(HWND*)param = hWnd;
                return FALSE;
            }
            return TRUE;
        }
    };
    ::EnumThreadWindows(::GetCurrentThreadId(), Search::Visit, (LPARAM)&found);
    // NULL as long as no popup menu is visible on this thread.
    return found;
}

void CALLBACK WatchMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND menu = FindMenuWindow();
    if (!menu)
        return;  // not open yet
    // Taken once, before the first key is posted. Later ticks could find an item highlighted or
    // the sub-menu's window instead, and the colours would differ.
    if (!g_seen.window) {
        g_seen.window = menu;
        g_seen.proc = (WNDPROC)::GetWindowLongPtrA(menu, GWLP_WNDPROC);
        g_seen.style = ::GetWindowLongA(menu, GWL_STYLE);
        g_seen.exStyle = ::GetWindowLongA(menu, GWL_EXSTYLE);
        // A made-up size change, not applied to the window: the menu's window procedure edits the
        // structure in place, and the narrowed width is read back from it.
        WINDOWPOS pos = {};
        pos.hwnd = menu;
        pos.cx = 100;
        pos.cy = 50;
        pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        ::SendMessageA(menu, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
        g_seen.shrunkWidth = pos.cx;
        g_seen.shrink = CSkinMenu::GetBorderShrink(menu);
        HDC dc = ::GetDC(menu);
        g_seen.erase = ::SendMessageA(menu, WM_ERASEBKGND, (WPARAM)dc, 0);
        // The first item where the system put it (x 0 of the client area; Wine keeps a margin).
        RECT item = {};
        ::GetMenuItemRect(NULL, g_seen.menu, 0, &item);
        ::MapWindowPoints(NULL, menu, (POINT*)&item, 2);
        // Ten pixels down is within the first item: its left edge must show the frame, and 60
        // pixels further in the plain background.
        g_seen.frame = ::GetPixel(dc, item.left, item.top + 10);
        g_seen.inside = ::GetPixel(dc, item.left + 60, item.top + 10);
        ::ReleaseDC(menu, dc);
    }
    // One key per tick lets the menu deal with a key before the next arrives. The window is looked
    // up again on each tick, as a sub-menu may have opened.
    if (g_seen.step < (int)g_seen.keys.size()) {
        ::PostMessageA(menu, WM_KEYDOWN, g_seen.keys[g_seen.step++], 0);
        return;
    }
    ::KillTimer(NULL, id);
}

TEST_F(SkinMenuTest, APopupLosesItsBorderAndItsCommandsReachTheOwner)
{
    CSkinMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(301, "CSV 文件", NULL, NULL, MF_STRING);
    sub.AppendMenu(302, "Excel 工作簿", NULL, NULL, MF_STRING);
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(201, "打开", NULL, NULL, MF_STRING);
    menu.AppendMenu(202, "保存", NULL, NULL, MF_STRING | MF_GRAYED);
    menu.AppendSeparator();
    menu.AppendMenu((UINT_PTR)sub.m_hMenu, "导出", NULL, NULL, MF_POPUP);
    // Each key list must end by closing the menu, or TrackPopupMenu would not return. In the
    // second, up wraps round to the last entry, right opens its sub-menu with the first entry
    // selected, and down moves to 302.
    struct Case {
        std::vector<UINT> keys;
        std::vector<UINT> commands;
    } const cases[] = {
        {{VK_DOWN, VK_RETURN}, {201}},
        {{VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, {302}},  // the sub-menu's second item
        {{VK_ESCAPE}, {}},
    };
    for (const Case& c : cases) {
        // Clears the window handle, so that WatchMenu looks at the popup afresh for each case.
        g_seen = Seen();
        g_seen.keys = c.keys;
        g_seen.menu = menu.m_hMenu;
        m_owner.m_commands.clear();
        // Started before the menu opens, because TrackPopupMenu does not return until the menu is
        // closed.
        const UINT_PTR timer = ::SetTimer(NULL, 0, 50, WatchMenu);
        // Below the owner, in sight.
        EXPECT_TRUE(menu.TrackPopupMenu(kLeft + 20, kTop + 110, &m_owner));
        ::KillTimer(NULL, timer);
        // The system posts the chosen command to the owner, so it is still in the queue when
        // tracking ends.
        PumpPending();
        EXPECT_EQ(m_owner.m_commands, c.commands);
        // Asserted because the checks below mean nothing if the timer never found the menu.
        ASSERT_TRUE(g_seen.window != NULL);
        EXPECT_EQ(g_seen.proc, &CSkinMenu::MenuWndProc);
        EXPECT_EQ(g_seen.style & WS_BORDER, 0);
        EXPECT_EQ(g_seen.exStyle & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE), 0);
        // Compared with the shrink reported for this very window and not with a fixed number,
        // since border widths depend on the system.
        EXPECT_EQ(g_seen.shrunkWidth, 100 - g_seen.shrink);
        EXPECT_EQ(g_seen.erase, 1);
        EXPECT_EQ(g_seen.frame, kFrame);
        EXPECT_EQ(g_seen.inside, kWhite);
    }
}

TEST_F(SkinMenuTest, KeysPassOverSeparatorsWhichSendNoCommand)
{
    CSkinMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(401, "a", NULL, NULL, MF_STRING);
    menu.AppendSeparator();
    menu.AppendMenu(402, "b", NULL, NULL, MF_STRING);
    // Puts a second separator beside the first, so one press of down has to pass over both to get
    // from 401 to 402.
    menu.InsertSeparator(1);
    g_seen = Seen();
    g_seen.keys = {VK_DOWN, VK_DOWN, VK_RETURN};
    g_seen.menu = menu.m_hMenu;
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, WatchMenu);
    EXPECT_TRUE(menu.TrackPopupMenu(kLeft + 20, kTop + 110, &m_owner));
    ::KillTimer(NULL, timer);
    PumpPending();
    // Exactly one command: neither a separator nor the first item may have sent one.
    EXPECT_EQ(m_owner.m_commands, std::vector<UINT>{402});
}

}  // namespace
