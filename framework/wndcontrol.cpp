// CWnd's ActiveX members: the control's creation through its site, and its dispatch members.
#include <cstdarg>

#include "framework/olecontrolsite.h"
#include "framework/wnd.h"

// Connects a CWnd to an ActiveX control through the COleControlSite held in m_pCtrlSite.
// CreateControl sets that pointer only once the site has a control and its window is subclassed.
// InvokeHelper and SetProperty forward their variable arguments to the site's InvokeHelperV, and
// do nothing without a site. ReleaseControlSite gives the site up.
BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_hWnd || m_pCtrlSite || !parent || !parent->m_hWnd)
        return FALSE;
    COleControlSite* site = new COleControlSite;
    if (!site->CreateControl(clsid, parent->m_hWnd, rect)) {
        site->Release();
        return FALSE;
    }
    HWND control = site->ControlWindow();
    // From here on the site holds a control, so failure needs ReleaseControl before the site's own
    // Release.
    if (!SubclassWindow(control)) {
        site->ReleaseControl();
        site->Release();
        return FALSE;
    }
    m_pCtrlSite = site;
    ::SetWindowLongPtrA(control, GWLP_ID, (LONG_PTR)id);
    if (windowName)
        ::SetWindowTextA(control, windowName);
    ::ShowWindow(control, (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

IUnknown* CWnd::GetControlUnknown() const
{
    return m_pCtrlSite ? m_pCtrlSite->ControlUnknown() : NULL;
}

void CWnd::InvokeHelper(LONG dispid, WORD flags, WORD vtRet, void* ret, const BYTE* paramInfo, ...)
{
    if (!m_pCtrlSite)
        return;
    va_list args;
    va_start(args, paramInfo);
    m_pCtrlSite->InvokeHelperV(dispid, flags, vtRet, ret, paramInfo, args);
    va_end(args);
}

void CWnd::SetProperty(LONG dispid, WORD vtProp, ...)
{
    if (!m_pCtrlSite)
        return;
    // A list of one parameter type, closed by a zero byte.
    const BYTE paramInfo[2] = {(BYTE)vtProp, 0};
    va_list args;
    va_start(args, vtProp);
    m_pCtrlSite->InvokeHelperV(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, paramInfo, args);
    va_end(args);
}

void CWnd::ReleaseControlSite()
{
    COleControlSite* site = m_pCtrlSite;
    if (!site)
        return;
    // Cleared before the release, so a call that reaches this object meanwhile finds no site and
    // returns.
    m_pCtrlSite = NULL;
    site->ReleaseControl();
    site->Release();
}

void CWnd::OnControlMoved()
{
    if (m_pCtrlSite)
        m_pCtrlSite->OnWindowPosChanged();
}
