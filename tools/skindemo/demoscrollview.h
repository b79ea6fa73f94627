#pragma once
// CDemoScrollView: a list of text lines larger than its window, scrolled with skinned scroll bars. It is a
// skinned control of its own, so a window description can hold it ("ScrollView" with the common attributes
// and "scrollimage"); it keeps its bars up to date through the skinned bars' scroll functions.
#include "framework/framework.h"
#include "skinui/iskincontrol.h"

class CDemoScrollView : public CWnd, public ISkinControl {
public:
    CDemoScrollView();
    using ISkinControl::Create;
    using ISkinControl::SetFont;
    using ISkinControl::GetFont;

    BOOL Create(CWnd* parent) override;
    void SetAttribute(LPCSTR name, LPCSTR value) override;

    static const int kLines = 60;
    static const int kLineHeight = 20;
    static const int kContentWidth = 720;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateBars();
    void ScrollTo(int bar, int pos);
    int m_top;   // first pixel row shown
    int m_left;  // first pixel column shown
};
