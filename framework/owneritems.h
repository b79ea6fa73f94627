#pragma once
// Owner-drawn items of a list-like control (combo box, list box) come back to it reflected: its
// ON_WM_xxx_REFLECT map entries first, then its DrawItem / MeasureItem / CompareItem / DeleteItem.
#include <windows.h>

// Returns FALSE for any other message, which the caller passes on.
template <class Control>
BOOL ReflectOwnerDrawnItem(Control& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM && message != WM_MEASUREITEM && message != WM_COMPAREITEM && message != WM_DELETEITEM)
        return FALSE;
    if (control.ReflectChildNotify(message, wParam, lParam, result))
        return TRUE;
    LRESULT r = TRUE;
    switch (message) {
    case WM_DRAWITEM: control.DrawItem((LPDRAWITEMSTRUCT)lParam); break;
    case WM_MEASUREITEM: control.MeasureItem((LPMEASUREITEMSTRUCT)lParam); break;
    case WM_COMPAREITEM: r = control.CompareItem((LPCOMPAREITEMSTRUCT)lParam); break;
    case WM_DELETEITEM: control.DeleteItem((LPDELETEITEMSTRUCT)lParam); break;
    }
    if (result)
        *result = r;
    return TRUE;
}
