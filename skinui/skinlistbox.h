#pragma once
// CSkinListBox: an owner-drawn list box of variable item height whose items are painted from pictures: the
// select picture behind the selected item, the hover picture behind the item last under the mouse (item 0
// until the mouse first moves over the list; never cleared when the mouse leaves), and an optional back
// picture drawn in nine parts over the whole window instead of the native frame. Items are drawn off screen:
// the background colour, the picture, then the text 4 pixels in, vertically centred, in the selected text
// colour for the selected item and the normal text colour otherwise, with the control's font.
//
// Heights: every item added through AddString (or an "item" element) gets a record with the item height of
// that moment (20 unless set with SetItemHeight(-1, h)); the list measures each new item from the last
// record. Items added to the native list in other ways have no record.
//
// A right-button release selects the item under it (deselecting all first in a multiple-selection list) and
// posts WM_COMMAND to the parent with the list's id as wParam (notification code 0) and lParam 0, also when
// no item is under it. The native notifications (LBN_SELCHANGE...) reach the parent as usual.
//
// Items are measured and drawn through the parent's reflected WM_MEASUREITEM and WM_DRAWITEM, so the parent
// must be a framework window. Pictures come from the render manager's cache and are given back when the
// window is destroyed; insets are set on the shared picture.
// Description element "ListBox": attribute "scrollimage" (skinned scroll bars) and the common ones of
// iskincontrol.h; child elements, read in document order (so "ninepart" after "value"):
//   <bknormalimage value=".." ninepart="l,t,r,b"/> <selectimage value=".." ninepart=".."/>
//   <hovenimage value=".." ninepart=".."/> <item text=".."/>
#include <vector>

#include "framework/framework.h"
#include "skinui/iskincontrol.h"

class CImageEx;

// One item added through the skinned list.
struct tagListBoxItem {
    int index;   // the number of records when it was added
    int width;   // the list's client width then
    int height;  // the item height then
};

class CSkinListBox : public CListBox, public ISkinControl {
    DECLARE_DYNAMIC(CSkinListBox)
public:
    CSkinListBox();
    ~CSkinListBox() override;

    using CListBox::Create;
    using ISkinControl::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // Release the picture, fetch the path; insets (may be null) go to the picture. TRUE when there is one.
    BOOL SetBackImage(LPCSTR path, const RECT* insets = NULL);
    BOOL SetHoverImage(LPCSTR path, const RECT* insets = NULL);
    BOOL SetSelectImage(LPCSTR path, const RECT* insets = NULL);

    // Appends a record, then the item; the native result (index or LB_ERR / LB_ERRSPACE, which drops the
    // record again).
    int AddString(LPCSTR text);
    // Index -1 sets the height of later records; the record with that index gets the height; then the
    // native item height. The native result.
    int SetItemHeight(int index, int height);
    // Removes the record with that index (the others keep theirs), then the native item.
    int DeleteString(int index);
    // Neither LBS_EXTENDEDSEL nor LBS_MULTIPLESEL.
    bool IsSingleSel() const;

    int GetHoverIndex() const { return m_hoverIndex; }
    int GetNewItemHeight() const { return m_itemHeight; }
    const std::vector<tagListBoxItem>& GetItemRecords() const { return m_items; }
    CImageEx* GetBackImage() const { return m_backImage; }
    CImageEx* GetHoverImage() const { return m_hoverImage; }
    CImageEx* GetSelectImage() const { return m_selectImage; }

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    void OnChildElement(CXmlNode* node) override;
    BOOL Create(CWnd* parent) override;

protected:
    afx_msg void OnNcPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_hoverIndex;
    std::vector<tagListBoxItem> m_items;
    int m_itemHeight;
    CImageEx* m_backImage;
    CImageEx* m_hoverImage;
    CImageEx* m_selectImage;

private:
    // The first item whose rectangle holds the client point, or -1.
    int ItemAt(CPoint point) const;
};
