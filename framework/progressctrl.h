#pragma once
// CProgressCtrl: a progress bar. SetRange takes 16-bit bounds, SetRange32 full ints; GetRange reads both.
#include "framework/wnd.h"

#include <commctrl.h>

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetRange(short lower, short upper) { ::SendMessageA(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { ::SendMessageA(m_hWnd, PBM_SETRANGE32, (WPARAM)lower, (LPARAM)upper); }
    void GetRange(int& lower, int& upper) const;
    int GetPos() const { return (int)::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0); }
    // The previous position.
    int SetPos(int pos) { return (int)::SendMessageA(m_hWnd, PBM_SETPOS, (WPARAM)pos, 0); }
    int OffsetPos(int delta) { return (int)::SendMessageA(m_hWnd, PBM_DELTAPOS, (WPARAM)delta, 0); }
    // The previous step increment.
    int SetStep(int step) { return (int)::SendMessageA(m_hWnd, PBM_SETSTEP, (WPARAM)step, 0); }
    int StepIt() { return (int)::SendMessageA(m_hWnd, PBM_STEPIT, 0, 0); }
};
