/*
 * Creates the progress bar window, after the common controls are initialised because its window
 * class comes from them, and reads back its range.
 */
#include "framework/progressctrl.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxInitCommonControls();
    return CWnd::Create(PROGRESS_CLASSA, NULL, style, rect, parent, id);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    // Both limits come back through this structure; the message's own return value is ignored.
    PBRANGE range = {0, 0};
    ::SendMessageA(m_hWnd, PBM_GETRANGE, FALSE, (LPARAM)&range);
    lower = range.iLow;
    upper = range.iHigh;
}
