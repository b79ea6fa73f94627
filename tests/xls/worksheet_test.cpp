// Worksheet records: reading a sheet substream, sizes of the variable records, RK numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "pelloran/xls/worksheet.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

// These tests assemble worksheet records byte by byte, read them, and check the resulting cells,
// positions and sizes, along with the conversion of numbers to the compact RK form. Put appends a
// record to a buffer, and the buffer goes either to a single record's Read or to Worksheet::Read
// for a whole substream. Read returns the number of bytes consumed, with 0 for a refusal, so the
// expected values also show where reading stopped. Several records promise more entries than they
// hold, and reading must then stop at the data.
typedef Worksheet::CellTable::RowBlock::CellBlock CellBlock;

static Bytes CellHead(uint16_t row, uint16_t col, uint16_t xf = 0)
{
    return Cat({U16(row), U16(col), U16(xf)});
}

TEST(Rk, EncodingFunctions)
{
    // The low two bits of an RK are flags: bit 1 marks an integer and bit 0 a value to be divided
    // by 100. So -1 becomes (-1 << 2) | 2.
    EXPECT_EQ(0xFFFFFFFEu, RkFromInteger(-1));
    uint32_t rk = RkFromDouble(1.5);
    // 1.5 is kept as 150 with the divide flag. The other 30 bits must be the top 30 bits of the
    // double 150.0, which the comparison below takes from its high word.
    EXPECT_EQ(1u, rk & 3);
    double d = 150.0;
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    EXPECT_EQ(uint32_t(bits >> 32) & ~3u, rk & ~3u);
    // 0.125 * 100 is 12.5, not a whole number, while 6000.01 * 100 is 600001.
    EXPECT_FALSE(HasTwoDecimals(0.125));
    EXPECT_TRUE(HasTwoDecimals(6000.01));
    // Values whose products leave the 32-bit range are not "two decimals" (no undefined conversion).
    for (double big : {3e7, -3e7, 1e300, double(INFINITY), double(NAN)}) EXPECT_FALSE(HasTwoDecimals(big)) << big;
    uint32_t out;
    EXPECT_FALSE(RkForReal(1e300, out));
    EXPECT_FALSE(RkForReal(NAN, out));
    EXPECT_TRUE(RkForReal(0.25, out));
    EXPECT_EQ(0.25, RkToDouble(out));
    // HasTwoDecimals accepts this same value above, so having two decimals is not enough for
    // RkForReal.
    EXPECT_FALSE(RkForReal(6000.01, out));  // not exact in 30 bits
}

TEST(Worksheet, FormulaWithSharedFormulaAndStringIsOneCell)
{
    Bytes s;
    Put(s, 0x0809, Bof(0x10));
    Put(s, 0x0208, Cat({U16(0), U16(0), U16(1), U16(255), U32(0), U32(0x100)}));
    // The cached result ends in FF FF, which marks it as not a number, and its first byte 0 says
    // that the text follows in a STRING record. The value 8 is the shared formula flag.
    Put(s, 0x0006, Cat({CellHead(0, 0), Bytes{0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, U16(8), U32(0), U16(5),
                        Bytes{1, 0, 0, 0, 0}}));
    // The formula record is 4 header bytes and 27 of data: 6 for the cell, 8 for the result, 2 + 4
    // for flags and the reserved field, 2 for the length and 5 of tokens.
    size_t formulaAt = s.size() - 31;
    Put(s, 0x04BC, Cat({U16(0), U16(3), Bytes{0, 0}, U16(4), U16(3), Bytes{0x1E, 1, 0}}));
    Put(s, 0x0207, Bytes{2, 0, 0, 'o', 'k'});
    size_t afterString = s.size();
    Put(s, 0x0203, Cat({CellHead(0, 1), Bytes(8, 0)}));
    Put(s, 0x00D7, U32(0));
    Put(s, 0x000A, {});
    Worksheet w;
    ASSERT_EQ(s.size(), w.Read(s.data(), s.size()));
    ASSERT_EQ(1u, w.cellTable.blocks.size());
    auto& cells = w.cellTable.blocks[0].cells;
    ASSERT_EQ(2u, cells.size());
    ASSERT_EQ(0x0006, cells[0]->kind);
    auto* f = static_cast<CellBlock::Formula*>(cells[0]->record);
    EXPECT_EQ(0x04BC, f->attachedKind);
    EXPECT_TRUE(f->string.present);
    EXPECT_EQ(L"ok", f->string.text);
    // The one cell accounts for all three records: 31 bytes of formula, 17 of shared formula and 9
    // of string, 57 together.
    EXPECT_EQ(afterString - formulaAt, f->RecordSize());
    EXPECT_EQ(0x0203, cells[1]->kind);
}

TEST(Worksheet, MulRkHoldsOneEntryPerColumnAndNoMoreThanItsData)
{
    Bytes s;
    Bytes entries;
    for (int i = 0; i < 4; ++i) entries = Cat({entries, U16(0), U32(RkFromInteger(i))});
    // The last column follows the entries, so the count has to be derived: columns 2 to 5 are 4
    // entries of 6 bytes, and 2 + 2 + 24 + 2 is 30.
    Put(s, 0x00BD, Cat({U16(7), U16(2), entries, U16(5)}));
    CellBlock cell;
    ASSERT_EQ(34u, cell.Read(s.data(), s.size()));
    auto* m = static_cast<CellBlock::MulRK*>(cell.record);
    EXPECT_EQ(4u, m->entries.size());
    EXPECT_EQ(30u, m->DataSize());
    // A last column that promises more entries than the record holds reads only those held.
    Bytes bad;
    // Columns 2 to 200 would be 199 entries, but the data has room for one.
    Put(bad, 0x00BD, Cat({U16(7), U16(2), U16(0), U32(2), U16(200)}));
    ASSERT_NE(0u, cell.Read(bad.data(), bad.size()));
    EXPECT_EQ(1u, static_cast<CellBlock::MulRK*>(cell.record)->entries.size());
    Bytes backwards;
    // The last column, 3, lies before the first, 9. The count would be negative, and a huge number
    // if taken as unsigned, so no entries may result.
    Put(backwards, 0x00BE, Cat({U16(1), U16(9), U16(0), U16(0), U16(3)}));
    ASSERT_NE(0u, cell.Read(backwards.data(), backwards.size()));
    EXPECT_TRUE(static_cast<CellBlock::MulBlank*>(cell.record)->xfIndexes.empty());
}

TEST(Worksheet, IndexPositionsFollowTheUsedRows)
{
    // There is one position for each started block of 32 rows, so 65 rows give 3 and 33 give 2. An
    // empty range still has one.
    struct Case {
        uint32_t first, lastPlusOne;
        size_t positions;
    } cases[] = {{0, 65, 3}, {0, 0, 1}, {0, 32, 1}, {0, 33, 2}};
    for (const Case& c : cases) {
        Bytes s;
        Bytes slots;
        for (size_t i = 0; i < c.positions; ++i) slots = Cat({slots, U32(uint32_t(100 + i))});
        Put(s, 0x020B, Cat({U32(0), U32(c.first), U32(c.lastPlusOne), U32(0), slots}));
        Worksheet::Index index;
        ASSERT_NE(0u, index.Read(s.data(), s.size()));
        EXPECT_EQ(c.positions, index.positions.size()) << c.lastPlusOne;
        EXPECT_EQ(16u + 4 * c.positions, index.DataSize());
    }
}

TEST(Worksheet, SheetReadEndsAtEofOrAtAZeroCode)
{
    // A row block without its DBCELL, followed by EOF.
    Bytes s;
    Put(s, 0x0809, Bof(0x10));
    Put(s, 0x0208, Cat({U16(0), U16(0), U16(1), U16(255), U32(0), U32(0x100)}));
    Put(s, 0x0201, CellHead(0, 0));
    Put(s, 0x000A, {});
    // Taken before a second substream is appended, so a reader that runs past the first EOF
    // returns a larger number.
    size_t end = s.size();
    Put(s, 0x0809, Bof(0x10));
    Worksheet w;
    EXPECT_EQ(end, w.Read(s.data(), s.size()));
    EXPECT_EQ(1u, w.cellTable.blocks.size());

    Bytes z;
    Put(z, 0x0809, Bof(0x10));
    // The zero code is not consumed: Read must return the position just after BOF, although an EOF
    // record follows.
    size_t at = z.size();
    Put(z, 0x0000, Bytes(4, 0));
    Put(z, 0x000A, {});
    Worksheet v;
    EXPECT_EQ(at, v.Read(z.data(), z.size()));
}

TEST(Worksheet, EmbeddedSubstreamIsRefused)
{
    Bytes s;
    Put(s, 0x0809, Bof(0x10));
    // Both substreams get an EOF below, so the records are balanced and the refusal comes from the
    // nesting itself.
    Put(s, 0x0809, Bof(0x20));  // a chart inside the sheet
    Put(s, 0x000A, {});
    Put(s, 0x000A, {});
    Worksheet w;
    EXPECT_EQ(0u, w.Read(s.data(), s.size()));
}

TEST(Worksheet, MergedRangesAreSplitAt1027PerRecord)
{
    Worksheet::MergedCells m;
    m.ranges.resize(1028);
    // Numbered rows show whether the order survives the split, since range 1027 is the one that
    // goes into the second record.
    for (size_t i = 0; i < m.ranges.size(); ++i) m.ranges[i].firstRow = uint16_t(i);
    Bytes out(m.RecordSize());
    ASSERT_EQ(out.size(), m.Write(out.data()));
    auto recs = Records(out);
    ASSERT_EQ(2u, recs.size());
    // 1027 ranges of 8 bytes and the 2-byte count make 8218. One more would be 8226, over the 8224
    // a record can hold.
    EXPECT_EQ(1027u * 8 + 2, recs[0].data.size());
    EXPECT_EQ(10u, recs[1].data.size());
    Worksheet::MergedCells back;
    ASSERT_EQ(out.size(), back.Read(out.data(), out.size()));
    ASSERT_EQ(1028u, back.ranges.size());
    EXPECT_EQ(1027, back.ranges[1027].firstRow);
    // A count beyond the record's data reads only the ranges held.
    Bytes bad;
    // The count says 50 ranges, but 16 bytes hold two.
    Put(bad, 0x00E5, Cat({U16(50), Bytes(16, 1)}));
    Worksheet::MergedCells few;
    ASSERT_NE(0u, few.Read(bad.data(), bad.size()));
    EXPECT_EQ(2u, few.ranges.size());
}
