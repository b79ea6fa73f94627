#pragma once
// MyButton: a push button that draws itself (the owner-draw style is added when the window is attached or
// created): a rounded frame (5 x 5 corners) in the frame pen around a panel 3 pixels inside it, filled with
// the panel brush, and the caption centred in the caption font and colour; pressed, the caption moves one
// pixel right and down. Defaults: caption RGB(154, 41, 137), frame solid 1 pixel RGB(0, 0, 255), white
// panel, 12-point "Helvetica". Clicks reach the parent as BN_CLICKED, as from any button.
#include "framework/framework.h"

class MyButton : public CButton {
    DECLARE_DYNAMIC(MyButton)
public:
    MyButton();
    ~MyButton() override;

    // Stores the colour and redraws the button, background included.
    void SetTextColor(COLORREF colour);
    // The new look shows at the next paint.
    void SetBkColor(COLORREF colour);
    void SetFramePen(int style, int width, COLORREF colour);

    COLORREF GetTextColor() const { return m_textColour; }
    CFont& GetCaptionFont() { return m_font; }

    // Where a caption w x h is drawn in the item rectangle: exactly w x h, centred (halves rounded toward
    // zero), before the pressed offset.
    static CRect CaptionRect(const CRect& item, CSize caption);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    void PreSubclassWindow() override;

    COLORREF m_textColour;
    CPen m_framePen;
    CBrush m_panelBrush;
    CFont m_font;
};
