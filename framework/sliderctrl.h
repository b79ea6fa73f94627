/*
 * Drives a trackbar by sending it TBM_ messages; no position or range is cached here, so the
 * getters ask the control itself. The window must exist before they are used.
 */
#pragma once
// CSliderCtrl: a trackbar. Positions are clamped by the trackbar to its range.
#include "framework/wnd.h"

#include <commctrl.h>

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetRangeMin() const { return (int)::SendMessageA(m_hWnd, TBM_GETRANGEMIN, 0, 0); }
    int GetRangeMax() const { return (int)::SendMessageA(m_hWnd, TBM_GETRANGEMAX, 0, 0); }
    void GetRange(int& min, int& max) const
    {
        min = GetRangeMin();
        max = GetRangeMax();
    }
    void SetRangeMin(int min, BOOL redraw = FALSE) { ::SendMessageA(m_hWnd, TBM_SETRANGEMIN, redraw, min); }
    void SetRangeMax(int max, BOOL redraw = FALSE) { ::SendMessageA(m_hWnd, TBM_SETRANGEMAX, redraw, max); }
    void SetRange(int min, int max, BOOL redraw = FALSE)
    {
        // The minimum is set without a redraw, so that the control repaints at most once, after
        // both ends are in place.
        SetRangeMin(min, FALSE);
        SetRangeMax(max, redraw);
    }
    int GetPos() const { return (int)::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0); }
    // TRUE makes the trackbar move its thumb on screen as well as store the position.
    void SetPos(int pos) { ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, pos); }
    BOOL SetTic(int pos) { return (BOOL)::SendMessageA(m_hWnd, TBM_SETTIC, 0, pos); }
    // The frequency takes effect only on a trackbar with the TBS_AUTOTICKS style.
    void SetTicFreq(int freq) { ::SendMessageA(m_hWnd, TBM_SETTICFREQ, (WPARAM)freq, 0); }
    int GetNumTics() const { return (int)::SendMessageA(m_hWnd, TBM_GETNUMTICS, 0, 0); }
    void GetThumbRect(LPRECT rect) const { ::SendMessageA(m_hWnd, TBM_GETTHUMBRECT, 0, (LPARAM)rect); }
    void GetChannelRect(LPRECT rect) const { ::SendMessageA(m_hWnd, TBM_GETCHANNELRECT, 0, (LPARAM)rect); }
};
