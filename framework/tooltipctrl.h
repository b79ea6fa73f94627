#pragma once
// CToolTipCtrl: a tool-tip window with tools identified by a window and an id.
#include "framework/wnd.h"

#include <commctrl.h>

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() {}
    // A pop-up tip window owned by `parent` (TTS_ALWAYSTIP is added to `style`).
    virtual BOOL Create(CWnd* parent, DWORD style = 0);

    void Activate(BOOL activate) { ::SendMessageA(m_hWnd, TTM_ACTIVATE, (WPARAM)activate, 0); }
    // A tool over `rect` of `window`'s client area (the whole window when rect is null).
    BOOL AddTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT id);
    void UpdateTipText(LPCSTR text, CWnd* window, UINT id);
    void SetToolRect(CWnd* window, UINT id, LPCRECT rect);
    // The tool's text (empty when there is no such tool).
    CString GetText(CWnd* window, UINT id) const;
    int GetToolCount() const { return (int)::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0); }
    int SetMaxTipWidth(int width) { return (int)::SendMessageA(m_hWnd, TTM_SETMAXTIPWIDTH, 0, (LPARAM)width); }
    // Hands a mouse message of a tool's window to the tip.
    void RelayEvent(MSG* msg) { ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, (LPARAM)msg); }

private:
    static TOOLINFOA MakeInfo(CWnd* window, UINT id);
};
