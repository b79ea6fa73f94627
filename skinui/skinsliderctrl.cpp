/*
 * Moves and paints a trackbar whose look comes from pictures. A change of position runs through
 * SetPos, which clamps, stores, tells the native control, places the thumb and asks for a repaint;
 * presses and drags get there by way of PositionAt, which undoes OffsetFor up to rounding. Both
 * conversions measure along m_channelRect, which is computed only when a thumb or button picture
 * is set, so the window's size and direction have to be settled before that. Mouse handlers keep
 * the pressed, hover and drag flags that OnPaint reads.
 */
#include "skinui/skinsliderctrl.h"

#include <cstring>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"

IMPLEMENT_DYNAMIC(CSkinSliderCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CSkinSliderCtrl, CSliderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS
const DWORD kSliderStyle = 0x50010018;

}  // namespace

CSkinSliderCtrl::CSkinSliderCtrl()
    : m_backImage(NULL), m_thumbImage(NULL), m_disabledImage(NULL), m_buttonImage(NULL), m_traceImage(NULL),
      m_position(0), m_pressed(FALSE), m_hover(FALSE), m_tracking(FALSE), m_dragging(false),
      m_thumbRect(0, 0, 0, 0), m_channelRect(0, 0, 0, 0), m_thumbSize(0, 0)
{
}

CSkinSliderCtrl::~CSkinSliderCtrl()
{
    // The window goes while the whole object is still there, so WM_DESTROY gives the pictures back.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinSliderCtrl::Create(CWnd* parent)
{
    if (!CSliderCtrl::Create(kSliderStyle, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    // Set only after the window exists: SetAttribute tests it and ignores the slider's own
    // attributes until then.
    m_ownerWindow = this;
    return TRUE;
}

void CSkinSliderCtrl::Redraw()
{
    // Erase and frame messages go out at once, but WM_PAINT waits for the message loop because
    // RDW_UPDATENOW is not given. SetPos followed by another Redraw, as in OnMouseMove, can
    // therefore end in a single paint.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_FRAME);
}

bool CSkinSliderCtrl::IsVertical() const
{
    // Read from the live style on each call, so a change of TBS_VERT counts at once; without a
    // window the slider passes for horizontal.
    return m_hWnd && (GetStyle() & TBS_VERT) != 0;
}

BOOL CSkinSliderCtrl::SetBackImage(LPCSTR path, bool resize)
{
    if (!FetchPicture(m_backImage, path))
        return FALSE;
    // SWP_NOMOVE makes the two zeros meaningless; only the size changes. The channel is not
    // recomputed here, so a thumb set earlier keeps the channel of the old size.
    if (resize && m_hWnd)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, m_backImage->GetWidth(), m_backImage->GetHeight(), SWP_NOMOVE);
    return TRUE;
}

BOOL CSkinSliderCtrl::SetThumbImage(LPCSTR path)
{
    if (!FetchPicture(m_thumbImage, path))
        return FALSE;
    // The order matters: ComputeChannel needs the thumb size, and OffsetFor needs the channel that
    // it computes.
    m_thumbSize = CSize(m_thumbImage->GetWidth(), m_thumbImage->GetHeight());
    m_thumbRect = CRect(0, 0, m_thumbSize.cx, m_thumbSize.cy);
    ComputeChannel();
    // The thumb shows the position the slider already has (a description may give "value" first).
    PlaceThumb(OffsetFor(m_position));
    return TRUE;
}

BOOL CSkinSliderCtrl::SetButtonImage(LPCSTR path)
{
    if (!FetchPicture(m_buttonImage, path))
        return FALSE;
    // One third of the width, since three states lie side by side: a picture 60 wide gives a thumb
    // 20 wide. The size is shared with SetThumbImage, so whichever was called last decides it.
    m_thumbSize = CSize(m_buttonImage->GetWidth() / 3, m_buttonImage->GetHeight());
    m_thumbRect = CRect(0, 0, m_thumbSize.cx, m_thumbSize.cy);
    ComputeChannel();
    PlaceThumb(OffsetFor(m_position));
    return TRUE;
}

BOOL CSkinSliderCtrl::SetTraceImage(LPCSTR path, const RECT* insets)
{
    if (!FetchPicture(m_traceImage, path))
        return FALSE;
    if (insets)
        m_traceImage->SetNinePart(insets);
    return TRUE;
}

BOOL CSkinSliderCtrl::SetDisabledImage(LPCSTR path)
{
    return FetchPicture(m_disabledImage, path);
}

// Cuts half a thumb off both ends, so that the thumb's edges stay inside the client area when its
// centre is at an end. Client width 200 and thumb width 20 give a channel from 10 to 190, length
// 180.
void CSkinSliderCtrl::ComputeChannel()
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    if (IsVertical())
        m_channelRect = CRect(0, m_thumbSize.cy / 2, W, H - m_thumbSize.cy / 2);
    else
        m_channelRect = CRect(m_thumbSize.cx / 2, 0, W - m_thumbSize.cx / 2, H);
}

// The offset serves directly as the thumb's left or top edge: the channel starts half a thumb in,
// so the centre lands at channel start + offset. With a 20 wide thumb, offset 90 gives 90 to 110,
// centre 100. Across the channel the thumb is centred in the client area.
void CSkinSliderCtrl::PlaceThumb(int offset)
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    if (IsVertical()) {
        m_thumbRect.left = (W - m_thumbSize.cx) / 2;
        m_thumbRect.top = offset;
    } else {
        m_thumbRect.left = offset;
        m_thumbRect.top = (H - m_thumbSize.cy) / 2;
    }
    m_thumbRect.right = m_thumbRect.left + m_thumbSize.cx;
    m_thumbRect.bottom = m_thumbRect.top + m_thumbSize.cy;
}

int CSkinSliderCtrl::OffsetFor(int pos) const
{
    if (!m_hWnd)
        return 0;
    const int min = GetRangeMin(), max = GetRangeMax();
    // An empty range would divide by zero below; the thumb then rests at the start.
    if (max == min)
        return 0;
    const int length = IsVertical() ? m_channelRect.Height() : m_channelRect.Width();
    // 64-bit arithmetic keeps length times position from overflowing. Range 0 to 100, position 50
    // and length 180 give 90.
    const int offset = (int)((long long)length * ((long long)pos - min) / ((long long)max - min));
    // Negative when the stored position lies below a range that was changed after it was set.
    return offset < 0 ? 0 : offset;
}

void CSkinSliderCtrl::SetPos(int pos)
{
    if (!m_hWnd)
        return;
    const int min = GetRangeMin(), max = GetRangeMax();
    if (pos < min)
        pos = min;
    if (pos > max)
        pos = max;
    // The clamped value is stored and handed on, so a drag past either end stops at the limit.
    m_position = pos;
    CSliderCtrl::SetPos(pos);
    PlaceThumb(OffsetFor(pos));
    Redraw();
}

// Converts a client point by its distance from the channel start: x = 100 in a channel from 10 to
// 190 gives 100 * 90 / 180 = 50. A point beyond the ends gives a value outside the range, which
// SetPos clamps.
int CSkinSliderCtrl::PositionAt(CPoint point) const
{
    if (!m_hWnd)
        return m_position;
    const bool vertical = IsVertical();
    const int length = vertical ? m_channelRect.Height() : m_channelRect.Width();
    if (length == 0)
        return m_position;
    const int min = GetRangeMin(), max = GetRangeMax();
    const int distance = vertical ? point.y - m_channelRect.top : point.x - m_channelRect.left;
    return (int)((long long)(max - min) * distance / length) + min;
}

void CSkinSliderCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_thumbRect.PtInRect(point)) {
        m_dragging = true;
        m_pressed = TRUE;
        // Capture keeps the moves and the release coming to this window when the cursor leaves it
        // during the drag.
        SetCapture();
        Redraw();
    } else if (m_channelRect.PtInRect(point)) {
        // A press here moves the thumb once and starts no drag, as m_dragging stays false. The
        // half thumb at either end lies outside the channel and does not react unless the thumb
        // covers it.
        const bool vertical = IsVertical();
        const int length = vertical ? m_channelRect.Height() : m_channelRect.Width();
        if (length != 0) {
            const int distance = vertical ? point.y - m_channelRect.top : point.x - m_channelRect.left;
            CString trace;
            trace.Format("Down:%d\n", (GetRangeMax() - GetRangeMin()) * distance / length);
            ::OutputDebugStringA(trace);
            SetPos(PositionAt(point));
        }
        Redraw();
    }
    CSliderCtrl::OnLButtonDown(flags, point);
}

void CSkinSliderCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragging) {
        SetPos(PositionAt(point));
        Redraw();
    }
    if (m_thumbRect.PtInRect(point) && !m_tracking) {
        // Windows reports a leave once per request, so m_tracking limits this to one request until
        // OnMouseLeave clears it.
        TrackMouseLeave(m_hWnd);
        m_tracking = TRUE;
        m_hover = TRUE;
        Redraw();
    }
    CSliderCtrl::OnMouseMove(flags, point);
}

void CSkinSliderCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    // Any release ends the drag and frees the mouse: a thumb let go past the end of the channel (where the
    // clamped thumb no longer lies under the cursor) must neither keep following the mouse nor keep it.
    if (m_pressed || m_dragging) {
        m_pressed = FALSE;
        m_dragging = false;
        // Checked first, so that a capture held by another window is left alone.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Redraw();
    }
    CSliderCtrl::OnLButtonUp(flags, point);
}

void CSkinSliderCtrl::OnMouseLeave()
{
    m_tracking = FALSE;
    m_hover = FALSE;
    Redraw();
}

BOOL CSkinSliderCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, so no brush colour flashes up before OnPaint covers the
    // client area.
    return TRUE;
}

void CSkinSliderCtrl::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* paintDC = BeginPaint(&paint);
    CRect client;
    GetClientRect(&client);
    {
        // The inner block destroys the memory DC before EndPaint gives up the paint DC it was
        // built on.
        CMemoryDC dc(paintDC, client, FALSE);
        DrawParentBack(m_hWnd, dc.m_hDC);
        CImageEx* back = IsWindowEnabled() ? m_backImage : m_disabledImage;
        if (HasPicture(back))
            back->Draw(dc.m_hDC, 0, 0);
        if (HasPicture(m_traceImage)) {
            // Ends at the thumb's left edge: a thumb at 90 gives a trace from 0 to 90, one at 0 an
            // empty rectangle.
            const RECT trace = {0, 0, m_thumbRect.left, m_traceImage->GetHeight()};
            m_traceImage->DrawNinePart(dc.m_hDC, trace);
        }
        if (HasPicture(m_thumbImage))
            m_thumbImage->Draw(dc.m_hDC, m_thumbRect.left, m_thumbRect.top);
        if (HasPicture(m_buttonImage)) {
            // Three thumbs side by side: normal, under the mouse, pressed.
            const int state = m_pressed ? 2 : m_hover ? 1 : 0;
            const int w = m_thumbSize.cx, h = m_thumbSize.cy;
            // The source starts at state * w: for a 20 wide thumb, the pressed picture is taken
            // from x = 40.
            m_buttonImage->DrawPart(dc.m_hDC, m_thumbRect.left, m_thumbRect.top, w, h, state * w, 0, w, h);
        }
    }
    EndPaint(&paint);
}

void CSkinSliderCtrl::OnDestroy()
{
    CSliderCtrl::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    // The pictures come from the render manager's cache, so they are released there, not deleted.
    render->ReleaseImage(m_backImage);
    render->ReleaseImage(m_thumbImage);
    render->ReleaseImage(m_disabledImage);
    render->ReleaseImage(m_buttonImage);
    render->ReleaseImage(m_traceImage);
}

void CSkinSliderCtrl::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
    if (!m_ownerWindow || !name || !value)
        return;
    if (strcmp(name, "bkimage") == 0) {
        SetBackImage(value, true);
    } else if (strcmp(name, "thumimage") == 0) {
        SetThumbImage(value);
    } else if (strcmp(name, "buttonimage") == 0) {
        SetButtonImage(value);
    } else if (strcmp(name, "traceimage") == 0) {
        SetTraceImage(value, NULL);
    } else if (strcmp(name, "disimage") == 0) {
        SetDisabledImage(value);
    } else if (strcmp(name, "range") == 0) {
        int n[2];
        ParseIntList(value, n, 2);
        // Neither repaints nor moves the thumb; the new range shows with the next SetPos or thumb
        // picture, so "range" belongs before "value".
        SetRange(n[0], n[1], FALSE);
    } else if (strcmp(name, "vertical") == 0) {
        // Only adds the style; another value leaves the direction as it is. It has to come before
        // the thumb picture, because ComputeChannel reads the direction at that moment.
        if (IsTrue(value))
            ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)(GetStyle() | TBS_VERT));
    } else if (strcmp(name, "value") == 0) {
        SetPos(ParseInt(value));
    } else if (strcmp(name, "tic") == 0) {
        SetTic(ParseInt(value));
    } else if (strcmp(name, "ticfreq") == 0) {
        SetTicFreq(ParseInt(value));
    }
}
