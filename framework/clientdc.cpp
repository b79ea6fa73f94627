/*
 * Pairs GetDC with ReleaseDC; Detach empties the object so ~CDC cannot delete the DC.
 */
#include "framework/clientdc.h"

#include "framework/wnd.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : NULL)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}
