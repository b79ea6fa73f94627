// The skinned tab strip, driven by messages on a real tab control: tabs and their geometry, hit testing,
// selection and the notifications the parent gets, the drop-down arrow, hover and tool tips, the pictures
// drawn for each state, the description element, and picture ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skinui/builddialog.h"
#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "skinui/skintabctrl.h"
#include "skinui/xmlmanager.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

const COLORREF kNormal = RGB(200, 200, 200), kHighlight = RGB(250, 200, 120), kDown = RGB(60, 120, 220),
               kArrowHot = RGB(255, 0, 255), kArrowDown = RGB(0, 160, 0), kBack = RGB(230, 230, 160),
               kOwn = RGB(150, 40, 40), kIcon = RGB(0, 140, 140), kSelIcon = RGB(140, 0, 140),
               kParentBack = RGB(255, 255, 255), kRedText = RGB(255, 0, 0);

struct Pictures {
    Pictures()
    {
        Make(normal, "tabnormal", kNormal, 20, 20);
        Make(highlight, "tabhot", kHighlight, 20, 20);
        Make(down, "tabdown", kDown, 20, 20);
        Make(arrowHot, "arrowhot", kArrowHot, 8, 8);
        Make(arrowDown, "arrowdown", kArrowDown, 8, 8);
        Make(back, "stripback", kBack, 20, 20);
        Make(own, "ownback", kOwn, 20, 20);
        Make(icon, "tabicon", kIcon, 10, 10);
        Make(selIcon, "tabselicon", kSelIcon, 10, 10);
        missing = TempFileName("missing", ".png");
    }
    ~Pictures()
    {
        for (const std::string* path : {&normal, &highlight, &down, &arrowHot, &arrowDown, &back, &own, &icon, &selIcon})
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
    std::string normal, highlight, down, arrowHot, arrowDown, back, own, icon, selIcon, missing;
};

const Pictures& P()
{
    static Pictures pictures;
    return pictures;
}

int RefCount(const std::string& path)
{
    CRenderManager* render = CRenderManager::GetInstance();
    CImageEx* image = render->GetImage(path.c_str());
    const int count = render->GetRefCount(image) - 1;
    render->ReleaseImage(image);
    return count;
}

// One notification as the parent received it.
struct Notice {
    HWND from;
    UINT_PTR id;
    int code;
    WPARAM wParam;
    int selection;     // the strip's GetCurSel while the parent handled it
    BOOL arrowPressed; // the strip's arrow state while the parent handled it
};

// The strip's parent: paints itself white and records the notifications its handlers get; a test may act
// inside the handler.
class CParent : public CWnd {
public:
    std::vector<Notice> m_notices;
    CSkinTabCtrl* m_strip = nullptr;
    std::function<void(const NMHDR*)> m_onNotice;

    std::string Codes() const
    {
        std::string codes;
        for (const Notice& n : m_notices)
            codes += std::to_string(n.code) + " ";
        return codes;
    }
    int Count(int code) const
    {
        return (int)std::count_if(m_notices.begin(), m_notices.end(), [code](const Notice& n) { return n.code == code; });
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const NMHDR* header = (const NMHDR*)lParam;
        // What the strip's object takes for itself (reflected) never reaches the parent's handlers.
        CWnd* child = CWnd::FromHandlePermanent(header->hwndFrom);
        if (child && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
            return TRUE;
        // The native control's own click notice (on release) passes as it is; the tests look at the rest.
        if ((int)header->code == NM_CLICK)
            return CWnd::OnNotify(wParam, lParam, result);
        Notice notice = {header->hwndFrom, header->idFrom, (int)header->code, wParam, -99, FALSE};
        if (m_strip && header->hwndFrom == m_strip->m_hWnd) {
            notice.selection = m_strip->GetCurSel();
            notice.arrowPressed = m_strip->IsArrowPressed();
        }
        m_notices.push_back(notice);
        if (m_onNotice)
            m_onNotice(header);
        return CWnd::OnNotify(wParam, lParam, result);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            RECT r;
            ::GetClientRect(m_hWnd, &r);
            HBRUSH brush = ::CreateSolidBrush(kParentBack);
            ::FillRect((HDC)wParam, &r, brush);
            ::DeleteObject(brush);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

const int kStripId = 300;

class SkinTabCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        P();
        ::SetCursorPos(5, 5);
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "tabs", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft,
                                      kTop, 400, 120, NULL, NULL));
        m_strip.reset(new CSkinTabCtrl);
        ASSERT_TRUE(m_strip->Create(&m_parent));
        m_parent.m_strip = m_strip.get();
        m_strip->SetDlgCtrlID(kStripId);
        m_strip->SetWindowPos(NULL, 10, 10, 380, 40, SWP_NOZORDER);
        PumpPending();
    }
    void TearDown() override
    {
        m_parent.m_onNotice = nullptr;
        m_parent.m_strip = nullptr;
        m_strip.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    CSkinTabCtrl& S() { return *m_strip; }
    // Three tabs 100 x 30, the common pictures set.
    void AddThree(DWORD style0 = 0)
    {
        S().AddItem(10, style0);
        S().AddItem(11, 0);
        S().AddItem(12, 0);
        CSize arrow(70, 30);
        S().SetItemSize(CSize(100, 30), &arrow);
        ASSERT_TRUE(S().SetItemsImage(P().normal.c_str(), P().highlight.c_str(), P().down.c_str(), NULL));
        ASSERT_TRUE(S().SetItemsArrowImage(P().arrowHot.c_str(), P().arrowDown.c_str()));
    }
    void Send(UINT message, WPARAM wParam, int x, int y)
    {
        ::SendMessageA(S().m_hWnd, message, wParam, MAKELPARAM(x, y));
    }
    void Click(int x, int y)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Send(WM_LBUTTONUP, 0, x, y);
        PumpPending();
    }
    // The colour the strip shows at a client point, after a full repaint.
    COLORREF Shown(int x, int y)
    {
        ::RedrawWindow(S().m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        return ClientPixel(S().m_hWnd, x, y);
    }
    // The colour at a point near the bottom-left of tab i (away from texts and arrows).
    COLORREF Tab(int i) { return Shown(i * 101 + 4, 26); }

    CParent m_parent;
    std::unique_ptr<CSkinTabCtrl> m_strip;
};

TEST_F(SkinTabCtrlTest, ANewStripIsANativeFixedWidthTabControlWithNoTabsAndNoSelection)
{
    const DWORD style = S().GetStyle();
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP | TCS_FIXEDWIDTH),
              (DWORD)(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TCS_FIXEDWIDTH));
    char cls[32] = "";
    ::GetClassNameA(S().m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, WC_TABCONTROLA);
    EXPECT_EQ(S().GetOwnerWindow(), m_strip.get());
    EXPECT_FALSE(S().IsTransparent());
    EXPECT_EQ(S().GetItemCount(), 0);
    EXPECT_EQ(S().GetCurSel(), -1);
    EXPECT_EQ(S().GetHoverIndex(), -1);
    EXPECT_EQ(S().HitTest(5, 5), -1);
    EXPECT_EQ(S().GetItemByIndex(0), (CSkinTabCtrlItem*)NULL);
}

// The program's windows bind the strip to a tab control of their dialog template and fill it in code.
TEST_F(SkinTabCtrlTest, AStripBoundToATemplatesTabControlWorksTheSame)
{
    m_parent.m_strip = nullptr;
    m_strip.reset();
    HWND native = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | TCS_FIXEDWIDTH, 10, 10, 380, 40,
                                    m_parent.m_hWnd, (HMENU)301, ::GetModuleHandleA(NULL), NULL);
    ASSERT_NE(native, (HWND)NULL);
    m_strip.reset(new CSkinTabCtrl);
    ASSERT_TRUE(S().SubclassDlgItem(301, &m_parent));
    m_parent.m_strip = m_strip.get();
    AddThree();
    S().SetItemText(0, "第一页");
    S().SetCurSel(0);
    EXPECT_EQ(S().CTabCtrl::GetItemCount(), 3);
    EXPECT_EQ(Hex(Tab(0)), Hex(kDown));
    EXPECT_EQ(Hex(Tab(1)), Hex(kNormal));
    Click(250, 10);
    ASSERT_EQ(m_parent.m_notices.size(), 1u) << m_parent.Codes();
    EXPECT_EQ(m_parent.m_notices[0].code, (int)TCN_SELCHANGE);
    EXPECT_EQ(m_parent.m_notices[0].id, 301u);
    EXPECT_EQ(m_parent.m_notices[0].selection, 2);
}

TEST_F(SkinTabCtrlTest, AddItemAppendsARecordAndAnEmptyNativeItem)
{
    EXPECT_EQ(S().AddItem(7, TABITEM_DROPDOWN), 0);
    EXPECT_EQ(S().AddItem(9, 0), 1);
    EXPECT_EQ(S().GetItemCount(), 2);
    EXPECT_EQ(S().CTabCtrl::GetItemCount(), 2);
    CSkinTabCtrlItem* first = S().GetItemByIndex(0);
    ASSERT_NE(first, (CSkinTabCtrlItem*)NULL);
    EXPECT_EQ(first->id, 7);
    EXPECT_EQ(first->style, (DWORD)TABITEM_DROPDOWN);
    EXPECT_EQ(first->spacing, 1);
    EXPECT_EQ(first->width, 0);
    EXPECT_EQ(first->height, 0);
    EXPECT_TRUE(first->text.IsEmpty());
    EXPECT_EQ(first->iconImage, (CImageEx*)NULL);
    EXPECT_EQ(S().GetItemByID(9), S().GetItemByIndex(1));
    EXPECT_EQ(S().GetItemByID(8), (CSkinTabCtrlItem*)NULL);
    EXPECT_EQ(S().GetItemByIndex(-1), (CSkinTabCtrlItem*)NULL);
    EXPECT_EQ(S().GetItemByIndex(2), (CSkinTabCtrlItem*)NULL);

    char text[16] = "x";
    TCITEMA native = {};
    native.mask = TCIF_TEXT;
    native.pszText = text;
    native.cchTextMax = sizeof text;
    ASSERT_TRUE(::SendMessageA(S().m_hWnd, TCM_GETITEMA, 1, (LPARAM)&native));
    EXPECT_STREQ(text, "");
}

TEST_F(SkinTabCtrlTest, TabsSitSideBySideFromTheOriginAndOnlyExistingTabsAreSized)
{
    S().AddItem(0, 0);
    S().AddItem(1, 0);
    CSize arrow(120, 30);
    S().SetItemSize(CSize(150, 28), &arrow);
    const CSize previous = S().SetItemSize(CSize(150, 28), &arrow);
    EXPECT_EQ(previous, CSize(150, 28));  // the native size set the first time
    S().AddItem(2, 0);

    CRect r;
    ASSERT_TRUE(S().GetItemRectByIndex(0, &r));
    EXPECT_EQ(r, CRect(0, 0, 150, 28));
    ASSERT_TRUE(S().GetItemRectByIndex(1, &r));
    EXPECT_EQ(r, CRect(151, 0, 301, 28));
    ASSERT_TRUE(S().GetItemRectByID(2, &r));
    EXPECT_EQ(r, CRect(302, 0, 302, 0));  // added after the sizing: 0 x 0
    EXPECT_EQ(S().GetItemByIndex(1)->arrowOffset, 120);
    EXPECT_EQ(S().GetItemByIndex(1)->arrowWidth, 30);
    EXPECT_EQ(S().GetItemByIndex(2)->arrowWidth, 0);
    EXPECT_FALSE(S().GetItemRectByIndex(3, &r));
    EXPECT_FALSE(S().GetItemRectByIndex(-1, &r));
    EXPECT_FALSE(S().GetItemRectByID(42, &r));

    S().SetItemOrigin(5, 4);
    S().SetItemSpacing(0, 10);
    S().SetItemSpacing(7, 99);  // no such tab: nothing
    S().SetItemSize(CSize(50, 20), NULL);
    ASSERT_TRUE(S().GetItemRectByIndex(1, &r));
    EXPECT_EQ(r, CRect(65, 4, 115, 24));
    ASSERT_TRUE(S().GetItemRectByIndex(2, &r));
    EXPECT_EQ(r, CRect(116, 4, 166, 24));
    EXPECT_EQ(S().GetItemByIndex(1)->arrowWidth, 0);
}

TEST_F(SkinTabCtrlTest, HitTestFindsTheTabUnderAPointWithRightAndBottomEdgesExcluded)
{
    S().AddItem(0, 0);
    S().AddItem(1, 0);
    S().SetItemSize(CSize(150, 28), NULL);
    S().AddItem(2, 0);  // 0 x 0 at 302, 0: never hit
    struct { int x, y, index; } const cases[] = {
        {0, 0, 0},    {149, 27, 0}, {150, 10, -1}, {151, 10, 1}, {300, 27, 1},
        {301, 10, -1}, {302, 0, -1}, {10, 28, -1},  {-1, 5, -1},  {10, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S().HitTest(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST_F(SkinTabCtrlTest, SettersOfOneTabIgnoreIndexesThatAreNoTab)
{
    S().AddItem(0, 0);
    S().SetItemText(0, "实时数据");
    S().SetItemToolTipText(0, "查看实时数据");
    S().SetItemID(0, 55);
    S().SetItemStyle(0, TABITEM_DROPDOWN);
    for (int bad : {-1, 1, 100}) {
        S().SetItemText(bad, "x");
        S().SetItemToolTipText(bad, "x");
        S().SetItemID(bad, 1);
        S().SetItemStyle(bad, 0);
        EXPECT_FALSE(S().SetItemBackImage(bad, P().own.c_str(), NULL, NULL, NULL));
        EXPECT_FALSE(S().SetItemArrowImage(bad, P().arrowHot.c_str(), NULL));
        EXPECT_FALSE(S().SetItemIconImage(bad, P().icon.c_str(), NULL));
    }
    const CSkinTabCtrlItem* item = S().GetItemByIndex(0);
    EXPECT_EQ(std::string(item->text), "实时数据");
    EXPECT_EQ(std::string(item->toolTipText), "查看实时数据");
    EXPECT_EQ(item->id, 55);
    EXPECT_EQ(item->style, (DWORD)TABITEM_DROPDOWN);
    EXPECT_EQ(S().GetItemCount(), 1);
}

TEST_F(SkinTabCtrlTest, PictureSettersReportPicturesThatDoNotLoadAndGiveBackTheOnesTheyReplace)
{
    S().AddItem(0, 0);
    const RECT insets = {3, 4, 5, 6};
    EXPECT_TRUE(S().SetItemsImage(P().normal.c_str(), NULL, P().down.c_str(), &insets));
    EXPECT_EQ(S().GetItemsImageHighlight(), (CImageEx*)NULL);  // a null path: no picture, no failure
    EXPECT_EQ(S().GetItemsImageDown()->GetNinePart(), CRect(3, 4, 5, 6));
    EXPECT_EQ(RefCount(P().normal), 1);
    EXPECT_FALSE(S().SetItemsImage(P().missing.c_str(), NULL, NULL, NULL));
    EXPECT_EQ(S().GetItemsImageNormal(), (CImageEx*)NULL);
    EXPECT_EQ(RefCount(P().normal), 0);

    EXPECT_FALSE(S().SetBackImage(NULL, NULL));  // the background is a failure whenever none results
    EXPECT_FALSE(S().SetBackImage(P().missing.c_str(), NULL));
    EXPECT_TRUE(S().SetBackImage(P().back.c_str(), &insets));
    EXPECT_EQ(S().GetBackImage()->GetNinePart(), CRect(3, 4, 5, 6));
    EXPECT_TRUE(S().SetItemsArrowImage(P().arrowHot.c_str(), NULL));
    EXPECT_FALSE(S().SetItemsArrowImage(P().arrowHot.c_str(), P().missing.c_str()));
    EXPECT_EQ(RefCount(P().arrowHot), 1);

    EXPECT_TRUE(S().SetItemIconImage(0, P().icon.c_str(), P().selIcon.c_str()));
    EXPECT_TRUE(S().SetItemIconImage(0, P().icon.c_str(), P().selIcon.c_str()));
    EXPECT_EQ(RefCount(P().icon), 1);
    EXPECT_TRUE(S().SetItemBackImage(0, P().own.c_str(), P().own.c_str(), P().own.c_str(), NULL));
    EXPECT_EQ(RefCount(P().own), 3);
}

TEST_F(SkinTabCtrlTest, AClickOnAnotherTabSelectsItAndTellsTheParentOnce)
{
    AddThree();
    Click(150, 10);
    ASSERT_EQ(m_parent.m_notices.size(), 1u) << m_parent.Codes();
    const Notice& n = m_parent.m_notices[0];
    EXPECT_EQ(n.code, (int)TCN_SELCHANGE);
    EXPECT_EQ(n.from, S().m_hWnd);
    EXPECT_EQ(n.id, (UINT_PTR)kStripId);
    EXPECT_EQ(n.wParam, (WPARAM)kStripId);
    EXPECT_EQ(n.selection, 1);  // already selected when the parent hears of it
    EXPECT_EQ(S().GetCurSel(), 1);
    EXPECT_EQ(::GetFocus(), S().m_hWnd);
    EXPECT_EQ(S().CTabCtrl::GetCurSel(), 0);  // the native selection never moves

    Click(250, 5);
    EXPECT_EQ(S().GetCurSel(), 2);
    EXPECT_EQ(m_parent.Count((int)TCN_SELCHANGE), 2);
    EXPECT_EQ(m_parent.Count((int)TCN_SELCHANGING), 0);
}

// The native control, left to itself, selects the tab under a click (or the next one for an arrow key) and
// reports that to the parent: the strip refuses it, so only its own notices arrive.
TEST_F(SkinTabCtrlTest, ClicksThatSelectNothingNewAndKeysSendNothing)
{
    AddThree();
    S().SetCurSel(1);
    struct { const char* what; int x, y; } const cases[] = {
        {"the selected tab", 150, 10}, {"the gap between tabs", 100, 10}, {"past the last tab", 350, 10},
        {"below the tabs", 50, 35},
    };
    for (const auto& c : cases) {
        Click(c.x, c.y);
        EXPECT_TRUE(m_parent.m_notices.empty()) << c.what;
        EXPECT_EQ(S().GetCurSel(), 1) << c.what;
    }
    S().SetCurSel(0);  // silent; the native control still has tab 0... 
    Click(150, 10);    // ...and is asked to select tab 1 by the default handling
    S().SetCurSel(0);
    m_parent.m_notices.clear();
    Click(50, 10);     // tab 0 is the strip's selection: nothing, whatever the native control thinks
    EXPECT_TRUE(m_parent.m_notices.empty());
    for (UINT key : {VK_RIGHT, VK_LEFT, VK_RIGHT}) {
        ::SendMessageA(S().m_hWnd, WM_KEYDOWN, key, 0);
        ::SendMessageA(S().m_hWnd, WM_KEYUP, key, 0);
    }
    PumpPending();
    EXPECT_EQ(m_parent.Count((int)TCN_SELCHANGE), 0);
    EXPECT_EQ(S().GetCurSel(), 0);
}

TEST_F(SkinTabCtrlTest, SetCurSelStoresAnyIndexSilently)
{
    AddThree();
    for (int index : {2, 7, -1, -5}) {
        S().SetCurSel(index);
        EXPECT_EQ(S().GetCurSel(), index);
    }
    PumpPending();
    EXPECT_TRUE(m_parent.m_notices.empty());
    // With an index that is no tab none is drawn selected, and a click on any tab selects it.
    S().SetCurSel(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Hex(Tab(i)), Hex(kNormal)) << i;
    Click(50, 10);
    EXPECT_EQ(S().GetCurSel(), 0);
    EXPECT_EQ(m_parent.Count((int)TCN_SELCHANGE), 1);
}

TEST_F(SkinTabCtrlTest, EachTabShowsTheDownHighlightOrNormalPicture)
{
    AddThree();
    EXPECT_EQ(Hex(Tab(0)), Hex(kNormal));
    S().SetCurSel(1);
    Send(WM_MOUSEMOVE, 0, 250, 10);  // over tab 2
    EXPECT_EQ(S().GetHoverIndex(), 2);
    EXPECT_EQ(Hex(Tab(0)), Hex(kNormal));
    EXPECT_EQ(Hex(Tab(1)), Hex(kDown));
    EXPECT_EQ(Hex(Tab(2)), Hex(kHighlight));
    Send(WM_MOUSEMOVE, 0, 150, 10);  // over the selected tab: selection wins
    EXPECT_EQ(S().GetHoverIndex(), 1);
    EXPECT_EQ(Hex(Tab(1)), Hex(kDown));
    EXPECT_EQ(Hex(Tab(2)), Hex(kNormal));
    Send(WM_MOUSEMOVE, 0, 100, 10);  // the gap
    EXPECT_EQ(S().GetHoverIndex(), -1);
    Send(WM_MOUSEMOVE, 0, 50, 10);
    ::SendMessageA(S().m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(S().GetHoverIndex(), -1);
    EXPECT_EQ(Hex(Tab(0)), Hex(kNormal));

    // A tab's own pictures win over the common ones; the gaps and the rest show the strip's background.
    ASSERT_TRUE(S().SetItemBackImage(2, P().own.c_str(), NULL, NULL, NULL));
    EXPECT_EQ(Hex(Tab(2)), Hex(kOwn));
    S().SetCurSel(2);
    EXPECT_EQ(Hex(Tab(2)), Hex(kDown));  // no own down picture: the common one
    EXPECT_NE(Hex(Shown(100, 10)), Hex(kBack));
    ASSERT_TRUE(S().SetBackImage(P().back.c_str(), NULL));
    EXPECT_EQ(Hex(Shown(100, 10)), Hex(kBack));
    EXPECT_EQ(Hex(Shown(350, 35)), Hex(kBack));
    // Without any tab picture the background shows through the tab.
    ASSERT_TRUE(S().SetItemsImage(NULL, NULL, NULL, NULL));
    EXPECT_EQ(Hex(Tab(0)), Hex(kBack));
}

TEST_F(SkinTabCtrlTest, ATransparentStripShowsItsParentsBackBufferBehindIt)
{
    AddThree();
    Dib back(400, 120, RGB(10, 200, 30));
    S().SetParentBackDC(back.dc());
    ASSERT_TRUE(S().SetItemsImage(NULL, NULL, NULL, NULL));
    EXPECT_EQ(Hex(Shown(350, 35)), Hex(RGB(10, 200, 30)));
    EXPECT_EQ(Hex(Tab(1)), Hex(RGB(10, 200, 30)));
}

TEST_F(SkinTabCtrlTest, TheArrowZoneOfTheSelectedDropDownTabNotifiesAndIsDrawnPressedMeanwhile)
{
    AddThree(TABITEM_DROPDOWN);  // tab 0: arrow zone 70 to 100
    S().SetCurSel(0);
    COLORREF during = 0;
    m_parent.m_onNotice = [&](const NMHDR* header) {
        if ((int)header->code == CSkinTabCtrl::kArrowNotify)
            during = Shown(85, 15);  // the strip repaints while the parent handles the click
    };
    Click(85, 15);
    ASSERT_EQ(m_parent.m_notices.size(), 1u);
    EXPECT_EQ(m_parent.m_notices[0].code, -5);
    EXPECT_EQ(m_parent.m_notices[0].id, (UINT_PTR)kStripId);
    EXPECT_TRUE(m_parent.m_notices[0].arrowPressed);
    EXPECT_EQ(Hex(during), Hex(kArrowDown));
    EXPECT_FALSE(S().IsArrowPressed());
    EXPECT_EQ(S().GetCurSel(), 0);

    // Hover draws the highlight arrow; outside the zone on the selected tab a click does nothing.
    Send(WM_MOUSEMOVE, 0, 20, 15);
    EXPECT_EQ(Hex(Shown(85, 15)), Hex(kArrowHot));
    EXPECT_EQ(Hex(Shown(60, 15)), Hex(kDown));
    m_parent.m_notices.clear();
    Click(60, 15);
    EXPECT_TRUE(m_parent.m_notices.empty());
    ::SendMessageA(S().m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Hex(Shown(85, 15)), Hex(kDown));  // neither hovered nor pressed: no arrow picture
}

TEST_F(SkinTabCtrlTest, TheArrowZoneCountsOnlyOnTheSelectedTabWithTheDropDownStyle)
{
    AddThree(TABITEM_DROPDOWN);
    S().SetCurSel(1);
    // Tab 0 is not selected: a click in its zone selects it, and its arrow shows only then.
    Send(WM_MOUSEMOVE, 0, 85, 15);
    EXPECT_EQ(Hex(Shown(85, 15)), Hex(kHighlight));
    Click(85, 15);
    ASSERT_EQ(m_parent.m_notices.size(), 1u);
    EXPECT_EQ(m_parent.m_notices[0].code, (int)TCN_SELCHANGE);
    EXPECT_EQ(Hex(Shown(85, 15)), Hex(kArrowHot));
    // Tab 1 has no drop-down style: its zone is an ordinary part of it.
    Click(101 + 85, 15);
    S().SetCurSel(1);
    m_parent.m_notices.clear();
    Click(101 + 85, 15);
    EXPECT_TRUE(m_parent.m_notices.empty());
    EXPECT_EQ(Hex(Shown(101 + 85, 15)), Hex(kDown));
}

TEST_F(SkinTabCtrlTest, ItsOwnArrowPicturesWinOverTheCommonOnes)
{
    AddThree(TABITEM_DROPDOWN);
    ASSERT_TRUE(S().SetItemArrowImage(0, P().own.c_str(), NULL));
    S().SetCurSel(0);
    Send(WM_MOUSEMOVE, 0, 20, 15);
    EXPECT_EQ(Hex(Shown(85, 15)), Hex(kOwn));
}

TEST_F(SkinTabCtrlTest, TextsAreCentredInTheNormalColourAndCutWithAnEllipsis)
{
    AddThree();
    S().SetNormalTextColor(kRedText);
    S().SetItemText(0, "参数");
    S().SetCurSel(1);
    ::RedrawWindow(S().m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(S().m_hWnd);
    CRect ink(1000, 1000, -1, -1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (Near(::GetPixel(dc, x, y), kRedText, 60)) {
                ink.left = std::min(ink.left, (LONG)x);
                ink.right = std::max(ink.right, (LONG)x + 1);
                ink.top = std::min(ink.top, (LONG)y);
                ink.bottom = std::max(ink.bottom, (LONG)y + 1);
            }
    ::ReleaseDC(S().m_hWnd, dc);
    ASSERT_LT(ink.left, ink.right) << "no text drawn";
    EXPECT_LE(abs(ink.left - (100 - ink.right)), 3) << ink.left << " / " << 100 - ink.right;
    EXPECT_LE(abs(ink.top - (30 - ink.bottom)), 3) << ink.top << " / " << 30 - ink.bottom;

    // A text longer than the tab ends in an ellipsis on one line; the next tab is not written over.
    S().SetItemText(0, "一段很长很长很长很长很长很长的标签文字");
    EXPECT_EQ(Hex(Shown(101 + 50, 26)), Hex(kDown));
    EXPECT_EQ(Hex(Shown(100, 15)), Hex(Shown(350, 35)));  // the gap: nothing drawn there
}

TEST_F(SkinTabCtrlTest, IconsAreDrawnBesideTheTextOrAloneAndTheSelectedIconWhenSelected)
{
    AddThree();
    ASSERT_TRUE(S().SetItemIconImage(0, P().icon.c_str(), P().selIcon.c_str()));
    ASSERT_TRUE(S().SetItemIconImage(1, P().icon.c_str(), NULL));
    // Tab 1: icon alone, centred (10 x 10 in 100 x 30: at 146, 10).
    EXPECT_EQ(Hex(Shown(101 + 50, 15)), Hex(kIcon));
    EXPECT_EQ(Hex(Shown(101 + 44, 15)), Hex(kNormal));
    S().SetCurSel(1);
    EXPECT_EQ(Hex(Shown(101 + 50, 15)), Hex(kDown));  // no selected icon: none drawn
    // Tab 0: icon and text centred together, icon first.
    S().SetItemText(0, "报警");
    S().SetCurSel(0);
    HDC measure = ::GetDC(S().m_hWnd);
    ::SelectObject(measure, S().GetFont());
    SIZE text;
    ::GetTextExtentPoint32A(measure, "报警", 4, &text);
    ::ReleaseDC(S().m_hWnd, measure);
    RECT block;
    ISkinControl::CalcCenterRect(CRect(0, 0, 100, 30), text.cx + 10 + 1, 10, block);
    EXPECT_EQ(Hex(Shown(block.left + 1, 15)), Hex(kSelIcon));
    EXPECT_EQ(Hex(Shown(block.left - 2, 15)), Hex(kDown));

    // With a text padding the icon is centred on its own and the text starts at the padding.
    S().SetTextPadding(CSize(60, 2));
    EXPECT_EQ(Hex(Shown(50, 15)), Hex(kSelIcon));
}

TEST_F(SkinTabCtrlTest, HoveringATabWithTipTextShowsItsTipAndOthersShowNone)
{
    AddThree();
    S().SetItemToolTipText(1, "参数设置页面");
    S().SetItemToolTipText(2, "报警记录");
    Send(WM_MOUSEMOVE, 0, 50, 10);
    EXPECT_EQ(S().GetToolTip().m_hWnd, (HWND)NULL);  // tab 0 has no tip: no tip window yet
    Send(WM_MOUSEMOVE, 0, 150, 10);
    ASSERT_NE(S().GetToolTip().m_hWnd, (HWND)NULL);
    EXPECT_EQ(::GetWindow(S().GetToolTip().m_hWnd, GW_OWNER), m_parent.m_hWnd);  // a child's top-level window
    EXPECT_EQ(S().GetToolTip().GetToolCount(), 1);
    EXPECT_EQ(std::string(S().GetToolTip().GetText(m_strip.get(), 1)), "参数设置页面");
    EXPECT_EQ(::SendMessageA(S().GetToolTip().m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0), 200);
    Send(WM_MOUSEMOVE, 0, 250, 10);
    EXPECT_EQ(S().GetToolTip().GetToolCount(), 1);  // one tool for the whole strip
    EXPECT_EQ(std::string(S().GetToolTip().GetText(m_strip.get(), 1)), "报警记录");
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = S().m_hWnd;
    info.uId = 1;
    ASSERT_TRUE(::SendMessageA(S().GetToolTip().m_hWnd, TTM_GETTOOLINFOA, 0, (LPARAM)&info));
    EXPECT_EQ(CRect(info.rect), CRect(202, 0, 302, 30));
}

TEST_F(SkinTabCtrlTest, DestroyingTheWindowGivesBackTabsAndPicturesAndResetsTheState)
{
    AddThree(TABITEM_DROPDOWN);
    ASSERT_TRUE(S().SetBackImage(P().back.c_str(), NULL));
    ASSERT_TRUE(S().SetItemIconImage(1, P().icon.c_str(), P().selIcon.c_str()));
    S().SetItemToolTipText(0, "提示");
    S().SetItemOrigin(3, 3);
    S().SetParentBackDC(::GetDC(NULL));
    S().SetCurSel(1);
    Send(WM_MOUSEMOVE, 0, 50, 10);
    ASSERT_NE(S().GetToolTip().m_hWnd, (HWND)NULL);
    HWND tip = S().GetToolTip().m_hWnd;
    EXPECT_EQ(RefCount(P().normal), 1);
    EXPECT_EQ(RefCount(P().icon), 1);

    S().DestroyWindow();
    EXPECT_FALSE(::IsWindow(tip));
    EXPECT_EQ(S().GetItemCount(), 0);
    EXPECT_EQ(S().GetCurSel(), -1);
    EXPECT_EQ(S().GetHoverIndex(), -1);
    EXPECT_FALSE(S().IsTransparent());
    for (const std::string* path : {&P().normal, &P().highlight, &P().down, &P().arrowHot, &P().arrowDown,
                                    &P().back, &P().icon, &P().selIcon})
        EXPECT_EQ(RefCount(*path), 0) << *path;
    // A new window starts from the origin again.
    ASSERT_TRUE(S().Create(&m_parent));
    S().AddItem(0, 0);
    S().SetItemSize(CSize(10, 10), NULL);
    CRect r;
    S().GetItemRectByIndex(0, &r);
    EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
}

// Deleting the strip object while its window exists gives the tabs' pictures back as well.
TEST_F(SkinTabCtrlTest, DeletingTheStripWithItsWindowStillThereGivesBackItsPictures)
{
    AddThree();
    ASSERT_TRUE(S().SetItemIconImage(0, P().icon.c_str(), NULL));
    HWND hWnd = S().m_hWnd;
    m_parent.m_strip = nullptr;
    m_strip.reset();
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(RefCount(P().normal), 0);
    EXPECT_EQ(RefCount(P().icon), 0);
}

// A parent that closes the strip's page (and the strip with it) while it handles a notice.
TEST_F(SkinTabCtrlTest, AParentMayDestroyTheStripWhileItHandlesANotice)
{
    struct { DWORD style; int select; int x; int code; } const cases[] = {
        {0, 0, 150, (int)TCN_SELCHANGE},
        {TABITEM_DROPDOWN, 0, 85, CSkinTabCtrl::kArrowNotify},
    };
    for (const auto& c : cases) {
        if (!m_strip) {
            m_strip.reset(new CSkinTabCtrl);
            ASSERT_TRUE(m_strip->Create(&m_parent));
            m_strip->SetDlgCtrlID(kStripId);
            m_strip->SetWindowPos(NULL, 10, 10, 380, 40, SWP_NOZORDER);
        }
        m_parent.m_strip = m_strip.get();
        AddThree(c.style);
        S().SetCurSel(c.select);
        HWND hWnd = S().m_hWnd;
        m_parent.m_notices.clear();
        m_parent.m_onNotice = [&](const NMHDR* header) {
            if ((int)header->code == c.code) {
                m_parent.m_strip = nullptr;
                m_strip.reset();
            }
        };
        ::SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 15));
        PumpPending();
        EXPECT_FALSE(::IsWindow(hWnd));
        EXPECT_EQ(m_parent.Count(c.code), 1);
        m_parent.m_onNotice = nullptr;
    }
}

// A dialog's description makes the strip: attributes, then the child elements in document order.
TEST(SkinTabCtrlDescription, TheBuilderMakesATabStripFromItsElement)
{
    P();
    const std::string xml =
        "<Window size=\"400,200\">"
        "<TabCtrl id=\"1600\" pos=\"0,0,10,10,370,40\" paddingtext=\"20,4\" fontnormalcolor=\"#0000FF\">"
        u8"<item text=\"实时数据\" tiptext=\"查看实时数据\" style=\"8\" iconimage=\"" + P().icon + "\" selimage=\"" +
        P().selIcon + "\"/>"
        u8"<item text=\"参数设置\"/>"
        u8"<item tiptext=\"只有提示\" iconimage=\"" + P().icon + "\"/>"
        "<backimage path=\"" + P().back + "\" ninepart=\"1,2,3,4\"/>"
        "<itemimage normal=\"" + P().normal + "\" highlight=\"" + P().highlight + "\" down=\"" + P().down +
        "\" ninepart=\"5,5,5,5\"/>"
        "<itemarrowimage highlight=\"" + P().arrowHot + "\" down=\"" + P().arrowDown + "\"/>"
        "<itemsize size=\"90,28\" arrowsize=\"66,24\"/>"
        "<other size=\"1,1\"/>"
        "<item/>"
        "</TabCtrl>"
        u8"<TabCtrl><itemsize size=\"50,20\"/><item text=\"后加\"/></TabCtrl>"
        "<TabCtrl/>"
        "</Window>";
    TempFile file("tabs", ".xml", xml);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(WS_EX_TOPMOST, NULL, "desc", WS_POPUP | WS_VISIBLE, kLeft, kTop, 400, 200, NULL, NULL));
    {
        CBuildDialog builder;
        ASSERT_TRUE(builder.Load(file.path.c_str()));
        ASSERT_TRUE(builder.CreateControls(&parent));
        ASSERT_EQ(builder.GetControls().size(), 3u);
        CSkinTabCtrl* strip = dynamic_cast<CSkinTabCtrl*>(builder.GetControls()[0]);
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(strip->m_hWnd, (HWND)NULL);
        EXPECT_EQ(::GetParent(strip->m_hWnd), parent.m_hWnd);
        EXPECT_EQ(strip->GetDlgCtrlID(), 1600);
        EXPECT_EQ(strip->GetAnchoredRect(400, 200), CRect(10, 10, 370, 40));
        EXPECT_EQ(strip->GetTextPadding(), CSize(20, 4));
        ASSERT_EQ(strip->GetItemCount(), 3);  // the "item" after "itemsize" has no attributes: not passed on
        EXPECT_EQ(strip->CTabCtrl::GetItemCount(), 3);
        const CSkinTabCtrlItem* first = strip->GetItemByIndex(0);
        EXPECT_EQ(first->id, 0);
        EXPECT_EQ(first->style, (DWORD)TABITEM_DROPDOWN);
        EXPECT_EQ(std::string(first->text), "实时数据");
        EXPECT_EQ(std::string(first->toolTipText), "查看实时数据");
        EXPECT_NE(first->iconImage, (CImageEx*)NULL);
        EXPECT_NE(first->selectedIconImage, (CImageEx*)NULL);
        EXPECT_EQ(first->width, 90);
        EXPECT_EQ(first->height, 28);
        EXPECT_EQ(first->arrowOffset, 66);
        EXPECT_EQ(first->arrowWidth, 24);
        const CSkinTabCtrlItem* second = strip->GetItemByIndex(1);
        EXPECT_EQ(second->id, 1);
        EXPECT_EQ(second->style, 0u);
        EXPECT_TRUE(second->toolTipText.IsEmpty());
        EXPECT_EQ(second->iconImage, (CImageEx*)NULL);
        const CSkinTabCtrlItem* third = strip->GetItemByIndex(2);
        EXPECT_EQ(third->id, 2);
        EXPECT_TRUE(third->text.IsEmpty());
        EXPECT_EQ(std::string(third->toolTipText), "只有提示");
        EXPECT_NE(third->iconImage, (CImageEx*)NULL);
        EXPECT_EQ(third->selectedIconImage, (CImageEx*)NULL);
        ASSERT_NE(strip->GetBackImage(), (CImageEx*)NULL);
        EXPECT_EQ(strip->GetBackImage()->GetNinePart(), CRect(1, 2, 3, 4));
        ASSERT_NE(strip->GetItemsImageDown(), (CImageEx*)NULL);
        EXPECT_EQ(strip->GetItemsImageDown()->GetNinePart(), CRect(5, 5, 5, 5));
        EXPECT_NE(strip->GetItemsImageNormal(), (CImageEx*)NULL);
        EXPECT_NE(strip->GetItemsImageHighlight(), (CImageEx*)NULL);
        EXPECT_NE(strip->GetArrowImageHighlight(), (CImageEx*)NULL);
        EXPECT_NE(strip->GetArrowImageDown(), (CImageEx*)NULL);
        EXPECT_EQ(strip->GetCurSel(), -1);

        // An "itemsize" before the items sizes nothing.
        CSkinTabCtrl* late = dynamic_cast<CSkinTabCtrl*>(builder.GetControls()[1]);
        ASSERT_NE(late, nullptr);
        ASSERT_EQ(late->GetItemCount(), 1);
        EXPECT_EQ(late->GetItemByIndex(0)->width, 0);
        CSkinTabCtrl* bare = dynamic_cast<CSkinTabCtrl*>(builder.GetControls()[2]);
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(bare->GetItemCount(), 0);

        // It works as a strip: a click on the second tab selects it and tells the parent.
        strip->MoveWindow(10, 10, 360, 30);
        ::SendMessageA(strip->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(91 + 10, 10));
        EXPECT_EQ(strip->GetCurSel(), 1);
        parent.DestroyWindow();
    }
    PumpPending();
}

}  // namespace
