#pragma once
// MyGroupBox (its file name differs from the class's because CMyGroupBox owns "mygroupbox"): a static
// control that paints itself as a group frame: a one-pixel RGB(128, 0, 128) frame from (5, 15) to 5 pixels
// inside the right and bottom edges, and the window text at (10, 2) in blue, 15-point "华文仿宋", on an opaque
// RGB(200, 191, 231) background that hides the frame line behind it.
#include "framework/framework.h"

class MyGroupBox : public CStatic {
    DECLARE_DYNAMIC(MyGroupBox)
public:
    static constexpr COLORREF kFrameColour = RGB(128, 0, 128);
    static constexpr COLORREF kCaptionBackColour = RGB(200, 191, 231);
    static constexpr COLORREF kCaptionColour = RGB(0, 0, 255);

    MyGroupBox() {}

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
