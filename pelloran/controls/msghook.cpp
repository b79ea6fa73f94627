/*
 * Ends in-place edits by watching messages that the thread's windows have already handled. A
 * static map from editor window to registration links the hook callback, which has no object of
 * its own, to the CMsgHook concerned. Register adds an entry; Unregister, the destructor and the
 * editor's WM_DESTROY remove it. HookProc passes messages to Inspect, which finds the owner
 * through the parent chain, keeps droppedDown current and calls Finish. Finish sends
 * synchronously, so the map can change before it returns.
 */
#include "pelloran/controls/msghook.h"

#include <map>
#include <vector>

namespace {

HHOOK g_hook = NULL;
int g_instances = 0;

// Editor window -> its registration. Constructed before the application object, destroyed after it.
std::map<HWND, CMsgHook*>& EditorMap()
{
    static std::map<HWND, CMsgHook*> map;
    return map;
}
// Forces the first call during static initialization; otherwise the first registration would build
// the map, and statics die in reverse order of construction.
std::map<HWND, CMsgHook*>& g_mapAtStart = EditorMap();

// The registration whose editor is hWnd or one of hWnd's ancestors; null when there is none.
CMsgHook* OwningRegistration(HWND hWnd)
{
    std::map<HWND, CMsgHook*>& map = EditorMap();
    for (HWND h = hWnd; h; h = ::GetParent(h)) {
        auto it = map.find(h);
        if (it != map.end())
            return it->second;
    }
    return nullptr;
}

}  // namespace

CMsgHook::CMsgHook() : editorWnd(NULL), listWnd(NULL), targetWnd(NULL), droppedDown(FALSE)
{
    // The hook is bound to the calling thread, so the first object must be created on the thread
    // whose windows are to be watched.
    if (g_instances++ == 0 && !g_hook)
        g_hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, HookProc, NULL, ::GetCurrentThreadId());
}

CMsgHook::~CMsgHook()
{
    // The map must never hold a destroyed object.
    Unregister();
    if (--g_instances == 0 && g_hook) {
        ::UnhookWindowsHookEx(g_hook);
        g_hook = NULL;
    }
}

int CMsgHook::GetInstanceCount()
{
    return g_instances;
}

BOOL CMsgHook::IsHookInstalled()
{
    return g_hook != NULL;
}

BOOL CMsgHook::Register(HWND editor, HWND list, HWND target)
{
    // Checked before the old registration is ended, so a failed call leaves that one in force. The
    // target is checked only when Finish sends.
    if (!::IsWindow(editor) || !::IsWindow(list))
        return FALSE;
    Unregister();
    editorWnd = editor;
    listWnd = list;
    targetWnd = target;
    EditorMap()[editor] = this;
    droppedDown = FALSE;
    return TRUE;
}

BOOL CMsgHook::Unregister()
{
    std::map<HWND, CMsgHook*>& map = EditorMap();
    auto it = map.find(editorWnd);
    // The second test protects an entry that another object has since made for the same editor.
    if (it == map.end() || it->second != this)
        return FALSE;
    map.erase(it);
    editorWnd = listWnd = targetWnd = NULL;
    droppedDown = FALSE;
    return TRUE;
}

void CMsgHook::Finish(BOOL commit) const
{
    HWND to = targetWnd ? targetWnd : listWnd;
    if (::IsWindow(to))
        ::SendMessageA(to, WM_ENDCELLEDIT, (WPARAM)commit, 0);
}

LRESULT CALLBACK CMsgHook::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && lParam && !EditorMap().empty())
        Inspect(*(const CWPRETSTRUCT*)lParam);
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

void CMsgHook::Inspect(const CWPRETSTRUCT& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
        // droppedDown is not consulted here: Enter or Escape ends the edit even with a list open.
        if (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) {
            if (CMsgHook* reg = OwningRegistration(msg.hwnd))
                reg->Finish(msg.wParam == VK_RETURN ? 1 : 0);
        }
        return;
    case WM_COMMAND: {
        const UINT note = HIWORD(msg.wParam);
        if (note == CBN_DROPDOWN || note == CBN_CLOSEUP) {
            if (CMsgHook* reg = OwningRegistration((HWND)msg.lParam))
                reg->droppedDown = note == CBN_DROPDOWN;
        }
        return;
    }
    case WM_NOTIFY: {
        const NMHDR* header = (const NMHDR*)msg.lParam;
        if (header && (header->code == DTN_DROPDOWN || header->code == DTN_CLOSEUP)) {
            if (CMsgHook* reg = OwningRegistration(header->hwndFrom))
                reg->droppedDown = header->code == DTN_DROPDOWN;
        }
        return;
    }
    case WM_DESTROY: {
        // An exact lookup, not OwningRegistration: the destruction of a child inside the editor
        // must not end the registration.
        auto it = EditorMap().find(msg.hwnd);
        if (it != EditorMap().end())
            it->second->Unregister();
        return;
    }
    case WM_KILLFOCUS: {
        CMsgHook* reg = OwningRegistration(msg.hwnd);
        if (!reg || reg->droppedDown)
            return;
        // The window gaining the focus, or null. A move from a combo box to its own inner edit
        // finds the same registration and ends nothing; null finds none and commits.
        HWND to = (HWND)msg.wParam;
        if (OwningRegistration(to) != reg)
            reg->Finish(1);
        return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MENUSELECT:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL: {
        if (OwningRegistration(msg.hwnd))
            return;
        // Finishing an edit changes the map: take the registrations first, check each again before use.
        std::vector<CMsgHook*> regs;
        for (auto& entry : EditorMap())
            regs.push_back(entry.second);
        for (CMsgHook* reg : regs) {
            // Compares pointers without dereferencing them, since an earlier Finish may have led
            // to this object's destruction.
            bool live = false;
            for (auto& entry : EditorMap())
                live = live || entry.second == reg;
            if (!live || !::IsWindow(reg->editorWnd) || reg->droppedDown)
                continue;
            if (::SendMessageA(reg->editorWnd, CB_GETDROPPEDSTATE, 0, 0) || ::SendMessageA(reg->editorWnd, DTM_GETMONTHCAL, 0, 0))
                continue;
            reg->Finish(1);
        }
        return;
    }
    default:
        return;
    }
}
