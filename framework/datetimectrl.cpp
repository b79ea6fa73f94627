/*
 * Calls AfxInitCommonControls first, since creation fails while the picker's window class is
 * unregistered.
 */
#include "framework/datetimectrl.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxInitCommonControls();
    return CWnd::Create(DATETIMEPICK_CLASSA, NULL, style, rect, parent, id);
}
