#pragma once
// CSkinToolBar: a tool bar drawn from pictures: a plain child window holding a row of items (push, check,
// separator, split button with a drop-down arrow zone, whole drop-down button). Item i spans
// (x_i, originTop, x_i + width, originTop + height), x_0 = originLeft, x_(i+1) = x_i + width + spacing; a
// split item's left part runs to arrowOffset, its arrow zone from there arrowWidth wide.
//
// To the parent (SendMessage):
//   WM_COMMAND  wParam MAKEWPARAM(id, 0), lParam 0   a click completed over the item (release over the item
//               pressed; a split item pressed in its left part; never a separator, gap or drop-down request)
//   WM_COMMAND  wParam MAKEWPARAM(id, 2 or 3)        a check item pressed: now checked (2) or unchecked (3)
//   WM_NOTIFY   TBN_DROPDOWN with NMTOOLBAR          press in a split item's arrow zone or on a whole
//               {bar, bar id}, iItem = id, rcButton = the item rectangle in the bar's client coordinates
// Pressed items and parts are drawn one pixel down and right. Text uses the window's font (WM_SETFONT) or
// DEFAULT_GUI_FONT, in the DC's colour. The bar takes the mouse while an item is pressed, so a release
// anywhere ends the press.
//
// Made by the window description element "ToolBar" (common attributes only, children ignored); items and
// pictures are set in code. Pictures come from the render manager's cache and are given back when the window
// is destroyed, together with the items.
#include <vector>

#include "framework/framework.h"
#include "framework/tooltipctrl.h"
#include "skinui/iskincontrol.h"
#include "skinui/skinitemrow.h"
#include "skinui/skintoolbaritem.h"

#define TBITEM_SEPARATOR 0x01
#define TBITEM_CHECK 0x02
#define TBITEM_DROPDOWN 0x08
#define TBITEM_WHOLEDROPDOWN 0x80

class CSkinToolBar : public CWnd, public ISkinControl, public SkinItemRow<CSkinToolBarItem> {
    DECLARE_DYNAMIC(CSkinToolBar)
public:
    CSkinToolBar();
    ~CSkinToolBar() override;

    using CWnd::Create;
    using CWnd::SetFont;
    using ISkinControl::GetFont;
    using ISkinControl::SetFont;

    // A visible child of the framework's window class (the style argument is not used).
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The new item's index, -1 when it cannot be made.
    int AddItem(int id, DWORD style);
    // Index-based setters change nothing for an index that is not an item.
    void SetItemSize(int index, int width, int height, int arrowOffset = 0, int arrowWidth = 0);
    // Pictures: a null path means no picture; FALSE when a named one did not load or the index is no item.
    // Nine-part insets (may be null) go to every picture fetched.
    BOOL SetItemBackImage(int index, LPCSTR normal, LPCSTR hover, LPCSTR pressed, LPRECT ninePart = NULL);
    BOOL SetItemLeftImage(int index, LPCSTR hover, LPCSTR pressed, LPRECT ninePart = NULL);
    BOOL SetItemRightImage(int index, LPCSTR hover, LPCSTR pressed, LPRECT ninePart = NULL);
    BOOL SetItemSepImage(int index, LPCSTR path);
    BOOL SetItemArrowImage(int index, LPCSTR path);
    BOOL SetItemIconImage(int index, LPCSTR path);
    BOOL GetItemCheck(int index) const;
    // Silent: no redraw, no notification.
    void SetItemCheck(int index, BOOL check);
    // Bar background in nine parts; FALSE whenever no picture results (a null path too).
    BOOL SetBackImage(LPCSTR path, LPRECT ninePart = NULL);

    // The item under the point (right and bottom edges excluded); -1 for none and for a separator.
    int HitTest(int x, int y) const;

    int GetPressedIndex() const { return m_pressedIndex; }
    int GetHoverIndex() const { return m_hoverIndex; }
    BOOL IsLeftPartPressed() const { return m_leftPartPressed; }
    BOOL IsLeftPartHovered() const { return m_leftPartHovered; }
    CToolTipCtrl& GetToolTip() { return m_toolTip; }

    // ISkinControl
    void SetAttribute(LPCSTR name, LPCSTR value) override;
    void OnChildElement(CXmlNode* node) override;
    BOOL Create(CWnd* parent) override;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    afx_msg LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFontMessage(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void DrawItem(CDC* dc, int index);

    CToolTipCtrl m_toolTip;
    CImageEx* m_backImage;
    int m_pressedIndex;
    int m_hoverIndex;
    BOOL m_leftPartPressed;
    BOOL m_leftPartHovered;
    BOOL m_mouseTracking;
    HFONT m_windowFont;  // WM_SETFONT's font (the window class keeps none)

private:
    static bool IsSplit(const CSkinToolBarItem* item) { return (item->style & TBITEM_DROPDOWN) != 0; }
    static bool IsWholeDropDown(const CSkinToolBarItem* item) { return (item->style & TBITEM_WHOLEDROPDOWN) != 0; }
    static bool HasParts(const CSkinToolBarItem* item) { return IsSplit(item) || IsWholeDropDown(item); }
    // The item's left part and arrow zone.
    static void GetParts(const CSkinToolBarItem* item, const RECT& r, RECT& left, RECT& arrow);
    void ShowToolTip(int index);
    void Redraw();
    void SendCommand(int id, WORD code);
    void SendDropDown(int index);
};
