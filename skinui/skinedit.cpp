/*
 * Dresses a native edit control in a picture frame, with an optional icon at its right end and a
 * default text while it is empty. The default text is the control's real window text, so
 * m_defaultTextShown is what tells it from typed text. ShowDefaultText, OnSetFocus and
 * DefWindowProc keep that flag in step with the password character, which is set aside while the
 * default text shows. OnNcCalcSize reserves margins around the text, and PaintFrame draws frame
 * and icon there on the window DC. OnDestroy gives up the pictures and the brush.
 */
#include "skinui/skinedit.h"

#include <cstring>

#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"
#include "skinui/xmlnode.h"

IMPLEMENT_DYNAMIC(CSkinEdit, CEdit)

BEGIN_MESSAGE_MAP(CSkinEdit, CEdit)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Releasing comes first, so after a failed load the field is NULL and the caller gets FALSE; the
// former picture does not remain.
BOOL FetchFrame(CImageEx*& field, LPCSTR path, const RECT* insets)
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(field);
    field = render->GetImage(path);
    if (field && insets)
        field->SetNinePart(insets);
    return field != NULL;
}

}  // namespace

CSkinEdit::CSkinEdit()
    : m_normalImage(NULL), m_hotImage(NULL), m_iconImage(NULL), m_pressed(FALSE), m_hover(FALSE),
      m_tracking(FALSE), m_iconWidth(0), m_handCursor(false), m_defaultTextShown(FALSE), m_passwordChar(0),
      m_clientInset(0, 0), m_bkBrush(NULL), m_bkBrushColor(0), m_settingOwnText(false)
{
    m_bkColor = RGB(255, 255, 255);
}

CSkinEdit::~CSkinEdit() {}

BOOL CSkinEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, "EDIT", NULL,
                    style | WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, rect, parent, id);
}

BOOL CSkinEdit::Create(CWnd* parent)
{
    // The window starts with no size and gets its place later. The qualified call picks the native
    // Create instead of this class's overloads.
    if (!CEdit::Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    return FinishCreate();
}

BOOL CSkinEdit::FinishCreate()
{
    ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)CRenderManager::GetInstance()->GetDefaultFont(), TRUE);
    // SetAttribute ignores the edit's own attributes until this pointer is set, so it also marks
    // the control as ready.
    m_ownerWindow = this;
    return TRUE;
}

BOOL CSkinEdit::SetBkNormalImage(LPCSTR path, const RECT* insets)
{
    return FetchFrame(m_normalImage, path, insets);
}

BOOL CSkinEdit::SetBkHotImage(LPCSTR path, const RECT* insets)
{
    return FetchFrame(m_hotImage, path, insets);
}

BOOL CSkinEdit::SetIconImage(LPCSTR path, bool handCursor)
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_iconImage);
    m_iconImage = render->GetImage(path);
    if (m_iconImage)
        m_iconWidth = m_iconImage->GetWidth();
    m_handCursor = handCursor;
    return m_iconImage != NULL;
}

void CSkinEdit::SetDefaultText(LPCSTR text)
{
    m_defaultText = text ? text : "";
}

void CSkinEdit::SetOwnText(LPCSTR text)
{
    // DefWindowProc would otherwise take this WM_SETTEXT for a caller's text and end the default
    // text. The message is handled before SetWindowTextA returns, so the flag covers just this one
    // call.
    m_settingOwnText = true;
    ::SetWindowTextA(m_hWnd, text);
    m_settingOwnText = false;
}

void CSkinEdit::ShowDefaultText(BOOL show)
{
    // Brought to TRUE or FALSE because it is compared with the stored flag. A 2 would look like a
    // change, and showing twice would save the already cleared password character over the real
    // one.
    show = show ? TRUE : FALSE;
    if (show == m_defaultTextShown || !m_hWnd)
        return;
    m_defaultTextShown = show;
    if (show) {
        m_passwordChar = (char)::SendMessageA(m_hWnd, EM_GETPASSWORDCHAR, 0, 0);
        // Goes straight to the base: the flag is already on, so a sent message would reach the
        // override, which would store the 0 and leave the masking active.
        CEdit::DefWindowProc(EM_SETPASSWORDCHAR, 0, 0);
        SetOwnText(m_defaultText);
    } else {
        // The BYTE cast keeps characters above 127 positive; 0xB7 held in a signed char would
        // otherwise be extended to a huge value.
        CEdit::DefWindowProc(EM_SETPASSWORDCHAR, (BYTE)m_passwordChar, 0);
        SetOwnText("");
    }
}

LRESULT CSkinEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_defaultTextShown && message == EM_SETPASSWORDCHAR) {
        // Masking now would hide the default text and, worse, leave the typed password unmasked once the
        // default text goes: the character waits until then.
        m_passwordChar = (char)wParam;
        return 0;
    }
    if (m_defaultTextShown && message == WM_SETTEXT && !m_settingOwnText) {
        // A caller's text ends the default text (else the first focus would wipe it); an empty one keeps
        // the default text on show.
        LPCSTR text = (LPCSTR)lParam;
        // Reports success to the caller although the text on display stays as it is.
        if (!text || !*text)
            return TRUE;
        // The flag drops and the masking returns before the new text goes in below. With '*'
        // saved, setting "abc" therefore shows three asterisks from the start.
        m_defaultTextShown = FALSE;
        CEdit::DefWindowProc(EM_SETPASSWORDCHAR, (BYTE)m_passwordChar, 0);
    }
    return CEdit::DefWindowProc(message, wParam, lParam);
}

CRect CSkinEdit::GetIconRect() const
{
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    // Screen coordinates over the full window height. With the right edge at 500 and a 16-pixel
    // icon it spans 482 to 498; with a width of 0 it is empty and contains no point.
    return CRect(window.right - 2 - m_iconWidth, window.top, window.right - 2, window.bottom);
}

bool CSkinEdit::OverIcon() const
{
    // Asking for the cursor position serves client and non-client handlers alike, whose point
    // arguments use different coordinates.
    POINT cursor;
    ::GetCursorPos(&cursor);
    return GetIconRect().PtInRect(cursor) != FALSE;
}

void CSkinEdit::Redraw()
{
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_FRAME);
}

void CSkinEdit::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
    if (!m_ownerWindow || !name || !value)
        return;
    if (strcmp(name, "defaulttext") == 0) {
        // The text has to be stored first, since ShowDefaultText copies it into the window at
        // once.
        SetDefaultText(value);
        ShowDefaultText(TRUE);
    } else if (strcmp(name, "iconimage") == 0) {
        // This also resets the hand cursor, so "handcur" takes effect only when it comes after
        // "iconimage".
        SetIconImage(value, false);
    } else if (strcmp(name, "passwordchar") == 0) {
        ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, (BYTE)value[0], 0);
    } else if (strcmp(name, "clientpos") == 0) {
        int n[2];
        ParseIntList(value, n, 2);
        SetClientInset(n[0], n[1]);
    } else if (strcmp(name, "handcur") == 0) {
        m_handCursor = IsTrue(value);
    } else if (strcmp(name, "scrollimage") == 0) {
        SetScrollImage(this, value);
    }
}

void CSkinEdit::OnChildElement(CXmlNode* node)
{
    if (!node)
        return;
    const char* element = node->GetName();
    CImageEx** field = NULL;
    if (strcmp(element, "bknormalimg") == 0)
        field = &m_normalImage;
    else if (strcmp(element, "bkhotimg") == 0)
        field = &m_hotImage;
    else
        return;
    const int count = node->GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const char* name = node->GetAttributeName(i);
        const char* value = node->GetAttributeValue(i);
        // Attributes are handled in their given order and "ninepart" needs a loaded picture, so
        // "value" must stand before it. Loading again starts without insets from this element.
        if (strcmp(name, "value") == 0) {
            FetchFrame(*field, value, NULL);
        } else if (strcmp(name, "ninepart") == 0 && *field) {
            int n[4];
            ParseIntList(value, n, 4);
            const RECT insets = {n[0], n[1], n[2], n[3]};
            (*field)->SetNinePart(&insets);
        }
    }
}

void CSkinEdit::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    if (calcValidRects && params) {
        RECT& rc = params->rgrc[0];
        // In a 120 x 24 window, a 16-pixel icon and an inset of (4, 3) leave the text x 4-104 and
        // y 3-21; without an icon it gets 3-117 and 3-23. Default then works on the reduced
        // rectangle and takes off what the native styles need.
        if (HasPicture(m_iconImage)) {
            rc.left += m_clientInset.x;
            rc.top += m_clientInset.y;
            rc.right -= m_iconWidth;
            rc.bottom -= m_clientInset.y;
        } else {
            rc.left += 3;
            rc.top += 3;
            rc.right -= 3;
            rc.bottom -= 1;
        }
    }
    Default();
}

void CSkinEdit::OnNcPaint()
{
    // The native frame is not painted; scroll bars are, when the edit has them.
    if (GetStyle() & (WS_VSCROLL | WS_HSCROLL))
        Default();
    PaintFrame();
}

void CSkinEdit::PaintFrame()
{
    if (!m_hWnd)
        return;
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    HDC dc = ::GetWindowDC(m_hWnd);
    if (!dc)
        return;
    CRenderManager* render = CRenderManager::GetInstance();
    const bool icon = HasPicture(m_iconImage);
    RECT iconRect = {0, 0, 0, 0};
    if (icon) {
        // Only the vertical centring is kept from this call. The two lines below replace the
        // horizontal part: a width of 120 and a 16-pixel icon give 102 to 118, matching
        // GetIconRect.
        CalcCenterRect(window, m_iconImage->GetWidth(), m_iconImage->GetHeight(), iconRect);
        iconRect.right = window.Width() - 2;
        iconRect.left = iconRect.right - m_iconWidth;
    }
    // The background ring goes down first, so see-through parts of the frame picture show the
    // background colour rather than old pixels.
    render->DrawRect(dc, &window, 3, m_bkColor);
    CImageEx* frame = m_normalImage;
    // Without a usable hot picture the normal one stays in place while the mouse is over the edit.
    if (m_hover && HasPicture(m_hotImage))
        frame = m_hotImage;
    if (HasPicture(frame))
        frame->DrawFrame(dc, window);
    if (icon) {
        render->FillSolidRect(dc, &iconRect, m_bkColor);
        m_iconImage->DrawNinePart(dc, iconRect);
    }
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CSkinEdit::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

LRESULT CSkinEdit::OnNcHitTest(CPoint point)
{
    // HTBORDER makes the icon non-client ground, so clicks on it arrive as non-client messages for
    // OnNcLButtonUp and do not move the caret.
    if (GetIconRect().PtInRect(point))
        return HTBORDER;
    return CEdit::OnNcHitTest(point);
}

void CSkinEdit::OnNcLButtonUp(UINT hitTest, CPoint point)
{
    HWND parent = ::GetParent(m_hWnd);
    // The parent receives the edit's id with code 0 and no control handle, which looks like a menu
    // command, so an ON_COMMAND handler can catch an icon click.
    if (parent && OverIcon())
        ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
    CEdit::OnNcLButtonUp(hitTest, point);
}

BOOL CSkinEdit::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (OverIcon()) {
        ::SetCursor(::LoadCursor(NULL, m_handCursor ? IDC_HAND : IDC_ARROW));
        return TRUE;
    }
    return CEdit::OnSetCursor(wnd, hitTest, message);
}

void CSkinEdit::OnLButtonDown(UINT flags, CPoint point)
{
    if (OverIcon())
        return;
    m_pressed = TRUE;
    CEdit::OnLButtonDown(flags, point);
}

void CSkinEdit::OnLButtonUp(UINT flags, CPoint point)
{
    if (OverIcon())
        return;
    // A release counts only after a press that began in the text area.
    if (m_pressed) {
        m_pressed = FALSE;
        Redraw();
    }
    CEdit::OnLButtonUp(flags, point);
}

void CSkinEdit::OnMouseMove(UINT flags, CPoint point)
{
    // A leave request works once. The flag avoids renewing it at every move, and OnMouseLeave
    // clears it so that the next entry asks again.
    if (!m_tracking) {
        TrackMouseLeave(m_hWnd);
        m_tracking = TRUE;
        m_hover = TRUE;
        Redraw();
    }
    CEdit::OnMouseMove(flags, point);
}

void CSkinEdit::OnMouseLeave()
{
    m_tracking = FALSE;
    m_hover = FALSE;
    Redraw();
}

void CSkinEdit::OnSetFocus(CWnd* oldWnd)
{
    CEdit::OnSetFocus(oldWnd);
    // The password character is back before the user can type, so the field starts out empty and
    // already masked.
    if (m_defaultTextShown) {
        m_defaultTextShown = FALSE;
        CEdit::DefWindowProc(EM_SETPASSWORDCHAR, (BYTE)m_passwordChar, 0);
        SetOwnText("");
    }
    PaintFrame();
}

void CSkinEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    // Gaining focus removed the default text, so any length found here is real text and is kept.
    if (GetWindowTextLength() == 0 && !m_defaultText.IsEmpty()) {
        ShowDefaultText(TRUE);
        Redraw();
    }
}

// The system uses the returned brush after this call and does not delete it. The edit therefore
// owns it, reuses it between calls and replaces it when m_bkColor has changed.
HBRUSH CSkinEdit::CtlColor(CDC* dc, UINT)
{
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_defaultTextShown ? m_defaultTextColor : m_normalTextColor);
    // A brush of the background colour, white included: the value 5 as a brush would be painted as system
    // colour 4 (the menu colour), which is not white on every system.
    if (!m_bkBrush || m_bkBrushColor != m_bkColor) {
        if (m_bkBrush)
            ::DeleteObject(m_bkBrush);
        m_bkBrush = ::CreateSolidBrush(m_bkColor);
        m_bkBrushColor = m_bkColor;
    }
    return m_bkBrush;
}

void CSkinEdit::OnDestroy()
{
    CEdit::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_normalImage);
    render->ReleaseImage(m_hotImage);
    render->ReleaseImage(m_iconImage);
    ReleaseScrollImage();
    if (m_bkBrush) {
        ::DeleteObject(m_bkBrush);
        // Cleared so that a later CtlColor makes a new brush instead of returning a deleted one.
        m_bkBrush = NULL;
    }
    // If the object gets another window, a leftover m_tracking would keep OnMouseMove from ever
    // asking for the leave message.
    m_hover = m_tracking = m_pressed = FALSE;
}
