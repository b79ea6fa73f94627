#include "pelloran/xls/xlsbook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <new>
#include <string>

#include "pelloran/xls/xlsassert.h"
#include "pelloran/xls/xlstext.h"

namespace Xls {

typedef Worksheet::CellTable::RowBlock RowBlock;
typedef RowBlock::CellBlock CellBlock;

static const wchar_t kWorkbookStream[] = L"Workbook";
// WINDOW2 bits of the sheet the workbook opens on: selected (0x0200) and displayed (0x0400). Only the
// first sheet keeps them; a second sheet marked displayed would make readers open on it instead.
static const uint16_t kSheetShownBits = 0x0600;

XlsBook::XlsBook() {}

XlsBook::XlsBook(const char* path)
{
    Load(path);
}

XlsBook::~XlsBook()
{
    Close();
}

void XlsBook::Close()
{
    if (file_.IsOpen()) file_.Close();
}

Worksheet* XlsBook::SheetRecords(int index)
{
    if (index < 0 || size_t(index) >= worksheets_.size()) return nullptr;
    return &worksheets_[size_t(index)];
}

XlsSheet* XlsBook::GetSheet(int index)
{
    if (index < 0 || index >= GetSheetCount()) return nullptr;
    return sheets_[size_t(index)].Get();
}

void XlsBook::CreateNew(int sheets)
{
    globals_ = Workbook();
    worksheets_.clear();
    globals_.fonts.resize(1);
    globals_.xfs.resize(21);
    globals_.styles.resize(6);
    globals_.sheets.resize(1);
    worksheets_.resize(1);
    RebuildSheetObjects();
    for (int i = 1; i < sheets; ++i) AddSheet(-1);
}

// ---- load ------------------------------------------------------------------------------------------

bool XlsBook::Load(const char* path)
{
    return Load(WidenString(path).c_str());
}

bool XlsBook::Load(const wchar_t* path)
{
    Close();
    if (!file_.Open(path, StorageFile::kModeRead | StorageFile::kModeWrite)) return false;
    bool ok;
    try {
        ok = LoadFile();
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) Close();
    return ok;
}

bool XlsBook::LoadFile()
{
    std::vector<uint8_t> stream;
    if (file_.ReadStream(kWorkbookStream, stream) != kStorageOk || stream.empty()) return false;
    // Parse into fresh records; the old contents come back when the stream is refused.
    Workbook oldGlobals = std::move(globals_);
    std::vector<Worksheet> oldSheets = std::move(worksheets_);
    globals_ = Workbook();
    worksheets_.clear();
    if (!ParseStream(stream.data(), stream.size())) {
        loaded_.clear();
        globals_ = std::move(oldGlobals);
        worksheets_ = std::move(oldSheets);
        return false;
    }
    std::vector<uint8_t>().swap(stream);
    oldSheets.clear();
    RebuildSheetObjects();
    // The cells hold what the cell records said, and every save makes the records anew from them.
    for (Worksheet& w : worksheets_) std::vector<Worksheet::CellTable::RowBlock>().swap(w.cellTable.blocks);
    return true;
}

void XlsBook::TakeBlock(RowBlock& block, void* context)
{
    XlsSheet::Collect(block, *static_cast<XlsSheet::LoadedCells*>(context));
}

XlsSheet::LoadedCells* XlsBook::LoadedCellsOf(int index)
{
    if (index < 0 || size_t(index) >= loaded_.size()) return nullptr;
    return loaded_[size_t(index)].get();
}

bool XlsBook::ParseStream(const uint8_t* buffer, size_t size)
{
    loaded_.clear();
    size_t pos = 0;
    bool haveGlobals = false;
    while (pos < size && PeekCode(buffer, size, pos) == 0x0809) {
        BOF bof;
        if (!bof.Read(buffer + pos, size - pos)) return false;
        uint32_t n;
        if (bof.type == kSubstreamGlobals && !haveGlobals) {
            n = globals_.Read(buffer + pos, size - pos);
            haveGlobals = true;
        } else if (bof.type == kSubstreamWorksheet && haveGlobals) {
            worksheets_.emplace_back();
            loaded_.push_back(std::unique_ptr<XlsSheet::LoadedCells>(new XlsSheet::LoadedCells));
            worksheets_.back().cellTable.blockSink = &XlsBook::TakeBlock;
            worksheets_.back().cellTable.sinkContext = loaded_.back().get();
            n = worksheets_.back().Read(buffer + pos, size - pos);
        } else {
            return false;  // charts, macro sheets, modules, or a second globals: not read, so refused
        }
        if (!n) return false;
        pos += n;
    }
    if (!haveGlobals || globals_.sheets.size() != worksheets_.size()) return false;
    for (const Workbook::BoundSheet& b : globals_.sheets)
        if (b.sheetType != 0) return false;
    return true;
}

void XlsBook::RebuildSheetObjects()
{
    sheets_.clear();
    sheets_.reserve(worksheets_.size());
    for (size_t i = 0; i < worksheets_.size(); ++i) {
        sheets_.push_back(RefCount::SmartPtr<XlsSheet>(new XlsSheet(this, int(i))));
        sheets_.back()->ColumnInfo().infos = worksheets_[i].colInfos.infos;
        if (i < loaded_.size()) loaded_[i].reset();  // its cells are in the sheet now
        worksheets_[i].cellTable.blockSink = nullptr;
    }
    loaded_.clear();
}

// ---- save ------------------------------------------------------------------------------------------

bool XlsBook::Save()
{
    if (!file_.IsOpen()) return false;
    try {
        return SaveNoThrow();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool XlsBook::SaveNoThrow()
{
    Rebuild(true);
    AdjustStreamPositions();
    uint32_t size = StreamSize();
    if (size == 0) return false;
    std::vector<uint8_t> buffer(size, 0);
    uint32_t written = WriteRecords(buffer.data());
    if (!XLS_CHECK(written == size)) return false;
    return file_.WriteStream(kWorkbookStream, buffer, size) == kStorageOk;
}

bool XlsBook::SaveAs(const char* path)
{
    return SaveAs(WidenString(path).c_str());
}

bool XlsBook::SaveAs(const wchar_t* path)
{
    Close();
    if (!file_.Create(path)) return false;
    if (file_.MakeStream(kWorkbookStream) != kStorageOk) return false;
    return Save();
}

uint32_t XlsBook::StreamSize()
{
    uint64_t size = globals_.RecordSize();
    for (Worksheet& w : worksheets_) size += w.RecordSize();
    return size > 0xFFFFFFFFull ? 0 : uint32_t(size);  // 0: does not fit a stream position
}

uint32_t XlsBook::WriteRecords(uint8_t* buffer)
{
    uint32_t p = globals_.Write(buffer);
    for (size_t i = 0; i < worksheets_.size(); ++i) {
        Worksheet& w = worksheets_[i];
        // The order of Worksheet::Write, with each compacted block's cell records made again just
        // for its own write.
        p += w.bof.Write(buffer + p);
        p += w.index.Write(buffer + p);
        p += w.colInfos.Write(buffer + p);
        p += w.dimensions.Write(buffer + p);
        for (size_t b = 0; b < w.cellTable.blocks.size(); ++b) {
            auto& block = w.cellTable.blocks[b];
            if (block.compacted && i < sheets_.size()) {
                int first = int(b) * 32;
                BuildBlockCells(*sheets_[i], block, first, first + int(block.rows.size()), false);
                block.compacted = false;
                p += block.Write(buffer + p);
                std::vector<RefCount::SmartPtr<CellBlock>>().swap(block.cells);
                block.compacted = true;
            } else {
                p += block.Write(buffer + p);
            }
        }
        p += w.window.Write(buffer + p);
        p += w.mergedCells.Write(buffer + p);
        p += w.eof.Write(buffer + p);
    }
    return p;
}

void XlsBook::AdjustStreamPositions()
{
    AdjustBoundSheetPositions();
    AdjustDBCellPositions();
}

void XlsBook::AdjustBoundSheetPositions()
{
    uint32_t pos = globals_.RecordSize();
    for (size_t i = 0; i < globals_.sheets.size() && i < worksheets_.size(); ++i) {
        globals_.sheets[i].bofPosition = pos;
        pos += worksheets_[i].RecordSize();
    }
}

void XlsBook::AdjustDBCellPositions()
{
    uint32_t pos = globals_.RecordSize();
    for (Worksheet& w : worksheets_) {
        pos += w.bof.RecordSize() + w.index.RecordSize() + w.colInfos.RecordSize() + w.dimensions.RecordSize();
        auto& blocks = w.cellTable.blocks;
        for (size_t b = 0; b < blocks.size(); ++b) {
            auto& block = blocks[b];
            if (!block.compacted) block.Measure();
            uint32_t blockSize = block.dbcell.firstRowOffset;  // ROW records and cell records
            if (b < w.index.positions.size()) w.index.positions[b] = pos + blockSize;
            pos += blockSize + block.dbcell.RecordSize();
        }
        pos += w.window.RecordSize() + w.mergedCells.RecordSize() + w.eof.RecordSize();
    }
}


namespace {

// Cell records of one row in the making.
class RowWriter {
public:
    RowWriter(RowBlock& block, uint16_t row) : block_(block), row_(row) {}

    CellBlock::CellRecord* Add(uint16_t kind, uint16_t column, uint32_t xf)
    {
        auto& cells = block_.cells;
        if (cells.size() == cells.capacity()) cells.reserve(cells.size() + 1000);
        RefCount::SmartPtr<CellBlock> holder(new CellBlock);
        holder->SetType(kind);
        CellBlock::CellRecord* r = holder->record;
        r->row = row_;
        r->column = column;
        r->xfIndex = uint16_t(xf);
        cells.push_back(holder);
        return r;
    }

private:
    RowBlock& block_;
    uint16_t row_;
};

// The RK form of a number cell, when it has one.
bool RkOf(const XlsCell& cell, uint32_t& rk)
{
    if (cell.GetKind() == XlsCell::INTEGER) {
        int v = cell.GetInt();
        if (!IsRkInteger(v)) return false;
        rk = RkFromInteger(v);
        return true;
    }
    if (cell.GetKind() == XlsCell::REAL) return RkForReal(cell.GetReal(), rk);
    return false;
}

}  // namespace

void XlsBook::UpdateRecords()
{
    Rebuild(false);
}

void XlsBook::Rebuild(bool compact)
{
    size_t n = sheets_.size();
    worksheets_.clear();
    worksheets_.resize(n);
    Workbook::SharedStringTable& sst = globals_.sst;
    sst.total = 0;
    sst.unique = 0;
    sst.strings.clear();
    narrowIndex_.clear();
    wideIndex_.clear();

    for (size_t i = 0; i < n; ++i) {
        XlsSheet& sheet = *sheets_[i];
        Worksheet& w = worksheets_[i];
        const int R = sheet.GetRowCount(), C = sheet.GetColCount();
        const size_t blockCount = (size_t(R) + 31) / 32;
        w.index.firstRow = 0;
        w.index.lastRowPlusOne = uint32_t(R);
        w.index.positions.assign(blockCount, 0);
        w.dimensions.firstRow = 0;
        w.dimensions.lastRowPlusOne = uint32_t(R);
        w.dimensions.firstColumn = 0;
        w.dimensions.lastColumnPlusOne = uint16_t(C);
        w.colInfos.infos = sheet.ColumnInfo().infos;
        if (i > 0) w.window.options &= uint16_t(~kSheetShownBits);
        w.cellTable.blocks.resize(blockCount);

        for (size_t b = 0; b < blockCount; ++b) {
            RowBlock& block = w.cellTable.blocks[b];
            int first = int(b) * 32, end = std::min(R, first + 32);
            block.rows.reserve(size_t(end - first));
            for (int r = first; r < end; ++r) {
                block.rows.emplace_back();
                block.rows.back().rowIndex = uint16_t(r);
                block.rows.back().lastColumnPlusOne = uint16_t(C);
                block.dbcell.offsets.push_back(0);
            }
            BuildBlockCells(sheet, block, first, end, true);
            if (compact) {
                block.Measure();
                std::vector<RefCount::SmartPtr<CellBlock>>().swap(block.cells);
                block.compacted = true;
            }
        }

        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < C; ++c) {
                const XlsCell& cell = sheet.CellRef(r, c);
                uint32_t rows = cell.GetMergedRows() ? cell.GetMergedRows() : 1;
                uint32_t cols = cell.GetMergedColumns() ? cell.GetMergedColumns() : 1;
                if (rows <= 1 && cols <= 1) continue;
                Worksheet::MergedCells::MergedCell m;
                m.firstRow = uint16_t(r);
                m.lastRow = uint16_t(std::min<uint32_t>(uint32_t(r) + rows - 1, XlsSheet::kMaxRows - 1));
                m.firstColumn = uint16_t(c);
                m.lastColumn = uint16_t(std::min<uint32_t>(uint32_t(c) + cols - 1, XlsSheet::kMaxColumns - 1));
                w.mergedCells.ranges.push_back(m);
            }
        }
    }
}

// The cell records of rows firstRow .. endRow - 1, in row and column order. With countStrings the texts
// are counted and entered into the shared string table; without, they are only looked up (a block made
// again for its write after it was measured).
void XlsBook::BuildBlockCells(XlsSheet& sheet, RowBlock& block, int firstRow, int endRow, bool countStrings)
{
    Workbook::SharedStringTable& sst = globals_.sst;
    const int C = sheet.GetColCount();
    block.cells.clear();
    for (int r = firstRow; r < endRow; ++r) {
        if (block.cells.capacity() < block.cells.size() + 1000) block.cells.reserve(block.cells.size() + 1000);
        RowWriter row(block, uint16_t(r));
        for (int c = 0; c < C;) {
            const XlsCell& cell = sheet.CellRef(r, c);
            const uint32_t xf = cell.GetXFIndex();
            uint32_t rk;
            switch (cell.GetKind()) {
            case XlsCell::INTEGER:
            case XlsCell::REAL:
                if (RkOf(cell, rk)) {
                    int end = c + 1;
                    uint32_t nextRk;
                    while (end < C && sheet.CellRef(r, end).GetKind() == cell.GetKind() &&
                           RkOf(sheet.CellRef(r, end), nextRk))
                        ++end;
                    if (end - c >= 2) {
                        auto* m = static_cast<CellBlock::MulRK*>(row.Add(0x00BD, uint16_t(c), xf));
                        m->entries.resize(size_t(end - c));
                        for (int k = c; k < end; ++k) {
                            const XlsCell& e = sheet.CellRef(r, k);
                            RkOf(e, m->entries[size_t(k - c)].rk);
                            m->entries[size_t(k - c)].xfIndex = uint16_t(e.GetXFIndex());
                        }
                        m->lastColumn = uint16_t(end - 1);
                        c = end;
                        continue;
                    }
                    static_cast<CellBlock::RK*>(row.Add(0x027E, uint16_t(c), xf))->rk = rk;
                } else {
                    static_cast<CellBlock::Number*>(row.Add(0x0203, uint16_t(c), xf))->value = cell.GetReal();
                }
                break;
            case XlsCell::STRING:
            case XlsCell::WSTRING: {
                if (countStrings) ++sst.total;
                uint32_t index = 0;
                if (cell.GetKind() == XlsCell::STRING) {
                    const char* t = cell.GetText();
                    std::string key(t ? t : "");
                    auto it = narrowIndex_.find(key);
                    if (it != narrowIndex_.end()) {
                        index = it->second;
                    } else if (countStrings) {
                        index = sst.unique++;
                        narrowIndex_.emplace(key, index);
                        sst.strings.emplace_back();
                        sst.strings.back() = key.c_str();
                    }
                } else {
                    const wchar_t* t = cell.GetWideText();
                    std::wstring key(t ? t : L"");
                    auto it = wideIndex_.find(key);
                    if (it != wideIndex_.end()) {
                        index = it->second;
                    } else if (countStrings) {
                        index = sst.unique++;
                        wideIndex_.emplace(key, index);
                        sst.strings.emplace_back();
                        sst.strings.back() = key.c_str();
                    }
                }
                static_cast<CellBlock::LabelSST*>(row.Add(0x00FD, uint16_t(c), xf))->sstIndex = index;
                break;
            }
            case XlsCell::FORMULA:
                cell.CopyFormulaTo(*static_cast<CellBlock::Formula*>(row.Add(0x0006, uint16_t(c), xf)));
                break;
            default:
                row.Add(0x0201, uint16_t(c), xf);
                break;
            }
            ++c;
        }
    }
}

// ---- sheets and names -----------------------------------------------------------------------------------

static bool SameName(const ShortString& s, const char* name)
{
    return !s.IsWide() && s.narrow == name;
}

static bool SameName(const ShortString& s, const wchar_t* name)
{
    return s.IsWide() && s.wide == name;
}

static size_t NameLength(const char* name)
{
    return std::strlen(name);
}

static size_t NameLength(const wchar_t* name)
{
    return Utf16FromWide(name, std::wcslen(name)).size();
}

template <typename Char>
int XlsBook::FindSheet(const Char* name) const
{
    if (!name) return -1;
    for (size_t i = 0; i < globals_.sheets.size(); ++i)
        if (SameName(globals_.sheets[i].name, name)) return int(i);
    return -1;
}

XlsSheet* XlsBook::GetSheetByName(const char* name)
{
    return GetSheet(FindSheet(name));
}

XlsSheet* XlsBook::GetSheetByName(const wchar_t* name)
{
    return GetSheet(FindSheet(name));
}

template <typename Char>
XlsSheet* XlsBook::AddNamed(const Char* name, int position)
{
    const int count = GetSheetCount();
    if (!name || FindSheet(name) >= 0) return nullptr;
    size_t length = NameLength(name);
    if (length == 0 || length > ShortString::kMaxLength) return nullptr;
    if (position == -1) position = count;
    if (position < 0 || position > count) return nullptr;
    try {
        Workbook::BoundSheet bound;
        bound.name = name;
        Worksheet records;
        records.window.options &= uint16_t(~kSheetShownBits);
        globals_.sheets.insert(globals_.sheets.begin() + position, bound);
        worksheets_.insert(worksheets_.begin() + position, std::move(records));
        sheets_.insert(sheets_.begin() + position, RefCount::SmartPtr<XlsSheet>(new XlsSheet(this, position)));
    } catch (const std::bad_alloc&) {
        // Put the lists back in step.
        if (globals_.sheets.size() > size_t(count)) globals_.sheets.erase(globals_.sheets.begin() + position);
        if (worksheets_.size() > size_t(count)) worksheets_.erase(worksheets_.begin() + position);
        return nullptr;
    }
    for (size_t i = size_t(position); i < sheets_.size(); ++i) sheets_[i]->SetIndex(int(i));
    return sheets_[size_t(position)].Get();
}

XlsSheet* XlsBook::AddNamedSheet(const char* name, int position)
{
    return AddNamed(name, position);
}

XlsSheet* XlsBook::AddNamedSheet(const wchar_t* name, int position)
{
    return AddNamed(name, position);
}

XlsSheet* XlsBook::AddSheet(int position)
{
    const int count = GetSheetCount();
    if (position != -1 && (position < 0 || position > count)) return nullptr;
    // The lowest free number: with Sheet1 and Sheet3 in use the next sheet is Sheet2, then Sheet4.
    // At most `count` names are taken, so one of 1 .. count + 1 is free.
    for (int k = 1; k <= count + 1; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Sheet%d", k);
        if (XlsSheet* s = AddNamed(name, position)) return s;
    }
    return nullptr;
}

bool XlsBook::DeleteSheet(int index)
{
    if (index < 0 || index >= GetSheetCount()) return false;
    globals_.sheets.erase(globals_.sheets.begin() + index);
    worksheets_.erase(worksheets_.begin() + index);
    sheets_.erase(sheets_.begin() + index);
    for (size_t i = size_t(index); i < sheets_.size(); ++i) sheets_[i]->SetIndex(int(i));
    return true;
}

bool XlsBook::DeleteSheetByName(const char* name)
{
    int i = FindSheet(name);
    return i >= 0 && DeleteSheet(i);
}

bool XlsBook::DeleteSheetByName(const wchar_t* name)
{
    int i = FindSheet(name);
    return i >= 0 && DeleteSheet(i);
}

const char* XlsBook::GetSheetName(int index) const
{
    if (index < 0 || size_t(index) >= globals_.sheets.size()) return nullptr;
    return globals_.sheets[size_t(index)].name.Narrow();
}

const wchar_t* XlsBook::GetWideSheetName(int index) const
{
    if (index < 0 || size_t(index) >= globals_.sheets.size()) return nullptr;
    return globals_.sheets[size_t(index)].name.Wide();
}

bool XlsBook::GetSheetName(int index, char* buffer) const
{
    const char* name = GetSheetName(index);
    if (!name) return false;
    std::strcpy(buffer, name);
    return true;
}

bool XlsBook::GetWideSheetName(int index, wchar_t* buffer) const
{
    const wchar_t* name = GetWideSheetName(index);
    if (!name) return false;
    std::wcscpy(buffer, name);
    return true;
}

template <typename Char>
bool XlsBook::RenameAt(int index, const Char* name)
{
    if (index < 0 || index >= GetSheetCount() || !name || FindSheet(name) >= 0) return false;
    size_t length = NameLength(name);
    if (length == 0 || length > ShortString::kMaxLength) return false;
    globals_.sheets[size_t(index)].name = name;
    return true;
}

bool XlsBook::RenameSheet(int index, const char* name)
{
    return RenameAt(index, name);
}

bool XlsBook::RenameSheet(int index, const wchar_t* name)
{
    return RenameAt(index, name);
}

bool XlsBook::RenameSheet(const char* oldName, const char* newName)
{
    return RenameAt(FindSheet(oldName), newName);
}

bool XlsBook::RenameSheet(const wchar_t* oldName, const wchar_t* newName)
{
    return RenameAt(FindSheet(oldName), newName);
}

}  // namespace Xls
