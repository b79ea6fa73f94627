// The skinned tree, driven by messages: rows drawn for the selection and the hover item (colours and
// pictures), the focus rule, the expand button halves and where icons and texts go, item icons, the cursor
// over items, disabled texts, the native behaviour and notifications underneath, and the description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinui/builddialog.h"
#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "skinui/skintreectrl.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skinrichtestres.h"

using namespace skintest;

namespace {

const COLORREF kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 220), kMagenta = RGB(230, 0, 230), kOrange = RGB(250, 140, 0);

std::string MakePicture(const char* tag, int w, int h, COLORREF left, COLORREF right)
{
    std::string path = TempFileName(tag, ".png");
    CImage image;
    image.Create(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(image, x, y, x < w / 2 ? left : right);
    image.Save(path.c_str());
    return path;
}

struct Pictures {
    Pictures()
        : expand(MakePicture("expand", 32, 16, kGreen, kBlue)), icon(MakePicture("icon", 8, 8, kMagenta, kMagenta)),
          icon2(MakePicture("icon2", 8, 8, kOrange, kOrange)), row(MakePicture("row", 12, 12, kBlue, kBlue))
    {
    }
    ~Pictures()
    {
        for (const std::string* p : {&expand, &icon, &icon2, &row})
            ::DeleteFileA(p->c_str());
    }
    std::string expand, icon, icon2, row;
};

const Pictures& P()
{
    static Pictures pictures;
    return pictures;
}

class CParent : public CWnd {
public:
    std::vector<UINT> m_codes;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        m_codes.push_back(((NMHDR*)lParam)->code);
        CWnd::OnNotify(wParam, lParam, result);  // offers it to the tree first (reflection)
        return TRUE;
    }
};

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "tree test", WS_POPUP | WS_VISIBLE, kLeft, kTop, 260, 200, NULL, NULL));
        ASSERT_TRUE(m_tree.Create(&m_parent));
        m_tree.MoveWindow(0, 0, 240, 180);
        // Lines at the root indent every item, leaving room for buttons and icons left of the texts.
        m_tree.ModifyStyle(0, TVS_LINESATROOT);
        m_tree.CWnd::SetFont(CFont::FromHandle(CRenderManager::GetInstance()->GetDefaultFont()));
        m_root = m_tree.InsertItem("电池包");
        m_child = m_tree.InsertItem("单体", m_root);
        m_leaf = m_tree.InsertItem("告警");
        ::SetForegroundWindow(m_parent.m_hWnd);
    }
    void TearDown() override
    {
        if (m_parent.m_hWnd)
            m_parent.DestroyWindow();
    }
    void Paint()
    {
        m_tree.Invalidate(FALSE);
        m_tree.UpdateWindow();
    }
    CRect TextRect(HTREEITEM item)
    {
        CRect r;
        m_tree.GetItemRect(item, &r, TRUE);
        return r;
    }
    // Colour of the row of `item` near the right edge (background only there).
    COLORREF RowColor(HTREEITEM item)
    {
        Paint();
        CRect r = TextRect(item);
        return ClientPixel(m_tree.m_hWnd, 200, (r.top + r.bottom) / 2);
    }
    // The leftmost x in the item's row where `color` shows, or -1.
    int FirstX(HTREEITEM item, COLORREF color)
    {
        Paint();
        CRect r = TextRect(item);
        for (int x = 0; x < 230; ++x)
            for (int y = r.top + 1; y < r.bottom; ++y)
                if (Near(ClientPixel(m_tree.m_hWnd, x, y), color, 10))
                    return x;
        return -1;
    }
    void HoverOver(HTREEITEM item)
    {
        CRect r = TextRect(item);
        POINT p = {r.left + 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(m_tree.m_hWnd, &p);
        ::SetCursorPos(p.x, p.y);
        m_tree.SendMessage(WM_SETCURSOR, (WPARAM)m_tree.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }

    CParent m_parent;
    CSkinTreeCtrl m_tree;
    HTREEITEM m_root = NULL, m_child = NULL, m_leaf = NULL;
};

TEST_F(TreeTest, CreatedWithTheTreeStyleAndDefaults)
{
    // The tree drops WS_HSCROLL while nothing needs scrolling.
    EXPECT_EQ(0x50910002u & ~WS_HSCROLL, m_tree.GetStyle() & ~(WS_HSCROLL | TVS_LINESATROOT));
    EXPECT_EQ(0, m_tree.GetDlgCtrlID());
    EXPECT_EQ(&m_tree, m_tree.GetOwnerWindow());
    EXPECT_TRUE(m_tree.IsKindOf(RUNTIME_CLASS(CSkinTreeCtrl)));
    EXPECT_STREQ("CSkinTreeCtrl", m_tree.GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(RGB(255, 0, 0), m_tree.GetHoverColor());
    EXPECT_EQ(RGB(253, 231, 161), m_tree.GetSelectColor());
}

TEST_F(TreeTest, SelectionRowFollowsTheFocusUnlessShownAlways)
{
    m_tree.SelectItem(m_leaf);
    m_tree.SetFocus();
    EXPECT_TRUE(Near(RGB(253, 231, 161), RowColor(m_leaf))) << Hex(RowColor(m_leaf));
    EXPECT_TRUE(Near(RGB(255, 255, 255), RowColor(m_root)));
    ::SetFocus(m_parent.m_hWnd);
    EXPECT_TRUE(Near(RGB(255, 255, 255), RowColor(m_leaf))) << Hex(RowColor(m_leaf));
    m_tree.ModifyStyle(0, TVS_SHOWSELALWAYS);
    EXPECT_TRUE(Near(RGB(253, 231, 161), RowColor(m_leaf))) << Hex(RowColor(m_leaf));
}

TEST_F(TreeTest, HoverRowAndPictures)
{
    HoverOver(m_root);
    EXPECT_EQ(m_root, m_tree.GetHoverItem());
    EXPECT_TRUE(Near(RGB(255, 0, 0), RowColor(m_root))) << Hex(RowColor(m_root));
    // The hover item stays when the mouse is over no item.
    ::SetCursorPos(kLeft + 250, kTop + 190);
    m_tree.SendMessage(WM_SETCURSOR, (WPARAM)m_tree.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(m_root, m_tree.GetHoverItem());
    // A hover picture replaces the colour; a path without a picture gives the colour back.
    EXPECT_TRUE(m_tree.SetHoverImage(P().row.c_str(), NULL));
    EXPECT_TRUE(Near(kBlue, RowColor(m_root), 10)) << Hex(RowColor(m_root));
    EXPECT_FALSE(m_tree.SetHoverImage("no\\such.png", NULL));
    EXPECT_TRUE(Near(RGB(255, 0, 0), RowColor(m_root)));
    // The selection picture, likewise, over the selected row.
    m_tree.SelectItem(m_leaf);
    m_tree.SetFocus();
    EXPECT_TRUE(m_tree.SetSelectImage(P().row.c_str(), NULL));
    EXPECT_TRUE(Near(kBlue, RowColor(m_leaf), 10)) << Hex(RowColor(m_leaf));
}

TEST_F(TreeTest, ExpandButtonHalvesMoveIconAndText)
{
    m_tree.ModifyStyle(0, TVS_HASBUTTONS);
    m_tree.SetItemImage(m_root, P().icon.c_str());
    m_tree.SetItemImage(m_leaf, P().icon.c_str());
    const int rootLeft = TextRect(m_root).left, leafLeft = TextRect(m_leaf).left;
    // Without an expand picture nothing moves.
    EXPECT_EQ(rootLeft - 8 - 3, FirstX(m_root, kMagenta));
    ASSERT_TRUE(m_tree.SetExpandImage(P().expand.c_str()));
    // Collapsed: the left (green) half at r.left - 16; the icon moves 32 to the right.
    EXPECT_EQ(rootLeft - 16, FirstX(m_root, kGreen));
    EXPECT_EQ(-1, FirstX(m_root, kBlue));
    EXPECT_EQ(rootLeft + 32 - 8 - 3, FirstX(m_root, kMagenta));
    // Items without children get no button and do not move.
    EXPECT_EQ(-1, FirstX(m_leaf, kGreen));
    EXPECT_EQ(leafLeft - 8 - 3, FirstX(m_leaf, kMagenta));
    // Expanded: the right (blue) half.
    m_tree.Expand(m_root, TVE_EXPAND);
    EXPECT_TRUE(m_tree.GetItemState(m_root, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(rootLeft - 16, FirstX(m_root, kBlue));
    EXPECT_EQ(-1, FirstX(m_root, kGreen));
    // Without TVS_HASBUTTONS no button at all.
    m_tree.ModifyStyle(TVS_HASBUTTONS, 0);
    EXPECT_EQ(-1, FirstX(m_root, kBlue));
}

TEST_F(TreeTest, ItemIconsReplaceAndKeep)
{
    CRenderManager* render = CRenderManager::GetInstance();
    ASSERT_TRUE(m_tree.SetItemImage(m_leaf, P().icon.c_str()));
    CImageEx* first = m_tree.GetItemImage(m_leaf);
    ASSERT_TRUE(first);
    EXPECT_EQ(1, render->GetRefCount(first));
    EXPECT_FALSE(m_tree.SetItemImage(m_leaf, "no\\such.png"));
    EXPECT_EQ(first, m_tree.GetItemImage(m_leaf));
    EXPECT_NE(-1, FirstX(m_leaf, kMagenta));
    ASSERT_TRUE(m_tree.SetItemImage(m_leaf, P().icon2.c_str()));
    EXPECT_EQ(0, render->GetRefCount(first));  // given back
    EXPECT_EQ(-1, FirstX(m_leaf, kMagenta));
    EXPECT_NE(-1, FirstX(m_leaf, kOrange));
}

TEST_F(TreeTest, DeletedItemGivesItsIconBackAndParentHears)
{
    CRenderManager* render = CRenderManager::GetInstance();
    ASSERT_TRUE(m_tree.SetItemImage(m_leaf, P().icon.c_str()));
    CImageEx* icon = m_tree.GetItemImage(m_leaf);
    HoverOver(m_leaf);
    m_parent.m_codes.clear();
    m_tree.DeleteItem(m_leaf);
    EXPECT_EQ(0, render->GetRefCount(icon));
    EXPECT_EQ(NULL, m_tree.GetItemImage(m_leaf));
    EXPECT_EQ(NULL, m_tree.GetHoverItem());
    EXPECT_NE(m_parent.m_codes.end(), std::find(m_parent.m_codes.begin(), m_parent.m_codes.end(), (UINT)TVN_DELETEITEMA));
    // A new item, whatever handle it gets, has no icon of its own.
    HTREEITEM fresh = m_tree.InsertItem("新");
    EXPECT_EQ(NULL, m_tree.GetItemImage(fresh));
}

TEST_F(TreeTest, ImageListIconWhenNoOwnIcon)
{
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR24, 2, 0);
    for (COLORREF color : {kGreen, kOrange}) {
        CImage image;
        image.Create(8, 8, 24);
        FillImage(image, color);
        ImageList_Add(list, (HBITMAP)image, NULL);
    }
    m_tree.SetImageList(list, TVSIL_NORMAL);
    TVITEMA item = {};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = m_leaf;
    item.iImage = 0;
    item.iSelectedImage = 1;
    m_tree.SetItem(&item);
    EXPECT_NE(-1, FirstX(m_leaf, kGreen));
    m_tree.SelectItem(m_leaf);
    m_tree.SetFocus();
    EXPECT_NE(-1, FirstX(m_leaf, kOrange));  // the selected image while shown selected
    m_tree.SetImageList(NULL, TVSIL_NORMAL);
    ImageList_Destroy(list);
}

TEST_F(TreeTest, CursorOverItems)
{
    HCURSOR cross = ::LoadCursor(NULL, IDC_CROSS);
    ::SetCursor(cross);
    HoverOver(m_root);
    EXPECT_EQ(cross, ::GetCursor());  // id 0: left alone
    m_tree.SetItemCursor(IDC_SKINRICH_RING);
    HoverOver(m_leaf);
    HCURSOR ring = ::LoadCursorA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDC_SKINRICH_RING));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring, ::GetCursor());
    EXPECT_EQ(m_leaf, m_tree.GetHoverItem());
}

TEST_F(TreeTest, DisabledTreeDrawsDisabledTexts)
{
    m_tree.SetNormalTextColor(kGreen);
    m_tree.SetDisabledTextColor(kMagenta);
    EXPECT_NE(-1, FirstX(m_leaf, kGreen));
    m_tree.EnableWindow(FALSE);
    EXPECT_EQ(-1, FirstX(m_leaf, kGreen));
    EXPECT_NE(-1, FirstX(m_leaf, kMagenta));
    EXPECT_NE(-1, FirstX(m_root, kMagenta));
}

TEST_F(TreeTest, NativeBehaviourAndNotifications)
{
    m_parent.m_codes.clear();
    m_tree.SelectItem(m_leaf);
    EXPECT_EQ(m_leaf, m_tree.GetSelectedItem());
    m_tree.Expand(m_root, TVE_EXPAND);
    EXPECT_EQ(m_child, m_tree.GetNextVisibleItem(m_root));
    m_tree.Expand(m_root, TVE_COLLAPSE);
    EXPECT_EQ(m_leaf, m_tree.GetNextVisibleItem(m_root));
    auto has = [&](UINT code) {
        return std::find(m_parent.m_codes.begin(), m_parent.m_codes.end(), code) != m_parent.m_codes.end();
    };
    EXPECT_TRUE(has((UINT)TVN_SELCHANGEDA));
    // Keys go to the native tree: Up moves the selection.
    m_tree.SetFocus();
    m_tree.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(m_root, m_tree.GetSelectedItem());
    // A click on an item's row selects it.
    CRect r = TextRect(m_leaf);
    // (Posted: the tree waits in its own loop for the button to come up.)
    m_tree.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
    m_tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 2, r.top + 2));
    PumpUntil([&] { return m_tree.GetSelectedItem() == m_leaf; }, 2000);
    EXPECT_EQ(m_leaf, m_tree.GetSelectedItem());
}

TEST_F(TreeTest, WindowDestroyGivesEveryPictureBack)
{
    CRenderManager* render = CRenderManager::GetInstance();
    ASSERT_TRUE(m_tree.SetExpandImage(P().expand.c_str()));
    ASSERT_TRUE(m_tree.SetItemImage(m_leaf, P().icon.c_str()));
    ASSERT_TRUE(m_tree.SetItemImage(m_root, P().icon.c_str()));
    CImageEx* icon = m_tree.GetItemImage(m_leaf);
    EXPECT_EQ(2, render->GetRefCount(icon));
    const int cached = render->GetCachedImageCount();
    m_tree.DestroyWindow();
    EXPECT_EQ(0, render->GetRefCount(icon));
    EXPECT_EQ(cached - 2, render->GetCachedImageCount());
}

}  // namespace
