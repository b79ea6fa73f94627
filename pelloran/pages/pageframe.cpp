#include "pelloran/pages/pageframe.h"

IMPLEMENT_DYNAMIC(CPageFrame, CMyGroupBox)

BEGIN_MESSAGE_MAP(CPageFrame, CMyGroupBox)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPageFrame::SetBackDC(HDC backDC)
{
    m_backDC = backDC;
    if (m_hWnd) {
        ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_CLIPSIBLINGS);
        ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

BOOL CPageFrame::OnEraseBkgnd(CDC* dc)
{
    if (!m_backDC)
        return CMyGroupBox::OnEraseBkgnd(dc);
    CRect r;
    GetWindowRect(&r);
    ::MapWindowPoints(NULL, ::GetParent(m_hWnd), (LPPOINT)&r, 2);
    ::BitBlt(dc->m_hDC, 0, 0, r.Width(), r.Height(), m_backDC, r.left, r.top, SRCCOPY);
    return TRUE;
}
