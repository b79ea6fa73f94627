/*
 * Runs a program around one application object and holds the framework's global services. The
 * CWinApp constructor registers the object in g_app, which the AfxGet functions read. AfxWinMain
 * stores the start data, settles the title and calls InitInstance, then enters Run or leaves
 * through ExitInstance. Run does idle work while the queue is empty, and a message passes
 * AfxPreTranslateMessage before it is translated and dispatched. AfxPumpMessage takes the same
 * path for one message, for loops nested inside that one.
 */
#include "framework/winapp.h"

#include <cstdio>
#include <vector>

#include "framework/dc.h"

IMPLEMENT_DYNAMIC(CWinApp, CObject)

namespace {

// Null before the application object is constructed and after it is destroyed, so readers test it.
CWinApp* g_app = nullptr;
// Null until AfxSetResourceHandle is called; resources then come from the program's instance.
HINSTANCE g_resourceHandle = NULL;

// The program's file name without folder and extension: C:\Tools\Demo.exe gives Demo.
CString ProgramTitle()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, path, sizeof path);
    CString name(path);
    const int slash = name.ReverseFind('\\');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    // A dot in first place is part of the name and not the start of an extension.
    if (dot > 0)
        name = name.Left(dot);
    return name;
}

}  // namespace

CWinApp::CWinApp(LPCSTR appName)
    : m_hInstance(::GetModuleHandleA(NULL)), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL), m_pszAppName(NULL),
      m_pMainWnd(NULL), m_nExitCode(0), m_appName(appName)
{
    // Set in the body because m_appName is declared after m_pszAppName and so is constructed
    // later. The pointer leads into m_appName, which has to stay unchanged.
    m_pszAppName = m_appName.IsEmpty() ? NULL : m_appName.GetString();
    g_app = this;
}

CWinApp::~CWinApp()
{
    // Another object may have registered since; only the registered one clears the pointer.
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetStartup(HINSTANCE instance, LPSTR cmdLine, int cmdShow)
{
    m_hInstance = instance;
    m_lpCmdLine = cmdLine;
    m_nCmdShow = cmdShow;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

int CWinApp::Run()
{
    MSG msg;
    LONG idleCount = 0;
    for (;;) {
        // While no message waits, OnIdle is called with 0, 1, 2 and so on until it returns FALSE;
        // GetMessageA then blocks. The next message starts the count again at 0.
        while (!::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                break;
        }
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        if (got == 0) {
            m_nExitCode = (int)msg.wParam;
            return ExitInstance();
        }
        // -1 reports an error, and msg then holds nothing to dispatch.
        if (got == -1)
            continue;
        idleCount = 0;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

BOOL CWinApp::OnIdle(LONG)
{
    AfxOnIdle();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    return CWnd::WalkPreTranslateTree(msg);
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT)
{
    // The box belongs to this thread's active window. Failing that, the last active pop-up of a
    // visible main window owns it, so the box does not end up behind an open dialog.
    HWND owner = ::GetActiveWindow();
    if (!owner && m_pMainWnd && m_pMainWnd->m_hWnd && ::IsWindowVisible(m_pMainWnd->m_hWnd))
        owner = ::GetLastActivePopup(m_pMainWnd->m_hWnd);
    return ::MessageBoxA(owner, prompt, AfxGetAppName(), type);
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : NULL;
}

LPCSTR AfxGetAppName()
{
    if (g_app && g_app->m_pszAppName)
        return g_app->m_pszAppName;
    static CString fallback;  // set once, on the first call
    if (fallback.IsEmpty())
        fallback = ProgramTitle();
    return fallback;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_app ? g_app->m_hInstance : ::GetModuleHandleA(NULL);
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resourceHandle ? g_resourceHandle : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE instance)
{
    g_resourceHandle = instance;
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId)
{
    if (g_app)
        return g_app->DoMessageBox(text, type, helpId);
    return ::MessageBoxA(::GetActiveWindow(), text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(textId);
    // -1 stands for no help id, and the text's own id takes its place.
    return AfxMessageBox(text, type, helpId == (UINT)-1 ? textId : helpId);
}

void AfxInitCommonControls()
{
    static LONG done = 0;
    // The exchange returns the old value, so only the first call finds 0 and goes on.
    if (::InterlockedExchange(&done, 1) == 0) {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_DATE_CLASSES
                                                    | ICC_USEREX_CLASSES | ICC_LINK_CLASS};
        ::InitCommonControlsEx(&icc);
    }
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    if (g_app)
        return g_app->PreTranslateMessage(msg);
    return CWnd::WalkPreTranslateTree(msg);
}

// Waits for one message and handles it, without idle work. FALSE tells the calling loop to end; an
// error from GetMessageA still gives TRUE, so the loop goes on.
BOOL AfxPumpMessage()
{
    MSG msg;
    const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
    if (got == 0) {
        ::PostQuitMessage((int)msg.wParam);  // leave it for the loop that owns the program's end
        return FALSE;
    }
    if (got == -1)
        return TRUE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

void AfxOnIdle()
{
    // Pruning walks the wrapper maps; once a second is plenty for handles that died.
    static thread_local DWORD lastPrune = 0;
    const DWORD now = ::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 is
    // 512 ms.
    if (now - lastPrune < 1000)
        return;
    lastPrune = now;
    CWnd::PruneTempObjects();
    CDC::PruneTempObjects();
    CGdiObject::PruneTempObjects();
}

// The class name is made from the arguments, so equal arguments share one window class. The
// returned pointer stays valid because the strings are allocated one by one: a growing list moves
// only the pointers to them.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    char name[96];
    snprintf(name, sizeof name, "Pelloran:%p:%x:%p:%p:%p", (void*)instance, classStyle, (void*)cursor,
             (void*)background, (void*)icon);
    // Names live as long as the program; they are few.
    static CRITICAL_SECTION* lock = [] {
        auto* cs = new CRITICAL_SECTION;
        ::InitializeCriticalSection(cs);
        return cs;
    }();
    static auto* names = new std::vector<CString*>;
    ::EnterCriticalSection(lock);
    LPCSTR result = NULL;
    for (CString* known : *names) {
        if (*known == name)
            result = *known;
    }
    if (!result) {
        WNDCLASSA wc = {};
        if (!::GetClassInfoA(instance, name, &wc)) {
            wc.style = classStyle;
            // Just the starting procedure: AfxCbtFilterHook puts AfxWndProc over it in windows
            // created through CWnd.
            wc.lpfnWndProc = ::DefWindowProcA;
            wc.hInstance = instance;
            wc.hCursor = cursor;
            wc.hbrBackground = background;
            wc.hIcon = icon;
            wc.lpszClassName = name;
            ::RegisterClassA(&wc);
        }
        names->push_back(new CString(name));
        result = *names->back();
    }
    ::LeaveCriticalSection(lock);
    return result;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    // The application object is a global, so its constructor has run before this point; without
    // one there is nothing to run.
    if (!app)
        return -1;
    app->SetStartup(instance, cmdLine, cmdShow);
    AfxInitCommonControls();
    if (!app->m_pszAppName) {
        // Static because m_pszAppName keeps pointing into it.
        static CString title;
        if (!title.LoadString(AFX_IDS_APP_TITLE))
            title = ProgramTitle();
        app->m_pszAppName = title;
    }
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
