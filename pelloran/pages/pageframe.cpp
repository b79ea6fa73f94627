/*
 * Paints a group box over a copy of the page's background and lets a sibling control redraw the
 * piece of frame line it covers. Both jobs convert coordinates: erasing maps the frame into the
 * page's client area to find its source pixels, while DrawLineOver shifts the frame's outline into
 * the control's coordinates. Until SetBackDC supplies a DC, the base class erases.
 */
#include "pelloran/pages/pageframe.h"

IMPLEMENT_DYNAMIC(CPageFrame, CMyGroupBox)

BEGIN_MESSAGE_MAP(CPageFrame, CMyGroupBox)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPageFrame::SetBackDC(HDC backDC)
{
    m_backDC = backDC;
    // Without a window only the DC is stored, so the style and z-order need a call after creation.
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

void CPageFrame::DrawLineOver(HDC controlDC, CWnd* control)
{
    if (!m_hWnd || !control || !control->m_hWnd || !IsWindowVisible())
        return;
    CRect mine, theirs;
    GetWindowRect(&mine);
    control->GetWindowRect(&theirs);
    CRect common;
    if (!common.IntersectRect(&mine, &theirs))
        return;
    CRect client;
    GetClientRect(&client);
    CRect frame = FrameRect(client);
    // With the frame at screen x 100 and the control at 130, the outline moves by -30.
    frame.OffsetRect(mine.left - theirs.left, mine.top - theirs.top);
    HPEN pen = ::CreatePen(PS_SOLID, 1, kFrameColour);
    HGDIOBJ oldPen = ::SelectObject(controlDC, pen);
    // The null brush leaves the interior unfilled, so only the line is drawn.
    HGDIOBJ oldBrush = ::SelectObject(controlDC, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(controlDC, frame.left, frame.top, frame.right, frame.bottom, 12, 12);
    ::SelectObject(controlDC, oldBrush);
    ::SelectObject(controlDC, oldPen);
    ::DeleteObject(pen);
}
