/*
 * Shows a fixed list of generated text lines and scrolls it in pixels, vertically and
 * horizontally. Scroll and wheel messages are turned into a wanted position; ScrollTo gives it to
 * the bar, reads back what the bar accepted and stores that in m_top or m_left. OnPaint then draws
 * from these two offsets. UpdateBars sets the range and page after a size change or a new scroll
 * image. Both go to the skinned bars when they are installed and to the system's bars otherwise.
 */
#include "tools/skindemo/demoscrollview.h"

#include <cstdio>
#include <cstring>

#include "skinui/memorydc.h"
#include "skinui/skinscrollbar.h"

BEGIN_MESSAGE_MAP(CDemoScrollView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDemoScrollView::CDemoScrollView() : m_top(0), m_left(0) {}

BOOL CDemoScrollView::Create(CWnd* parent)
{
    if (!CWnd::CreateEx(0, NULL, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, 0, 10, 10,
                        parent->GetSafeHwnd(), NULL))
        return FALSE;
    // SetAttribute ignores "scrollimage" until this is set, so Create has to come first.
    m_ownerWindow = this;
    return TRUE;
}

void CDemoScrollView::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
    if (m_ownerWindow && strcmp(name, "scrollimage") == 0) {
        SetScrollImage(this, value);
        // The new image may have changed which bars are in use, so range, page and position are
        // sent again.
        UpdateBars();
    }
}

void CDemoScrollView::UpdateBars()
{
    CRect client;
    GetClientRect(&client);
    // The maximum is the last pixel row, 60 * 20 - 1 = 1199. With a page of 300 rows the furthest
    // position is 1199 - 300 + 1 = 900, which puts the last line at the bottom edge.
    SCROLLINFO v = {sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, kLines * kLineHeight - 1, (UINT)client.Height(), m_top};
    SCROLLINFO h = {sizeof h, SIF_RANGE | SIF_PAGE | SIF_POS, 0, kContentWidth - 1, (UINT)client.Width(), m_left};
    if (SkinScrollBar_IsInstalled(m_hWnd)) {
        SkinScrollBar_SetScrollInfo(m_hWnd, SB_VERT, &v, TRUE);
        SkinScrollBar_SetScrollInfo(m_hWnd, SB_HORZ, &h, TRUE);
        m_top = SkinScrollBar_GetScrollPos(m_hWnd, SB_VERT);
        m_left = SkinScrollBar_GetScrollPos(m_hWnd, SB_HORZ);
    } else {
        ::SetScrollInfo(m_hWnd, SB_VERT, &v, TRUE);
        ::SetScrollInfo(m_hWnd, SB_HORZ, &h, TRUE);
    }
    Invalidate(FALSE);
}

void CDemoScrollView::ScrollTo(int bar, int pos)
{
    // Only the position is marked as valid, so the range and page from UpdateBars stay in force.
    SCROLLINFO info = {sizeof info, SIF_POS, 0, 0, 0, pos, 0};
    if (SkinScrollBar_IsInstalled(m_hWnd)) {
        SkinScrollBar_SetScrollInfo(m_hWnd, bar, &info, TRUE);
        pos = SkinScrollBar_GetScrollPos(m_hWnd, bar);
    } else {
        ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
        pos = ::GetScrollPos(m_hWnd, bar);
    }
    (bar == SB_VERT ? m_top : m_left) = pos;
    Invalidate(FALSE);
}

// Gives the wanted position without limiting it: it may be negative or past the end. SB_BOTTOM
// gives a number far beyond the content and leaves it to the bar to bring it into range when
// ScrollTo sets it. Other codes, such as SB_ENDSCROLL, keep the position.
static int NextPosition(UINT code, UINT thumb, int pos, int line, int page)
{
    switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return (int)thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return 1 << 20;
    default: return pos;
    }
}

void CDemoScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    ScrollTo(SB_VERT, NextPosition(code, pos, m_top, kLineHeight, client.Height()));
}

void CDemoScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    ScrollTo(SB_HORZ, NextPosition(code, pos, m_left, 16, client.Width()));
}

BOOL CDemoScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    // One notch is three lines: a delta of 120 moves the list up by 60 pixels, and a negative
    // delta moves it down.
    ScrollTo(SB_VERT, m_top - delta / WHEEL_DELTA * 3 * kLineHeight);
    return TRUE;
}

void CDemoScrollView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    UpdateBars();
}

BOOL CDemoScrollView::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area itself, so erasing first would only add flicker.
    return TRUE;
}

void CDemoScrollView::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* target = BeginPaint(&paint);
    CRect client;
    GetClientRect(&client);
    {
        // The block ends the memory DC's life before EndPaint, while target is still valid.
        CMemoryDC dc(target, client, FALSE);
        dc.FillSolidRect(&client, m_bkColor);
        dc.SetBkMode(TRANSPARENT);
        ::SelectObject(dc.m_hDC, ISkinControl::GetFont());
        static const char* const kSignals[] = {"总电压", "总电流", "最高单体电压", "最低单体电压", "最高温度", "SOC"};
        for (int i = 0; i < kLines; ++i) {
            const int y = i * kLineHeight - m_top;
            if (y + kLineHeight < 0 || y > client.bottom)
                continue;
            // The stripe spans the client width and ignores m_left; only the text moves sideways.
            if (i % 2)
                dc.FillSolidRect(0, y, client.right, kLineHeight, RGB(238, 244, 251));
            char line[160];
            snprintf(line, sizeof line, "%02d  %-12s  %6.1f   0x%08X   第 %d 组电池模块，通道 %d", i + 1,
                     kSignals[i % 6], 3.2 + i * 0.01, 0x18FF5000u + i, i / 8 + 1, i % 8 + 1);
            dc.SetTextColor(m_normalTextColor);
            dc.TextOut(6 - m_left, y + 3, line, (int)strlen(line));
        }
    }
    EndPaint(&paint);
}

void CDemoScrollView::OnDestroy()
{
    CWnd::OnDestroy();
    // Counterpart of SetScrollImage in SetAttribute, called even if no image was ever set.
    ReleaseScrollImage();
}
