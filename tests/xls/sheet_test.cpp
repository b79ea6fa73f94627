// Sheets and cells: growing the table, setting and reading values, RK decoding, loading cell records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "pelloran/xls/xlsbook.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

// A new sheet is one cell large. CellAt extends the table to take in the position asked for, while
// PeekCell only looks at what is there. Positions run from 0 to 65535 and from 0 to 255; outside
// them both give null and EraseCell gives false.
TEST(Sheet, CellAtGrowsTheTableWithinTheSheetLimits)
{
    XlsBook b;
    b.CreateNew(1);
    XlsSheet* s = b.GetSheet(0);
    EXPECT_EQ(1, s->GetRowCount());
    EXPECT_EQ(1, s->GetColCount());
    ASSERT_NE(nullptr, s->CellAt(0, 0));
    EXPECT_EQ(1, s->GetRowCount());
    s->CellAt(10, 3)->Set(5);
    EXPECT_EQ(11, s->GetRowCount());
    EXPECT_EQ(4, s->GetColCount());
    // Growing to row 10 and column 3 also creates the cells in between, and they start out EMPTY.
    EXPECT_EQ(XlsCell::EMPTY, s->PeekCell(10, 2)->GetKind());
    for (auto rc : {std::make_pair(65536, 0), std::make_pair(0, 256), std::make_pair(-1, 0), std::make_pair(0, -1)}) {
        EXPECT_EQ(nullptr, s->CellAt(rc.first, rc.second)) << rc.first << "," << rc.second;
        EXPECT_EQ(nullptr, s->PeekCell(rc.first, rc.second));
        EXPECT_FALSE(s->EraseCell(rc.first, rc.second));
    }
    // Row 11 is a valid position but lies beyond the 11 rows in use, so the lookup gives null and
    // the row count stays.
    EXPECT_EQ(nullptr, s->PeekCell(11, 0));
    EXPECT_EQ(11, s->GetRowCount());
    s->MergeCells(70000, 0, 2, 2);  // outside: nothing
    EXPECT_EQ(11, s->GetRowCount());
    ASSERT_NE(nullptr, s->CellAt(65535, 255));
    EXPECT_EQ(65536, s->GetRowCount());
    EXPECT_EQ(256, s->GetColCount());
    // The table has grown to its full size since this value was set, so growing must carry the old
    // cells over.
    EXPECT_EQ(5, s->PeekCell(10, 3)->GetInt());
    EXPECT_TRUE(s->EraseCell(10, 3));
    EXPECT_EQ(XlsCell::EMPTY, s->PeekCell(10, 3)->GetKind());
}

TEST(Cell, SettersAndGetters)
{
    XlsCell c;
    EXPECT_EQ(XlsCell::EMPTY, c.GetKind());
    EXPECT_EQ(1, c.GetMergedRows());
    c.Set(7);
    c.SetXFIndex(3);
    // An empty text clears the value instead of storing a text of length 0. The format index
    // stays, so the emptied cell keeps its look.
    c.Set("");
    EXPECT_EQ(XlsCell::EMPTY, c.GetKind());
    EXPECT_EQ(3u, c.GetXFIndex());
    c.Set(L"");
    EXPECT_EQ(XlsCell::EMPTY, c.GetKind());
    // Reals are cut toward zero, so -2.7 reads as -2 and not -3.
    c.Set(-2.7);
    int i = 0;
    EXPECT_TRUE(c.GetInt(i));
    EXPECT_EQ(-2, i);
    c.Set(5);
    double d = 0;
    EXPECT_TRUE(c.GetReal(d));
    EXPECT_EQ(5.0, d);
    // Numbers convert to each other on reading, but a text is not parsed: both numeric getters
    // report false.
    c.Set("abc");
    EXPECT_FALSE(c.GetInt(i));
    EXPECT_FALSE(c.GetReal(d));
    EXPECT_EQ(3u, c.GetTextLength());
    char buffer[8];
    EXPECT_TRUE(c.GetText(buffer));
    EXPECT_STREQ("abc", buffer);
    // The text getters do not convert between widths. A caller that accepts both kinds has to
    // check the kind or try both getters.
    EXPECT_EQ(nullptr, c.GetWideText());
    c.Set(L"宽");
    EXPECT_EQ(nullptr, c.GetText());
    EXPECT_STREQ(L"宽", c.GetWideText());
    EXPECT_EQ(1u, c.GetTextLength());
}

// A cell is 12 bytes; what does not fit (texts, formulas, merge counts, an XF index above 16 bits) moves
// out of it with the number, and every value comes back whatever was set before or after it.
TEST(Cell, EverythingSetComesBackWhateverTheCellHeldBefore)
{
    // Each entry brings a fresh cell into a different inner layout. The same steps then run on it,
    // so a value lost when the layout changes is reported with the state it began from.
    struct Case {
        const char* what;
        void (*set)(XlsCell&);
    } before[] = {
        {"nothing", [](XlsCell&) {}},
        {"an integer", [](XlsCell& c) { c.Set(-12345); }},
        {"a large XF index", [](XlsCell& c) { c.SetXFIndex(70000); }},
        {"merge counts", [](XlsCell& c) { c.SetMergedRows(3), c.SetMergedColumns(4); }},
        {"a text", [](XlsCell& c) { c.Set("text"); }},
        {"a wide text", [](XlsCell& c) { c.Set(L"宽"); }},
    };
    for (const Case& b : before) {
        XlsCell c;
        b.set(c);
        c.Set(1e300);
        EXPECT_EQ(XlsCell::REAL, c.GetKind()) << b.what;
        EXPECT_EQ(1e300, c.GetReal()) << b.what;
        // 0x12345 is above 65535, so together with the number it no longer fits in the cell
        // itself.
        c.SetXFIndex(0x12345);
        c.Set(-7);
        EXPECT_EQ(-7, c.GetInt()) << b.what;
        EXPECT_EQ(0x12345u, c.GetXFIndex()) << b.what;
        c.SetMergedRows(2);
        c.SetMergedColumns(1);
        EXPECT_EQ(2, c.GetMergedRows()) << b.what;
        EXPECT_EQ(1, c.GetMergedColumns()) << b.what;
        c.Set(0.1);
        EXPECT_EQ(0.1, c.GetReal()) << b.what;
        // A small index after a large one must replace it, without the 0x12345 showing through.
        c.SetXFIndex(15);
        EXPECT_EQ(15u, c.GetXFIndex()) << b.what;

        // The copy is made while c still holds its value. After the move c is left alone, and only
        // the two new cells are checked.
        XlsCell copy(c), moved;
        moved = std::move(c);
        for (XlsCell* k : {&copy, &moved}) {
            EXPECT_EQ(0.1, k->GetReal()) << b.what;
            EXPECT_EQ(15u, k->GetXFIndex()) << b.what;
            EXPECT_EQ(2, k->GetMergedRows()) << b.what;
        }
        // Changing the copy must not show in the moved cell, so anything held outside the cell has
        // to be duplicated on copying.
        copy.Set("after");
        EXPECT_STREQ("after", copy.GetText()) << b.what;
        EXPECT_EQ(0.1, moved.GetReal()) << "a copy holds its own text: " << b.what;
        EXPECT_EQ(nullptr, moved.GetText()) << b.what;
    }
    // A full sheet has 65536 * 256 = 16,777,216 cells, so one more byte in each cell would add 16
    // MiB.
    EXPECT_EQ(12u, sizeof(XlsCell));
}

// Converting a real to an int it cannot hold is undefined in C++, so the range has to be tested
// before the conversion. Infinity and NaN must fail that test too.
TEST(Cell, RealsOutsideTheIntRangeAreNotIntegers)
{
    for (double v : {3e9, -3e9, 2147483648.0, 1e300, double(INFINITY), double(NAN)}) {
        XlsCell c;
        c.Set(v);
        // Starting from 99 shows that a failed read sets the result to 0 and does not leave it as
        // it was.
        int i = 99;
        EXPECT_FALSE(c.GetInt(i)) << v;
        EXPECT_EQ(0, i);
    }
    XlsCell c;
    // What has to fit is the value after the fraction is cut off: 2147483647.9 becomes 2147483647
    // and passes, while 2147483648.0 above is refused.
    c.Set(2147483647.9);
    EXPECT_EQ(2147483647, c.GetInt());
    c.Set(-2147483648.9);
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
    EXPECT_EQ(int(-2147483647 - 1), c.GetInt());
}

TEST(Cell, TextGettersReportABrokenPrecondition)
{
    // The recorder is created before the getters are called, so that it collects the conditions
    // they report.
    AssertionRecorder recorder;
    XlsCell c;
    c.Set(1);
    char narrow[4] = "x";
    wchar_t wide[4] = L"x";
    EXPECT_FALSE(c.GetText(narrow));
    EXPECT_FALSE(c.GetWideText(wide));
    EXPECT_EQ(0u, c.GetTextLength());
    // The conditions are compared as text, so rewording an assertion in the cell code breaks this
    // test. GetTextLength on a number reports the wide condition and returns 0.
    EXPECT_EQ((std::vector<std::string>{"type_==STRING", "type_==WSTRING", "type_==WSTRING"}),
              recorder.conditions);
}

TEST(Cell, TextsAreCutAtTheLongestBiffString)
{
    XlsCell c;
    std::string longText(40000, 'q');
    c.Set(longText.c_str());
    EXPECT_EQ(32767u, c.GetTextLength());
}

// The low two bits are flags, bit 1 for an integer and bit 0 for hundredths. 402 is 100 * 4 + 2,
// the integer 100; 403 adds the hundredths flag and gives 1. 3375 is 843 * 4 + 3, so 8.43. A
// division without remainder stays INTEGER, any other becomes REAL.
TEST(Cell, SetRkDecodesBothForms)
{
    // Without the integer flag an RK holds the upper 32 bits of a double. The low bits of 1.0 are
    // zero there, which leaves room for the flag in low.
    auto top = [](double v, uint32_t low) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return uint32_t(bits >> 32) | low;
    };
    struct Case {
        uint32_t rk;
        int kind;
        double value;
    } cases[] = {
        {2, XlsCell::INTEGER, 0},       {402, XlsCell::INTEGER, 100},    {403, XlsCell::INTEGER, 1},
        {3375, XlsCell::REAL, 8.43},    {top(1.0, 0), XlsCell::REAL, 1.0}, {top(1.0, 1), XlsCell::REAL, 0.01},
        {0xFFFFFFFE, XlsCell::INTEGER, -1},
    };
    for (const Case& c : cases) {
        XlsCell cell;
        cell.SetRK(c.rk);
        EXPECT_EQ(c.kind, cell.GetKind()) << c.rk;
        EXPECT_EQ(c.value, cell.GetReal()) << c.rk;
    }
}

TEST(Sheet, PrintWritesDelimitedText)
{
    XlsBook b;
    b.CreateNew(1);
    XlsSheet* s = b.GetSheet(0);
    s->CellAt(0, 0)->Set(12);
    s->CellAt(0, 1)->Set("a\"b");
    s->CellAt(0, 2)->Set(0.1);
    s->CellAt(1, 1)->Set(L"wide");
    std::ostringstream quoted, bare;
    s->Print(quoted, ',', '"');
    s->Print(bare, ';', 0);
    // A quote inside a quoted text is doubled. Numbers are not quoted, and the wide text in the
    // second row prints as an empty field.
    EXPECT_EQ("12,\"a\"\"b\",0.1\n,,\n", quoted.str());
    // A quote character of 0 turns quoting off, and a quote inside the text then goes out
    // unchanged.
    EXPECT_EQ("12;a\"b;0.1\n;;\n", bare.str());
    std::ostringstream one;
    one << *s->PeekCell(0, 0) << *s->PeekCell(1, 1) << *s->PeekCell(1, 0);
    // Streaming a single cell differs from Print: the wide text does come out, and an empty cell
    // writes a NUL character. The length 2 + 4 + 1 = 7 is given because the string would otherwise
    // end at that NUL.
    EXPECT_EQ(std::string("12wide\0", 7), one.str());
}

TEST(Sheet, ColumnWidths)
{
    XlsBook b;
    b.CreateNew(1);
    XlsSheet* s = b.GetSheet(0);
    s->SetColumnWidth(3, 1000);
    s->SetColumnWidth(3, 2000);
    EXPECT_EQ(1000, s->GetColumnWidth(3));
    EXPECT_EQ(0, s->GetColumnWidth(4));
    s->ColumnInfo().infos.back().lastColumn = 6;  // a range 3..6
    // Column 5 lies inside the range 3 to 6 and still reads as 0, the same answer as for a column
    // without a width.
    EXPECT_EQ(0, s->GetColumnWidth(5));
    b.UpdateRecords();
    EXPECT_EQ(2u, b.SheetRecords(0)->colInfos.infos.size());
}

TEST(Sheet, LoadedCellRecordsBecomeCells)
{
    std::string path = TempPath("cells.xls");
    StreamBuilder sb(2);
    sb.BeginSheet();
    Bytes rks;
    // Each entry is a format index and an RK value; i * 4 + 2 is the integer i with the integer
    // flag set.
    for (int i = 0; i < 3; ++i) rks = Cat({rks, U16(uint16_t(i)), U32(uint32_t(i * 4 + 2))});
    sb.Record(0x00BD, Cat({U16(1), U16(2), rks, U16(4)}));             // MULRK columns 2..4
    sb.Record(0x0201, Cat({U16(30), U16(40), U16(5)}));                  // BLANK: no extent
    sb.Record(0x00FD, Cat({U16(0), U16(0), U16(0), U32(7)}));           // SST index beyond the table
    sb.Record(0x0205, Cat({U16(0), U16(1), U16(0), Bytes{1, 0}}));      // boolean true
    // The second byte tells an error code from a boolean. The boolean above becomes the integer 1,
    // while this cell stays EMPTY.
    sb.Record(0x0205, Cat({U16(2), U16(1), U16(0), Bytes{7, 1}}));      // error
    sb.Record(0x0204, Cat({U16(2), U16(0), U16(0), U16(1), Bytes{0, 'L'}}));  // LABEL: skipped
    // One range, rows 1 to 2 and columns 0 to 1. Its size of 2 by 2 is kept on the top left cell.
    sb.Record(0x00E5, Cat({U16(1), U16(1), U16(2), U16(0), U16(1)}));
    sb.Record(0x000A, {});
    sb.BeginSheet();
    // Two blanks in row 0 with formats 1 and 2. The sheet stays one cell large, and that cell
    // still takes its format from the record.
    sb.Record(0x00BE, Cat({U16(0), U16(0), U16(1), U16(2), U16(1)}));
    sb.Record(0x000A, {});
    ASSERT_TRUE(WriteWorkbookFile(path, sb.stream));
    XlsBook b;
    ASSERT_TRUE(b.Load(path.c_str()));
    XlsSheet* s = b.GetSheet(0);
    EXPECT_EQ(3, s->GetRowCount());
    // Column 4, the last of the MULRK, sets the width. The BLANK at row 30 and column 40 would
    // have made the sheet 31 by 41.
    EXPECT_EQ(5, s->GetColCount());
    EXPECT_EQ(0, s->PeekCell(1, 2)->GetInt());
    EXPECT_EQ(2, s->PeekCell(1, 4)->GetInt());
    EXPECT_EQ(2u, s->PeekCell(1, 4)->GetXFIndex());
    EXPECT_EQ(XlsCell::EMPTY, s->PeekCell(0, 0)->GetKind());
    EXPECT_EQ(1, s->PeekCell(0, 1)->GetInt());
    EXPECT_EQ(XlsCell::EMPTY, s->PeekCell(2, 1)->GetKind());
    EXPECT_EQ(XlsCell::EMPTY, s->PeekCell(2, 0)->GetKind());
    EXPECT_EQ(2, s->PeekCell(1, 0)->GetMergedRows());
    EXPECT_EQ(2, s->PeekCell(1, 0)->GetMergedColumns());
    XlsSheet* t = b.GetSheet(1);
    EXPECT_EQ(1, t->GetRowCount());  // only blanks
    EXPECT_EQ(1, t->GetColCount());
    EXPECT_EQ(1u, t->PeekCell(0, 0)->GetXFIndex());
    EXPECT_TRUE(b.Save());  // the row lengthened by the MULBLANK is written within the sheet's columns
    b.Close();
    RemoveFile(path);
}
