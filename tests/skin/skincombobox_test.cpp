// The skinned combo box, driven by messages: its parts, the default text, the read-only drop list, the
// arrow zone, hover and pushed pictures, selections and notifications to the parent, the drop list's
// items, frame and right clicks, description attributes, and a box bound to a dialog's combo box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "skinui/skincombobox.h"
#include "skinui/xmlmanager.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skintestres.h"

using namespace skintest;

namespace {

const COLORREF kNormal = RGB(200, 40, 40), kHot = RGB(40, 200, 40), kArrow = RGB(40, 40, 200),
               kArrowHot = RGB(220, 200, 30), kArrowPushed = RGB(0, 128, 128);

struct Pictures {
    Pictures()
    {
        Make(normal, "cbnormal", kNormal, 24, 24);
        Make(hot, "cbhot", kHot, 24, 24);
        Make(arrow, "cbarrow", kArrow, 17, 12);
        Make(arrowHot, "cbarrowhot", kArrowHot, 17, 12);
        Make(arrowPushed, "cbarrowpushed", kArrowPushed, 17, 12);
    }
    ~Pictures()
    {
        for (const std::string* path : {&normal, &hot, &arrow, &arrowHot, &arrowPushed})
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
    std::string normal, hot, arrow, arrowHot, arrowPushed;
};

const Pictures& P()
{
    static Pictures pictures;
    return pictures;
}

// The box's parent: records the box's notifications and its right-click message.
class CParent : public CWnd {
public:
    std::vector<UINT> m_codes;
    std::vector<int> m_rightClicks;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam)
            m_codes.push_back(HIWORD(wParam));
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SKINCOMBO_RBUTTONUP)
            m_rightClicks.push_back((int)wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

bool Has(const std::vector<UINT>& codes, UINT code)
{
    for (UINT c : codes)
        if (c == code)
            return true;
    return false;
}

// The darkest grey level among the pixels of a window's client area.
int Darkest(HWND hWnd)
{
    ::UpdateWindow(hWnd);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    HDC dc = ::GetDC(hWnd);
    int darkest = 255;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x) {
            const COLORREF c = ::GetPixel(dc, x, y);
            darkest = std::min(darkest, (Red(c) + Green(c) + Blue(c)) / 3);
        }
    ::ReleaseDC(hWnd, dc);
    return darkest;
}

// Pixels of a window's client area that are clearly red.
int Reddish(HWND hWnd)
{
    ::InvalidateRect(hWnd, NULL, TRUE);
    ::UpdateWindow(hWnd);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    HDC dc = ::GetDC(hWnd);
    int count = 0;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x) {
            const COLORREF c = ::GetPixel(dc, x, y);
            count += Red(c) - Green(c) > 80;
        }
    ::ReleaseDC(hWnd, dc);
    return count;
}

class SkinComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        P();
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "combo", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft,
                                      kTop, 300, 200, NULL, NULL));
        ASSERT_TRUE(m_box.Create(&m_parent));
        m_box.SetFont(CFont::FromHandle(CRenderManager::GetInstance()->GetDefaultFont()), FALSE);
        m_box.SetDlgCtrlID(100);
        m_box.SetWindowPos(NULL, 10, 10, 200, 120, SWP_NOZORDER);
        m_box.AddString("甲");
        m_box.AddString("乙");
        m_box.AddString("丙");
        ::SetCursorPos(5, 5);
        m_parent.SetForegroundWindow();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        PumpPending();
    }
    CRect Client()
    {
        CRect rc;
        m_box.GetClientRect(&rc);
        return rc;
    }
    void Click(int x, int y) { m_box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Close()
    {
        if (m_box.GetDroppedState())
            m_box.ShowDropDown(FALSE);
        PumpPending();
    }
    void CursorAt(CWnd& wnd, int x, int y)
    {
        POINT pt = {x, y};
        wnd.ClientToScreen(&pt);
        ::SetCursorPos(pt.x, pt.y);
    }
    COLORREF Shown(int x, int y)
    {
        m_box.UpdateWindow();
        return ClientPixel(m_box.m_hWnd, x, y);
    }

    CParent m_parent;
    CSkinComboBox m_box;
};

TEST_F(SkinComboBoxTest, PartsAreAttachedToTheNativeWindows)
{
    CSkinComboBox_Edit* edit = m_box.GetEditWnd();
    CSkinComboBox_ListBox* list = m_box.GetListBoxWnd();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(list, nullptr);
    COMBOBOXINFO info = {};
    ASSERT_TRUE(m_box.GetComboBoxInfo(&info));
    EXPECT_EQ(edit->m_hWnd, info.hwndItem);
    EXPECT_EQ(list->m_hWnd, info.hwndList);
    EXPECT_EQ(CWnd::FromHandlePermanent(info.hwndItem), edit);
    EXPECT_EQ(m_box.GetStyle() & 0xFFFF, (DWORD)(CBS_SORT | CBS_DROPDOWN));
    // Laid out: the edit part ends where the arrow zone begins, 2 pixels in from the right.
    CRect rc;
    edit->GetWindowRect(&rc);
    m_box.ScreenToClient(&rc);
    EXPECT_EQ(rc.right, Client().right - 2 - 17);
    EXPECT_EQ(m_box.GetArrowRect(), CRect(Client().right - 19, 0, Client().right - 2, Client().bottom));
}

TEST_F(SkinComboBoxTest, DefaultTextShowsGreyWhileEmptyAndReadsAsThatText)
{
    m_box.SetDefaultText("请选择");
    EXPECT_TRUE(m_box.IsDefaultTextShown());  // empty and unfocused: at once
    CString text;
    m_box.GetWindowText(text);
    EXPECT_STREQ(text, "请选择");
    HWND edit = m_box.GetEditWnd()->m_hWnd;
    m_box.SetEditTextColor(RGB(255, 0, 0));
    EXPECT_EQ(Reddish(edit), 0);  // grey, not the text colour
    EXPECT_NEAR(Darkest(edit), 128, 24);  // grey, however the glyphs are smoothed

    // The focus takes it away; losing the focus empty brings it back.
    ::SendMessageA(edit, WM_SETFOCUS, (WPARAM)m_parent.m_hWnd, 0);
    EXPECT_FALSE(m_box.IsDefaultTextShown());
    EXPECT_EQ(m_box.GetWindowTextLength(), 0);
    ::SendMessageA(edit, WM_KILLFOCUS, (WPARAM)m_parent.m_hWnd, 0);
    EXPECT_TRUE(m_box.IsDefaultTextShown());

    // A chosen item replaces it, in the normal colour.
    m_box.SetCurSel(1);
    EXPECT_FALSE(m_box.IsDefaultTextShown());
    EXPECT_GT(Reddish(edit), 0);
}

TEST_F(SkinComboBoxTest, ACallersTextEndsTheDefaultTextAndSurvivesTheFocus)
{
    // Fault mended: the shown flag stayed set under a caller's text, so the next focus wiped the text (the
    // login's last user name) as if it were the default text.
    m_box.SetDefaultText("username");
    m_box.SetWindowText("");  // empty: the default text stays
    EXPECT_TRUE(m_box.IsDefaultTextShown());
    m_box.SetWindowText("Admin");
    EXPECT_FALSE(m_box.IsDefaultTextShown());
    ::SendMessageA(m_box.GetEditWnd()->m_hWnd, WM_SETFOCUS, (WPARAM)m_parent.m_hWnd, 0);
    CString text;
    m_box.GetWindowText(text);
    EXPECT_STREQ(text, "Admin");
}

TEST_F(SkinComboBoxTest, AReadOnlyBoxOpensAndClosesOnAnyClickAndNeverSelects)
{
    m_box.SetEditReadOnly();
    CSkinComboBox_Edit* edit = m_box.GetEditWnd();
    ASSERT_TRUE(edit->IsReadOnly());
    m_box.SetCurSel(0);
    Click(5, 5);  // far from the arrow
    EXPECT_TRUE(m_box.GetDroppedState());
    EXPECT_TRUE(m_box.IsPushed());
    Click(5, 5);
    EXPECT_FALSE(m_box.GetDroppedState());
    PumpPending();
    EXPECT_FALSE(m_box.IsPushed());  // hiding the list clears it

    // A click on the edit text reaches the box as a click at (0, 0).
    edit->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(m_box.GetDroppedState());
    Close();

    // No selection: neither asked for nor by a double click.
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    m_box.SetEditSel(0, -1);
    DWORD start = 1, end = 1;
    edit->SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, end);
}

TEST_F(SkinComboBoxTest, AnEditableBoxOpensOnlyInItsArrowZone)
{
    const int w = Client().Width(), h = Client().Height();
    struct {
        int x, y;
        bool opens;
    } const cases[] = {{w - 19, h / 2, false}, {w - 18, h / 2, true}, {w - 1, h / 2, true},
                       {w - 5, 0, false},      {w - 5, 1, true},      {w - 5, h - 1, true},
                       {5, h / 2, false}};
    for (const auto& c : cases) {
        Click(c.x, c.y);
        EXPECT_EQ(m_box.GetDroppedState() != FALSE, c.opens) << c.x << "," << c.y;
        Close();
    }
}

TEST_F(SkinComboBoxTest, PicturesFollowHoverArrowAndPush)
{
    const RECT insets = {3, 3, 3, 3};
    ASSERT_TRUE(m_box.SetBgNormalImage(P().normal.c_str(), &insets));
    ASSERT_TRUE(m_box.SetBgHotImage(P().hot.c_str(), &insets));
    ASSERT_TRUE(m_box.SetArrowNormalImage(P().arrow.c_str()));
    ASSERT_TRUE(m_box.SetArrowHotImage(P().arrowHot.c_str()));
    ASSERT_TRUE(m_box.SetArrowPushedImage(P().arrowPushed.c_str()));
    EXPECT_FALSE(m_box.SetArrowHotImage("missing.png"));  // a path without a picture: FALSE
    m_box.SetArrowHotImage(P().arrowHot.c_str());
    m_box.Invalidate();
    const int w = Client().Width(), h = Client().Height();
    const int ax = w - 10, ay = h / 2;
    EXPECT_EQ(Hex(Shown(1, 1)), Hex(kNormal));
    EXPECT_EQ(Hex(Shown(ax, ay)), Hex(kArrow));

    // Over the box, not the arrow: hot background.
    CursorAt(m_box, 2, 2);
    m_box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(m_box.IsHover());
    EXPECT_FALSE(m_box.IsArrowHover());
    EXPECT_EQ(Hex(Shown(1, 1)), Hex(kHot));
    EXPECT_EQ(Hex(Shown(ax, ay)), Hex(kArrow));
    // Over the arrow.
    m_box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ax, ay));
    EXPECT_TRUE(m_box.IsArrowHover());
    EXPECT_EQ(Hex(Shown(ax, ay)), Hex(kArrowHot));
    // Pushed while the list is open.
    Click(ax, ay);
    EXPECT_EQ(Hex(Shown(ax, ay)), Hex(kArrowPushed));
    Close();
    EXPECT_FALSE(m_box.IsPushed());

    // Leaving the box clears hover and arrow hover.
    ::SetCursorPos(5, 5);
    m_box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ax, ay));
    m_box.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_box.IsHover());
    EXPECT_FALSE(m_box.IsArrowHover());
    EXPECT_EQ(Hex(Shown(1, 1)), Hex(kNormal));
    EXPECT_EQ(Hex(Shown(ax, ay)), Hex(kArrow));
}

TEST_F(SkinComboBoxTest, TheEditPartKeepsTheBoxHotUntilTheMouseLeavesTheBox)
{
    CSkinComboBox_Edit* edit = m_box.GetEditWnd();
    CursorAt(*edit, 3, 3);
    edit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(m_box.IsHover());
    // From the edit part onto the arrow: still hot, the arrow lit.
    const int ax = Client().Width() - 5, ay = Client().Height() / 2;
    CursorAt(m_box, ax, ay);
    edit->SendMessage(WM_MOUSELEAVE);
    EXPECT_TRUE(m_box.IsHover());
    m_box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ax, ay));
    EXPECT_TRUE(m_box.IsArrowHover());
    // Out of the box from the edit part.
    edit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    ::SetCursorPos(5, 5);
    edit->SendMessage(WM_MOUSELEAVE);
    m_box.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_box.IsHover());
    EXPECT_FALSE(m_box.IsArrowHover());
}

TEST_F(SkinComboBoxTest, AChoiceInTheDropListReachesTheParent)
{
    m_box.SetEditReadOnly();
    Click(5, 5);
    ASSERT_TRUE(m_box.GetDroppedState());
    PumpPending();
    EXPECT_TRUE(Has(m_parent.m_codes, CBN_DROPDOWN));
    CSkinComboBox_ListBox* list = m_box.GetListBoxWnd();
    RECT item;
    ASSERT_NE(list->GetItemRect(2, &item), LB_ERR);
    const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    list->SendMessage(WM_MOUSEMOVE, 0, at);
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list->SendMessage(WM_LBUTTONUP, 0, at);
    PumpUntil([&] { return !m_box.GetDroppedState(); });
    PumpPending();
    EXPECT_FALSE(m_box.GetDroppedState());
    EXPECT_EQ(m_box.GetCurSel(), 2);
    CString text;
    m_box.GetWindowText(text);
    EXPECT_STREQ(text, "乙");  // sorted by their GBK codes: 丙 甲 乙
    EXPECT_TRUE(Has(m_parent.m_codes, CBN_SELCHANGE));
    EXPECT_TRUE(Has(m_parent.m_codes, CBN_CLOSEUP));
    EXPECT_FALSE(m_box.IsPushed());
}

TEST_F(SkinComboBoxTest, ARightClickOnTheDropListTellsTheParentTheItem)
{
    Click(Client().Width() - 5, 5);
    ASSERT_TRUE(m_box.GetDroppedState());
    CSkinComboBox_ListBox* list = m_box.GetListBoxWnd();
    RECT item;
    ASSERT_NE(list->GetItemRect(2, &item), LB_ERR);
    list->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(item.left + 3, item.top + 1));
    list->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(item.left + 3, item.bottom + 3 * (item.bottom - item.top)));
    PumpUntil([&] { return m_parent.m_rightClicks.size() >= 2; });
    EXPECT_EQ(m_parent.m_rightClicks, (std::vector<int>{2, -1}));
    Close();
}

TEST_F(SkinComboBoxTest, FocusOnAReadOnlyBoxSettlesOnItsEditPart)
{
    // The box hands its focus to the edit part, which keeps it (no back and forth); a focus coming from
    // elsewhere goes back there.
    m_box.SetEditReadOnly();
    m_box.SetFocus();
    PumpPending();
    EXPECT_EQ(::GetFocus(), m_box.GetEditWnd()->m_hWnd);
    CWnd other;
    ASSERT_TRUE(other.Create("BUTTON", "x", WS_CHILD | WS_VISIBLE, CRect(0, 150, 40, 170), &m_parent, 7));
    other.SetFocus();
    m_box.GetEditWnd()->SetFocus();
    PumpPending();
    EXPECT_EQ(::GetFocus(), other.m_hWnd);
}

TEST_F(SkinComboBoxTest, DescriptionAttributesAndChildren)
{
    struct {
        const char* order[2];
        COLORREF normal, readOnly;
    } const cases[] = {
        {{"textcolor", "droplist"}, RGB(255, 0, 0), RGB(0, 0, 0)},  // before: the normal colour
        {{"droplist", "textcolor"}, RGB(0, 0, 0), RGB(255, 0, 0)},  // after: the read-only colour
    };
    for (const auto& c : cases) {
        CSkinComboBox box;
        ASSERT_TRUE(box.Create(&m_parent));
        for (const char* name : c.order)
            box.SetAttribute(name, strcmp(name, "droplist") == 0 ? "true" : "#0000FF");
        EXPECT_TRUE(box.GetEditWnd()->IsReadOnly());
        HDC dc = ::GetDC(box.GetEditWnd()->m_hWnd);
        box.GetEditWnd()->SendMessage(EM_SETREADONLY, FALSE);
        box.SendMessage(WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)box.GetEditWnd()->m_hWnd);
        EXPECT_EQ(Hex(::GetTextColor(dc)), Hex(c.normal));
        box.GetEditWnd()->SendMessage(EM_SETREADONLY, TRUE);
        box.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)box.GetEditWnd()->m_hWnd);
        EXPECT_EQ(Hex(::GetTextColor(dc)), Hex(c.readOnly));
        ::ReleaseDC(box.GetEditWnd()->m_hWnd, dc);
        box.DestroyWindow();
    }

    CXmlDocument doc;
    const char* xml =
        "<ComBox arrowwidth=\"23\" itemheight=\"21\" boxheight=\"30\" format=\"1\" bkcolor=\"#00FFFF\">"
        "<item text=\"c\"/><item text=\"a\"/><item text=\"b\"/>"
        "<ListBox framecolor=\"FF0000\"/></ComBox>";
    ASSERT_TRUE(doc.LoadFromString(xml));
    CXmlNode node = doc.GetRoot();
    CSkinComboBox box;
    ASSERT_TRUE(box.Create(&m_parent));
    for (int i = 0; i < node.GetAttributeCount(); ++i)
        box.SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
    for (CXmlNode child = node.GetChild(); child.IsValid(); child = child.GetSibling())
        box.OnChildElement(&child);
    EXPECT_EQ(box.GetArrowWidth(), 23);
    EXPECT_EQ(box.GetItemHeightField(), 21);
    EXPECT_EQ(box.GetBoxHeight(), 30);
    EXPECT_TRUE(box.GetEditWnd()->GetStyle() & ES_CENTER);
    ASSERT_EQ(box.GetCount(), 3);
    CString text;
    for (int i = 0; i < 3; ++i) {
        box.GetLBText(i, text);
        EXPECT_EQ(std::string(text), std::string(1, (char)('a' + i)));  // sorted
    }
    EXPECT_EQ(Hex(box.GetListBoxWnd()->GetFrameColor()), Hex(RGB(0, 0, 255)));

    // The frame: a blue 1-pixel outline around the open list.
    box.SetWindowPos(NULL, 10, 40, 150, 120, SWP_NOZORDER);
    box.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(145, 5));
    ASSERT_TRUE(box.GetDroppedState());
    PumpPending();
    HWND list = box.GetListBoxWnd()->m_hWnd;
    ::RedrawWindow(list, NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    RECT rc;
    ::GetWindowRect(list, &rc);
    EXPECT_EQ(Hex(WindowPixel(list, 0, 0)), Hex(RGB(0, 0, 255)));
    EXPECT_EQ(Hex(WindowPixel(list, rc.right - rc.left - 1, 5)), Hex(RGB(0, 0, 255)));
    EXPECT_EQ(Hex(WindowPixel(list, 5, rc.bottom - rc.top - 1)), Hex(RGB(0, 0, 255)));
    box.ShowDropDown(FALSE);
    box.DestroyWindow();
}

TEST_F(SkinComboBoxTest, AnOwnerDrawnBoxsItemsAreDrawnByItsDropList)
{
    // Fault mended: the items of an owner-drawn box come to the box, which drew nothing: its drop list
    // draws them now (the selected one on blue), at the box's item height.
    CSkinComboBox box;
    ASSERT_TRUE(box.CComboBox::Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE |
                                          CBS_HASSTRINGS,
                                      CRect(10, 40, 160, 180), &m_parent, 101));
    box.SetItemHeight(20);
    box.AddString("one");
    box.AddString("two");
    box.SetCurSel(1);
    box.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(145, 5));
    ASSERT_TRUE(box.GetDroppedState());
    HWND list = box.GetListBoxWnd()->m_hWnd;
    ::UpdateWindow(list);
    RECT item;
    ASSERT_NE(box.GetListBoxWnd()->GetItemRect(1, &item), LB_ERR);
    EXPECT_EQ(item.bottom - item.top, 20);
    EXPECT_EQ(Hex(ClientPixel(list, item.right - 3, item.top + 2)), Hex(RGB(10, 36, 106)));
    EXPECT_EQ(Hex(ClientPixel(list, item.right - 3, 2)), Hex(RGB(255, 255, 255)));
    box.ShowDropDown(FALSE);
    box.DestroyWindow();
}

TEST_F(SkinComboBoxTest, ANativeDropListOpensOnAClickAnywhere)
{
    // Without an edit part the whole box is the arrow zone, and a click opens and closes the list.
    CSkinComboBox box;
    ASSERT_TRUE(box.CComboBox::Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 40, 160, 180),
                                      &m_parent, 102));
    EXPECT_EQ(box.GetEditWnd(), nullptr);
    ASSERT_NE(box.GetListBoxWnd(), nullptr);
    box.AddString("one");
    EXPECT_TRUE(box.PtInArrow(CPoint(3, 3)));
    box.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(box.GetDroppedState());
    box.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    EXPECT_FALSE(box.GetDroppedState());
    box.DestroyWindow();
}

TEST(SkinComboBoxDialogTest, BoundToADialogsComboBox)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SKIN_LOGIN));
    dlg.GetDlgItem(IDOK)->SetFocus();
    CSkinComboBox box;
    ASSERT_TRUE(box.SubclassDlgItem(IDC_SKIN_COMBO, &dlg));
    ASSERT_NE(box.GetEditWnd(), nullptr);
    ASSERT_NE(box.GetListBoxWnd(), nullptr);
    box.SetArrowWidth(23);
    box.SetEditReadOnly();
    box.SetDefaultText("username");
    box.AddString("Admin");
    box.AddString("张三");
    CString text;
    box.GetWindowText(text);
    EXPECT_STREQ(text, "username");
    box.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(box.GetDroppedState());
    box.ShowDropDown(FALSE);
    dlg.DestroyWindow();
    PumpPending();
}

}  // namespace
