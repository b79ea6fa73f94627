/*
 * Declares the tree-view wrapper, with the short calls written inline as single messages to the
 * control. Moving through the tree goes over GetNextItem, whose code picks the relation, and a
 * null handle ends a walk. For example, GetChildItem followed by GetNextSiblingItem until null
 * visits the direct children of an item.
 */
#pragma once
// CTreeCtrl: a tree-view control. Item handles are null on failure.
#include "framework/str.h"
#include "framework/wnd.h"

#include <commctrl.h>

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // With the defaults the item becomes the last one at the top level.
    HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item) { return (BOOL)::SendMessageA(m_hWnd, TVM_DELETEITEM, 0, (LPARAM)item); }
    // TVI_ROOT in place of an item empties the whole tree.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const { return (UINT)::SendMessageA(m_hWnd, TVM_GETCOUNT, 0, 0); }

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return (HTREEITEM)::SendMessageA(m_hWnd, TVM_GETNEXTITEM, code, (LPARAM)item); }
    HTREEITEM GetRootItem() const { return GetNextItem(NULL, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(NULL, TVGN_FIRSTVISIBLE); }
    // item has to be visible itself.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(NULL, TVGN_CARET); }
    // Null clears the selection. The parent is notified of the change just as for a selection by
    // the user.
    BOOL SelectItem(HTREEITEM item) { return (BOOL)::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item); }
    // code is a TVE_ value; TVE_TOGGLE turns the present state round.
    BOOL Expand(HTREEITEM item, UINT code) { return (BOOL)::SendMessageA(m_hWnd, TVM_EXPAND, code, (LPARAM)item); }

    // The caller sets hItem and mask first, and for TVIF_TEXT the buffer and its length too.
    BOOL GetItem(TVITEMA* item) const { return (BOOL)::SendMessageA(m_hWnd, TVM_GETITEMA, 0, (LPARAM)item); }
    BOOL SetItem(TVITEMA* item) { return (BOOL)::SendMessageA(m_hWnd, TVM_SETITEMA, 0, (LPARAM)item); }
    UINT GetItemState(HTREEITEM item, UINT mask) const { return (UINT)::SendMessageA(m_hWnd, TVM_GETITEMSTATE, (WPARAM)item, (LPARAM)mask); }
    CString GetItemText(HTREEITEM item) const;
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    // The item's cChildren field (1 when it has children, I_CHILDRENCALLBACK when asked for).
    int GetChildrenCount(HTREEITEM item) const;
    // Looks for a real child item, while GetChildrenCount reads a field that can be set for an
    // item whose children are not inserted yet.
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != NULL; }
    // textOnly: the rectangle of the text alone; otherwise the whole row.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
    HTREEITEM HitTest(CPoint point, UINT* flags = NULL) const;

    HIMAGELIST GetImageList(int kind) const { return (HIMAGELIST)::SendMessageA(m_hWnd, TVM_GETIMAGELIST, (WPARAM)kind, 0); }
    // Returns the list set before. The control does not destroy the normal list when it ends, so
    // that stays with the caller.
    HIMAGELIST SetImageList(HIMAGELIST list, int kind) { return (HIMAGELIST)::SendMessageA(m_hWnd, TVM_SETIMAGELIST, (WPARAM)kind, (LPARAM)list); }
};
