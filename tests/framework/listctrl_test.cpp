// CListCtrl: a report-view list created as a child: columns with headings and widths, full-row selection
// in the extended style, rows with sub-item texts, emptying.
#include <gtest/gtest.h>

#include "framework/framework.h"

// Builds a report list inside a hidden popup and reads back what was set, from columns through
// style to rows. The steps depend on each other: the columns must exist before sub-item texts are
// set, and the rows before they are counted and cleared. At the end the list window goes first,
// then the host object lets go of the parent, which is destroyed by its raw handle.
TEST(ListCtrl, ReportViewColumnsRowsAndExtendedStyle)
{
    HWND parent = ::CreateWindowExA(0, "STATIC", "list parent", WS_POPUP, 0, 0, 400, 300, NULL, NULL,
                                    ::GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(parent != NULL);
    CWnd host;
    ASSERT_TRUE(host.Attach(parent));
    {
        CListCtrl list;
        ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, CRect(0, 0, 380, 280), &host, 77));
        EXPECT_EQ(77, list.GetDlgCtrlID());
        static const struct { const char* text; int width; } kColumns[] = {{"方向", 80}, {"ID", 100}, {"数据", 200}};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i, list.InsertColumn(i, kColumns[i].text, LVCFMT_LEFT, kColumns[i].width));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(kColumns[i].width, list.GetColumnWidth(i)) << i;
            EXPECT_STREQ(kColumns[i].text, (const char*)list.GetColumnText(i)) << i;
        }
        // There is no column 7; the answer is an empty string.
        EXPECT_EQ(CString(), list.GetColumnText(7));
        // The current style is read and extended, so bits already set survive.
        list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);

        EXPECT_EQ(0, list.InsertItem(0, "CAN1->CAN2"));
        EXPECT_TRUE(list.SetItemText(0, 1, "18FF0021"));
        EXPECT_EQ(1, list.InsertItem(1, "CAN2->CAN1"));
        EXPECT_EQ(2, list.GetItemCount());
        EXPECT_STREQ("CAN1->CAN2", (const char*)list.GetItemText(0, 0));
        EXPECT_STREQ("18FF0021", (const char*)list.GetItemText(0, 1));
        // A sub-item that was never given a text reads as empty.
        EXPECT_STREQ("", (const char*)list.GetItemText(1, 1));
        EXPECT_TRUE(list.DeleteAllItems());
        EXPECT_EQ(0, list.GetItemCount());
        list.DestroyWindow();
    }
    host.Detach();
    ::DestroyWindow(parent);
}
