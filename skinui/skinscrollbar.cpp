/*
 * Replaces a window's standard scroll bars with ones painted from a skin bitmap. Installing
 * subclasses the window and attaches a heap record, found again through a window property, that
 * holds both bars' ranges and the mouse state. The window procedure reserves room for the bars,
 * paints and hit-tests them, and turns presses, drags and timer ticks into WM_HSCROLL and
 * WM_VSCROLL messages. The setters change that record or the window's style bits, and drawing
 * works the geometry out from them anew each time. Installation must come first, since most calls
 * do nothing without the record.
 */
#include "skinui/skinscrollbar.h"

#include <cstdlib>

namespace {

const char kProp[] = "PROP_SkinUI";
// Columns as the painter reads them: first arrow, second arrow, thumb body, thumb grip, track.
// Rows 0 to 2 are the vertical bar's normal, hot and pressed looks, rows 3 to 5 the horizontal
// bar's. A pressed second arrow of the horizontal bar is thus column 1, row 5, at pixel (19, 95).
const int kCell = 19;  // pitch of the skin bitmap's cells
const UINT kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;  // 0x37

// Geometry of one bar in screen coordinates; positions along the bar are x (horizontal) or y (vertical).
struct BarMetrics {
    RECT bar;
    // The track is what the two arrows leave free between them.
    int trackStart;
    int trackEnd;
    // Both ends stay 0 when there is nothing to scroll, so thumbEnd > thumbStart tells whether the
    // bar has a thumb.
    int thumbStart;
    int thumbEnd;
};

// The window property is the only link from a window to its record; null means the window is not
// skinned.
tagSkinScrollInfo* State(HWND hWnd)
{
    return hWnd ? (tagSkinScrollInfo*)::GetPropA(hWnd, kProp) : nullptr;
}

SCROLLINFO& Info(tagSkinScrollInfo* si, int bar)
{
    return bar == SB_VERT ? si->vert : si->horz;
}

DWORD StyleBit(int bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// Moves and resizes nothing: SWP_FRAMECHANGED alone makes the system send WM_NCCALCSIZE again,
// which is where a bar that was shown or hidden takes or gives back its room.
void RequestFrame(HWND hWnd)
{
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, kFrameChanged);
}

// The rectangle is converted as two points, its top left and bottom right corners.
RECT ClientOnScreen(HWND hWnd)
{
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(hWnd, &client);
    ::MapWindowPoints(hWnd, NULL, (POINT*)&client, 2);
    return client;
}

// The bar lies directly outside the client area, along its right or left edge or below it. A bar
// whose style bit is off gets zero thickness, and because PtInRect finds no point in an empty
// rectangle, hit tests need no separate check for hidden bars.
void GetBarRect(tagSkinScrollInfo* si, int bar, RECT& rc)
{
    const RECT client = ClientOnScreen(si->hWnd);
    const DWORD style = (DWORD)::GetWindowLongA(si->hWnd, GWL_STYLE);
    if (bar == SB_VERT) {
        const int w = (style & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
        rc.top = client.top;
        rc.bottom = client.bottom;
        if (si->leftScrollBar) {
            rc.right = client.left;
            rc.left = client.left - w;
        } else {
            rc.left = client.right;
            rc.right = client.right + w;
        }
    } else {
        const int h = (style & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
        rc.left = client.left;
        rc.right = client.right;
        rc.top = client.bottom;
        rc.bottom = client.bottom + h;
    }
}

// The corner exists only while both bars are shown. It takes its horizontal extent from the
// vertical bar and its vertical extent from the horizontal one, so it follows the vertical bar to
// the left side too.
bool GetSizeBoxRect(tagSkinScrollInfo* si, RECT& rc)
{
    const DWORD style = (DWORD)::GetWindowLongA(si->hWnd, GWL_STYLE);
    if ((style & (WS_HSCROLL | WS_VSCROLL)) != (WS_HSCROLL | WS_VSCROLL))
        return false;
    RECT v, h;
    GetBarRect(si, SB_VERT, v);
    GetBarRect(si, SB_HORZ, h);
    rc.left = v.left;
    rc.right = v.right;
    rc.top = h.top;
    rc.bottom = h.bottom;
    return true;
}

bool IsScrollable(const SCROLLINFO& info)
{
    return (int)info.nPage <= info.nMax && info.nMax > info.nMin && info.nMax != 0;
}

// Turns the record into pixels. Example: a 200 pixel track with range 0 to 99, page 10 and
// position 45 gives R = 100, a thumb of 10 * 200 / 100 = 20 pixels and an offset of 45 * 180 / 90
// = 90 pixels from the track's start.
void GetMetrics(tagSkinScrollInfo* si, int bar, BarMetrics& m)
{
    GetBarRect(si, bar, m.bar);
    const bool vertical = bar == SB_VERT;
    const int arrow = ::GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    const int start = vertical ? m.bar.top : m.bar.left;
    const int end = vertical ? m.bar.bottom : m.bar.right;
    m.trackStart = start + arrow;
    m.trackEnd = end - arrow;
    m.thumbStart = m.thumbEnd = 0;
    const SCROLLINFO& info = Info(si, bar);
    if (!IsScrollable(info))
        return;
    const int L = m.trackEnd - m.trackStart;
    const int R = info.nMax - info.nMin + 1;
    int T = ::MulDiv((int)info.nPage, L, R);
    // A small page in a long range would give a thumb too thin to grab: page 1 of 1000 on 200
    // pixels rounds to 0 and becomes 10.
    if (T < 10)
        T = 10;
    // Without a page the last reachable position is nMax itself, so the divisor must be nMax -
    // nMin for the thumb to reach the track's end there.
    const int P = info.nPage ? (int)info.nPage : 1;
    int offset = ::MulDiv(info.nPos - info.nMin, L - T, R - P);
    if (offset > L - T)
        offset = L - T;
    // This also catches the -1 that MulDiv returns for a zero divisor, and the negative L - T of a
    // track shorter than the thumb. In the latter case the thumb sticks out of the track and the
    // painter leaves it out.
    if (offset < 0)
        offset = 0;
    m.thumbStart = m.trackStart + offset;
    m.thumbEnd = m.thumbStart + T;
}

// A set bit in arrowFlags means disabled: 1 and 2 are the horizontal bar's first and second arrow,
// 4 and 8 the vertical bar's.
bool FirstArrowEnabled(tagSkinScrollInfo* si, int bar)
{
    return !(si->arrowFlags & (bar == SB_VERT ? 4u : 1u));
}

bool SecondArrowEnabled(tagSkinScrollInfo* si, int bar)
{
    return !(si->arrowFlags & (bar == SB_VERT ? 8u : 2u));
}

// Takes a screen point and names the part under it. The track before the thumb goes with the first
// arrow and the track after it with the second: disabling an arrow also disables paging in its
// direction, and such parts report SKINSB_NONE.
int HitTest(tagSkinScrollInfo* si, int bar, POINT pt)
{
    BarMetrics m;
    GetMetrics(si, bar, m);
    if (!::PtInRect(&m.bar, pt))
        return SKINSB_NONE;
    const int c = bar == SB_VERT ? pt.y : pt.x;
    if (c < m.trackStart)
        return FirstArrowEnabled(si, bar) ? SKINSB_FIRSTARROW : SKINSB_NONE;
    if (m.trackStart < c && c < m.thumbStart)
        return FirstArrowEnabled(si, bar) ? SKINSB_PAGEBEFORE : SKINSB_NONE;
    if (m.thumbStart <= c && c <= m.thumbEnd && m.thumbStart >= 1 && m.thumbEnd > m.thumbStart)
        return SKINSB_THUMB;
    if (m.thumbEnd < c && c < m.trackEnd)
        return SecondArrowEnabled(si, bar) ? SKINSB_PAGEAFTER : SKINSB_NONE;
    if (c >= m.trackEnd && SecondArrowEnabled(si, bar))
        return SKINSB_SECONDARROW;
    return SKINSB_NONE;
}

// The thumb counts as disabled only when both arrows are. A hot part looks pressed for as long as
// a press lasts, so moving the hot part away during a press also releases the pressed look.
int PartState(tagSkinScrollInfo* si, int bar, int part)
{
    if (part == SKINSB_FIRSTARROW && !FirstArrowEnabled(si, bar))
        return SKINSB_DISABLED;
    if (part == SKINSB_SECONDARROW && !SecondArrowEnabled(si, bar))
        return SKINSB_DISABLED;
    if (part == SKINSB_THUMB && !FirstArrowEnabled(si, bar) && !SecondArrowEnabled(si, bar))
        return SKINSB_DISABLED;
    if (si->hotPart == part && si->hotBar == bar)
        return si->pressing ? SKINSB_PRESSED : SKINSB_HOT;
    return SKINSB_NORMAL;
}

// Drawing goes straight to the window's DC, in window coordinates.
class BarPainter {
public:
    // Lives only for one round of drawing. GDI lets a bitmap be selected into one DC at a time, so
    // two painters sharing a skin bitmap must not exist at once; callers therefore keep theirs in
    // a short scope.
    explicit BarPainter(tagSkinScrollInfo* si) : m_si(si)
    {
        m_dc = ::GetWindowDC(si->hWnd);
        m_skin = m_dc ? ::CreateCompatibleDC(m_dc) : NULL;
        m_old = m_skin ? ::SelectObject(m_skin, si->bitmap) : NULL;
        RECT window;
        ::GetWindowRect(si->hWnd, &window);
        m_origin.x = window.left;
        m_origin.y = window.top;
    }
    ~BarPainter()
    {
        // The skin bitmap has to be deselected before its DC goes, so that the next painter can
        // select it.
        if (m_skin) {
            ::SelectObject(m_skin, m_old);
            ::DeleteDC(m_skin);
        }
        if (m_dc)
            ::ReleaseDC(m_si->hWnd, m_dc);
    }
    bool Ready() const { return m_dc && m_skin; }

    // A window DC has its origin at the window's top left corner, not the client area's. For a
    // window at x = 100, a bar at screen x = 300 is drawn at x = 200.
    RECT ToWindow(RECT rc) const
    {
        ::OffsetRect(&rc, -m_origin.x, -m_origin.y);
        return rc;
    }

    void Arrow(int bar, int part, const BarMetrics& m)
    {
        const bool vertical = bar == SB_VERT;
        RECT rc = m.bar;
        if (part == SKINSB_FIRSTARROW) {
            (vertical ? rc.bottom : rc.right) = m.trackStart;
        } else {
            (vertical ? rc.top : rc.left) = m.trackEnd;
        }
        if (rc.right <= rc.left || rc.bottom <= rc.top)
            return;
        int row = vertical ? 0 : 3;
        // A disabled arrow keeps the normal row; the skin is not asked for a separate disabled
        // look.
        const int state = PartState(m_si, bar, part);
        if (state == SKINSB_HOT)
            row += 1;
        else if (state == SKINSB_PRESSED)
            row += 2;
        const int column = part == SKINSB_FIRSTARROW ? 0 : 1;
        rc = ToWindow(rc);
        ::BitBlt(m_dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_skin, column * kCell, row * kCell,
                 SRCCOPY);
    }

    // The track cell stretched over a rectangle (screen coordinates).
    void Track(int bar, RECT rc)
    {
        if (rc.right <= rc.left || rc.bottom <= rc.top)
            return;
        rc = ToWindow(rc);
        // The stretch mode belongs to the DC, so the former one is put back after the call.
        const int previous = ::SetStretchBltMode(m_dc, HALFTONE);
        ::StretchBlt(m_dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_skin, 4 * kCell,
                     bar == SB_VERT ? 0 : 3 * kCell, 16, 16, SRCCOPY);
        ::SetStretchBltMode(m_dc, previous);
    }

    void WholeTrack(int bar, const BarMetrics& m)
    {
        RECT rc = m.bar;
        if (bar == SB_VERT) {
            rc.top = m.trackStart;
            rc.bottom = m.trackEnd;
        } else {
            rc.left = m.trackStart;
            rc.right = m.trackEnd;
        }
        Track(bar, rc);
    }

    // Redraws the whole track between the arrows, not just the thumb: the pieces before and after
    // it are painted too, which wipes the thumb's former place after a move.
    void Thumb(int bar, const BarMetrics& m)
    {
        if (m.bar.right <= m.bar.left || m.bar.bottom <= m.bar.top)
            return;
        const bool vertical = bar == SB_VERT;
        const int state = PartState(m_si, bar, SKINSB_THUMB);
        // A thumb of 0 to 0, or one longer than a very short track, fails this test and only the
        // plain track is drawn.
        const bool fits = m.thumbEnd > m.thumbStart && m.thumbStart >= m.trackStart && m.thumbEnd <= m.trackEnd;
        if (!fits || state == SKINSB_DISABLED) {
            WholeTrack(bar, m);
            return;
        }
        RECT before = m.bar, after = m.bar, thumb = m.bar;
        if (vertical) {
            before.top = m.trackStart;
            before.bottom = m.thumbStart;
            after.top = m.thumbEnd;
            after.bottom = m.trackEnd;
            thumb.top = m.thumbStart;
            thumb.bottom = m.thumbEnd;
        } else {
            before.left = m.trackStart;
            before.right = m.thumbStart;
            after.left = m.thumbEnd;
            after.right = m.trackEnd;
            thumb.left = m.thumbStart;
            thumb.right = m.thumbEnd;
        }
        Track(bar, before);
        Track(bar, after);

        const int w = thumb.right - thumb.left, h = thumb.bottom - thumb.top;
        // The thumb is put together in memory and copied in one go, so its overlapping pieces are
        // not seen being drawn one after the other.
        HDC memory = ::CreateCompatibleDC(m_dc);
        HBITMAP bitmap = ::CreateCompatibleBitmap(m_dc, w, h);
        if (!memory || !bitmap) {
            if (bitmap)
                ::DeleteObject(bitmap);
            if (memory)
                ::DeleteDC(memory);
            return;
        }
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::PatBlt(memory, 0, 0, w, h, WHITENESS);
        const int row = (vertical ? 0 : 3) + (state == SKINSB_HOT ? 1 : state == SKINSB_PRESSED ? 2 : 0);
        const int cellX = 2 * kCell, gripX = 3 * kCell, cellY = row * kCell;
        if (vertical) {
            // The body is tiled in steps of 8 and may run into the last 4 pixels, so the end caps
            // must be drawn after it. With h = 30 the tiles start at 4, 12 and 20 and reach 28,
            // and the cap then covers 26 to 29. The grip comes last, centred at (30 - 16) / 2 = 7,
            // and only when the thumb is longer than 24 pixels.
            for (int y = 4; y < h - 4; y += 8)
                ::BitBlt(memory, 0, y, w, 8, m_skin, cellX, cellY + 4, SRCCOPY);
            ::BitBlt(memory, 0, 0, w, 4, m_skin, cellX, cellY, SRCCOPY);
            ::BitBlt(memory, 0, h - 4, w, 4, m_skin, cellX, cellY + 12, SRCCOPY);
            if (h > 24)
                ::BitBlt(memory, 0, (h - 16) / 2, w, 16, m_skin, gripX, cellY, SRCCOPY);
        } else {
            for (int x = 4; x < w - 4; x += 8)
                ::BitBlt(memory, x, 0, 8, h, m_skin, cellX + 4, cellY, SRCCOPY);
            ::BitBlt(memory, 0, 0, 4, h, m_skin, cellX, cellY, SRCCOPY);
            ::BitBlt(memory, w - 4, 0, 4, h, m_skin, cellX + 12, cellY, SRCCOPY);
            if (w > 24)
                ::BitBlt(memory, (w - 16) / 2, 0, 16, h, m_skin, gripX, cellY, SRCCOPY);
        }
        const RECT at = ToWindow(thumb);
        ::BitBlt(m_dc, at.left, at.top, w, h, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
    }

    // The track goes first, then the arrows at its ends, and the thumb on top only if there is
    // something to scroll.
    void Bar(int bar)
    {
        BarMetrics m;
        GetMetrics(m_si, bar, m);
        if (m.bar.right <= m.bar.left || m.bar.bottom <= m.bar.top)
            return;
        WholeTrack(bar, m);
        Arrow(bar, SKINSB_FIRSTARROW, m);
        Arrow(bar, SKINSB_SECONDARROW, m);
        if (IsScrollable(Info(m_si, bar)))
            Thumb(bar, m);
    }

    void SizeBox()
    {
        RECT rc;
        if (!GetSizeBoxRect(m_si, rc))
            return;
        rc = ToWindow(rc);
        ::BitBlt(m_dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_skin, 2 * kCell, 3 * kCell, SRCCOPY);
    }

    // Page areas have no look of their own, so for them, as for the thumb, the track and thumb are
    // redrawn together.
    void Part(int bar, int part)
    {
        BarMetrics m;
        GetMetrics(m_si, bar, m);
        if (part == SKINSB_FIRSTARROW || part == SKINSB_SECONDARROW)
            Arrow(bar, part, m);
        else if (part != SKINSB_NONE)
            Thumb(bar, m);
    }

private:
    tagSkinScrollInfo* m_si;
    HDC m_dc;
    HDC m_skin;
    HGDIOBJ m_old;
    POINT m_origin;
};

void RedrawPart(tagSkinScrollInfo* si, int bar, int part)
{
    if (part == SKINSB_NONE)
        return;
    BarPainter painter(si);
    if (painter.Ready())
        painter.Part(bar, part);
}

// A bar whose style bit is off is skipped before any DC is taken.
void RedrawBar(tagSkinScrollInfo* si, int bar)
{
    const DWORD style = (DWORD)::GetWindowLongA(si->hWnd, GWL_STYLE);
    if (!(style & StyleBit(bar)))
        return;
    BarPainter painter(si);
    if (painter.Ready())
        painter.Bar(bar);
}

void RedrawThumb(tagSkinScrollInfo* si, int bar)
{
    BarPainter painter(si);
    if (!painter.Ready())
        return;
    BarMetrics m;
    GetMetrics(si, bar, m);
    painter.Thumb(bar, m);
}

// Makes (part, bar) the hot part: the old one is drawn as normal, the new one as hot (pressed while a press
// lasts). Nothing changes when it is hot already outside a press.
void SetHot(tagSkinScrollInfo* si, int part, int bar)
{
    if (part == si->hotPart && bar == si->hotBar && !si->pressing)
        return;
    // The new state must be stored before either redraw, because PartState reads it to choose the
    // look: the old part then comes out normal and the new one hot.
    const int oldPart = si->hotPart, oldBar = si->hotBar;
    si->hotPart = part;
    si->hotBar = bar;
    RedrawPart(si, oldBar, oldPart);
    RedrawPart(si, bar, part);
}

// Arrow flags of one or both bars; TRUE when they changed.
BOOL EnableArrows(tagSkinScrollInfo* si, UINT bar, UINT flags)
{
    BOOL changed = FALSE;
    if (bar == SB_HORZ || bar == SB_BOTH) {
        // Disabling only adds bits, so enabling a single arrow again takes ESB_ENABLE_BOTH first.
        // The vertical bar uses the same two flags shifted by 2: ESB_DISABLE_BOTH (3) sets 12.
        const DWORD before = si->arrowFlags;
        if (flags == ESB_ENABLE_BOTH)
            si->arrowFlags &= ~3u;
        else
            si->arrowFlags |= flags & 3u;
        if (si->arrowFlags != before) {
            changed = TRUE;
            RedrawBar(si, SB_HORZ);
        }
    }
    if (bar == SB_VERT || bar == SB_BOTH) {
        const DWORD before = si->arrowFlags;
        if (flags == ESB_ENABLE_BOTH)
            si->arrowFlags &= ~12u;
        else
            si->arrowFlags |= (flags & 3u) << 2;
        if (si->arrowFlags != before) {
            changed = TRUE;
            RedrawBar(si, SB_VERT);
        }
    }
    return changed;
}

// The last position is the one where the final page still fits: range 0 to 99 with page 10 ends at
// 90. The lower limit is tested last, so nMin wins when the page leaves no room.
int ClampPos(const SCROLLINFO& info, int pos)
{
    const int upper = info.nPage ? info.nMax - ((int)info.nPage - 1) : info.nMax;
    if (pos > upper)
        pos = upper;
    if (pos < info.nMin)
        pos = info.nMin;
    return pos;
}

// A page holds at most the whole range, counted with both ends: 100 for 0 to 99.
UINT ClampPage(const SCROLLINFO& info, UINT page)
{
    const UINT largest = (UINT)std::abs(info.nMax - info.nMin) + 1;
    return page > largest ? largest : page;
}

// Applies the caller's fields to the bar's record. Returns the reported position: the position before the
// update when the caller sets one, else the position after it.
int UpdateInfo(SCROLLINFO& rec, const SCROLLINFO& in, bool wasShown, bool& changed, bool& shown)
{
    const UINT mask = in.fMask;
    int reported = rec.nPos;
    changed = false;
    if (mask & SIF_RANGE) {
        const int mn = in.nMin;
        // A reversed range collapses to the single value nMin.
        const int mx = in.nMax < in.nMin ? in.nMin : in.nMax;
        if (mn != rec.nMin || mx != rec.nMax) {
            rec.nMin = mn;
            rec.nMax = mx;
            changed = true;
            // The page is settled before the position, since ClampPos depends on it. Both take the
            // caller's new values here when given, so that neither is cut down against a stale
            // value of the other.
            rec.nPage = ClampPage(rec, (mask & SIF_PAGE) ? in.nPage : rec.nPage);
            rec.nPos = ClampPos(rec, (mask & SIF_POS) ? in.nPos : rec.nPos);
        }
    }
    if (mask & SIF_PAGE) {
        const UINT page = ClampPage(rec, in.nPage);
        if (page != rec.nPage) {
            rec.nPage = page;
            changed = true;
            rec.nPos = ClampPos(rec, rec.nPos);
        }
    }
    if (mask & SIF_POS) {
        const int pos = ClampPos(rec, in.nPos);
        if (pos != rec.nPos) {
            rec.nPos = pos;
            changed = true;
        }
    }
    if ((mask & SIF_TRACKPOS) && in.nTrackPos != rec.nTrackPos) {
        rec.nTrackPos = in.nTrackPos;
        changed = true;
    }
    if (!(mask & SIF_POS))
        reported = rec.nPos;
    shown = wasShown;
    bool hidden = false;
    // An empty range hides the bar whatever the page is. Otherwise the page decides: for 0 to 99 a
    // page of 99 still shows the bar and a page of 100 hides it. With neither field given, the
    // visibility stays as it was.
    if (mask & SIF_RANGE) {
        shown = rec.nMin != rec.nMax;
        hidden = !shown;
    }
    if ((mask & (SIF_RANGE | SIF_PAGE)) && !hidden)
        shown = (int)rec.nPage <= rec.nMax - rec.nMin;
    return reported;
}

void SetStyleBit(HWND hWnd, DWORD bit, bool on)
{
    const DWORD style = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE);
    const DWORD wanted = on ? (style | bit) : (style & ~bit);
    // Writing only on a real change spares the window needless style change messages.
    if (wanted != style)
        ::SetWindowLongA(hWnd, GWL_STYLE, (LONG)wanted);
}

// Begins a press at a screen point. A thumb press only notes where it was grabbed; other parts
// scroll one step at once and start a 300 ms wait before repeating. The part becomes hot even when
// nothing there can be pressed. The capture taken at the end brings later mouse moves and the
// button release here as client messages, even outside the window.
void Press(tagSkinScrollInfo* si, int bar, POINT pt)
{
    const int part = HitTest(si, bar, pt);
    si->hotPart = part;
    si->hotBar = bar;
    if (part == SKINSB_NONE || part > SKINSB_PAGEAFTER)
        return;
    if (part == SKINSB_THUMB) {
        BarMetrics m;
        GetMetrics(si, bar, m);
        si->trackPos = Info(si, bar).nPos;
        // Keeps the grabbed spot under the pointer: a click at 157 on a thumb starting at 150
        // stores 7, and moving to 167 then puts the thumb's start at 160.
        si->grabOffset = (bar == SB_VERT ? pt.y : pt.x) - m.thumbStart;
    } else {
        const WORD code = part == SKINSB_FIRSTARROW    ? SB_LINEUP
                          : part == SKINSB_SECONDARROW ? SB_LINEDOWN
                          : part == SKINSB_PAGEBEFORE  ? SB_PAGEUP
                                                       : SB_PAGEDOWN;
        const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        // Message in the low word, scroll code in the high word; the repeat timer unpacks them in
        // that order and sends the same step again.
        si->repeatRequest = MAKELONG(message, code);
        ::SendMessageA(si->hWnd, message, code, 0);
        ::SetTimer(si->hWnd, SKINSB_TIMER_DELAY, 300, NULL);
    }
    si->pressedPart = part;
    si->pressedBar = bar;
    si->pressing = TRUE;
    RedrawPart(si, bar, part);
    ::SetCapture(si->hWnd);
}

// Follows the pointer during a press. A dragged thumb neither changes the record nor draws
// anything here: the window is sent the new position, and the thumb moves when the record is
// updated in response.
void Drag(tagSkinScrollInfo* si, POINT pt)
{
    const int bar = si->pressedBar;
    if (si->pressedPart == SKINSB_THUMB) {
        BarMetrics m;
        GetMetrics(si, bar, m);
        const SCROLLINFO& info = Info(si, bar);
        const int L = m.trackEnd - m.trackStart;
        const int T = m.thumbEnd - m.thumbStart;
        int p = (bar == SB_VERT ? pt.y : pt.x) - si->grabOffset - m.trackStart;
        if (p > L - T)
            p = L - T;
        if (p < 0)
            p = 0;
        const int R = info.nMax - info.nMin + 1;
        // The reverse of GetMetrics: with a 200 pixel track, a 20 pixel thumb, range 0 to 99 and
        // page 10, a thumb 60 pixels along gives 60 * 90 / 180 = 30.
        const int pos = R > 0 ? info.nMin + ::MulDiv(p, R - (int)info.nPage, L - T) : info.nMin;
        // Several pixels can map to one position, so a message goes out only when the position
        // differs from the last one sent.
        if (pos != si->trackPos) {
            si->trackPos = pos;
            const WORD code = si->richEdit ? SB_THUMBPOSITION : SB_THUMBTRACK;
            ::SendMessageA(si->hWnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, (WORD)pos), 0);
        }
        return;
    }
    // Leaving the pressed part takes its pressed look away and pauses the repeat; coming back
    // restores both, as the press itself goes on until the button is released.
    if (HitTest(si, bar, pt) == si->pressedPart)
        SetHot(si, si->pressedPart, bar);
    else
        SetHot(si, SKINSB_NONE, bar);
}

void Release(tagSkinScrollInfo* si, POINT pt)
{
    ::ReleaseCapture();
    const int bar = si->pressedBar;
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    if (si->pressedPart == SKINSB_THUMB) {
        ::SendMessageA(si->hWnd, message, MAKEWPARAM(SB_THUMBPOSITION, (WORD)si->trackPos), 0);
        ::SendMessageA(si->hWnd, message, SB_ENDSCROLL, 0);
        // A drag may end far from the thumb or off the bar altogether, so the hot part is worked
        // out again from the release point.
        si->hotPart = HitTest(si, bar, pt);
        si->hotBar = bar;
    } else {
        ::KillTimer(si->hWnd, SKINSB_TIMER_REPEAT);
        ::SendMessageA(si->hWnd, message, SB_ENDSCROLL, 0);
    }
    si->grabOffset = 0;
    si->repeatRequest = 0;
    si->pressedPart = SKINSB_NONE;
    si->pressing = FALSE;
    si->trackPos = 0;
    // This must follow the clearing of the pressing flag, or PartState would still choose the
    // pressed look.
    RedrawThumb(si, bar);
}

LRESULT CallPrevious(tagSkinScrollInfo* si, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::CallWindowProcA(si->previousProc, si->hWnd, message, wParam, lParam);
}

}  // namespace

// Fails for an invalid window, a window that already has a record, or a null bitmap. The bitmap is
// kept by handle and not deleted on uninstall, so the caller still owns it and must keep it alive
// while the window is skinned.
BOOL SkinScrollBar_Install(HWND hWnd, HBITMAP bitmap)
{
    if (!::IsWindow(hWnd)) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (State(hWnd))
        return FALSE;
    if (!bitmap) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Zeroed memory gives the starting state: nothing pressed and both arrows of each bar enabled.
    tagSkinScrollInfo* si = (tagSkinScrollInfo*)calloc(1, sizeof(tagSkinScrollInfo));
    if (!si)
        return FALSE;
    const DWORD style = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE);
    si->horz.cbSize = si->vert.cbSize = sizeof(SCROLLINFO);
    si->horz.fMask = si->vert.fMask = SIF_ALL;
    // The record starts from what the system bars hold at this moment, so the window keeps its
    // range and position.
    if (style & WS_HSCROLL)
        ::GetScrollInfo(hWnd, SB_HORZ, &si->horz);
    if (style & WS_VSCROLL)
        ::GetScrollInfo(hWnd, SB_VERT, &si->vert);
    si->leftScrollBar = (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    si->hWnd = hWnd;
    si->bitmap = bitmap;
    // Until the property is set below, the new procedure finds no record and passes messages to
    // DefWindowProcA.
    si->previousProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)SkinScrollBar_WndProc);
    si->frameGuard = FALSE;
    si->pressing = FALSE;
    char className[256] = "";
    ::GetClassNameA(hWnd, className, 255);
    si->richEdit = lstrcmpiA(className, "RichEdit20A") == 0 || lstrcmpiA(className, "RichEdit20W") == 0;
    if (!::SetPropA(hWnd, kProp, si)) {
        // Without the property the new procedure could not find its state: undo the subclassing.
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)si->previousProc);
        free(si);
        return FALSE;
    }
    RequestFrame(hWnd);
    return TRUE;
}

// Hands the scroll state back to the system's bars. The record's values are copied out first
// because it is freed before the system calls, and those calls come after the former procedure is
// back, so the messages they cause go there.
BOOL SkinScrollBar_Uninstall(HWND hWnd)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si)
        return FALSE;
    SCROLLINFO horz = si->horz, vert = si->vert;
    horz.cbSize = vert.cbSize = sizeof(SCROLLINFO);
    // SIF_DISABLENOSCROLL makes the system disable a bar that is not needed instead of removing
    // it.
    horz.fMask = vert.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    const UINT horzArrows = si->arrowFlags & 3u;
    const UINT vertArrows = (si->arrowFlags >> 2) & 3u;
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)si->previousProc);
    ::RemovePropA(hWnd, kProp);
    free(si);
    ::SetScrollInfo(hWnd, SB_HORZ, &horz, TRUE);
    ::SetScrollInfo(hWnd, SB_VERT, &vert, TRUE);
    ::EnableScrollBar(hWnd, SB_HORZ, horzArrows);
    ::EnableScrollBar(hWnd, SB_VERT, vertArrows);
    return TRUE;
}

BOOL SkinScrollBar_IsInstalled(HWND hWnd)
{
    return State(hWnd) != nullptr;
}

tagSkinScrollInfo* SkinScrollBar_GetState(HWND hWnd)
{
    return State(hWnd);
}

// Fills only the fields named in fMask, and returns FALSE when the mask names none of them or
// cbSize is not exactly that of SCROLLINFO.
BOOL SkinScrollBar_GetScrollInfo(HWND hWnd, int bar, LPSCROLLINFO info)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si || !info || (bar != SB_HORZ && bar != SB_VERT) || info->cbSize != sizeof(SCROLLINFO))
        return FALSE;
    const SCROLLINFO& rec = Info(si, bar);
    BOOL copied = FALSE;
    if (info->fMask & SIF_PAGE) {
        info->nPage = rec.nPage;
        copied = TRUE;
    }
    if (info->fMask & SIF_POS) {
        info->nPos = rec.nPos;
        copied = TRUE;
    }
    if (info->fMask & SIF_TRACKPOS) {
        info->nTrackPos = rec.nTrackPos;
        copied = TRUE;
    }
    if (info->fMask & SIF_RANGE) {
        info->nMin = rec.nMin;
        info->nMax = rec.nMax;
        copied = TRUE;
    }
    return copied;
}

// Updates one bar and then does the least drawing needed: a bar that appears or disappears has the
// frame recalculated, one that stays has its thumb redrawn. SIF_DISABLENOSCROLL keeps a visible
// bar in place and disables its arrows instead of hiding it.
int SkinScrollBar_SetScrollInfo(HWND hWnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si || !info || (bar != SB_HORZ && bar != SB_VERT))
        return 0;
    redraw = redraw && ::IsWindowVisible(hWnd);
    const DWORD bit = StyleBit(bar);
    const bool wasShown = ((DWORD)::GetWindowLongA(hWnd, GWL_STYLE) & bit) != 0;
    // Only a new range can bring a hidden bar back, so other updates to one are dropped without
    // touching the record.
    if (!(info->fMask & SIF_RANGE) && !wasShown)
        return 0;
    SCROLLINFO& rec = Info(si, bar);
    bool changed = false, shown = false;
    const int reported = UpdateInfo(rec, *info, wasShown, changed, shown);
    const bool keepBar = (info->fMask & SIF_DISABLENOSCROLL) != 0;
    if (!changed && !keepBar && !(wasShown && redraw))
        return reported;
    if (changed || keepBar) {
        if (shown)
            si->shownBars |= bit;
        else
            si->shownBars &= ~bit;
        // The style bit has to be right before the frame is recalculated, since WM_NCCALCSIZE
        // reserves room by it.
        SetStyleBit(hWnd, bit, shown);
        if (!keepBar) {
            if (shown != wasShown) {
                RequestFrame(hWnd);
                return reported;
            }
        } else if (wasShown) {
            // Worked out again from the record, because an update without range or page leaves
            // `shown` merely at its old value. The style bit may just have been cleared above and
            // is set again. Example: range 0 to 99 with page 100 keeps the bar but disables both
            // arrows.
            shown = (int)rec.nPage <= rec.nMax - rec.nMin;
            si->shownBars |= bit;
            SetStyleBit(hWnd, bit, true);
            EnableArrows(si, (UINT)bar, shown ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        }
        if (!shown || !redraw)
            return rec.nPos;
    }
    if (wasShown)
        RedrawThumb(si, bar);
    else if (IsScrollable(rec))
        RequestFrame(hWnd);
    return rec.nPos;
}

int SkinScrollBar_GetScrollPos(HWND hWnd, int bar)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si || (bar != SB_HORZ && bar != SB_VERT))
        return 0;
    return Info(si, bar).nPos;
}

// Stores the position as given, without the clamping of SkinScrollBar_SetScrollInfo; the thumb
// still stays on its track because GetMetrics limits the offset. Returns the former position.
int SkinScrollBar_SetScrollPos(HWND hWnd, int bar, int pos, BOOL redraw)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si || (bar != SB_HORZ && bar != SB_VERT))
        return 0;
    const int previous = Info(si, bar).nPos;
    Info(si, bar).nPos = pos;
    if (redraw)
        RedrawBar(si, bar);
    return previous;
}

BOOL SkinScrollBar_GetScrollRange(HWND hWnd, int bar, LPINT minPos, LPINT maxPos)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si || (bar != SB_HORZ && bar != SB_VERT) || !minPos || !maxPos)
        return FALSE;
    *minPos = Info(si, bar).nMin;
    *maxPos = Info(si, bar).nMax;
    return TRUE;
}

// Page and position are not adjusted to the new range. A range of 0 to 0 hides the bar, but other
// ranges do not show a hidden one.
BOOL SkinScrollBar_SetScrollRange(HWND hWnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si || (bar != SB_HORZ && bar != SB_VERT))
        return FALSE;
    Info(si, bar).nMin = minPos;
    Info(si, bar).nMax = maxPos;
    if (minPos == 0 && maxPos == 0)
        SkinScrollBar_ShowScrollBar(hWnd, bar, FALSE);
    if (redraw)
        RedrawBar(si, bar);
    return TRUE;
}

// Works on the style bits alone, so it needs no record and leaves any range and position
// untouched. For SB_CTL the window is itself the scroll bar and is shown or hidden as a whole.
BOOL SkinScrollBar_ShowScrollBar(HWND hWnd, int bar, BOOL show)
{
    if (bar == SB_CTL) {
        ::ShowWindow(hWnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    DWORD bits = 0;
    if (bar == SB_HORZ)
        bits = WS_HSCROLL;
    else if (bar == SB_VERT)
        bits = WS_VSCROLL;
    else if (bar == SB_BOTH)
        bits = WS_HSCROLL | WS_VSCROLL;
    const DWORD style = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE);
    const DWORD wanted = show ? (style | bits) : (style & ~bits);
    if (wanted != style) {
        ::SetWindowLongA(hWnd, GWL_STYLE, (LONG)wanted);
        RequestFrame(hWnd);
    }
    return TRUE;
}

// TRUE means that an arrow flag changed, so asking for the state a bar already has returns FALSE.
BOOL SkinScrollBar_EnableScrollBar(HWND hWnd, UINT bar, UINT arrows)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si || bar == SB_CTL)
        return FALSE;
    return EnableArrows(si, bar, arrows);
}

LRESULT CALLBACK SkinScrollBar_WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    tagSkinScrollInfo* si = State(hWnd);
    if (!si)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);

    // A leave request is good for one notification only, so it is made on the first move over the
    // frame and again after each WM_NCMOUSELEAVE.
    if (message == WM_NCMOUSEMOVE && !si->leaveTracking && !si->pressing) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE | TME_NONCLIENT, hWnd, 0};
        si->leaveTracking = ::TrackMouseEvent(&track);
    }

    switch (message) {
    case WM_NCMOUSEMOVE: {
        // Screen coordinates are signed: on a monitor left of the primary one x is negative, and
        // without the cast to short it would read as a large positive number.
        const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        if (wParam == HTHSCROLL || wParam == HTVSCROLL) {
            const int bar = wParam == HTVSCROLL ? SB_VERT : SB_HORZ;
            SetHot(si, HitTest(si, bar, pt), bar);
        } else if (wParam == HTSIZE) {
            SetHot(si, SKINSB_NONE, si->hotBar);
        }
        return CallPrevious(si, message, wParam, lParam);
    }
    case WM_NCMOUSELEAVE:
        si->leaveTracking = 0;
        if (!si->pressing)
            SetHot(si, SKINSB_NONE, si->hotBar);
        return 0;
    // Returning here keeps the press from DefWindowProc, which would otherwise run its own scroll
    // bar tracking loop.
    case WM_NCLBUTTONDOWN:
        if (wParam == HTHSCROLL || wParam == HTVSCROLL) {
            const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            Press(si, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, pt);
            return 0;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
        return 0;
    case WM_MOUSEMOVE:
        if (si->pressing && (wParam & MK_LBUTTON)) {
            // Captured mouse messages carry client coordinates, while the bar geometry is in
            // screen coordinates.
            POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            ::ClientToScreen(hWnd, &pt);
            Drag(si, pt);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (si->pressing) {
            POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            ::ClientToScreen(hWnd, &pt);
            Release(si, pt);
            return 0;
        }
        break;
    case WM_TIMER:
        // The first tick ends the 300 ms wait and switches to a step every 40 ms, about 25 a
        // second.
        if (wParam == SKINSB_TIMER_DELAY) {
            ::KillTimer(hWnd, SKINSB_TIMER_DELAY);
            ::SetTimer(hWnd, SKINSB_TIMER_REPEAT, 40, NULL);
            return 0;
        }
        if (wParam == SKINSB_TIMER_REPEAT) {
            // A click shorter than the wait ends before the repeat timer exists: the delay timer
            // still fires and starts it, and the first repeat tick stops it here.
            if (si->pressedPart == SKINSB_NONE)
                ::KillTimer(hWnd, SKINSB_TIMER_REPEAT);
            else if (si->pressedPart == si->hotPart && si->pressedBar == si->hotBar)
                ::SendMessageA(hWnd, LOWORD(si->repeatRequest), HIWORD(si->repeatRequest), 0);
            return 0;
        }
        break;
    // The bars must be claimed before the former procedure is asked, since the later non-client
    // mouse messages carry this result in wParam and are sorted by it.
    case WM_NCHITTEST: {
        const POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        RECT rc;
        GetBarRect(si, SB_VERT, rc);
        if (::PtInRect(&rc, pt))
            return HTVSCROLL;
        GetBarRect(si, SB_HORZ, rc);
        if (::PtInRect(&rc, pt))
            return HTHSCROLL;
        if (GetSizeBoxRect(si, rc) && ::PtInRect(&rc, pt))
            return HTSIZE;
        break;
    }
    // The former procedure runs with the scroll bar styles switched off, so it reserves no room
    // for system bars; the room for the skinned ones is then cut from its result.
    case WM_NCCALCSIZE: {
        const DWORD style = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE);
        const DWORD bars = style & (WS_HSCROLL | WS_VSCROLL);
        LRESULT result;
        if (bars) {
            // Both style writes send WM_STYLECHANGED. The guard makes that case return at once, so
            // the switch stays hidden from the former procedure.
            si->frameGuard = TRUE;
            ::SetWindowLongA(hWnd, GWL_STYLE, (LONG)(style & ~bars));
            result = CallPrevious(si, message, wParam, lParam);
            ::SetWindowLongA(hWnd, GWL_STYLE, (LONG)style);
            si->frameGuard = FALSE;
        } else {
            result = CallPrevious(si, message, wParam, lParam);
        }
        // Valid for both forms of the message: with wParam TRUE, lParam points to
        // NCCALCSIZE_PARAMS, whose first member is the same rectangle.
        RECT* rc = (RECT*)lParam;
        if (style & WS_HSCROLL) {
            const int h = ::GetSystemMetrics(SM_CYHSCROLL);
            // A window no taller than the bar keeps its client area whole, which avoids an empty
            // or inverted rectangle.
            if (rc->bottom - rc->top > h)
                rc->bottom -= h;
        }
        if (style & WS_VSCROLL) {
            const int w = ::GetSystemMetrics(SM_CXVSCROLL);
            if (rc->right - rc->left > w) {
                if (si->leftScrollBar)
                    rc->left += w;
                else
                    rc->right -= w;
            }
        }
        return result;
    }
    // The former procedure paints the frame without seeing the scroll bar styles, so it draws no
    // system bars; the skinned ones follow on top. The style is back in place before the painter
    // works, because GetBarRect reads it.
    case WM_NCPAINT: {
        const DWORD style = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE);
        const DWORD bars = style & (WS_HSCROLL | WS_VSCROLL);
        LRESULT result;
        if (bars) {
            si->frameGuard = TRUE;
            ::SetWindowLongA(hWnd, GWL_STYLE, (LONG)(style & ~bars));
            result = CallPrevious(si, message, wParam, 0);
            ::SetWindowLongA(hWnd, GWL_STYLE, (LONG)style);
            si->frameGuard = FALSE;
        } else {
            result = CallPrevious(si, message, wParam, 0);
        }
        BarPainter painter(si);
        if (painter.Ready()) {
            painter.SizeBox();
            if (style & WS_VSCROLL)
                painter.Bar(SB_VERT);
            if (style & WS_HSCROLL)
                painter.Bar(SB_HORZ);
        }
        return result;
    }
    case WM_STYLECHANGED:
        if (si->frameGuard)
            return 0;
        if (wParam == (WPARAM)GWL_EXSTYLE && lParam) {
            const BOOL left = (((const STYLESTRUCT*)lParam)->styleNew & WS_EX_LEFTSCROLLBAR) != 0;
            // Both values are plain 0 or 1, so they can be compared directly. Moving the bar to
            // the other side shifts the client area, hence the new frame.
            if (left != si->leftScrollBar) {
                si->leftScrollBar = left;
                RequestFrame(hWnd);
            }
        }
        break;
    case WM_NCDESTROY: {
        // The last message a window gets: the former procedure must run while the record still
        // holds its address, and uninstalling then frees the record, so nothing may use it
        // afterwards.
        const LRESULT result = CallPrevious(si, message, wParam, lParam);
        SkinScrollBar_Uninstall(hWnd);
        return result;
    }
    default:
        break;
    }
    return CallPrevious(si, message, wParam, lParam);
}
