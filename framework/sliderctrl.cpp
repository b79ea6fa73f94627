/*
 * Initialises the common controls first, because they supply the trackbar's window class.
 */
#include "framework/sliderctrl.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxInitCommonControls();
    return CWnd::Create(TRACKBAR_CLASSA, NULL, style, rect, parent, id);
}
