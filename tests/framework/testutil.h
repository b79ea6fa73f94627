#pragma once
// Helpers of the framework tests: pumping messages with a deadline, closing message boxes.
#include <functional>

#include "framework/framework.h"

namespace fwtest {

// Dispatches messages (through the PreTranslateMessage chain) until done() or the deadline; TRUE when done.
// The deadline only guards against a hang; no test depends on how long anything takes.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage((int)msg.wParam);
                return done();
            }
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        } else {
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        }
    }
    return true;
}

// Dispatches what is queued now, without waiting.
inline void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A visible message box of this thread (class #32770 with the static text 0xFFFF), or null.
inline HWND FindMessageBox()
{
    struct Search {
        static BOOL CALLBACK Visit(HWND hWnd, LPARAM param)
        {
            char cls[16] = "";
            ::GetClassNameA(hWnd, cls, sizeof cls);
            if (lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, 0xFFFF)) {
                *(HWND*)param = hWnd;
                return FALSE;
            }
            return TRUE;
        }
    };
    HWND found = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), Search::Visit, (LPARAM)&found);
    return found;
}

// Calls action(box) once a message box of this thread shows; its modal loop runs the thread timer.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(std::function<void(HWND)> action)
    {
        s_action = std::move(action);
        s_seen = 0;
        s_busy = false;
        m_timer = ::SetTimer(NULL, 0, 20, Tick);
    }
    ~MessageBoxWatcher()
    {
        ::KillTimer(NULL, m_timer);
        s_action = nullptr;
    }
    int Seen() const { return s_seen; }

    // Presses the box's first button (OK or Yes).
    static void PressDefault(HWND box) { ::PostMessageA(box, WM_COMMAND, IDOK, 0); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND box = FindMessageBox();
        if (!box) {
            s_busy = false;
        } else if (!s_busy && s_action) {  // once per box, not again while it is closing
            s_busy = true;
            ++s_seen;
            s_action(box);
        }
    }
    UINT_PTR m_timer;
    static inline std::function<void(HWND)> s_action;
    static inline int s_seen = 0;
    static inline bool s_busy = false;
};

}  // namespace fwtest
