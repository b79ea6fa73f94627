#pragma once
// CSkinComboBox: a native drop-down combo box painted from pictures: a background (normal, and hot while
// the mouse is over the box or its edit part; nine parts) over the whole box and an arrow (normal, hot over
// the arrow, pushed after a click that opened or closed the list) at its right end. Its edit and list
// windows are attached to CSkinComboBox_Edit and CSkinComboBox_ListBox when the box is bound to a dialog's
// combo box (DDX_Control / SubclassDlgItem) or created.
//
// The list opens and closes on a click in the arrow zone (the rightmost arrow width + 1 pixel columns, below
// the top row); with a read-only edit part (SetEditReadOnly) on a click anywhere, and the box then works as
// a drop list whose edit part never selects text. Selections and the native notifications (CBN_SELCHANGE,
// CBN_DROPDOWN, CBN_CLOSEUP...) reach the parent as from a plain combo box; a right-button release over
// the open list posts WM_SKINCOMBO_RBUTTONUP (0x405) to the parent with the item's index (-1 for none).
//
// The default text shows in grey while the edit part is empty and unfocused; the box's text then IS the
// default text (callers compare with it to treat the box as empty).
//
// Description ("ComBox"): attributes "droplist" ("true": read-only edit part, owner-drawn list), "defaulttext",
// "arrownormalimg", "arrowhotimg", "arrowpushimg", "arrowwidth", "boxheight", "itemheight", "textcolor",
// "bkcolor" (box and edit part), "format" (edit style bits, 1 = centred), and the common ones of
// iskincontrol.h; child elements "normalimage" and "hotimage" ("value", then "ninepart"), "item" ("text":
// an item; a description's box sorts them) and "ListBox" ("selectimage", "ninepart", "framecolor").
#include "framework/framework.h"
#include "skinui/iskincontrol.h"
#include "skinui/skincombobox_edit.h"
#include "skinui/skincombobox_listbox.h"

class CImageEx;

class CSkinComboBox : public CComboBox, public ISkinControl {
    DECLARE_DYNAMIC(CSkinComboBox)
public:
    CSkinComboBox();
    ~CSkinComboBox() override;

    using CComboBox::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // Background pictures; insets (may be null) are the nine-part borders. TRUE when the path gave one.
    BOOL SetBgNormalImage(LPCSTR path, const RECT* insets);
    BOOL SetBgHotImage(LPCSTR path, const RECT* insets);
    BOOL SetArrowNormalImage(LPCSTR path);
    BOOL SetArrowHotImage(LPCSTR path);
    BOOL SetArrowPushedImage(LPCSTR path);
    // Width of the arrow zone; laid out at the next WM_SIZE.
    void SetArrowWidth(int width) { m_arrowWidth = width; }
    int GetArrowWidth() const { return m_arrowWidth; }
    // Shown at once when the edit part is empty and has no focus, and whenever it loses the focus empty.
    void SetDefaultText(LPCSTR text);
    BOOL IsDefaultTextShown() const { return m_edit.IsDefaultTextShown(); }
    void SetEditReadOnly();
    // The read-only text colour when the edit part is read-only, else its normal text colour.
    void SetEditTextColor(COLORREF color);
    void SetItemHeight(int height) { m_itemHeight = height; }
    int GetItemHeightField() const { return m_itemHeight; }
    void SetBoxHeight(int height) { m_boxHeight = height; }
    int GetBoxHeight() const { return m_boxHeight; }
    CSkinComboBox_Edit* GetEditWnd() { return m_edit.m_hWnd ? &m_edit : NULL; }
    CSkinComboBox_ListBox* GetListBoxWnd() { return m_listBox.m_hWnd ? &m_listBox : NULL; }
    BOOL SetListScrollImage(LPCSTR path);

    BOOL IsHover() const { return m_hover; }
    BOOL IsArrowHover() const { return m_arrowHover; }
    BOOL IsPushed() const { return m_pushed; }
    const CRect& GetArrowRect() const { return m_arrowRect; }
    // The arrow zone test, in client coordinates.
    BOOL PtInArrow(CPoint point) const;

    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    void OnChildElement(CXmlNode* node) override;
    BOOL Create(CWnd* parent) override;

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCTA cs);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg LRESULT OnEditEnter(WPARAM, LPARAM);
    afx_msg LRESULT OnEditLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnListHidden(WPARAM, LPARAM);
    afx_msg LRESULT OnListRButtonUp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CImageEx* m_bgNormalImage;
    CImageEx* m_bgHotImage;
    CImageEx* m_arrowNormalImage;
    CImageEx* m_arrowHotImage;
    CImageEx* m_arrowPushedImage;
    BOOL m_hover;
    BOOL m_tracking;
    BOOL m_pushed;
    BOOL m_arrowHover;
    int m_arrowWidth;
    CRect m_arrowRect;
    int m_itemHeight;
    int m_boxHeight;
    CSkinComboBox_Edit m_edit;
    CSkinComboBox_ListBox m_listBox;

private:
    void AttachParts();
    void Layout();
    void Redraw(LPCRECT rect = NULL);
    BOOL CursorInBox() const;
};
