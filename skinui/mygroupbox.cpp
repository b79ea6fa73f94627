/*
 * Draws a frame and then its caption over a saved copy of the parent's pixels. CaptureParentBack
 * makes that copy on the first control-colour message or paint, whichever comes first, and OnPaint
 * uses the part under the caption to cover the frame line. FrameRect and CaptionRect hold the
 * layout, so GetCaptionRect and the painting agree.
 */
#include "skinui/mygroupbox.h"

IMPLEMENT_DYNAMIC(CMyGroupBox, CStatic)

BEGIN_MESSAGE_MAP(CMyGroupBox, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CMyGroupBox::CMyGroupBox() : titleColour(RGB(0, 0, 255)), m_oldBitmap(NULL) {}

CMyGroupBox::~CMyGroupBox()
{
    // Frees m_backBitmap from the DC before the members are destroyed; a bitmap still selected
    // into a DC cannot be deleted.
    if (parentBackDC.m_hDC && m_oldBitmap)
        ::SelectObject(parentBackDC.m_hDC, m_oldBitmap);
}

CRect CMyGroupBox::FrameRect(const CRect& client)
{
    // A 200 x 100 client area gives (2, 8, 192, 92). The left and top are fixed, so the client
    // rectangle is expected to start at (0, 0).
    return CRect(2, 8, client.right - 8, client.bottom - 8);
}

CRect CMyGroupBox::CaptionRect(const CRect& client, CSize caption)
{
    return CRect(client.left + 10, client.top, client.left + 10 + caption.cx, client.top + caption.cy);
}

void CMyGroupBox::CaptureParentBack()
{
    // An existing DC marks the capture as done, which keeps the first copy.
    if (parentBackDC.m_hDC || !m_hWnd)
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
    CDC* source = CDC::FromHandle(parentDC);
    if (parentBackDC.CreateCompatibleDC(source) && m_backBitmap.CreateCompatibleBitmap(source, r.Width(), r.Height())) {
        m_oldBitmap = ::SelectObject(parentBackDC.m_hDC, m_backBitmap.m_hObject);
        parentBackDC.BitBlt(0, 0, r.Width(), r.Height(), source, r.left, r.top, SRCCOPY);
    }
    ::ReleaseDC(parent, parentDC);
}

HBRUSH CMyGroupBox::CtlColor(CDC*, UINT)
{
    CaptureParentBack();
    return NULL;  // the parent's own colour handling applies
}

CRect CMyGroupBox::GetCaptionRect()
{
    CString caption;
    GetWindowText(caption);
    // An empty caption keeps this zero size, so the result is an empty rectangle at the caption's
    // position.
    SIZE size = {0, 0};
    if (!caption.IsEmpty()) {
        HDC dc = ::GetDC(m_hWnd);
        HFONT font = (HFONT)SendMessage(WM_GETFONT);
        // Without a font set on the window, the text is measured in the DC's default font.
        HGDIOBJ old = font ? ::SelectObject(dc, font) : NULL;
        ::GetTextExtentPoint32A(dc, caption, caption.GetLength(), &size);
        if (old)
            ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    CRect client;
    GetClientRect(&client);
    return CaptionRect(client, CSize(size.cx, size.cy));
}

void CMyGroupBox::OnPaint()
{
    CPaintDC dc(this);
    CString caption;
    GetWindowText(caption);
    CRect client;
    GetClientRect(&client);

    CPen pen(PS_SOLID, 1, kFrameColour);
    CPen* oldPen = dc.SelectObject(&pen);
    CaptureParentBack();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // RoundRect also fills its inside; the null brush leaves the area within the frame untouched.
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    const CRect frame = FrameRect(client);
    dc.RoundRect(&frame, CPoint(12, 12));

    // Measured in the font the caption is written in, so the gap in the frame matches the caption.
    CFont* font = GetFont();
    CFont* oldFont = font && font->m_hObject ? dc.SelectObject(font) : NULL;
    const CSize size = caption.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(caption);
    const CRect title = CaptionRect(client, size);
    // The copy shares the control's origin, so the same coordinates serve as source and
    // destination.
    if (parentBackDC.m_hDC && !title.IsRectEmpty())
        dc.BitBlt(title.left, title.top, title.Width(), title.Height(), &parentBackDC, title.left, title.top, SRCCOPY);
    const COLORREF oldColour = dc.SetTextColor(titleColour);
    dc.TextOut(title.left, title.top, caption);
    dc.SetTextColor(oldColour);

    if (oldFont)
        dc.SelectObject(oldFont);
    if (oldBrush)
        dc.SelectObject(oldBrush);
    dc.SetBkMode(oldMode);
    // The local pen is destroyed before dc, so it must be deselected by then.
    dc.SelectObject(oldPen);
}
