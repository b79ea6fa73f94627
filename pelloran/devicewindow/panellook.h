#pragma once
// What the device window's skinned panels share: the close button of their top right corner, their fonts,
// static texts drawn over the background, and the background picture in nine parts.
#include "framework/framework.h"

class CImageEx;
class CSkinButton;

class PanelLook {
public:
    // The close button (IDCANCEL, 39 x 20) drawn over the dialog's back buffer.
    static void MakeCloseButton(CSkinButton& button, CWnd* parent, HDC backDC);
    // Close at the top right corner of a client area `width` wide.
    static void PlaceCloseButton(CSkinButton& button, int width);
    // A font of the program's, made once per face and size.
    static HFONT PointFont(int points, const char* face, bool bold = false);
    // WM_CTLCOLOR of a static over the background: the text in `color` and `font`, the back buffer under it.
    static HBRUSH Static(HDC backDC, CWnd* parent, CDC* dc, CWnd* control, COLORREF color, HFONT font);
    // An edit's text in `color` and `font` on white.
    static HBRUSH Edit(CDC* dc, COLORREF color, HFONT font);
    // Makes a dialog's control use `font` (it keeps no own font).
    static void UseFont(CWnd* parent, int id, HFONT font);
};
