#pragma once
// CPageFrame: a group frame of a page (CMyGroupBox) that first paints the page's background under itself,
// copied from the page's back buffer: the page clips its children, so what lies inside a frame is the
// frame's to paint. Frames stand below the page's other controls and clip their siblings, so the labels
// and values inside are not painted over.
#include "skinui/mygroupbox.h"

class CPageFrame : public CMyGroupBox {
    DECLARE_DYNAMIC(CPageFrame)
public:
    // The page's back buffer; also moves the frame to the bottom of its siblings.
    void SetBackDC(HDC backDC);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    HDC m_backDC = NULL;
};
