// The editable report list on real list views: row records and user data, read-only rules, which editor
// opens, in-place edit / combo / date editing with commit and cancel (keys, focus, clicks, drop-downs),
// callbacks, Tab navigation, the Delete key, sorting by header clicks and by types, colours by custom
// draw, what the parent is told, and the message hook's registrations.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/skin/editlisttest.h"
#include "pelloran/controls/listctrlex.h"

using namespace editlist;

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0);
// All bits set, so the high byte is not zero and no RGB() value can equal it. The colour tests
// pass it as the half of a colour pair that is not to be set.
const COLORREF kNone = (COLORREF)-1;

// A list that can add a row when Tab runs past its end.
class CAppendingList : public CListCtrlEx {
public:
    // Counts the rows really added; a refused call leaves it as it is, so a test can tell "not
    // asked or refused" from "added".
    int appended = 0;
    BOOL allowAppend = TRUE;

protected:
    // Puts the new row at the end, with text in its first column and empty texts in the other two.
    // The return value tells the list whether there is a row to move the edit to; the refusal
    // comes before the count and the insert, so it changes nothing.
    BOOL OnAppendRow() override
    {
        if (!allowAppend)
            return FALSE;
        ++appended;
        const int row = InsertItem(GetItemCount(), "新");
        SetItemText(row, 1, "");
        SetItemText(row, 2, "");
        return TRUE;
    }
};

// Gives each test a new list of three columns and four rows on a parent that records the
// notifications it gets. The editors are created as children of that parent, not of the list;
// opening an edit moves them into the list. Combo and date picker are made only by the tests that
// need them.
class ListCtrlExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.Open(380, 300));
        m_list.reset(new CAppendingList);
        // The control ID 400 is repeated by the custom draw test, which builds a notification for
        // this list by hand.
        ASSERT_TRUE(m_list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(5, 5, 375, 250), &m_parent, 400));
        const char* titles[] = {"名称", "数值", "日期"};
        for (int c = 0; c < 3; ++c)
            L().InsertColumn(c, titles[c], LVCFMT_LEFT, 110);
        // The numbers are chosen so that text and number order differ: by value they run -5, 9,
        // 10, 100, as text -5, 10, 100, 9. A sort that used the wrong comparison would show at
        // once.
        const char* rows[4][3] = {{"电压", "10", "2024-03-01"},
                                  {"电流", "9", "2023-12-31"},
                                  {"温度", "100", "2024-01-15"},
                                  {"SOC", "-5", "2022-06-30"}};
        for (int r = 0; r < 4; ++r) {
            ASSERT_EQ(r, L().InsertItem(r, rows[r][0]));
            L().SetItemText(r, 1, rows[r][1]);
            L().SetItemText(r, 2, rows[r][2]);
        }
        // Created hidden and only 10 by 10 pixels: opening an edit has to show, place and size it,
        // so a visible editor over a cell is the list's doing.
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), &m_parent, 500));
        // A visible control outside the list, there to take the focus away from an open editor.
        ASSERT_TRUE(m_other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(5, 260, 200, 285), &m_parent, 501));
        PumpPending();
    }
    // The list goes first, while the parent and the editors still exist. Destroying the combo and
    // the picker is harmless in tests that did not make them, since CWnd::DestroyWindow returns at
    // once without a window.
    void TearDown() override
    {
        m_list.reset();
        m_combo.DestroyWindow();
        m_date.DestroyWindow();
        m_parent.DestroyWindow();
        PumpPending();
    }
    CAppendingList& L() { return *m_list; }
    // Returns a std::string so that the comparisons with literals in EXPECT_EQ compare characters,
    // not pointers.
    std::string Text(int row, int column) { return (LPCSTR)L().GetItemText(row, column); }
    CRect Cell(int row, int column)
    {
        CRect r;
        // LVIR_LABEL matters for column 0: with LVIR_BOUNDS the list view would return the
        // rectangle of the whole row there.
        L().GetSubItemRect(row, column, LVIR_LABEL, &r);
        return r;
    }
    // Takes the editor's outer rectangle, border included, from screen into list client
    // coordinates, the ones Cell() uses, so the two can be compared directly.
    CRect EditorRectInList(CWnd& editor)
    {
        CRect r;
        editor.GetWindowRect(&r);
        L().ScreenToClient(&r);
        return r;
    }
    void MakeCombo()
    {
        // For a drop-down combo the height of 120 includes the opened list. With CBS_DROPDOWNLIST
        // its text can only be one of the entries added below, so selecting index 1 makes the text
        // "告警".
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 100, 120), &m_parent, 502));
        for (const char* s : {"正常", "告警", "故障"})
            m_combo.AddString(s);
    }
    void MakeDate()
    {
        ASSERT_TRUE(m_date.Create(WS_CHILD | DTS_SHORTDATEFORMAT, CRect(0, 0, 100, 22), &m_parent, 503));
        // The same layout as the date texts in column 2, so that the picker shows a date the way
        // the cell does.
        m_date.SetFormat("yyyy-MM-dd");
    }

    CNotifyParent m_parent;
    std::unique_ptr<CAppendingList> m_list;
    CEdit m_edit;
    CEdit m_other;
    CComboBox m_combo;
    CDateTimeCtrl m_date;
};

TEST_F(ListCtrlExTest, CreatedListIsAReportWithGridAndFullRowSelection)
{
    EXPECT_EQ((DWORD)LVS_REPORT, L().GetStyle() & LVS_TYPEMASK);
    // Compared as a whole, not bit by bit, so an extra extended style would fail here too.
    EXPECT_EQ((DWORD)(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), L().GetExtendedStyle());
    EXPECT_EQ(3, L().GetColumnCount());
}

TEST_F(ListCtrlExTest, AttachedListBecomesReportWithFullRowSelectionOnly)
{
    // Starts with what the list has to change: icon view, check boxes and grid lines. The text
    // colour is set before subclassing because it is read at that moment.
    HWND plain = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_ICON, 0, 0, 100, 80, m_parent.m_hWnd,
                                   (HMENU)401, NULL, NULL);
    ::SendMessageA(plain, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    ::SendMessageA(plain, LVM_SETTEXTCOLOR, 0, kBlue);
    CListCtrlEx bound;
    ASSERT_TRUE(bound.SubclassWindow(plain));
    EXPECT_EQ((DWORD)LVS_REPORT, bound.GetStyle() & LVS_TYPEMASK);
    EXPECT_EQ((DWORD)LVS_EX_FULLROWSELECT, bound.GetExtendedStyle());
    // The default text colour read at attaching is what uncoloured cells get.
    NMLVCUSTOMDRAW draw = {};
    // The notification is built by hand and sent to the parent, where MFC reflects it to the list
    // that hwndFrom names. Row and column stay 0 from the initialiser, as does clrText, so blue
    // afterwards can only have been written by the list.
    draw.nmcd.hdr.hwndFrom = plain;
    draw.nmcd.hdr.idFrom = 401;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    bound.InsertColumn(0, "a", LVCFMT_LEFT, 40);
    bound.InsertItem(0, "x");
    ::SendMessageA(m_parent.m_hWnd, WM_NOTIFY, 401, (LPARAM)&draw);
    EXPECT_EQ(kBlue, draw.clrText);
}

TEST_F(ListCtrlExTest, RowsKeepRecordsWithUserData)
{
    EXPECT_EQ(0u, L().GetItemData(2));
    // User data lives in the row's record, which the list view holds as its item value; the
    // override has to go through that record both ways. Calls qualified with CListCtrl:: pass the
    // override by and show the raw value.
    EXPECT_TRUE(L().SetItemData(2, 77));
    EXPECT_EQ(77u, L().GetItemData(2));
    // The list view's own value is the record, not the user data.
    EXPECT_NE((DWORD_PTR)77, L().CListCtrl::GetItemData(2));
    EXPECT_NE((DWORD_PTR)0, L().CListCtrl::GetItemData(2));

    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 1;
    item.pszText = (LPSTR)"插入";
    item.lParam = 4242;
    ASSERT_EQ(1, L().InsertItem(&item));
    EXPECT_EQ(4242u, L().GetItemData(1));
    // lParam still holds 4242, but without LVIF_PARAM in the mask it does not count, so the new
    // row's user data is 0.
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    ASSERT_EQ(0, L().InsertItem(&item));
    EXPECT_EQ(0u, L().GetItemData(0));

    // Column 0 inserts a row, any other column in this test only sets a text of the existing row.
    // Hence the first call moves the rows below down by one and the second moves nothing.
    EXPECT_EQ(2, L().InsertOrSetItem(2, 0, "行"));
    EXPECT_EQ(2, L().InsertOrSetItem(2, 1, "值"));
    EXPECT_EQ("值", Text(2, 1));

    // The caller searches by user data although the list view stores records, so the list has to
    // do this search itself. The row with 77 was 2 and went to 3, 4 and 5 with the inserts at 1, 0
    // and 2.
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = 77;
    EXPECT_EQ(5, L().FindItem(&find));  // the row that had it, moved down by three inserts
    // The search begins after the given row, so starting from 5 does not find row 5 again.
    EXPECT_EQ(-1, L().FindItem(&find, 5));
    find.flags = LVFI_STRING;
    find.psz = "温度";
    EXPECT_EQ(5, L().FindItem(&find));

    // Outside the list: nothing.
    EXPECT_FALSE(L().SetItemData(99, 1));
    EXPECT_EQ(0u, L().GetItemData(-1));
    EXPECT_FALSE(L().DeleteItem(99));
    // These two return nothing; the check is that a row or column out of range is ignored without
    // a crash and leaves no record to read back.
    L().SetCellColors(99, 0, kRed, kRed);
    L().SetCellColors(0, 9, kRed, kRed);
    EXPECT_EQ(0u, L().GetCellData(99, 0));
}

TEST_F(ListCtrlExTest, DeletingRowsAndColumns)
{
    L().SetCellData(1, 2, 5);
    EXPECT_EQ(5u, L().GetCellData(1, 2));
    EXPECT_TRUE(L().DeleteItem(0));
    EXPECT_EQ(5u, L().GetCellData(0, 2));  // the record went with its row
    EXPECT_EQ(3, L().GetItemCount());

    // The rows are now 电流, 温度, SOC. The two selected ones are not neighbours: once row 0 is gone
    // SOC is row 1, so removing by the old indices would hit the wrong row or none.
    L().SelectItem(0, TRUE);
    L().SelectItem(2, TRUE);
    L().DeleteSelectedItems();
    ASSERT_EQ(1, L().GetItemCount());
    EXPECT_EQ("温度", Text(0, 0));

    // Row -1 stands for all rows, both for selecting and for clearing. Only one row is left, so
    // row 0 is the one to look at.
    L().SelectItem(-1, TRUE);
    EXPECT_EQ(0, L().GetNextItem(-1, LVNI_SELECTED));
    L().SelectItem(-1, FALSE);
    EXPECT_EQ(-1, L().GetNextItem(-1, LVNI_SELECTED));

    // Unlike deleting all rows, this takes the columns away as well.
    EXPECT_TRUE(L().Reset());
    EXPECT_EQ(0, L().GetItemCount());
    EXPECT_EQ(0, L().GetColumnCount());
}

TEST_F(ListCtrlExTest, ReadOnlyFlagsOfCellRowAndColumn)
{
    L().SetColumnReadOnly(0);
    L().SetRowReadOnly(1);
    L().SetCellReadOnly(1, 2, FALSE);  // a record of its own, flag clear
    L().SetCellReadOnly(2, 1, TRUE);
    struct Case {
        int row, column;
        BOOL readOnly;
    } cases[] = {
        {0, 0, TRUE},   // column
        {0, 1, FALSE},  // nothing set
        {1, 1, TRUE},   // row
        {1, 2, FALSE},  // the cell's own flag beats its row
        {2, 1, TRUE},   // cell
        {2, 2, FALSE},
        {3, 0, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.readOnly, L().IsCellReadOnly(c.row, c.column)) << c.row << "," << c.column;
    // These queries report the flag of the row or column itself, whatever single cells say: row 1
    // stays read-only although its cell (1, 2) can be edited.
    EXPECT_TRUE(L().IsColumnReadOnly(0));
    EXPECT_FALSE(L().IsColumnReadOnly(1));
    EXPECT_TRUE(L().IsRowReadOnly(1));
    EXPECT_FALSE(L().IsRowReadOnly(0));
}

TEST_F(ListCtrlExTest, MostSpecificEditorOpens)
{
    // Cell (2, 1) has all four kinds of editor set and must open its own. The other cases set one
    // special editor against the default: the column's at (0, 1), the row's at (2, 0) and (2, 2).
    CEdit column, row, cell;
    for (CEdit* e : {&column, &row, &cell})
        ASSERT_TRUE(e->Create(WS_CHILD | WS_BORDER, CRect(0, 0, 10, 10), &m_parent, 510));
    L().SetDefaultEditor(&m_edit);
    L().SetColumnEditor(1, &column);
    L().SetRowEditor(2, &row);
    L().SetCellEditor(2, 1, &cell);
    struct Case {
        int row, column;
        CWnd* editor;
    } cases[] = {{0, 0, &m_edit}, {0, 1, &column}, {2, 0, &row}, {2, 1, &cell}, {2, 2, &row}};
    for (const Case& c : cases) {
        ASSERT_TRUE(L().EditCell(c.row, c.column)) << c.row << "," << c.column;
        EXPECT_TRUE(c.editor->IsWindowVisible()) << c.row << "," << c.column;
        EXPECT_EQ(c.editor->m_hWnd, ::GetFocus());
        // While open, the editor is a child of the list, so its position is in list coordinates.
        EXPECT_EQ(L().m_hWnd, ::GetParent(c.editor->m_hWnd));
        // Closes without writing, so that the texts stay as they were and the next case starts
        // with no edit open.
        L().EndEdit(FALSE);
        EXPECT_FALSE(c.editor->IsWindowVisible());
    }
    // A read-only row opens nothing, even for a cell with an editor of its own.
    L().SetRowReadOnly(2);
    EXPECT_FALSE(L().EditCell(2, 1));
    EXPECT_FALSE(cell.IsWindowVisible());
    EXPECT_FALSE(L().IsEditing());
    // No editor at all: no edit.
    CListCtrlEx bare;
    // A list of its own, because the fixture's list has a default editor by now. Row 5 does not
    // exist in it and must be refused as well.
    ASSERT_TRUE(bare.Create(WS_CHILD, CRect(0, 0, 100, 100), &m_parent, 402));
    bare.InsertColumn(0, "a", LVCFMT_LEFT, 50);
    bare.InsertItem(0, "x");
    EXPECT_FALSE(bare.EditCell(0, 0));
    EXPECT_FALSE(bare.EditCell(5, 0));
}

TEST_F(ListCtrlExTest, DoubleClickEditsOrGoesToTheParent)
{
    L().SetDefaultEditor(&m_edit);
    L().SetCellReadOnly(1, 0);
    L().SelectItem(3, TRUE);

    // A read-only cell opens no editor, so the list leaves the double click to the parent.
    DoubleClick(L().m_hWnd, Centre(Cell(1, 0)));
    EXPECT_FALSE(L().IsEditing());
    EXPECT_TRUE(m_parent.Saw(NM_DBLCLK));

    // Empties the parent's record; otherwise the NM_DBLCLK of the first double click would still
    // be found below.
    m_parent.m_notes.clear();
    DoubleClick(L().m_hWnd, Centre(Cell(2, 1)));
    ASSERT_TRUE(L().IsEditing());
    EXPECT_FALSE(m_parent.Saw(NM_DBLCLK));
    EXPECT_EQ(2, L().GetEditRow());
    EXPECT_EQ(1, L().GetEditColumn());
    EXPECT_EQ(-1, L().GetNextItem(-1, LVNI_SELECTED));  // the selection is cleared
    // Over the cell, with its text.
    const CRect cell = Cell(2, 1), editor = EditorRectInList(m_edit);
    EXPECT_EQ(cell.left, editor.left);
    EXPECT_EQ(cell.top, editor.top);
    EXPECT_EQ(cell.Height(), editor.Height());
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_STREQ("100", text);
}

TEST_F(ListCtrlExTest, EnterCommitsEscapeDiscards)
{
    L().SetDefaultEditor(&m_edit);
    struct Case {
        UINT key;
        bool posted;  // typed (posted, through the message loop) or sent by a program
        const char* expected;
    } cases[] = {
        {VK_RETURN, true, "新值"},
        {VK_ESCAPE, true, "10"},
        {VK_RETURN, false, "新值"},
        {VK_ESCAPE, false, "10"},
    };
    for (const Case& c : cases) {
        // Each round starts from "10" again, since a committed round leaves "新值" behind and the
        // next Escape case would then prove nothing.
        L().SetItemText(0, 1, "10");
        ASSERT_TRUE(L().EditCell(0, 1));
        m_edit.SetWindowText("新值");
        if (c.posted)
            PostKey(m_edit.m_hWnd, c.key);
        else
            m_edit.SendMessage(WM_KEYDOWN, c.key, 1);
        // The three checks belong together: the edit state is cleared, the editor is hidden, and
        // the cell holds the new text for Enter or the old one for Escape, by either way of
        // delivery.
        EXPECT_FALSE(L().IsEditing()) << c.key << c.posted;
        EXPECT_FALSE(m_edit.IsWindowVisible());
        EXPECT_EQ(c.expected, Text(0, 1)) << c.key << c.posted;
    }
}

TEST_F(ListCtrlExTest, LeavingTheEditorCommits)
{
    L().SetDefaultEditor(&m_edit);
    // The focus moves to another control.
    ASSERT_TRUE(L().EditCell(1, 0));
    m_edit.SetWindowText("焦点");
    // SetFocus sends WM_KILLFOCUS to the editor before it returns, so the commit can be checked
    // without pumping messages.
    m_other.SetFocus();
    EXPECT_FALSE(L().IsEditing());
    EXPECT_EQ("焦点", Text(1, 0));
    // A click on another window (no focus change).
    ASSERT_TRUE(L().EditCell(1, 0));
    m_edit.SetWindowText("点击");
    // Sent straight to the parent's window procedure, which does not move the focus. The edit can
    // therefore only end because the list notices a button message for a window other than the
    // editor.
    m_parent.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 290));
    EXPECT_FALSE(L().IsEditing());
    EXPECT_EQ("点击", Text(1, 0));
    // Clicks inside the editor do not.
    ASSERT_TRUE(L().EditCell(1, 0));
    m_edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    m_edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(L().IsEditing());
    L().EndEdit(FALSE);
}

TEST_F(ListCtrlExTest, ComboEditorStaysWhileItsListIsOpen)
{
    MakeCombo();
    L().SetColumnEditor(1, &m_combo);
    ASSERT_TRUE(L().EditCell(3, 1));
    // Selected after the edit has opened, since opening loads the cell's text into the editor.
    // Entry 1, "告警", is what the commit has to write.
    m_combo.SetCurSel(1);
    m_combo.ShowDropDown(TRUE);
    Pump();
    EXPECT_TRUE(m_combo.GetDroppedState());
    EXPECT_TRUE(L().IsEditing());
    // Clicks and the wheel elsewhere while the list is open.
    m_parent.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 290));
    // One notch of the wheel. With the drop-down open neither this nor the click before it may end
    // the edit, as the user may still be choosing.
    m_parent.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_TRUE(L().IsEditing());
    m_combo.ShowDropDown(FALSE);
    Pump();
    // Puts the focus on the combo first, so that the next call really takes it away; only that
    // departure commits the edit.
    m_combo.SetFocus();
    m_other.SetFocus();
    EXPECT_FALSE(L().IsEditing());
    EXPECT_EQ("告警", Text(3, 1));
}

// The date editor's callbacks: the cell text becomes the picker's date, the picker's date the text.
int BeginDate(CWnd** editor, int, int, CString& text, DWORD, CListCtrlEx*, BOOL)
{
    // The SYSTEMTIME fields are 16 bits wide, hence %hu. Only a text with all three numbers sets
    // the picker: "2023-12-31" gives 2023, 12, 31, while an empty cell leaves the picker's date
    // alone.
    SYSTEMTIME t = {};
    if (sscanf((LPCSTR)text, "%hu-%hu-%hu", &t.wYear, &t.wMonth, &t.wDay) == 3)
        ((CDateTimeCtrl*)*editor)->SetTime(&t);
    return 0;
}

// Replaces the text only on commit and with a valid date in the picker; otherwise the text goes
// back as it came. Returning the flag itself asks the list to write on commit and to discard on
// cancel.
int EndDate(CWnd** editor, int, int, CString& text, DWORD, CListCtrlEx*, BOOL commit)
{
    SYSTEMTIME t = {};
    if (commit && ((CDateTimeCtrl*)*editor)->GetTime(&t) == GDT_VALID)
        text.Format("%04d-%02d-%02d", t.wYear, t.wMonth, t.wDay);
    return commit;
}

TEST_F(ListCtrlExTest, DateEditorWithCallbacks)
{
    MakeDate();
    // The editor comes after its two callbacks, which then stand between cell and picker in both
    // directions.
    L().SetColumnEditor(2, BeginDate, EndDate, &m_date);
    ASSERT_TRUE(L().EditCell(1, 2));
    SYSTEMTIME t = {};
    ASSERT_EQ((DWORD)GDT_VALID, m_date.GetTime(&t));
    EXPECT_EQ(2023, t.wYear);
    EXPECT_EQ(12, t.wMonth);
    EXPECT_EQ(31, t.wDay);

    // While the calendar is open the edit stays.
    NMHDR note = {m_date.m_hWnd, 503, (UINT)DTN_DROPDOWN};
    L().SendMessage(WM_NOTIFY, 503, (LPARAM)&note);
    m_other.SetFocus();
    EXPECT_TRUE(L().IsEditing());
    note.code = DTN_CLOSEUP;
    L().SendMessage(WM_NOTIFY, 503, (LPARAM)&note);

    t.wYear = 2025;
    t.wMonth = 2;
    t.wDay = 3;
    m_date.SetTime(&t);
    // The focus is still on the other control from the step above. It has to come back first, or
    // the next SetFocus would change nothing and no commit would follow.
    m_date.SetFocus();
    m_other.SetFocus();
    EXPECT_FALSE(L().IsEditing());
    EXPECT_EQ("2025-02-03", Text(1, 2));

    // Escape: the end callback is told to discard.
    ASSERT_TRUE(L().EditCell(0, 2));
    m_date.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ("2024-03-01", Text(0, 2));
}

int g_endCalls = 0;
int EndSortAgain(CWnd**, int, int, CString& text, DWORD, CListCtrlEx*, BOOL commit)
{
    ++g_endCalls;
    text += "0";  // the callback's text is what goes in
    // -1 asks for more than a plain commit: the text is written and the list is sorted again.
    // Cancel still returns 0.
    return commit ? -1 : 0;
}

TEST_F(ListCtrlExTest, EndCallbackMinusOneWritesAndSortsAgainInTheSameDirection)
{
    // Descending is what makes this test telling: 9 becomes 90 and must land second, in 100, 90,
    // 10, -5. A new sort that fell back to ascending would give -5, 10, 90, 100.
    L().SetColumnSorting(1, kSortDescending, kSortNumberOrText);
    ASSERT_TRUE(L().SortByColumn(1, TRUE));
    // 100, 10, 9, -5
    EXPECT_EQ("温度", Text(0, 0));
    EXPECT_EQ("SOC", Text(3, 0));
    L().SetColumnEditor(1, NULL, EndSortAgain, &m_edit);
    g_endCalls = 0;
    ASSERT_TRUE(L().EditCell(2, 1));  // 电流, 9 -> 90
    m_edit.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    // One Enter must end the edit once; a second call of the callback would have appended another
    // "0".
    EXPECT_EQ(1, g_endCalls);
    const char* order[] = {"温度", "电流", "电压", "SOC"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(order[r], Text(r, 0)) << r;
    EXPECT_EQ("90", Text(1, 1));
}

TEST_F(ListCtrlExTest, HeaderClicksSortUpThenDownAndMoveTheArrow)
{
    L().SetColumnSorting(0, kSortToggle, kSortText);
    L().SetColumnSorting(1, kSortToggle, kSortNumberOrText);
    HWND header = L().GetHeaderWnd();
    // Reads the arrow bits from the header control itself, so the result is what the user sees,
    // not what the list remembers. 0 means no arrow.
    auto headerFormat = [&](int column) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        ::SendMessageA(header, HDM_GETITEMA, column, (LPARAM)&item);
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    };
    // Clicks the middle of the header item, well away from the dividers, where a press would start
    // resizing the column.
    auto clickHeader = [&](int column) {
        CRect r;
        ::SendMessageA(header, HDM_GETITEMRECT, column, (LPARAM)&r);
        Click(header, Centre(r));
    };
    clickHeader(1);
    EXPECT_EQ(1, L().GetSortColumn());
    const char* up[] = {"-5", "9", "10", "100"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(up[r], Text(r, 1)) << r;
    EXPECT_EQ(HDF_SORTUP, headerFormat(1));
    // A click that the list answers by sorting is not passed on to the parent.
    EXPECT_FALSE(m_parent.Saw(LVN_COLUMNCLICK));

    clickHeader(1);
    const char* down[] = {"100", "10", "9", "-5"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(down[r], Text(r, 1)) << r;
    EXPECT_EQ(HDF_SORTDOWN, headerFormat(1));

    // Another column starts upwards again, whatever the direction of the last one, and takes the
    // arrow with it.
    clickHeader(0);
    EXPECT_EQ(0, headerFormat(1));
    EXPECT_EQ(HDF_SORTUP, headerFormat(0));
    EXPECT_EQ("SOC", Text(0, 0));  // ASCII before GBK
    EXPECT_FALSE(m_parent.Saw(LVN_COLUMNCLICK));

    // A column without sort flags does not sort.
    EXPECT_FALSE(L().SortByColumn(2, TRUE));
    L().SetColumnSorting(2, 0x8, kSortText);  // no flag bits: ignored
    EXPECT_FALSE(L().SortByColumn(2, TRUE));
}

TEST(ListCtrlExCompare, TextsBySortType)
{
    // Several pairs fail under the wrong comparison. As text "9" follows "10" and "20" comes
    // before "3", so their signs prove a number comparison; "10:00:00" comes before "9:00:00" as
    // text, so the date pair proves that the time is parsed. "12abc" counts as 12 in an integer
    // sort.
    struct Case {
        const char* a;
        const char* b;
        int type;
        int sign;
    } cases[] = {
        {"x", "y", kSortNone, 0},
        {"12abc", "3", kSortInteger, 1},
        {"-4", "3", kSortInteger, -1},
        {"2000000000", "-2000000000", kSortInteger, 1},  // the difference does not fit 32 bits
        {"-2000000000", "2000000000", kSortInteger, -1},
        {"1e300", "0", kSortReal, 1},
        {"-1e300", "0", kSortReal, -1},
        {"1.2", "1.7", kSortReal, 0},
        {"1.2", "2.7", kSortReal, -1},
        {"abc", "ABC", kSortText, 1},
        {"abc", "ABC", kSortTextNoCase, 0},
        {"9", "10", kSortNumberOrText, -1},
        {"-9", "10", kSortNumberOrText, -1},
        {"007", "8", kSortNumberOrText, -1},  // not exact numbers: text
        {"10", "9", kSortText, -1},
        {"+9", "10", kSortNumberOrText, -1},
        {"0", "5", kSortNumberOrText, -1},
        {"Ab", "ab", kSortNumberOrTextNoCase, 0},
        {"20", "3", kSortNumberOrTextNoCase, 1},
        {"2024-01-02", "2023-12-31", kSortDate, 1},
        {"2024-01-02", "2024-01-02", kSortDate, 0},
        {"2023/5/1 10:00:00", "2023/5/1 9:00:00", kSortDate, 1},
        {"电流", "电压", 99, 0},  // any other: as text
    };
    for (const Case& c : cases) {
        int got = CListCtrlEx::CompareTexts(c.a, c.b, c.type);
        // Only the sign of the result matters, so any positive or negative value is reduced to 1
        // or -1.
        got = got < 0 ? -1 : got > 0 ? 1 : 0;
        // The table's sign is not used for the unknown type. The result is compared with that of
        // kSortText instead, so the table need not state the GBK order of the two texts; they
        // differ, so 0 cannot occur.
        if (c.type == 99)
            EXPECT_EQ(got, CListCtrlEx::CompareTexts(c.a, c.b, kSortText) < 0 ? -1 : 1);
        else
            EXPECT_EQ(c.sign, got) << c.a << " " << c.b << " type " << c.type;
    }
}

int CALLBACK ByUserData(LPARAM a, LPARAM b, LPARAM data)
{
    // With data 1 the larger value comes first, with anything else the smaller. The plain
    // difference is enough for the values 10 to 13 used here.
    return data == 1 ? (int)(b - a) : (int)(a - b);
}

TEST_F(ListCtrlExTest, OwnerComparatorsSeeUserData)
{
    // All values differ and are in neither rising nor falling order, so the first sort has to move
    // rows and its result is unambiguous.
    for (int r = 0; r < 4; ++r)
        L().SetItemData(r, (DWORD)(10 + (r * 7) % 4));  // 10, 13, 12, 11
    // A parameter of the owner's: the comparator's answer as it is.
    ASSERT_TRUE(L().SortItems(ByUserData, 1));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ((DWORD)(13 - r), L().GetItemData(r));
    // A column's comparator with its direction.
    L().SetColumnSorting(2, kSortDescending, ByUserData);
    ASSERT_TRUE(L().SortByColumn(2, TRUE));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ((DWORD)(13 - r), L().GetItemData(r));
    // The rows are in falling order at this point, so this sort has to turn them round completely;
    // the one before only had to keep them.
    L().SetColumnSorting(2, kSortAscending, ByUserData);
    ASSERT_TRUE(L().SortByColumn(2, TRUE));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ((DWORD)(10 + r), L().GetItemData(r));
}

TEST_F(ListCtrlExTest, SortingFollowsTheEditedRow)
{
    L().SetDefaultEditor(&m_edit);
    L().SetColumnSorting(1, kSortAscending, kSortInteger);
    ASSERT_TRUE(L().EditCell(2, 0));  // 温度, 100
    // By value the column becomes -5, 9, 10, 100, so the row being edited moves from 2 to 3. The
    // open edit must follow its row, or Enter would write into the row now at index 2.
    ASSERT_TRUE(L().SortByColumn(1, FALSE));
    EXPECT_EQ(3, L().GetEditRow());
    m_edit.SetWindowText("温度2");
    m_edit.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ("温度2", Text(3, 0));
}

TEST_F(ListCtrlExTest, TabMovesTheEditAndSkipsReadOnlyCells)
{
    L().SetDefaultEditor(&m_edit);
    // Lies right on the way from (0, 0), so the first Tab has to go on to (0, 2), and the second
    // wraps to (1, 0). Shift+Tab then goes back over the row end to (0, 2).
    L().SetCellReadOnly(0, 1);
    ASSERT_TRUE(L().EditCell(0, 0));
    m_edit.SetWindowText("甲");
    PostKey(m_edit.m_hWnd, VK_TAB);
    EXPECT_EQ("甲", Text(0, 0));  // committed on the way
    ASSERT_TRUE(L().IsEditing());
    EXPECT_EQ(0, L().GetEditRow());
    EXPECT_EQ(2, L().GetEditColumn());
    PostKey(m_edit.m_hWnd, VK_TAB);
    EXPECT_EQ(1, L().GetEditRow());
    EXPECT_EQ(0, L().GetEditColumn());
    {
        // The braces end the life of this object after one key, so that Shift does not affect
        // anything later.
        KeyHeld shift(VK_SHIFT);
        PostKey(m_edit.m_hWnd, VK_TAB);
    }
    EXPECT_EQ(0, L().GetEditRow());
    EXPECT_EQ(2, L().GetEditColumn());
}

TEST_F(ListCtrlExTest, TabPastTheEndsLeavesTheList)
{
    L().SetDefaultEditor(&m_edit);
    // Handed directly to PreTranslateMessage, because its return value is the point: FALSE leaves
    // the key to the dialog, TRUE means the list has used it up.
    MSG tab = {L().m_hWnd, WM_KEYDOWN, VK_TAB, 1};
    ASSERT_TRUE(L().EditCell(3, 2));
    // No editor is open when Tab arrives, yet the list goes on from the cell edited last. From (3,
    // 2), the last cell, there is no next one.
    L().EndEdit(TRUE);
    EXPECT_FALSE(L().PreTranslateMessage(&tab));  // the dialog moves the focus on
    EXPECT_FALSE(L().IsEditing());
    // appendOnTab is not set here, so running past the end must not even ask for a row.
    EXPECT_EQ(0, L().appended);

    ASSERT_TRUE(L().EditCell(0, 0));
    L().EndEdit(TRUE);
    {
        KeyHeld shift(VK_SHIFT);
        EXPECT_FALSE(L().PreTranslateMessage(&tab));
    }
    // Once outside, the next Tab starts again at the first cell.
    EXPECT_TRUE(L().PreTranslateMessage(&tab));
    EXPECT_EQ(0, L().GetEditRow());
    EXPECT_EQ(0, L().GetEditColumn());
    L().EndEdit(FALSE);
}

TEST_F(ListCtrlExTest, TabPastTheLastRowAppendsWhenAsked)
{
    L().SetDefaultEditor(&m_edit);
    L().appendOnTab = TRUE;
    ASSERT_TRUE(L().EditCell(3, 2));
    // The cell is the last one, so the list calls OnAppendRow and carries the edit on in the first
    // cell of the new row 4.
    PostKey(m_edit.m_hWnd, VK_TAB);
    EXPECT_EQ(1, L().appended);
    ASSERT_EQ(5, L().GetItemCount());
    EXPECT_TRUE(L().IsEditing());
    EXPECT_EQ(4, L().GetEditRow());
    EXPECT_EQ(0, L().GetEditColumn());
    // A list that will not add a row: the key is handled, the focus stays.
    L().allowAppend = FALSE;
    ASSERT_TRUE(L().EditCell(4, 2));
    MSG tab = {L().m_hWnd, WM_KEYDOWN, VK_TAB, 1};
    EXPECT_TRUE(L().PreTranslateMessage(&tab));
    EXPECT_FALSE(L().IsEditing());
}

TEST_F(ListCtrlExTest, DeleteKeyRemovesSelectedRowsButNotTextInTheEditor)
{
    L().SelectItem(1, TRUE);
    // Aimed at the list's own window. The same message is used before and after enabling, so only
    // the switch can make the difference.
    MSG del = {L().m_hWnd, WM_KEYDOWN, VK_DELETE, 1};
    EXPECT_FALSE(L().PreTranslateMessage(&del));  // not enabled
    EXPECT_EQ(4, L().GetItemCount());
    L().EnableDeleteKey(TRUE);
    EXPECT_TRUE(L().PreTranslateMessage(&del));
    EXPECT_EQ(3, L().GetItemCount());
    // 电流 was row 1 and is gone, which moves 温度 up into its place.
    EXPECT_EQ("温度", Text(1, 0));

    // In the editor the key deletes text.
    L().SetDefaultEditor(&m_edit);
    L().SelectItem(0, TRUE);
    ASSERT_TRUE(L().EditCell(0, 0));
    // Opening an edit may clear the selection, so the row is selected again. There must be a row
    // the key could wrongly remove, or the unchanged row count would prove nothing.
    L().SelectItem(0, TRUE);
    MSG inEditor = {m_edit.m_hWnd, WM_KEYDOWN, VK_DELETE, 1};
    EXPECT_FALSE(L().PreTranslateMessage(&inEditor));
    EXPECT_EQ(3, L().GetItemCount());
    L().EndEdit(FALSE);
}

// Starts at a value that is neither TRUE nor FALSE, so that a callback that was not called can be
// told from one told to discard.
int g_lastCommit = -2;
int EndRecord(CWnd**, int, int, CString&, DWORD, CListCtrlEx*, BOOL commit)
{
    g_lastCommit = commit;
    return commit;
}

TEST_F(ListCtrlExTest, DeletedRowDuringAnEditTakesNoText)
{
    L().SetDefaultEditor(&m_edit);
    // The row's own editor record goes with the row while its edit is open.
    L().SetRowEditor(1, NULL, EndRecord, &m_edit);
    ASSERT_TRUE(L().EditCell(1, 1));
    m_edit.SetWindowText("孤儿");
    L().DeleteItem(1);
    // Set again after the deletion, so that the value read below comes from the Enter key and not
    // from anything before it.
    g_lastCommit = -2;
    m_edit.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(0, g_lastCommit);  // told to discard
    EXPECT_FALSE(L().IsEditing());
    // None of the remaining three rows may get the text, above all not 温度, which has moved up to
    // the deleted row's index.
    for (int r = 0; r < 3; ++r)
        EXPECT_NE("孤儿", Text(r, 1)) << r;
    // A row inserted above during the edit: the text still goes to the edited row.
    ASSERT_TRUE(L().EditCell(1, 1));  // 温度
    m_edit.SetWindowText("上移");
    // Moves the edited row from 1 to 2 while the editor is open; the commit must look for the row
    // again instead of using the old index.
    L().InsertItem(0, "顶");
    m_edit.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ("温度", Text(2, 0));
    EXPECT_EQ("上移", Text(2, 1));
}

// The colours one cell is given, as the list view asks for them.
struct Drawn {
    LRESULT result;
    COLORREF back, text;
};

// Plays the list view's part for one cell: fills in the notification of the sub-item stage, where
// colours can be set per cell, and sends it to the parent, which reflects it to the list. Nothing
// is painted, so the rules can be checked without pixels.
Drawn AskColours(CNotifyParent& parent, CListCtrlEx& list, int row, int column)
{
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = list.m_hWnd;
    draw.nmcd.hdr.idFrom = (UINT_PTR)list.GetDlgCtrlID();
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.nmcd.dwItemSpec = (DWORD_PTR)row;
    draw.iSubItem = column;
    // A colour that no case expects, so a field the list forgot to fill fails the comparison.
    draw.clrText = draw.clrTextBk = RGB(1, 2, 3);
    const LRESULT r = parent.SendMessage(WM_NOTIFY, draw.nmcd.hdr.idFrom, (LPARAM)&draw);
    return {r, draw.clrTextBk, draw.clrText};
}

TEST_F(ListCtrlExTest, CellThenRowThenColumnColours)
{
    const COLORREF defBack = L().GetTextBkColor(), defText = L().GetTextColor();
    L().SetColumnColors(0, kYellow, kBlue);
    L().SetRowColors(1, kGreen, kRed);
    // This cell also has a column colour and a row colour. The text must still be the default, not
    // the row's red or the column's blue: a cell record with any colour hides the row and column
    // as a pair, not colour by colour.
    L().SetCellColors(1, 0, kBlue, kNone);  // background only
    L().SetCellColors(2, 2, kNone, kGreen);
    struct Case {
        int row, column;
        COLORREF back, text;
    } cases[] = {
        {0, 0, kYellow, kBlue},   // column
        {0, 1, defBack, defText}, // nothing: the list's defaults
        {1, 1, kGreen, kRed},     // row beats column
        {1, 0, kBlue, defText},   // the cell's one colour ends the search: default text
        {2, 2, defBack, kGreen},
    };
    for (const Case& c : cases) {
        const Drawn d = AskColours(m_parent, L(), c.row, c.column);
        // CDRF_NEWFONT makes the list view use the changed colours. It is expected even where only
        // the defaults are written, so that a cell does not keep the colours of the one drawn
        // before.
        EXPECT_EQ((LRESULT)CDRF_NEWFONT, d.result) << c.row << "," << c.column;
        EXPECT_EQ(c.back, d.back) << c.row << "," << c.column;
        EXPECT_EQ(c.text, d.text) << c.row << "," << c.column;
    }
    // Selected rows in the highlight colours when asked for.
    L().highlightSelected = TRUE;
    L().SelectItem(1, TRUE);
    const Drawn d = AskColours(m_parent, L(), 1, 1);
    EXPECT_EQ((LRESULT)CDRF_DODEFAULT, d.result);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), d.back);
    EXPECT_EQ(RGB(255, 255, 255), d.text);
    // Custom draw reaches the parent only where the list answered 0.
    m_parent.m_notes.clear();
    AskColours(m_parent, L(), 0, 0);
    EXPECT_FALSE(m_parent.Saw(NM_CUSTOMDRAW));
    // The list does nothing in this stage and answers 0, so the notification goes on to the
    // parent. The request before it was answered with CDRF_NEWFONT, which is not 0, and stopped at
    // the list.
    NMLVCUSTOMDRAW post = {};
    post.nmcd.hdr = {L().m_hWnd, 400, (UINT)NM_CUSTOMDRAW};
    post.nmcd.dwDrawStage = CDDS_POSTPAINT;
    m_parent.SendMessage(WM_NOTIFY, 400, (LPARAM)&post);
    EXPECT_TRUE(m_parent.Saw(NM_CUSTOMDRAW));
}

TEST_F(ListCtrlExTest, CellColoursArePainted)
{
    L().SetCellColors(1, 1, kRed, kNone);
    L().SetRowColors(2, kGreen, kNone);
    // Paints before the call returns, so that the pixels read below are the new ones.
    L().RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // Each sample is 6 pixels in from the right and 3 down from the top, clear of the left-aligned
    // texts and the grid lines. The green one lies in column 2, to show that a row colour reaches
    // beyond the first cell.
    const CRect red = Cell(1, 1), green = Cell(2, 2), plain = Cell(0, 1);
    EXPECT_TRUE(Near(ClientPixel(L().m_hWnd, red.right - 6, red.top + 3), kRed, 8))
        << Hex(ClientPixel(L().m_hWnd, red.right - 6, red.top + 3));
    EXPECT_TRUE(Near(ClientPixel(L().m_hWnd, green.right - 6, green.top + 3), kGreen, 8));
    EXPECT_FALSE(Near(ClientPixel(L().m_hWnd, plain.right - 6, plain.top + 3), kRed, 60));
}

TEST_F(ListCtrlExTest, RowsInsertedBehindTheListsBackAreSafe)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 0;
    item.pszText = (LPSTR)"外来";
    item.lParam = 0x12345678;  // not a record of the list
    // The qualified call passes by the override that would create a record. The list must
    // recognise that the item value is none of its records and treat the row as one without
    // settings, not use the value as a pointer.
    ASSERT_EQ(0, L().CListCtrl::InsertItem(&item));
    EXPECT_EQ(0u, L().GetItemData(0));
    EXPECT_FALSE(L().IsCellReadOnly(0, 1));
    const Drawn d = AskColours(m_parent, L(), 0, 1);
    EXPECT_EQ(L().GetTextBkColor(), d.back);
    L().SetColumnSorting(0, kSortAscending, kSortText);
    // Sorting compares the foreign row with rows that have records, so the comparison must cope
    // with both kinds, and all five rows must remain.
    EXPECT_TRUE(L().SortByColumn(0, FALSE));
    EXPECT_EQ(5, L().GetItemCount());
}

TEST_F(ListCtrlExTest, RowHeightOfAnOwnerDrawnList)
{
    CListCtrlEx drawn;
    // A fixed-height owner-drawn list asks its owner for the row height, which is how a forced
    // height can take effect.
    ASSERT_TRUE(drawn.Create(WS_CHILD | WS_VISIBLE | LVS_OWNERDRAWFIXED, CRect(5, 5, 300, 200), &m_parent, 403));
    drawn.InsertColumn(0, "甲", LVCFMT_LEFT, 100);
    drawn.InsertItem(0, "一");
    drawn.InsertItem(1, "二");
    CRect before;
    drawn.GetItemRect(0, &before, LVIR_BOUNDS);
    // 0 is not a height but means that none is forced; the rows keep the system's.
    drawn.SetRowHeight(0);
    CRect same;
    drawn.GetItemRect(0, &same, LVIR_BOUNDS);
    EXPECT_EQ(before.Height(), same.Height());
    drawn.SetRowHeight(33);
    CRect tall;
    drawn.GetItemRect(0, &tall, LVIR_BOUNDS);
    EXPECT_EQ(33, tall.Height());
    // Drawn rows: the selected one in the highlight colour while the list has the focus.
    drawn.SelectItem(1, TRUE);
    // The highlight colour is used for the selected row only while the list has the focus, so it
    // is set before painting.
    drawn.SetFocus();
    drawn.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    CRect second, first;
    drawn.GetItemRect(1, &second, LVIR_BOUNDS);
    drawn.GetItemRect(0, &first, LVIR_BOUNDS);
    EXPECT_TRUE(Near(ClientPixel(drawn.m_hWnd, second.left + 3, second.top + 3), ::GetSysColor(COLOR_HIGHLIGHT), 4));
    EXPECT_TRUE(Near(ClientPixel(drawn.m_hWnd, first.left + 3, first.top + 3), ::GetSysColor(COLOR_WINDOW), 4));
}

TEST(MsgHook, RegistrationsAndTheSharedHook)
{
    // Other hook objects may be alive already, so the counts are compared with this start value
    // instead of with fixed numbers.
    const int before = CMsgHook::GetInstanceCount();
    HWND a = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    HWND b = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    {
        CMsgHook hook;
        EXPECT_TRUE(CMsgHook::IsHookInstalled());
        EXPECT_EQ(before + 1, CMsgHook::GetInstanceCount());
        // A handle that is no window, a missing second window and an Unregister without a
        // registration are all refused, and leave the object free for the proper registration that
        // follows.
        EXPECT_FALSE(hook.Register((HWND)0x1234, b, NULL));
        EXPECT_FALSE(hook.Register(a, NULL, NULL));
        EXPECT_FALSE(hook.Unregister());
        EXPECT_TRUE(hook.Register(a, b, NULL));
        EXPECT_TRUE(hook.IsRegistered());
        // Destroyed while registered: the registration ends with it.
    }
    EXPECT_EQ(before, CMsgHook::GetInstanceCount());
    // The hook is shared by all instances and goes with the last one, so this can be checked only
    // if there were none at the start.
    if (before == 0)
        EXPECT_FALSE(CMsgHook::IsHookInstalled());
    // Messages to the former editor find no registration.
    ::SendMessageA(a, WM_KEYDOWN, VK_RETURN, 1);
    ::SendMessageA(a, WM_KILLFOCUS, 0, 0);
    {
        CMsgHook hook;
        ASSERT_TRUE(hook.Register(a, b, NULL));
        ::DestroyWindow(a);  // the editor goes: unregistered
        // The object itself is still alive here; it must have noticed the end of its window by
        // itself, since nobody called Unregister.
        EXPECT_FALSE(hook.IsRegistered());
    }
    ::DestroyWindow(b);
}

TEST_F(ListCtrlExTest, ListDestroyedWhileEditing)
{
    L().SetDefaultEditor(&m_edit);
    ASSERT_TRUE(L().EditCell(0, 0));
    // The editor is a child of the list at this moment and Windows destroys children with their
    // parent, so the list has to give it back before it goes. The reset in TearDown then finds
    // nothing left to do.
    m_list.reset();
    // The editor lives on with the parent; its keys and focus no longer reach a list.
    m_edit.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    m_other.SetFocus();
    // Reaching this point without a crash is the result; there is no list left to ask.
    SUCCEED();
}

}  // namespace
