#pragma once
// Helpers of the list box, progress bar and slider tests: solid pictures written to the temporary folder,
// and a framework parent window that records what its children send it.
#include <string>
#include <vector>

#include "framework/framework.h"
#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "tests/skin/skintest.h"

namespace skinlb {

using namespace skintest;

// A picture of bands of colour, top to bottom (vertical) or left to right; each band `band` pixels.
inline std::string MakePicture(const char* tag, int w, int h, const std::vector<COLORREF>& colors, bool vertical = false)
{
    const std::string path = TempFileName(tag, ".png");
    CImage image;
    image.Create(w, h, 24);
    const int n = (int)colors.size();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(image, x, y, colors[(vertical ? y * n / h : x * n / w)]);
    image.Save(path.c_str());
    return path;
}

// Holders of a cached picture besides the one this call takes.
inline int RefCount(const std::string& path)
{
    CRenderManager* render = CRenderManager::GetInstance();
    CImageEx* image = render->GetImage(path.c_str());
    const int count = render->GetRefCount(image) - 1;
    render->ReleaseImage(image);
    return count;
}

// The colour shown at a client point after a full repaint.
inline COLORREF Shown(HWND hWnd, int x, int y)
{
    ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    return ClientPixel(hWnd, x, y);
}

inline void Send(HWND hWnd, UINT message, WPARAM wParam, int x, int y)
{
    ::SendMessageA(hWnd, message, wParam, MAKELPARAM(x, y));
}

// A topmost popup at the tests' corner of the screen that records WM_COMMAND and scroll messages.
class CParent : public CWnd {
public:
    struct Command {
        WPARAM wParam;
        LPARAM lParam;
    };
    struct Scroll {
        UINT message;
        int code;
        HWND from;
    };
    std::vector<Command> m_commands;
    std::vector<Scroll> m_scrolls;

    BOOL Open(int width, int height)
    {
        return CreateEx(WS_EX_TOPMOST, NULL, "skinlb test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft, kTop, width,
                        height, NULL, NULL);
    }
    int ScrollsFrom(HWND hWnd) const
    {
        int n = 0;
        for (const Scroll& s : m_scrolls)
            n += s.from == hWnd;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            m_commands.push_back({wParam, lParam});
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            m_scrolls.push_back({message, (int)LOWORD(wParam), (HWND)lParam});
        if (message == WM_ERASEBKGND) {
            RECT r;
            ::GetClientRect(m_hWnd, &r);
            ::FillRect((HDC)wParam, &r, (HBRUSH)::GetStockObject(WHITE_BRUSH));
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace skinlb
