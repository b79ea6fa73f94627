/*
 * Paints the frame first and the caption second, so the caption's opaque background covers the
 * line it crosses.
 */
#include "skinui/mygroupbox_plain.h"

IMPLEMENT_DYNAMIC(MyGroupBox, CStatic)

BEGIN_MESSAGE_MAP(MyGroupBox, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void MyGroupBox::OnPaint()
{
    CPaintDC dc(this);
    CString caption;
    GetWindowText(caption);
    CRect client;
    GetClientRect(&client);

    CRect frame(client.left + 5, client.top + 15, client.right - 5, client.bottom - 5);
    CBrush frameBrush(kFrameColour);
    dc.FrameRect(&frame, &frameBrush);

    CFont font;
    // The size is in tenths of a point, so 150 means 15 points.
    font.CreatePointFont(150, "华文仿宋", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(OPAQUE);
    const COLORREF oldBack = dc.SetBkColor(kCaptionBackColour);
    const COLORREF oldText = dc.SetTextColor(kCaptionColour);
    dc.TextOut(client.left + 10, client.top + 2, caption);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
    dc.SetBkMode(oldMode);
    // The font is destroyed before dc, so it must be deselected first.
    dc.SelectObject(oldFont);
}
