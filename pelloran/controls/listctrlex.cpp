/*
 * Extends a report list with in-place cell editors, Tab navigation, colours and sorting by column.
 * A row's lParam holds the address of a record owned through itemRecords, and the caller's own
 * value lives inside that record. EditCell closes any open edit, picks an editor and opens it over
 * the cell; EndEdit writes the result back and may sort again. Because rows move, edits and sorts
 * follow the record's address rather than the row index. An address read from a row is followed
 * only after it was found in itemRecords.
 */
#include "pelloran/controls/listctrlex.h"

#include <mbstring.h>
#include <oleauto.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pelloran/common/debugtrace.h"

IMPLEMENT_DYNAMIC(CListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &CListCtrlEx::OnDoubleClick)
    ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, &CListCtrlEx::OnCustomDraw)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CListCtrlEx::OnColumnClick)
    ON_WM_MEASUREITEM_REFLECT()
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// Marks a colour as not set, so that the next level decides. CLR_NONE has the same bits: passing
// it clears a colour, and a list background of CLR_NONE counts as having no default.
const COLORREF kUnset = (COLORREF)-1;
// A column can be sorted only when at least one of these bits is set; SetColumnSorting,
// SortByColumn and CompareRows test the same mask.
const int kSortBits = kSortAscending | kSortDescending | kSortToggle;

int Sign(long long v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// True when text is exactly the decimal form of value (optional minus, digits, no leading zeros).
bool IsExactNumber(LPCSTR text, long value)
{
    // Printing the value again rejects what atol merely tolerates: "007" gives 7 and "12 kg" gives
    // 12, but neither equals its printed form, so both are compared as text.
    char form[24];
    snprintf(form, sizeof form, "%ld", value);
    return strcmp(form, text) == 0;
}

// Text too long for the buffer, or no date under the user's locale settings, counts as 0. Such
// cells tie with each other and come before all later dates in ascending order.
double DateOf(LPCSTR text)
{
    WCHAR wide[256];
    if (!::MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 256))
        return 0;
    DATE date = 0;
    if (FAILED(::VarDateFromStr(wide, LOCALE_USER_DEFAULT, 0, &date)))
        return 0;
    return date;
}

}  // namespace

// ---- records

CellInfo::CellInfo(int col) : backColour(kUnset), textColour(kUnset), data(0), column(col) {}

CellInfo::CellInfo(int col, COLORREF back, COLORREF text, DWORD userData)
    : backColour(back), textColour(text), data(userData), column(col)
{
}

CellInfo::CellInfo(int col, EditCallback begin, EditCallback end, CWnd* editor, BOOL readOnly, COLORREF back,
                   COLORREF text, DWORD userData)
    : edit(begin, end, editor, readOnly), backColour(back), textColour(text), data(userData), column(col)
{
}

CellInfo::CellInfo(int col, EditCallback begin, EditCallback end, CWnd* editor, BOOL readOnly, DWORD userData)
    : edit(begin, end, editor, readOnly), backColour(kUnset), textColour(kUnset), data(userData), column(col)
{
}

ColumnInfo::ColumnInfo(int col)
    : column(col), backColour(kUnset), textColour(kUnset), sortFlags(0), sortType(0), compare(NULL)
{
}

ColumnInfo::ColumnInfo(int col, EditCallback begin, EditCallback end, CWnd* editor)
    : edit(begin, end, editor), column(col), backColour(kUnset), textColour(kUnset), sortFlags(0), sortType(0),
      compare(NULL)
{
}

CListCtrlEx::ItemData::ItemData(DWORD userData) : backColour(kUnset), textColour(kUnset), data(userData) {}

CListCtrlEx::ItemData::ItemData(COLORREF back, COLORREF text, DWORD userData)
    : backColour(back), textColour(text), data(userData)
{
}

// The row record owns its cell records, so deleting a row's record frees them as well.
CListCtrlEx::ItemData::~ItemData()
{
    while (!cells.empty()) {
        delete cells.front();
        cells.erase(cells.begin());
    }
}

CellInfo* CListCtrlEx::ItemData::FindCell(int column) const
{
    for (CellInfo* cell : cells) {
        if (cell->column == column)
            return cell;
    }
    return NULL;
}

// ---- the list

CListCtrlEx::CListCtrlEx()
    : appendOnTab(FALSE), highlightSelected(FALSE), accelerators(NULL), activeEditor(NULL), editRow(-1),
      editColumn(-1), navRow(-1), navColumn(-1), defaultBackColour(kUnset), defaultTextColour(kUnset),
      deleteKeyEnabled(FALSE), sortColumn(-1), compareFunction(NULL), compareData(0), rowHeight(0),
      editRecord(NULL)
{
    ::InitializeCriticalSection(&lock);
}

// The hook is removed before the window, so that it no longer acts for a list that is being
// destroyed. The lock goes last because EndEdit, which a message can still start while the window
// is destroyed, enters it.
CListCtrlEx::~CListCtrlEx()
{
    msgHook.Unregister();
    // The window goes first: its last messages (custom draw, focus) still find the records.
    if (m_hWnd)
        DestroyWindow();
    for (ItemData* record : itemRecords)
        delete record;
    for (ColumnInfo* record : columnRecords)
        delete record;
    ::DeleteCriticalSection(&lock);
}

BOOL CListCtrlEx::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Grid lines and full-row selection are list-view styles: OnCreate sets them.
    cs.style |= LVS_REPORT;
    return CListCtrl::PreCreateWindow(cs);
}

void CListCtrlEx::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // While the list is being created there is no list view yet to ask: OnCreate attaches it.
    if (AfxGetWndBeingCreated() == this)
        return;
    // Reached only when an existing window is attached. Such a list gets full-row selection but no
    // grid lines; OnCreate gives a created list both.
    defaultBackColour = GetTextBkColor();
    defaultTextColour = GetTextColor();
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    ModifyStyle(0, LVS_REPORT);
}

int CListCtrlEx::OnCreate(LPCREATESTRUCTA cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    // Read once. OnCustomDraw paints cells without colours of their own in these two, not in
    // whatever the list view's colours are later.
    defaultBackColour = GetTextBkColor();
    defaultTextColour = GetTextColor();
    SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    return 0;
}

// Returns NULL for a row without a record. The lParam is only compared as an address until it is
// found, so a foreign value yields NULL instead of being followed. The search is linear in the
// number of records.
CListCtrlEx::ItemData* CListCtrlEx::RowRecord(int row) const
{
    if (!m_hWnd || !RowValid(row))
        return NULL;
    ItemData* record = (ItemData*)CListCtrl::GetItemData(row);
    // Only our own records: a row inserted behind the list's back holds any value.
    if (!record || std::find(itemRecords.begin(), itemRecords.end(), record) == itemRecords.end())
        return NULL;
    return record;
}

CListCtrlEx::ItemData* CListCtrlEx::MakeRowRecord(int row)
{
    if (!RowValid(row))
        return NULL;
    if (ItemData* record = RowRecord(row))
        return record;
    // SetItemData makes the record as a side effect, with user data 0. An existing record had to
    // be returned above, since this call would overwrite its data. The second lookup gives NULL if
    // the list view refused the new record.
    SetItemData(row, 0);
    return RowRecord(row);
}

// Cell records live inside the row's record, so that one is made too when needed. The column is
// checked first, so a bad column leaves no empty row record behind.
CellInfo* CListCtrlEx::MakeCellRecord(int row, int column)
{
    if (!ColumnValid(column))
        return NULL;
    ItemData* record = MakeRowRecord(row);
    if (!record)
        return NULL;
    if (CellInfo* cell = record->FindCell(column))
        return cell;
    CellInfo* cell = new CellInfo(column);
    record->cells.push_back(cell);
    return cell;
}

ColumnInfo* CListCtrlEx::ColumnRecord(int column) const
{
    for (ColumnInfo* record : columnRecords) {
        if (record->column == column)
            return record;
    }
    return NULL;
}

ColumnInfo* CListCtrlEx::MakeColumnRecord(int column)
{
    if (!ColumnValid(column))
        return NULL;
    if (ColumnInfo* record = ColumnRecord(column))
        return record;
    ColumnInfo* record = new ColumnInfo(column);
    columnRecords.push_back(record);
    return record;
}

// Asks the base class, because this class's own FindItem compares user data instead of record
// addresses. The record is not followed, only compared, so the caller may pass one that was
// deleted in the meantime and get -1.
int CListCtrlEx::FindRecordRow(const ItemData* record) const
{
    if (!record || !m_hWnd)
        return -1;
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = (LPARAM)record;
    return CListCtrl::FindItem(&find, -1);
}

// ---- editors, read-only flags, colours, data

void CListCtrlEx::SetDefaultEditor(EditCallback begin, EditCallback end, CWnd* editor)
{
    defaultEditor.beginEdit = begin;
    defaultEditor.endEdit = end;
    defaultEditor.editor = editor;
}

// Leaves the read-only flag alone, so editors and flags can be set in either order. The row and
// cell versions do the same.
void CListCtrlEx::SetColumnEditor(int column, EditCallback begin, EditCallback end, CWnd* editor)
{
    if (ColumnInfo* record = MakeColumnRecord(column)) {
        record->edit.beginEdit = begin;
        record->edit.endEdit = end;
        record->edit.editor = editor;
    }
}

void CListCtrlEx::SetRowEditor(int row, EditCallback begin, EditCallback end, CWnd* editor)
{
    if (ItemData* record = MakeRowRecord(row)) {
        record->edit.beginEdit = begin;
        record->edit.endEdit = end;
        record->edit.editor = editor;
    }
}

void CListCtrlEx::SetCellEditor(int row, int column, EditCallback begin, EditCallback end, CWnd* editor)
{
    if (CellInfo* cell = MakeCellRecord(row, column)) {
        cell->edit.beginEdit = begin;
        cell->edit.endEdit = end;
        cell->edit.editor = editor;
    }
}

void CListCtrlEx::SetColumnReadOnly(int column, BOOL readOnly)
{
    if (ColumnInfo* record = MakeColumnRecord(column))
        record->edit.readOnly = readOnly ? 1 : 0;
}

void CListCtrlEx::SetRowReadOnly(int row, BOOL readOnly)
{
    if (ItemData* record = MakeRowRecord(row))
        record->edit.readOnly = readOnly ? 1 : 0;
}

void CListCtrlEx::SetCellReadOnly(int row, int column, BOOL readOnly)
{
    if (CellInfo* cell = MakeCellRecord(row, column))
        cell->edit.readOnly = readOnly ? 1 : 0;
}

BOOL CListCtrlEx::IsColumnReadOnly(int column) const
{
    const ColumnInfo* record = ColumnRecord(column);
    return record && record->edit.readOnly;
}

BOOL CListCtrlEx::IsRowReadOnly(int row) const
{
    const ItemData* record = RowRecord(row);
    return record && record->edit.readOnly;
}

// A cell with a record answers for itself, whatever its row and column say; without one the row's
// flag counts, then the column's. EditCell also asks for the column and the row separately, so
// there any one of the three flags blocks the edit.
BOOL CListCtrlEx::IsCellReadOnly(int row, int column) const
{
    if (const ItemData* record = RowRecord(row)) {
        if (const CellInfo* cell = record->FindCell(column))
            return cell->edit.readOnly != 0;
        if (record->edit.readOnly)
            return TRUE;
    }
    return IsColumnReadOnly(column);
}

void CListCtrlEx::SetColumnColors(int column, COLORREF back, COLORREF text)
{
    if (ColumnInfo* record = MakeColumnRecord(column)) {
        record->backColour = back;
        record->textColour = text;
    }
}

void CListCtrlEx::SetRowColors(int row, COLORREF back, COLORREF text)
{
    if (ItemData* record = MakeRowRecord(row)) {
        record->backColour = back;
        record->textColour = text;
        // The row is redrawn at once; colours set for a column or a cell show when the list next
        // paints.
        RedrawItems(row, row);
    }
}

void CListCtrlEx::SetCellColors(int row, int column, COLORREF back, COLORREF text)
{
    if (CellInfo* cell = MakeCellRecord(row, column)) {
        cell->backColour = back;
        cell->textColour = text;
    }
}

void CListCtrlEx::SetCellData(int row, int column, DWORD data)
{
    if (CellInfo* cell = MakeCellRecord(row, column))
        cell->data = data;
}

DWORD CListCtrlEx::GetCellData(int row, int column) const
{
    const ItemData* record = RowRecord(row);
    const CellInfo* cell = record ? record->FindCell(column) : NULL;
    return cell ? cell->data : 0;
}

// Keeps `data` in the row's record, making the record first if there is none. A new record enters
// itemRecords only after the list view has taken its address; on refusal it is deleted here, since
// nothing else would free it.
BOOL CListCtrlEx::SetItemData(int row, DWORD data)
{
    if (!m_hWnd || !RowValid(row))
        return FALSE;
    if (ItemData* record = RowRecord(row)) {
        record->data = data;
        return TRUE;
    }
    ItemData* record = new ItemData(data);
    if (!CListCtrl::SetItemData(row, (DWORD_PTR)record)) {
        delete record;
        return FALSE;
    }
    itemRecords.push_back(record);
    return TRUE;
}

// Hides the base version, which would return the record's address. 0 can mean either stored data
// of 0 or no record.
DWORD CListCtrlEx::GetItemData(int row) const
{
    const ItemData* record = RowRecord(row);
    return record ? record->data : 0;
}

// ---- rows and columns

int CListCtrlEx::InsertItem(int row, LPCSTR text)
{
    // The list view may place the row elsewhere than asked, for instance at the end when `row` is
    // past it, so the record goes to the returned index.
    const int index = CListCtrl::InsertItem(row, text);
    if (index >= 0)
        SetItemData(index, 0);
    return index;
}

int CListCtrlEx::InsertItem(int row, LPCSTR text, int image)
{
    const int index = CListCtrl::InsertItem(row, text, image);
    if (index >= 0)
        SetItemData(index, 0);
    return index;
}

int CListCtrlEx::InsertItem(const LVITEMA* item)
{
    if (!item)
        return -1;
    LVITEMA copy = *item;
    // The caller's lParam is user data and must not reach the list view, where a record address is
    // expected. It goes into the record below, which is why the original mask is tested there.
    copy.mask &= ~LVIF_PARAM;
    const int index = CListCtrl::InsertItem(&copy);
    if (index >= 0)
        SetItemData(index, (item->mask & LVIF_PARAM) ? (DWORD)item->lParam : 0);
    return index;
}

// Column 0 inserts a new row, even if `row` exists already, and returns its index. Any other
// column sets the text in an existing row and returns `row`, or -1 on failure. An image of -1
// means that none is passed.
int CListCtrlEx::InsertOrSetItem(int row, int column, LPCSTR text, int image)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = (LPSTR)text;
    if (image != -1) {
        item.mask |= LVIF_IMAGE;
        item.iImage = image;
    }
    if (column == 0)
        return InsertItem(&item);
    return ::SendMessageA(m_hWnd, LVM_SETITEMA, 0, (LPARAM)&item) ? row : -1;
}

BOOL CListCtrlEx::DeleteItem(int row)
{
    if (!m_hWnd || !RowValid(row))
        return FALSE;
    // The record leaves itemRecords before the list view drops the row, so messages sent during
    // the base call find no record instead of a freed one. If the row is being edited, clearing
    // editRecord and editRow leaves EndEdit no row to write to.
    ItemData* record = RowRecord(row);
    if (record) {
        itemRecords.erase(std::find(itemRecords.begin(), itemRecords.end(), record));
        if (record == editRecord) {
            editRecord = NULL;
            editRow = -1;
        }
        delete record;
    }
    return CListCtrl::DeleteItem(row);
}

BOOL CListCtrlEx::DeleteAllItems()
{
    if (!m_hWnd)
        return FALSE;
    for (ItemData* record : itemRecords)
        delete record;
    // With the vector empty, RowRecord returns NULL for rows that the list view still holds until
    // the base call below removes them.
    itemRecords.clear();
    editRecord = NULL;
    editRow = -1;
    return CListCtrl::DeleteAllItems();
}

void CListCtrlEx::DeleteSelectedItems()
{
    // Searches from the top each time because a deletion shifts the rows below it: with rows 1 and
    // 3 selected, the second one found is row 2. The break keeps a refused deletion from repeating
    // forever.
    for (int row; (row = GetNextItem(-1, LVNI_SELECTED)) >= 0;) {
        if (!DeleteItem(row))
            break;
    }
}

BOOL CListCtrlEx::DeleteAllColumns()
{
    // Deletes column 0 until that fails, so no index has to follow the shift. The count afterwards
    // tells whether it failed because no column was left.
    while (DeleteColumn(0)) {
    }
    return GetColumnCount() == 0;
}

BOOL CListCtrlEx::Reset()
{
    // Rows go first; if they cannot be deleted, the columns stay.
    return DeleteAllItems() && DeleteAllColumns();
}

void CListCtrlEx::DeleteColumnRecord(int column)
{
    for (size_t i = 0; i < columnRecords.size(); ++i) {
        if (columnRecords[i]->column == column) {
            delete columnRecords[i];
            columnRecords.erase(columnRecords.begin() + (long)i);
            return;
        }
    }
}

void CListCtrlEx::SelectItem(int row, BOOL select)
{
    // To the list view, row -1 means all rows, so any negative row changes the whole list.
    // EditCell clears the selection this way.
    SetItemState(row < 0 ? -1 : row, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

int CListCtrlEx::GetColumnCount() const
{
    if (!m_hWnd)
        return 0;
    if (HWND header = GetHeaderWnd())
        return (int)::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0);
    // Without a header window the columns are counted by asking for one after another until a
    // request fails.
    int count = 0;
    LVCOLUMNA col = {};
    col.mask = LVCF_FMT;
    while (::SendMessageA(m_hWnd, LVM_GETCOLUMNA, (WPARAM)count, (LPARAM)&col))
        ++count;
    return count;
}

int CListCtrlEx::FindItem(LVFINDINFOA* find, int start) const
{
    if (!find)
        return -1;
    // Callers search for their own user data, but the list view's lParam holds record addresses,
    // so the rows are compared here. The search begins after `start` (-1 for the first row), does
    // not wrap round, and ignores the other flags.
    if (find->flags & LVFI_PARAM) {
        const int count = GetItemCount();
        for (int row = start + 1; row < count; ++row) {
            const ItemData* record = RowRecord(row);
            if (record && (LPARAM)record->data == find->lParam)
                return row;
        }
        return -1;
    }
    return CListCtrl::FindItem(find, start);
}

void CListCtrlEx::SetRowHeight(int height)
{
    rowHeight = height;
    RemeasureRows();
}

void CListCtrlEx::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    // A height below 1 leaves the value the system put in.
    if (rowHeight >= 1)
        mis->itemHeight = (UINT)rowHeight;
}

// ---- editing

BOOL CListCtrlEx::EnsureSubItemVisible(int row, int column, CRect* rect)
{
    const BOOL visible = EnsureVisible(row, FALSE);
    CRect cell, client;
    GetSubItemRect(row, column, LVIR_LABEL, &cell);
    GetClientRect(&client);
    // A cell from 250 to 350 in a client area 300 wide scrolls by 350 - 300 = 50 and ends at the
    // right edge. One wider than the client area scrolls by its left position instead, so that its
    // beginning shows.
    if (cell.right > client.Width())
        Scroll(CSize(cell.Width() > client.Width() ? cell.left : cell.right - client.Width(), 0));
    if (cell.left < 0)
        Scroll(CSize(cell.left, 0));
    if (rect) {
        // Measured again because scrolling has moved the cell. The right edge stops 4 pixels short
        // of the client area, at 296 for a width of 300, so the editor stays inside.
        GetSubItemRect(row, column, LVIR_LABEL, rect);
        if (rect->right > client.Width() - 4)
            rect->right = client.Width() - 4;
    }
    return visible;
}

BOOL CListCtrlEx::EditCell(int row, int column)
{
    // Taken before EndEdit, which may run a callback or sort. Afterwards only its address is
    // looked up; a row without a record keeps the index it was given.
    ItemData* record = RowRecord(row);
    EndEdit(TRUE);
    if (record) {
        // Ending the previous edit may have sorted the rows again.
        const int moved = FindRecordRow(record);
        if (moved >= 0)
            row = moved;
    }
    if (!RowValid(row) || !ColumnValid(column))
        return FALSE;
    if (IsColumnReadOnly(column) || IsRowReadOnly(row) || IsCellReadOnly(row, column))
        return FALSE;

    CRect rect;
    EnsureSubItemVisible(row, column, &rect);

    // The most specific editor wins: cell, then row, then column, then the list-wide one.
    EditorInfo* source = &defaultEditor;
    BOOL readOnly = FALSE;
    // Fetched again because the end callback of the previous edit may have deleted the earlier
    // record or made a new one.
    record = RowRecord(row);
    EditorInfo* levels[3] = {NULL, NULL, NULL};
    if (ColumnInfo* col = ColumnRecord(column))
        levels[0] = &col->edit;
    if (record) {
        levels[1] = &record->edit;
        if (CellInfo* cell = record->FindCell(column))
            levels[2] = &cell->edit;
    }
    // Goes from column to row to cell, so a more specific editor replaces an earlier choice, while
    // read-only flags add up. With editors on both the column and the cell the cell's is taken;
    // with none the default stays.
    for (EditorInfo* level : levels) {
        if (!level)
            continue;
        readOnly = readOnly || level->readOnly;
        if (!readOnly && level->HasEditor())
            source = level;
    }
    activeEditor = NULL;
    if (readOnly || !source->HasEditor() || source->readOnly)
        return FALSE;

    // activeEditor will point at this copy, so an open edit does not depend on the row or cell
    // record it came from, which may be deleted meanwhile. navRow and navColumn let Tab continue
    // from this cell.
    chosenEditor = *source;
    editRow = navRow = row;
    editColumn = navColumn = column;
    editRecord = record;
    CString text = CListCtrl::GetItemText(row, column);
    if (chosenEditor.beginEdit) {
        chosenEditor.beginEdit(&chosenEditor.editor, row, column, text, record ? record->data : 0, this, TRUE);
        source->editor = chosenEditor.editor;  // the callback may have made or replaced the editor
    }
    CWnd* editor = chosenEditor.editor;
    // The begin callback may leave no editor window, for example to refuse the edit. activeEditor
    // is still NULL then, so no edit counts as open.
    if (!editor || !editor->m_hWnd)
        return FALSE;
    activeEditor = &chosenEditor;

    SelectItem(-1, FALSE);
    // Without a begin callback the list fills the editor itself; EndEdit likewise reads the text
    // back itself when there is no end callback.
    if (!chosenEditor.beginEdit)
        editor->SetWindowText(text);
    ::SetWindowLongA(editor->m_hWnd, GWL_STYLE, (LONG)((editor->GetStyle() & ~WS_POPUP) | WS_CHILD));
    // The style was switched from popup to child first, as Windows requires before a top-level
    // window gets a parent. The cell's rectangle is in the list's client coordinates, so the
    // editor must be the list's child to land on the cell.
    if (::GetParent(editor->m_hWnd) != m_hWnd)
        ::SetParent(editor->m_hWnd, m_hWnd);
    editor->SetWindowPos(&wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
    editor->ShowWindow(SW_SHOW);
    editor->SetFocus();
    // Registered last, so the hook sees none of the messages caused by showing and focusing the
    // editor.
    msgHook.Register(editor->m_hWnd, m_hWnd, NULL);
    return TRUE;
}

// Closes the open edit, if there is one. The end callback's answer replaces `commit`, which
// despite its BOOL type has three meanings: 0 drops the text, -1 stores it and sorts the column
// again, and any other value just stores it.
void CListCtrlEx::EndEdit(BOOL commit)
{
    ::EnterCriticalSection(&lock);
    // Unhooked before the editor is hidden, so the hook does not react to messages caused by
    // hiding it. The result also tells whether an edit was still running.
    const BOOL registered = msgHook.Unregister();
    if (!registered || !activeEditor || !activeEditor->editor) {
        if (!registered)
            activeEditor = NULL;  // the editor window went away: no edit is left
        ::LeaveCriticalSection(&lock);
        return;
    }
    CWnd* editor = activeEditor->editor;
    if (editor->m_hWnd)
        editor->ShowWindow(SW_HIDE);

    // The row is found by its record: rows inserted, deleted or sorted during the edit do not move
    // the text into another row, and a deleted row takes nothing.
    const int row = editRecord ? FindRecordRow(editRecord) : (RowValid(editRow) ? editRow : -1);
    CString text;
    DWORD data = 0;
    if (row >= 0) {
        // Refreshed so that the end callback gets the row's present index, not the one from the
        // start of the edit.
        editRow = row;
        text = CListCtrl::GetItemText(row, editColumn);
        data = GetItemData(row);
    } else {
        // The row is gone. The end callback still runs and can put its editor away, but it gets
        // empty text and commit 0, and its answer changes nothing.
        commit = 0;
    }
    if (activeEditor->endEdit)
        commit = activeEditor->endEdit(&activeEditor->editor, editRow, editColumn, text, data, this, commit);
    else if (editor->m_hWnd)
        editor->GetWindowText(text);
    if (row >= 0) {
        if (commit)
            CListCtrl::SetItemText(row, editColumn, text);
        RedrawItems(row, row);
        // Must follow SetItemText, as the sort reads the texts from the list. FALSE keeps the
        // column's present direction.
        if (commit == -1)
            SortByColumn(editColumn, FALSE);
    }
    activeEditor = NULL;
    ::LeaveCriticalSection(&lock);
}

// Walks up through the parents because the focus may be in a child of the editor, such as the edit
// field inside a combo box.
BOOL CListCtrlEx::IsEditorWindow(HWND hWnd) const
{
    HWND editor = msgHook.GetEditor();
    for (HWND h = hWnd; h && editor; h = ::GetParent(h)) {
        if (h == editor)
            return TRUE;
    }
    return FALSE;
}

LRESULT CListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // wParam says whether to keep the text. The message still goes on to the base class
    // afterwards.
    if (message == WM_ENDCELLEDIT)
        EndEdit((BOOL)wParam);
    return CListCtrl::WindowProc(message, wParam, lParam);
}

BOOL CListCtrlEx::OnDoubleClick(NMHDR* header, LRESULT* result)
{
    // A double click that opens no editor returns FALSE, which lets the parent window handle the
    // notification too. EditCell closes the previous edit in either case.
    const NMITEMACTIVATE* activate = (const NMITEMACTIVATE*)header;
    *result = EditCell(activate->iItem, activate->iSubItem);
    return (BOOL)*result;
}

// ---- keyboard

BOOL CListCtrlEx::PreTranslateMessage(MSG* msg)
{
    // The accelerators go to the parent, and only while the list itself has the focus, so they do
    // not take keys typed into a cell editor.
    if (accelerators && ::GetParent(m_hWnd) && ::GetFocus() == m_hWnd) {
        if (::TranslateAcceleratorA(::GetParent(m_hWnd), accelerators, msg))
            return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        // Ctrl+Tab is left alone and passes on to the base class.
        if (msg->wParam == VK_TAB && !(::GetKeyState(VK_CONTROL) & 0x8000)) {
            if (activeEditor && IsEditorWindow(msg->hwnd)) {
                // Navigate once the editor's own handling is over: the key comes back here for the list.
                PostMessage(msg->message, msg->wParam, msg->lParam);
                return TRUE;
            }
            return TabStep((::GetKeyState(VK_SHIFT) & 0x8000) != 0);
        }
        // Enter and Escape in the editor end the edit here too: keys typed by the user are posted and
        // never pass the message hook, which sees sent messages only.
        if ((msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) && activeEditor && IsEditorWindow(msg->hwnd)) {
            // An open drop-down list takes the key itself (choose / close).
            HWND editor = msgHook.GetEditor();
            if (msgHook.IsDroppedDown() || ::SendMessageA(editor, CB_GETDROPPEDSTATE, 0, 0)
                || ::SendMessageA(editor, DTM_GETMONTHCAL, 0, 0))
                return CListCtrl::PreTranslateMessage(msg);
            // Enter asks to keep the text and Escape to drop it; an end callback may still decide
            // otherwise.
            EndEdit(msg->wParam == VK_RETURN);
            return TRUE;
        }
        // Delete in the editor deletes text, not rows.
        if (msg->wParam == VK_DELETE && deleteKeyEnabled && msg->hwnd == m_hWnd) {
            DeleteSelectedItems();
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(msg);
}

// Moves in reading order to the next cell that can be edited and opens it. EditCell returns FALSE
// for cells that are read-only or have no editor, and the loop then steps on. TRUE means the key
// was used up.
BOOL CListCtrlEx::TabStep(BOOL backwards)
{
    int rows = GetItemCount();
    int cols = GetColumnCount();
    if (!backwards && rows == 0 && OnAppendRow()) {
        rows = GetItemCount();
        navColumn = 0;
    }
    if (rows == 0 || cols == 0)
        return FALSE;
    int r = navRow, c = navColumn;
    bool first = true;
    for (;;) {
        // Without a valid last cell the walk begins at the first cell, or at the last one when
        // going backwards. Only the first pass may do this; later, a position outside the grid
        // ends the walk instead of wrapping round.
        if (first && (r < 0 || c < 0 || r >= rows || c >= cols)) {
            r = backwards ? rows - 1 : 0;
            c = backwards ? cols - 1 : 0;
        } else {
            // With 4 columns, a step forward from row 1, column 3 gives column 4, which becomes
            // row 2, column 0. A step back from there gives column -1, which becomes row 1, column
            // 3 again.
            c += backwards ? -1 : 1;
            if (c >= cols) {
                ++r;
                c = 0;
            } else if (c < 0) {
                --r;
                c = cols - 1;
            }
        }
        first = false;
        // The open edit is finished before a row is added, and both counts are read again since
        // OnAppendRow may change them. `r` equals the old row count, which is the index of a row
        // added at the end. If none is added, the key is still used up.
        if (appendOnTab && !backwards && r >= rows) {
            EndEdit(TRUE);
            if (!OnAppendRow())
                return TRUE;
            rows = GetItemCount();
            cols = GetColumnCount();
            c = 0;
        }
        // Stored before the range check on purpose: walking off the list leaves a position outside
        // it, so a later Tab starts from a corner again.
        navRow = r;
        navColumn = c;
        if (r < 0 || r >= rows || cols == 0)
            return FALSE;  // out of the list: the dialog moves the focus on
        if (EditCell(r, c))
            return TRUE;
    }
}

// ---- colours

BOOL CListCtrlEx::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    NMLVCUSTOMDRAW* draw = (NMLVCUSTOMDRAW*)header;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    // CDRF_NOTIFYITEMDRAW and CDRF_NOTIFYSUBITEMDRAW are the same value, so one answer asks for
    // the item stage here and for the sub-item stage after it.
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = (int)draw->nmcd.dwItemSpec;
        const int column = draw->iSubItem;
        // With highlighting on, a selected cell gets the highlight colours, whatever its records
        // say.
        if (highlightSelected && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) {
            draw->clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
            draw->clrText = RGB(255, 255, 255);
            *result = CDRF_DODEFAULT;
            break;
        }
        COLORREF back = kUnset, text = kUnset;
        const ItemData* record = RowRecord(row);
        if (const CellInfo* cell = record ? record->FindCell(column) : NULL) {
            back = cell->backColour;
            text = cell->textColour;
        }
        // The two colours fall back as a pair. A cell with only a text colour stops the search, so
        // its background comes from the list's default and not from its row or column.
        if (back == kUnset && text == kUnset && record) {
            back = record->backColour;
            text = record->textColour;
        }
        if (back == kUnset && text == kUnset) {
            if (const ColumnInfo* col = ColumnRecord(column)) {
                back = col->backColour;
                text = col->textColour;
            }
        }
        bool set = false;
        // The defaults, unlike the levels above, are filled in for each colour separately.
        // CDRF_NEWFONT is returned once either colour has been set.
        if (back != kUnset || defaultBackColour != kUnset) {
            draw->clrTextBk = back != kUnset ? back : defaultBackColour;
            set = true;
        }
        if (text != kUnset || defaultTextColour != kUnset) {
            draw->clrText = text != kUnset ? text : defaultTextColour;
            set = true;
        }
        *result = set ? CDRF_NEWFONT : CDRF_DODEFAULT;
        break;
    }
    default:
        *result = CDRF_DODEFAULT;
        break;
    }
    // CDRF_DODEFAULT is 0, so the return value is FALSE then and the parent window can handle the
    // notification as well.
    return *result != 0;
}

// Paints an owner-drawn row in system colours only; colours from the records are applied in
// OnCustomDraw and play no part here.
void CListCtrlEx::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const int row = (int)dis->itemID;
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    // A selected row looks selected only while the list has the focus, unless LVS_SHOWSELALWAYS
    // asks for it at all times.
    const bool highlighted = (state & LVIS_SELECTED) && (::GetFocus() == m_hWnd || (GetStyle() & LVS_SHOWSELALWAYS));
    CRect rc(dis->rcItem);
    if (highlighted) {
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
        dc->FillSolidRect(&rc, ::GetSysColor(COLOR_HIGHLIGHT));
    } else {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
    }
    if (!(dis->itemAction & ODA_DRAWENTIRE))
        return;
    const int columns = GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        CRect label;
        if (!GetSubItemRect(row, c, LVIR_LABEL, &label))
            continue;
        char text[260] = "";
        GetItemText(row, c, text, sizeof text);
        dc->DrawText(text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

// ---- sorting

void CListCtrlEx::OnColumnClick(NMHDR* header, LRESULT* result)
{
    SortByColumn(((const NMLISTVIEW*)header)->iSubItem, TRUE);
    *result = 0;
}

void CListCtrlEx::SetColumnSorting(int column, int flags, int type)
{
    // Flags without a sort bit are ignored and the column's earlier settings stay.
    if (!(flags & kSortBits))
        return;
    if (ColumnInfo* record = MakeColumnRecord(column)) {
        record->sortFlags = flags;
        record->sortType = type;
    }
}

void CListCtrlEx::SetColumnSorting(int column, int flags, PFNLVCOMPARE compare)
{
    if (!(flags & kSortBits))
        return;
    if (ColumnInfo* record = MakeColumnRecord(column)) {
        record->sortFlags = flags;
        // The type can be 0 here because CompareRows prefers a comparator to the built-in
        // comparison by type.
        record->sortType = 0;
        record->compare = compare;
    }
}

BOOL CListCtrlEx::SortByColumn(int column, BOOL toggle)
{
    ColumnInfo* record = ColumnRecord(column);
    if (!record || !(record->sortFlags & kSortBits))
        return FALSE;
    if (record->sortFlags & kSortToggle) {
        // A column with only the toggle bit is given a direction first. It starts as descending,
        // so the first click flips it to ascending, while a sort without toggling uses descending.
        if (!(record->sortFlags & (kSortAscending | kSortDescending)))
            record->sortFlags |= kSortDescending;
        if (toggle)
            record->sortFlags ^= kSortAscending | kSortDescending;
    }
    HWND header = GetHeaderWnd();
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    // Takes the arrow off the previously sorted column; the new one gets its arrow after the sort.
    if (header && sortColumn >= 0 && ::SendMessageA(header, HDM_GETITEMA, (WPARAM)sortColumn, (LPARAM)&item)) {
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        ::SendMessageA(header, HDM_SETITEMA, (WPARAM)sortColumn, (LPARAM)&item);
    }
    // Must be set before SortItems, which copies this column's texts and lets CompareRows look up
    // its direction and type.
    sortColumn = column;
    SortItems(NULL, 0);
    item = HDITEMA();
    item.mask = HDI_FORMAT;
    if (header && ::SendMessageA(header, HDM_GETITEMA, (WPARAM)column, (LPARAM)&item)) {
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        item.fmt |= (record->sortFlags & kSortAscending) ? HDF_SORTUP : HDF_SORTDOWN;
        ::SendMessageA(header, HDM_SETITEMA, (WPARAM)column, (LPARAM)&item);
    }
    return TRUE;
}

BOOL CListCtrlEx::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    compareFunction = compare;
    compareData = data;
    // Remembers the edited row by its record, since its index may change; editRow is looked up
    // again after the sort.
    ItemData* edited = RowRecord(editRow);
    DebugTrace("\nBefore : %d", editRow);
    // The list view cannot be asked for texts or indexes while it sorts: take them now.
    const int count = GetItemCount();
    sortTexts.clear();
    sortTexts.reserve((size_t)count);
    for (int row = 0; row < count; ++row) {
        SortEntry entry;
        entry.record = (ItemData*)CListCtrl::GetItemData(row);
        entry.index = row;
        if (sortColumn >= 0)
            entry.text = CListCtrl::GetItemText(row, sortColumn);
        sortTexts.push_back(entry);
    }
    // The list view passes a single value to the callback, so it gets the list object, through
    // which CompareRows reaches the copied texts and the comparator. Those must stay in place
    // until this call returns.
    const BOOL sorted = CListCtrl::SortItems(CompareThunk, (DWORD_PTR)this);
    sortTexts.clear();
    compareFunction = NULL;
    compareData = 0;
    if (edited)
        editRow = FindRecordRow(edited);
    DebugTrace("\nAfter : %d", editRow);
    return sorted;
}

int CALLBACK CListCtrlEx::CompareThunk(LPARAM a, LPARAM b, LPARAM list)
{
    return ((CListCtrlEx*)list)->CompareRows(a, b);
}

int CListCtrlEx::CompareRows(LPARAM a, LPARAM b)
{
    const SortEntry* first = NULL;
    const SortEntry* second = NULL;
    // The list view hands over two lParam values, and each is matched to its copied entry by
    // address. This walks the entries on every comparison, so sorting time grows faster than the
    // row count.
    for (const SortEntry& entry : sortTexts) {
        if ((LPARAM)entry.record == a && !first)
            first = &entry;
        if ((LPARAM)entry.record == b && !second)
            second = &entry;
    }
    // Looks the record up before following it, because an entry may hold a foreign lParam; such a
    // row is passed to the comparator as 0.
    auto userData = [this](const SortEntry* entry) -> DWORD {
        if (!entry || std::find(itemRecords.begin(), itemRecords.end(), entry->record) == itemRecords.end())
            return 0;
        return entry->record->data;
    };

    int sign = 0;
    const ColumnInfo* column = sortColumn >= 0 ? ColumnRecord(sortColumn) : NULL;
    if (column && (column->sortFlags & kSortBits))
        sign = (column->sortFlags & kSortAscending) ? 1 : -1;
    // A comparator given to SortItems wins over the column's own; with neither, the built-in
    // comparison below is used.
    PFNLVCOMPARE compare = compareFunction ? compareFunction : column ? column->compare : NULL;
    if (compare) {
        // Without an owner's parameter the comparator gets the sort column as its third argument,
        // and its answer follows the direction: 5 becomes -5 in a descending column.
        const int result = compare((LPARAM)userData(first), (LPARAM)userData(second),
                                   compareData ? (LPARAM)compareData : (LPARAM)sortColumn);
        // An owner's parameter, or a column without direction: the comparator's answer as it is.
        return (compareData == 0 && sign != 0) ? result * sign : result;
    }
    // A column without direction, or a row not among the copied entries, counts as equal.
    if (sign == 0 || !first || !second)
        return 0;
    return CompareTexts(first->text, second->text, column->sortType) * sign;
}

int CListCtrlEx::CompareTexts(LPCSTR a, LPCSTR b, int type)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    switch (type) {
    case kSortNone:
        return 0;
    case kSortInteger:
        // Widened before subtracting: -2147483648 minus 2147483647 does not fit a 32-bit long and
        // would come out with the wrong sign.
        return Sign((long long)atol(a) - (long long)atol(b));
    case kSortReal: {
        const double d = atof(a) - atof(b);
        if (d >= (double)INT_MAX)
            return INT_MAX;
        if (d <= (double)INT_MIN)
            return INT_MIN;
        return (int)d;
    }
    case kSortNumberOrText:
    case kSortNumberOrTextNoCase: {
        const long x = atol(a), y = atol(b);
        // Two plain numbers compare by value, so 9 comes before 10, where text order would put
        // "10" first. Zero is left to the text comparison, which agrees with the numeric order:
        // "-" sorts before "0", and "0" before the digits 1 to 9.
        if (x != 0 && y != 0 && x != y && IsExactNumber(a, x) && IsExactNumber(b, y))
            return x < y ? -1 : 1;
        if (type == kSortNumberOrTextNoCase)
            return _mbsicmp((const unsigned char*)a, (const unsigned char*)b);
        return _mbscmp((const unsigned char*)a, (const unsigned char*)b);
    }
    case kSortTextNoCase:
        return _mbsicmp((const unsigned char*)a, (const unsigned char*)b);
    case kSortDate: {
        const double x = DateOf(a), y = DateOf(b);
        return x == y ? 0 : x < y ? -1 : 1;
    }
    case kSortText:
    default:
        return _mbscmp((const unsigned char*)a, (const unsigned char*)b);
    }
}
