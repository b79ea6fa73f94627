/*
 * Paints a progress bar in layers on a memory DC: the parent's background, the back picture, the
 * filled part and last the moving highlight. Range and position are read from the native control
 * at every paint, so no copy of them can go stale. FillLength is the shared arithmetic: OnPaint
 * uses it directly, and the timer uses it through GetFillLength to know where the highlight turns
 * back. The attributes handled here need m_ownerWindow, which Create sets once the window exists.
 */
#include "skinui/skinprogressctrl.h"

#include <cstring>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"

IMPLEMENT_DYNAMIC(CSkinProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CSkinProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSkinProgressCtrl::CSkinProgressCtrl()
    : m_backImage(NULL), m_stepImage(NULL), m_floatImage(NULL), m_floatOffset(0), m_floatSize(0, 0)
{
}

CSkinProgressCtrl::~CSkinProgressCtrl()
{
    // The window goes while the whole object is still there, so WM_DESTROY gives the pictures back.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinProgressCtrl::Create(CWnd* parent)
{
    if (!CProgressCtrl::Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    m_ownerWindow = this;
    return TRUE;
}

BOOL CSkinProgressCtrl::SetBackImage(LPCSTR path, bool resize)
{
    if (!FetchPicture(m_backImage, path))
        return FALSE;
    if (resize && m_hWnd)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, m_backImage->GetWidth() + 2, m_backImage->GetHeight() + 2, SWP_NOMOVE);
    return TRUE;
}

BOOL CSkinProgressCtrl::SetStepImage(LPCSTR path)
{
    return FetchPicture(m_stepImage, path);
}

BOOL CSkinProgressCtrl::SetFloatImage(LPCSTR path, int interval)
{
    if (!FetchPicture(m_floatImage, path))
        return FALSE;
    if (m_hWnd) {
        m_floatSize = CSize(m_floatImage->GetWidth(), m_floatImage->GetHeight());
        SetTimer(kFloatTimer, (UINT)interval, NULL);
    }
    return TRUE;
}

bool CSkinProgressCtrl::IsVertical() const
{
    // Read from the window style on each call, so a style changed by SetAttribute counts from the
    // next paint or tick.
    return m_hWnd && (GetStyle() & PBS_VERTICAL) != 0;
}

// With extent 200 and range 0 to 100, position 33 gives 200 * 33 / 100 = 66. Nothing is clamped:
// in that range a position below 0 gives a negative length, which OnPaint skips with its fill > 0
// test.
int CSkinProgressCtrl::FillLength(int extent, int lower, int upper, int pos)
{
    if (upper == lower)
        return 0;
    // 64-bit: a 32-bit range times the extent does not fit in an int.
    return (int)((long long)extent * ((long long)pos - lower) / ((long long)upper - lower));
}

int CSkinProgressCtrl::GetFillLength() const
{
    if (!m_hWnd)
        return 0;
    CRect client;
    GetClientRect(&client);
    int lower = 0, upper = 0;
    GetRange(lower, upper);
    return FillLength(IsVertical() ? client.Height() : client.Width(), lower, upper, GetPos());
}

BOOL CSkinProgressCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased: OnPaint draws the parent's background itself, and a
    // separate erase would flicker.
    return TRUE;
}

void CSkinProgressCtrl::OnNcPaint() {}

void CSkinProgressCtrl::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* paintDC = BeginPaint(&paint);
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    {
        // The inner block makes dc go out of scope before EndPaint, while paintDC is still valid.
        CMemoryDC dc(paintDC, client, FALSE);
        DrawParentBack(m_hWnd, dc.m_hDC);
        if (HasPicture(m_backImage))
            m_backImage->Draw(dc.m_hDC, 0, 0);
        const bool vertical = IsVertical();
        if (HasPicture(m_stepImage)) {
            int lower = 0, upper = 0;
            GetRange(lower, upper);
            const int pos = GetPos();
            const int fill = FillLength(vertical ? H : W, lower, upper, pos);
            if (fill > 0) {
                if (!vertical) {
                    const RECT filled = {0, 0, fill, H};
                    m_stepImage->Draw(dc.m_hDC, filled);
                } else {
                    const int w = m_stepImage->GetWidth(), h = m_stepImage->GetHeight();
                    // Scales the picture's height by the same ratio as the window's. With H 100, h
                    // 50 and 40 percent done, fill is 40 and hs 20: picture rows 30 to 49 cover
                    // window rows 60 to 99.
                    const int hs = FillLength(h, lower, upper, pos);
                    m_stepImage->DrawPart(dc.m_hDC, 0, H - fill, W, fill, 0, h - hs, w, hs);
                }
            }
        }
        // The highlight keeps its own size along the bar and takes the window's size across it. In
        // a vertical bar its top edge is at H - m_floatOffset, so a growing offset moves it up.
        if (HasPicture(m_floatImage)) {
            if (!vertical)
                m_floatImage->Draw(dc.m_hDC, m_floatOffset, 0, m_floatSize.cx, H);
            else
                m_floatImage->Draw(dc.m_hDC, 0, H - m_floatOffset, W, m_floatSize.cy);
        }
    }
    EndPaint(&paint);
}

void CSkinProgressCtrl::OnTimer(UINT_PTR id)
{
    if (id == kFloatTimer) {
        const int fill = GetFillLength();
        // The test comes before the step. With a fill of 66 and a picture 20 wide the offset goes
        // from -20 by fives to 65 and 70, and the next tick puts it back to -20.
        if (m_floatOffset > fill)
            m_floatOffset = IsVertical() ? -m_floatSize.cy : -m_floatSize.cx;
        else
            m_floatOffset += kFloatStep;
        ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_FRAME);
    }
    CProgressCtrl::OnTimer(id);
}

void CSkinProgressCtrl::OnDestroy()
{
    CProgressCtrl::OnDestroy();
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_backImage);
    render->ReleaseImage(m_stepImage);
    render->ReleaseImage(m_floatImage);
}

void CSkinProgressCtrl::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
    if (!m_ownerWindow || !name || !value)
        return;
    if (strcmp(name, "bkimage") == 0) {
        SetBackImage(value, true);
    } else if (strcmp(name, "vertical") == 0) {
        // Only a true value does anything; a false one leaves the style as it is.
        if (IsTrue(value))
            ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)(GetStyle() | PBS_VERTICAL));
    } else if (strcmp(name, "stepimage") == 0) {
        SetStepImage(value);
    } else if (strcmp(name, "floatimage") == 0) {
        SetFloatImage(value, 100);
    } else if (strcmp(name, "range") == 0) {
        int n[2];
        ParseIntList(value, n, 2);
        SetRange((short)n[0], (short)n[1]);
    } else if (strcmp(name, "value") == 0) {
        SetPos(ParseInt(value));
    } else if (strcmp(name, "step") == 0) {
        SetStep(ParseInt(value));
    } else if (strcmp(name, "floattime") == 0) {
        // Setting a timer whose id is already running replaces its interval, so this overrides the
        // 100 ms of an earlier "floatimage"; a later one brings the 100 ms back.
        SetTimer(kFloatTimer, (UINT)ParseInt(value), NULL);
    }
}
