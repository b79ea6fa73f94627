#pragma once
// An Excel workbook (.xls, BIFF8 in the stream "Workbook" of a compound document).
//
//   Xls::XlsBook book;
//   book.CreateNew(1);                          // one sheet, "Sheet1"
//   book.GetSheet(0)->CellAt(0, 0)->Set(42);    // take a fresh cell pointer for every cell set
//   book.GetSheet(0)->CellAt(0, 1)->Set(L"中文");
//   book.SaveAs("out.xls");                     // the file stays open (and locked) until Close
//   book.Close();
//
// Load reads a workbook of worksheets; a workbook holding any other substream (a chart, macro sheet or
// module, or a chart inside a worksheet) is refused, so that a save never writes it back inconsistent.
// Nothing throws; every operation reports by its result. Sheet names exist in an 8-bit and a wide form,
// each compared only with names of its own width.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelloran/xls/refcount.h"
#include "pelloran/xls/storagefile.h"
#include "pelloran/xls/workbook.h"
#include "pelloran/xls/worksheet.h"
#include "pelloran/xls/xlssheet.h"

namespace Xls {

class XlsBook {
public:
    XlsBook();
    explicit XlsBook(const char* path);  // Load(path); its result is not reported
    ~XlsBook();
    XlsBook(const XlsBook&) = delete;
    XlsBook& operator=(const XlsBook&) = delete;

    void Close();  // closes the file; the contents stay in memory
    void CreateNew(int sheets);  // max(sheets, 1) sheets named Sheet1, Sheet2, ...; the file is untouched
    // Replaces the contents by the file's and keeps the file open for Save. False when the file cannot
    // be opened or is not a workbook this component reads; the contents then stay and no file is open.
    bool Load(const char* path);
    bool Load(const wchar_t* path);
    bool Save();  // false without an open file or when the write fails
    bool SaveAs(const char* path);
    bool SaveAs(const wchar_t* path);

    int GetSheetCount() const { return int(sheets_.size()); }
    XlsSheet* GetSheet(int index);  // null outside 0..count-1
    XlsSheet* GetSheetByName(const char* name);
    XlsSheet* GetSheetByName(const wchar_t* name);
    XlsSheet* AddSheet(int position = -1);
    // Null when a sheet of the same width has the name, the name is empty or longer than 255 characters,
    // or the position lies outside 0..count (-1 appends).
    XlsSheet* AddNamedSheet(const char* name, int position = -1);
    XlsSheet* AddNamedSheet(const wchar_t* name, int position = -1);
    bool DeleteSheet(int index);
    bool DeleteSheetByName(const char* name);
    bool DeleteSheetByName(const wchar_t* name);
    const char* GetSheetName(int index) const;
    const wchar_t* GetWideSheetName(int index) const;
    bool GetSheetName(int index, char* buffer) const;
    bool GetWideSheetName(int index, wchar_t* buffer) const;
    bool RenameSheet(int index, const char* name);
    bool RenameSheet(int index, const wchar_t* name);
    bool RenameSheet(const char* oldName, const char* newName);
    bool RenameSheet(const wchar_t* oldName, const wchar_t* newName);

    // Inner steps of Load and Save, open for the format table, the sheets and tests.
    Workbook& Globals() { return globals_; }
    Worksheet* SheetRecords(int index);
    bool ParseStream(const uint8_t* buffer, size_t size);
    void RebuildSheetObjects();
    void UpdateRecords();
    void AdjustStreamPositions();
    void AdjustBoundSheetPositions();
    void AdjustDBCellPositions();
    uint32_t WriteRecords(uint8_t* buffer);
    uint32_t StreamSize();
    // Cells taken out of sheet `index` while it was read (null when none are waiting).
    XlsSheet::LoadedCells* LoadedCellsOf(int index);

    class StreamSink;

private:
    template <typename Char>
    int FindSheet(const Char* name) const;
    template <typename Char>
    XlsSheet* AddNamed(const Char* name, int position);
    template <typename Char>
    bool RenameAt(int index, const Char* name);
    bool LoadFile();
    bool SaveNoThrow();
    void Rebuild(bool compact);
    static bool ReadCellRecords(const std::vector<uint8_t>& bytes, Worksheet::CellTable::RowBlock& block);
    bool EmitRecords(StreamSink& sink);

    static void TakeBlock(Worksheet::CellTable::RowBlock& block, void* context);
    std::vector<std::unique_ptr<XlsSheet::LoadedCells>> loaded_;  // between ParseStream and the sheets

    // Texts to SST index, for one save.
    std::map<std::string, uint32_t> narrowIndex_;
    std::map<std::wstring, uint32_t> wideIndex_;

    StorageFile file_;
    Workbook globals_;
    std::vector<Worksheet> worksheets_;
    std::vector<RefCount::SmartPtr<XlsSheet>> sheets_;
};

}  // namespace Xls
