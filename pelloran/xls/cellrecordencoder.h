#pragma once
// The cell records of a save, made straight from a sheet's cells into bytes, one row at a time: BLANK for
// an empty cell, RK or MULRK (a run of two or more in a row) for numbers with an RK form, NUMBER for the
// others, LABELSST for texts, FORMULA with its attached records for a kept formula. The bytes are those
// the record classes of Worksheet write for the same cells; no record object is made except for formulas,
// so a sheet of millions of cells is measured and written without an allocation per cell.
//
// XlsBook's save measures every row first (entering the texts into the shared string table in the order
// the save meets them), then writes them, block after block, into the stream.
#include <cstdint>
#include <map>
#include <string>

#include "pelloran/xls/workbook.h"

namespace Xls {

class XlsCell;
class XlsSheet;

class CellRecordEncoder {
public:
    typedef std::map<std::string, uint32_t> NarrowIndex;
    typedef std::map<std::wstring, uint32_t> WideIndex;

    CellRecordEncoder(Workbook::SharedStringTable& sst, NarrowIndex& narrow, WideIndex& wide)
        : sst_(sst), narrow_(narrow), wide_(wide)
    {
    }

    // Bytes of the cell records of `row`. With `enterTexts` every text cell counts in the table's total
    // and a text met for the first time becomes its next string.
    uint32_t MeasureRow(const XlsSheet& sheet, int row, bool enterTexts);
    // Writes the cell records of `row` at `out` (MeasureRow's count of bytes, after the texts were
    // entered); returns the bytes written.
    uint32_t WriteRow(const XlsSheet& sheet, int row, uint8_t* out);

private:
    template <bool kWrite>
    uint32_t Row(const XlsSheet& sheet, int row, bool enterTexts, uint8_t* out);
    uint32_t TextIndex(const XlsCell& cell, bool enter);

    Workbook::SharedStringTable& sst_;
    NarrowIndex& narrow_;
    WideIndex& wide_;
};

}  // namespace Xls
