#include "framework/tabctrl.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxInitCommonControls();
    return CWnd::Create(WC_TABCONTROLA, NULL, style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, LPCSTR text)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = (LPSTR)(text ? text : "");
    return (int)::SendMessageA(m_hWnd, TCM_INSERTITEMA, (WPARAM)index, (LPARAM)&item);
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    const DWORD old = (DWORD)::SendMessageA(m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    return CSize(LOWORD(old), HIWORD(old));
}
