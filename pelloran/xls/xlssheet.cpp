/*
 * Turns a sheet's loaded cell records into a table that callers read, change and print. BuildCells
 * gathers the records through Collect, sizes the table with ComputeExtent, then fills in values,
 * formats and merged spans. RowFor gives a row its storage when first needed, so code that reads
 * must cope with rows that have none, as CellRef does. CellAt and MergeCells can enlarge the table
 * through Grow, while PeekCell and EraseCell stay within it. Sheet names are kept by the workbook
 * and reached through the sheet's index.
 */
#include "pelloran/xls/xlssheet.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "pelloran/xls/cellformula.h"
#include "pelloran/common/lebytes.h"
#include "pelloran/xls/xlsbook.h"
#include "pelloran/xls/xlstext.h"

namespace Xls {

typedef Worksheet::CellTable::RowBlock::CellBlock CellBlock;

XlsSheet::XlsSheet(XlsBook* book, int index) : refCount(0), book_(book), index_(index), rowCount_(1), colCount_(1)
{
    BuildCells();
}

void XlsSheet::ComputeExtent(const LoadedCells& loaded)
{
    // Starting from 0 leaves a sheet without counted cells at one row and one column.
    int maxRow = 0, maxCol = 0;
    for (const LoadedCell& c : loaded.cells) {
        if (c.kind == 0x0201 || c.kind == 0x00BE) continue;  // blanks do not count
        if (c.row > maxRow) maxRow = c.row;
        if (c.column > maxCol) maxCol = c.column;
    }
    if (maxCol >= kMaxColumns) maxCol = kMaxColumns - 1;  // a BIFF8 sheet has 256 columns
    rowCount_ = maxRow + 1;
    colCount_ = maxCol + 1;
}

static CellFormula FormulaOf(CellBlock::Formula& f)
{
    CellFormula out;
    out.attachedCode = f.attachedKind;
    out.expression = f.expression;
    std::memcpy(out.result, f.result, 8);
    out.options = f.options;
    if (Record* a = f.Attached()) {
        out.attachedData = a->data;
        if (f.attachedKind == 0x04BC) {
            LeBytes::Read(a->data, out.sharedFirstRow, 0);
            LeBytes::Read(a->data, out.sharedLastRow, 2);
            LeBytes::Read(a->data, out.sharedFirstColumn, 4);
            LeBytes::Read(a->data, out.sharedLastColumn, 5);
            LeBytes::Read(a->data, out.sharedReserved, 6);
            // The range and reserved fields fill bytes 0 to 7 and the expression follows. The size
            // check keeps begin() + 8 from passing the end of short data.
            if (a->data.size() > 8) out.sharedExpression.assign(a->data.begin() + 8, a->data.end());
        }
    }
    if (f.string.present) {
        out.hasText = true;
        out.textFlags = f.string.flags;
        out.text = f.string.text;
        // The text is kept in both forms; in the narrow one, characters above U+00FF become '?'.
        out.narrowText = NarrowChars(out.text.data(), out.text.size(), '?');
    }
    return out;
}

void XlsSheet::Collect(Worksheet::CellTable::RowBlock& block, LoadedCells& out)
{
    for (auto& holder : block.cells) {
        CellBlock& c = *holder;
        if (!c.record) continue;
        LoadedCell e;
        // Clears the whole union, because the switch sets only the member that belongs to the
        // kind.
        std::memset(&e, 0, sizeof e);
        e.row = c.RowIndex();
        e.column = c.ColIndex();
        e.xfIndex = c.record->xfIndex;
        e.kind = c.kind;
        switch (c.kind) {
        case 0x00BE: {
            auto* r = static_cast<CellBlock::MulBlank*>(c.record);
            // Each entry carries the record's first column so that BuildCells can accept or drop
            // the run by where it starts. Five formats starting at column 254 give entries for 254
            // and 255, and the rest are cut off.
            e.value.firstColumn = e.column;
            for (size_t i = 0; i < r->xfIndexes.size() && e.value.firstColumn + i < size_t(kMaxColumns); ++i) {
                e.column = uint16_t(e.value.firstColumn + i);
                e.xfIndex = r->xfIndexes[i];
                out.cells.push_back(e);
            }
            continue;
        }
        case 0x00BD: {
            auto* r = static_cast<CellBlock::MulRK*>(c.record);
            uint16_t first = e.column;
            // The bound stops the 16-bit column from wrapping round to 0. Entries past the sheet's
            // last column are dropped later, in BuildCells.
            for (size_t i = 0; i < r->entries.size() && first + i <= 0xFFFF; ++i) {
                e.column = uint16_t(first + i);
                e.xfIndex = r->entries[i].xfIndex;
                e.value.rk = r->entries[i].rk;
                out.cells.push_back(e);
            }
            continue;
        }
        case 0x0203: e.value.real = static_cast<CellBlock::Number*>(c.record)->value; break;
        case 0x027E: e.value.rk = static_cast<CellBlock::RK*>(c.record)->rk; break;
        case 0x00FD: e.value.sstIndex = static_cast<CellBlock::LabelSST*>(c.record)->sstIndex; break;
        case 0x0205:
            e.value.boolErr[0] = static_cast<CellBlock::BoolErr*>(c.record)->value;
            e.value.boolErr[1] = static_cast<CellBlock::BoolErr*>(c.record)->error;
            break;
        case 0x0006:
            // The union holds an index into the formula list, so it must be taken before the
            // push_back that fills that slot.
            e.value.formula = uint32_t(out.formulas.size());
            out.formulas.push_back(FormulaOf(*static_cast<CellBlock::Formula*>(c.record)));
            break;
        default: break;
        }
        out.cells.push_back(e);
    }
    // Swapping with an empty vector drops the record holders and the array's own storage, which
    // clear() would keep.
    std::vector<RefCount::SmartPtr<CellBlock>>().swap(block.cells);
}

void XlsSheet::BuildCells()
{
    rowCount_ = colCount_ = 1;
    // A one-cell table is in place before the records are looked up, so a sheet without records is
    // still usable.
    cells_.assign(1, std::vector<XlsCell>());
    Worksheet* records = book_->SheetRecords(index_);
    if (!records) return;
    // Cells the reader took out already, and those of any block still holding its records.
    LoadedCells own;
    LoadedCells* taken = book_->LoadedCellsOf(index_);
    LoadedCells& loaded = taken ? *taken : own;
    for (auto& block : records->cellTable.blocks) Collect(block, loaded);
    // The extent must be known before the table is filled, since RowFor sizes rows by colCount_.
    // The assign below makes the rows but no cells.
    ComputeExtent(loaded);
    cells_.assign(size_t(rowCount_), std::vector<XlsCell>());
    const Workbook::SharedStringTable& sst = book_->Globals().sst;
    for (const LoadedCell& e : loaded.cells) {
        // Blanks were not counted in the extent, so one below the last counted row is dropped here
        // and does not enlarge the table.
        if (e.row >= rowCount_) continue;
        if (e.kind == 0x00BE) {  // a MULBLANK that starts inside the columns may reach past them
            if (e.value.firstColumn >= colCount_) continue;
            std::vector<XlsCell>& row = RowFor(e.row);
            // With colCount_ at 3, a run over columns 2 to 5 stretches this row to 6 cells, while
            // a run starting at 3 is dropped. A row may therefore hold more than colCount_ cells.
            if (row.size() <= e.column) row.resize(size_t(e.column) + 1);
            row[e.column].SetXFIndex(e.xfIndex);
            continue;
        }
        if (e.column >= colCount_) continue;
        XlsCell& cell = RowFor(e.row)[e.column];
        switch (e.kind) {
        case 0x0203: cell.SetReal(e.value.real); break;
        case 0x027E:
        case 0x00BD: cell.SetRK(e.value.rk); break;
        case 0x00FD:
            // An index outside the string table leaves the cell without text; it still gets its
            // format below.
            if (e.value.sstIndex < sst.strings.size()) {
                const LargeString& s = sst.strings[e.value.sstIndex];
                if (s.IsWide())
                    cell.SetWideText(s.AsWide().c_str());
                else
                    cell.SetText(s.AsNarrow().c_str());
            }
            break;
        case 0x0205:
            // A boolean becomes an integer cell. A record with a nonzero error byte gives the
            // format only.
            if (e.value.boolErr[1] == 0) cell.SetInt(e.value.boolErr[0]);
            break;
        case 0x0006:
            if (e.value.formula < loaded.formulas.size()) cell.SetFormula(loaded.formulas[e.value.formula]);
            break;
        default: break;  // BLANK: the format only
        }
        cell.SetXFIndex(e.xfIndex);
    }
    for (const auto& m : records->mergedCells.ranges) {
        if (m.firstRow >= rowCount_) continue;
        std::vector<XlsCell>& cells = RowFor(m.firstRow);
        if (m.firstColumn >= cells.size()) continue;
        if (m.lastRow < m.firstRow || m.lastColumn < m.firstColumn) continue;  // contradicts itself
        XlsCell& cell = cells[m.firstColumn];
        // Both ends of the range are inclusive: rows 2 to 4 make a span of 3, kept on the top left
        // cell.
        cell.SetMergedRows(uint16_t(m.lastRow - m.firstRow + 1));
        cell.SetMergedColumns(uint16_t(m.lastColumn - m.firstColumn + 1));
    }
}

std::vector<XlsCell>& XlsSheet::RowFor(int row)
{
    std::vector<XlsCell>& cells = cells_[size_t(row)];
    // Makes a row at least colCount_ wide and leaves longer rows alone. The caller checks `row`,
    // and must be ready for bad_alloc from the resize.
    if (cells.size() < size_t(colCount_)) cells.resize(size_t(colCount_));
    return cells;
}

const XlsCell& XlsSheet::CellRef(int row, int col) const
{
    // One shared empty cell stands in for those without storage, so reading a sparse sheet
    // allocates nothing. The row is not checked.
    static const XlsCell kUntouched;
    const std::vector<XlsCell>& cells = cells_[size_t(row)];
    return size_t(col) < cells.size() ? cells[size_t(col)] : kUntouched;
}

const XlsCell* XlsSheet::RowCells(int row, int& stored) const
{
    const std::vector<XlsCell>& cells = cells_[size_t(row)];
    // May be 0, when the pointer must not be read, or more than colCount_ after a long blank run.
    stored = int(cells.size());
    return cells.data();
}

bool XlsSheet::Grow(int row, int col)
{
    try {
        if (col >= colCount_) {
            colCount_ = col + 1;
            // Rows without storage are skipped; RowFor will give them the new width on first use.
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
        // Widening may have stopped partway. If growth from 10 to 20 columns fails after the first
        // of two stored rows, their sizes are 20 and 10, and colCount_ goes back to 10.
        size_t shortest = size_t(colCount_);
        for (auto& r : cells_)
            if (!r.empty() && r.size() < shortest) shortest = r.size();
        colCount_ = int(shortest);
        return false;
    }
    return true;
}

XlsCell* XlsSheet::CellAt(int row, int col)
{
    if (row < 0 || col < 0 || row >= kMaxRows || col >= kMaxColumns) return nullptr;
    if ((row >= rowCount_ || col >= colCount_) && !Grow(row, col)) return nullptr;
    try {
        // Grow makes the row but not its cells, so this step can still run out of memory after the
        // table has grown.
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
    // The cell stays in the table, so row and column counts do not change.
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

void XlsSheet::MergeCells(int row, int col, uint16_t rows, uint16_t columns)
{
    // The table grows to hold the top left cell, not the whole range. When that cell cannot be
    // had, the call does nothing.
    XlsCell* cell = CellAt(row, col);
    if (!cell) return;
    cell->SetMergedRows(rows);
    cell->SetMergedColumns(columns);
}

// Names are looked up by index_ on each call, so it has to match the sheet's position in the
// workbook.
const char* XlsSheet::GetName() const { return book_->GetSheetName(index_); }
const wchar_t* XlsSheet::GetWideName() const { return book_->GetWideSheetName(index_); }
bool XlsSheet::GetName(char* buffer) const { return book_->GetSheetName(index_, buffer); }
bool XlsSheet::GetWideName(wchar_t* buffer) const { return book_->GetWideSheetName(index_, buffer); }
bool XlsSheet::Rename(const char* name) { return book_->RenameSheet(index_, name); }
bool XlsSheet::Rename(const wchar_t* name) { return book_->RenameSheet(index_, name); }

void XlsSheet::Print(std::ostream& out, char delimiter, char qualifier) const
{
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            const XlsCell& cell = CellRef(r, c);
            switch (cell.GetKind()) {
            case XlsCell::INTEGER: out << cell.GetInt(); break;
            case XlsCell::REAL:
                // The precision stays set on the caller's stream after the call.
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
                        // A qualifier inside the text is doubled: with '"' as qualifier, a"b is
                        // written as "a""b". With a zero qualifier the text goes out as it is,
                        // even if it contains the delimiter.
                        if (*t == qualifier) out << qualifier;
                        out << *t;
                    }
                    out << qualifier;
                }
                break;
            }
            default: break;
            }
            // Empty cells still get their delimiter, so each line has colCount_ - 1 of them from
            // the table and the columns line up.
            if (c + 1 < colCount_) out << delimiter;
        }
        out << '\n';
        out.flush();
    }
}

}  // namespace Xls
