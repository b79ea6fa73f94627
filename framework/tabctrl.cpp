/*
 * Wraps the tab control of the common controls library: calls become messages sent to the
 * control's handle, and the WM_DRAWITEM that a parent reflects comes back through OnChildNotify to
 * DrawItem.
 */
#include "framework/tabctrl.h"

#include "framework/afx.h"
#include "framework/size.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxInitCommonControls();
    return CWnd::Create(WC_TABCONTROLA, NULL, style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, LPCSTR label)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = (LPSTR)(label ? label : "");
    return (int)::SendMessageA(m_hWnd, TCM_INSERTITEMA, (WPARAM)index, (LPARAM)&item);
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    const DWORD old = (DWORD)::SendMessageA(m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    // The message returns the old width in the low word and the old height in the high word:
    // 0x00140060 is 96 by 20.
    return CSize(LOWORD(old), HIWORD(old));
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    // A DrawItem entry of the map (ON_WM_DRAWITEM_REFLECT) comes first, then the virtual DrawItem.
    if (!ReflectChildNotify(message, wParam, lParam, result))
        DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (result)
        *result = TRUE;
    // TRUE even with the empty DrawItem, so the parent skips its default handling.
    return TRUE;
}
