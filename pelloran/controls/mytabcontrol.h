#pragma once
// MyTabControl: the device window's tab strip. A tab control with fixed-width owner-drawn tabs (the style
// is added when the window is attached or created) that paints everything itself: each tab a block of
// RGB(128, 128, 192) with a white caption, the selected one RGB(0, 255, 0) with a blue caption drawn last
// (one pixel lower), and the strip around the tabs in RGB(128, 128, 192). Captions that do not fit their
// tab are cut and end with "...". Tabs, selection and geometry are the plain tab control's (CTabCtrl).
#include "framework/framework.h"

class MyTabControl : public CTabCtrl {
    DECLARE_DYNAMIC(MyTabControl)
public:
    static constexpr COLORREF kBackColour = RGB(128, 128, 192);          // unselected tabs and the strip
    static constexpr COLORREF kSelectedBackColour = RGB(0, 255, 0);
    static constexpr COLORREF kTextColour = RGB(255, 255, 255);
    static constexpr COLORREF kSelectedTextColour = RGB(0, 0, 255);
    static constexpr COLORREF kFrameBaseColour = RGB(255, 128, 192);     // of the two frame operations

    MyTabControl() {}

    // Draws one tab: the record's itemID is the tab, rcItem its rectangle, hDC where to draw. The tab
    // counts as selected when it is the current selection (the record's state is not consulted).
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    // A 3-D frame in the light and dark shades of the base colour around the tab (its top 3 pixels lower).
    virtual void DrawItemBorder(LPDRAWITEMSTRUCT dis);
    // Edge lines of a tab: light left and top and dark right for the selected one, dark left and right
    // for the others. Nothing in the program calls either frame operation.
    virtual void DrawMainBorder(LPDRAWITEMSTRUCT dis);

    // The caption as drawn in a tab `width` pixels wide with the DC's font: whole when it fits on one
    // line, otherwise cut (never inside a double-byte character) and ended with "...".
    static CString FitCaption(CDC* dc, LPCSTR caption, int width);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};

// Colour with each of red, green and blue multiplied by the factor (clamped into 0..1) and truncated.
COLORREF DarkenColor(COLORREF colour, double factor);
// Colour with each of red, green and blue multiplied by the factor (above 1), truncated, capped at 255.
COLORREF LightenColor(COLORREF colour, double factor);
