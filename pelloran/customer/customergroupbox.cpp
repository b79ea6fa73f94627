#include "pelloran/customer/customergroupbox.h"

IMPLEMENT_DYNAMIC(CCustomerGroupBox, CMyGroupBox)

BEGIN_MESSAGE_MAP(CCustomerGroupBox, CMyGroupBox)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCustomerGroupBox::~CCustomerGroupBox()
{
    // The copy goes before the base's DC that holds it.
    if (m_previous && parentBackDC.m_hDC)
        ::SelectObject(parentBackDC.m_hDC, m_previous);
}

void CCustomerGroupBox::SetPageBackDC(HDC dc)
{
    m_pageBack = dc;
    if (m_hWnd) {
        ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_CLIPSIBLINGS);
        ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

BOOL CCustomerGroupBox::OnEraseBkgnd(CDC* dc)
{
    if (!m_pageBack)
        return CMyGroupBox::OnEraseBkgnd(dc);
    CRect rc;
    GetWindowRect(&rc);
    ::MapWindowPoints(NULL, ::GetParent(m_hWnd), (LPPOINT)&rc, 2);
    ::BitBlt(dc->m_hDC, 0, 0, rc.Width(), rc.Height(), m_pageBack, rc.left, rc.top, SRCCOPY);
    // The caption's background: the same picture, not the screen as it happened to be when the base first
    // looked (the base may have copied the screen before the page had drawn it).
    if (!parentBackDC.m_hDC && parentBackDC.CreateCompatibleDC(dc) &&
        m_copy.CreateCompatibleBitmap(dc, rc.Width(), rc.Height()))
        m_previous = ::SelectObject(parentBackDC.m_hDC, m_copy.m_hObject);
    if (parentBackDC.m_hDC)
        ::BitBlt(parentBackDC.m_hDC, 0, 0, rc.Width(), rc.Height(), m_pageBack, rc.left, rc.top, SRCCOPY);
    return TRUE;
}
