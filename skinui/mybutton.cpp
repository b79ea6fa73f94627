/*
 * Paints a button from its own pen, brush, font and text colour. PreSubclassWindow makes the
 * window owner-drawn, which is what leads to DrawItem being called; the setters replace what
 * DrawItem selects at the next paint.
 */
#include "skinui/mybutton.h"

IMPLEMENT_DYNAMIC(MyButton, CButton)

namespace {

// Longer captions are cut to 259 characters.
const int kCaptionSize = 260;  // caption buffer, terminating zero included

}  // namespace

MyButton::MyButton() : m_textColour(RGB(154, 41, 137))
{
    m_framePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    m_panelBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_font.CreatePointFont(120, "Helvetica");
}

MyButton::~MyButton() {}

void MyButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The owner-draw kind replaces the push-button kind (the kinds are values, not bits).
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void MyButton::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    if (m_hWnd)
        Invalidate(TRUE);
}

void MyButton::SetBkColor(COLORREF colour)
{
    // The old brush must go first, because the object can hold only one handle at a time.
    m_panelBrush.DeleteObject();
    m_panelBrush.CreateSolidBrush(colour);
}

void MyButton::SetFramePen(int style, int width, COLORREF colour)
{
    m_framePen.DeleteObject();
    m_framePen.CreatePen(style, width, colour);
}

CRect MyButton::CaptionRect(const CRect& item, CSize caption)
{
    // An item of (0, 0, 100, 30) and a 41 x 16 caption give centre (50, 15) and the rectangle (30,
    // 7, 71, 23).
    const CPoint centre = item.CenterPoint();
    const int left = centre.x - caption.cx / 2;
    const int top = centre.y - caption.cy / 2;
    return CRect(left, top, left + caption.cx, top + caption.cy);
}

void MyButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);

    CPen* oldPen = dc->SelectObject(&m_framePen);
    dc->RoundRect(&r, CPoint(5, 5));
    dc->SelectObject(oldPen);

    CRect panel(r);
    panel.DeflateRect(3, 3);
    CBrush* oldBrush = dc->SelectObject(&m_panelBrush);
    // The frame pen is already deselected, so the panel's outline uses the pen the DC came with.
    dc->Rectangle(&panel);
    dc->SelectObject(oldBrush);

    char caption[kCaptionSize] = "";
    GetWindowText(caption, kCaptionSize);
    CFont* oldFont = dc->SelectObject(&m_font);
    CRect text = CaptionRect(r, dc->GetTextExtent(caption, (int)strlen(caption)));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Shifted only after centring, so the pressed look does not affect CaptionRect.
    if (dis->itemState & ODS_SELECTED)
        text.OffsetRect(1, 1);
    const COLORREF oldColour = dc->SetTextColor(m_textColour);
    dc->DrawText(caption, -1, &text, DT_CENTER | DT_WORDBREAK);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}
