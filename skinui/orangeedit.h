#pragma once
// COrangeEdit: an edit control that tells its parent when it loses the focus, with the message 0x465
// (WM_EDIT_LOSTFOCUS, word and long parameters 0), sent after the edit's own handling; the in-place cell
// editor of an editable list.
#include "framework/framework.h"
#include "skinui/myedit.h"

class COrangeEdit : public CEdit {
    DECLARE_DYNAMIC(COrangeEdit)
public:
    COrangeEdit() {}

protected:
    afx_msg void OnKillFocus(CWnd* newWnd);
    DECLARE_MESSAGE_MAP()
};
