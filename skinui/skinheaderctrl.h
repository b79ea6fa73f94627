#pragma once
// CSkinHeaderCtrl: the column header of CSkinListCtrl (it subclasses the list's own header window). Paints
// itself off screen from a background picture (nine parts), a picture under the column being pressed (nine
// parts) and a column separator at the right end of every column (own size, centred vertically); texts in
// the base's font and normal text colour, left-aligned in column 0 and centred in the others (without a
// background picture the header is filled with the base's background colour, white unless set). The header
// is always 28 pixels high, and the columns below the lock count cannot be resized by dragging their divider.
// Pictures come from the render manager's cache and are given back when the window is destroyed; insets
// are set on the shared picture.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

class CImageEx;

class CSkinHeaderCtrl : public CHeaderCtrl, public ISkinControl {
    DECLARE_DYNAMIC(CSkinHeaderCtrl)
public:
    enum { kHeight = 28 };

    CSkinHeaderCtrl();
    ~CSkinHeaderCtrl() override;

    using CHeaderCtrl::Create;
    using ISkinControl::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    // Columns with an index below `count` keep their width.
    void SetLockCount(int count) { m_lockCount = count; }
    int GetLockCount() const { return m_lockCount; }
    // FALSE when the path gave no picture; otherwise the insets (may be null) go to the picture.
    BOOL SetBackImage(LPCSTR path, const RECT* insets = NULL);
    BOOL SetPressImage(LPCSTR path, const RECT* insets = NULL);
    BOOL SetGridImage(LPCSTR path);
    CImageEx* GetBackImage() const { return m_backImage; }
    CImageEx* GetPressImage() const { return m_pressImage; }
    CImageEx* GetGridImage() const { return m_gridImage; }

    // The column under the last left-button press (-1 before any), and whether the button is still down.
    int GetPressedColumn() const { return m_pressedColumn; }
    bool IsPressed() const { return m_pressed; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_lockCount;
    int m_pressedColumn;
    bool m_pressed;
    CImageEx* m_backImage;
    CImageEx* m_pressImage;
    CImageEx* m_gridImage;

private:
    void Redraw();
};
