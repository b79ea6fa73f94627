// The rebuild behind Save: which records the cells become, shared strings, row blocks and positions.
#include <gtest/gtest.h>

#include "pelloran/xls/xlsbook.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

namespace {

typedef Worksheet::CellTable::RowBlock::CellBlock CellBlock;

// The stream Save would write, without a file.
Bytes Stream(XlsBook& b)
{
    // The order matters: the cells must have become records before stream positions can be worked
    // out from the records' sizes, and the buffer is sized from the finished result.
    b.UpdateRecords();
    b.AdjustStreamPositions();
    Bytes out(b.StreamSize());
    EXPECT_EQ(out.size(), b.WriteRecords(out.data()));
    return out;
}

// Lists the record codes of one row block in the order the cells will be written, so a run joined
// into one record appears once.
std::vector<uint16_t> CellKinds(XlsBook& b, int sheet, size_t block = 0)
{
    std::vector<uint16_t> out;
    for (auto& c : b.SheetRecords(sheet)->cellTable.blocks[block].cells) out.push_back(c->kind);
    return out;
}

}  // namespace

TEST(Save, OneBlankCellSheet)
{
    XlsBook b;
    b.CreateNew(1);
    Bytes s = Stream(b);
    uint32_t sheetAt = b.Globals().sheets[0].bofPosition;
    // In order: BOF, INDEX, DIMENSIONS, ROW, BLANK, DBCELL, WINDOW2, EOF. The one empty cell of a
    // new sheet is still written, as a BLANK.
    EXPECT_EQ((std::vector<uint16_t>{0x0809, 0x020B, 0x0200, 0x0208, 0x0201, 0x00D7, 0x023E, 0x000A}),
              Codes(Records(s, sheetAt)));
}

TEST(Save, RowBlocksOf32Rows)
{
    XlsBook b;
    b.CreateNew(1);
    // Touching row 32 grows the sheet to 33 rows, one more than a block holds. The second block
    // gets the single row left over, and INDEX gets one position for each block.
    b.GetSheet(0)->CellAt(32, 0);
    b.UpdateRecords();
    Worksheet* w = b.SheetRecords(0);
    ASSERT_EQ(2u, w->cellTable.blocks.size());
    EXPECT_EQ(2u, w->index.positions.size());
    EXPECT_EQ(32u, w->cellTable.blocks[0].rows.size());
    EXPECT_EQ(1u, w->cellTable.blocks[1].rows.size());

    XlsBook c;
    c.CreateNew(1);
    // The table grows to 3 rows by 2 columns, and each of its 6 empty cells becomes a BLANK of its
    // own; neighbours are not joined.
    c.GetSheet(0)->CellAt(2, 1);
    c.UpdateRecords();
    EXPECT_EQ(3u, c.SheetRecords(0)->cellTable.blocks[0].rows.size());
    EXPECT_EQ(std::vector<uint16_t>(6, 0x0201), CellKinds(c, 0));
}

// An RK keeps a signed 30-bit integer, so 536870911 (2^29 - 1) and -536870912 still fit and
// 536870912 needs a NUMBER. Reals qualify when the short form gives back the same value, directly
// or as hundredths: 0.25 does, 3.14159 does not. Neighbouring RK values of one kind are joined
// into one MULRK.
TEST(Save, NumbersBecomeRkMulRkOrNumber)
{
    struct Case {
        const char* what;
        std::vector<double> reals;  // NAN: the integer column
        std::vector<int> ints;
        std::vector<uint16_t> kinds;
    } cases[] = {
        {"RK range edges", {}, {536870911}, {0x027E}},
        {"RK range low edge", {}, {-536870912}, {0x027E}},
        {"outside RK", {}, {536870912}, {0x0203}},
        {"run of three", {}, {1, 2, 3}, {0x00BD}},
        {"two decimals", {0.25}, {}, {0x027E}},
        {"with bit 0", {1.5}, {}, {0x027E}},
        {"more decimals", {3.14159}, {}, {0x0203}},
        {"not exact", {6000.01}, {}, {0x0203}},
        {"real run", {0.5, 1.25, 7}, {}, {0x00BD}},
        {"huge real", {1e300}, {}, {0x0203}},
    };
    for (const Case& c : cases) {
        XlsBook b;
        b.CreateNew(1);
        int col = 0;
        // Values go side by side in row 0, so a case with several of them tests joining as well as
        // the choice of record.
        for (int v : c.ints) b.GetSheet(0)->CellAt(0, col++)->Set(v);
        for (double v : c.reals) b.GetSheet(0)->CellAt(0, col++)->Set(v);
        b.UpdateRecords();
        EXPECT_EQ(c.kinds, CellKinds(b, 0)) << c.what;
    }
    // A run never mixes kinds.
    XlsBook b;
    b.CreateNew(1);
    b.GetSheet(0)->CellAt(0, 0)->Set(1);
    b.GetSheet(0)->CellAt(0, 1)->Set(2.5);
    b.GetSheet(0)->CellAt(0, 2)->Set(3);
    b.UpdateRecords();
    // All three values fit an RK, but the real in the middle separates the two integers, which
    // leaves three single records.
    EXPECT_EQ((std::vector<uint16_t>{0x027E, 0x027E, 0x027E}), CellKinds(b, 0));
    auto& cells = b.SheetRecords(0)->cellTable.blocks[0].cells;
    // Bit 0 means divided by 100 and bit 1 means integer. A result of 1 shows 250 stored as the
    // top bits of a double, not as an integer.
    EXPECT_EQ(1u, static_cast<CellBlock::RK*>(cells[1]->record)->rk & 3);  // 2.5 as 250 / 100
}

// The total counts the five cells that use a string, and unique counts the distinct entries. Width
// and case both tell strings apart, so "same", its wide form and "Same" take three entries, and
// the first is shared across both sheets.
TEST(Save, SharedStringsInOrderOfFirstAppearance)
{
    XlsBook b;
    b.CreateNew(2);
    b.GetSheet(0)->CellAt(0, 0)->Set("same");
    b.GetSheet(0)->CellAt(1, 0)->Set("same");
    b.GetSheet(1)->CellAt(0, 0)->Set("same");
    b.GetSheet(1)->CellAt(0, 1)->Set(L"same");
    b.GetSheet(1)->CellAt(0, 2)->Set("Same");
    b.UpdateRecords();
    const auto& sst = b.Globals().sst;
    EXPECT_EQ(5u, sst.total);
    EXPECT_EQ(3u, sst.unique);
    ASSERT_EQ(3u, sst.strings.size());
    EXPECT_FALSE(sst.strings[0].IsWide());
    EXPECT_TRUE(sst.strings[1].IsWide());
    EXPECT_EQ(L"Same", sst.strings[2].AsWide());
}

TEST(Save, MergedRangesFromCells)
{
    XlsBook b;
    b.CreateNew(1);
    // The arguments are row, column, row count and column count, so this covers rows 4 to 5 and
    // columns 1 to 3.
    b.GetSheet(0)->MergeCells(4, 1, 2, 3);
    b.GetSheet(0)->MergeCells(0, 250, 1, 20);  // cut at the last column
    b.UpdateRecords();
    const auto& ranges = b.SheetRecords(0)->mergedCells.ranges;
    // The ranges come out in the order of the cells, not of the calls, so the merge at row 0 is
    // first. Its 20 columns from 250 would reach 269 and end at 255.
    ASSERT_EQ(2u, ranges.size());
    EXPECT_EQ(0, ranges[0].firstRow);
    EXPECT_EQ(255, ranges[0].lastColumn);
    EXPECT_EQ(4, ranges[1].firstRow);
    EXPECT_EQ(5, ranges[1].lastRow);
    EXPECT_EQ(1, ranges[1].firstColumn);
    EXPECT_EQ(3, ranges[1].lastColumn);
}

TEST(Save, PositionsPointAtTheRecordsTheyName)
{
    XlsBook b;
    b.CreateNew(3);
    // The merge and the column width give the first sheet records the others lack, so positions
    // that assume equal sheets would miss their targets.
    b.GetSheet(0)->MergeCells(0, 0, 2, 2);
    b.GetSheet(0)->SetColumnWidth(1, 999);
    for (int s = 0; s < 3; ++s)
        for (int r = 0; r < 70; ++r) {
            b.GetSheet(s)->CellAt(r, 0)->Set(r);
            b.GetSheet(s)->CellAt(r, 1)->Set(r % 3 ? "t" : "u");
            b.GetSheet(s)->CellAt(r, 2)->Set(r * 1.001);
        }
    Bytes st = Stream(b);
    for (int s = 0; s < 3; ++s) {
        uint32_t bof = b.Globals().sheets[size_t(s)].bofPosition;
        ASSERT_LT(bof + 6, st.size());
        EXPECT_EQ(0x0809, st[bof] | st[bof + 1] << 8);
        // Byte 6 of a BOF is the substream type, and 0x10 means a worksheet.
        EXPECT_EQ(0x10, st[bof + 6]);
        Worksheet* w = b.SheetRecords(s);
        ASSERT_EQ(3u, w->index.positions.size());
        for (size_t k = 0; k < 3; ++k) {
            // INDEX positions count from the start of the stream, not from the sheet's BOF.
            uint32_t at = w->index.positions[k];
            ASSERT_LT(at + 8, st.size());
            EXPECT_EQ(0x00D7, st[at] | st[at + 1] << 8) << "sheet " << s << " block " << k;
            // Back from the DBCELL to the block's first ROW, then to each row's first cell.
            uint32_t back = uint32_t(st[at + 4] | st[at + 5] << 8 | st[at + 6] << 16 | st[at + 7] << 24);
            uint32_t firstRow = at - back;
            EXPECT_EQ(0x0208, st[firstRow] | st[firstRow + 1] << 8);
            // A ROW record takes 4 + 16 = 20 bytes, and the first offset is counted from the end
            // of the block's first ROW. Each later offset is counted from the previous row's first
            // cell, which is why the sum runs on through the loop.
            uint32_t cell = firstRow + 20;
            auto& block = w->cellTable.blocks[k];
            for (size_t j = 0; j < block.rows.size(); ++j) {
                cell += block.dbcell.offsets[j];
                // The row number is the first field of a cell record, right after its 4-byte
                // header.
                EXPECT_EQ(block.rows[j].rowIndex, st[cell + 4] | st[cell + 5] << 8) << j;
                uint16_t code = uint16_t(st[cell] | st[cell + 1] << 8);
                // Column 0 holds an integer in every row, so each row must start with an RK or
                // MULRK.
                EXPECT_TRUE(code == 0x027E || code == 0x00BD) << code;
            }
        }
    }
}

TEST(Save, SaveWritesWhatTheFullRebuildWrites)
{
    // Save measures each row block and makes its cell records again only to write it; the bytes must
    // be those of the rebuild that keeps every record.
    std::string path = TempPath("compact.xls");
    XlsBook b;
    b.CreateNew(2);
    for (int s = 0; s < 2; ++s)
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 6; ++c) {
                XlsCell* cell = b.GetSheet(s)->CellAt(r, c);
                // Along a row the cells cycle through integer, real, text and empty. A hundred
                // rows give four blocks, the last with 4 rows.
                switch ((r + c) % 4) {
                case 0: cell->Set(r * c); break;
                case 1: cell->Set(r + c * 0.001); break;
                // Only seven different texts are used, so the string indices in the saved cells
                // must come from the same shared table in both rebuilds.
                case 2: cell->Set(("t" + std::to_string(r % 7)).c_str()); break;
                default: break;
                }
            }
    b.GetSheet(1)->MergeCells(3, 3, 2, 2);
    ASSERT_TRUE(b.SaveAs(path.c_str()));
    // Closing lets go of the file before it is read back. The book must keep its cells, because
    // the comparison below rebuilds the stream from them.
    b.Close();
    Bytes saved = ReadWorkbookStream(path);
    EXPECT_TRUE(saved == Stream(b));
    RemoveFile(path);
}
