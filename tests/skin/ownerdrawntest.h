#pragma once
// Helpers of the owner-drawn control tests: a framework parent window that paints itself in one colour
// and records the commands of its children, and pixels of windows read back into a surface.
#include <algorithm>
#include <vector>

#include "tests/skin/skintest.h"

namespace ownerdrawn {

using namespace skintest;

// A topmost popup at the tests' corner of the screen, filled with `m_back` on every paint.
class CParent : public CWnd {
public:
    COLORREF m_back = RGB(255, 255, 255);
    std::vector<std::pair<UINT, UINT>> m_commands;  // (control id, notification code)
    int m_lostFocus = 0;                            // 0x465 messages received

    // clipChildren false: the parent paints under its children, as a dialog does.
    BOOL Open(int width, int height, bool clipChildren = true)
    {
        return CreateEx(WS_EX_TOPMOST, NULL, "owner-drawn test", WS_POPUP | WS_VISIBLE | (clipChildren ? WS_CLIPCHILDREN : 0),
                        kLeft, kTop, width, height, NULL, NULL);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam)
            m_commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            RECT r;
            ::GetClientRect(m_hWnd, &r);
            HBRUSH brush = ::CreateSolidBrush(m_back);
            ::FillRect((HDC)wParam, &r, brush);
            ::DeleteObject(brush);
            return TRUE;
        }
        if (message == 0x465)
            ++m_lostFocus;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Repaints the window (and its children) now and copies its client area into `dib` at (0, 0).
inline void Capture(HWND hWnd, Dib& dib, int width, int height, bool repaint = true)
{
    if (repaint)
        ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = ::GetDC(hWnd);
    ::BitBlt(dib.dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(hWnd, dc);
}

// The bounding box of the pixels of `dib` inside `area` near `colour`; empty when there are none.
inline CRect Find(const Dib& dib, const RECT& area, COLORREF colour, int tolerance = 24)
{
    CRect box(0, 0, 0, 0);
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!Near(dib.Pixel(x, y), colour, tolerance))
                continue;
            if (!any) {
                box = CRect(x, y, x + 1, y + 1);
                any = true;
            } else {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    return box;
}

// The bounding box of the pixels of `dib` inside `area` that differ from `background`.
inline CRect FindNot(const Dib& dib, const RECT& area, COLORREF background, int tolerance = 24)
{
    CRect box(0, 0, 0, 0);
    bool any = false;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (Near(dib.Pixel(x, y), background, tolerance))
                continue;
            if (!any) {
                box = CRect(x, y, x + 1, y + 1);
                any = true;
            } else {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    return box;
}

}  // namespace ownerdrawn
