/*
 * Turns the parsed BIFF records of one worksheet into a table of XlsCell that can be read, edited,
 * merged and printed. BuildCells lets ComputeExtent size the table, then replays the cell records
 * and the merged ranges into it. A row gets storage only when RowFor touches it, so an empty row
 * vector stands for a row of untouched cells, which CellRef reads without allocating. CellAt may
 * enlarge the table through Grow, while PeekCell and EraseCell stay within the current counts.
 * Sheet names live in the workbook and are reached by index.
 */
#include "xlssheet.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "cellformula.h"
#include "lebytes.h"
#include "xlsbook.h"
#include "xlstext.h"

namespace Xls {

typedef Worksheet::CellTable::RowBlock::CellBlock CellBlock;

XlsSheet::XlsSheet(XlsBook* book, int index) : refCount(0), book_(book), index_(index), rowCount_(1), colCount_(1)
{
    BuildCells();
}

// Takes the size from the records that hold values or formulas. Both maxima start at 0, so a sheet
// without such records still gets one row and one column.
void XlsSheet::ComputeExtent(const Worksheet& records)
{
    int maxRow = 0, maxCol = 0;
    for (const auto& block : records.cellTable.blocks) {
        for (const auto& holder : block.cells) {
            const CellBlock& c = *holder;
            // Blank cells, single or in runs, carry only formatting and must not enlarge the
            // table.
            if (!c.record || c.kind == 0x0201 || c.kind == 0x00BE) continue;
            // A MulRK record covers a run of columns, so its last column counts: a run over
            // columns 2 to 5 gives col 5 and at least 6 columns.
            int col = c.kind == 0x00BD ? static_cast<CellBlock::MulRK*>(c.record)->lastColumn : c.ColIndex();
            if (c.RowIndex() > maxRow) maxRow = c.RowIndex();
            if (col > maxCol) maxCol = col;
        }
    }
    // Row numbers are 16-bit; a BIFF8 sheet has at most 256 columns.
    if (maxCol >= kMaxColumns) maxCol = kMaxColumns - 1;
    // The maxima are zero-based indexes, so a last cell at row 9, column 3 means 10 rows and 4
    // columns.
    rowCount_ = maxRow + 1;
    colCount_ = maxCol + 1;
}

// Gathers a formula record, its attached record and its string result into the one value that
// SetFormula takes.
static CellFormula FormulaOf(CellBlock::Formula& f)
{
    CellFormula out;
    out.attachedCode = f.attachedKind;
    out.expression = f.expression;
    // Copied as raw bytes because BIFF uses these 8 bytes either for a double or for a marker of
    // another result type.
    std::memcpy(out.result, f.result, 8);
    out.options = f.options;
    if (Record* a = f.Attached()) {
        out.attachedData = a->data;
        // A shared formula starts with an 8-byte head: rows at offsets 0 and 2, columns at 4 and
        // 5, and a reserved field at 6. The expression follows from byte 8.
        if (f.attachedKind == 0x04BC) {
            LeBytes::Read(a->data, out.sharedFirstRow, 0);
            LeBytes::Read(a->data, out.sharedLastRow, 2);
            LeBytes::Read(a->data, out.sharedFirstColumn, 4);
            LeBytes::Read(a->data, out.sharedLastColumn, 5);
            LeBytes::Read(a->data, out.sharedReserved, 6);
            // With 8 bytes or fewer there is no expression, and begin() + 8 must not pass the end.
            if (a->data.size() > 8) out.sharedExpression.assign(a->data.begin() + 8, a->data.end());
        }
    }
    if (f.string.present) {
        out.hasText = true;
        out.textFlags = f.string.flags;
        out.text = f.string.text;
        out.narrowText = NarrowChars(out.text.data(), out.text.size(), '?');
    }
    return out;
}

// Fills the table in two passes, cells first and merges second. Where two records name the same
// cell, the later one is applied over the earlier.
void XlsSheet::BuildCells()
{
    Worksheet* records = book_->SheetRecords(index_);
    rowCount_ = colCount_ = 1;
    if (records) ComputeExtent(*records);
    // Only empty row vectors are made here, so a tall sheet with few filled rows costs little
    // memory.
    cells_.assign(size_t(rowCount_), std::vector<XlsCell>());
    if (!records) return;
    const Workbook::SharedStringTable& sst = book_->Globals().sst;
    for (auto& block : records->cellTable.blocks) {
        for (auto& holder : block.cells) {
            CellBlock& c = *holder;
            if (!c.record) continue;
            int row = c.RowIndex(), col = c.ColIndex();
            // Blanks outside the extent end here, since ComputeExtent did not count them, and so
            // do cells past the column limit.
            if (row >= rowCount_ || col >= colCount_) continue;
            std::vector<XlsCell>& cells = RowFor(row);
            XlsCell& cell = cells[size_t(col)];
            switch (c.kind) {
            case 0x0201: cell.SetXFIndex(c.record->xfIndex); break;
            case 0x00BE: {
                auto* r = static_cast<CellBlock::MulBlank*>(c.record);
                // A run that starts inside the table may end beyond colCount_. Only this row is
                // widened: with 4 columns, a run of 5 formats from column 2 gives the row 7 cells
                // while colCount_ stays 4. The resize can move the cells, so the reference "cell"
                // must not be used after it.
                if (cells.size() < size_t(col) + r->xfIndexes.size()) cells.resize(size_t(col) + r->xfIndexes.size());
                for (size_t i = 0; i < r->xfIndexes.size(); ++i) cells[size_t(col) + i].SetXFIndex(r->xfIndexes[i]);
                break;
            }
            case 0x0203:
                cell.SetReal(static_cast<CellBlock::Number*>(c.record)->value);
                cell.SetXFIndex(c.record->xfIndex);
                break;
            case 0x027E:
                cell.SetRK(static_cast<CellBlock::RK*>(c.record)->rk);
                cell.SetXFIndex(c.record->xfIndex);
                break;
            case 0x00BD: {
                auto* r = static_cast<CellBlock::MulRK*>(c.record);
                // The size check stops a run that has more entries than its last column announced,
                // or that crosses the column limit.
                for (size_t i = 0; i < r->entries.size() && size_t(col) + i < cells.size(); ++i) {
                    cells[size_t(col) + i].SetRK(r->entries[i].rk);
                    cells[size_t(col) + i].SetXFIndex(r->entries[i].xfIndex);
                }
                break;
            }
            case 0x00FD: {
                uint32_t index = static_cast<CellBlock::LabelSST*>(c.record)->sstIndex;
                // An index outside the shared string table leaves the cell without text, but the
                // cell still gets its format.
                if (index < sst.strings.size()) {
                    const LargeString& s = sst.strings[index];
                    if (s.IsWide())
                        cell.SetWideText(s.AsWide().c_str());
                    else
                        cell.SetText(s.AsNarrow().c_str());
                }
                cell.SetXFIndex(c.record->xfIndex);
                break;
            }
            case 0x0205: {
                auto* r = static_cast<CellBlock::BoolErr*>(c.record);
                // The record holds either a boolean or an error code, told apart by this flag. An
                // error cell receives only its format.
                if (r->error == 0) cell.SetInt(r->value);
                cell.SetXFIndex(c.record->xfIndex);
                break;
            }
            case 0x0006:
                cell.SetFormula(FormulaOf(*static_cast<CellBlock::Formula*>(c.record)));
                cell.SetXFIndex(c.record->xfIndex);
                break;
            default: break;
            }
        }
    }
    // A merge is recorded on its top left cell alone; the covered cells are left as they are.
    // Ranges whose first cell lies outside the table are dropped.
    for (const auto& m : records->mergedCells.ranges) {
        if (m.firstRow >= rowCount_) continue;
        std::vector<XlsCell>& cells = RowFor(m.firstRow);
        if (m.firstColumn >= cells.size()) continue;
        if (m.lastRow < m.firstRow || m.lastColumn < m.firstColumn) continue;  // contradicts itself
        XlsCell& cell = cells[m.firstColumn];
        // Both ends are inclusive, so rows 2 to 4 make 3 merged rows.
        cell.SetMergedRows(uint16_t(m.lastRow - m.firstRow + 1));
        cell.SetMergedColumns(uint16_t(m.lastColumn - m.firstColumn + 1));
    }
}

// Needs 0 <= row < rowCount_. Widens a row to colCount_ on first use and never shrinks one that is
// already wider. The resize may throw bad_alloc, which CellAt and PeekCell turn into null.
std::vector<XlsCell>& XlsSheet::RowFor(int row)
{
    std::vector<XlsCell>& cells = cells_[size_t(row)];
    if (cells.size() < size_t(colCount_)) cells.resize(size_t(colCount_));
    return cells;
}

// Needs a valid row, but accepts a column past the row's storage and answers it with one shared
// default cell.
const XlsCell& XlsSheet::CellRef(int row, int col) const
{
    static const XlsCell kUntouched;
    const std::vector<XlsCell>& cells = cells_[size_t(row)];
    return size_t(col) < cells.size() ? cells[size_t(col)] : kUntouched;
}

// Widens only rows that have storage and leaves new rows empty for RowFor to fill later.
bool XlsSheet::Grow(int row, int col)
{
    try {
        if (col >= colCount_) {
            colCount_ = col + 1;
            for (auto& r : cells_)
                if (!r.empty() && r.size() < size_t(colCount_)) r.resize(size_t(colCount_));
        }
        if (row >= rowCount_) {
            cells_.resize(size_t(row) + 1);
            rowCount_ = row + 1;
        }
    } catch (const std::bad_alloc&) {
        // Keep the counts true to the table: rows with storage all hold C cells.
        rowCount_ = int(cells_.size());
        // Example: widening three stored rows from 4 to 10 columns fails at the third. The
        // shortest row has 4 cells, so colCount_ returns to 4 and the two wider rows keep their
        // spare cells.
        size_t shortest = size_t(colCount_);
        for (auto& r : cells_)
            if (!r.empty() && r.size() < shortest) shortest = r.size();
        colCount_ = int(shortest);
        return false;
    }
    return true;
}

// Returns null outside the sheet limits or when memory runs out. The pointer can become invalid
// once a later call widens the row.
XlsCell* XlsSheet::CellAt(int row, int col)
{
    if (row < 0 || col < 0 || row >= kMaxRows || col >= kMaxColumns) return nullptr;
    if ((row >= rowCount_ || col >= colCount_) && !Grow(row, col)) return nullptr;
    try {
        return &RowFor(row)[size_t(col)];
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

XlsCell* XlsSheet::PeekCell(int row, int col)
{
    if (row < 0 || col < 0 || row >= rowCount_ || col >= colCount_) return nullptr;
    try {
        return &RowFor(row)[size_t(col)];  // storage for the row, not a larger table
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool XlsSheet::EraseCell(int row, int col)
{
    XlsCell* cell = PeekCell(row, col);
    if (!cell) return false;
    cell->EraseContents();
    return true;
}

void XlsSheet::SetColumnWidth(uint16_t column, uint16_t width)
{
    colInfos_.infos.emplace_back();
    colInfos_.infos.back().firstColumn = column;
    colInfos_.infos.back().lastColumn = column;
    colInfos_.infos.back().width = width;
}

uint16_t XlsSheet::GetColumnWidth(uint16_t column) const
{
    for (const auto& c : colInfos_.infos)
        if (c.firstColumn == column) return c.width;
    return 0;
}

// Only the top left cell is created if needed; the table does not grow to the whole merged span. A
// position outside the limits is ignored.
void XlsSheet::MergeCells(int row, int col, uint16_t rows, uint16_t columns)
{
    XlsCell* cell = CellAt(row, col);
    if (!cell) return;
    cell->SetMergedRows(rows);
    cell->SetMergedColumns(columns);
}

const char* XlsSheet::GetName() const { return book_->GetSheetName(index_); }
const wchar_t* XlsSheet::GetWideName() const { return book_->GetWideSheetName(index_); }
bool XlsSheet::GetName(char* buffer) const { return book_->GetSheetName(index_, buffer); }
bool XlsSheet::GetWideName(wchar_t* buffer) const { return book_->GetWideSheetName(index_, buffer); }
bool XlsSheet::Rename(const char* name) { return book_->RenameSheet(index_, name); }
bool XlsSheet::Rename(const wchar_t* name) { return book_->RenameSheet(index_, name); }

// Writes one line per row, with delimiters between cells but none after the last. Kinds without a
// case print as an empty field.
void XlsSheet::Print(std::ostream& out, char delimiter, char qualifier) const
{
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            const XlsCell& cell = CellRef(r, c);
            switch (cell.GetKind()) {
            case XlsCell::INTEGER: out << cell.GetInt(); break;
            case XlsCell::REAL:
                // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
                out.precision(15);
                out << cell.GetReal();
                break;
            case XlsCell::STRING: {
                const char* t = cell.GetText();
                if (!t) t = "";
                if (!qualifier) {
                    out << t;
                } else {
                    out << qualifier;
                    for (; *t; ++t) {
                        // A qualifier inside the text is doubled so that a reader can tell it from
                        // the closing one: with a double quote, a"b becomes "a""b".
                        if (*t == qualifier) out << qualifier;
                        out << *t;
                    }
                    out << qualifier;
                }
                break;
            }
            default: break;
            }
            if (c + 1 < colCount_) out << delimiter;
        }
        out << '\n';
        out.flush();
    }
}

}  // namespace Xls
