/*
 * Wraps the tree-view control by filling its item structures and sending them to m_hWnd. Inserting
 * returns the new item's handle, which the other calls take as their key. The getters name the
 * wanted fields in mask and read them through GetItem, and only those fields are valid afterwards.
 */
#include "framework/treectrl.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxInitCommonControls();
    return CWnd::Create(WC_TREEVIEWA, NULL, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = (LPSTR)text;
    return (HTREEITEM)::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, (LPARAM)&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    // A selected item is drawn with its own image index; pass the same number twice for a picture
    // that does not change.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = (LPSTR)text;
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return (HTREEITEM)::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, (LPARAM)&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    char text[512] = {};
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    // Room for 511 characters and the terminator; a longer text comes back cut.
    tv.cchTextMax = sizeof text;
    if (!GetItem(&tv))
        return CString();
    return CString(text);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    TVITEMA tv = {};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    // On failure both outputs keep the caller's values.
    if (!GetItem(&tv))
        return FALSE;
    image = tv.iImage;
    selectedImage = tv.iSelectedImage;
    return TRUE;
}

int CTreeCtrl::GetChildrenCount(HTREEITEM item) const
{
    TVITEMA tv = {};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    return GetItem(&tv) ? tv.cChildren : 0;
}

// The message expects the item handle at the start of the rectangle it is going to fill, so rect
// must not be null and its old contents are lost. FALSE also comes back for an item that is not
// visible, such as one under a collapsed parent.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    *(HTREEITEM*)rect = item;
    return (BOOL)::SendMessageA(m_hWnd, TVM_GETITEMRECT, (WPARAM)textOnly, (LPARAM)rect);
}

// point is in client coordinates; flags tell which part of an item or of the control was hit.
HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TVHITTESTINFO info = {};
    info.pt = point;
    HTREEITEM item = (HTREEITEM)::SendMessageA(m_hWnd, TVM_HITTEST, 0, (LPARAM)&info);
    if (flags)
        *flags = info.flags;
    return item;
}
