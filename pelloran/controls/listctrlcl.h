#pragma once
// CListCtrlCl: a report list that paints every cell itself (LVS_OWNERDRAWFIXED | LVS_REPORT are added when
// the window is made or attached), with its gradient header CHeaderCtrlCl.
//
// Cells: background = the list's background colour, overdrawn by the first colour set for the column
// (SetColumnBkColor), overdrawn by the first colour set for the cell (SetItemBkColor); a selected row is
// RGB(222, 222, 222) whatever was set. Text colour = the default (black unless set), replaced by the first
// colour set for the column (SetRowTextColor), replaced by the first colour set for the cell
// (SetItemTextColor), in selected rows too. Texts (up to 255 bytes) are drawn in "微软雅黑" of the set height
// and width (12, 0 by default), aligned as their column's header ('0' left, '1' centre, '2' right) and
// moved down to the middle of the row as for the default GUI font. The first record of a key wins:
// setting a colour again has no effect until the records are cleared (ClearItemBkColors for cell
// backgrounds; the others only go with the list). Grid lines and full-row selection are the owner's
// extended styles; the list draws no focus rectangle.
//
// Columns must be added through this class's InsertColumn, which gives the header item its title and
// alignment character (in call order, whatever index the call names). No setter repaints: new values show
// at the next paint. Rows are drawn and measured through the parent's reflected WM_DRAWITEM and
// WM_MEASUREITEM, so the parent must be a framework window.
#include <vector>

#include "framework/framework.h"
#include "pelloran/controls/headerctrlcl.h"

// One colour of a column or a cell (row is not used for column colours).
struct ColorRecord {
    int row;
    int column;
    COLORREF colour;
};

class CListCtrlCl : public CListCtrl {
    DECLARE_DYNAMIC(CListCtrlCl)
public:
    static constexpr COLORREF kSelectedBackColour = RGB(222, 222, 222);

    CListCtrlCl();
    ~CListCtrlCl() override;

    // As CListCtrl::InsertColumn; also appends the title and the alignment character (format LVCFMT_LEFT
    // '0', LVCFMT_CENTER '1', LVCFMT_RIGHT '2', any other '1') to the header, when the column was inserted.
    // A sub-item below 0 means the column's own index.
    int InsertColumn(int column, LPCSTR title, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);

    void SetHeaderBkColor(int red, int green, int blue, int step);
    void SetHeaderHeight(float factor);
    void SetHeaderFontHW(int height, int width);
    void SetHeaderTextColor(COLORREF colour);
    void SetColumnBkColor(int column, COLORREF colour);
    // The column first, then the row.
    void SetItemBkColor(int column, int row, COLORREF colour);
    void ClearItemBkColors();
    // Text colour of a whole column (keyed by the column, whatever the name says).
    void SetRowTextColor(int column, COLORREF colour);
    void SetItemTextColor(int column, int row, COLORREF colour);
    void SetDefaultTextColor(COLORREF colour);
    void SetFontHW(int height, int width);
    // Below 1 the system's row height stays. The list measures its rows again at once.
    void SetRowHeight(int height);

    CHeaderCtrlCl& GetHeader() { return header; }
    int GetRowHeight() const { return rowHeight; }
    COLORREF GetDefaultTextColor() const { return textColour; }
    int GetFontHeight() const { return fontHeight; }
    int GetFontWidth() const { return fontWidth; }
    size_t GetItemBkColorCount() const { return itemBackColours.size(); }

    // The colours a cell is painted with, by the rules above (selected: as in a selected row).
    COLORREF CellBackColour(int row, int column, bool selected) const;
    COLORREF CellTextColour(int row, int column) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCTA cs);
    DECLARE_MESSAGE_MAP()

    CHeaderCtrlCl header;
    int rowHeight;
    std::vector<ColorRecord> columnBackColours;
    std::vector<ColorRecord> itemBackColours;
    std::vector<ColorRecord> columnTextColours;
    std::vector<ColorRecord> itemTextColours;
    COLORREF textColour;
    int fontHeight;
    int fontWidth;

private:
    void AttachHeader();
};
