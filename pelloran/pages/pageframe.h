#pragma once
// CPageFrame: a group frame of a page (CMyGroupBox) that first paints the page's background under itself,
// copied from the page's back buffer: the page clips its children, so what lies inside a frame is the
// frame's to paint. Frames stand below the page's other controls and clip their siblings, so the labels
// and values inside are not painted over; a transparent static that reaches over the frame's line (the
// last alarm name, a no-alarm text) draws that part of the line itself (DrawLineOver).
#include "skinui/mygroupbox.h"

class CPageFrame : public CMyGroupBox {
    DECLARE_DYNAMIC(CPageFrame)
public:
    // The page's back buffer; also moves the frame to the bottom of its siblings.
    void SetBackDC(HDC backDC);
    // Draws the part of this frame's line that lies under `control` (a sibling) into the control's DC, when
    // the frame is shown: for a static that has just copied the page's background under itself.
    void DrawLineOver(HDC controlDC, CWnd* control);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    HDC m_backDC = NULL;
};
