// The skinned button, driven by mouse, focus and button messages: state pictures, text colours and the
// pressed offset, check and radio boxes, notifications to the parent, the menu button, addresses,
// attributes and picture ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "skinui/skinbutton.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// The tests compare exact colour values, so these are far enough apart that a mismatch shows which
// picture was drawn instead.
const COLORREF kNormal = RGB(200, 40, 40), kHot = RGB(40, 200, 40), kPushed = RGB(40, 40, 200),
               kFocused = RGB(220, 200, 30), kWhite = RGB(255, 255, 255);

// Solid pictures written once into the temporary folder.
struct Pictures {
    Pictures()
    {
        Make(normal, "normal", kNormal, 80, 30);
        Make(hot, "hot", kHot, 80, 30);
        Make(pushed, "pushed", kPushed, 80, 30);
        Make(focused, "focused", kFocused, 80, 30);
        Make(white, "white", kWhite, 80, 30);
        Make(box, "box", RGB(10, 10, 10), 12, 12);
        Make(boxHot, "boxhot", RGB(20, 20, 20), 12, 12);
        Make(tick, "tick", RGB(30, 30, 30), 12, 12);
        Make(tickHot, "tickhot", RGB(40, 40, 40), 12, 12);
        Make(icon, "icon", RGB(0, 128, 128), 10, 10);
        Make(arrow, "arrow", RGB(128, 0, 128), 7, 4);
    }
    ~Pictures()
    {
        for (const std::string* path : {&normal, &hot, &pushed, &focused, &white, &box, &boxHot, &tick, &tickHot,
                                        &icon, &arrow})
            ::DeleteFileA(path->c_str());
    }
    // Fills in the path it is given and writes one flat 24-bit picture there. PNG is lossless, so
    // a pixel read back from the screen can be compared for equality with the colour written here.
    static void Make(std::string& path, const char* tag, COLORREF color, int w, int h)
    {
        path = TempFileName(tag, ".png");
        CImage image;
        image.Create(w, h, 24);
        FillImage(image, color);
        image.Save(path.c_str());
    }
    std::string normal, hot, pushed, focused, white, box, boxHot, tick, tickHot, icon, arrow;
};

const Pictures& P()
{
    // Built on the first call and destroyed at program exit, so the tests share one set of files
    // and the paths stay valid between them.
    static Pictures pictures;
    return pictures;
}

// The button's parent: records clicks and commands.
class CParent : public CWnd {
public:
    std::vector<UINT> m_clicks;
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // For a control's notification lParam is the control's window and the high word of wParam
        // the code; for a menu command lParam is zero. A notification other than BN_CLICKED
        // matches neither branch and is not recorded.
        if (lParam && HIWORD(wParam) == BN_CLICKED)
            m_clicks.push_back(LOWORD(wParam));
        else if (!lParam)
            m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// A button whose address opening is recorded instead of starting a browser.
class CUrlButton : public CSkinButton {
public:
    std::vector<std::string> m_opened;

protected:
    // The address is copied into a string, so the record does not depend on how long the caller's
    // buffer lives.
    void OpenUrl(LPCSTR url) override { m_opened.push_back(url); }
};

class SkinButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes sure the picture files exist before a test asks the button to load them.
        P();
        // Topmost, because the tests read pixels back from the screen and another window in front
        // would spoil them. WS_CLIPCHILDREN keeps the parent from painting over the button.
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "buttons", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft,
                                      kTop, 300, 200, NULL, NULL));
        ASSERT_TRUE(m_button.Create(&m_parent));
        // The same 80 x 30 as the background pictures, so they fill the button without being
        // stretched.
        m_button.SetWindowPos(NULL, 10, 10, 80, 30, SWP_NOZORDER);
        // This is the number that appears in m_clicks when the button is clicked.
        m_button.SetDlgCtrlID(100);
        Away();
    }
    void TearDown() override
    {
        // Destroying the parent destroys the button's window too, while both C++ objects are still
        // alive. Pumping afterwards keeps leftover messages from reaching the next test.
        m_parent.DestroyWindow();
        PumpPending();
    }
    // The cursor over the button, or far from it.
    void Over()
    {
        // SetCursorPos takes screen coordinates, hence the window rectangle. This moves the real
        // cursor; the tests send WM_MOUSEMOVE as well, so that the message and the system's own
        // idea of the cursor agree.
        CRect rc;
        m_button.GetWindowRect(&rc);
        ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
    }
    void Away() { ::SetCursorPos(5, 5); }
    COLORREF Shown(int x = 3, int y = 3)
    {
        // UpdateWindow paints at once, but only if something has been invalidated. A state change
        // that forgets to ask for a repaint therefore shows the old pixel and fails the test. The
        // default point (3, 3) keeps clear of centred text and icons.
        m_button.UpdateWindow();
        return ClientPixel(m_button.m_hWnd, x, y);
    }
    void Send(UINT message, WPARAM wParam, int x, int y)
    {
        // Sent, not posted: the button has handled the message when this returns. The coordinates
        // are relative to the button, so x from 80 or y from 30 lies outside its usual size.
        m_button.SendMessage(message, wParam, MAKELPARAM(x, y));
    }
    // The bounding box of pixels close to a colour, in client coordinates.
    CRect Ink(COLORREF color, int tolerance)
    {
        m_button.UpdateWindow();
        CRect client;
        m_button.GetClientRect(&client);
        // Starts inside out so that the first match sets all four sides. If nothing matches it
        // stays that way, and the tests read right == -1 as "this colour is absent".
        CRect box(10000, 10000, -1, -1);
        HDC dc = ::GetDC(m_button.m_hWnd);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                if (Near(::GetPixel(dc, x, y), color, tolerance)) {
                    box.left = std::min(box.left, (LONG)x);
                    box.top = std::min(box.top, (LONG)y);
                    // Right and bottom are exclusive, as usual for a CRect: matches in columns 35
                    // to 44 give left 35 and right 45, a width of 10.
                    box.right = std::max(box.right, (LONG)x + 1);
                    box.bottom = std::max(box.bottom, (LONG)y + 1);
                }
        ::ReleaseDC(m_button.m_hWnd, dc);
        return box;
    }

    CParent m_parent;
    CUrlButton m_button;
};

TEST_F(SkinButtonTest, PushStatesFollowMouseAndFocus)
{
    ASSERT_TRUE(m_button.SetBackImage(P().normal.c_str(), P().hot.c_str(), P().pushed.c_str(), P().focused.c_str()));
    EXPECT_EQ(Hex(Shown()), Hex(kNormal));

    Over();
    Send(WM_MOUSEMOVE, 0, 40, 15);
    EXPECT_TRUE(m_button.IsHover());
    EXPECT_EQ(Hex(Shown()), Hex(kHot));

    Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
    EXPECT_TRUE(m_button.IsPressed());
    EXPECT_EQ(::GetCapture(), m_button.m_hWnd);  // the native button captures
    EXPECT_EQ(Hex(Shown()), Hex(kPushed));
    Send(WM_LBUTTONUP, 0, 40, 15);
    EXPECT_FALSE(m_button.IsPressed());
    PumpPending();
    EXPECT_EQ(m_parent.m_clicks, std::vector<UINT>{100});  // BN_CLICKED from the native button
    // The button is released but the mouse is still over it, so it returns to the hot picture, not
    // to the normal one.
    EXPECT_EQ(Hex(Shown()), Hex(kHot));

    // Focused, with the mouse elsewhere. The focus messages come as the system sends them (whether the
    // click itself moves the focus depends on which program the system counts as active).
    m_button.SendMessage(WM_SETFOCUS, (WPARAM)m_parent.m_hWnd);
    EXPECT_TRUE(m_button.IsFocused());
    Away();
    // Sent by hand, so the test does not wait for the system to notice that the cursor has gone.
    m_button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_button.IsHover());
    EXPECT_EQ(Hex(Shown()), Hex(kFocused));
    m_button.SendMessage(WM_KILLFOCUS, (WPARAM)m_parent.m_hWnd);
    EXPECT_FALSE(m_button.IsFocused());
    EXPECT_EQ(Hex(Shown()), Hex(kNormal));

    // A press that leaves the button and is let go outside is no click.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
    Send(WM_LBUTTONUP, 0, 200, 100);
    PumpPending();
    // Still the one click from the first half of the test.
    EXPECT_EQ(m_parent.m_clicks.size(), 1u);
    EXPECT_FALSE(m_button.IsPressed());
}

TEST_F(SkinButtonTest, AMissingStatePictureIsNotReplacedByAnother)
{
    // One file that cannot be loaded makes the result FALSE, yet the normal picture from the same
    // call is in use afterwards.
    EXPECT_FALSE(m_button.SetBackImage(P().normal.c_str(), "missing hot.png", P().pushed.c_str(), NULL));
    EXPECT_EQ(Hex(Shown()), Hex(kNormal));
    Over();
    Send(WM_MOUSEMOVE, 0, 40, 15);
    // What shows here is not pinned down; the test only rules out the two pictures that did load.
    const COLORREF hover = Shown();
    EXPECT_NE(Hex(hover), Hex(kNormal));  // no hot picture: nothing is drawn there
    EXPECT_NE(Hex(hover), Hex(kPushed));
}

TEST_F(SkinButtonTest, TextTakesTheSelectedColourUnderTheMouseAndMovesWhenPressed)
{
    // White in all four states, so the text is the only thing that can differ between the
    // measurements below.
    m_button.SetBackImage(P().white.c_str(), P().white.c_str(), P().white.c_str(), P().white.c_str());
    m_button.SetWindowText("电池");
    m_button.SetNormalTextColor(RGB(0, 0, 0));
    m_button.SetSelectedTextColor(RGB(0, 0, 255));
    const CRect resting = Ink(RGB(0, 0, 0), 60);
    // Guards the comparisons below: if no text were drawn at all, two empty boxes would be equal
    // and the test would pass for nothing.
    ASSERT_GT(resting.Width(), 5);
    EXPECT_EQ(Ink(RGB(0, 0, 255), 60).right, -1);  // no selected colour at rest

    Over();
    Send(WM_MOUSEMOVE, 0, 40, 15);
    const CRect hover = Ink(RGB(0, 0, 255), 60);
    EXPECT_EQ(hover, resting);  // the same text, in the selected colour
    EXPECT_EQ(Ink(RGB(0, 0, 0), 60).right, -1);

    Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
    const CRect pressed = Ink(RGB(0, 0, 255), 60);
    EXPECT_EQ(pressed, CRect(resting.left + 1, resting.top + 1, resting.right + 1, resting.bottom + 1));
    Send(WM_LBUTTONUP, 0, 40, 15);

    m_button.EnableWindow(FALSE);
    // Ends the hover left from the steps above, so the text is measured at rest: disabled colour,
    // no pressed offset.
    m_button.SendMessage(WM_MOUSELEAVE);
    m_button.SetDisabledTextColor(RGB(255, 0, 0));
    EXPECT_EQ(Ink(RGB(255, 0, 0), 60), resting);  // the disabled colour
}

TEST_F(SkinButtonTest, IconAndTextAreCentredTogether)
{
    m_button.SetBackImage(P().white.c_str(), P().white.c_str(), P().white.c_str(), P().white.c_str());
    ASSERT_TRUE(m_button.SetIconImage(P().icon.c_str()));
    const CRect alone = Ink(RGB(0, 128, 128), 4);
    // (80 - 10) / 2 = 35 and (30 - 10) / 2 = 10, for the 10 x 10 icon with no text beside it.
    EXPECT_EQ(alone, CRect(35, 10, 45, 20));  // centred in 80 x 30
    m_button.SetWindowText("Go");
    const CRect icon = Ink(RGB(0, 128, 128), 4);
    // No text colour has been set in this test, so black is the button's default.
    const CRect text = Ink(RGB(0, 0, 0), 60);
    EXPECT_EQ(icon.Size(), CSize(10, 10));
    EXPECT_LT(icon.left, 35);  // moved left to make room for the text
    EXPECT_GE(text.left, icon.right + 3);
    EXPECT_FALSE(m_button.SetIconImage("missing icon.png"));
}

TEST_F(SkinButtonTest, CheckBoxesToggleAndDrawTheirBoxPicture)
{
    m_button.SetButtonType(CSkinButton::TypeCheck);
    // The low four bits of a button's style hold its kind. With the auto kind Windows itself
    // toggles the check on a click.
    EXPECT_EQ(m_button.GetStyle() & 0x0F, (DWORD)BS_AUTOCHECKBOX);
    ASSERT_TRUE(m_button.SetCheckImage(P().box.c_str(), P().boxHot.c_str(), P().tick.c_str(), P().tickHot.c_str()));
    // The 12 x 12 box starts at y = (30 - 12) / 2 = 9 and covers columns 0 to 11 and rows 9 to 20.
    // So (2, 15) is inside, (11, 9) is its top right corner and (13, 15) is just past it.
    EXPECT_EQ(Hex(Shown(2, 15)), Hex(RGB(10, 10, 10)));  // box at the left, vertically centred
    EXPECT_EQ(Hex(Shown(11, 9)), Hex(RGB(10, 10, 10)));
    EXPECT_NE(Hex(Shown(13, 15)), Hex(RGB(10, 10, 10)));

    // A click toggles the native check state.
    Over();
    Send(WM_MOUSEMOVE, 0, 40, 15);
    // The grey level names the picture: 10 unchecked, 20 unchecked and hot, 30 checked, 40 checked
    // and hot.
    EXPECT_EQ(Hex(Shown(2, 15)), Hex(RGB(20, 20, 20)));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
    EXPECT_EQ(Hex(Shown(2, 15)), Hex(RGB(20, 20, 20)));  // check boxes do not move when pressed
    Send(WM_LBUTTONUP, 0, 40, 15);
    EXPECT_EQ(m_button.GetCheck(), BST_CHECKED);
    EXPECT_EQ(Hex(Shown(2, 15)), Hex(RGB(40, 40, 40)));
    Away();
    m_button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(Hex(Shown(2, 15)), Hex(RGB(30, 30, 30)));

    // BM_SETCHECK repaints; the indeterminate state draws as unchecked.
    m_button.SetCheck(BST_UNCHECKED);
    RECT update;
    // Must come before Shown, which paints and so empties the update region this looks at.
    EXPECT_TRUE(::GetUpdateRect(m_button.m_hWnd, &update, FALSE));
    EXPECT_EQ(Hex(Shown(2, 15)), Hex(RGB(10, 10, 10)));
    ::SetWindowLongA(m_button.m_hWnd, GWL_STYLE, (m_button.GetStyle() & ~0x0F) | BS_AUTO3STATE);
    // The style was switched to three-state just above, because an ordinary check box does not
    // take the indeterminate state.
    m_button.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(m_button.GetCheck(), BST_INDETERMINATE);
    EXPECT_EQ(Hex(Shown(2, 15)), Hex(RGB(10, 10, 10)));

    EXPECT_FALSE(m_button.SetCheckImage(P().box.c_str(), P().boxHot.c_str(), "missing.png", P().tickHot.c_str()));
}

TEST_F(SkinButtonTest, ACheckBoxWithoutPicturesDrawsItsTextBesideTheBoxSize)
{
    m_button.SetButtonType(CSkinButton::TypeCheck);
    m_button.SetCheckSize(24, 24);
    m_button.SetWindowText("Option");
    m_button.SetNormalTextColor(RGB(255, 0, 0));
    const CRect text = Ink(RGB(255, 0, 0), 60);
    // The text starts 4 pixels after the 24-pixel box, at 28; the upper limit of 30 allows for the
    // blank edge of the first letter.
    EXPECT_GE(text.left, 28);
    EXPECT_LE(text.left, 30);
}

TEST_F(SkinButtonTest, RadioButtonsCheckOneOfTheirGroup)
{
    CSkinButton second;
    ASSERT_TRUE(second.Create(&m_parent));
    second.SetWindowPos(NULL, 10, 50, 80, 30, SWP_NOZORDER);
    second.SetDlgCtrlID(101);
    ::SetWindowLongA(m_button.m_hWnd, GWL_STYLE, m_button.GetStyle() | WS_GROUP);
    m_button.SetButtonType(CSkinButton::TypeRadio);
    second.SetButtonType(CSkinButton::TypeRadio);
    EXPECT_EQ(second.GetStyle() & 0x0F, (DWORD)BS_AUTORADIOBUTTON);
    // Setting the check by message neither clears the other radio button nor notifies the parent,
    // so both effects checked below come from the click on the second button.
    m_button.SetCheck(BST_CHECKED);
    second.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    second.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    PumpPending();
    EXPECT_EQ(second.GetCheck(), BST_CHECKED);
    EXPECT_EQ(m_button.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(m_parent.m_clicks, std::vector<UINT>{101});
}

// Closes a popup menu once it shows by choosing its first item with the keyboard.
HWND g_menuSeen = NULL;
// Runs from a thread timer, because the test itself is stuck inside the button's menu until it
// closes; the menu's own message loop still dispatches timers. Down selects the first item and
// Return chooses it.
void CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR, DWORD)
{
    // "#32768" is the system's window class for popup menus.
    HWND menu = ::FindWindowA("#32768", NULL);
    // The timer keeps firing while the menu is open, so the handle also serves as a flag that the
    // keys were posted once already.
    if (menu && ::IsWindowVisible(menu) && !g_menuSeen) {
        g_menuSeen = menu;
        ::PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    }
}

TEST_F(SkinButtonTest, AMenuButtonOpensItsMenuOnlyWhenReleasedOverIt)
{
    // Two items with different numbers, so that the command received tells which one was chosen.
    // The test destroys the menu itself at the end.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 501, "第一");
    ::AppendMenuA(menu, MF_STRING, 502, "第二");
    m_button.SetButtonType(CSkinButton::TypeMenu);
    m_button.SetPopupMenu(menu);
    ASSERT_TRUE(m_button.SetMenuImage(P().arrow.c_str()));
    m_button.SetIconImage(P().icon.c_str());
    // The arrow at its own size 3 pixels from the right, the icon centred left of it.
    EXPECT_EQ(Ink(RGB(128, 0, 128), 4), CRect(70, 13, 77, 17));
    // The 7 x 4 arrow covers x from 80 - 3 - 7 = 70 to 77 and y from (30 - 4) / 2 = 13 to 17. The
    // icon is centred in the 70 pixels left of it: (70 - 10) / 2 = 30.
    EXPECT_EQ(Ink(RGB(0, 128, 128), 4), CRect(30, 10, 40, 20));

    g_menuSeen = NULL;
    // With no window the system picks the timer's number, so the returned value is the one
    // KillTimer needs.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 20, ChooseFirstItem);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
    Send(WM_LBUTTONUP, 0, 200, 150);  // let go elsewhere: a cancelled click, no menu
    // The condition is never true, so this pumps for the whole 150 ms: several timer ticks in
    // which a wrongly opened menu would be seen.
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(g_menuSeen, (HWND)NULL);
    EXPECT_TRUE(m_parent.m_commands.empty());

    Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
    Send(WM_LBUTTONUP, 0, 40, 15);  // returns when the menu has closed
    ::KillTimer(NULL, timer);
    // The chosen command may still be waiting in the queue when the menu has closed.
    PumpPending();
    EXPECT_NE(g_menuSeen, (HWND)NULL);
    EXPECT_EQ(m_parent.m_commands, std::vector<UINT>{501});
    ::DestroyMenu(menu);
}

TEST_F(SkinButtonTest, OnlyWebAddressesAreOpenedAndOnlyOnAReleaseOverTheButton)
{
    // Accepted are http and https in either case, followed by "://"; a single slash, another
    // scheme, a bare path and an empty text are refused.
    struct Case {
        const char* url;
        bool web;
    } const cases[] = {{"http://example.com/", true},  {"https://example.com/a?b", true},
                       {"HTTPS://EXAMPLE.COM", true},  {"file:///c:/windows/notepad.exe", false},
                       {"notepad.exe", false},         {"c:\\windows\\system32\\cmd.exe", false},
                       {"javascript:alert(1)", false}, {"http:/example.com", false},
                       {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CSkinButton::IsWebAddress(c.url), c.web) << c.url;
        m_button.m_opened.clear();
        m_button.SetAttribute("url", c.url);
        // A refused address is still stored and can be read back; the refusal happens when the
        // button is clicked.
        EXPECT_EQ(m_button.GetUrl(), c.url);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
        Send(WM_LBUTTONUP, 0, 40, 15);
        EXPECT_EQ(m_button.m_opened.size(), c.web ? 1u : 0u) << c.url;
    }
    m_button.m_opened.clear();
    m_button.SetAttribute("url", "https://example.com/");
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
    Send(WM_LBUTTONUP, 0, 120, 15);  // let go outside
    EXPECT_TRUE(m_button.m_opened.empty());
    // The release outside has already used up the press, so coming back over the button does not
    // complete it.
    Send(WM_LBUTTONUP, 0, 40, 15);  // a release without a press opens nothing
    EXPECT_TRUE(m_button.m_opened.empty());
}

TEST_F(SkinButtonTest, DescriptionAttributes)
{
    m_button.SetAttribute("type", "Push");  // case-sensitive: unchanged
    EXPECT_EQ(m_button.GetButtonType(), CSkinButton::TypePush);
    m_button.SetAttribute("type", "icon");
    EXPECT_EQ(m_button.GetButtonType(), CSkinButton::TypeIcon);
    m_button.SetAttribute("type", "check");
    EXPECT_EQ(m_button.GetButtonType(), CSkinButton::TypeCheck);
    m_button.SetAttribute("checked", "true");
    EXPECT_EQ(m_button.GetCheck(), BST_CHECKED);
    // A value other than "true" is not ignored here: it clears the check set just before.
    m_button.SetAttribute("checked", "yes");
    EXPECT_EQ(m_button.GetCheck(), BST_UNCHECKED);
    m_button.SetAttribute("size", "120,40");
    CRect rc;
    m_button.GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(120, 40));
    m_button.SetAttribute("text", "确定");
    CString text;
    m_button.GetWindowText(text);
    EXPECT_EQ(text, "确定");

    CRenderManager* render = CRenderManager::GetInstance();
    m_button.SetAttribute("checkimgnormal", P().box.c_str());
    CImageEx* box = render->GetImage(P().box.c_str());
    ASSERT_NE(box, nullptr);
    // One reference is the button's and one is the test's own, taken by GetImage above.
    EXPECT_EQ(render->GetRefCount(box), 2);
    m_button.SetAttribute("checkimgnormal", P().box.c_str());  // replaced: the old reference is given back
    EXPECT_EQ(render->GetRefCount(box), 2);
    m_button.SetAttribute("type", "push");  // no style bits are taken away
    EXPECT_EQ(m_button.GetButtonType(), CSkinButton::TypePush);

    // Destroying the window gives every picture back and resets the state.
    m_button.DestroyWindow();
    // Only the test's reference is left. It also keeps the picture alive, so that its count can
    // still be asked for after the button has let go.
    EXPECT_EQ(render->GetRefCount(box), 1);
    EXPECT_EQ(m_button.GetButtonType(), CSkinButton::TypePush);
    render->ReleaseImage(box);
}

TEST_F(SkinButtonTest, IconButtonsDrawTheirHotPictureInNineParts)
{
    CRenderManager* render = CRenderManager::GetInstance();
    const RECT insets = {4, 4, 4, 4};
    m_button.SetButtonType(CSkinButton::TypeIcon);
    // NULL means "no picture for this state" and is no failure, unlike a path that cannot be
    // loaded.
    ASSERT_TRUE(m_button.SetBackImage(NULL, P().hot.c_str(), P().pushed.c_str(), NULL, &insets));
    // Asking for the same path gives the same shared picture, so the insets passed to the button
    // can be read from it. The extra reference is given back at once.
    CImageEx* hot = render->GetImage(P().hot.c_str());
    EXPECT_EQ(hot->GetNinePart(), CRect(4, 4, 4, 4));
    render->ReleaseImage(hot);
    const COLORREF rest = Shown(40, 15);
    EXPECT_NE(Hex(rest), Hex(kHot));  // no background at rest
    Over();
    Send(WM_MOUSEMOVE, 0, 40, 15);
    EXPECT_EQ(Hex(Shown(40, 15)), Hex(kHot));
    // (1, 1) lies within the 4-pixel insets, so this checks that a corner part is drawn as well as
    // the middle.
    EXPECT_EQ(Hex(Shown(1, 1)), Hex(kHot));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 40, 15);
    EXPECT_EQ(Hex(Shown(40, 15)), Hex(kPushed));
    Send(WM_LBUTTONUP, 0, 40, 15);
}

}  // namespace

// A push button's picture turns about its centre by the rotation angle, clockwise on the screen: a bar from
// the centre to the left edge points up at 90 degrees and right at 180.
TEST_F(SkinButtonTest, APushButtonsPictureTurnsAboutItsCentreByItsRotation)
{
    const COLORREF kBar = RGB(220, 20, 20);
    TempFile file("pointer", ".png");
    {
        CImage image;
        // An odd size has an exact middle pixel, (20, 20), so quarter turns move the bar onto
        // whole pixels. The bar is 3 pixels thick, which leaves its middle row clear of blending
        // at the edges.
        image.Create(41, 41, 24);
        FillImage(image, kWhite);
        for (int x = 0; x <= 20; ++x)
            for (int y = 19; y <= 21; ++y)
                SetPixel(image, x, y, kBar);
        image.Save(file.path.c_str());
    }
    // The same picture for all four states, so hover or focus cannot affect the result.
    ASSERT_TRUE(m_button.SetBackImage(file.path.c_str(), file.path.c_str(), file.path.c_str(), file.path.c_str()));
    m_button.SetWindowPos(NULL, 10, 10, 41, 41, SWP_NOZORDER);
    EXPECT_EQ(0, m_button.GetRotation());
    struct Case {
        int angle;
        // The first point must show the bar and the second the white ground. At 0 degrees (5, 20)
        // is 15 pixels left of the centre; a quarter turn clockwise puts it 15 above, at (20, 5).
        // At 45 degrees (8, 8) is 12 left and 12 up, about 17 from the centre and so within the
        // bar's length of 20.
        POINT bar, clear;
    } const cases[] = {
        {0, {5, 20}, {35, 20}},
        {90, {20, 5}, {5, 20}},
        {180, {35, 20}, {5, 20}},
        {270, {20, 35}, {20, 5}},
        {45, {8, 8}, {5, 20}},
        {360, {5, 20}, {20, 5}},
    };
    for (const Case& c : cases) {
        m_button.SetRotation(c.angle);
        // The test asks for the repaint itself, so it does not show whether SetRotation does.
        m_button.Invalidate();
        EXPECT_EQ(Hex(kBar), Hex(Shown(c.bar.x, c.bar.y))) << c.angle;
        EXPECT_EQ(Hex(kWhite), Hex(Shown(c.clear.x, c.clear.y))) << c.angle;
    }
}
