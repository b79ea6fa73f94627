/*
 * Creates, places and colours the controls of skinned panels, keeping no state but a font cache.
 * Fonts from PointFont are shared between callers, so none of them may delete one. Static and Edit
 * set up the device context and give back the brush that a WM_CTLCOLOR handler returns.
 */
#include "pelloran/devicewindow/panellook.h"

#include <map>
#include <string>

#include "pelloran/shell/shelllook.h"
#include "skinui/skinbutton.h"

void PanelLook::MakeCloseButton(CSkinButton& button, CWnd* parent, HDC backDC)
{
    button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 39, 20), parent, IDCANCEL);
    button.SetBackImage("res\\Button\\btn_close_normal.png", "res\\Button\\btn_close_highlight.png",
                        "res\\Button\\btn_close_down.png", "res\\Button\\btn_close_normal.png");
    button.SetSize(39, 20);
    button.SetParentBackDC(backDC);
}

void PanelLook::PlaceCloseButton(CSkinButton& button, int width)
{
    // A button not yet created has a null handle and is skipped. Width 600 puts the left edge at
    // 600 - 39 - 1 = 560.
    if (button.m_hWnd)
        button.SetWindowPos(NULL, width - 39 - 1, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT PanelLook::PointFont(int points, const char* face, bool bold)
{
    // Lives as long as the program: the panels come and go, their fonts are few.
    static std::map<std::string, HFONT> fonts;
    // Face, size and weight form the key, as in "Arial/12b".
    const std::string key = std::string(face) + "/" + std::to_string(points) + (bold ? "b" : "");
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    HDC screen = ::GetDC(NULL);
    // A negative height asks for the character height instead of the cell height; 12 points at 96
    // dpi give -16.
    const int height = -::MulDiv(points, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(NULL, screen);
    HFONT font = ::CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0,
                               DEFAULT_QUALITY, 0, face);
    fonts[key] = font;
    return font;
}

HBRUSH PanelLook::Static(HDC backDC, CWnd* parent, CDC* dc, CWnd* control, COLORREF color, HFONT font)
{
    if (font)
        dc->SelectObject(CFont::FromHandle(font));
    return ShellLook::TransparentStatic(backDC, parent, dc, control, color);
}

HBRUSH PanelLook::Edit(CDC* dc, COLORREF color, HFONT font)
{
    if (font)
        dc->SelectObject(CFont::FromHandle(font));
    dc->SetTextColor(color);
    dc->SetBkColor(RGB(255, 255, 255));
    // A stock brush is never deleted, so nobody has to own it.
    return (HBRUSH)::GetStockObject(WHITE_BRUSH);
}

void PanelLook::UseFont(CWnd* parent, int id, HFONT font)
{
    if (HWND control = ::GetDlgItem(parent->m_hWnd, id))
        ::SendMessageA(control, WM_SETFONT, (WPARAM)font, TRUE);
}
