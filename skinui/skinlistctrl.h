#pragma once
// CSkinListCtrl: the kit's report list. A native list view in report mode whose rows it draws itself
// (LVS_OWNERDRAWFIXED | LVS_REPORT, fixed row height): white background and black text by default (the
// base's colours and font), a hover picture under the row last touched by the mouse (row 0 until the mouse
// first moves over the list), a selection picture under selected rows (never the hover picture there),
// both in nine parts; a check box in column 0 when both check pictures are set (a click on it toggles the
// row's check state, state image 2 = checked); an optional icon per row number in column 0. Column 0 is
// left-aligned, the others centred; cell texts are drawn up to 255 bytes, with an ellipsis where they do
// not fit. The header is a CSkinHeaderCtrl (GetHeader) that the owner configures directly.
//
// In-place editing (SetEditable): a click on a cell opens a plain edit (CMyEdit) over it with the cell's
// text selected; when the editor loses the focus, the text is written into that cell and the editor is
// hidden. Nothing is sent to the parent for it; the native list's own notifications (LVN_ITEMCHANGED,
// NM_CLICK, LVN_COLUMNCLICK...) reach the parent as usual.
//
// A list bound to a dialog template control is drawn by the skin only when the template gives it
// LVS_OWNERDRAWFIXED and LVS_REPORT. Rows are drawn through the parent's reflected WM_DRAWITEM and measured
// through its reflected WM_MEASUREITEM, so the parent must be a framework window.
//
// Pictures come from the render manager's cache and are given back when the window is destroyed; insets are
// set on the shared picture. Description element "ListCtrl": attributes "scrollimage" (skinned scroll bars),
// "itemheight", the common ones of iskincontrol.h; child elements (read in document order, so "ninepart"
// after "value"): <headbkimage value=".." ninepart="l,t,r,b"/> <headpressimage value=".." ninepart=".."/>
// <headgirdimage value=".."/> <hovenimage value=".." ninepart=".."/> <selectimage value=".." ninepart=".."/>
// <checkimage value1="checked.png" value2="unchecked.png"/>.
#include <vector>

#include "framework/framework.h"
#include "skinui/iskincontrol.h"
#include "skinui/myedit.h"
#include "skinui/skinheaderctrl.h"

class CImageEx;

// The icon of one row number.
struct tagItemImage {
    CImageEx* image;
    int row;
};

class CSkinListCtrl : public CListCtrl, public ISkinControl {
    DECLARE_DYNAMIC(CSkinListCtrl)
public:
    // Control id of the in-place editor (a child of the list).
    enum { kEditorId = 99 };

    CSkinListCtrl();
    ~CSkinListCtrl() override;

    using CListCtrl::Create;
    using ISkinControl::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // Row height in pixels; 0 or less leaves it to the system. The list measures its rows again at once.
    LRESULT SetItemHeight(int height);
    int GetItemHeight() const { return m_itemHeight; }
    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }
    // FALSE when the path gave no picture; otherwise the insets (may be null) go to the picture.
    BOOL SetHoverImage(LPCSTR path, const RECT* insets = NULL);
    BOOL SetSelectImage(LPCSTR path, const RECT* insets = NULL);
    // TRUE only when both pictures came; the box is drawn only then.
    BOOL SetCheckImage(LPCSTR checkedPath, LPCSTR uncheckedPath);
    // The icon of a row number (it stays with the number when rows are inserted or deleted). FALSE when the
    // path gave no picture.
    BOOL SetItemImage(int row, LPCSTR path);

    // The inserts leave the new row unchecked.
    int InsertItem(int index, LPCSTR text);
    int InsertItem(int index, LPCSTR text, int image);
    int InsertItemEx(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM data);
    int InsertItem(const LVITEMA* item);
    // Never gives the list native check boxes (LVS_EX_CHECKBOXES is dropped); the previous style.
    DWORD SetExtendedStyle(DWORD style);
    // One cell's rectangle for an area code (LVIR_BOUNDS, LVIR_LABEL...); column 0 spans header column 0
    // only. FALSE, with the rectangle left alone, for a row or column out of range.
    BOOL GetCellRect(int row, int column, int area, LPRECT rect);

    CSkinHeaderCtrl& GetHeader() { return m_header; }
    CMyEdit& GetEditor() { return m_editor; }
    int GetHoverRow() const { return m_hoverRow; }
    // The cell the editor was last opened on (-1, -1 when no edit is open).
    int GetEditedRow() const { return m_editedRow; }
    int GetEditedColumn() const { return m_editedColumn; }
    CImageEx* GetHoverImage() const { return m_hoverImage; }
    CImageEx* GetSelectImage() const { return m_selectImage; }
    CImageEx* GetCheckedImage() const { return m_checkedImage; }
    CImageEx* GetUncheckedImage() const { return m_uncheckedImage; }
    const std::vector<tagItemImage>& GetItemImages() const { return m_itemImages; }

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    void OnChildElement(CXmlNode* node) override;
    BOOL Create(CWnd* parent) override;

    // Owner drawing of one row (the parent's WM_DRAWITEM, reflected).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCTA cs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnEditLostFocus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    int m_itemHeight;
    int m_hoverRow;
    std::vector<tagItemImage> m_itemImages;
    CImageEx* m_hoverImage;
    CImageEx* m_selectImage;
    CImageEx* m_checkedImage;
    CImageEx* m_uncheckedImage;
    CSkinHeaderCtrl m_header;
    bool m_editable;
    CMyEdit m_editor;
    int m_editedRow;
    int m_editedColumn;
    CFont m_editorFont;

private:
    int m_systemHeight;   // the row height the list view offered before one was forced on it
    bool m_heightForced;  // the last measure gave the list view the item height

    void HookHeader();
    void DrawCell(CDC* dc, int row, int column, CRect r);
    int HeaderColumnCount() const;
    // Whether the row's check box is ticked (state image 2).
    bool IsChecked(int row) const;
};
