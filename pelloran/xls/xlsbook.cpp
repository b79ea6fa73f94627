/*
 * Keeps a workbook in step across three lists with one entry per sheet: the sheet entries of the
 * globals, the worksheet records and the sheet objects. A load parses the stream into records,
 * passes the cells on block by block, builds the sheet objects and drops the row blocks. A save
 * goes the other way: the records are rebuilt from the sheet objects and measured, stream
 * positions are filled in from those sizes, and the bytes then go to a sink in stream order.
 * Adding or deleting a sheet changes all three lists and renumbers the sheet objects behind it.
 */
#include "pelloran/xls/xlsbook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <new>
#include <string>

#include "pelloran/xls/cellrecordencoder.h"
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

// A constructor cannot return the result of the load, so a caller who needs to know whether it
// worked calls Load itself.
XlsBook::XlsBook(const char* path)
{
    Load(path);
}

// Closing does not save: changes since the last Save are lost with the object.
XlsBook::~XlsBook()
{
    Close();
}

void XlsBook::Close()
{
    if (file_.IsOpen()) file_.Close();
}

// The pointer goes into a vector, so it is good until sheets are added or deleted, or until a
// load, a save or UpdateRecords makes the records anew.
Worksheet* XlsBook::SheetRecords(int index)
{
    if (index < 0 || size_t(index) >= worksheets_.size()) return nullptr;
    return &worksheets_[size_t(index)];
}

// An index of -1 gives null, which the lookups by name rely on when FindSheet finds nothing.
XlsSheet* XlsBook::GetSheet(int index)
{
    if (index < 0 || index >= GetSheetCount()) return nullptr;
    return sheets_[size_t(index)].Get();
}

// Gives at least one sheet, even for a count of zero or less.
void XlsBook::CreateNew(int sheets)
{
    globals_ = Workbook();
    worksheets_.clear();
    globals_.fonts.resize(1);
    globals_.xfs.resize(21);
    globals_.styles.resize(6);
    globals_.sheets.resize(1);
    worksheets_.resize(1);
    // AddSheet inserts at the same place in all three lists, so the first sheet needs its object
    // before the loop starts.
    RebuildSheetObjects();
    for (int i = 1; i < sheets; ++i) AddSheet(-1);
}

// ---- load ------------------------------------------------------------------------------------------

bool XlsBook::Load(const char* path)
{
    // The temporary wide string lives until the call returns, so its pointer is good throughout.
    return Load(WidenString(path).c_str());
}

bool XlsBook::Load(const wchar_t* path)
{
    Close();
    // Opened for writing too, because the file stays open after a load and Save writes back into
    // it.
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
    // The raw bytes go before the sheet objects are built, so that the two do not take up memory
    // together; the swap frees the storage, which clear() would keep.
    std::vector<uint8_t>().swap(stream);
    oldSheets.clear();
    RebuildSheetObjects();
    // The cells hold what the cell records said, and every save makes the records anew from them.
    for (Worksheet& w : worksheets_) std::vector<Worksheet::CellTable::RowBlock>().swap(w.cellTable.blocks);
    return true;
}

// Called by the cell table for each row block it reads; the context is the LoadedCells that
// ParseStream set for that sheet.
void XlsBook::TakeBlock(RowBlock& block, void* context)
{
    XlsSheet::Collect(block, *static_cast<XlsSheet::LoadedCells*>(context));
}

// Gives a result between the parsing of a sheet and the building of its object; at other times the
// list is empty and the answer is null.
XlsSheet::LoadedCells* XlsBook::LoadedCellsOf(int index)
{
    if (index < 0 || size_t(index) >= loaded_.size()) return nullptr;
    return loaded_[size_t(index)].get();
}

// Accepts one globals substream followed by worksheets. The loop ends at the first position
// without a BOF code, so bytes behind the last substream are ignored.
bool XlsBook::ParseStream(const uint8_t* buffer, size_t size)
{
    loaded_.clear();
    size_t pos = 0;
    bool haveGlobals = false;
    while (pos < size && PeekCode(buffer, size, pos) == 0x0809) {
        BOF bof;
        // This BOF is read just to learn the type. The position does not move, since the
        // substream's own Read starts from the same BOF.
        if (!bof.Read(buffer + pos, size - pos)) return false;
        uint32_t n;
        if (bof.type == kSubstreamGlobals && !haveGlobals) {
            n = globals_.Read(buffer + pos, size - pos);
            haveGlobals = true;
        } else if (bof.type == kSubstreamWorksheet && haveGlobals) {
            worksheets_.emplace_back();
            loaded_.push_back(std::unique_ptr<XlsSheet::LoadedCells>(new XlsSheet::LoadedCells));
            worksheets_.back().cellTable.blockSink = &XlsBook::TakeBlock;
            // The context points to the heap object and not to the list's entry, so it holds when
            // the list grows.
            worksheets_.back().cellTable.sinkContext = loaded_.back().get();
            n = worksheets_.back().Read(buffer + pos, size - pos);
        } else {
            return false;  // charts, macro sheets, modules, or a second globals: not read, so refused
        }
        // A length of zero means a refused substream, and going on with it would also repeat the
        // same position for ever.
        if (!n) return false;
        pos += n;
    }
    // Names and records are matched by position, so three names with two worksheet substreams
    // cannot be paired and the stream is refused.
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
        // The sink's context is among the loaded cells being freed here, so a later read of these
        // records must not call it.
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

// Where the bytes of a save go, piece by piece in stream order.
class XlsBook::StreamSink {
public:
    // Put returns false to stop the save; EmitRecords then sends nothing more.
    virtual ~StreamSink() {}
    virtual bool Put(const uint8_t* bytes, uint32_t count) = 0;
};

namespace {

// Into a buffer of the stream's size.
class MemorySink : public XlsBook::StreamSink {
public:
    explicit MemorySink(uint8_t* out) : out_(out) {}
    bool Put(const uint8_t* bytes, uint32_t count) override
    {
        // An empty piece may come with a null pointer, from a vector without elements, and memcpy
        // must not be given one even for zero bytes.
        if (count) std::memcpy(out_ + written, bytes, count);
        written += count;
        return true;
    }
    uint32_t written = 0;

private:
    uint8_t* out_;
};

// Into the stream of the open file, which learnt its size beforehand.
class FileSink : public XlsBook::StreamSink {
public:
    // The pieces must add up to the size given to BeginWriteStream and arrive in stream order.
    explicit FileSink(StorageFile& file) : file_(file) {}
    bool Put(const uint8_t* bytes, uint32_t count) override { return file_.WriteStreamPiece(bytes, count) == kStorageOk; }

private:
    StorageFile& file_;
};

}  // namespace

bool XlsBook::SaveNoThrow()
{
    // The records are measured first, so that the stream's size and every position in it are known
    // before the first byte goes out; then the stream is written block by block, never held whole.
    Rebuild(true);
    AdjustStreamPositions();
    uint32_t size = StreamSize();
    // Too large a stream is refused here, before the stream in the file is touched.
    if (size == 0) return false;
    if (file_.BeginWriteStream(kWorkbookStream, size) != kStorageOk) return false;
    FileSink sink(file_);
    bool written = EmitRecords(sink);
    // EndWriteStream stands first so that it also runs after a failed piece; a write once begun is
    // ended in either case.
    return file_.EndWriteStream() == kStorageOk && written;
}

bool XlsBook::SaveAs(const char* path)
{
    return SaveAs(WidenString(path).c_str());
}

// The file open until now is closed first, even if the new one then cannot be created. On success
// the new file stays open, so a later Save goes there.
bool XlsBook::SaveAs(const wchar_t* path)
{
    Close();
    if (!file_.Create(path)) return false;
    if (file_.MakeStream(kWorkbookStream) != kStorageOk) return false;
    return Save();
}

// The sum is kept in 64 bits so that passing 4 GB shows up as a large number instead of wrapping
// to a small one.
uint32_t XlsBook::StreamSize()
{
    uint64_t size = globals_.RecordSize();
    for (Worksheet& w : worksheets_) size += w.RecordSize();
    return size > 0xFFFFFFFFull ? 0 : uint32_t(size);  // 0: does not fit a stream position
}

// The buffer needs StreamSize() bytes, and the positions must have been set by
// AdjustStreamPositions. A result below StreamSize() means that writing stopped early.
uint32_t XlsBook::WriteRecords(uint8_t* buffer)
{
    MemorySink sink(buffer);
    EmitRecords(sink);
    return sink.written;
}

// Writes what the last measuring described and works out no positions itself. The globals, with
// the shared string table, go out before any cell, so the table must be complete before this call.
bool XlsBook::EmitRecords(StreamSink& sink)
{
    std::vector<uint8_t> chunk;
    // One buffer serves every piece. The written length is checked against RecordSize because the
    // stream positions were added up from those sizes.
    auto put = [&](Record& r) {
        chunk.resize(r.RecordSize());
        uint32_t n = r.Write(chunk.data());
        return XLS_CHECK(n == chunk.size()) && sink.Put(chunk.data(), n);
    };
    chunk.resize(globals_.RecordSize());
    if (!sink.Put(chunk.data(), globals_.Write(chunk.data()))) return false;
    CellRecordEncoder encoder(globals_.sst, narrowIndex_, wideIndex_);
    for (size_t i = 0; i < worksheets_.size(); ++i) {
        Worksheet& w = worksheets_[i];
        // The order of Worksheet::Write; a measured block's cell records are made again from the cells,
        // straight into the bytes of its write.
        if (!put(w.bof) || !put(w.index) || !put(w.colInfos) || !put(w.dimensions)) return false;
        for (size_t b = 0; b < w.cellTable.blocks.size(); ++b) {
            RowBlock& block = w.cellTable.blocks[b];
            chunk.resize(block.RecordSize());
            uint32_t p = 0;
            // A compacted block has sizes and offsets but no cell objects, so its three parts are
            // written here in file order: ROW records, cell records, DBCELL.
            if (block.compacted && i < sheets_.size()) {
                for (RowBlock::Row& r : block.rows) p += r.Write(chunk.data() + p);
                // Blocks are 32 rows apart, so block 2 starts at row 64; the number of ROW records
                // tells where a shorter last block ends.
                int first = int(b) * 32;
                for (int r = first; r < first + int(block.rows.size()); ++r)
                    p += encoder.WriteRow(*sheets_[i], r, chunk.data() + p);
                p += block.dbcell.Write(chunk.data() + p);
            } else {
                p = block.Write(chunk.data());
            }
            // A block of another length than measured would shift everything behind it away from
            // the positions already written in the globals.
            if (!XLS_CHECK(p == chunk.size()) || !sink.Put(chunk.data(), p)) return false;
        }
        if (!put(w.window)) return false;
        chunk.resize(w.mergedCells.RecordSize());
        if (!sink.Put(chunk.data(), w.mergedCells.Write(chunk.data())) || !put(w.eof)) return false;
    }
    return true;
}

// Needs the final sizes of all records, so it runs after the records are rebuilt and before the
// first byte is written. The order of the two steps does not matter.
void XlsBook::AdjustStreamPositions()
{
    AdjustBoundSheetPositions();
    AdjustDBCellPositions();
}

// Each sheet entry gets the stream offset of its sheet's BOF: with globals of 1000 bytes and a
// first sheet of 500, the first two positions are 1000 and 1500.
void XlsBook::AdjustBoundSheetPositions()
{
    uint32_t pos = globals_.RecordSize();
    for (size_t i = 0; i < globals_.sheets.size() && i < worksheets_.size(); ++i) {
        globals_.sheets[i].bofPosition = pos;
        pos += worksheets_[i].RecordSize();
    }
}

// Walks the stream in the order of EmitRecords, adding up sizes, and notes in each INDEX where the
// DBCELL of every row block lies. A change to the order of writing has to be made here too.
void XlsBook::AdjustDBCellPositions()
{
    uint32_t pos = globals_.RecordSize();
    for (Worksheet& w : worksheets_) {
        pos += w.bof.RecordSize() + w.index.RecordSize() + w.colInfos.RecordSize() + w.dimensions.RecordSize();
        auto& blocks = w.cellTable.blocks;
        for (size_t b = 0; b < blocks.size(); ++b) {
            auto& block = blocks[b];
            // A compacted block was measured when it was built and has no cell objects left to
            // measure again.
            if (!block.compacted) block.Measure();
            uint32_t blockSize = block.dbcell.firstRowOffset;  // ROW records and cell records
            // A block at 2000 with 20 bytes of ROW records and 28 of cells has its DBCELL at 2048.
            if (b < w.index.positions.size()) w.index.positions[b] = pos + blockSize;
            pos += blockSize + block.dbcell.RecordSize();
        }
        pos += w.window.RecordSize() + w.mergedCells.RecordSize() + w.eof.RecordSize();
    }
}

// Leaves the cell records as objects for SheetRecords to show. The INDEX and sheet positions are
// not yet valid; AdjustStreamPositions sets them.
void XlsBook::UpdateRecords()
{
    Rebuild(false);
}

// Every worksheet record set made anew from the sheet objects, and the shared string table from their
// texts. Compact: each row block is only measured (its cell records are made again as it is written);
// otherwise each block also holds its cell records as objects, read back from the bytes of the encoder.
void XlsBook::Rebuild(bool compact)
{
    size_t n = sheets_.size();
    // The records start from their defaults, so direct changes to a worksheet's records are gone
    // after this; what lasts must be in the sheet objects.
    worksheets_.clear();
    worksheets_.resize(n);
    Workbook::SharedStringTable& sst = globals_.sst;
    // The counts, the strings and both indexes are emptied together, since the encoder works on
    // them as one table; a leftover index entry would refer to a string that is gone.
    sst.total = 0;
    sst.unique = 0;
    sst.strings.clear();
    narrowIndex_.clear();
    wideIndex_.clear();
    CellRecordEncoder encoder(sst, narrowIndex_, wideIndex_);
    std::vector<uint8_t> bytes;

    for (size_t i = 0; i < n; ++i) {
        XlsSheet& sheet = *sheets_[i];
        Worksheet& w = worksheets_[i];
        const int R = sheet.GetRowCount(), C = sheet.GetColCount();
        // Rounds up: 32 rows give one block, 33 give two and an empty sheet none.
        const size_t blockCount = (size_t(R) + 31) / 32;
        w.index.firstRow = 0;
        w.index.lastRowPlusOne = uint32_t(R);
        w.index.positions.assign(blockCount, 0);
        w.dimensions.firstRow = 0;
        w.dimensions.lastRowPlusOne = uint32_t(R);
        w.dimensions.firstColumn = 0;
        w.dimensions.lastColumnPlusOne = uint16_t(C);
        w.colInfos.infos = sheet.ColumnInfo().infos;
        // Decided by position on every rebuild, so when the first sheet is deleted the one moving
        // into its place gets the default bits.
        if (i > 0) w.window.options &= uint16_t(~kSheetShownBits);
        w.cellTable.blocks.resize(blockCount);

        for (size_t b = 0; b < blockCount; ++b) {
            RowBlock& block = w.cellTable.blocks[b];
            // The last block may be short: with 40 rows, block 1 covers rows 32 to 39.
            int first = int(b) * 32, end = std::min(R, first + 32);
            block.rows.reserve(size_t(end - first));
            block.dbcell.offsets.clear();
            uint32_t rowsSize = 0, cellsSize = 0, previousRow = 0;
            for (int r = first; r < end; ++r) {
                block.rows.emplace_back();
                block.rows.back().rowIndex = uint16_t(r);
                block.rows.back().lastColumnPlusOne = uint16_t(C);
                rowsSize += block.rows.back().RecordSize();
            }
            for (int r = first; r < end; ++r) {
                // Every row has a record for each of its columns, so each row's first cell record
                // lies right behind the previous row's records.
                uint32_t rowBytes = encoder.MeasureRow(sheet, r, true);
                // The first offset counts from the end of the block's first ROW record, 20 bytes
                // long, to the first cell; each later one is the size of the row before. Three
                // rows with 50, 70 and 30 bytes of cells have 60 bytes of ROW records and give the
                // offsets 40, 50 and 70.
                block.dbcell.offsets.push_back(uint16_t(r == first ? rowsSize - 20 : previousRow));
                previousRow = rowBytes;
                cellsSize += rowBytes;
            }
            block.cellsSize = cellsSize;
            // The distance from the DBCELL back to the block's first ROW record: 60 + 150 = 210
            // for the three rows above.
            block.dbcell.firstRowOffset = rowsSize + cellsSize;
            block.compacted = true;
            if (!compact) {
                bytes.resize(cellsSize);
                uint32_t p = 0;
                for (int r = first; r < end; ++r) p += encoder.WriteRow(sheet, r, bytes.data() + p);
                // When the bytes do not read back, the block stays compacted and EmitRecords
                // encodes its cells from the sheet instead.
                block.compacted = !ReadCellRecords(bytes, block);
            }
        }

        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < C; ++c) {
                const XlsCell& cell = sheet.CellRef(r, c);
                // A merged size of 0 counts as 1, and a cell of one row and one column gives no
                // range.
                uint32_t rows = cell.GetMergedRows() ? cell.GetMergedRows() : 1;
                uint32_t cols = cell.GetMergedColumns() ? cell.GetMergedColumns() : 1;
                if (rows <= 1 && cols <= 1) continue;
                Worksheet::MergedCells::MergedCell m;
                m.firstRow = uint16_t(r);
                // The last row and column are inclusive: a cell at row 4, column 1 merged over 2
                // rows and 3 columns gives rows 4 to 5 and columns 1 to 3. The limit is applied
                // before the cut to 16 bits, where a larger sum could wrap.
                m.lastRow = uint16_t(std::min<uint32_t>(uint32_t(r) + rows - 1, XlsSheet::kMaxRows - 1));
                m.firstColumn = uint16_t(c);
                m.lastColumn = uint16_t(std::min<uint32_t>(uint32_t(c) + cols - 1, XlsSheet::kMaxColumns - 1));
                w.mergedCells.ranges.push_back(m);
            }
        }
    }
}

// The cell records of a block as objects, read from their bytes; false when they do not read back.
bool XlsBook::ReadCellRecords(const std::vector<uint8_t>& bytes, RowBlock& block)
{
    block.cells.clear();
    size_t pos = 0;
    while (pos < bytes.size()) {
        RefCount::SmartPtr<CellBlock> cell(new CellBlock);
        uint32_t n = cell->Read(bytes.data() + pos, bytes.size() - pos);
        // A length of zero would leave the position where it is and the loop would not end.
        if (!XLS_CHECK(n > 0)) return false;
        block.cells.push_back(cell);
        pos += n;
    }
    return true;
}

// ---- sheets and names -----------------------------------------------------------------------------------

static bool SameName(const ShortString& s, const char* name)
{
    // The comparison is exact, case included, and a narrow name matches just names that are stored
    // narrow; the overload below does the same for wide ones.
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
    // Counted in UTF-16 units, as the record stores them: where wchar_t has 32 bits, one character
    // outside the basic plane counts as two.
    return Utf16FromWide(name, std::wcslen(name)).size();
}

// Gives -1 for a null or unknown name. Callers pass that on unchecked where the next function
// refuses a negative index.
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

// All refusals come before the first change: a null, used, empty or too long name, or a position
// outside 0 to the sheet count, where -1 stands for the end.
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
        // The sheet object goes in last, so when its creation fails the other two lists have grown
        // by one, which the handler below tells from their sizes.
        globals_.sheets.insert(globals_.sheets.begin() + position, bound);
        worksheets_.insert(worksheets_.begin() + position, std::move(records));
        sheets_.insert(sheets_.begin() + position, RefCount::SmartPtr<XlsSheet>(new XlsSheet(this, position)));
    } catch (const std::bad_alloc&) {
        // Put the lists back in step.
        if (globals_.sheets.size() > size_t(count)) globals_.sheets.erase(globals_.sheets.begin() + position);
        if (worksheets_.size() > size_t(count)) worksheets_.erase(worksheets_.begin() + position);
        return nullptr;
    }
    // Sheets behind the new one have moved up: inserting at 1 among three sheets renumbers 1 to 3.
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
    // Checked here because AddNamed returns null for a bad position as well as for a used name,
    // and the loop would take it for a used name each time.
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
    // The sheets behind the deleted one move down by one and must learn their new index, by which
    // their records are found.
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

// On false the buffer is left as it was.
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

// Refuses a name already in use, the sheet's own current name included. An index of -1 from a
// failed lookup of the old name is refused as well.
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
