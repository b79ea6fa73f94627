#pragma once
// CListCtrlEx: a report list whose cells are edited in place. The owner supplies the editor windows (an
// edit, a combo box, a date-time picker, any window) and chooses them for the whole list, a column, a row
// or a cell (the most specific wins), optionally with callbacks at the start and end of an edit. A
// double-click on a cell, or Tab / Shift+Tab, opens its editor; Enter or leaving the editor commits,
// Escape discards. Cells are coloured by cell, row or column (custom draw); a click on a column header
// sorts by that column when the column has sort flags; Delete removes the selected rows when enabled.
//
// The list keeps a record per row (its pointer is the list view's item value): GetItemData/SetItemData
// give the row's user data, not the pointer. Insert and delete rows through this class so records stay
// in step; rows inserted behind its back have no record (no colours, editors or user data).
// Row and column indexes outside the list are ignored (FALSE / 0).
#include <vector>

#include "framework/framework.h"
#include "pelloran/controls/msghook.h"

class CListCtrlEx;

// Called when an edit starts (flag TRUE, result ignored) and ends (flag = the commit decision; the result
// is the new decision: 0 discard, non-zero write the text, -1 write it and sort again by the column). The
// callback may replace the editor through `editor` and change `text`.
typedef int (*EditCallback)(CWnd** editor, int row, int column, CString& text, DWORD data, CListCtrlEx* list, BOOL flag);

struct EditorInfo {
    EditCallback beginEdit;
    EditCallback endEdit;
    CWnd* editor;
    DWORD readOnly;  // 0 or 1

    EditorInfo() : beginEdit(NULL), endEdit(NULL), editor(NULL), readOnly(0) {}
    EditorInfo(EditCallback begin, EditCallback end, CWnd* wnd, BOOL ro = FALSE)
        : beginEdit(begin), endEdit(end), editor(wnd), readOnly(ro ? 1 : 0) {}
    BOOL HasEditor() const { return beginEdit != NULL || editor != NULL; }
};

struct CellInfo {
    EditorInfo edit;
    COLORREF backColour;  // (COLORREF)-1: not set
    COLORREF textColour;
    DWORD data;
    int column;

    explicit CellInfo(int col);
    CellInfo(int col, COLORREF back, COLORREF text, DWORD userData = 0);
    CellInfo(int col, EditCallback begin, EditCallback end, CWnd* editor, BOOL readOnly, COLORREF back,
             COLORREF text, DWORD userData = 0);
    CellInfo(int col, EditCallback begin, EditCallback end, CWnd* editor, BOOL readOnly, DWORD userData = 0);
};

// Sort flags of a column.
enum {
    kSortAscending = 0x1,
    kSortDescending = 0x2,
    kSortToggle = 0x4,
};

// Sort types of a column: how two cell texts compare.
enum {
    kSortNone = 0,
    kSortInteger = 1,       // leading whole numbers (atol)
    kSortReal = 2,          // atof, difference truncated (differences under 1 are equal)
    kSortText = 3,          // case-sensitive multibyte
    kSortNumberOrText = 4,  // exact whole numbers by value, else as kSortText
    kSortTextNoCase = 5,    // case-insensitive multibyte
    kSortNumberOrTextNoCase = 6,
    kSortDate = 7,          // date and time in the user's locale
};

struct ColumnInfo {
    EditorInfo edit;
    int column;
    COLORREF backColour;
    COLORREF textColour;
    int sortFlags;
    int sortType;
    PFNLVCOMPARE compare;

    explicit ColumnInfo(int col);
    ColumnInfo(int col, EditCallback begin, EditCallback end, CWnd* editor);
};

class CListCtrlEx : public CListCtrl {
    DECLARE_DYNAMIC(CListCtrlEx)
public:
    // The record of one row.
    struct ItemData {
        EditorInfo edit;
        std::vector<CellInfo*> cells;
        COLORREF backColour;
        COLORREF textColour;
        DWORD data;

        explicit ItemData(DWORD userData);
        ItemData(COLORREF back, COLORREF text, DWORD userData);
        virtual ~ItemData();
        CellInfo* FindCell(int column) const;
    };

    CListCtrlEx();
    ~CListCtrlEx() override;

    // Set by the owner directly.
    BOOL appendOnTab;         // Tab past the last cell asks OnAppendRow for a new row
    BOOL highlightSelected;   // selected rows drawn in the system highlight colours
    HACCEL accelerators;      // translated for the parent while the list has the focus

    // Editors. Each setter makes the record it needs.
    void SetDefaultEditor(EditCallback begin, EditCallback end, CWnd* editor);
    void SetDefaultEditor(CWnd* editor) { SetDefaultEditor(NULL, NULL, editor); }
    void SetColumnEditor(int column, EditCallback begin, EditCallback end, CWnd* editor);
    void SetColumnEditor(int column, CWnd* editor) { SetColumnEditor(column, NULL, NULL, editor); }
    void SetRowEditor(int row, EditCallback begin, EditCallback end, CWnd* editor);
    void SetRowEditor(int row, CWnd* editor) { SetRowEditor(row, NULL, NULL, editor); }
    void SetCellEditor(int row, int column, EditCallback begin, EditCallback end, CWnd* editor);
    void SetCellEditor(int row, int column, CWnd* editor) { SetCellEditor(row, column, NULL, NULL, editor); }
    void SetColumnReadOnly(int column, BOOL readOnly = TRUE);
    void SetRowReadOnly(int row, BOOL readOnly = TRUE);
    void SetCellReadOnly(int row, int column, BOOL readOnly = TRUE);
    BOOL IsColumnReadOnly(int column) const;
    BOOL IsRowReadOnly(int row) const;
    // The cell's own flag when it has a record; else TRUE for a read-only row; else the column's flag.
    BOOL IsCellReadOnly(int row, int column) const;

    // Colours ((COLORREF)-1: not set) and user data.
    void SetColumnColors(int column, COLORREF back, COLORREF text);
    void SetRowColors(int row, COLORREF back, COLORREF text);
    void SetCellColors(int row, int column, COLORREF back, COLORREF text);
    void SetCellData(int row, int column, DWORD data);
    DWORD GetCellData(int row, int column) const;
    BOOL SetItemData(int row, DWORD data);
    DWORD GetItemData(int row) const;

    // Rows and columns.
    int InsertItem(int row, LPCSTR text);
    int InsertItem(int row, LPCSTR text, int image);
    int InsertItem(const LVITEMA* item);
    int InsertOrSetItem(int row, int column, LPCSTR text, int image = -1);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    void DeleteSelectedItems();
    BOOL DeleteAllColumns();
    BOOL Reset();
    void DeleteColumnRecord(int column);
    void EnableDeleteKey(BOOL enable = TRUE) { deleteKeyEnabled = enable; }
    void SelectItem(int row, BOOL select);
    int GetColumnCount() const;
    // LVFI_PARAM searches the rows' user data; other searches are the list view's.
    int FindItem(LVFINDINFOA* find, int start = -1) const;
    // Below 1 the system's row height stays (the list must be owner-drawn to be measured).
    void SetRowHeight(int height);

    // Editing and sorting.
    BOOL EditCell(int row, int column);
    void EndEdit(BOOL commit);
    BOOL IsEditing() const { return activeEditor != NULL; }
    int GetEditRow() const { return editRow; }
    int GetEditColumn() const { return editColumn; }
    BOOL EnsureSubItemVisible(int row, int column, CRect* rect = NULL);
    BOOL SortByColumn(int column, BOOL toggle);
    void SetColumnSorting(int column, int flags, int type);
    void SetColumnSorting(int column, int flags, PFNLVCOMPARE compare);
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    int GetSortColumn() const { return sortColumn; }
    // Compares two cell texts by a sort type (negative, 0, positive).
    static int CompareTexts(LPCSTR a, LPCSTR b, int type);

    BOOL PreTranslateMessage(MSG* msg) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    // Tab navigation asks a derived list for a new row; TRUE when one was added.
    virtual BOOL OnAppendRow() { return FALSE; }

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCTA cs);
    afx_msg BOOL OnDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnCustomDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    afx_msg void MeasureItem(LPMEASUREITEMSTRUCT mis);
    DECLARE_MESSAGE_MAP()

    CRITICAL_SECTION lock;
    std::vector<ItemData*> itemRecords;
    std::vector<ColumnInfo*> columnRecords;
    EditorInfo* activeEditor;
    EditorInfo defaultEditor;
    int editRow, editColumn;
    int navRow, navColumn;
    COLORREF defaultBackColour, defaultTextColour;
    CMsgHook msgHook;
    BOOL deleteKeyEnabled;
    int sortColumn;
    PFNLVCOMPARE compareFunction;
    DWORD_PTR compareData;
    int rowHeight;

private:
    ItemData* editRecord;     // the record of the row being edited: the row is found again by it
    EditorInfo chosenEditor;  // the editor of the edit in progress (activeEditor points here)
    // During a sort by texts: each record's row index and cell text before the sort.
    struct SortEntry {
        ItemData* record;
        int index;
        CString text;
    };
    std::vector<SortEntry> sortTexts;

    ItemData* RowRecord(int row) const;  // null for rows without a record
    ItemData* MakeRowRecord(int row);
    CellInfo* MakeCellRecord(int row, int column);
    ColumnInfo* ColumnRecord(int column) const;
    ColumnInfo* MakeColumnRecord(int column);
    int FindRecordRow(const ItemData* record) const;
    BOOL RowValid(int row) const { return row >= 0 && row < GetItemCount(); }
    BOOL ColumnValid(int column) const { return column >= 0 && column < GetColumnCount(); }
    BOOL TabStep(BOOL backwards);
    int CompareRows(LPARAM a, LPARAM b);
    static int CALLBACK CompareThunk(LPARAM a, LPARAM b, LPARAM list);
    BOOL IsEditorWindow(HWND hWnd) const;
};
