/*
 * Turns one row of a sheet into cell records, in a single pass that either counts bytes or writes
 * them. MeasureRow and WriteRow run the same template, so their sizes agree as long as the sheet
 * is not changed in between. Measuring with enterTexts puts the texts into the shared table;
 * writing only looks them up. The narrow and wide maps hold separate keys but number their texts
 * from the one table.
 */
#include "pelloran/xls/cellrecordencoder.h"

#include <cstring>

#include "pelloran/common/lebytes.h"
#include "pelloran/xls/worksheet.h"
#include "pelloran/xls/xlssheet.h"

namespace Xls {

namespace {

typedef Worksheet::CellTable::RowBlock::CellBlock CellBlock;

enum : uint32_t {
    kBlankSize = 10,     // header, row, column, XF
    kRkSize = 14,        // ... and the RK value
    kLabelSstSize = 14,  // ... and the string's index
    kNumberSize = 18,    // ... and the double
    kMulRkFixed = 10,    // header, row, first column, last column
    kMulRkEntry = 6,     // XF and RK value per column
};

// The RK form of a number cell, when it has one.
bool RkOf(const XlsCell& cell, uint32_t& rk)
{
    if (cell.GetKind() == XlsCell::INTEGER) {
        int v = cell.GetInt();
        // An integer outside the RK range is written as a NUMBER record instead.
        if (!IsRkInteger(v)) return false;
        rk = RkFromInteger(v);
        return true;
    }
    if (cell.GetKind() == XlsCell::REAL) return RkForReal(cell.GetReal(), rk);
    return false;
}

// The head every cell record shares: code, data size, row, column, XF index.
inline void Head(uint8_t* out, uint16_t code, uint32_t dataSize, int row, int column, uint32_t xf)
{
    // The size field leaves out the record's own 4-byte head, so callers pass the full size less
    // 4.
    LeBytes::Write(out, code, 0);
    LeBytes::Write(out, uint16_t(dataSize), 2);
    LeBytes::Write(out, uint16_t(row), 4);
    LeBytes::Write(out, uint16_t(column), 6);
    LeBytes::Write(out, uint16_t(xf), 8);
}

}  // namespace

// The table index of a text (with its terminator as the key, so texts compare byte for byte); with
// `enter` a text met for the first time becomes the table's next string.
template <typename Char>
static uint32_t IndexOf(const Char* text, std::map<std::basic_string<Char>, uint32_t>& index,
                        Workbook::SharedStringTable& sst, bool enter)
{
    static const Char kNone[1] = {0};
    std::basic_string<Char> key(text ? text : kNone);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    // A text that was not entered yields index 0, which is why the entering pass has to come
    // first.
    if (!enter) return 0;
    // The old count is the new text's index. The count and the list of strings grow together here,
    // so the index stays the position in the list.
    uint32_t at = sst.unique++;
    index.emplace(key, at);
    sst.strings.emplace_back();
    sst.strings.back() = key.c_str();
    return at;
}

uint32_t CellRecordEncoder::TextIndex(const XlsCell& cell, bool enter)
{
    // The total counts every text cell, repeats included: "a", "b", "a" adds 3 to it but at most 2
    // new strings.
    if (enter) ++sst_.total;
    return cell.GetKind() == XlsCell::STRING ? IndexOf(cell.GetText(), narrow_, sst_, enter)
                                             : IndexOf(cell.GetWideText(), wide_, sst_, enter);
}

template <bool kWrite>
uint32_t CellRecordEncoder::Row(const XlsSheet& sheet, int row, bool enterTexts, uint8_t* out)
{
    static const XlsCell kUntouched;
    const int C = sheet.GetColCount();
    int stored = 0;
    const XlsCell* cells = sheet.RowCells(row, stored);
    // Columns past the stored cells read as one shared default cell, so the loop needs no bounds
    // test of its own.
    auto at = [&](int c) -> const XlsCell& { return c < stored ? cells[c] : kUntouched; };
    uint32_t p = 0;
    uint32_t rks[XlsSheet::kMaxColumns];
    // The step is not in the loop head because a MULRK run moves `c` to its end by itself; the
    // other records reach the increment at the bottom.
    for (int c = 0; c < C;) {
        const XlsCell& cell = at(c);
        const uint32_t xf = cell.GetXFIndex();
        switch (cell.GetKind()) {
        case XlsCell::INTEGER:
        case XlsCell::REAL:
            if (RkOf(cell, rks[0])) {
                int end = c + 1;
                while (end < C && at(end).GetKind() == cell.GetKind() && RkOf(at(end), rks[end - c])) ++end;
                // A run holds cells of one kind only, so an INTEGER next to a REAL ends it. Three
                // cells take 10 + 18 = 28 bytes, against 42 as single RK records.
                if (end - c >= 2) {
                    uint32_t n = uint32_t(end - c);
                    if (kWrite) {
                        Head(out + p, 0x00BD, 6 + kMulRkEntry * n, row, c, 0);
                        uint8_t* e = out + p + 8;  // the entries replace the one XF field of the head
                        for (uint32_t k = 0; k < n; ++k) {
                            LeBytes::Write(e, uint16_t(at(c + int(k)).GetXFIndex()), kMulRkEntry * k);
                            LeBytes::Write(e, rks[k], kMulRkEntry * k + 2);
                        }
                        // The last column follows the entries: for columns 2 to 4 the value 4
                        // lands at offset 8 + 18 = 26 of the record.
                        LeBytes::Write(e, uint16_t(end - 1), kMulRkEntry * n);
                    }
                    p += kMulRkFixed + kMulRkEntry * n;
                    c = end;
                    continue;
                }
                if (kWrite) {
                    Head(out + p, 0x027E, kRkSize - 4, row, c, xf);
                    LeBytes::Write(out + p, rks[0], 10);
                }
                p += kRkSize;
            } else {
                if (kWrite) {
                    double d = cell.GetReal();
                    uint64_t bits;
                    // The copy keeps the double's exact bit pattern.
                    std::memcpy(&bits, &d, 8);
                    Head(out + p, 0x0203, kNumberSize - 4, row, c, xf);
                    LeBytes::Write(out + p, bits, 10);
                }
                p += kNumberSize;
            }
            break;
        case XlsCell::STRING:
        case XlsCell::WSTRING: {
            // The writing pass never enters a text, since that would change the table after it was
            // measured.
            uint32_t index = TextIndex(cell, enterTexts && !kWrite);
            if (kWrite) {
                Head(out + p, 0x00FD, kLabelSstSize - 4, row, c, xf);
                LeBytes::Write(out + p, index, 10);
            }
            p += kLabelSstSize;
            break;
        }
        case XlsCell::FORMULA: {
            CellBlock::Formula f;
            f.row = uint16_t(row);
            f.column = uint16_t(c);
            f.xfIndex = uint16_t(xf);
            cell.CopyFormulaTo(f);
            // The size counted and the bytes written come from two different methods, which must
            // agree for the row to fit its measure.
            p += kWrite ? f.Write(out + p) : f.RecordSize();
            break;
        }
        default:
            if (kWrite) Head(out + p, 0x0201, kBlankSize - 4, row, c, xf);
            p += kBlankSize;
            break;
        }
        ++c;
    }
    return p;
}

uint32_t CellRecordEncoder::MeasureRow(const XlsSheet& sheet, int row, bool enterTexts)
{
    // The null output is never touched, as every write stands behind kWrite.
    return Row<false>(sheet, row, enterTexts, nullptr);
}

uint32_t CellRecordEncoder::WriteRow(const XlsSheet& sheet, int row, uint8_t* out)
{
    return Row<true>(sheet, row, false, out);
}

}  // namespace Xls
