#pragma once
// Message-map entries. Use them between BEGIN_MESSAGE_MAP(Class, BaseClass) and END_MESSAGE_MAP() in the
// class's .cpp (see wnd.h). Handlers named in ON_COMMAND & co. are written &Class::Handler.
//
// Fixed-name entries and their handlers:
//   ON_WM_CREATE           int OnCreate(LPCREATESTRUCT)            ON_WM_NCCREATE      BOOL OnNcCreate(LPCREATESTRUCT)
//   ON_WM_DESTROY          void OnDestroy()                        ON_WM_NCDESTROY     void OnNcDestroy()
//   ON_WM_CLOSE            void OnClose()                          ON_WM_PAINT         void OnPaint()
//   ON_WM_NCPAINT          void OnNcPaint()                        ON_WM_ERASEBKGND    BOOL OnEraseBkgnd(CDC*)
//   ON_WM_SIZE             void OnSize(UINT type, int cx, int cy)  ON_WM_SIZING        void OnSizing(UINT, LPRECT)
//   ON_WM_MOVE             void OnMove(int x, int y)               ON_WM_MOVING        void OnMoving(UINT, LPRECT)
//   ON_WM_TIMER            void OnTimer(UINT_PTR id)
//   ON_WM_CTLCOLOR         HBRUSH OnCtlColor(CDC*, CWnd*, UINT ctlColor)   (all WM_CTLCOLORxxx; CTLCOLOR_xxx)
//   ON_WM_DRAWITEM         void OnDrawItem(int id, LPDRAWITEMSTRUCT)
//   ON_WM_MEASUREITEM      void OnMeasureItem(int id, LPMEASUREITEMSTRUCT)
//   ON_WM_COMPAREITEM      int OnCompareItem(int id, LPCOMPAREITEMSTRUCT)
//   ON_WM_DELETEITEM       void OnDeleteItem(int id, LPDELETEITEMSTRUCT)
//   ON_WM_HSCROLL / VSCROLL  void OnHScroll(UINT code, UINT pos, CScrollBar*)
//   ON_WM_LBUTTONDOWN, _LBUTTONUP, _LBUTTONDBLCLK, _RBUTTONDOWN, _RBUTTONUP, _RBUTTONDBLCLK, _MBUTTONDOWN,
//   _MBUTTONUP, _MOUSEMOVE, _MOUSEHOVER   void OnXxx(UINT flags, CPoint point)
//   ON_WM_MOUSEWHEEL       BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
//   ON_WM_MOUSELEAVE       void OnMouseLeave()                     ON_WM_NCMOUSELEAVE  void OnNcMouseLeave()
//   ON_WM_MOUSEACTIVATE    int OnMouseActivate(CWnd*, UINT hitTest, UINT message)
//   ON_WM_SETCURSOR        BOOL OnSetCursor(CWnd*, UINT hitTest, UINT message)
//   ON_WM_KEYDOWN, _KEYUP, _CHAR, _SYSKEYDOWN, _SYSKEYUP, _SYSCHAR   void OnXxx(UINT ch, UINT repeat, UINT flags)
//   ON_WM_GETDLGCODE       UINT OnGetDlgCode()
//   ON_WM_SETFOCUS         void OnSetFocus(CWnd* old)              ON_WM_KILLFOCUS     void OnKillFocus(CWnd* next)
//   ON_WM_CAPTURECHANGED   void OnCaptureChanged(CWnd*)
//   ON_WM_ACTIVATE         void OnActivate(UINT state, CWnd* other, BOOL minimized)
//   ON_WM_ACTIVATEAPP      void OnActivateApp(BOOL, DWORD)         ON_WM_ENABLE        void OnEnable(BOOL)
//   ON_WM_SHOWWINDOW       void OnShowWindow(BOOL show, UINT status)
//   ON_WM_WINDOWPOSCHANGING / _CHANGED   void OnWindowPosChanging(WINDOWPOS*)
//   ON_WM_GETMINMAXINFO    void OnGetMinMaxInfo(MINMAXINFO*)
//   ON_WM_NCHITTEST        LRESULT OnNcHitTest(CPoint)
//   ON_WM_NCCALCSIZE       void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
//   ON_WM_NCACTIVATE       BOOL OnNcActivate(BOOL)
//   ON_WM_NCLBUTTONDOWN, _NCLBUTTONUP, _NCLBUTTONDBLCLK, _NCRBUTTONDOWN, _NCRBUTTONUP, _NCMOUSEMOVE
//                          void OnXxx(UINT hitTest, CPoint point)
//   ON_WM_SYSCOMMAND       void OnSysCommand(UINT id, LPARAM)      ON_WM_QUERYDRAGICON HCURSOR OnQueryDragIcon()
//   ON_WM_CONTEXTMENU      void OnContextMenu(CWnd*, CPoint)
//   ON_WM_MENUSELECT       void OnMenuSelect(UINT item, UINT flags, HMENU)
//   ON_WM_COPYDATA         BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) ON_WM_DROPFILES     void OnDropFiles(HDROP)
//   ON_WM_CANCELMODE       void OnCancelMode()                     ON_WM_SYSCOLORCHANGE void OnSysColorChange()
//   ON_WM_SETTINGCHANGE    void OnSettingChange(UINT, LPCSTR)      ON_WM_PARENTNOTIFY  void OnParentNotify(UINT, LPARAM)
//   ON_WM_DEVICECHANGE     BOOL OnDeviceChange(UINT, DWORD_PTR)
// Reflected to the control itself (in the control's map):
//   ON_WM_CTLCOLOR_REFLECT     HBRUSH CtlColor(CDC*, UINT ctlColor)  (a null brush lets the parent decide)
//   ON_WM_DRAWITEM_REFLECT     void DrawItem(LPDRAWITEMSTRUCT)
//   ON_WM_MEASUREITEM_REFLECT  void MeasureItem(LPMEASUREITEMSTRUCT)
//   ON_WM_COMPAREITEM_REFLECT  int CompareItem(LPCOMPAREITEMSTRUCT)
//   ON_WM_DELETEITEM_REFLECT   void DeleteItem(LPDELETEITEMSTRUCT)
//   ON_WM_HSCROLL_REFLECT / ON_WM_VSCROLL_REFLECT   void HScroll(UINT code, UINT pos)
//   ON_CONTROL_REFLECT(code, f)     void f()     ON_CONTROL_REFLECT_EX(code, f)  BOOL f() (FALSE: parent too)
//   ON_NOTIFY_REFLECT(code, f)      void f(NMHDR*, LRESULT*)
//   ON_NOTIFY_REFLECT_EX(code, f)   BOOL f(NMHDR*, LRESULT*) (FALSE: the parent sees it as well)
// Commands and notifications (in the parent's map):
//   ON_COMMAND(id, f)               void f()     (also menu items and accelerators; = BN_CLICKED)
//   ON_COMMAND_EX(id, f)            BOOL f(UINT id)   (FALSE: the search goes on)
//   ON_COMMAND_RANGE(first, last, f)   void f(UINT id)
//   ON_CONTROL(code, id, f)         void f()     ON_CONTROL_RANGE(code, first, last, f)  void f(UINT id)
//   ON_BN_xxx, ON_CBN_xxx, ON_EN_xxx, ON_LBN_xxx, ON_STN_xxx(id, f)   void f()
//   ON_NOTIFY(code, id, f)          void f(NMHDR*, LRESULT*)
//   ON_NOTIFY_RANGE(code, first, last, f)   void f(UINT id, NMHDR*, LRESULT*)
//   ON_NOTIFY_EX(code, id, f) / ON_NOTIFY_EX_RANGE   BOOL f(UINT id, NMHDR*, LRESULT*)
//   ON_MESSAGE(message, f)          LRESULT f(WPARAM, LPARAM)
#include "framework/scrollbar.h"
#include "framework/wnd.h"

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

namespace afxmsg {

template <class T, auto F, class... A>
inline auto Call(CWnd* w, A&&... a)
{
    return (static_cast<T*>(w)->*F)(static_cast<A&&>(a)...);
}

inline UINT CtlColorKind(UINT message) { return message - WM_CTLCOLORMSGBOX; }

// Handlers without a result (the message's result is set to r).
template <class T, auto F, LRESULT r = 0>
BOOL v_v(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w); *c.pResult = r; return TRUE; }
template <class T, auto F>
BOOL Create(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w, (LPCREATESTRUCTA)c.lParam); return TRUE; }
template <class T, auto F>
BOOL EraseBkgnd(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w, CDC::FromHandle((HDC)c.wParam)); return TRUE; }
template <class T, auto F>
BOOL Size(CWnd* w, AFX_MSGCALL& c)
{
    Call<T, F>(w, (UINT)c.wParam, (int)(short)LOWORD(c.lParam), (int)(short)HIWORD(c.lParam));
    *c.pResult = 0;
    return TRUE;
}
template <class T, auto F>
BOOL SideRect(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (UINT)c.wParam, (LPRECT)c.lParam); *c.pResult = TRUE; return TRUE; }
template <class T, auto F>
BOOL Move(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (int)(short)LOWORD(c.lParam), (int)(short)HIWORD(c.lParam)); *c.pResult = 0; return TRUE; }
template <class T, auto F>
BOOL Timer(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (UINT_PTR)c.wParam); *c.pResult = 0; return TRUE; }
template <class T, auto F>
BOOL CtlColor(CWnd* w, AFX_MSGCALL& c)
{
    *c.pResult = (LRESULT)Call<T, F>(w, CDC::FromHandle((HDC)c.wParam), CWnd::FromHandle((HWND)c.lParam),
                                     CtlColorKind(c.message));
    return TRUE;
}
template <class T, auto F>
BOOL DrawItem(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (int)c.wParam, (LPDRAWITEMSTRUCT)c.lParam); *c.pResult = TRUE; return TRUE; }
template <class T, auto F>
BOOL MeasureItem(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (int)c.wParam, (LPMEASUREITEMSTRUCT)c.lParam); *c.pResult = TRUE; return TRUE; }
template <class T, auto F>
BOOL CompareItem(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w, (int)c.wParam, (LPCOMPAREITEMSTRUCT)c.lParam); return TRUE; }
template <class T, auto F>
BOOL DeleteItem(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (int)c.wParam, (LPDELETEITEMSTRUCT)c.lParam); *c.pResult = TRUE; return TRUE; }
template <class T, auto F>
BOOL Scroll(CWnd* w, AFX_MSGCALL& c)
{
    Call<T, F>(w, (UINT)LOWORD(c.wParam), (UINT)(int)(short)HIWORD(c.wParam),
               static_cast<CScrollBar*>(CWnd::FromHandle((HWND)c.lParam)));
    *c.pResult = 0;
    return TRUE;
}
template <class T, auto F>
BOOL Mouse(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (UINT)c.wParam, CPoint(c.lParam)); *c.pResult = 0; return TRUE; }
template <class T, auto F>
BOOL MouseWheel(CWnd* w, AFX_MSGCALL& c)
{
    *c.pResult = (LRESULT)Call<T, F>(w, (UINT)LOWORD(c.wParam), (short)HIWORD(c.wParam), CPoint(c.lParam));
    return TRUE;
}
template <class T, auto F>
BOOL WndHitMsg(CWnd* w, AFX_MSGCALL& c)  // WM_SETCURSOR, WM_MOUSEACTIVATE
{
    *c.pResult = (LRESULT)Call<T, F>(w, CWnd::FromHandle((HWND)c.wParam), (UINT)LOWORD(c.lParam), (UINT)HIWORD(c.lParam));
    return TRUE;
}
template <class T, auto F>
BOOL Key(CWnd* w, AFX_MSGCALL& c)
{
    Call<T, F>(w, (UINT)c.wParam, (UINT)LOWORD(c.lParam), (UINT)HIWORD(c.lParam));
    *c.pResult = 0;
    return TRUE;
}
template <class T, auto F>
BOOL Result_v(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w); return TRUE; }
template <class T, auto F>
BOOL Wnd_w(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, CWnd::FromHandle((HWND)c.wParam)); *c.pResult = 0; return TRUE; }
template <class T, auto F>
BOOL Wnd_l(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, CWnd::FromHandle((HWND)c.lParam)); *c.pResult = 0; return TRUE; }
template <class T, auto F>
BOOL Activate(CWnd* w, AFX_MSGCALL& c)
{
    Call<T, F>(w, (UINT)LOWORD(c.wParam), CWnd::FromHandle((HWND)c.lParam), (BOOL)HIWORD(c.wParam));
    *c.pResult = 0;
    return TRUE;
}
template <class T, auto F, class WP, class LP>
BOOL WpLp(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (WP)c.wParam, (LP)c.lParam); *c.pResult = 0; return TRUE; }
template <class T, auto F, class WP>
BOOL Wp(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (WP)c.wParam); *c.pResult = 0; return TRUE; }
template <class T, auto F, class LP>
BOOL Lp(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (LP)c.lParam); *c.pResult = 0; return TRUE; }
template <class T, auto F, class WP>
BOOL Result_Wp(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w, (WP)c.wParam); return TRUE; }
template <class T, auto F>
BOOL NcHitTest(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w, CPoint(c.lParam)); return TRUE; }
template <class T, auto F>
BOOL ContextMenu(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, CWnd::FromHandle((HWND)c.wParam), CPoint(c.lParam)); *c.pResult = 0; return TRUE; }
template <class T, auto F>
BOOL MenuSelect(CWnd* w, AFX_MSGCALL& c)
{
    Call<T, F>(w, (UINT)LOWORD(c.wParam), (UINT)HIWORD(c.wParam), (HMENU)c.lParam);
    *c.pResult = 0;
    return TRUE;
}
template <class T, auto F>
BOOL CopyData(CWnd* w, AFX_MSGCALL& c)
{
    *c.pResult = (LRESULT)Call<T, F>(w, CWnd::FromHandle((HWND)c.wParam), (COPYDATASTRUCT*)c.lParam);
    return TRUE;
}
template <class T, auto F>
BOOL DeviceChange(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w, (UINT)c.wParam, (DWORD_PTR)c.lParam); return TRUE; }

// Reflected to the control.
template <class T, auto F>
BOOL CtlColorReflect(CWnd* w, AFX_MSGCALL& c)
{
    HBRUSH brush = Call<T, F>(w, CDC::FromHandle((HDC)c.wParam), CtlColorKind(c.message));
    if (!brush)
        return FALSE;
    *c.pResult = (LRESULT)brush;
    return TRUE;
}
template <class T, auto F>
BOOL DrawItemReflect(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (LPDRAWITEMSTRUCT)c.lParam); *c.pResult = TRUE; return TRUE; }
template <class T, auto F>
BOOL MeasureItemReflect(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (LPMEASUREITEMSTRUCT)c.lParam); *c.pResult = TRUE; return TRUE; }
template <class T, auto F>
BOOL CompareItemReflect(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w, (LPCOMPAREITEMSTRUCT)c.lParam); return TRUE; }
template <class T, auto F>
BOOL DeleteItemReflect(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (LPDELETEITEMSTRUCT)c.lParam); *c.pResult = TRUE; return TRUE; }
template <class T, auto F>
BOOL ScrollReflect(CWnd* w, AFX_MSGCALL& c)
{
    Call<T, F>(w, (UINT)LOWORD(c.wParam), (UINT)(int)(short)HIWORD(c.wParam));
    *c.pResult = 0;
    return TRUE;
}
template <class T, auto F>
BOOL ControlReflect(CWnd* w, AFX_MSGCALL&) { Call<T, F>(w); return TRUE; }
template <class T, auto F>
BOOL ControlReflectEx(CWnd* w, AFX_MSGCALL&) { return Call<T, F>(w) ? TRUE : FALSE; }
template <class T, auto F>
BOOL NotifyReflect(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (NMHDR*)c.lParam, c.pResult); return TRUE; }
template <class T, auto F>
BOOL NotifyReflectEx(CWnd* w, AFX_MSGCALL& c) { return Call<T, F>(w, (NMHDR*)c.lParam, c.pResult) ? TRUE : FALSE; }

// Commands and notifications.
template <class T, auto F>
BOOL Command(CWnd* w, AFX_MSGCALL&) { Call<T, F>(w); return TRUE; }
template <class T, auto F>
BOOL CommandEx(CWnd* w, AFX_MSGCALL& c) { return Call<T, F>(w, c.nID) ? TRUE : FALSE; }
template <class T, auto F>
BOOL CommandRange(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, c.nID); return TRUE; }
template <class T, auto F>
BOOL Notify(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, (NMHDR*)c.lParam, c.pResult); return TRUE; }
template <class T, auto F>
BOOL NotifyRange(CWnd* w, AFX_MSGCALL& c) { Call<T, F>(w, c.nID, (NMHDR*)c.lParam, c.pResult); return TRUE; }
template <class T, auto F>
BOOL NotifyEx(CWnd* w, AFX_MSGCALL& c) { return Call<T, F>(w, c.nID, (NMHDR*)c.lParam, c.pResult) ? TRUE : FALSE; }
template <class T, auto F>
BOOL Message(CWnd* w, AFX_MSGCALL& c) { *c.pResult = (LRESULT)Call<T, F>(w, c.wParam, c.lParam); return TRUE; }

}  // namespace afxmsg

#define AFX_ENTRY(msg, ...) {msg, 0, 0, 0, &afxmsg::__VA_ARGS__},

#define ON_WM_CREATE() AFX_ENTRY(WM_CREATE, Create<ThisClass, &ThisClass::OnCreate>)
#define ON_WM_NCCREATE() AFX_ENTRY(WM_NCCREATE, Create<ThisClass, &ThisClass::OnNcCreate>)
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, v_v<ThisClass, &ThisClass::OnDestroy>)
#define ON_WM_NCDESTROY() AFX_ENTRY(WM_NCDESTROY, v_v<ThisClass, &ThisClass::OnNcDestroy>)
#define ON_WM_CLOSE() AFX_ENTRY(WM_CLOSE, v_v<ThisClass, &ThisClass::OnClose>)
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, v_v<ThisClass, &ThisClass::OnPaint>)
#define ON_WM_NCPAINT() AFX_ENTRY(WM_NCPAINT, v_v<ThisClass, &ThisClass::OnNcPaint>)
#define ON_WM_ERASEBKGND() AFX_ENTRY(WM_ERASEBKGND, EraseBkgnd<ThisClass, &ThisClass::OnEraseBkgnd>)
#define ON_WM_SIZE() AFX_ENTRY(WM_SIZE, Size<ThisClass, &ThisClass::OnSize>)
#define ON_WM_SIZING() AFX_ENTRY(WM_SIZING, SideRect<ThisClass, &ThisClass::OnSizing>)
#define ON_WM_MOVE() AFX_ENTRY(WM_MOVE, Move<ThisClass, &ThisClass::OnMove>)
#define ON_WM_MOVING() AFX_ENTRY(WM_MOVING, SideRect<ThisClass, &ThisClass::OnMoving>)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, Timer<ThisClass, &ThisClass::OnTimer>)
#define ON_WM_CTLCOLOR() AFX_ENTRY(WM_CTLCOLOR, CtlColor<ThisClass, &ThisClass::OnCtlColor>)
#define ON_WM_DRAWITEM() AFX_ENTRY(WM_DRAWITEM, DrawItem<ThisClass, &ThisClass::OnDrawItem>)
#define ON_WM_MEASUREITEM() AFX_ENTRY(WM_MEASUREITEM, MeasureItem<ThisClass, &ThisClass::OnMeasureItem>)
#define ON_WM_COMPAREITEM() AFX_ENTRY(WM_COMPAREITEM, CompareItem<ThisClass, &ThisClass::OnCompareItem>)
#define ON_WM_DELETEITEM() AFX_ENTRY(WM_DELETEITEM, DeleteItem<ThisClass, &ThisClass::OnDeleteItem>)
#define ON_WM_HSCROLL() AFX_ENTRY(WM_HSCROLL, Scroll<ThisClass, &ThisClass::OnHScroll>)
#define ON_WM_VSCROLL() AFX_ENTRY(WM_VSCROLL, Scroll<ThisClass, &ThisClass::OnVScroll>)
#define ON_WM_LBUTTONDOWN() AFX_ENTRY(WM_LBUTTONDOWN, Mouse<ThisClass, &ThisClass::OnLButtonDown>)
#define ON_WM_LBUTTONUP() AFX_ENTRY(WM_LBUTTONUP, Mouse<ThisClass, &ThisClass::OnLButtonUp>)
#define ON_WM_LBUTTONDBLCLK() AFX_ENTRY(WM_LBUTTONDBLCLK, Mouse<ThisClass, &ThisClass::OnLButtonDblClk>)
#define ON_WM_RBUTTONDOWN() AFX_ENTRY(WM_RBUTTONDOWN, Mouse<ThisClass, &ThisClass::OnRButtonDown>)
#define ON_WM_RBUTTONUP() AFX_ENTRY(WM_RBUTTONUP, Mouse<ThisClass, &ThisClass::OnRButtonUp>)
#define ON_WM_RBUTTONDBLCLK() AFX_ENTRY(WM_RBUTTONDBLCLK, Mouse<ThisClass, &ThisClass::OnRButtonDblClk>)
#define ON_WM_MBUTTONDOWN() AFX_ENTRY(WM_MBUTTONDOWN, Mouse<ThisClass, &ThisClass::OnMButtonDown>)
#define ON_WM_MBUTTONUP() AFX_ENTRY(WM_MBUTTONUP, Mouse<ThisClass, &ThisClass::OnMButtonUp>)
#define ON_WM_MOUSEMOVE() AFX_ENTRY(WM_MOUSEMOVE, Mouse<ThisClass, &ThisClass::OnMouseMove>)
#define ON_WM_MOUSEHOVER() AFX_ENTRY(WM_MOUSEHOVER, Mouse<ThisClass, &ThisClass::OnMouseHover>)
#define ON_WM_MOUSEWHEEL() AFX_ENTRY(WM_MOUSEWHEEL, MouseWheel<ThisClass, &ThisClass::OnMouseWheel>)
#define ON_WM_MOUSELEAVE() AFX_ENTRY(WM_MOUSELEAVE, v_v<ThisClass, &ThisClass::OnMouseLeave>)
#define ON_WM_NCMOUSELEAVE() AFX_ENTRY(WM_NCMOUSELEAVE, v_v<ThisClass, &ThisClass::OnNcMouseLeave>)
#define ON_WM_MOUSEACTIVATE() AFX_ENTRY(WM_MOUSEACTIVATE, WndHitMsg<ThisClass, &ThisClass::OnMouseActivate>)
#define ON_WM_SETCURSOR() AFX_ENTRY(WM_SETCURSOR, WndHitMsg<ThisClass, &ThisClass::OnSetCursor>)
#define ON_WM_KEYDOWN() AFX_ENTRY(WM_KEYDOWN, Key<ThisClass, &ThisClass::OnKeyDown>)
#define ON_WM_KEYUP() AFX_ENTRY(WM_KEYUP, Key<ThisClass, &ThisClass::OnKeyUp>)
#define ON_WM_CHAR() AFX_ENTRY(WM_CHAR, Key<ThisClass, &ThisClass::OnChar>)
#define ON_WM_SYSKEYDOWN() AFX_ENTRY(WM_SYSKEYDOWN, Key<ThisClass, &ThisClass::OnSysKeyDown>)
#define ON_WM_SYSKEYUP() AFX_ENTRY(WM_SYSKEYUP, Key<ThisClass, &ThisClass::OnSysKeyUp>)
#define ON_WM_SYSCHAR() AFX_ENTRY(WM_SYSCHAR, Key<ThisClass, &ThisClass::OnSysChar>)
#define ON_WM_GETDLGCODE() AFX_ENTRY(WM_GETDLGCODE, Result_v<ThisClass, &ThisClass::OnGetDlgCode>)
#define ON_WM_SETFOCUS() AFX_ENTRY(WM_SETFOCUS, Wnd_w<ThisClass, &ThisClass::OnSetFocus>)
#define ON_WM_KILLFOCUS() AFX_ENTRY(WM_KILLFOCUS, Wnd_w<ThisClass, &ThisClass::OnKillFocus>)
#define ON_WM_CAPTURECHANGED() AFX_ENTRY(WM_CAPTURECHANGED, Wnd_l<ThisClass, &ThisClass::OnCaptureChanged>)
#define ON_WM_ACTIVATE() AFX_ENTRY(WM_ACTIVATE, Activate<ThisClass, &ThisClass::OnActivate>)
#define ON_WM_ACTIVATEAPP() AFX_ENTRY(WM_ACTIVATEAPP, WpLp<ThisClass, &ThisClass::OnActivateApp, BOOL, DWORD>)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, Wp<ThisClass, &ThisClass::OnEnable, BOOL>)
#define ON_WM_SHOWWINDOW() AFX_ENTRY(WM_SHOWWINDOW, WpLp<ThisClass, &ThisClass::OnShowWindow, BOOL, UINT>)
#define ON_WM_WINDOWPOSCHANGING() AFX_ENTRY(WM_WINDOWPOSCHANGING, Lp<ThisClass, &ThisClass::OnWindowPosChanging, WINDOWPOS*>)
#define ON_WM_WINDOWPOSCHANGED() AFX_ENTRY(WM_WINDOWPOSCHANGED, Lp<ThisClass, &ThisClass::OnWindowPosChanged, WINDOWPOS*>)
#define ON_WM_GETMINMAXINFO() AFX_ENTRY(WM_GETMINMAXINFO, Lp<ThisClass, &ThisClass::OnGetMinMaxInfo, MINMAXINFO*>)
#define ON_WM_NCHITTEST() AFX_ENTRY(WM_NCHITTEST, NcHitTest<ThisClass, &ThisClass::OnNcHitTest>)
#define ON_WM_NCCALCSIZE() AFX_ENTRY(WM_NCCALCSIZE, WpLp<ThisClass, &ThisClass::OnNcCalcSize, BOOL, NCCALCSIZE_PARAMS*>)
#define ON_WM_NCACTIVATE() AFX_ENTRY(WM_NCACTIVATE, Result_Wp<ThisClass, &ThisClass::OnNcActivate, BOOL>)
#define ON_WM_NCLBUTTONDOWN() AFX_ENTRY(WM_NCLBUTTONDOWN, Mouse<ThisClass, &ThisClass::OnNcLButtonDown>)
#define ON_WM_NCLBUTTONUP() AFX_ENTRY(WM_NCLBUTTONUP, Mouse<ThisClass, &ThisClass::OnNcLButtonUp>)
#define ON_WM_NCLBUTTONDBLCLK() AFX_ENTRY(WM_NCLBUTTONDBLCLK, Mouse<ThisClass, &ThisClass::OnNcLButtonDblClk>)
#define ON_WM_NCRBUTTONDOWN() AFX_ENTRY(WM_NCRBUTTONDOWN, Mouse<ThisClass, &ThisClass::OnNcRButtonDown>)
#define ON_WM_NCRBUTTONUP() AFX_ENTRY(WM_NCRBUTTONUP, Mouse<ThisClass, &ThisClass::OnNcRButtonUp>)
#define ON_WM_NCMOUSEMOVE() AFX_ENTRY(WM_NCMOUSEMOVE, Mouse<ThisClass, &ThisClass::OnNcMouseMove>)
#define ON_WM_SYSCOMMAND() AFX_ENTRY(WM_SYSCOMMAND, WpLp<ThisClass, &ThisClass::OnSysCommand, UINT, LPARAM>)
#define ON_WM_QUERYDRAGICON() AFX_ENTRY(WM_QUERYDRAGICON, Result_v<ThisClass, &ThisClass::OnQueryDragIcon>)
#define ON_WM_CONTEXTMENU() AFX_ENTRY(WM_CONTEXTMENU, ContextMenu<ThisClass, &ThisClass::OnContextMenu>)
#define ON_WM_MENUSELECT() AFX_ENTRY(WM_MENUSELECT, MenuSelect<ThisClass, &ThisClass::OnMenuSelect>)
#define ON_WM_COPYDATA() AFX_ENTRY(WM_COPYDATA, CopyData<ThisClass, &ThisClass::OnCopyData>)
#define ON_WM_DROPFILES() AFX_ENTRY(WM_DROPFILES, Wp<ThisClass, &ThisClass::OnDropFiles, HDROP>)
#define ON_WM_CANCELMODE() AFX_ENTRY(WM_CANCELMODE, v_v<ThisClass, &ThisClass::OnCancelMode>)
#define ON_WM_SYSCOLORCHANGE() AFX_ENTRY(WM_SYSCOLORCHANGE, v_v<ThisClass, &ThisClass::OnSysColorChange>)
#define ON_WM_SETTINGCHANGE() AFX_ENTRY(WM_SETTINGCHANGE, WpLp<ThisClass, &ThisClass::OnSettingChange, UINT, LPCSTR>)
#define ON_WM_PARENTNOTIFY() AFX_ENTRY(WM_PARENTNOTIFY, WpLp<ThisClass, &ThisClass::OnParentNotify, UINT, LPARAM>)
#define ON_WM_DEVICECHANGE() AFX_ENTRY(WM_DEVICECHANGE, DeviceChange<ThisClass, &ThisClass::OnDeviceChange>)

#define ON_WM_CTLCOLOR_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, CtlColorReflect<ThisClass, &ThisClass::CtlColor>)
#define ON_WM_DRAWITEM_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, DrawItemReflect<ThisClass, &ThisClass::DrawItem>)
#define ON_WM_MEASUREITEM_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, MeasureItemReflect<ThisClass, &ThisClass::MeasureItem>)
#define ON_WM_COMPAREITEM_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_COMPAREITEM, CompareItemReflect<ThisClass, &ThisClass::CompareItem>)
#define ON_WM_DELETEITEM_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_DELETEITEM, DeleteItemReflect<ThisClass, &ThisClass::DeleteItem>)
#define ON_WM_HSCROLL_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, ScrollReflect<ThisClass, &ThisClass::HScroll>)
#define ON_WM_VSCROLL_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, ScrollReflect<ThisClass, &ThisClass::VScroll>)
#define ON_CONTROL_REFLECT(code, f) {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, &afxmsg::ControlReflect<ThisClass, f>},
#define ON_CONTROL_REFLECT_EX(code, f) {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, &afxmsg::ControlReflectEx<ThisClass, f>},
#define ON_NOTIFY_REFLECT(code, f) {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, &afxmsg::NotifyReflect<ThisClass, f>},
#define ON_NOTIFY_REFLECT_EX(code, f) {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, &afxmsg::NotifyReflectEx<ThisClass, f>},

#define ON_COMMAND(id, f) {WM_COMMAND, 0, (UINT)(id), (UINT)(id), &afxmsg::Command<ThisClass, f>},
#define ON_COMMAND_EX(id, f) {WM_COMMAND, 0, (UINT)(id), (UINT)(id), &afxmsg::CommandEx<ThisClass, f>},
#define ON_COMMAND_RANGE(first, last, f) {WM_COMMAND, 0, (UINT)(first), (UINT)(last), &afxmsg::CommandRange<ThisClass, f>},
#define ON_CONTROL(code, id, f) {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), &afxmsg::Command<ThisClass, f>},
#define ON_CONTROL_RANGE(code, first, last, f) {WM_COMMAND, (UINT)(code), (UINT)(first), (UINT)(last), &afxmsg::CommandRange<ThisClass, f>},
#define ON_NOTIFY(code, id, f) {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), &afxmsg::Notify<ThisClass, f>},
#define ON_NOTIFY_RANGE(code, first, last, f) {WM_NOTIFY, (UINT)(code), (UINT)(first), (UINT)(last), &afxmsg::NotifyRange<ThisClass, f>},
#define ON_NOTIFY_EX(code, id, f) {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), &afxmsg::NotifyEx<ThisClass, f>},
#define ON_NOTIFY_EX_RANGE(code, first, last, f) {WM_NOTIFY, (UINT)(code), (UINT)(first), (UINT)(last), &afxmsg::NotifyEx<ThisClass, f>},
#define ON_MESSAGE(message, f) {(UINT)(message), 0, 0, 0, &afxmsg::Message<ThisClass, f>},

#define ON_BN_CLICKED(id, f) ON_CONTROL(BN_CLICKED, id, f)
#define ON_BN_DOUBLECLICKED(id, f) ON_CONTROL(BN_DOUBLECLICKED, id, f)
#define ON_BN_SETFOCUS(id, f) ON_CONTROL(BN_SETFOCUS, id, f)
#define ON_BN_KILLFOCUS(id, f) ON_CONTROL(BN_KILLFOCUS, id, f)
#define ON_CBN_SELCHANGE(id, f) ON_CONTROL(CBN_SELCHANGE, id, f)
#define ON_CBN_DBLCLK(id, f) ON_CONTROL(CBN_DBLCLK, id, f)
#define ON_CBN_SETFOCUS(id, f) ON_CONTROL(CBN_SETFOCUS, id, f)
#define ON_CBN_KILLFOCUS(id, f) ON_CONTROL(CBN_KILLFOCUS, id, f)
#define ON_CBN_EDITCHANGE(id, f) ON_CONTROL(CBN_EDITCHANGE, id, f)
#define ON_CBN_EDITUPDATE(id, f) ON_CONTROL(CBN_EDITUPDATE, id, f)
#define ON_CBN_DROPDOWN(id, f) ON_CONTROL(CBN_DROPDOWN, id, f)
#define ON_CBN_CLOSEUP(id, f) ON_CONTROL(CBN_CLOSEUP, id, f)
#define ON_CBN_SELENDOK(id, f) ON_CONTROL(CBN_SELENDOK, id, f)
#define ON_CBN_SELENDCANCEL(id, f) ON_CONTROL(CBN_SELENDCANCEL, id, f)
#define ON_CBN_ERRSPACE(id, f) ON_CONTROL(CBN_ERRSPACE, id, f)
#define ON_EN_SETFOCUS(id, f) ON_CONTROL(EN_SETFOCUS, id, f)
#define ON_EN_KILLFOCUS(id, f) ON_CONTROL(EN_KILLFOCUS, id, f)
#define ON_EN_CHANGE(id, f) ON_CONTROL(EN_CHANGE, id, f)
#define ON_EN_UPDATE(id, f) ON_CONTROL(EN_UPDATE, id, f)
#define ON_EN_ERRSPACE(id, f) ON_CONTROL(EN_ERRSPACE, id, f)
#define ON_EN_MAXTEXT(id, f) ON_CONTROL(EN_MAXTEXT, id, f)
#define ON_EN_HSCROLL(id, f) ON_CONTROL(EN_HSCROLL, id, f)
#define ON_EN_VSCROLL(id, f) ON_CONTROL(EN_VSCROLL, id, f)
#define ON_LBN_SELCHANGE(id, f) ON_CONTROL(LBN_SELCHANGE, id, f)
#define ON_LBN_DBLCLK(id, f) ON_CONTROL(LBN_DBLCLK, id, f)
#define ON_LBN_SETFOCUS(id, f) ON_CONTROL(LBN_SETFOCUS, id, f)
#define ON_LBN_KILLFOCUS(id, f) ON_CONTROL(LBN_KILLFOCUS, id, f)
#define ON_LBN_SELCANCEL(id, f) ON_CONTROL(LBN_SELCANCEL, id, f)
#define ON_LBN_ERRSPACE(id, f) ON_CONTROL(LBN_ERRSPACE, id, f)
#define ON_STN_CLICKED(id, f) ON_CONTROL(STN_CLICKED, id, f)
#define ON_STN_DBLCLK(id, f) ON_CONTROL(STN_DBLCLK, id, f)
