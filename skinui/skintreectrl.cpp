/*
 * Replaces the painting of a native tree with skin pictures and colours. OnPaint walks the visible
 * items and hands each row to DrawItem, while OnSetCursor moves the hover item and invalidates the
 * window, which leads back to OnPaint. The icon map ties the rest together: SetItemImage fills it,
 * DrawItem reads it, OnDeleteItem takes out single entries and OnDestroy releases what remains.
 */
#include "skinui/skintreectrl.h"

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"

IMPLEMENT_DYNAMIC(CSkinTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CSkinTreeCtrl, CTreeCtrl)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT_EX(TVN_DELETEITEMA, &CSkinTreeCtrl::OnDeleteItem)
END_MESSAGE_MAP()

namespace {

// Neither TVS_HASBUTTONS nor TVS_SHOWSELALWAYS is included, so until a caller adds them DrawItem
// draws no expand button and shows the selection only while the tree has the focus.
const DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_TABSTOP | TVS_HASLINES;  // 0x50910002

}  // namespace

CSkinTreeCtrl::CSkinTreeCtrl()
    : m_expandImage(NULL), m_hoverImage(NULL), m_selectImage(NULL), m_hoverItem(NULL), m_cursorId(0),
      m_hoverColor(RGB(255, 0, 0)), m_selectColor(RGB(253, 231, 161))
{
    // Assigned in the body because the member is inherited and cannot stand in this class's
    // initializer list.
    m_bkColor = RGB(255, 255, 255);
}

CSkinTreeCtrl::~CSkinTreeCtrl()
{
    // Done here while the object is still a CSkinTreeCtrl: in a base destructor virtual calls no
    // longer reach this class, and OnDestroy would not give the pictures back.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinTreeCtrl::Create(CWnd* parent)
{
    if (!CTreeCtrl::Create(kTreeStyle, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    // Reached only once the window exists; a failed creation leaves the member as it was.
    m_ownerWindow = this;
    return TRUE;
}

void CSkinTreeCtrl::OnChildElement(CXmlNode*) {}

BOOL CSkinTreeCtrl::SetExpandImage(LPCSTR path)
{
    return FetchPicture(m_expandImage, path, NULL);
}

BOOL CSkinTreeCtrl::SetHoverImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_hoverImage, path, insets);
}

BOOL CSkinTreeCtrl::SetSelectImage(LPCSTR path, const RECT* insets)
{
    return FetchPicture(m_selectImage, path, insets);
}

BOOL CSkinTreeCtrl::SetItemImage(HTREEITEM item, LPCSTR path)
{
    CRenderManager* render = CRenderManager::GetInstance();
    CImageEx* image = render->GetImage(path);
    if (!image)
        return FALSE;
    // The new picture is already held at this point, so a failed fetch leaves the old icon in
    // place, and replacing an icon releases exactly the one that was stored.
    auto it = m_itemImages.find(item);
    if (it != m_itemImages.end()) {
        render->ReleaseImage(it->second.image);
        it->second.image = image;
    } else {
        m_itemImages[item] = tagItemInfo{item, image};
    }
    return TRUE;
}

// The picture still belongs to the map entry and is released with it, so callers must not release
// it. Using find keeps a query from adding an empty entry.
CImageEx* CSkinTreeCtrl::GetItemImage(HTREEITEM item) const
{
    auto it = m_itemImages.find(item);
    return it != m_itemImages.end() ? it->second.image : NULL;
}

void CSkinTreeCtrl::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* paintDC = BeginPaint(&paint);
    CRect client;
    GetClientRect(&client);
    {
        // The inner block ends the memory DC before EndPaint ends the paint DC it was made from.
        CMemoryDC dc(paintDC, client, FALSE);
        CRect clip;
        dc.GetClipBox(&clip);
        CRenderManager::GetInstance()->FillSolidRect(dc.m_hDC, &client, m_bkColor);
        DrawParentBack(m_hWnd, dc.m_hDC);
        const DWORD style = GetStyle();
        // Focus, style and enabled state are read once, so that the rows of one paint agree with
        // each other.
        const bool focused = ::GetFocus() == m_hWnd;
        const bool enabled = IsWindowEnabled() != FALSE;
        for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item)) {
            CRect r;
            if (!GetItemRect(item, &r, TRUE))
                continue;
            // Rows come from top to bottom, so the first one at or below the client's lower edge
            // ends the walk.
            if (r.top >= client.bottom)
                break;
            if (r.top < clip.bottom)
                DrawItem(dc.m_hDC, item, client, style, focused, enabled);
        }
    }
    EndPaint(&paint);
}

void CSkinTreeCtrl::DrawItem(HDC dc, HTREEITEM item, const CRect& client, DWORD style, bool focused, bool enabled)
{
    const UINT state = GetItemState(item, TVIS_SELECTED | TVIS_EXPANDED);
    const bool expanded = (state & TVIS_EXPANDED) != 0;
    const bool hasChildren = GetChildrenCount(item) == 1;
    // A selection that is not shown counts as none for the whole row: background, image and text
    // colour. Such a row can still get the hover background.
    const bool shownSelected = (state & TVIS_SELECTED) && (focused || (style & TVS_SHOWSELALWAYS));
    CRect r;
    GetItemRect(item, &r, TRUE);

    CRenderManager* render = CRenderManager::GetInstance();
    // GetItemRect with TRUE gives only the text's rectangle, so the row takes just its height from
    // it. With r from 32 to 48 the row covers 33 to 48 over the full client width.
    const CRect row(0, r.top + 1, client.Width(), r.bottom);
    if (shownSelected) {
        if (HasPicture(m_selectImage))
            m_selectImage->DrawNinePart(dc, row);
        else
            render->FillSolidRect(dc, &row, m_selectColor);
    } else if (item == m_hoverItem) {
        if (HasPicture(m_hoverImage))
            m_hoverImage->DrawNinePart(dc, row);
        else
            render->FillSolidRect(dc, &row, m_hoverColor);
    }

    if (hasChildren && (style & TVS_HASBUTTONS) && HasPicture(m_expandImage)) {
        const int w = m_expandImage->GetWidth(), h = m_expandImage->GetHeight();
        // With a 32 by 16 picture and text starting at x 40, the button fills x 24 to 40, taken
        // from source x 16 when expanded and 0 when collapsed. The text then moves right by the
        // full 32 pixels, which makes room for the icon drawn below.
        m_expandImage->DrawPart(dc, r.left - w / 2, r.top + (r.Height() - h) / 2 + 1, w / 2, h,
                                expanded ? w / 2 : 0, 0, w / 2, h);
        r.left += w;
        r.right += w;
    }

    auto icon = m_itemImages.find(item);
    // An item's own picture goes before the image list, which serves only items without a usable
    // one.
    if (icon != m_itemImages.end() && HasPicture(icon->second.image)) {
        CImageEx* image = icon->second.image;
        image->Draw(dc, r.left - image->GetWidth() - 3, r.top + (r.Height() - image->GetHeight()) / 2 + 1);
    } else if (HIMAGELIST list = GetImageList(TVSIL_NORMAL)) {
        int image = 0, selectedImage = 0;
        // Qualified because this class's own GetItemImage hides the base's version.
        CTreeCtrl::GetItemImage(item, image, selectedImage);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list, &cx, &cy);
        ImageList_Draw(list, shownSelected ? selectedImage : image, dc, r.left - cx - 3,
                       r.top + (r.Height() - cy) / 2 + 1, ILD_TRANSPARENT);
    }

    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, !enabled ? m_disabledTextColor : shownSelected ? m_selectedTextColor : m_normalTextColor);
    // DrawTextA clips at the rectangle, so a little slack on the right keeps the last character
    // from being cut.
    r.right += 5;
    const CString text = GetItemText(item);
    ::DrawTextA(dc, text, text.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

BOOL CSkinTreeCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    POINT point;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    HTREEITEM item = HitTest(CPoint(point.x, point.y));
    if (!item)
        return CTreeCtrl::OnSetCursor(wnd, hitTest, message);
    // Repainting only when the item changes matters, since this message arrives with every mouse
    // move over the window.
    if (item != m_hoverItem) {
        m_hoverItem = item;
        Invalidate(FALSE);
    }
    if (m_cursorId)
        ::SetCursor(::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_cursorId)));
    return TRUE;
}

BOOL CSkinTreeCtrl::OnDeleteItem(NMHDR* header, LRESULT*)
{
    // Item handles are used again by later items: a deleted item's icon (and hover) must not pass to them.
    const NMTREEVIEWA* view = (const NMTREEVIEWA*)header;
    HTREEITEM item = view->itemOld.hItem;
    auto it = m_itemImages.find(item);
    if (it != m_itemImages.end()) {
        CRenderManager::GetInstance()->ReleaseImage(it->second.image);
        m_itemImages.erase(it);
    }
    // A stale handle here would make a later item that reuses it look hovered.
    if (item == m_hoverItem)
        m_hoverItem = NULL;
    return FALSE;  // the parent hears of it too
}

void CSkinTreeCtrl::OnDestroy()
{
    CTreeCtrl::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_expandImage);
    render->ReleaseImage(m_hoverImage);
    render->ReleaseImage(m_selectImage);
    // Entries that OnDeleteItem erased while the native tree was being torn down are gone from the
    // map, so no icon is released twice.
    for (auto& entry : m_itemImages)
        render->ReleaseImage(entry.second.image);
    m_itemImages.clear();
    m_hoverItem = NULL;
}
