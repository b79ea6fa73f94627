#pragma once
// CSkinComboBox_ListBox: the drop list of a CSkinComboBox (the native combo box's list window, subclassed by
// the box). It draws a 1-pixel frame in its frame colour around itself, tells the box when it is hidden
// (0x403) and posts the item under a right-button release (0x404, -1 when none), and draws owner-drawn
// items: text 4 pixels in, white background, or the selected colours (blue 0x6A240A or the select picture
// inside a 1-pixel border) for the selected item.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

class CImageEx;

class CSkinComboBox_ListBox : public CListBox, public ISkinControl {
public:
    CSkinComboBox_ListBox();
    ~CSkinComboBox_ListBox() override;

    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    void SetOwnerWnd(HWND owner) { m_owner = owner; }
    // Insets (may be null) are the nine-part borders. TRUE when the path gave a picture. The item picture
    // is kept but not drawn.
    BOOL SetItemImage(LPCSTR path, const RECT* insets);
    BOOL SetSelectImage(LPCSTR path, const RECT* insets);
    CImageEx* GetSelectImage() const { return m_selectImage; }
    COLORREF GetFrameColor() const { return m_frameColor; }
    // The frame around the list window, in the frame colour.
    void DrawListFrame();
    // The first item whose rectangle holds the client point, or -1.
    int ItemAt(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    HWND m_owner;
    CImageEx* m_itemImage;
    CImageEx* m_selectImage;
};
