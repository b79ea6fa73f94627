/*
 * Creates the header control's window, calling AfxInitCommonControls before CWnd::Create is given
 * the WC_HEADERA class.
 */
#include "framework/headerctrl.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxInitCommonControls();
    return CWnd::Create(WC_HEADERA, NULL, style, rect, parent, id);
}
