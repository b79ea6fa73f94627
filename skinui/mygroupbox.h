#pragma once
// CMyGroupBox: a group frame that paints itself, bound to a group box of a dialog template (or any static
// or button window): a purple RGB(128, 0, 128) rounded frame (12 x 12 corners) from (2, 8) to 8 pixels
// inside the right and bottom edges, and the window text at (10, 0) in the window's font and the title
// colour (blue unless set). Behind the caption it copies the parent's pixels under the box, taken once at
// the first paint or the first control-colour message and never refreshed, so the caption blends with
// whatever the parent draws there and hides the frame line behind it.
#include "framework/framework.h"

class CMyGroupBox : public CStatic {
    DECLARE_DYNAMIC(CMyGroupBox)
public:
    static constexpr COLORREF kFrameColour = RGB(128, 0, 128);

    CMyGroupBox();
    ~CMyGroupBox() override;

    // The caption colour of the next paint (the box is not redrawn).
    void SetTitleColor(COLORREF colour) { titleColour = colour; }
    COLORREF GetTitleColor() const { return titleColour; }
    // Copies the parent's pixels under the box, once; later calls do nothing.
    void CaptureParentBack();
    bool HasParentBack() const { return parentBackDC.m_hDC != NULL; }
    // The copy (no DC before the capture); its (0, 0) is the control's top-left corner.
    HDC GetParentBackDC() const { return parentBackDC.m_hDC; }
    // The caption's rectangle in client coordinates, measured in the window's font.
    CRect GetCaptionRect();

    // The frame of a box with this client rectangle, and the caption's rectangle for a caption size.
    static CRect FrameRect(const CRect& client);
    static CRect CaptionRect(const CRect& client, CSize caption);

protected:
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CDC parentBackDC;
    COLORREF titleColour;

private:
    CBitmap m_backBitmap;
    HGDIOBJ m_oldBitmap;
};
