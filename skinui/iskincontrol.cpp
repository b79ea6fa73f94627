/*
 * Holds the state shared by skinned controls and turns attribute text into it. SetAttribute picks
 * an action by name and converts the value with the static parsers; window-related names act on
 * the window at once, while position, colours and transparency are only stored for later use.
 * GetAnchoredRect reads the stored position, and DrawParentBack reads the transparency flag and
 * the parent's DC. Nothing can be set through SetAttribute until m_ownerWindow points to a window
 * object.
 */
#include "skinui/iskincontrol.h"

#include <cstdlib>
#include <cstring>

#include "skinui/anchorpos.h"
#include "skinui/rendermanager.h"
#include "skinui/skinscrollbar.h"

ISkinControl::ISkinControl()
    : m_parentBackDC(NULL), m_id(0), m_scrollImage(NULL), m_font(CRenderManager::GetInstance()->GetDefaultFont()),
      m_defaultTextColor(RGB(128, 128, 128)), m_normalTextColor(RGB(0, 0, 0)),
      m_selectedTextColor(RGB(255, 255, 255)), m_disabledTextColor(RGB(128, 128, 128)),
      m_readOnlyTextColor(RGB(0, 0, 0)), m_bkColor(RGB(255, 255, 255)), m_frameColor(RGB(0, 0, 0)),
      m_transparent(false), m_ownerWindow(NULL), m_point1(0, 0), m_point2(0, 0), m_anchor1(0), m_anchor2(0)
{
}

ISkinControl::~ISkinControl() {}

int ISkinControl::ParseInt(LPCSTR value)
{
    // Reading stops at the first character that is not a digit, so "12px" gives 12 and text
    // without a leading number gives 0.
    return value ? (int)strtol(value, NULL, 10) : 0;
}

int ISkinControl::ParseIntList(LPCSTR value, int* numbers, int count)
{
    // The whole array is cleared first, so callers can use every slot even when the list is short
    // or NULL.
    for (int i = 0; i < count; ++i)
        numbers[i] = 0;
    if (!value)
        return 0;
    const char* p = value;
    int read = 0;
    for (int i = 0; i < count; ++i) {
        char* end = NULL;
        // With "5,7" and a count of 6, the passes store 5 and 7, the second stops at the
        // terminator, and the result is 2. An empty string still counts as one number read, 0.
        numbers[i] = (int)strtol(p, &end, 10);
        ++read;
        if (*end == '\0')
            break;  // no separator follows: the remaining numbers stay 0
        // Skips exactly one character, whatever it is.
        p = end + 1;
    }
    return read;
}

COLORREF ISkinControl::ParseColor(LPCSTR value)
{
    if (!value)
        return 0;
    if (*value == '#')
        ++value;
    // Base 16 also accepts a "0x" prefix, so only "#" has to be skipped by hand.
    return (COLORREF)strtoul(value, NULL, 16);
}

bool ISkinControl::IsTrue(LPCSTR value)
{
    // The comparison is exact: "True", "1" and NULL all count as false.
    return value && strcmp(value, "true") == 0;
}

void ISkinControl::SetAttribute(LPCSTR name, LPCSTR value)
{
    if (!m_ownerWindow || !name || !value)
        return;
    HWND hWnd = m_ownerWindow->GetSafeHwnd();
    if (strcmp(name, "text") == 0) {
        ::SetWindowTextA(hWnd, value);
    } else if (strcmp(name, "id") == 0) {
        ::SetWindowLongA(hWnd, GWL_ID, ParseInt(value));
    } else if (strcmp(name, "show") == 0) {
        ::ShowWindow(hWnd, IsTrue(value) ? SW_SHOW : SW_HIDE);
    } else if (strcmp(name, "enable") == 0) {
        ::EnableWindow(hWnd, IsTrue(value));
    } else if (strcmp(name, "pos") == 0) {
        // "0,0,10,20,110,45" stores anchors 0 and 0, first point (10, 20) and second point (110,
        // 45). The window does not move here.
        int n[6];
        ParseIntList(value, n, 6);
        m_anchor1 = n[0];
        m_anchor2 = n[1];
        m_point1 = CPoint(n[2], n[3]);
        m_point2 = CPoint(n[4], n[5]);
    } else if (strcmp(name, "trans") == 0) {
        m_transparent = IsTrue(value);
    } else if (strcmp(name, "fontdefaultcolor") == 0) {
        m_defaultTextColor = ParseColor(value);
    } else if (strcmp(name, "fontnormalcolor") == 0) {
        m_normalTextColor = ParseColor(value);
    } else if (strcmp(name, "fontselcolor") == 0) {
        m_selectedTextColor = ParseColor(value);
    } else if (strcmp(name, "fontdiscolor") == 0) {
        m_disabledTextColor = ParseColor(value);
    } else if (strcmp(name, "fontreadonlycolor") == 0) {
        m_readOnlyTextColor = ParseColor(value);
    } else if (strcmp(name, "bkcolor") == 0) {
        m_bkColor = ParseColor(value);
    }
}

void ISkinControl::OnChildElement(CXmlNode*) {}

BOOL ISkinControl::Create(CWnd*)
{
    return TRUE;
}

void ISkinControl::SetParentBackDC(HDC dc)
{
    // Sets the flag as well as the DC, because DrawParentBack needs both; ClearTransparent later
    // drops only the flag.
    m_transparent = true;
    m_parentBackDC = dc;
}

void ISkinControl::DrawParentBack(HWND window, HDC target)
{
    if (!window || !m_transparent || !m_parentBackDC)
        return;
    // The screen rectangle is mapped into the parent's client coordinates, because its corner is
    // the source position in the parent's back buffer.
    RECT rc;
    ::GetWindowRect(window, &rc);
    ::MapWindowPoints(NULL, ::GetParent(window), (POINT*)&rc, 2);
    ::BitBlt(target, 0, 0, rc.right - rc.left, rc.bottom - rc.top, m_parentBackDC, rc.left, rc.top, SRCCOPY);
}

BOOL ISkinControl::TrackMouseLeave(HWND window)
{
    // The request is used up when the leave message arrives, so it must be made again for the next
    // one.
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
    return ::_TrackMouseEvent(&track);
}

void ISkinControl::CalcCenterRect(const RECT& outer, int cx, int cy, RECT& result)
{
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // Adding 1 puts an odd spare pixel on the left or top: a width of 31 in 100 leaves 69, so left
    // is 35 and 34 pixels remain on the right.
    result.left = outer.left + (width - cx + 1) / 2;
    result.top = outer.top + (height - cy + 1) / 2;
    result.right = result.left + cx;
    result.bottom = result.top + cy;
}

BOOL ISkinControl::SetScrollImage(CWnd* window, LPCSTR path)
{
    CRenderManager* render = CRenderManager::GetInstance();
    // The old picture is kept until the end, since installed bars may still be drawing from its
    // bitmap.
    CImageEx* previous = m_scrollImage;
    m_scrollImage = render->GetImage(path);
    if (window && window->GetSafeHwnd()) {
        // The bars draw from the bitmap directly: move them onto the new picture (or take them away) before
        // the old picture can go.
        HWND hWnd = window->GetSafeHwnd();
        if (previous && SkinScrollBar_IsInstalled(hWnd))
            SkinScrollBar_Uninstall(hWnd);
        if (m_scrollImage)
            SkinScrollBar_Install(hWnd, m_scrollImage->GetBitmap());
    }
    render->ReleaseImage(previous);
    return TRUE;
}

void ISkinControl::ReleaseScrollImage()
{
    CRenderManager::GetInstance()->ReleaseImage(m_scrollImage);
}

CRect ISkinControl::GetAnchoredRect(int width, int height) const
{
    return AnchoredRect(m_anchor1, m_anchor2, m_point1, m_point2, width, height);
}
