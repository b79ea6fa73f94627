/*
 * Creates the multi-line window at zero size, leaving its placement for later, and runs
 * FinishCreate only once the window exists.
 */
#include "skinui/multiskinedit.h"

IMPLEMENT_DYNAMIC(CMultiSkinEdit, CSkinEdit)

BEGIN_MESSAGE_MAP(CMultiSkinEdit, CSkinEdit)
END_MESSAGE_MAP()

CMultiSkinEdit::CMultiSkinEdit() {}

CMultiSkinEdit::~CMultiSkinEdit() {}

BOOL CMultiSkinEdit::Create(CWnd* parent)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
    if (!CEdit::Create(style, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    return FinishCreate();
}
