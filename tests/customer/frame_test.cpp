// The customer page frame under Wine: which pages each layout has, their size and picture, the key
// filtering and the transparent static texts.
#include <gtest/gtest.h>

#include "pelloran/customer/customerresource.h"
#include "pelloran/customer/customizedlg_1_2.h"
#include "pelloran/customer/customizedlg_2_2.h"
#include "pelloran/customer/customizedlg_3_1.h"
#include "pelloran/customer/customizedlg_3_2.h"
#include "pelloran/customer/customizedlg_6_1.h"
#include "pelloran/customer/cus6tabpage.h"
#include "tests/customer/customertestutil.h"
#include "tests/customer/pagehost.h"

using namespace customertest;

namespace {

TEST(CustomerFrame, EachLayoutMakesItsPagesAndNothingElse)
{
    enginetest::Engine e(ConfigOf({{"x", "UINT8", 8}}));
    struct Case {
        int layout, index;
        bool made;
        const char* picture;
    } const cases[] = {
        {1, 0, true, "BK-customize_1_1.jpg"}, {1, 1, true, "BK-customize_1_2.jpg"}, {1, 2, false, ""},
        {2, 1, true, "BK-customize_2_2.jpg"}, {3, 0, true, "BK-customize_3_1.jpg"},
        {3, 1, true, "BK-customize_3_1.jpg"},  // page 2 of layout 3 lies on page 1's picture
        {5, 0, true, "BK-customize_5_1.jpg"}, {5, 1, false, ""}, {5, 4, false, ""},
        {6, 0, true, "BK-customize_6_1.jpg"}, {6, 1, false, ""}, {0, 0, false, ""}, {7, 0, false, ""},
    };
    for (const Case& c : cases) {
        PageHost host;
        CCustomerPage* page = host.Add(c.layout, c.index, &e.m);
        ASSERT_EQ(c.made, page != nullptr) << c.layout << "/" << c.index;
        if (!page)
            continue;
        EXPECT_STREQ(c.picture, page->PictureName());
        EXPECT_TRUE(page->PictureLoaded()) << c.picture;
        // The frame took the parent's client size less 25; the host then placed it.
        CRect tab;
        host.Tab().GetClientRect(&tab);
        EXPECT_EQ(tab.Width(), page->PageWidth());
        EXPECT_EQ(tab.Height() - 25, page->PageHeight());
        EXPECT_EQ(&e.m, page->Engine());
        EXPECT_STREQ(".\\Systems\\Test", page->Folder());
        EXPECT_FALSE(page->GetStyle() & WS_CAPTION);
    }
}

TEST(CustomerFrame, TheBarePageOfLayoutTwoHasNoControl)
{
    PageHost host;
    auto* page = host.Add<CCustomizeDlg_2_2>(2, 1, nullptr);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(NULL, ::GetWindow(page->m_hWnd, GW_CHILD));
    EXPECT_EQ("页", page->Title());
}

TEST(CustomerFrame, AMissingPictureLeavesThePlainBackground)
{
    PageHost host;
    ::MoveFileA("res\\page-bk\\BK-customize_2_2.jpg", "res\\page-bk\\BK-customize_2_2.moved");
    auto* page = host.Add<CCustomizeDlg_2_2>(2, 1, nullptr);
    ::MoveFileA("res\\page-bk\\BK-customize_2_2.moved", "res\\page-bk\\BK-customize_2_2.jpg");
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->PictureLoaded());
    page->UpdateWindow();
}

bool Swallowed(CWnd* page, HWND target, UINT message, WPARAM key)
{
    MSG msg = {};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = key;
    return page->PreTranslateMessage(&msg) != FALSE;
}

// Keys as the program's message loop delivers them: through the PreTranslateMessage chain.
void Key(HWND target, WPARAM key)
{
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg = {};
        msg.hwnd = target;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = message == WM_KEYUP ? (LPARAM)0xC0000001 : 1;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    Pump();
}

TEST(CustomerFrame, EnterEscapeAndSpaceAreSwallowedOnCustomerPagesOnlyEscapeOnTabPages)
{
    PageHost host;
    auto* page = host.Add<CCustomizeDlg_1_2>(1, 1, nullptr);
    ASSERT_NE(nullptr, page);
    HWND child = ::GetWindow(page->m_hWnd, GW_CHILD);
    for (WPARAM key : {VK_RETURN, VK_ESCAPE, VK_SPACE})
        EXPECT_TRUE(Swallowed(page, child, WM_KEYDOWN, key)) << key;

    // Space on a focused check box: a plain dialog would tick it; the customer page does not.
    HWND box = ::ChildWindowFromPoint(page->m_hWnd, POINT{190, 360});  // "强控均衡"'s check box
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE((::GetWindowLongA(box, GWL_STYLE) & BS_AUTOCHECKBOX) == BS_AUTOCHECKBOX);
    ::SetFocus(box);
    Key(box, VK_SPACE);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(box, BM_GETCHECK, 0, 0));
    Key(box, VK_RETURN);
    EXPECT_TRUE(::IsWindow(page->m_hWnd));
    EXPECT_TRUE(page->IsWindowVisible());
    ::SendMessageA(box, WM_KEYDOWN, VK_SPACE, 1);  // delivered without the page's filter: it ticks
    ::SendMessageA(box, WM_KEYUP, VK_SPACE, (LPARAM)0xC0000001);
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(box, BM_GETCHECK, 0, 0));

    // The layout-6 tab pages keep the skinned dialog's filter: Escape only.
    auto* overview = host.Add<CCustomizeDlg_6_1>(6, 0, nullptr);
    ASSERT_NE(nullptr, overview);
    CCus6TabPage* tabPage = overview->TabPage(1);
    ASSERT_NE(nullptr, tabPage);
    HWND field = ::GetWindow(tabPage->m_hWnd, GW_CHILD);
    EXPECT_TRUE(Swallowed(tabPage, field, WM_KEYDOWN, VK_ESCAPE));
    MSG enter = {field, WM_KEYDOWN, VK_RETURN, 1};
    EXPECT_EQ(tabPage->CSkinDialog::PreTranslateMessage(&enter), tabPage->PreTranslateMessage(&enter));
}

TEST(CustomerFrame, StaticTextsLieTransparentlyOnThePicture)
{
    PageHost host;
    auto* page = host.Add<CCustomizeDlg_3_1>(3, 0, nullptr);
    ASSERT_NE(nullptr, page);
    HWND label = ::GetDlgItem(page->m_hWnd, 3638);  // "总电压(V)"
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("总电压(V)", Text(label));
    HDC dc = ::GetDC(label);
    const LRESULT brush = page->SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)label);
    EXPECT_EQ((LRESULT)::GetStockObject(NULL_BRUSH), brush);
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(dc));
    ::ReleaseDC(label, dc);
}

// The labels and the group box copy the page's back buffer under themselves: when the page draws its
// buffer at a new size (the device window places the page after creating it, and sizes itself to the
// screen), every shown child paints again from the new buffer. The group box lies below the labels and
// values inside it and clips them out, so it never paints over them.
WNDPROC g_labelProc = nullptr;
int g_labelPaints = 0;
LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++g_labelPaints;
    return ::CallWindowProcA(g_labelProc, hwnd, message, wParam, lParam);
}

TEST(CustomerFrame, ChildrenPaintAgainWhenThePageDrawsANewSizeAndTheGroupBoxStaysBelow)
{
    PageHost host;
    auto* page = host.Add<CCustomizeDlg_3_1>(3, 0, nullptr);
    ASSERT_NE(nullptr, page);
    page->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    HWND label = ::GetDlgItem(page->m_hWnd, 3638);  // inside the group box
    HWND box = ::GetDlgItem(page->m_hWnd, IDC_CUS3_GROUPBOX);
    ASSERT_TRUE(label && box);
    g_labelProc = (WNDPROC)::SetWindowLongPtrA(label, GWLP_WNDPROC, (LONG_PTR)CountingProc);
    g_labelPaints = 0;
    // The page alone is invalidated and paints at its new size.
    CRect r;
    page->GetWindowRect(&r);
    page->SetWindowPos(NULL, 0, 0, r.Width() - 40, r.Height() - 30, SWP_NOMOVE | SWP_NOZORDER);
    page->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_GE(g_labelPaints, 1);
    // At the same size the children keep what they copied.
    g_labelPaints = 0;
    page->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(0, g_labelPaints);
    ::SetWindowLongPtrA(label, GWLP_WNDPROC, (LONG_PTR)g_labelProc);

    // Every label and value within the box's area lies above it.
    EXPECT_TRUE(::GetWindowLongA(box, GWL_STYLE) & WS_CLIPSIBLINGS);
    CRect boxRect;
    ::GetWindowRect(box, &boxRect);
    int above = 0;
    bool below = false;
    for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char kind[32] = {};
        ::GetClassNameA(child, kind, sizeof kind);
        CRect c, overlap;
        ::GetWindowRect(child, &c);
        if (child == box)
            below = true;
        else if ((!lstrcmpiA(kind, "Static") || !lstrcmpiA(kind, "Edit")) && ::IsWindowVisible(child) &&
                 overlap.IntersectRect(&c, &boxRect)) {
            EXPECT_FALSE(below) << ::GetDlgCtrlID(child);
            ++above;
        }
    }
    EXPECT_GE(above, 20);  // the 10 labels and 10 values shown in it
}

}  // namespace
