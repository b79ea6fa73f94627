#pragma once
// CMyEdit: the in-place cell editor of the report lists. A plain edit control that tells its parent (the
// list) when it loses the focus, with WM_EDIT_LOSTFOCUS (wParam 0, lParam 0); the list then writes the
// edited text back into the cell. It handles no key itself.
#include "framework/framework.h"

// Sent by the in-place editor to its parent list when the editor loses the focus.
const UINT WM_EDIT_LOSTFOCUS = WM_USER + 101;  // 0x465

class CMyEdit : public CEdit {
    DECLARE_DYNAMIC(CMyEdit)
public:
    CMyEdit() {}

protected:
    afx_msg void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()
};
