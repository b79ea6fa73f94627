#pragma once
// COrangeListCtrl: an owner-drawn report list whose cells are edited in place. When editing is on, a
// click on a cell opens a COrangeEdit (control id 99) over it with the cell's text; when the edit field
// loses the focus (WM_EDIT_LOSTFOCUS) its text goes back into that cell and the field hides. With
// editing off a click does nothing at all (no selection either). The owner gives the list the
// owner-draw style (LVS_OWNERDRAWFIXED | LVS_REPORT); rows are drawn and measured through the parent's
// reflected WM_DRAWITEM / WM_MEASUREITEM, so the parent must be a framework window.
#include "framework/framework.h"
#include "skinui/orangeedit.h"

class COrangeListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(COrangeListCtrl)
public:
    static const UINT kEditorId = 99;

    COrangeListCtrl();

    void SetEditable(BOOL editable) { this->editable = editable ? 1 : 0; }
    BOOL IsEditable() const { return editable != 0; }
    // Below 1 the system's row height stays. The list measures its rows again at once.
    void SetRowHeight(int height);
    int GetRowHeight() const { return rowHeight; }

    // The cell of the edit in progress (-1, -1 when none is open) and the editor (no window until the
    // first edit).
    int GetEditItem() const { return editItem; }
    int GetEditSubItem() const { return editSubItem; }
    COrangeEdit& GetEditor() { return editor; }

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnEditLostFocus(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT mis);
    DECLARE_MESSAGE_MAP()

    int editItem;
    int editSubItem;
    BYTE editable;
    COrangeEdit editor;
    CFont editorFont;
    int rowHeight;
};
