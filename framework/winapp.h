#pragma once
// CWinApp: the application object. A program defines exactly one global object of a class derived from
// it (its constructor registers it; AfxGetApp returns it); the framework's WinMain (framework_winmain)
// then calls InitInstance. When InitInstance returns FALSE the program ends (the main window, if any, is
// destroyed and ExitInstance runs); when it returns TRUE, Run pumps messages until WM_QUIT and then calls
// ExitInstance. The program's exit code is ExitInstance's result.
//
// Destroying the window that m_pMainWnd points to posts WM_QUIT; destroying the object (a dialog on the
// stack) clears m_pMainWnd.
#include "framework/str.h"
#include "framework/wnd.h"

class CWinApp : public CObject {
    DECLARE_DYNAMIC(CWinApp)
public:
    // A null name takes the string resource AFX_IDS_APP_TITLE, else the program's file name.
    explicit CWinApp(LPCSTR appName = NULL);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();  // default: the WM_QUIT code
    virtual int Run();
    virtual BOOL OnIdle(LONG count);  // frees temporary wrappers; TRUE to be called again
    virtual BOOL PreTranslateMessage(MSG* msg);  // default: the window chain (CWnd::WalkPreTranslateTree)
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId);

    HINSTANCE m_hInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCSTR m_pszAppName;
    CWnd* m_pMainWnd;

    // Called by the framework's WinMain.
    void SetStartup(HINSTANCE instance, LPSTR cmdLine, int cmdShow);

protected:
    int m_nExitCode;

private:
    CString m_appName;
};

// The framework's program entry: runs the application object (see CWinApp).
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);
