#pragma once
// Common definitions of the framework: Windows headers, handler markers, framework-wide messages and the
// free Afx functions. Everything here is Windows-only and 8-bit (ANSI, GBK at run time).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

// Names of the framework's member functions that the Windows headers define as macros.
#undef GetNextWindow

// Marks a message handler in a class declaration; it has no effect on the code.
#define afx_msg

// A child's notification reflected back to it is dispatched as WM_REFLECT_BASE + the parent's message.
#define WM_REFLECT_BASE 0xBC00

// Map key of ON_WM_CTLCOLOR: every WM_CTLCOLORxxx message goes to that one entry.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// String resource of the application's title (the default caption of message boxes).
#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 0xE000
#endif

class CWinApp;
class CWnd;

// Module handles: the program's instance and where resources (dialogs, strings) are loaded from.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);

// The application object (null when the program has none, as in tests) and its main window.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The application's title; the program file name without extension when there is no application.
LPCSTR AfxGetAppName();

// A message box owned by the active window of this thread (or the main window), captioned with the
// application's title. Returns the button pressed.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = (UINT)-1);

// Registers (once) a window class with DefWindowProc as its procedure and returns its name.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = NULL, HBRUSH background = NULL, HICON icon = NULL);

// Loads the common controls (once per process); window creation calls it.
void AfxInitCommonControls();

// Offers a message to the PreTranslateMessage chain (the application, then the windows from the target up
// to its top-level window, then the main window). TRUE when a window consumed it.
BOOL AfxPreTranslateMessage(MSG* msg);

// Gets and dispatches one message through the PreTranslateMessage chain. FALSE on WM_QUIT.
BOOL AfxPumpMessage();

// Idle work of the framework's message loops: frees temporary wrapper objects whose handles are gone.
void AfxOnIdle();
