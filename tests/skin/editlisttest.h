#pragma once
// Helpers of the editable list tests: a parent window that records the notifications it sees (those
// its lists did not take for themselves), mouse clicks and keys posted to windows, and pumping through
// the PreTranslateMessage chain as the program's message loop does.
#include <algorithm>
#include <vector>

#include "tests/skin/skintest.h"

namespace editlist {

using namespace skintest;

class CNotifyParent : public CWnd {
public:
    std::vector<UINT> m_notes;  // notification codes that reached the parent's own handling

    BOOL Open(int width, int height)
    {
        return CreateEx(WS_EX_TOPMOST, NULL, "editable list test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft,
                        kTop, width, height, NULL, NULL);
    }
    bool Saw(UINT code) const { return std::find(m_notes.begin(), m_notes.end(), code) != m_notes.end(); }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (CWnd::OnNotify(wParam, lParam, result))
            return TRUE;
        m_notes.push_back(((NMHDR*)lParam)->code);
        return FALSE;
    }
};

// Dispatches what is queued now, each message through the PreTranslateMessage chain first.
inline void Pump()
{
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage((int)msg.wParam);
                return;
            }
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
}

inline void Click(HWND hWnd, POINT pt)
{
    ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Pump();
}

inline void DoubleClick(HWND hWnd, POINT pt)
{
    ::PostMessageA(hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Pump();
}

// A key pressed as the user does it: posted to the window and pumped.
inline void PostKey(HWND hWnd, UINT key)
{
    ::PostMessageA(hWnd, WM_KEYDOWN, key, 1);
    ::PostMessageA(hWnd, WM_KEYUP, key, 0xC0000001);
    Pump();
}

// Holds Shift (or another key) down in the thread's key state for the scope.
class KeyHeld {
public:
    explicit KeyHeld(int key) : m_key(key)
    {
        BYTE state[256];
        ::GetKeyboardState(state);
        state[m_key] |= 0x80;
        ::SetKeyboardState(state);
    }
    ~KeyHeld()
    {
        BYTE state[256];
        ::GetKeyboardState(state);
        state[m_key] &= (BYTE)~0x80;
        ::SetKeyboardState(state);
    }

private:
    int m_key;
};

inline CPoint Centre(const RECT& r)
{
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace editlist
