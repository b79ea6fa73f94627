/*
 * Builds the empty CMU grid and fills the two combo boxes of a page. The grid window is made
 * first, then styled, then given its columns and its labelled rows; the labels sit in column 0 and
 * the value cells are left blank for the caller.
 */
#include "pelloran/customer/layout3grid.h"

#include <cstdio>

#include "pelloran/customer/customercontrols.h"
#include "pelloran/customer/layout3names.h"

void Layout3Grid::Create(CListCtrlCl& grid, CWnd* page, UINT id, int y, int height, int rowHeight, int firstCmu)
{
    CRect client;
    page->GetClientRect(&client);
    const int width = client.Width();
    grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, y, width, y + height),
                page, id);
    grid.SetExtendedStyle(grid.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    grid.SetRowHeight(rowHeight);
    grid.SetHeaderBkColor(255, 255, 255, 8);
    grid.SetRowTextColor(0, 0xFF0000);
    grid.SetFontHW(18, 6);
    char text[16];
    grid.InsertColumn(0, "CMU", LVCFMT_CENTER, 60);
    // The label column takes 60 pixels and the rest is split evenly: a width of 1100 gives 1040 /
    // 21 = 49, with 11 pixels left over.
    const int cw = (width - 60) / 21;
    // Column j stands for CMU firstCmu + j - 1, so a firstCmu of 22 heads the columns 22 to 42.
    for (int j = 1; j <= 21; ++j) {
        snprintf(text, sizeof text, "%d", firstCmu + j - 1);
        grid.InsertColumn(j, text, LVCFMT_CENTER, cw);
    }
    for (int r = 0; r < 8; ++r) {
        snprintf(text, sizeof text, "Cell %d", r + 1);
        grid.InsertItem(r, text);
    }
    grid.InsertItem(8, "累加总压");
    grid.InsertItem(9, "温度点1");
    grid.InsertItem(10, "温度点2");
}

void Layout3Grid::FillCombos(CSkinComboBox& boxes, CSkinComboBox& cmus, HDC backDC)
{
    CCustomerControls::SkinCombo(boxes, backDC);
    CCustomerControls::SkinCombo(cmus, backDC);
    char text[32];
    // Added in number order so that the selection index is the box number less one, as
    // CLayout3Page takes it; a sorting combo box would break this.
    for (int b = 1; b <= kLayout3Boxes; ++b) {
        snprintf(text, sizeof text, "高压盒_%d", b);
        boxes.AddString(text);
    }
    for (int m = 1; m <= kLayout3Cmus; ++m) {
        snprintf(text, sizeof text, "CMU_%d", m);
        cmus.AddString(text);
    }
    boxes.SetCurSel(0);
    cmus.SetCurSel(0);
}
