// The record-file converter: its configuration lines, the workbook it writes (sheets of 28,800 rows,
// columns by field type and divisor), the cuts it makes, and the failures it reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pelloran/tools/recordfileconverter.h"
#include "pelloran/xls/xlsbook.h"
#include "tests/flashhistory/fixedtimezone.h"
#include "tests/shell/shelltest.h"

namespace {

// Lines arrive here without their leading "@". A number is read from its leading digits, so "12x"
// gives 12 and "-1" gives 0, and the line is still accepted.
TEST(RecordConfig, NumberAndNameFieldsFollowTheirCommas)
{
    struct Case { const char* line; uint32_t offset; uint8_t second, type; uint32_t divisor; const char* name; } cases[] = {
        {"4,0,3,1,volt,", 4, 0, 3, 1, "volt"},
        {"12x,7,5,10,soc", 12, 7, 5, 10, "soc"},
        {"-1, 2,6,1,a,", 0, 0, 6, 1, "a"},                   // sign and blank read as 0
        {"1,1,1,1,abcdefghijkl,", 1, 1, 1, 1, "abcdefghij"},  // a name is cut after ten characters
        {"1,1,1,1,name\r\n", 1, 1, 1, 1, "name\r\n"},          // without a comma the line end belongs to it
        {"123456789012,1,1,1,n,", 123456789, 1, 1, 1, "n"},   // at most nine digits count
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a member the parser leaves alone cannot keep the value of
        // the previous line.
        RecordField f = {};
        EXPECT_TRUE(CRecordFileConverter::ParseRecordFieldLine(c.line, f));
        EXPECT_EQ(f.byteOffset, c.offset) << c.line;
        EXPECT_EQ(f.second, c.second) << c.line;
        EXPECT_EQ(f.type, c.type) << c.line;
        EXPECT_EQ(f.divisor, c.divisor) << c.line;
        EXPECT_STREQ(f.name, c.name) << c.line;
    }
}

// Runs the converter through its argument interface on files in a temporary folder. The time zone
// is fixed because the time column holds local time.
class ConverterTest : public ::testing::Test {
protected:
    // Each call overwrites the same cfg.txt, so a path returned earlier then names the new text.
    std::string Config(const std::string& text)
    {
        shelltest::WriteText(m_folder.File("cfg.txt"), text);
        return m_folder.File("cfg.txt");
    }
    // The arguments are, in order, the workbook to write, the record file, the configuration, "T"
    // and the byte order, "B" or "L". Each has room for 99 characters, which the folder's path has
    // to respect. RTDS.bin is written before the conversion starts, so it exists even when that
    // fails.
    int Convert(const std::string& config, const std::vector<uint8_t>& records, const char* order = "L")
    {
        shelltest::WriteBytes(m_folder.File("RTDS.bin"), records);
        char args[5][100] = {};
        snprintf(args[0], 100, "%s", m_folder.File("out.xls").c_str());
        snprintf(args[1], 100, "%s", m_folder.File("RTDS.bin").c_str());
        snprintf(args[2], 100, "%s", config.c_str());
        snprintf(args[3], 100, "T");
        snprintf(args[4], 100, "%s", order);
        return ConvertRecordFileToXls(5, args);
    }
    historytest::FixedTimeZone m_zone;
    shelltest::TempFolder m_folder;
};

TEST_F(ConverterTest, ConfigurationLinesCountOnlyInsideTheSectionAndOutsideSkippedBlocks)
{
    CRecordFileConverter converter;
    // The first #endif closes only the inner #if 0, so the field after it is still skipped. Both
    // the field and the "~50" after @end have to be ignored as well.
    ASSERT_TRUE(converter.LoadRecordParseConfig(Config(
        "@0,0,1,1,before,\n"
        "@start\n"
        "// @0,0,1,1,comment,\n"
        "#if 0\n#if 0\n#endif\n@0,0,1,1,skipped,\n#endif\n#endif\n"
        "~24\n"
        "@4,0,3,1,v,\n"
        "@end\n"
        "@0,0,1,1,after,\n~50,\n").c_str()));
    ASSERT_EQ(converter.Fields().size(), 1u);
    EXPECT_STREQ(converter.Fields()[0].name, "v");
    // 24 comes from "~24" inside the section; 50 would mean that reading went on after @end.
    EXPECT_EQ(converter.RecordSize(), 24u);
    EXPECT_FALSE(converter.LoadRecordParseConfig(m_folder.File("cfg.txt").c_str()));  // a list exists
    // Without this the next two calls would be refused because of the existing list, and would
    // prove nothing about a missing or null path.
    converter.FreeRecordFieldList();
    EXPECT_FALSE(converter.LoadRecordParseConfig(m_folder.File("none.txt").c_str()));
    EXPECT_FALSE(converter.LoadRecordParseConfig(nullptr));
}

// Two records of 16 bytes, big-endian: time, then fields of each type.
std::vector<uint8_t> TypedRecords()
{
    // 0x6553F100 is 1700000000 seconds, 06:13:20 on 15 November 2023 at UTC+8; the second record
    // is 0x3C, or 60, seconds later.
    return {
        0x65, 0x53, 0xF1, 0x00, 0x19, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xAB, 0xCD, 0x00, 0x00,
        0x65, 0x53, 0xF1, 0x3C, 0x05, 0x80, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
    };
}

// A field line gives the byte offset, a second number, the type, the divisor and the name. Bytes 0
// to 3 need no line, since the converter writes the time itself. The last three fields can give no
// value but still keep their columns.
const char* kTypedConfig =
    "@start\n~16,\n"
    "@4,0,1,10,u8,\n"    // divisor 10: 25 -> 2.5
    "@5,0,2,1,i8,\n"
    "@6,0,4,1,i16,\n"    // FF FE big-endian -> -2
    "@8,0,5,1,u32,\n"    // FF FF FF FF -> 4294967295
    "@12,0,7,1,t7,\n"    // no such type: header only
    "@14,0,3,0,div0,\n"  // divisor 0: empty
    "@15,0,3,1,past,\n"  // two bytes from 15 run past the record: empty
    "@end\n";

TEST_F(ConverterTest, ColumnsFollowTypeDivisorAndByteOrder)
{
    ASSERT_EQ(Convert(Config(kTypedConfig), TypedRecords(), "B"), 0);
    Xls::XlsBook book;
    ASSERT_TRUE(book.Load(m_folder.File("out.xls").c_str()));
    ASSERT_EQ(book.GetSheetCount(), 1);
    Xls::XlsSheet* sheet = book.GetSheet(0);
    const char* header[] = {"num", "time", "u8", "i8", "i16", "u32", "t7", "div0", "past"};
    // "num" and "time" come first, so field i of the configuration stands in column i + 2.
    for (int c = 0; c < 9; ++c)
        EXPECT_STREQ(sheet->CellAt(0, c)->GetText(), header[c]);
    EXPECT_EQ(sheet->CellAt(1, 0)->GetInt(), 1);
    EXPECT_STREQ(sheet->CellAt(1, 1)->GetText(), "2023-11-15 06:13:20");
    EXPECT_DOUBLE_EQ(sheet->CellAt(1, 2)->GetReal(), 2.5);
    EXPECT_EQ(sheet->CellAt(1, 3)->GetInt(), -1);
    EXPECT_EQ(sheet->CellAt(1, 4)->GetInt(), -2);
    // 4294967295 does not fit a signed 32-bit integer, so the cell is read as a real number.
    EXPECT_DOUBLE_EQ(sheet->CellAt(1, 5)->GetReal(), 4294967295.0);
    // Columns 6 to 8 are t7, div0 and past: a header above, but no cell below.
    for (int c = 6; c < 9; ++c)
        EXPECT_EQ(sheet->CellAt(1, c)->GetKind(), Xls::XlsCell::EMPTY) << c;
    EXPECT_EQ(sheet->CellAt(2, 0)->GetInt(), 2);
    EXPECT_STREQ(sheet->CellAt(2, 1)->GetText(), "2023-11-15 06:14:20");
    EXPECT_EQ(sheet->CellAt(2, 4)->GetInt(), 2);
    EXPECT_DOUBLE_EQ(sheet->CellAt(2, 5)->GetReal(), 1.0);
}

TEST_F(ConverterTest, LittleEndianIsTheDefaultOrder)
{
    // The same time as in the big-endian records with its bytes reversed, then 34 12 for 0x1234.
    std::vector<uint8_t> record = {0x00, 0xF1, 0x53, 0x65, 0x34, 0x12, 0, 0};
    ASSERT_EQ(Convert(Config("@start\n~8\n@4,0,3,1,w,\n@end\n"), record, "L"), 0);
    Xls::XlsBook book;
    ASSERT_TRUE(book.Load(m_folder.File("out.xls").c_str()));
    EXPECT_STREQ(book.GetSheet(0)->CellAt(1, 1)->GetText(), "2023-11-15 06:13:20");
    EXPECT_EQ(book.GetSheet(0)->CellAt(1, 2)->GetInt(), 0x1234);
}

TEST_F(ConverterTest, SheetsHold28800RowsAndACutRecordIsDropped)
{
    // Three records of 8 bytes and 5 more make 29 bytes, and the 5 give no row. 28800 records fill
    // one sheet exactly without opening a second; one more opens it and stands there alone.
    struct Case { uint32_t records; size_t extraBytes; int sheets; int lastRows; } cases[] = {
        {0, 0, 1, 0},
        {3, 5, 1, 3},
        {28800, 0, 1, 28800},
        {28801, 0, 2, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> records(c.records * 8 + c.extraBytes, 0);
        for (uint32_t r = 0; r < c.records; ++r)
            records[r * 8 + 4] = uint8_t(r);
        ASSERT_EQ(Convert(Config("@start\n~8,\n@4,0,1,1,n,\n@end\n"), records), 0);
        Xls::XlsBook book;
        ASSERT_TRUE(book.Load(m_folder.File("out.xls").c_str()));
        ASSERT_EQ(book.GetSheetCount(), c.sheets) << c.records;
        Xls::XlsSheet* last = book.GetSheet(c.sheets - 1);
        // Without records the workbook still has its one sheet.
        if (!c.lastRows) {
            EXPECT_EQ(last->CellAt(0, 0)->GetKind(), Xls::XlsCell::EMPTY);  // not even a header
        } else {
            // The row count includes the header, so row lastRows is the last record.
            EXPECT_EQ(last->GetRowCount(), c.lastRows + 1) << c.records;
            EXPECT_EQ(last->CellAt(c.lastRows, 0)->GetInt(), c.lastRows);
            // The num column starts again at 1 on each sheet, also on the second one of the 28801
            // case.
            EXPECT_EQ(last->CellAt(1, 0)->GetInt(), 1);
        }
    }
}

// The file holds 64 bytes, so the empty sheet is due to the size of zero alone. The conversion
// still has to end, report success and save a workbook.
TEST_F(ConverterTest, ARecordSizeOfZeroWritesNoRows)
{
    ASSERT_EQ(Convert(Config("@start\n~0,\n@0,0,1,1,n,\n@end\n"), std::vector<uint8_t>(64, 1)), 0);
    Xls::XlsBook book;
    ASSERT_TRUE(book.Load(m_folder.File("out.xls").c_str()));
    EXPECT_EQ(book.GetSheetCount(), 1);
    EXPECT_EQ(book.GetSheet(0)->CellAt(0, 0)->GetKind(), Xls::XlsCell::EMPTY);
}

// Six bytes at size 3 are two records, 1 2 3 and 4 5 6. A four-byte time read from the second
// would run past the end of the data, in either byte order. The one-byte field still fits, so row
// 2 shows 4.
TEST_F(ConverterTest, RecordsShorterThanTheirTimeLeaveTheTimeCellEmpty)
{
    for (const char* order : {"B", "L"}) {
        ASSERT_EQ(Convert(Config("@start\n~3,\n@0,0,1,1,n,\n@end\n"), {1, 2, 3, 4, 5, 6}, order), 0);
        Xls::XlsBook book;
        ASSERT_TRUE(book.Load(m_folder.File("out.xls").c_str()));
        EXPECT_EQ(book.GetSheet(0)->CellAt(2, 0)->GetInt(), 2);
        EXPECT_EQ(book.GetSheet(0)->CellAt(2, 1)->GetKind(), Xls::XlsCell::EMPTY);
        EXPECT_EQ(book.GetSheet(0)->CellAt(2, 2)->GetInt(), 4);
    }
}

TEST_F(ConverterTest, ColumnsPastTheLastOfASheetStayEmpty)
{
    std::string config = "@start\n~8,\n";
    // With num and time, 260 fields ask for 262 columns, but an .xls sheet has 256. Field f253
    // lands in the last one, column 255, and the six after it are left out without failing the
    // conversion.
    for (int i = 0; i < 260; ++i)
        config += "@4,0,1,1,f" + std::to_string(i) + ",\n";
    config += "@end\n";
    ASSERT_EQ(Convert(Config(config), std::vector<uint8_t>(8, 9)), 0);
    Xls::XlsBook book;
    ASSERT_TRUE(book.Load(m_folder.File("out.xls").c_str()));
    EXPECT_EQ(book.GetSheet(0)->GetColCount(), 256);
    EXPECT_EQ(book.GetSheet(0)->CellAt(1, 255)->GetInt(), 9);
}

TEST_F(ConverterTest, AMissingFileOrAWorkbookNotSavedIsAFailure)
{
    // This call fails on its configuration, yet leaves RTDS.bin behind, which the last check below
    // needs.
    EXPECT_EQ(Convert(m_folder.File("none.txt"), TypedRecords()), 1);
    char args[5][100] = {};
    snprintf(args[0], 100, "%s", m_folder.File("out.xls").c_str());
    snprintf(args[1], 100, "%s", m_folder.File("missing.bin").c_str());
    snprintf(args[2], 100, "%s", Config(kTypedConfig).c_str());
    EXPECT_EQ(ConvertRecordFileToXls(5, args), 1);
    // Both input files exist now, so the failure can only come from saving into a folder that does
    // not exist.
    snprintf(args[0], 100, "%s", m_folder.File("no/such/folder.xls").c_str());
    snprintf(args[1], 100, "%s", m_folder.File("RTDS.bin").c_str());
    EXPECT_EQ(ConvertRecordFileToXls(5, args), 1);
}

// The part number has at least two digits and goes before the extension, whose case is kept; a
// name without an extension gets it at the end.
TEST(RecordConverterNames, PartWorkbooksAreNumberedBeforeTheExtension)
{
    EXPECT_EQ(CRecordFileConverter::PartWorkbookPath("C:\\d\\RTDS_Data.xls", 0), "C:\\d\\RTDS_Data_00.xls");
    EXPECT_EQ(CRecordFileConverter::PartWorkbookPath("a.XLS", 12), "a_12.XLS");
    EXPECT_EQ(CRecordFileConverter::PartWorkbookPath("book", 1), "book_01");
}

TEST(RecordConverterSwaps, SwapsReverseTheBytesAndIgnoreNull)
{
    uint32_t u32 = 0x01020304;
    SwapU32(&u32);
    EXPECT_EQ(u32, 0x04030201u);
    // FE FF reversed is FF FE, which is -2 as a signed 16-bit number.
    int16_t i16 = int16_t(0xFEFF);
    SwapI16(&i16);
    EXPECT_EQ(i16, -2);
    // Null has to be accepted: the test passes if these calls simply return.
    SwapU32(nullptr);
    SwapU16(nullptr);
}

}  // namespace
