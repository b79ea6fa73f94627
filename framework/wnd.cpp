/*
 * Binds C++ objects to windows and routes the windows' messages into message maps. Creation uses a
 * CBT hook that attaches the object and installs AfxWndProc before WM_NCCREATE arrives. AfxWndProc
 * then finds the object in the permanent map, AfxCallWndProc records the message in a per-thread
 * frame, and WindowProc tries the maps before the former window procedure. Control messages are
 * offered to the bound child first, through OnChildNotify. WM_NCDESTROY ends the binding in
 * CleanUpAfterNcDestroy. Handles without an object get temporary wrappers from a per-thread map.
 */
#include "framework/wnd.h"

#include <unordered_map>

#include "framework/dataexchange.h"
#include "framework/handlemap.h"
#include "framework/menu.h"
#include "framework/msgmap.h"
#include "framework/scrollbar.h"
#include "framework/winapp.h"
#include "framework/wrappercounts.h"

IMPLEMENT_DYNCREATE(CWnd, CObject)

const CWnd CWnd::wndTop(HWND_TOP);
// These constants carry the special z-order values that SetWindowPos takes in place of a window.
// They are not in the permanent map, so ~CWnd does not try to destroy such a handle.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// Bound objects of all threads. Never destroyed, so objects that outlive static destruction stay safe.
struct PermanentMap {
    PermanentMap() { ::InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    // One object at most for a handle; Attach refuses a second.
    std::unordered_map<HWND, CWnd*> map;
};

PermanentMap& Permanent()
{
    static PermanentMap* permanent = new PermanentMap;
    return *permanent;
}

// Holds the map's lock for a scope. Its users touch only the map and m_hWnd meanwhile and send no
// message, so a window procedure on another thread cannot get stuck behind it.
class MapLock {
public:
    MapLock() { ::EnterCriticalSection(&Permanent().lock); }
    ~MapLock() { ::LeaveCriticalSection(&Permanent().lock); }
};

BOOL IsWindowAlive(HWND h)
{
    return ::IsWindow(h);
}

// Sets the handle without Attach: the wrapper stays out of the permanent map and receives no
// messages.
CWnd* CreateWrapper(HWND h)
{
    CWnd* wnd = new CWnd;
    wnd->m_hWnd = h;
    return wnd;
}

void DestroyWrapper(CWnd* wnd)
{
    // With the handle cleared, ~CWnd has no window to deal with.
    wnd->m_hWnd = NULL;
    delete wnd;
}

// One map per thread, so wrappers need no lock. They are freed by pruning, so do not store the
// pointer or hand it to another thread.
CHandleMap<CWnd, HWND>& TempMap()
{
    static thread_local CHandleMap<CWnd, HWND> map(IsWindowAlive, CreateWrapper, DestroyWrapper);
    return map;
}

// The messages being processed on this thread, innermost first.
struct MsgFrame {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    MsgFrame* outer;
};
// Head of the chain. The frames live on the stacks of the running AfxCallWndProc calls, and
// Default and the reflection calls read the current message here.
thread_local MsgFrame* t_frame = nullptr;

thread_local HHOOK t_hook = NULL;
thread_local CWnd* t_wndInit = nullptr;      // object to bind to the next created window
thread_local CWnd* t_wndCreating = nullptr;  // object whose CreateEx is running

void GetTextOf(HWND h, CString& text)
{
    const int length = ::GetWindowTextLengthA(h);
    LPSTR buffer = text.GetBuffer(length);
    // The length asked for beforehand can be larger than the real text, so the number of
    // characters copied sets the final length.
    const int n = ::GetWindowTextA(h, buffer, length + 1);
    text.ReleaseBuffer(n > 0 ? n : 0);
}

}  // namespace

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    // t_wndInit is set only until the expected window appears; windows created later, for example
    // by that window's own WM_CREATE handler, pass through untouched.
    if (code == HCBT_CREATEWND && t_wndInit) {
        HWND hWnd = (HWND)wParam;
        char className[32] = "";
        ::GetClassNameA(hWnd, className, sizeof className);
        // Input-method windows are made on the fly by the system; they are not the window asked for.
        if (lstrcmpiA(className, "IME") != 0 && lstrcmpiA(className, "MSCTFIME UI") != 0) {
            CWnd* wnd = t_wndInit;
            // Cleared before any other code runs: PreSubclassWindow may create windows itself, and
            // AfxUnhookWindowCreate reads null as a sign that the window came.
            t_wndInit = nullptr;
            if (wnd->Attach(hWnd)) {
                wnd->PreSubclassWindow();
                WNDPROC old = (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
                // If AfxWndProc were stored as its own former procedure, DefWindowProc would call
                // back into it without end.
                if (old != AfxWndProc)
                    wnd->m_pfnSuper = old;
                ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
            }
        }
    }
    return ::CallNextHookEx(t_hook, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* wnd)
{
    // The hook is installed once for a thread and kept; while t_wndInit is null it only passes
    // calls on.
    if (!t_hook)
        t_hook = ::SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, NULL, ::GetCurrentThreadId());
    t_wndInit = wnd;
}

BOOL AfxUnhookWindowCreate()
{
    // Still set means that the hook never saw the window. Clearing it keeps the next unrelated
    // window from being bound to this object.
    if (t_wndInit) {
        t_wndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

CWnd* AfxGetWndBeingCreated()
{
    return t_wndCreating;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    // Once an object is unbound, its window can still have this procedure; such messages get the
    // system's default handling.
    if (!wnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Pushed before the handlers run and popped after them, so a message sent from inside a
    // handler has its own frame and the outer one is current again afterwards.
    MsgFrame frame = {hWnd, message, wParam, lParam, t_frame};
    t_frame = &frame;
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // A handler that did not pass WM_NCDESTROY on to CWnd left the object bound: unbind it now.
        // (wnd itself may be gone: PostNcDestroy may have deleted it.)
        if (CWnd* still = CWnd::FromHandlePermanent(hWnd))
            still->CleanUpAfterNcDestroy();
    }
    // Reads only the local frame, because wnd may have been deleted by now.
    t_frame = frame.outer;
    return result;
}

// CWnd's own map: the defaults that reflect to children and the unbinding at WM_NCDESTROY.
const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    using ThisClass = CWnd;
    // The entry with the null pfn ends the search of this table, and the null base pointer in map
    // ends the chain of classes.
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_WM_CTLCOLOR()
        ON_WM_DRAWITEM()
        ON_WM_MEASUREITEM()
        ON_WM_COMPAREITEM()
        ON_WM_DELETEITEM()
        ON_WM_HSCROLL()
        ON_WM_VSCROLL()
        ON_WM_NCDESTROY()
        {0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_pCtrlSite(NULL) {}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(NULL), m_pCtrlSite(NULL) {}

CWnd::~CWnd()
{
    // The application must not keep a pointer to an object that is going away.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = NULL;
    // Only an object bound in the map destroys its window; a temporary wrapper or a detached
    // object leaves it alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // The derived parts are gone already, so only CWnd's handling sees the destruction.
        ::DestroyWindow(m_hWnd);
        if (m_hWnd && FromHandlePermanent(m_hWnd) == this)  // e.g. a window of another thread
            UnsubclassWindow();
    }
    ReleaseControlSite();
}

size_t WrapperWindows()
{
    MapLock lock;
    return Permanent().map.size();
}

// Returns only bound objects, from whichever thread, and NULL for other handles. Use it where a
// temporary wrapper would be of no use, as in message routing.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return NULL;
    MapLock lock;
    auto it = Permanent().map.find(hWnd);
    return it == Permanent().map.end() ? NULL : it->second;
}

// The bound object comes first, so derived classes are found again; otherwise the thread's
// temporary wrapper is returned, which the caller must not delete.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return NULL;
    if (CWnd* wnd = FromHandlePermanent(hWnd))
        return wnd;
    return TempMap().FromHandle(hWnd);
}

void CWnd::PruneTempObjects()
{
    TempMap().Prune();
}

BOOL CWnd::Attach(HWND hWnd)
{
    // Refuses a null handle, an object that has a window already and, below, a handle bound to
    // another object. This keeps handles and objects one to one.
    if (!hWnd || m_hWnd)
        return FALSE;
    MapLock lock;
    auto& map = Permanent().map;
    if (map.find(hWnd) != map.end())
        return FALSE;
    map[hWnd] = this;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        MapLock lock;
        auto& map = Permanent().map;
        auto it = map.find(hWnd);
        // Only this object's own entry is removed: a temporary wrapper with the same handle must
        // not unbind the real owner.
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
    m_hWnd = NULL;
    return hWnd;
}

// Takes over a window that exists already, with the same steps as the creation hook: bind, call
// PreSubclassWindow, then replace the procedure. PreSubclassWindow therefore has the handle but
// gets no messages through AfxWndProc yet.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC old = (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    if (old != AfxWndProc)
        m_pfnSuper = old;
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    HWND hWnd = ::GetDlgItem(parent->m_hWnd, (int)id);
    return hWnd ? SubclassWindow(hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return NULL;
    // The old procedure is put back only while AfxWndProc is still the current one. If other code
    // has subclassed the window since, writing here would cut that code out of the chain.
    if (m_pfnSuper && (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == AfxWndProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

// Ends the life of the binding, called from OnNcDestroy or, when a handler kept the message from
// CWnd, from AfxCallWndProc. After the first run the handle is no longer in the map, so the second
// caller finds nothing to do.
void CWnd::CleanUpAfterNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The main window is gone: the program's message loop ends.
        app->m_pMainWnd = NULL;
        ::PostQuitMessage(0);
    }
    // A control has seen its window end (WM_NCDESTROY went through it): it can be let go now.
    ReleaseControlSite();
    // The object has to be out of the map with a null m_hWnd before PostNcDestroy: if it deletes
    // itself there, ~CWnd must not try to destroy the window again.
    UnsubclassWindow();
    PostNcDestroy();  // may delete this
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Windows without a class name share a plain one with an arrow cursor. A system colour is
    // passed as a brush by its number plus 1.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext*)
{
    // Meant for child windows, as WS_CHILD is forced; pop-ups and frames go through CreateEx.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // Turns the corners into position and size: (10, 20, 110, 70) becomes x 10, y 20, 100 by 50.
    // The id travels in the menu parameter, where Windows expects it for a child window.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : NULL, (HMENU)(UINT_PTR)id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    // An object holds one window at a time.
    if (m_hWnd)
        return FALSE;
    AfxInitCommonControls();
    CREATESTRUCTA cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = (LONG)style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // An override may change the fields of cs or refuse. PostNcDestroy runs on refusal too, so an
    // object that deletes itself there is freed; the caller must not use such an object after
    // FALSE.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Creations nest when a WM_CREATE handler makes child windows, so the outer object is
    // remembered and put back afterwards.
    CWnd* outer = t_wndCreating;
    t_wndCreating = this;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                  cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    const BOOL bound = AfxUnhookWindowCreate();
    t_wndCreating = outer;
    if (!bound) {
        PostNcDestroy();  // the window was never made, so WM_NCDESTROY will not come
        return FALSE;
    }
    // The hook may have bound a window that failed later, for instance because OnCreate returned
    // -1. WM_NCDESTROY has then done the cleanup and the object may be gone, so only the local
    // handle is read.
    return hWnd != NULL;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The message maps come first; a message that no handler takes goes to the former procedure.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    // The message is compared first, so no member is read after WM_NCDESTROY, when the object may
    // have been deleted.
    if (message == WM_WINDOWPOSCHANGED && m_pCtrlSite)
        OnControlMoved();
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // m_pfnSuper is the procedure the window had before AfxWndProc. It goes through
    // CallWindowProcA because the stored value can be a conversion handle and not a plain function
    // address.
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Passes on the message now being handled with its original parameters, whatever the handler did
// to its decoded arguments. Outside a message there is no frame and the result is 0.
LRESULT CWnd::Default()
{
    MsgFrame* frame = t_frame;
    if (!frame)
        return 0;
    return DefWindowProc(frame->message, frame->wParam, frame->lParam);
}

// Searches from the most derived class towards CWnd. An entry fits when message and code are equal
// and the id lies in its range: nID 100 and nLastID 110 accept id 105. A handler that returns
// FALSE lets the search go on to later entries and base classes.
BOOL CWnd::DispatchToMap(UINT key, UINT code, UINT id, AFX_MSGCALL& call)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            if (entry->nMessage == key && entry->nCode == code && entry->nID <= id && id <= entry->nLastID) {
                if (entry->pfn(this, call))
                    return TRUE;  // this may be gone now: do not touch it
            }
        }
    }
    return FALSE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // A notification without a header cannot be routed and counts as not handled.
        if (!lParam || !OnNotify(wParam, lParam, &r))
            return FALSE;
        *result = r;
        return TRUE;
    }
    UINT key = message;
    // The seven colour messages, 0x0132 to 0x0138, share one map key; call keeps the real message
    // number, so the kind of control is not lost.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        key = WM_CTLCOLOR;
    // Plain messages are looked up with code 0 and id 0.
    AFX_MSGCALL call = {message, wParam, lParam, 0, &r};
    if (!DispatchToMap(key, 0, 0, call))
        return FALSE;
    *result = r;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    HWND control = (HWND)lParam;
    UINT code = HIWORD(wParam);
    if (!control) {
        // An accelerator arrives with 1 in the high word and a menu item with 0; both end up with
        // code 0.
        code = 0;  // a menu item or an accelerator: handled by ON_COMMAND entries
    } else if (control != m_hWnd) {
        // The control gets the first chance. When it takes the message, the parent's map is not
        // searched.
        CWnd* child = FromHandlePermanent(control);
        if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, NULL))
            return TRUE;
    }
    LRESULT r = 0;
    AFX_MSGCALL call = {WM_COMMAND, wParam, lParam, id, &r};
    return DispatchToMap(WM_COMMAND, code, id, call);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = (NMHDR*)lParam;
    // The same order as for WM_COMMAND: the sending control first, then this window's map, which
    // is searched by notification code and id.
    if (header->hwndFrom && header->hwndFrom != m_hWnd) {
        CWnd* child = FromHandlePermanent(header->hwndFrom);
        if (child && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
            return TRUE;
    }
    const UINT id = (UINT)header->idFrom;
    AFX_MSGCALL call = {WM_NOTIFY, wParam, lParam, id, result};
    return DispatchToMap(WM_NOTIFY, header->code, id, call);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Classes such as CTabCtrl override this to act on a reflected message before or after their
    // map is searched.
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks up a parent's message in the control's own map under WM_REFLECT_BASE plus its number. The
// shift keeps it apart from the same message sent to the control itself, such as WM_HSCROLL from
// its own scroll bar.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        if (!OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &r))
            return FALSE;
        break;
    case WM_COMMAND: {
        AFX_MSGCALL call = {message, wParam, lParam, LOWORD(wParam), &r};
        // The search uses id 0, since the entry stands in the map of the control concerned; the
        // real id is still in call.
        if (!DispatchToMap(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, call))
            return FALSE;
        break;
    }
    case WM_NOTIFY: {
        NMHDR* header = (NMHDR*)lParam;
        // The handler writes the notification's result itself; an _EX handler that returns FALSE leaves
        // its result for the parent's handler to keep or replace.
        LRESULT* out = result ? result : &r;
        AFX_MSGCALL call = {message, wParam, lParam, (UINT)header->idFrom, out};
        return DispatchToMap(WM_REFLECT_BASE + WM_NOTIFY, header->code, 0, call);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            AFX_MSGCALL call = {message, wParam, lParam, 0, &r};
            if (!DispatchToMap(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, call))
                return FALSE;
            break;
        }
        // Other messages are not reflected, and the parent keeps them.
        return FALSE;
    }
    if (result)
        *result = r;
    return TRUE;
}

// Called on the child while the parent handles a message: t_frame still describes the parent's
// message, and that is what the child is offered.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result)
{
    MsgFrame* frame = t_frame;
    if (!frame)
        return FALSE;
    return OnChildNotify(frame->message, frame->wParam, frame->lParam, result);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* result)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    // A control without a bound object gives FALSE, and the caller goes on to its default.
    return child ? child->SendChildNotifyLastMsg(result) : FALSE;
}

BOOL CWnd::WalkPreTranslateTree(MSG* msg)
{
    // A message posted to the thread has no window and so no chain to walk.
    if (!msg->hwnd)
        return FALSE;
    CWnd* mainWnd = AfxGetMainWnd();
    HWND mainHwnd = mainWnd ? mainWnd->m_hWnd : NULL;
    // Goes from the target window upwards, so a control sees the message before its dialog, and
    // the dialog before the main window. GetParent gives the owner of a pop-up, which leads from
    // an owned dialog on to its owner.
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* wnd = FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        // The main window has just had its turn; returning here keeps it from being asked a second
        // time below.
        if (h == mainHwnd)
            return FALSE;
    }
    // A message of another top-level window (a modeless tool window) also passes the main window.
    if (mainHwnd && FromHandlePermanent(mainHwnd) == mainWnd)
        return mainWnd->PreTranslateMessage(msg);
    return FALSE;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    // The transfers are done by the derived class; a failure it records in dx turns the result to
    // FALSE.
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, message, wParam, lParam);
        if (deep && ::GetTopWindow(child)) {
            // A wrapper on the stack gives the recursion an object without filling the temporary
            // map. Its handle is cleared afterwards, so the destructor has no window to deal with.
            CWnd wrapper;
            wrapper.m_hWnd = child;
            wrapper.SendMessageToDescendants(message, wParam, lParam, deep);
            wrapper.m_hWnd = NULL;
        }
    }
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::GetDlgItem(int id, HWND* hWnd) const
{
    *hWnd = ::GetDlgItem(m_hWnd, id);
}

int CWnd::SetDlgCtrlID(int id)
{
    return (int)::SetWindowLongPtrA(m_hWnd, GWLP_ID, id);
}

CWnd* CWnd::GetParent() const
{
    // For a pop-up Windows returns the owner here, not a parent.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* newParent)
{
    // A null parent makes the desktop the new parent. The result is the former parent.
    return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : NULL));
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    for (;;) {
        // A child steps to its parent, another window to its owner, until there is none: a button
        // in a dialog owned by a frame leads to the frame.
        HWND next = (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD) ? ::GetParent(top) : ::GetWindow(top, GW_OWNER);
        if (!next)
            break;
        top = next;
    }
    return FromHandle(top);
}

CWnd* CWnd::GetWindow(UINT cmd) const
{
    return FromHandle(::GetWindow(m_hWnd, cmd));
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE;
}

CWnd* CWnd::ChildWindowFromPoint(POINT pt, UINT flags) const
{
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, pt, flags));
}

CWnd* CWnd::FindWindow(LPCSTR className, LPCSTR windowName)
{
    return FromHandle(::FindWindowA(className, windowName));
}

CWnd* CWnd::FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName)
{
    return FromHandle(::FindWindowExA(parent, childAfter, className, windowName));
}

CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::WindowFromPoint(POINT pt)
{
    return FromHandle(::WindowFromPoint(pt));
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
}

void CWnd::SetDlgItemText(int id, LPCSTR text)
{
    ::SetDlgItemTextA(m_hWnd, id, text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    // An unknown id gives an empty text and length 0, so old contents of text do not remain.
    if (!item) {
        text.Empty();
        return 0;
    }
    GetTextOf(item, text);
    return text.GetLength();
}

int CWnd::GetDlgItemText(int id, LPSTR buffer, int maxCount) const
{
    return (int)::GetDlgItemTextA(m_hWnd, id, buffer, maxCount);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    ::CheckDlgButton(m_hWnd, id, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    return ::IsDlgButtonChecked(m_hWnd, id);
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    // Both ends of the range are included, and ids that belong to no button are passed over. 0
    // means that none is checked.
    for (int id = firstId; id <= lastId; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    }
    return 0;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // A null insertAfter equals HWND_TOP and raises the window; pass SWP_NOZORDER to leave the
    // order as it is.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : NULL, x, y, cx, cy, flags);
}

// A RECT is laid out as two POINTs, and the corners are converted one after the other. With the
// client origin at (100, 50), the rectangle (0, 0, 20, 10) becomes (100, 50, 120, 60).
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)rect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)rect) + 1);
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)rect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)rect) + 1);
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : NULL, points, count);
}

// The rectangle is passed as 2 points. A null target window means screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : NULL, (LPPOINT)rect, 2);
}

// Centres the window over another one and then pushes it back inside its limits. area is what it
// is centred on and bounds is where it has to stay; both are in the parent's client coordinates
// for a child and in screen coordinates otherwise.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    const DWORD style = GetStyle();
    HWND center = alternateOwner ? alternateOwner->m_hWnd
                                 : ((style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    RECT self;
    ::GetWindowRect(m_hWnd, &self);
    RECT area, bounds;
    if (style & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &bounds);
        area = bounds;
        // A window other than the parent is measured on the screen first and then brought into the
        // parent's coordinates.
        if (center && center != parent) {
            ::GetWindowRect(center, &area);
            ::MapWindowPoints(NULL, parent, (LPPOINT)&area, 2);
        }
        ::MapWindowPoints(NULL, parent, (LPPOINT)&self, 2);
    } else {
        MONITORINFO info = {sizeof info};
        // The monitor of the window being centred on is used, so a dialog opens on the same screen
        // as its owner. The work area leaves out the taskbar.
        HMONITOR monitor = ::MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST);
        ::GetMonitorInfoA(monitor, &info);
        bounds = info.rcWork;
        // A hidden or minimized window gives no useful place, so the work area is used instead.
        if (center && ::IsWindowVisible(center) && !::IsIconic(center))
            ::GetWindowRect(center, &area);
        else
            area = bounds;
    }
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    // The middle of the area minus half the size: an area from 100 to 500 and a width of 200 give
    // x = 300 - 100 = 200.
    int x = (area.left + area.right) / 2 - width / 2;
    int y = (area.top + area.bottom) / 2 - height / 2;
    // The right and bottom limits are applied before left and top, so a window larger than the
    // bounds keeps its upper left corner in view.
    if (x + width > bounds.right)
        x = bounds.right - width;
    if (x < bounds.left)
        x = bounds.left;
    if (y + height > bounds.bottom)
        y = bounds.bottom - height;
    if (y < bounds.top)
        y = bounds.top;
    ::SetWindowPos(m_hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    // Windows rejects the structure unless length is filled in, so callers need not do it.
    placement->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, placement);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    // Works on a copy, as the caller's structure is const and its length may be unset.
    WINDOWPLACEMENT copy = *placement;
    copy.length = sizeof copy;
    return ::SetWindowPlacement(m_hWnd, &copy);
}

int CWnd::SetWindowRgn(HRGN rgn, BOOL redraw)
{
    // After success the system owns the region; the caller must not change or delete it.
    return ::SetWindowRgn(m_hWnd, rgn, redraw);
}

void CWnd::GetWindowText(CString& text) const
{
    GetTextOf(m_hWnd, text);
}

// The window does not take over the font, so it has to live as long as the window uses it. Null
// selects the system font.
void CWnd::SetFont(CFont* font, BOOL redraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)(font ? font->m_hObject : NULL), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle((HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    // Returns the icon set before, which is not destroyed here.
    return (HICON)::SendMessageA(m_hWnd, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)icon);
}

HICON CWnd::GetIcon(BOOL bigIcon) const
{
    return (HICON)::SendMessageA(m_hWnd, WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0);
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
    // Bits are removed before others are added, so a bit in both masks ends up set: style 5,
    // remove 4, add 6 gives 1 | 6 = 7.
    const DWORD newStyle = (style & ~remove) | add;
    // FALSE says that nothing had to change, not that something failed.
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)newStyle);
    // Pass SWP_FRAMECHANGED when a frame style changes: Windows keeps using its cached frame until
    // then. Position, size and order stay untouched.
    if (flags)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
    // The same rule as in ModifyStyle, applied to the extended style.
    const DWORD newStyle = (style & ~remove) | add;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, (LONG)newStyle);
    if (flags)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

// A null region stands for the whole client area.
void CWnd::InvalidateRgn(CRgn* rgn, BOOL erase)
{
    ::InvalidateRgn(m_hWnd, rgn ? (HRGN)rgn->m_hObject : NULL, erase);
}

void CWnd::ValidateRgn(CRgn* rgn)
{
    ::ValidateRgn(m_hWnd, rgn ? (HRGN)rgn->m_hObject : NULL);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* rgn, UINT flags)
{
    // With both rect and rgn null the whole client area is meant.
    return ::RedrawWindow(m_hWnd, rect, rgn ? (HRGN)rgn->m_hObject : NULL, flags);
}

CDC* CWnd::GetDC()
{
    // Each DC obtained here has to go back through ReleaseDC on the same window.
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc)
{
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

CDC* CWnd::BeginPaint(LPPAINTSTRUCT paint)
{
    // Belongs inside WM_PAINT handling and needs a matching EndPaint, since BeginPaint marks the
    // update region as valid.
    return CDC::FromHandle(::BeginPaint(m_hWnd, paint));
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    info->cbSize = sizeof(SCROLLINFO);
    // mask picks the fields to read; the others in info are not filled.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    // Unlike in GetScrollInfo, fMask is the caller's job here: it says which fields are to be set.
    info->cbSize = sizeof(SCROLLINFO);
    return ::SetScrollInfo(m_hWnd, bar, info, redraw);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// Default handlers: pass the message on, after offering it to the child it is about where that applies.

int CWnd::OnCreate(LPCREATESTRUCTA) { return (int)Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCTA) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy()
{
    // The former procedure has to see the message while m_hWnd and m_pfnSuper are still set. The
    // cleanup clears both and may delete the object, so nothing may follow it.
    Default();
    CleanUpAfterNcDestroy();
}

// The system's default for WM_CLOSE destroys the window; an override that returns without calling
// this keeps it open.
void CWnd::OnClose() { Default(); }
// An override has to call BeginPaint or this default: until the update region is validated,
// WM_PAINT keeps coming.
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT)
{
    LRESULT result = 0;
    // A dialog gets WM_CTLCOLORDLG with its own handle, and that must not be reflected back to
    // itself. A control that handles the message supplies the brush through result.
    if (wnd && wnd->m_hWnd && wnd->m_hWnd != m_hWnd && ReflectLastMsg(wnd->m_hWnd, &result))
        return (HBRUSH)result;
    return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis)
{
    // For a menu hwndItem holds a menu handle and not a window, so it is looked up among the menus
    // and kept out of the reflection below.
    if (dis->CtlType == ODT_MENU) {
        // Owner-drawn menu items go to the menu object that holds their menu.
        if (CMenu* menu = CMenu::FromHandlePermanent((HMENU)dis->hwndItem)) {
            menu->DrawItem(dis);
            return;
        }
    }
    if (dis->CtlType != ODT_MENU && ReflectLastMsg(dis->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis)
{
    if (mis->CtlType == ODT_MENU) {
        // This structure has no menu handle, so the menu is found by the item's id and data.
        if (CMenu* menu = CMenu::FindOwnerOfItem(mis->itemID, mis->itemData)) {
            menu->MeasureItem(mis);
            return;
        }
    }
    if (mis->CtlType != ODT_MENU) {
        // The structure names the control only by its id, which need not be unique. Prefer the child
        // whose own message made it ask (a list re-measuring in WM_WINDOWPOSCHANGED, a combo box in its
        // WM_CREATE), then the window being created, then the first child with that id.
        CWnd* child = NULL;
        // The innermost frame is the WM_MEASUREITEM itself, so the search starts one further out.
        // A frame counts only if its window is a direct child with the id asked for.
        for (MsgFrame* frame = t_frame ? t_frame->outer : nullptr; frame && !child; frame = frame->outer) {
            if (frame->hWnd != m_hWnd && ::GetParent(frame->hWnd) == m_hWnd
                && (UINT)::GetDlgCtrlID(frame->hWnd) == mis->CtlID)
                child = FromHandlePermanent(frame->hWnd);
        }
        CWnd* creating = t_wndCreating;
        // m_hWnd is set once the hook has bound the object; before that there is no window to
        // compare.
        if (!child && creating && creating->m_hWnd && ::GetParent(creating->m_hWnd) == m_hWnd
            && (UINT)::GetDlgCtrlID(creating->m_hWnd) == mis->CtlID)
            child = creating;
        if (!child)
            child = FromHandlePermanent(::GetDlgItem(m_hWnd, (int)mis->CtlID));
        // The child is offered the message from t_frame, which is still this window's
        // WM_MEASUREITEM.
        if (child && child != this && child->SendChildNotifyLastMsg())
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT cis)
{
    LRESULT result = 0;
    // The control's answer is the sort order of the two items and goes back unchanged.
    if (ReflectLastMsg(cis->hwndItem, &result))
        return (int)result;
    return (int)Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT dis)
{
    if (ReflectLastMsg(dis->hwndItem))
        return;
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* scrollBar)
{
    // A null scrollBar means the window's own standard bar, which has no control to reflect to.
    if (scrollBar && scrollBar->m_hWnd && scrollBar->m_hWnd != m_hWnd && ReflectLastMsg(scrollBar->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* scrollBar)
{
    if (scrollBar && scrollBar->m_hWnd && scrollBar->m_hWnd != m_hWnd && ReflectLastMsg(scrollBar->m_hWnd))
        return;
    Default();
}

// The handlers from here on ignore their decoded arguments, because Default takes the raw message
// from t_frame. An override that wants the normal behaviour as well calls its base version.
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
// For a child window the system default hands the wheel on to the parent, so an override that does
// not call this stops that.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
// Arrives only after tracking was requested with TrackMouseEvent, and each request covers one
// leave.
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
// The system default for this message is what sends WM_SIZE and WM_MOVE; an override that does not
// call this one stops OnSize and OnMove.
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseLeave() { Default(); }
// The default carries out moving, sizing, minimizing and closing, so commands an override does not
// handle itself have to come here.
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
// The system default passes the message of a child window on to its parent.
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return (BOOL)Default(); }
