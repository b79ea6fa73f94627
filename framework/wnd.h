#pragma once
// CWnd: a C++ object bound to a window handle, with message maps, reflection and the usual window operations.
//
// Binding. A CWnd is bound to its HWND by Create/CreateEx (the object receives every message from
// WM_NCCREATE on), by SubclassWindow / SubclassDlgItem / DDX_Control (an existing window, e.g. a control of a
// dialog template) or by Attach (no messages, only the handle). While bound, FromHandle(hwnd) returns the
// object; for other windows it returns a temporary wrapper (see CHandleMap). After WM_NCDESTROY the object
// is unbound and PostNcDestroy runs (a modeless window may `delete this` there). Destroying a CWnd destroys
// its window.
//
// Message maps. A class that handles messages declares DECLARE_MESSAGE_MAP() (which leaves the access at
// protected) and, in its .cpp after including "framework/framework.h":
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_WM_PAINT()                                   // afx_msg void OnPaint();
//         ON_WM_TIMER()                                   // afx_msg void OnTimer(UINT_PTR id);
//         ON_BN_CLICKED(IDC_START, &CMyDlg::OnStart)      // afx_msg void OnStart();
//         ON_COMMAND_RANGE(100, 199, &CMyDlg::OnSwitch)   // afx_msg void OnSwitch(UINT id);
//         ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CMyDlg::OnTabChange)  // void (NMHDR*, LRESULT*)
//         ON_MESSAGE(WM_APP + 1, &CMyDlg::OnMyMessage)    // LRESULT (WPARAM, LPARAM)
//     END_MESSAGE_MAP()
// Entries are searched in order, the class's map first and then its bases'. ON_WM_xxx use the fixed
// handler names and signatures listed in msgmap.h; every handler has a default here in CWnd that passes
// the message on (Default()), so an override can call the base class's handler.
//
// Reflection. WM_COMMAND and WM_NOTIFY from a child, and WM_CTLCOLORxxx, WM_DRAWITEM, WM_MEASUREITEM,
// WM_COMPAREITEM, WM_DELETEITEM, WM_HSCROLL and WM_VSCROLL about a child are first offered to the child's
// object (OnChildNotify), which dispatches them to its *_REFLECT entries; the parent's own entries see them
// only when the child did not handle them (for _EX entries: when the handler returned FALSE, and for a
// reflected WM_CTLCOLOR: when it returned no brush).
//
// Messages are ANSI: texts are GBK at run time.
#include "framework/dc.h"

class CDataExchange;
class CScrollBar;
class COleControlSite;
struct IUnknown;
struct CCreateContext;

// One message on its way to a map entry.
struct AFX_MSGCALL {
    UINT message;  // the message as received (for reflected messages: the parent's message)
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;           // control id of commands and notifications
    LRESULT* pResult;   // the message's result
};
typedef BOOL (*AFX_PMSGTHUNK)(CWnd* target, AFX_MSGCALL& call);  // TRUE when handled

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // message, or WM_REFLECT_BASE + message for reflected entries
    UINT nCode;     // notification code (commands and notifications), else 0
    UINT nID;       // first control id
    UINT nLastID;   // last control id
    AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CWnd : public CObject {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd;
    operator HWND() const { return m_hWnd; }
    // Unlike MFC this needs a valid object: C++ does not allow calls through a null pointer.
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Insert-after values for SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Handle map.
    static CWnd* FromHandle(HWND hWnd);           // bound object or temporary wrapper; null for null
    static CWnd* FromHandlePermanent(HWND hWnd);  // bound object or null
    static void PruneTempObjects();
    BOOL Attach(HWND hWnd);  // binds without subclassing; FALSE when the handle is bound already
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);  // binds and routes the window's messages through this object
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creation. Create makes a child window (WS_CHILD is added); a null class name uses the framework's
    // default class. Both return FALSE when the window could not be made.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, CCreateContext* context = NULL);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = NULL);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = NULL);
    virtual BOOL DestroyWindow();

    // Overridables.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual void PreSubclassWindow() {}
    virtual void PostNcDestroy() {}
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void DoDataExchange(CDataExchange* dx) {}

    // Message routing helpers.
    LRESULT Default();  // the current message to DefWindowProc
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL SendChildNotifyLastMsg(LRESULT* result = NULL);
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* result = NULL);
    // Offers a queued message to the windows from its target up to the top level (then the main window).
    static BOOL WalkPreTranslateTree(MSG* msg);

    // Data exchange with the controls (DoDataExchange); FALSE when a value was not valid.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = NULL);
    BOOL KillTimer(UINT_PTR id);

    // Family.
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* hWnd) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id);
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT cmd) const;
    CWnd* GetNextWindow(UINT flag = GW_HWNDNEXT) const { return GetWindow(flag); }
    BOOL IsChild(const CWnd* wnd) const;
    CWnd* ChildWindowFromPoint(POINT pt, UINT flags = CWP_ALL) const;
    static CWnd* FindWindow(LPCSTR className, LPCSTR windowName);
    static CWnd* FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
    static CWnd* GetDesktopWindow();
    static CWnd* GetActiveWindow();
    static CWnd* GetForegroundWindow();
    static CWnd* GetFocus();
    static CWnd* GetCapture();
    static CWnd* WindowFromPoint(POINT pt);

    // Dialog items.
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, CString& text) const;
    int GetDlgItemText(int id, LPSTR buffer, int maxCount) const;
    UINT GetDlgItemInt(int id, BOOL* translated = NULL, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // Geometry.
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void ClientToScreen(LPPOINT pt) const { ::ClientToScreen(m_hWnd, pt); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT pt) const { ::ScreenToClient(m_hWnd, pt); }
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    void CenterWindow(CWnd* alternateOwner = NULL);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    // The window takes ownership of the region (as with ::SetWindowRgn).
    int SetWindowRgn(HRGN rgn, BOOL redraw);
    int GetWindowRgn(HRGN rgn) const { return ::GetWindowRgn(m_hWnd, rgn); }

    // Text and font.
    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(LPSTR buffer, int maxCount) const { return ::GetWindowTextA(m_hWnd, buffer, maxCount); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL bigIcon);
    HICON GetIcon(BOOL bigIcon) const;

    // State.
    BOOL ShowWindow(int cmdShow) { return ::ShowWindow(m_hWnd, cmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    CWnd* SetFocus();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    CWnd* SetCapture();
    DWORD GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }
    // FALSE when the style did not change; nonzero flags also apply SetWindowPos with them (e.g. SWP_FRAMECHANGED).
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // Painting.
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, NULL, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void InvalidateRgn(CRgn* rgn, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void ValidateRgn(CRgn* rgn);
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT rect = NULL, CRgn* rgn = NULL, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL redraw = TRUE) { ::SendMessageA(m_hWnd, WM_SETREDRAW, redraw, 0); }
    BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
    void UnlockWindowUpdate() { ::LockWindowUpdate(NULL); }
    // The DCs are temporary wrappers; give them back with ReleaseDC / EndPaint.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    CDC* BeginPaint(LPPAINTSTRUCT paint);
    void EndPaint(LPPAINTSTRUCT paint) { ::EndPaint(m_hWnd, paint); }

    // Scrolling.
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw); }
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, bar, show); }
    void ScrollWindow(int dx, int dy, LPCRECT rect = NULL, LPCRECT clip = NULL) { ::ScrollWindow(m_hWnd, dx, dy, rect, clip); }

    // A message box owned by this window; a null caption gives the application's title.
    int MessageBox(LPCSTR text, LPCSTR caption = NULL, UINT type = MB_OK);

    // ActiveX controls (framework/olecontrolsite.h, framework/wndcontrol.cpp): makes the control of class
    // `clsid` in place on `parent` at `rect`, with the style's WS_VISIBLE, the window text and the control
    // id; this object then stands for the control's window. FALSE when the class is not registered or makes
    // no window. The control is released when its window ends.
    BOOL CreateControl(REFCLSID clsid, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    IUnknown* GetControlUnknown() const;
    // A member of the control's IDispatch (`dispid`, DISPATCH_METHOD / DISPATCH_PROPERTYGET ...), its
    // arguments described by `paramInfo` (VTS_I4 VTS_BSTR ...); the result, when `vtRet` is not VT_EMPTY,
    // into `ret` (long, BOOL or CString). Failures leave `ret` as it was and are not reported.
    void InvokeHelper(LONG dispid, WORD flags, WORD vtRet, void* ret, const BYTE* paramInfo, ...);
    // Puts a property of one value of type `vtProp` (VT_I4, VT_BSTR as LPCSTR, VT_BOOL).
    void SetProperty(LONG dispid, WORD vtProp, ...);

    // Message handlers (defaults: the message's default handling; see msgmap.h for the entries).
protected:
    afx_msg int OnCreate(LPCREATESTRUCTA cs);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCTA cs);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();  // unbinds the object, then PostNcDestroy
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnMoving(UINT side, LPRECT rect);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);  // reflects to the child first
    afx_msg void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT dis);  // reflects to the control first
    afx_msg void OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT mis);  // reflects to the control first
    afx_msg int OnCompareItem(int idCtl, LPCOMPAREITEMSTRUCT cis);  // reflects to the control first
    afx_msg void OnDeleteItem(int idCtl, LPDELETEITEMSTRUCT dis);  // reflects to the control first
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);  // reflects to the control first
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);  // reflects to the control first
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSysKeyUp(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSysChar(UINT ch, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT hitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    afx_msg void OnNcRButtonDown(UINT hitTest, CPoint point);
    afx_msg void OnNcRButtonUp(UINT hitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT hitTest, CPoint point);
    afx_msg void OnNcMouseLeave();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    afx_msg BOOL OnCopyData(CWnd* wnd, COPYDATASTRUCT* data);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnCancelMode();
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT flags, LPCSTR section);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

public:
    // Dispatches one message to the first matching map entry of this class or its bases.
    BOOL DispatchToMap(UINT key, UINT code, UINT id, AFX_MSGCALL& call);

protected:
    explicit CWnd(HWND hWnd);  // wrappers of special values (wndTop...); never bound

    WNDPROC m_pfnSuper;  // the window procedure that was replaced by subclassing
    COleControlSite* m_pCtrlSite;  // the container of the control this window is (CreateControl), or null
    void ReleaseControlSite();
    void OnControlMoved();

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK AfxCbtFilterHook(int, WPARAM, LPARAM);
    void CleanUpAfterNcDestroy();
};

// Routes one message to a bound object (the core of AfxWndProc).
LRESULT AfxCallWndProc(CWnd* wnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window object that is being created on this thread (set between CreateEx's call and its return).
CWnd* AfxGetWndBeingCreated();
// Binds the next window created on this thread to wnd (window creation code: CreateEx, dialogs).
void AfxHookWindowCreate(CWnd* wnd);
// FALSE when the hook never fired (the window was not created).
BOOL AfxUnhookWindowCreate();
