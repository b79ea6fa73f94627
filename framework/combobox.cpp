/*
 * Creates the combo box, copies list text into a CString, and offers reflected owner-draw messages
 * to the virtuals before the CWnd default.
 */
#include "framework/combobox.h"
#include "framework/owneritems.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("COMBOBOX", NULL, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    const int length = GetLBTextLen(index);
    if (length == CB_ERR) {
        text.Empty();
        return;
    }
    // This second query can fail too, so CB_ERR is turned into length 0 rather than passed on.
    const int n = GetLBText(index, text.GetBuffer(length));
    text.ReleaseBuffer(n == CB_ERR ? 0 : n);
}

BOOL CComboBox::GetComboBoxInfo(PCOMBOBOXINFO info) const
{
    // The API checks cbSize, so it is set before the call.
    info->cbSize = sizeof(COMBOBOXINFO);
    return ::GetComboBoxInfo(m_hWnd, info);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (ReflectOwnerDrawnItem(*this, message, wParam, lParam, result))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}
