#pragma once
// What the frameless shell windows share in their look: static texts drawn over the skin's background
// (the back buffer copied under them, so they need no own background), and the background picture drawn in
// nine parts over the client area.
#include <string>

#include "framework/framework.h"

class CImageEx;

class ShellLook {
public:
    // WM_CTLCOLOR for a static: copies the parent's back buffer under the control, draws the text in
    // `textColor` on a transparent ground and returns the hollow brush.
    static HBRUSH TransparentStatic(HDC backDC, CWnd* parent, CDC* dc, CWnd* control, COLORREF textColor);
    // The picture stretched in nine parts (insets 2, 86, 4, 4) over cx x cy; nothing when it is missing.
    static void DrawBackground(CImageEx* image, CDC* dc, int cx, int cy);
    // A picture of the program's folder (path relative to it) from the render manager's cache, or null.
    static CImageEx* LoadPicture(const char* path);
    static void ReleasePicture(CImageEx*& image);
    // The window's title in the header band of its background, where a framed window shows its caption
    // (the shell windows have no frame).
    static void DrawTitle(CDC* dc, const char* title);
    // Widens a push button whose text would be cut, keeping its centre (the English texts are longer).
    static void FitButtonToText(CWnd* button, HFONT font);
    // The English form of a picture: "x.png" -> "x_En.png".
    static std::string EnglishName(const std::string& path);
};
