#pragma once
// One sheet of a workbook as its callers see it: a dense table of cells (R rows of C columns, both at
// least 1 and never shrinking), column widths and merged ranges. Made and owned by XlsBook; a pointer
// stays valid while the sheet exists and until the workbook's next CreateNew or Load.
#include <cstdint>
#include <deque>
#include <ostream>
#include <vector>

#include "pelloran/xls/cellformula.h"
#include "pelloran/xls/worksheet.h"
#include "pelloran/xls/xlscell.h"

namespace Xls {

class XlsBook;

class XlsSheet {
public:
    enum { kMaxRows = 65536, kMaxColumns = 256 };

    uint32_t refCount;  // first field: shared through RefCount::SmartPtr

    // Builds the cells from the workbook's record set `index`.
    XlsSheet(XlsBook* book, int index);
    XlsSheet(const XlsSheet&) = delete;
    XlsSheet& operator=(const XlsSheet&) = delete;

    int GetRowCount() const { return rowCount_; }
    int GetColCount() const { return colCount_; }
    // The cell, growing the table so that it exists; null for a row outside 0..65535 or a column outside
    // 0..255 (or when memory runs out). Growing moves cells: take a fresh pointer for each cell you set.
    XlsCell* CellAt(int row, int col);
    XlsCell* PeekCell(int row, int col);  // null outside the table; never grows it
    bool EraseCell(int row, int col);
    void SetColumnWidth(uint16_t column, uint16_t width);  // 1/256 of a character
    uint16_t GetColumnWidth(uint16_t column) const;
    void MergeCells(int row, int col, uint16_t rows, uint16_t columns);

    const char* GetName() const;
    const wchar_t* GetWideName() const;
    bool GetName(char* buffer) const;
    bool GetWideName(wchar_t* buffer) const;
    bool Rename(const char* name);
    bool Rename(const wchar_t* name);

    // Delimited text: INTEGER, REAL (15 significant digits) and STRING cells; others give nothing.
    void Print(std::ostream& out, char delimiter, char qualifier) const;

    // A cell record of a loaded sheet in short form (MULRK and MULBLANK split into one entry per
    // column), taken out of each row block as it is read so the block's record objects can go at once.
    struct LoadedCell {
        uint16_t row, column, xfIndex, kind;  // kind: the code of the record it came from
        union {
            double real;
            uint32_t rk;
            uint32_t sstIndex;
            uint32_t formula;      // index into LoadedCells::formulas
            uint8_t boolErr[2];
            uint16_t firstColumn;  // MULBLANK: the record's first column
        } value;
    };
    struct LoadedCells {
        // In pieces, so that a sheet of millions of cells never holds two copies while it grows.
        std::deque<LoadedCell> cells;
        std::vector<CellFormula> formulas;
    };
    // Moves the cell records of a block into `out` and frees them.
    static void Collect(Worksheet::CellTable::RowBlock& block, LoadedCells& out);

    // For the workbook.
    int GetIndex() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    Worksheet::ColInfos& ColumnInfo() { return colInfos_; }
    // The cell inside the table, without making storage for its row (0 <= row < R, 0 <= col < C).
    const XlsCell& CellRef(int row, int col) const;
    // The cells of a row that have storage (`stored` of them; those behind are EMPTY with XF index 0).
    const XlsCell* RowCells(int row, int& stored) const;

private:
    void BuildCells();
    void ComputeExtent(const LoadedCells& loaded);
    bool Grow(int row, int col);
    std::vector<XlsCell>& RowFor(int row);  // makes the row's storage on first use

    XlsBook* book_;
    int index_;
    int rowCount_;
    int colCount_;
    // Rows whose cells were never touched have no storage yet: every cell of such a row is EMPTY with
    // the default format, so a sheet grown to its last row holds only the rows in use.
    std::vector<std::vector<XlsCell>> cells_;
    Worksheet::ColInfos colInfos_;
};

}  // namespace Xls
