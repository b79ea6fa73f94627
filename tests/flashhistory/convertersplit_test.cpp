// A record file longer than one workbook: cut into parts of 288,000 records, each its own workbook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelloran/tools/recordfileconverter.h"
#include "pelloran/xls/xlsbook.h"
#include "tests/shell/shelltest.h"

namespace {

TEST(ConverterSplit, Records288001MakeTwoWorkbooksOfFullSheetsWithNumRestartingPerSheet)
{
    shelltest::TempFolder folder;
    // One record more than a part holds: ten sheets of 28,800 make 288,000, and the last record
    // needs a second workbook.
    const uint32_t count = 288001;
    std::vector<uint8_t> records(size_t(count) * 8);
    // Each record is a little-endian time followed by its own index in the file, so a cell shows
    // which record landed in it.
    for (uint32_t r = 0; r < count; ++r) {
        const uint32_t time = 1700000000u + r;
        for (int k = 0; k < 4; ++k)
            records[r * 8 + k] = uint8_t(time >> (8 * k));
        for (int k = 0; k < 4; ++k)
            records[r * 8 + 4 + k] = uint8_t(r >> (8 * k));
    }
    shelltest::WriteBytes(folder.File("RTDS.bin"), records);
    shelltest::WriteText(folder.File("cfg.txt"), "@start\n~8,\n@4,0,5,1,index,\n@end\n");
    char args[5][100] = {};
    snprintf(args[0], 100, "%s", folder.File("book.xls").c_str());
    snprintf(args[1], 100, "%s", folder.File("RTDS.bin").c_str());
    snprintf(args[2], 100, "%s", folder.File("cfg.txt").c_str());
    snprintf(args[3], 100, "T");
    snprintf(args[4], 100, "L");
    ASSERT_EQ(ConvertRecordFileToXls(5, args), 0);
    // Once the file is cut, only numbered workbooks are written; the plain name must not appear.
    EXPECT_FALSE(shelltest::Exists(folder.File("book.xls")));
    EXPECT_FALSE(shelltest::Exists(folder.File("RTDS.bin_00")));  // the parts' record files are gone
    EXPECT_FALSE(shelltest::Exists(folder.File("RTDS.bin_01")));

    Xls::XlsBook first;
    ASSERT_TRUE(first.Load(folder.File("book_00.xls").c_str()));
    ASSERT_EQ(first.GetSheetCount(), 10);
    for (int s = 0; s < 10; ++s) {
        Xls::XlsSheet* sheet = first.GetSheet(s);
        // 28,800 records and the header.
        ASSERT_EQ(sheet->GetRowCount(), 28801) << s;
        EXPECT_STREQ(sheet->CellAt(0, 0)->GetText(), "num");
        EXPECT_EQ(sheet->CellAt(1, 0)->GetInt(), 1);
        EXPECT_EQ(sheet->CellAt(28800, 0)->GetInt(), 28800);
        // Sheet s begins with record s * 28800. On the last sheet that is 259200, and its final
        // row holds 287999, so no record is lost or repeated between sheets.
        EXPECT_DOUBLE_EQ(sheet->CellAt(1, 2)->GetReal(), double(s * 28800));
        EXPECT_DOUBLE_EQ(sheet->CellAt(28800, 2)->GetReal(), double(s * 28800 + 28799));
    }
    Xls::XlsBook second;
    ASSERT_TRUE(second.Load(folder.File("book_01.xls").c_str()));
    ASSERT_EQ(second.GetSheetCount(), 1);
    // The header and the one record left over.
    EXPECT_EQ(second.GetSheet(0)->GetRowCount(), 2);
    EXPECT_EQ(second.GetSheet(0)->CellAt(1, 0)->GetInt(), 1);
    // The index goes on from the first workbook although num is back at 1, which shows that the
    // second part starts exactly where the first ended.
    EXPECT_DOUBLE_EQ(second.GetSheet(0)->CellAt(1, 2)->GetReal(), 288000.0);
}

}  // namespace
