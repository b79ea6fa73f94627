/*
 * Draws report rows itself and edits cells in place with one reusable edit control. A left click
 * opens the editor over the cell hit and records it in editItem and editSubItem; when the editor
 * loses the focus, OnEditLostFocus writes the text back to that cell and hides the editor. Both
 * indexes are -1 while no cell is open.
 */
#include "skinui/orangelistctrl.h"

IMPLEMENT_DYNAMIC(COrangeListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(COrangeListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_EDIT_LOSTFOCUS, &COrangeListCtrl::OnEditLostFocus)
    ON_WM_MEASUREITEM()
    ON_WM_MEASUREITEM_REFLECT()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

COrangeListCtrl::COrangeListCtrl() : editItem(-1), editSubItem(-1), editable(0), rowHeight(0) {}

void COrangeListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
}

void COrangeListCtrl::SetRowHeight(int height)
{
    // Stored before the rows are remeasured, because MeasureItem reads it.
    rowHeight = height;
    RemeasureRows();
}

void COrangeListCtrl::OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT mis)
{
    CListCtrl::OnMeasureItem(idCtl, mis);
}

void COrangeListCtrl::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    // Heights below 1 leave the height already in the structure.
    if (rowHeight >= 1)
        mis->itemHeight = (UINT)rowHeight;
}

void COrangeListCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const int row = (int)dis->itemID;
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    // A selected row is highlighted only while the list has the focus, unless its style shows the
    // selection at all times.
    const bool highlighted = (state & LVIS_SELECTED) && (::GetFocus() == m_hWnd || (GetStyle() & LVS_SHOWSELALWAYS));
    CRect rc(dis->rcItem);
    HBRUSH brush;
    if (highlighted) {
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        brush = ::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT));
    } else {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        brush = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
    }
    ::FillRect(dis->hDC, &rc, brush);
    ::DeleteObject(brush);
    if (!(dis->itemAction & ODA_DRAWENTIRE))
        return;
    HWND header = GetHeaderWnd();
    const int columns = header ? (int)::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) : 0;
    for (int c = 0; c < columns; ++c) {
        CRect label;
        if (!GetSubItemRect(row, c, LVIR_LABEL, &label))
            continue;
        // Cell text longer than 259 characters is cut for drawing.
        char text[260] = "";
        GetItemText(row, c, text, sizeof text);
        dc->DrawText(text, -1, &label, DT_SINGLELINE | DT_BOTTOM);
    }
}

void COrangeListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (editable != 1)
        return;  // not even a selection
    // The base handling comes first: if it takes the focus from an open editor, that text is
    // written to the old cell before editItem and editSubItem change below.
    CListCtrl::OnLButtonDown(flags, point);
    LVHITTESTINFO hit = {};
    hit.pt = point;
    if (SubItemHitTest(&hit) < 0 || hit.iItem < 0)
        return;
    CRect cell;
    if (!GetSubItemRect(hit.iItem, hit.iSubItem, LVIR_LABEL, &cell))
        return;
    // The editor is created on the first edit and then only moved, refilled and shown again.
    if (!editor.m_hWnd) {
        if (!editor.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_WANTRETURN, CRect(0, 0, 0, 0), this, kEditorId))
            return;
        editor.ShowWindow(SW_HIDE);
        if (!editorFont.m_hObject)
            editorFont.CreateStockObject(DEFAULT_GUI_FONT);
        editor.SetFont(&editorFont);
    }
    editItem = hit.iItem;
    editSubItem = hit.iSubItem;
    editor.MoveWindow(&cell);
    editor.ShowWindow(SW_SHOW);
    editor.SetWindowText(GetItemText(editItem, editSubItem));
    editor.SetFocus();
    // A start of -1 clears the selection, so typing does not replace the whole text.
    editor.SetSel(-1, 0);
}

LRESULT COrangeListCtrl::OnEditLostFocus(WPARAM, LPARAM)
{
    // Only an open edit writes back, and only into a cell that is still there.
    if (editItem >= 0 && editItem < GetItemCount() && editor.m_hWnd) {
        CString text;
        editor.GetWindowText(text);
        SetItemText(editItem, editSubItem, text);
    }
    // Cleared before hiding, so another focus notice caused by hiding the editor finds no open
    // cell and writes nothing.
    editItem = editSubItem = -1;
    if (editor.m_hWnd)
        editor.ShowWindow(SW_HIDE);
    return 0;
}
