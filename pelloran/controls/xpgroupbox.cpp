/*
 * Draws a titled box over a button window from colours, look, alignment and a font description
 * held in the object. Each setter changes one of these and calls Redraw; the font setters first
 * call RebuildFont, so that titleFont matches titleFontDesc. PreSubclassWindow loads the
 * description from the window's font, and OnPaint measures the title and lays out the chosen look
 * from that size.
 */
#include "pelloran/controls/xpgroupbox.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CXPGroupBox, CButton)

BEGIN_MESSAGE_MAP(CXPGroupBox, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Holds no horizontal flag: OnPaint aligns the title by placing its rectangle.
const UINT kTitleFormat = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;  // 0x124

}  // namespace

CXPGroupBox::CXPGroupBox()
    : borderColour(::GetSysColor(COLOR_BTNSHADOW)), titleBackColour(::GetSysColor(COLOR_BTNFACE)),
      clientBackColour(::GetSysColor(COLOR_BTNFACE)), titleTextColour(::GetSysColor(COLOR_WINDOWTEXT)), look(0),
      alignment(0), titleFontDesc()
{
}

CXPGroupBox::~CXPGroupBox() {}

BOOL CXPGroupBox::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                         CCreateContext* context)
{
    return CWnd::Create(className, windowName, style | BS_ICON, rect, parent, id, context);
}

BOOL CXPGroupBox::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= BS_ICON;
    return CButton::PreCreateWindow(cs);
}

void CXPGroupBox::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // Covers a control attached to an existing window, for which PreCreateWindow does not run.
    ModifyStyle(0, BS_ICON);
    HFONT font = (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0);
    // A window that uses the system font answers null, so the stock font supplies the description.
    if (!font)
        font = (HFONT)::GetStockObject(SYSTEM_FONT);
    ::GetObjectA(font, sizeof titleFontDesc, &titleFontDesc);
    RebuildFont();
}

void CXPGroupBox::RebuildFont()
{
    // The old handle must go before the CFont can take a new one. OnPaint puts the previous font
    // back before it ends, so titleFont is not left selected in its DC.
    titleFont.DeleteObject();
    titleFont.CreateFontIndirect(&titleFontDesc);
}

void CXPGroupBox::Redraw()
{
    if (!m_hWnd)
        return;
    CRect r;
    // These are screen coordinates; they are mapped to the parent's client area before being
    // invalidated there.
    GetWindowRect(&r);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    ::MapWindowPoints(NULL, parent, (LPPOINT)&r, 2);
    ::InvalidateRect(parent, &r, TRUE);
    ::UpdateWindow(parent);
}

CXPGroupBox& CXPGroupBox::SetBorderColor(COLORREF colour)
{
    borderColour = colour;
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetTitleTextColor(COLORREF colour)
{
    titleTextColour = colour;
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetBackgroundColor(COLORREF titleColour, COLORREF clientColour)
{
    titleBackColour = titleColour;
    clientBackColour = clientColour;
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetBackgroundColor(COLORREF colour)
{
    return SetBackgroundColor(colour, colour);
}

CXPGroupBox& CXPGroupBox::SetStyle(int style)
{
    look = style;
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetText(LPCSTR text)
{
    if (!m_hWnd)
        return *this;
    // A null or empty text gives two spaces. That is not an empty title, so OnPaint does not fall
    // back to the window text.
    title = " ";
    title += text ? text : "";
    title += " ";
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontBold(BOOL bold)
{
    titleFontDesc.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    RebuildFont();
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontName(LPCSTR faceName, BYTE charSet)
{
    titleFontDesc.lfCharSet = charSet;
    ::lstrcpynA(titleFontDesc.lfFaceName, faceName ? faceName : "", LF_FACESIZE);
    RebuildFont();
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontUnderline(BOOL underline)
{
    titleFontDesc.lfUnderline = (BYTE)(underline ? 1 : 0);
    RebuildFont();
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontItalic(BOOL italic)
{
    titleFontDesc.lfItalic = (BYTE)(italic ? 1 : 0);
    RebuildFont();
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetFontSize(int points)
{
    CFont sized;
    // CreatePointFont takes tenths of a point: 12 points pass 120, which on a 96 dpi screen gives
    // lfHeight -16. Only height and width are copied back, so weight, italics and underline
    // survive. If it fails, the description stays as it was.
    if (sized.CreatePointFont(points * 10, titleFontDesc.lfFaceName, NULL)) {
        LOGFONTA desc = {};
        sized.GetLogFont(&desc);
        titleFontDesc.lfHeight = desc.lfHeight;
        titleFontDesc.lfWidth = desc.lfWidth;
    }
    RebuildFont();
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetTitleFont(LOGFONTA font)
{
    titleFontDesc = font;
    RebuildFont();
    Redraw();
    return *this;
}

CXPGroupBox& CXPGroupBox::SetAlignment(int value)
{
    // Stores one of three known values, so OnPaint can treat whatever is neither centre nor right
    // as left.
    alignment = (value == kAlignCentre || value == kAlignRight) ? value : kAlignLeft;
    Redraw();
    return *this;
}

void CXPGroupBox::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    CFont* oldFont = titleFont.m_hObject ? dc.SelectObject(&titleFont) : NULL;

    // While the title is empty, each paint asks for the window text again; the first non-empty
    // answer is kept.
    if (title.IsEmpty()) {
        CString text;
        GetWindowText(text);
        if (!text.IsEmpty())
            title = " " + text + " ";
    }
    const CSize size = title.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(title);
    const int cx = size.cx, cy = size.cy;

    CPen pen(PS_SOLID, 1, borderColour);
    CPen* oldPen = dc.SelectObject(&pen);
    CRect text;
    if (look == kFrameLook) {
        // With client from x 1 to 199 and a title 60 wide, the title starts at 11 on the left, 70
        // centred and 129 on the right.
        int left = client.left + 10;
        if (alignment == kAlignCentre)
            left = client.left + (client.Width() - cx) / 2;
        else if (alignment == kAlignRight)
            left = client.right - 10 - cx;
        text = CRect(left, client.top, left + cx, client.top + cy);

        CRect frame(client);
        // With cy 16 and top 1, the title spans 1 to 17 and the frame line runs at 9.
        frame.top += cy / 2;
        // The null brush leaves the inside of the frame unpainted.
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        dc.RoundRect(&frame, CPoint(10, 10));
        if (oldBrush)
            dc.SelectObject(oldBrush);

        // The title's background hides the frame line behind it.
        if (!text.IsRectEmpty()) {
            CRgn clip;
            clip.CreateRectRgnIndirect(&text);
            dc.SelectClipRgn(&clip);
            dc.FillSolidRect(&text, titleBackColour);
            dc.SelectClipRgn(NULL);
        }
    } else {
        // Both brushes are local to this block, so the old brush must be selected again before
        // they are destroyed.
        CBrush bandBrush(titleBackColour);
        CBrush* oldBrush = dc.SelectObject(&bandBrush);
        dc.RoundRect(&client, CPoint(10, 10));
        CBrush clientBrush(clientBackColour);
        dc.SelectObject(&clientBrush);
        // Covers the lower part of the rounded shape, leaving a band cy + 4 high. The title starts
        // 2 pixels into the band, which leaves 2 above and 2 below it.
        dc.Rectangle(client.left, client.top + cy + 4, client.right, client.bottom);
        dc.SelectObject(oldBrush);

        int left = client.left + 2;
        if (alignment == kAlignCentre)
            left = client.left + (client.Width() - cx) / 2;
        else if (alignment == kAlignRight)
            left = client.right - 2 - cx;
        text = CRect(left, client.top + 2, left + cx, client.top + 2 + cy);
    }
    // Must precede the pen's destruction, which comes before that of dc.
    dc.SelectObject(oldPen);

    const COLORREF oldColour = dc.SetTextColor(titleTextColour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawText(title, &text, kTitleFormat);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    if (oldFont)
        dc.SelectObject(oldFont);
}
