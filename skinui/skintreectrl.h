#pragma once
// CSkinTreeCtrl: a native tree whose painting is replaced. Each visible item is one full-width row: a
// background under the hover item and the selected item (a nine-part picture, or without one a colour:
// red for the hover item, RGB(253, 231, 161) for the selection), the expand button cut from a two-state
// picture (left half collapsed, right half expanded; items with children in a TVS_HASBUTTONS tree), the
// item's own icon picture or its image from the tree's image list, and its text in the base's font and
// text colours (selected, normal, disabled). The selection shows while the tree has the focus, always with
// TVS_SHOWSELALWAYS. Expanding, selection, keys, scrolling and notifications stay the native tree's.
//
// The hover item is the item last found under the mouse (WM_SETCURSOR); it stays when the mouse leaves.
// Over items the program's cursor resource SetItemCursor names is shown (0: the cursor is left alone).
// Pictures come from the render manager's cache and go back when the window is destroyed; an item's icon
// goes back when the item is deleted.
//
// Description ("TreeCtrl"): the common attributes of iskincontrol.h; no child elements.
#include <map>

#include "framework/framework.h"
#include "framework/treectrl.h"
#include "skinui/iskincontrol.h"

class CImageEx;

struct tagItemInfo {
    HTREEITEM item;
    CImageEx* image;
};

class CSkinTreeCtrl : public CTreeCtrl, public ISkinControl {
    DECLARE_DYNAMIC(CSkinTreeCtrl)
public:
    CSkinTreeCtrl();
    ~CSkinTreeCtrl() override;

    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;
    using CTreeCtrl::Create;

    BOOL SetExpandImage(LPCSTR path);
    // insets (may be null): the nine-part borders of the row picture. TRUE when the path gave a picture.
    BOOL SetHoverImage(LPCSTR path, const RECT* insets);
    BOOL SetSelectImage(LPCSTR path, const RECT* insets);
    void SetItemCursor(UINT cursorId) { m_cursorId = cursorId; }
    // The item's icon; a path that gives no picture keeps the icon it had (FALSE).
    BOOL SetItemImage(HTREEITEM item, LPCSTR path);

    HTREEITEM GetHoverItem() const { return m_hoverItem; }
    CImageEx* GetItemImage(HTREEITEM item) const;
    COLORREF GetHoverColor() const { return m_hoverColor; }
    COLORREF GetSelectColor() const { return m_selectColor; }

    // ISkinControl
    void OnChildElement(CXmlNode* node) override;
    BOOL Create(CWnd* parent) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg BOOL OnDeleteItem(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void DrawItem(HDC dc, HTREEITEM item, const CRect& client, DWORD style, bool focused, bool enabled);

    CImageEx* m_expandImage;
    CImageEx* m_hoverImage;
    CImageEx* m_selectImage;
    HTREEITEM m_hoverItem;
    UINT m_cursorId;
    std::map<HTREEITEM, tagItemInfo> m_itemImages;
    COLORREF m_hoverColor;
    COLORREF m_selectColor;
};
