// The editable orange list on a real owner-drawn list view: clicks open the edit field over the cell
// (only when editing is on), the text goes back when the field loses the focus, row drawing and height.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/skin/editlisttest.h"
#include "skinui/orangelistctrl.h"

using namespace editlist;

namespace {

// A filled list of three rows and three columns, plus a plain edit below it that only serves to
// take the focus away and so end an edit.
class OrangeListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.Open(380, 300));
        m_list.reset(new COrangeListCtrl);
        ASSERT_TRUE(m_list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED,
                                   CRect(5, 5, 375, 250), &m_parent, 410));
        // Three columns of 110 take 330 of the 370 pixels, so cells can be clicked without
        // scrolling sideways.
        for (int c = 0; c < 3; ++c)
            L().InsertColumn(c, c == 0 ? "名称" : c == 1 ? "数值" : "单位", LVCFMT_LEFT, 110);
        const char* rows[3][3] = {{"电压", "3.31", "V"}, {"电流", "12.5", "A"}, {"温度", "25", "℃"}};
        for (int r = 0; r < 3; ++r) {
            // The row must exist before the texts of columns 1 and 2 can be set; its own text is
            // column 0.
            L().InsertItem(r, rows[r][0]);
            L().SetItemText(r, 1, rows[r][1]);
            L().SetItemText(r, 2, rows[r][2]);
        }
        ASSERT_TRUE(m_other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 260, 200, 285), &m_parent, 411));
        PumpPending();
    }
    void TearDown() override
    {
        // Deleted while the parent still exists, so the list's window is not destroyed before its
        // object. The window of m_other goes with the parent.
        m_list.reset();
        m_parent.DestroyWindow();
        PumpPending();
    }
    COrangeListCtrl& L() { return *m_list; }
    std::string Text(int row, int column) { return (LPCSTR)L().GetItemText(row, column); }
    CRect Cell(int row, int column)
    {
        CRect r;
        // LVIR_LABEL matters for column 0, where LVIR_BOUNDS would give the whole row instead of
        // the one cell.
        L().GetSubItemRect(row, column, LVIR_LABEL, &r);
        return r;
    }

    CNotifyParent m_parent;
    std::unique_ptr<COrangeListCtrl> m_list;
    CEdit m_other;
};

TEST_F(OrangeListCtrlTest, ClickWithEditingOffDoesNothing)
{
    EXPECT_FALSE(L().IsEditable());
    Click(L().m_hWnd, Centre(Cell(1, 2)));
    // With editing off the click does not even select the row.
    EXPECT_EQ(-1, L().GetNextItem(-1, LVNI_SELECTED));
    // No editor window exists until a cell is first opened.
    EXPECT_EQ((HWND)NULL, L().GetEditor().m_hWnd);
    EXPECT_EQ(-1, L().GetEditItem());
}

TEST_F(OrangeListCtrlTest, ClickOpensTheEditorOverTheCellAndFocusLossWritesBack)
{
    L().SetEditable(TRUE);
    Click(L().m_hWnd, Centre(Cell(1, 2)));
    COrangeEdit& editor = L().GetEditor();
    ASSERT_NE((HWND)NULL, editor.m_hWnd);
    EXPECT_EQ((int)COrangeListCtrl::kEditorId, editor.GetDlgCtrlID());
    EXPECT_TRUE(editor.IsWindowVisible());
    EXPECT_EQ(editor.m_hWnd, ::GetFocus());
    EXPECT_EQ(1, L().GetEditItem());
    EXPECT_EQ(2, L().GetEditSubItem());
    CRect at;
    editor.GetWindowRect(&at);
    // The window rectangle is in screen coordinates and Cell gives the list's client coordinates,
    // so one is converted before comparing.
    L().ScreenToClient(&at);
    EXPECT_EQ(Cell(1, 2), at);
    CString text;
    editor.GetWindowText(text);
    EXPECT_STREQ("A", text);
    EXPECT_EQ(1, L().GetNextItem(-1, LVNI_SELECTED));  // the base click selected the row

    editor.SetWindowText("mA");
    // Moving the focus is what ends the edit: the text goes to the remembered cell, the editor is
    // hidden but kept, and the edit item returns to -1.
    m_other.SetFocus();
    EXPECT_EQ("mA", Text(1, 2));
    EXPECT_FALSE(editor.IsWindowVisible());
    EXPECT_EQ(-1, L().GetEditItem());

    // A click into another cell while editing: the first cell gets its text, the second opens.
    Click(L().m_hWnd, Centre(Cell(0, 1)));
    editor.SetWindowText("3.40");
    // The old text has to be written before the new cell is remembered; in the other order "3.40"
    // would land in row 2, column 0.
    Click(L().m_hWnd, Centre(Cell(2, 0)));
    EXPECT_EQ("3.40", Text(0, 1));
    EXPECT_EQ(2, L().GetEditItem());
    EXPECT_EQ(0, L().GetEditSubItem());
    m_other.SetFocus();
    // Opened and left without typing, so the cell keeps its text.
    EXPECT_EQ("温度", Text(2, 0));
}

TEST_F(OrangeListCtrlTest, ClickBelowTheLastRowOpensNothing)
{
    L().SetEditable(TRUE);
    const CRect last = Cell(2, 1);
    Click(L().m_hWnd, CPoint(last.left + 5, last.bottom + 40));
    // Either state is accepted: an editor never created or one that is hidden. The null test comes
    // first, so visibility is asked only of a real window.
    EXPECT_TRUE(L().GetEditor().m_hWnd == NULL || !L().GetEditor().IsWindowVisible());
    EXPECT_EQ(-1, L().GetEditItem());
}

TEST_F(OrangeListCtrlTest, LostFocusMessageWithoutAnEditWritesNothing)
{
    L().SetEditable(TRUE);
    Click(L().m_hWnd, Centre(Cell(0, 0)));
    // A complete edit comes first, so that the editor window exists for the stray message below.
    L().GetEditor().SetWindowText("残留");
    m_other.SetFocus();
    EXPECT_EQ("残留", Text(0, 0));
    // A stray message after the edit ended, and after rows went away.
    L().GetEditor().SetWindowText("再次");
    // No cell is being edited now, so the message must find the edit item at -1 and leave the rows
    // alone. SendMessage returns after handling, so the texts can be read at once.
    L().SendMessage(WM_EDIT_LOSTFOCUS, 0, 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_NE("再次", Text(r, 0)) << r;
    Click(L().m_hWnd, Centre(Cell(2, 1)));
    // The edit of row 2 is still open when its row disappears. The focus loss that follows must
    // not write to it or bring a row back.
    L().DeleteAllItems();
    m_other.SetFocus();
    EXPECT_EQ(0, L().GetItemCount());
}

TEST_F(OrangeListCtrlTest, RowHeight)
{
    CRect before;
    L().GetItemRect(0, &before, LVIR_BOUNDS);
    // Zero means no change, so the height stays as measured before.
    L().SetRowHeight(0);
    CRect same;
    L().GetItemRect(0, &same, LVIR_BOUNDS);
    EXPECT_EQ(before.Height(), same.Height());
    L().SetRowHeight(28);
    CRect tall;
    L().GetItemRect(0, &tall, LVIR_BOUNDS);
    // Rows inserted before the call take the new height as well.
    EXPECT_EQ(28, tall.Height());
    EXPECT_EQ(28, L().GetRowHeight());
}

TEST_F(OrangeListCtrlTest, RowsAreDrawnInWindowOrHighlightColours)
{
    // Selected directly, since a click selects nothing while editing is off.
    L().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    L().SetFocus();
    // RDW_UPDATENOW paints before the pixels are read from the window.
    L().RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    const CRect plain = Cell(0, 2), chosen = Cell(1, 2);
    // Read 4 pixels from the right and 2 from the top of the last column, where the short
    // left-aligned text does not reach and the row's background shows.
    EXPECT_TRUE(Near(ClientPixel(L().m_hWnd, plain.right - 4, plain.top + 2), ::GetSysColor(COLOR_WINDOW), 4));
    EXPECT_TRUE(Near(ClientPixel(L().m_hWnd, chosen.right - 4, chosen.top + 2), ::GetSysColor(COLOR_HIGHLIGHT), 4))
        << Hex(ClientPixel(L().m_hWnd, chosen.right - 4, chosen.top + 2));
}

}  // namespace
