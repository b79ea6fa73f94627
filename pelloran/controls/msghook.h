#pragma once
// CMsgHook: ends an in-place cell edit when the user leaves the editor. One registration per list; every
// registration of the GUI thread shares one WH_CALLWNDPROCRET hook, installed by the first CMsgHook and
// removed with the last. After a window has handled a message the hook looks at it and sends the
// finishing message 0x40A (wParam 1 commit, 0 discard) to the registration's target (the list when no
// target was given):
//   Enter / Escape on the editor (or a window inside it)       -> 1 / 0
//   the editor (or a window inside it) loses the focus to a window outside it -> 1
//   a click, wheel, scroll or menu selection on any other window -> 1
// While the editor's drop-down list or calendar is open (CBN_DROPDOWN..CBN_CLOSEUP, DTN_DROPDOWN..
// DTN_CLOSEUP, or the editor says so), focus loss and outside clicks do not end the edit.
#include "framework/framework.h"

const UINT WM_ENDCELLEDIT = WM_USER + 10;  // 0x40A: wParam 1 commit, 0 discard

class CMsgHook {
public:
    CMsgHook();
    virtual ~CMsgHook();  // a registration still in force ends here

    // FALSE (and nothing registered) unless editor and list are windows. Ends this object's previous
    // registration first.
    BOOL Register(HWND editor, HWND list, HWND target);
    // FALSE when nothing was registered.
    BOOL Unregister();

    BOOL IsRegistered() const { return editorWnd != NULL; }
    HWND GetEditor() const { return editorWnd; }
    BOOL IsDroppedDown() const { return droppedDown; }
    // Live CMsgHook objects of the process, and whether the thread's hook is installed (for tests).
    static int GetInstanceCount();
    static BOOL IsHookInstalled();

private:
    HWND editorWnd;
    HWND listWnd;
    HWND targetWnd;
    BOOL droppedDown;

    void Finish(BOOL commit) const;
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    static void Inspect(const CWPRETSTRUCT& msg);
};
