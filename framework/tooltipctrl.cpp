/*
 * Drives the tooltip control, in which a tool is named by a window and an id; MakeInfo builds that
 * key, so later calls must pass the same pair as AddTool.
 */
#include "framework/tooltipctrl.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    AfxInitCommonControls();
    return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL, WS_POPUP | TTS_ALWAYSTIP | style, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : NULL, NULL);
}

TOOLINFOA CToolTipCtrl::MakeInfo(CWnd* window, UINT id)
{
    // No flags are set, so uId is a plain id and not a window handle, and the control does not
    // watch the window itself: mouse messages have to reach it through RelayEvent.
    TOOLINFOA info = {};
    // The size every comctl32 version accepts.
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = window ? window->m_hWnd : NULL;
    info.uId = id;
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT id)
{
    TOOLINFOA info = MakeInfo(window, id);
    info.lpszText = (LPSTR)(text ? text : "");
    // Without a rectangle the tool gets the client area as it is now; after a size change call
    // SetToolRect.
    if (rect)
        info.rect = *rect;
    else if (window)
        ::GetClientRect(window->m_hWnd, &info.rect);
    return (BOOL)::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, (LPARAM)&info);
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* window, UINT id)
{
    TOOLINFOA info = MakeInfo(window, id);
    info.lpszText = (LPSTR)(text ? text : "");
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, (LPARAM)&info);
}

void CToolTipCtrl::SetToolRect(CWnd* window, UINT id, LPCRECT rect)
{
    TOOLINFOA info = MakeInfo(window, id);
    if (rect)
        info.rect = *rect;
    ::SendMessageA(m_hWnd, TTM_NEWTOOLRECTA, 0, (LPARAM)&info);
}

CString CToolTipCtrl::GetText(CWnd* window, UINT id) const
{
    // Starts as an empty string, which is the result when the control writes nothing.
    char text[1024] = "";
    TOOLINFOA info = MakeInfo(window, id);
    info.lpszText = text;
    ::SendMessageA(m_hWnd, TTM_GETTEXTA, sizeof text, (LPARAM)&info);
    return CString(text);
}
