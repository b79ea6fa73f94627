// The editable list tests, or with --show a window with both editable lists (a few rows, an editor
// open) for a look; it stays until closed, --seconds N closes it after N seconds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "pelloran/controls/listctrlex.h"
#include "skinui/orangelistctrl.h"

namespace {

// Shows two editable lists with sample rows in one window, or runs the tests. The window owns both
// lists and the two editor controls; Open fills the first list, attaches its editors, fills the
// second list and starts a cell edit last, when rows and editors are in place. Show pumps messages
// until closing the window posts WM_QUIT or a thread timer fires, and main picks between Show and
// the test run.
class CShowcase : public CWnd {
public:
    BOOL Open()
    {
        if (!CreateEx(0, NULL, "Editable lists", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN,
                      40, 40, 720, 330, NULL, NULL))
            return FALSE;
        CFont* gui = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));

        m_ex.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_SHOWSELALWAYS, CRect(10, 10, 370, 280), this, 300);
        m_ex.SetFont(gui);
        const char* titles[] = {"参数", "数值", "状态", "日期"};
        const int widths[] = {80, 70, 70, 100};
        for (int c = 0; c < 4; ++c)
            m_ex.InsertColumn(c, titles[c], LVCFMT_LEFT, widths[c]);
        const char* rows[5][4] = {{"总电压", "538.2", "正常", "2024-03-01"},
                                  {"总电流", "-12.5", "正常", "2024-03-02"},
                                  {"最高温度", "46", "告警", "2024-03-05"},
                                  {"最低单体", "2.91", "故障", "2024-02-28"},
                                  {"SOC", "87", "正常", "2024-03-07"}};
        for (int r = 0; r < 5; ++r) {
            m_ex.InsertItem(r, rows[r][0]);
            // Column 0 was filled by InsertItem, so the other texts start at 1.
            for (int c = 1; c < 4; ++c)
                m_ex.SetItemText(r, c, rows[r][c]);
        }
        m_ex.SetColumnColors(0, RGB(235, 240, 250), (COLORREF)-1);
        // Cells are given as row, then column. These calls come before the sort, while row numbers
        // still match the array: row 2 is the 告警 row and row 3 the 故障 row.
        m_ex.SetCellColors(2, 2, RGB(255, 220, 120), RGB(160, 60, 0));
        m_ex.SetCellColors(3, 2, RGB(255, 120, 120), RGB(255, 255, 255));
        m_ex.SetRowReadOnly(4);
        m_ex.SetRowColors(4, RGB(225, 225, 225), RGB(110, 110, 110));
        m_ex.SetColumnSorting(1, kSortToggle, kSortReal);
        m_ex.SortByColumn(1, TRUE);

        // Both editors are created without WS_VISIBLE, so they stay hidden until a cell is edited.
        m_edit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this, 310);
        m_edit.SetFont(gui);
        // The height of 120 includes the drop-down list, not just the closed box.
        m_combo.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 70, 120), this, 311);
        m_combo.SetFont(gui);
        for (const char* s : {"正常", "告警", "故障"})
            m_combo.AddString(s);
        m_ex.SetDefaultEditor(&m_edit);
        // Column 2 holds the status words, the same three the combo box offers.
        m_ex.SetColumnEditor(2, &m_combo);

        m_orange.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                        CRect(390, 10, 700, 280), this, 320);
        m_orange.SetFont(gui);
        m_orange.SetRowHeight(24);
        m_orange.SetEditable(TRUE);
        const char* otitles[] = {"模块", "单体1", "单体2"};
        for (int c = 0; c < 3; ++c)
            m_orange.InsertColumn(c, otitles[c], LVCFMT_LEFT, 100);
        const char* cells[4][3] = {{"M1", "3.312", "3.305"}, {"M2", "3.401", "3.288"}, {"M3", "3.299", "3.301"},
                                   {"M4", "3.306", "3.309"}};
        for (int r = 0; r < 4; ++r) {
            m_orange.InsertItem(r, cells[r][0]);
            m_orange.SetItemText(r, 1, cells[r][1]);
            m_orange.SetItemText(r, 2, cells[r][2]);
        }
        // State and mask name the same bit, so only the selection changes.
        m_orange.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);

        // An edit in progress in the first list.
        m_ex.EditCell(1, 1);
        // Set after EditCell so that it replaces the text in the open editor; the edit is left
        // uncommitted.
        m_edit.SetWindowText("539.0");
        m_edit.SetSel(0, -1);
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base class still handles the message and destroys the window; WM_QUIT is what ends
        // the loop in Show.
        if (message == WM_CLOSE)
            ::PostQuitMessage(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CListCtrlEx m_ex;
    COrangeListCtrl m_orange;
    CEdit m_edit;
    CComboBox m_combo;
};

int Show(int seconds)
{
    CShowcase window;
    if (!window.Open())
        return 1;
    // Zero or less sets no timer. With no window, the timer's messages go to the thread queue, and
    // 3 seconds become 3000 ms.
    if (seconds > 0)
        ::SetTimer(NULL, 0, (UINT)seconds * 1000, NULL);
    MSG msg;
    // Stops on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        // A null window marks the thread timer, so timers of the controls do not end the show.
        if (msg.message == WM_TIMER && !msg.hwnd)
            break;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--show") == 0) {
            // The seconds count only directly after --show and with a value present: for "--show
            // --seconds 5", i is 1 and argc 4, so argv[3] is read. Text that is no number gives 0,
            // which means no time limit.
            const bool timed = i + 2 < argc && strcmp(argv[i + 1], "--seconds") == 0;
            const int seconds = timed ? atoi(argv[i + 2]) : 0;
            return Show(seconds);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
