#pragma once
// What the two layout-3 pages share in building their CMU grids and box combo boxes.
#include "pelloran/controls/listctrlcl.h"
#include "skinui/skincombobox.h"

class Layout3Grid {
public:
    // A grid of 11 rows (Cell 1 to Cell 8, 累加总压, 温度点1, 温度点2) and 21 CMU columns numbered from
    // `firstCmu`, made on `page` at (0, y) with the page's client width and `height`.
    static void Create(CListCtrlCl& grid, CWnd* page, UINT id, int y, int height, int rowHeight, int firstCmu);
    // Box combo 高压盒_1 to 高压盒_24 and the (hidden) CMU combo CMU_1 to CMU_42, skinned, selection 0.
    static void FillCombos(CSkinComboBox& boxes, CSkinComboBox& cmus, HDC backDC);
};
