#pragma once
// CHeaderCtrlCl: the column header of CListCtrlCl (it subclasses the list view's own header window). It
// paints each item as a vertical gradient that starts at the base colour on the item's top line and loses
// `gradientStep` per component on every line down to the bottom edge (each component stops at 0), with a
// one-pixel separator 15 darker at the item's left edge, and the item's title (from `titles`, else the
// item's own text) in "宋体" of the given height and width, aligned by the item's character in
// `alignments` ('0' left, 3 pixels in; '2' right, 3 pixels in; else centred). The part right of the last
// item gets the gradient alone. The header's height is the one the list view proposes times `heightFactor`.
// The list (CListCtrlCl) fills the fields; they take effect at the next paint or layout.
#include <vector>

#include "framework/framework.h"

class CHeaderCtrlCl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CHeaderCtrlCl)
public:
    CHeaderCtrlCl();
    ~CHeaderCtrlCl() override;

    // Colour of a gradient line: each component reduced by `step` per line below the top, at least 0.
    static COLORREF GradientColour(int red, int green, int blue, int step, int line);

    std::vector<CString> titles;  // title of header item i, in the order columns were inserted
    CString alignments;           // '0' left, '1' centre, '2' right, one per header item
    int baseRed;
    int baseGreen;
    int baseBlue;
    int gradientStep;
    float heightFactor;
    int fontHeight;
    int fontWidth;
    COLORREF textColour;

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillGradient(CDC* dc, int left, int right, int top, int bottom);
};
