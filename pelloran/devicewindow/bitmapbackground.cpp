/*
 * Paints a resource bitmap over a rectangle by selecting it into a temporary memory DC and
 * stretching it from there.
 */
#include "pelloran/devicewindow/bitmapbackground.h"

void BitmapBackground::Stretch(CDC* dc, UINT id, int x, int y, int cx, int cy, int mode)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    CBitmap* old = memory.SelectObject(&bitmap);
    int oldMode = 0;
    if (mode) {
        oldMode = dc->SetStretchBltMode(mode);
        ::SetBrushOrgEx(dc->GetSafeHdc(), 0, 0, NULL);
    }
    ::StretchBlt(dc->GetSafeHdc(), x, y, cx, cy, memory.GetSafeHdc(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    if (mode)
        dc->SetStretchBltMode(oldMode);
    // The bitmap must be out of the DC before the destructors run, since a selected bitmap cannot
    // be deleted.
    memory.SelectObject(old);
}
