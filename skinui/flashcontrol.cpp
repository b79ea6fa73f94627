/*
 * Hosts the Flash ActiveX control in a window and turns skin attributes into calls on it. Create
 * must succeed before attributes reach the player; until then SetAttribute only passes them to the
 * base class. SetPaintHook optionally subclasses the player's window, and FlashWndProc then finds
 * its object through a window property. The property, the saved procedure and m_subclassed are set
 * together and undone together, either by the destructor or by WM_NCDESTROY, whichever comes
 * first.
 */
#include "skinui/flashcontrol.h"

#include <string>

#include "framework/olecontrolsite.h"
#include "skinui/anchorpos.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNCREATE(CFlashControl, CWnd)

const CLSID CFlashControl::kPlayerClassId = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace {
const char kFlashControlProp[] = "Pelloran.FlashControl";
}

CFlashControl::CFlashControl() : m_previousProc(NULL), m_subclassed(false), m_paintHook(NULL) {}

CFlashControl::~CFlashControl()
{
    // The window may outlive this part of the object for a moment (CWnd's destructor ends it): the hook
    // must not see it.
    if (m_hWnd && m_subclassed) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_previousProc);
        ::RemovePropA(m_hWnd, kFlashControlProp);
        m_subclassed = false;
    }
}

BOOL CFlashControl::Create(CWnd* parent)
{
    if (!CreateControl(kPlayerClassId, NULL, WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    m_ownerWindow = this;
    return TRUE;
}

CString CFlashControl::MoviePath(LPCSTR value)
{
    // The buffer starts empty, so it is a terminated string even if nothing is written to it. With
    // folder "C:\App", the value "a.swf" gives "C:\App\a.swf"; a null value gives "C:\App\".
    char folder[MAX_PATH] = "";
    CRenderManager::GetInstance()->GetModuleDir(folder, MAX_PATH);
    std::string path = std::string(folder) + "\\" + (value ? value : "");
    // Never a cut path: cut, it could name another file.
    if (path.size() > kMaxMoviePath)
        return CString();
    return CString(path.c_str());
}

void CFlashControl::SetAttribute(LPCSTR name, LPCSTR value)
{
    // The base class goes first because the "pos" branch below reads the anchor and point members
    // rather than parsing the value itself.
    ISkinControl::SetAttribute(name, value);
    if (!m_hWnd || !name || !value)
        return;
    if (strcmp(name, "path") == 0) {
        CString path = MoviePath(value);
        if (path.IsEmpty())
            return;
        // The arguments are variadic, so their types must match the VTS list exactly: a long for
        // VTS_I4 and a plain string pointer, hence the cast, for VTS_BSTR.
        InvokeHelper(kDispLoadMovie, DISPATCH_METHOD, VT_EMPTY, NULL, (const BYTE*)(VTS_I4 VTS_BSTR), 0L,
                     (LPCSTR)path);
        InvokeHelper(kDispPlay, DISPATCH_METHOD, VT_EMPTY, NULL, (const BYTE*)VTS_NONE);
    } else if (strcmp(name, "transparent") == 0) {
        if (strcmp(value, "true") == 0)
            SetProperty(kDispWindowMode, VT_BSTR, "Transparent");
    } else if (strcmp(name, "pos") == 0) {
        CWnd* parent = GetParent();
        if (!parent)
            return;
        tagAnchorPos pos;
        pos.anchor1 = m_anchor1;
        pos.anchor2 = m_anchor2;
        pos.point1 = m_point1;
        pos.point2 = m_point2;
        RECT rect = {0, 0, 0, 0};
        CRenderManager::GetInstance()->CalcAnchorRect(parent->m_hWnd, &pos, &rect);
        // NULL without SWP_NOZORDER means HWND_TOP, so applying "pos" also raises the player above
        // its sibling windows.
        SetWindowPos(NULL, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SWP_NOACTIVATE);
    }
}

BOOL CFlashControl::SetPaintHook(IFlashPaintHook* hook)
{
    // The property is set before the procedure is swapped, because FlashWndProc looks the object
    // up from its first message on. Later calls only replace the hook, which is not owned here and
    // must stay alive while it is installed.
    if (!m_subclassed && m_hWnd) {
        ::SetPropA(m_hWnd, kFlashControlProp, (HANDLE)this);
        m_previousProc = (WNDPROC)::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)FlashWndProc);
        m_subclassed = true;
    }
    m_paintHook = hook;
    return TRUE;
}

LRESULT CALLBACK CFlashControl::FlashWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CFlashControl* self = (CFlashControl*)::GetPropA(hWnd, kFlashControlProp);
    if (!self || !self->m_previousProc)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // Kept in a local because WM_NCDESTROY clears the member, yet the message must still be
    // forwarded below.
    WNDPROC previous = self->m_previousProc;
    switch (message) {
    case WM_RBUTTONDOWN:
        return 0;  // the player's own menu does not open
    case WM_LBUTTONDOWN:
        // Posted rather than sent, so the player handles the click before the parent reacts to the
        // command.
        if (HWND parent = ::GetParent(hWnd))
            ::PostMessageA(parent, WM_COMMAND, (WPARAM)::GetDlgCtrlID(hWnd), 0);
        break;
    case WM_PAINT: {
        if (!self->m_paintHook)
            return 0;
        // GetDC is not clipped to the update region, so the hook repaints the whole client area.
        // ValidateRect then clears the region; otherwise WM_PAINT would keep coming.
        HDC hdc = ::GetDC(hWnd);
        RECT client;
        ::GetClientRect(hWnd, &client);
        CDC* dc = CDC::FromHandle(hdc);
        self->m_paintHook->Draw(dc, client.right - client.left, client.bottom - client.top);
        ::ReleaseDC(hWnd, hdc);
        ::ValidateRect(hWnd, NULL);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        // The window ends: the rest of the chain (the framework, the player) unbinds and lets go.
        ::RemovePropA(hWnd, kFlashControlProp);
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)previous);
        self->m_subclassed = false;
        self->m_previousProc = NULL;
        break;
    default:
        break;
    }
    return ::CallWindowProcA(previous, hWnd, message, wParam, lParam);
}
