#pragma once
// CMyGroupBox: a group frame painted by itself over a dialog template's group box (bind it with
// DDX_Control / SubclassDlgItem): a thin purple (0x800080) rounded rectangle inset 2, 8, 8, 8 pixels from the
// left, top, right and bottom edges, and the window text as caption at (10, 0) in the window's font and the
// title colour (blue by default). The frame line under the caption is covered by a copy of the parent's
// own pixels there, so the caption blends with whatever the parent draws (pictures, gradients).
//
// The parent's pixels under the control are copied once, at its first paint or at the first control-colour
// message of the parent about it (reflected), and never refreshed. The inside is not filled or erased: what
// the parent painted there shows (a parent with WS_CLIPCHILDREN must give the box WS_EX_TRANSPARENT to paint
// under it). SetTitleColor shows at the next paint.
#include "framework/framework.h"

class CMyGroupBox : public CStatic {
    DECLARE_DYNAMIC(CMyGroupBox)
public:
    CMyGroupBox();
    ~CMyGroupBox() override;

    void SetTitleColor(COLORREF color) { m_titleColour = color; }
    COLORREF GetTitleColor() const { return m_titleColour; }
    // Copies the parent's pixels under the control, once.
    void CaptureParentBack();
    // The copy (no DC before the capture); its (0, 0) is the control's top-left corner.
    HDC GetParentBackDC() const { return m_parentBackDC.m_hDC; }
    // The caption's rectangle in client coordinates ((10, 0) and the caption's size in the window's font).
    CRect GetCaptionRect();

protected:
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CDC m_parentBackDC;
    COLORREF m_titleColour;

private:
    HBITMAP m_backBitmap;
    HGDIOBJ m_oldBitmap;
};
