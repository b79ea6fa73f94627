#pragma once
// CSkinTabCtrl: a strip of tabs drawn from pictures. A native tab control underneath keeps one empty item
// per tab and the fixed item size (so its count and size match), but never draws and never selects: the strip
// paints background, tabs, icons, texts and drop-down arrows itself, off screen, and keeps its own selection.
//
// Tabs sit side by side on one top edge: tab 0 at the origin (SetItemOrigin, default 0, 0), each next one
// `width + spacing` further right (AddItem gives a spacing of 1). SetItemSize sizes the tabs that exist; a
// tab added later is 0 x 0 until it runs again. A tab's picture: its own, else the common one, down when
// selected, highlight under the mouse, else normal, drawn in nine parts (the picture's insets); no picture
// shows the strip's background. Icon and text are centred together, or with SetTextPadding / "paddingtext"
// (x, y) the text starts (x, y) from the tab's corner; texts are single-line, cut with an ellipsis. A tab
// with TABITEM_DROPDOWN shows its arrow zone (arrowOffset, arrowWidth of SetItemSize) only while selected.
//
// Parent notifications (WM_NOTIFY, sent; wParam = the strip's control id):
//   TCN_SELCHANGE  a click selected another tab (no notice before, no veto); read GetCurSel
//   -5 (NM_RCLICK) a click in the selected tab's arrow zone; the arrow is drawn pressed until it returns
// A click on the selected tab outside its arrow zone, between tabs or past the last sends nothing, and
// SetCurSel (unchecked: an index that is no tab selects nothing) is silent. The native control's own
// selection changes are refused, so it never reports a change of its own.
//
// Pictures come from the render manager's cache and are given back when the window is destroyed (with the
// tabs). Description element "TabCtrl": attribute "paddingtext" (x,y) and the common ones of
// iskincontrol.h; child elements, in this order (itemsize sizes the items before it):
//   <item style="8" text=".." tiptext=".." iconimage=".." selimage=".."/>   (id = its index)
//   <backimage path=".." ninepart="l,t,r,b"/>  <itemimage normal=".." highlight=".." down=".." ninepart=".."/>
//   <itemarrowimage highlight=".." down=".."/>  <itemsize size="w,h" arrowsize="offset,width"/>
#include <vector>

#include "framework/framework.h"
#include "skinui/iskincontrol.h"
#include "skinui/skinitemrow.h"
#include "skinui/skintabctrlitem.h"

class CImageEx;

#define TABITEM_DROPDOWN 0x08

class CSkinTabCtrl : public CTabCtrl, public ISkinControl, public SkinItemRow<CSkinTabCtrlItem> {
    DECLARE_DYNAMIC(CSkinTabCtrl)
public:
    enum { kArrowNotify = -5 };  // notification code of an arrow click (NM_RCLICK)

    CSkinTabCtrl();
    ~CSkinTabCtrl() override;

    using CTabCtrl::Create;
    using ISkinControl::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // Pictures. A null path sets no picture and is no failure, except for SetBackImage, which is FALSE
    // whenever no picture results. Insets (may be null) go to each picture fetched. The per-tab setters are
    // FALSE for an index that is no tab.
    BOOL SetBackImage(LPCSTR path, const RECT* ninePart);
    BOOL SetItemsImage(LPCSTR normal, LPCSTR highlight, LPCSTR down, const RECT* ninePart);
    BOOL SetItemsArrowImage(LPCSTR highlight, LPCSTR down);
    BOOL SetItemBackImage(int index, LPCSTR normal, LPCSTR highlight, LPCSTR down, const RECT* ninePart);
    BOOL SetItemArrowImage(int index, LPCSTR highlight, LPCSTR down);
    BOOL SetItemIconImage(int index, LPCSTR icon, LPCSTR selectedIcon);

    // Tabs (the window must exist). AddItem returns the new tab's index, or -1.
    int AddItem(int id, DWORD style);
    // The row's count (the native control keeps as many empty items).
    using SkinItemRow<CSkinTabCtrlItem>::GetItemCount;
    // Sizes every existing tab (and its arrow zone; null: none); returns the native previous item size.
    CSize SetItemSize(CSize size, CSize* arrow = NULL);
    void SetTextPadding(CSize padding) { m_textPadding = padding; }

    int GetCurSel() const { return m_selectedIndex; }
    void SetCurSel(int index);
    int GetHoverIndex() const { return m_hoverIndex; }
    BOOL IsArrowPressed() const { return m_arrowPressed; }
    // The tab under a client point (right and bottom edges excluded), or -1.
    int HitTest(int x, int y) const;

    CImageEx* GetBackImage() const { return m_backImage; }
    CImageEx* GetItemsImageNormal() const { return m_tabImageNormal; }
    CImageEx* GetItemsImageHighlight() const { return m_tabImageHighlight; }
    CImageEx* GetItemsImageDown() const { return m_tabImageDown; }
    CImageEx* GetArrowImageHighlight() const { return m_arrowImageHighlight; }
    CImageEx* GetArrowImageDown() const { return m_arrowImageDown; }
    CSize GetTextPadding() const { return m_textPadding; }
    // The tip window (no window until a tab with tip text was first hovered).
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
    afx_msg void OnMouseLeave();
    afx_msg void OnDestroy();
    afx_msg void OnNativeSelChanging(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    CToolTipCtrl m_toolTip;
    CImageEx* m_backImage;
    CImageEx* m_tabImageNormal;
    CImageEx* m_tabImageHighlight;
    CImageEx* m_tabImageDown;
    CImageEx* m_arrowImageHighlight;
    CImageEx* m_arrowImageDown;
    int m_selectedIndex;
    int m_hoverIndex;
    BOOL m_arrowPressed;
    BOOL m_mouseTracking;
    CSize m_textPadding;

private:
    void DrawItem(CDC* dc, int index);
    // Sends a notification to the parent; FALSE when the strip's window did not survive it.
    BOOL Notify(int code);
    void ShowToolTip(int index);
};
