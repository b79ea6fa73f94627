// The skinned edit, driven by messages: frame pictures following the mouse, the default text (grey,
// unmasked, reading as itself) and the focus, password characters, the text area's insets, the icon with its
// cursor and click, the text-area colours, description attributes and the multi-line variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinui/imageex.h"
#include "skinui/multiskinedit.h"
#include "skinui/rendermanager.h"
#include "skinui/skinedit.h"
#include "skinui/xmlmanager.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skintestres.h"

using namespace skintest;

namespace {

const COLORREF kNormal = RGB(200, 40, 40), kHot = RGB(40, 200, 40), kIcon = RGB(40, 40, 200);

struct Pictures {
    Pictures()
    {
        Make(normal, "ednormal", kNormal, 24, 24);
        Make(hot, "edhot", kHot, 24, 24);
        Make(icon, "edicon", kIcon, 16, 16);
    }
    ~Pictures()
    {
        for (const std::string* path : {&normal, &hot, &icon})
            ::DeleteFileA(path->c_str());
    }
    static void Make(std::string& path, const char* tag, COLORREF color, int w, int h)
    {
        path = TempFileName(tag, ".png");
        CImage image;
        image.Create(w, h, 24);
        FillImage(image, color);
        image.Save(path.c_str());
    }
    std::string normal, hot, icon;
};

const Pictures& P()
{
    static Pictures pictures;
    return pictures;
}

class CParent : public CWnd {
public:
    std::vector<WPARAM> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (!lParam)
            m_commands.push_back(wParam);
        return TRUE;
    }
};

// Counts of client pixels: clearly red ones, and the darkest grey level.
struct Ink {
    int red = 0;
    int darkest = 255;
};

Ink InkOf(HWND hWnd)
{
    ::InvalidateRect(hWnd, NULL, TRUE);
    ::UpdateWindow(hWnd);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    HDC dc = ::GetDC(hWnd);
    Ink ink;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x) {
            const COLORREF c = ::GetPixel(dc, x, y);
            ink.red += Red(c) - Green(c) > 80;
            ink.darkest = std::min(ink.darkest, (Red(c) + Green(c) + Blue(c)) / 3);
        }
    ::ReleaseDC(hWnd, dc);
    return ink;
}

class SkinEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        P();
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "edits", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft,
                                      kTop, 300, 200, NULL, NULL));
        ASSERT_TRUE(m_edit.Create(&m_parent));
        m_edit.SetDlgCtrlID(200);
        m_edit.SetWindowPos(NULL, 10, 10, 160, 26, SWP_NOZORDER | SWP_FRAMECHANGED);
        ASSERT_TRUE(m_other.Create("BUTTON", "x", WS_CHILD | WS_VISIBLE, CRect(10, 150, 50, 170), &m_parent, 7));
        ::SetCursorPos(5, 5);
        m_parent.SetForegroundWindow();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        PumpPending();
    }
    CString Text()
    {
        CString text;
        m_edit.GetWindowText(text);
        return text;
    }
    COLORREF Frame(int x, int y)
    {
        m_edit.SendMessage(WM_NCPAINT, 1);
        return WindowPixel(m_edit.m_hWnd, x, y);
    }

    CParent m_parent;
    CSkinEdit m_edit;
    CWnd m_other;
};

TEST_F(SkinEditTest, FrameIsHotWhileTheMouseIsOverTheEdit)
{
    const RECT insets = {3, 3, 3, 3};
    ASSERT_TRUE(m_edit.SetBkNormalImage(P().normal.c_str(), &insets));
    ASSERT_TRUE(m_edit.SetBkHotImage(P().hot.c_str(), &insets));
    EXPECT_FALSE(m_edit.SetBkHotImage("missing.png", &insets));
    ASSERT_TRUE(m_edit.SetBkHotImage(P().hot.c_str(), &insets));
    EXPECT_EQ(Hex(Frame(1, 10)), Hex(kNormal));
    EXPECT_EQ(Hex(Frame(80, 0)), Hex(kNormal));
    m_edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
    EXPECT_TRUE(m_edit.IsHover());
    EXPECT_EQ(Hex(Frame(1, 10)), Hex(kHot));
    m_edit.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_edit.IsHover());
    EXPECT_EQ(Hex(Frame(1, 10)), Hex(kNormal));
}

TEST_F(SkinEditTest, TextAreaInsets)
{
    // No icon: 3 pixels in from the left, top and right, 1 from the bottom; inside a border, if any.
    CRect client, window;
    m_edit.GetClientRect(&client);
    m_edit.GetWindowRect(&window);
    EXPECT_EQ(client.Size(), CSize(160 - 6, 26 - 4));
    POINT origin = {0, 0};
    m_edit.ClientToScreen(&origin);
    EXPECT_EQ(origin.x - window.left, 3);
    EXPECT_EQ(origin.y - window.top, 3);

    m_edit.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    m_edit.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(160 - 6 - 2, 26 - 4 - 2));

    // With an icon: the client inset and the icon's width.
    m_edit.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    ASSERT_TRUE(m_edit.SetIconImage(P().icon.c_str(), true));
    m_edit.SetClientInset(5, 4);
    m_edit.SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_edit.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(160 - 5 - 16, 26 - 8));
}

TEST_F(SkinEditTest, DefaultTextIsGreyUntilTheFocusAndReadsAsItself)
{
    m_edit.SetNormalTextColor(RGB(255, 0, 0));
    m_edit.SetAttribute("defaulttext", "请输入设备名称");
    EXPECT_TRUE(m_edit.IsDefaultTextShown());  // at once, before any focus
    EXPECT_STREQ(Text(), "请输入设备名称");     // callers read the default text itself
    Ink ink = InkOf(m_edit.m_hWnd);
    EXPECT_EQ(ink.red, 0);
    EXPECT_NEAR(ink.darkest, 128, 24);

    m_edit.SetFocus();
    EXPECT_FALSE(m_edit.IsDefaultTextShown());
    EXPECT_STREQ(Text(), "");
    m_edit.ReplaceSel("abc");
    EXPECT_GT(InkOf(m_edit.m_hWnd).red, 0);
    m_other.SetFocus();
    EXPECT_FALSE(m_edit.IsDefaultTextShown());  // typed text stays
    EXPECT_STREQ(Text(), "abc");

    m_edit.SetFocus();
    m_edit.SetWindowText("");
    m_other.SetFocus();
    EXPECT_TRUE(m_edit.IsDefaultTextShown());  // empty again: back when the focus goes
    EXPECT_STREQ(Text(), "请输入设备名称");
}

TEST_F(SkinEditTest, APasswordFieldShowsItsDefaultTextInClearAndMasksTheTyping)
{
    // As the login's password field: a template edit with the password style, the character set by code.
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SKIN_LOGIN));
    dlg.GetDlgItem(IDOK)->SetFocus();
    CSkinEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_SKIN_PASSWORD, &dlg));
    edit.SetPasswordChar('*');
    edit.SetDefaultText("请输入密码");
    edit.SetFocus();
    dlg.GetDlgItem(IDOK)->SetFocus();  // left empty: the default text shows
    EXPECT_TRUE(edit.IsDefaultTextShown());
    EXPECT_EQ(edit.SendMessage(EM_GETPASSWORDCHAR), 0);
    edit.SetFocus();
    EXPECT_EQ(edit.SendMessage(EM_GETPASSWORDCHAR), '*');
    edit.ReplaceSel("x1");
    dlg.GetDlgItem(IDOK)->SetFocus();
    EXPECT_FALSE(edit.IsDefaultTextShown());
    EXPECT_EQ(edit.SendMessage(EM_GETPASSWORDCHAR), '*');
    dlg.DestroyWindow();
    PumpPending();
}

TEST_F(SkinEditTest, APasswordCharacterSetWhileTheDefaultTextShowsWaitsForIt)
{
    // Fault mended: a "passwordchar" after "defaulttext" masked the default text and, once the default
    // text went, left the typed password in clear.
    m_edit.SetAttribute("defaulttext", "请输入密码");
    m_edit.SetAttribute("passwordchar", "*");
    EXPECT_EQ(m_edit.SendMessage(EM_GETPASSWORDCHAR), 0);
    m_edit.SetFocus();
    EXPECT_EQ(m_edit.SendMessage(EM_GETPASSWORDCHAR), '*');
}

TEST_F(SkinEditTest, ACallersTextEndsTheDefaultText)
{
    // Fault mended: text set by code under the default text was wiped by the next focus.
    m_edit.SetAttribute("defaulttext", "名称");
    m_edit.SetWindowText("");  // nothing: the default text stays
    EXPECT_TRUE(m_edit.IsDefaultTextShown());
    m_edit.SetWindowText("BMS-01");
    EXPECT_FALSE(m_edit.IsDefaultTextShown());
    m_edit.SetFocus();
    EXPECT_STREQ(Text(), "BMS-01");
}

TEST_F(SkinEditTest, TextAreaBackgroundIsTheBackgroundColour)
{
    // White comes from a real white brush (the value 5 as a brush would be painted as system colour 4, the
    // menu colour, which is not white on every system); any other colour as set.
    struct {
        const char* value;
        COLORREF color;
    } const cases[] = {{"#FFFFFF", RGB(255, 255, 255)}, {"#E0FFFF", RGB(255, 255, 224)}};
    for (const auto& c : cases) {
        m_edit.SetAttribute("bkcolor", c.value);
        m_edit.Invalidate();
        m_edit.UpdateWindow();
        EXPECT_EQ(Hex(ClientPixel(m_edit.m_hWnd, 100, 10)), Hex(c.color)) << c.value;
    }
}

TEST_F(SkinEditTest, TheIconIsASmallButtonWithItsCursor)
{
    m_edit.SetAttribute("iconimage", P().icon.c_str());
    m_edit.SetAttribute("handcur", "true");
    m_edit.SetAttribute("clientpos", "4,5");
    m_edit.SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const CRect icon = m_edit.GetIconRect();
    CRect window;
    m_edit.GetWindowRect(&window);
    EXPECT_EQ(icon, CRect(window.right - 18, window.top, window.right - 2, window.bottom));
    EXPECT_EQ(Hex(Frame(160 - 2 - 8, 13)), Hex(kIcon));

    const CPoint over = icon.CenterPoint();
    ::SetCursorPos(over.x, over.y);
    EXPECT_EQ(m_edit.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(over.x, over.y)), HTBORDER);
    m_edit.SendMessage(WM_SETCURSOR, (WPARAM)m_edit.m_hWnd, MAKELPARAM(HTBORDER, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_HAND));
    m_edit.SendMessage(WM_NCLBUTTONUP, HTBORDER, MAKELPARAM(over.x, over.y));
    PumpUntil([&] { return !m_parent.m_commands.empty(); });
    EXPECT_EQ(m_parent.m_commands, std::vector<WPARAM>{MAKEWPARAM(200, 0)});

    // "handcur" before "iconimage": the icon setting clears it.
    m_edit.SetAttribute("handcur", "true");
    m_edit.SetAttribute("iconimage", P().icon.c_str());
    m_edit.SendMessage(WM_SETCURSOR, (WPARAM)m_edit.m_hWnd, MAKELPARAM(HTBORDER, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_ARROW));

    // Away from the icon the edit answers as usual.
    EXPECT_NE(m_edit.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 20, window.top + 10)), HTBORDER);
}

TEST_F(SkinEditTest, FrameElementsTakeNinePartOnlyAfterTheirPicture)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(("<Edit><bknormalimg ninepart=\"1,2,3,4\" value=\"" + P().normal +
                                    "\"/><bkhotimg value=\"" + P().hot + "\" ninepart=\"5,6,7,8\"/></Edit>")
                                       .c_str()));
    CRenderManager* render = CRenderManager::GetInstance();
    CImageEx* normal = render->GetImage(P().normal.c_str());
    CImageEx* hot = render->GetImage(P().hot.c_str());
    normal->SetNinePart(CRect(0, 0, 0, 0));
    hot->SetNinePart(CRect(0, 0, 0, 0));
    for (CXmlNode child = doc.GetRoot().GetChild(); child.IsValid(); child = child.GetSibling())
        m_edit.OnChildElement(&child);
    EXPECT_EQ(normal->GetNinePart(), CRect(0, 0, 0, 0));
    EXPECT_EQ(hot->GetNinePart(), CRect(5, 6, 7, 8));
    EXPECT_EQ(render->GetRefCount(hot), 2);
    m_edit.DestroyWindow();
    EXPECT_EQ(render->GetRefCount(hot), 1);  // given back with the window
    render->ReleaseImage(normal);
    render->ReleaseImage(hot);
}

TEST_F(SkinEditTest, MultiLineAndCodedEdits)
{
    CMultiSkinEdit multi;
    ASSERT_TRUE(multi.Create(&m_parent));
    const DWORD style = multi.GetStyle();
    EXPECT_EQ(style & (ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL),
              (DWORD)(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL));
    EXPECT_EQ((HFONT)multi.SendMessage(WM_GETFONT), CRenderManager::GetInstance()->GetDefaultFont());
    EXPECT_EQ(multi.GetOwnerWindow(), &multi);
    EXPECT_EQ(m_edit.GetStyle() & ES_MULTILINE, 0u);

    // The edit made in code directly: bordered, a tab stop, scrolling sideways.
    CSkinEdit coded;
    ASSERT_TRUE(coded.Create(ES_PASSWORD, CRect(0, 60, 100, 84), &m_parent, 300));
    EXPECT_EQ(coded.GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY),
              (DWORD)(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY));
    EXPECT_EQ(coded.GetStyle() & (WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD),
              (DWORD)(WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD));
    EXPECT_EQ(coded.GetDlgCtrlID(), 300);
}

}  // namespace
