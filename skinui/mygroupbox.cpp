#include "skinui/mygroupbox.h"

IMPLEMENT_DYNAMIC(CMyGroupBox, CStatic)

BEGIN_MESSAGE_MAP(CMyGroupBox, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

const COLORREF kFrameColour = RGB(128, 0, 128);

}  // namespace

CMyGroupBox::CMyGroupBox() : m_titleColour(RGB(0, 0, 255)), m_backBitmap(NULL), m_oldBitmap(NULL) {}

CMyGroupBox::~CMyGroupBox()
{
    if (m_parentBackDC.m_hDC) {
        if (m_oldBitmap)
            ::SelectObject(m_parentBackDC.m_hDC, m_oldBitmap);
        m_parentBackDC.DeleteDC();
    }
    if (m_backBitmap)
        ::DeleteObject(m_backBitmap);
}

void CMyGroupBox::CaptureParentBack()
{
    if (m_parentBackDC.m_hDC || !m_hWnd)
        return;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    CRect r;
    GetWindowRect(&r);
    ::MapWindowPoints(NULL, parent, (LPPOINT)&r, 2);
    HDC parentDC = ::GetDC(parent);
    if (!parentDC)
        return;
    m_parentBackDC.Attach(::CreateCompatibleDC(parentDC));
    m_backBitmap = ::CreateCompatibleBitmap(parentDC, r.Width(), r.Height());
    if (m_parentBackDC.m_hDC && m_backBitmap) {
        m_oldBitmap = ::SelectObject(m_parentBackDC.m_hDC, m_backBitmap);
        ::BitBlt(m_parentBackDC.m_hDC, 0, 0, r.Width(), r.Height(), parentDC, r.left, r.top, SRCCOPY);
    }
    ::ReleaseDC(parent, parentDC);
}

CRect CMyGroupBox::GetCaptionRect()
{
    CString caption;
    GetWindowText(caption);
    SIZE size = {0, 0};
    if (!caption.IsEmpty()) {
        HDC dc = ::GetDC(m_hWnd);
        HFONT font = (HFONT)SendMessage(WM_GETFONT);
        HGDIOBJ old = font ? ::SelectObject(dc, font) : NULL;
        ::GetTextExtentPoint32A(dc, caption, caption.GetLength(), &size);
        if (old)
            ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    return CRect(10, 0, 10 + size.cx, size.cy);
}

HBRUSH CMyGroupBox::CtlColor(CDC*, UINT)
{
    CaptureParentBack();
    return NULL;  // the parent's own colours apply
}

void CMyGroupBox::OnPaint()
{
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CString caption;
    GetWindowText(caption);
    CPen pen(PS_SOLID, 1, kFrameColour);
    HGDIOBJ oldPen = ::SelectObject(dc.m_hDC, pen);
    CaptureParentBack();
    const int oldMode = ::SetBkMode(dc.m_hDC, TRANSPARENT);
    HGDIOBJ oldBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc.m_hDC, 2, 8, c.right - 8, c.bottom - 8, 12, 12);

    // The caption is measured in the font it is written in, so the gap in the frame fits it.
    HFONT font = (HFONT)SendMessage(WM_GETFONT);
    HGDIOBJ oldFont = font ? ::SelectObject(dc.m_hDC, font) : NULL;
    SIZE size = {0, 0};
    if (!caption.IsEmpty())
        ::GetTextExtentPoint32A(dc.m_hDC, caption, caption.GetLength(), &size);
    const CRect t(c.left + 10, c.top, c.left + 10 + size.cx, c.top + size.cy);
    if (m_parentBackDC.m_hDC && !t.IsRectEmpty())
        ::BitBlt(dc.m_hDC, t.left, t.top, t.Width(), t.Height(), m_parentBackDC.m_hDC, t.left, t.top, SRCCOPY);
    ::SetTextColor(dc.m_hDC, m_titleColour);
    ::TextOutA(dc.m_hDC, t.left, t.top, caption, caption.GetLength());

    if (oldFont)
        ::SelectObject(dc.m_hDC, oldFont);
    ::SelectObject(dc.m_hDC, oldBrush);
    ::SelectObject(dc.m_hDC, oldPen);
    ::SetBkMode(dc.m_hDC, oldMode);
}
