// The workbook API: sheets and names, load and save, refused and malformed files.
#include <gtest/gtest.h>

#include "pelloran/xls/xlsbook.h"
#include "pelloran/xls/xlsformattable.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

namespace {

std::vector<std::string> Names(const XlsBook& b)
{
    std::vector<std::string> out;
    // A sheet with a wide name gives null here, and a std::string must not be built from null,
    // hence the placeholder.
    for (int i = 0; i < b.GetSheetCount(); ++i) out.push_back(b.GetSheetName(i) ? b.GetSheetName(i) : "(wide)");
    return out;
}

// Gives each test a path for its workbook. TearDown runs even when an ASSERT ends the test early,
// so the file does not leak into the next one.
class BookFile : public ::testing::Test {
protected:
    void SetUp() override { path = TempPath("book.xls"); }
    void TearDown() override { RemoveFile(path); }
    std::string path;
};

}  // namespace

// Zero and negative counts are raised to one sheet, and a new sheet already reports one row.
TEST(Book, CreateNewMakesAtLeastOneSheet)
{
    struct Case {
        int sheets;
        std::vector<std::string> names;
    } cases[] = {{0, {"Sheet1"}}, {1, {"Sheet1"}}, {-5, {"Sheet1"}}, {3, {"Sheet1", "Sheet2", "Sheet3"}}};
    for (const Case& c : cases) {
        XlsBook b;
        b.CreateNew(c.sheets);
        EXPECT_EQ(c.names, Names(b)) << c.sheets;
        EXPECT_EQ(1, b.GetSheet(0)->GetRowCount());
    }
}

TEST(Book, AddSheetSkipsNamesInUse)
{
    XlsBook b;
    b.CreateNew(1);
    // Taking Sheet3 first leaves a gap: the next automatic name is Sheet2, and the one after must
    // step over Sheet3 to Sheet4.
    ASSERT_NE(nullptr, b.AddNamedSheet("Sheet3"));
    EXPECT_STREQ("Sheet2", b.AddSheet()->GetName());
    EXPECT_STREQ("Sheet4", b.AddSheet()->GetName());
    EXPECT_EQ(nullptr, b.AddNamedSheet("Sheet3"));
    // Wide names are a name space of their own.
    XlsSheet* wide = b.AddNamedSheet(L"Sheet3");
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(nullptr, wide->GetName());
    EXPECT_STREQ(L"Sheet3", wide->GetWideName());
    EXPECT_EQ(wide, b.GetSheetByName(L"Sheet3"));
    EXPECT_NE(wide, b.GetSheetByName("Sheet3"));
    // Names a sheet cannot bear, and positions outside the list.
    EXPECT_EQ(nullptr, b.AddNamedSheet(""));
    // The pair of lines pins the limit: 256 characters are refused, 255 are accepted.
    EXPECT_EQ(nullptr, b.AddNamedSheet(std::string(256, 'n').c_str()));
    EXPECT_NE(nullptr, b.AddNamedSheet(std::string(255, 'n').c_str()));
    EXPECT_EQ(nullptr, b.AddNamedSheet("late", 99));
    EXPECT_EQ(nullptr, b.AddSheet(-2));
    EXPECT_EQ(nullptr, b.GetSheet(b.GetSheetCount()));
    EXPECT_EQ(nullptr, b.GetSheet(-1));
}

TEST(Book, InsertAndDeleteKeepSheetObjectsAndNamesInStep)
{
    XlsBook b;
    b.CreateNew(2);
    // The value 2 marks the second sheet. Inserting First at position 0 moves that sheet from
    // index 1 to 2, where the mark is looked for again below.
    b.GetSheet(1)->CellAt(0, 0)->Set(2);
    XlsSheet* first = b.AddNamedSheet("First", 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ((std::vector<std::string>{"First", "Sheet1", "Sheet2"}), Names(b));
    // The name asked of the book by position and the name and index held by the sheet object must
    // agree after the insertion.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i, b.GetSheet(i)->GetIndex());
        EXPECT_STREQ(b.GetSheetName(i), b.GetSheet(i)->GetName());
    }
    EXPECT_EQ(2, b.GetSheet(2)->PeekCell(0, 0)->GetInt());
    EXPECT_FALSE(b.DeleteSheet(3));
    EXPECT_FALSE(b.DeleteSheet(-1));
    // Deleting position 0 moves the others down, so Sheet1 is at 0 again and Sheet2 at 1.
    ASSERT_TRUE(b.DeleteSheet(0));
    EXPECT_STREQ("Sheet1", b.GetSheet(0)->GetName());
    EXPECT_EQ(1, b.GetSheet(1)->GetIndex());
    EXPECT_TRUE(b.DeleteSheetByName("Sheet1"));
    EXPECT_FALSE(b.DeleteSheetByName("Sheet1"));
    EXPECT_EQ(1, b.GetSheetCount());
}

TEST(Book, RenameRefusesNamesInUse)
{
    XlsBook b;
    b.CreateNew(2);
    EXPECT_FALSE(b.RenameSheet(0, "Sheet2"));
    EXPECT_FALSE(b.RenameSheet(0, "Sheet1"));  // its own name counts too
    EXPECT_FALSE(b.RenameSheet(5, "x"));
    EXPECT_TRUE(b.RenameSheet("Sheet2", "Data"));
    // The sheet is now called Data, so the old name finds nothing to rename.
    EXPECT_FALSE(b.RenameSheet("Sheet2", "Other"));
    EXPECT_TRUE(b.GetSheet(0)->Rename(L"数据"));
    char narrow[8];
    wchar_t wide[8];
    // The sheet was just given a wide name, so the narrow getter reports false and only the wide
    // one fills its buffer.
    EXPECT_FALSE(b.GetSheetName(0, narrow));
    ASSERT_TRUE(b.GetWideSheetName(0, wide));
    EXPECT_STREQ(L"数据", wide);
    EXPECT_TRUE(b.GetSheet(1)->GetName(narrow));
    EXPECT_STREQ("Data", narrow);
    EXPECT_TRUE(b.RenameSheet(L"数据", L"表"));
    EXPECT_EQ(b.GetSheet(0), b.GetSheetByName(L"表"));
}

TEST_F(BookFile, SaveNeedsAFileAndSaveAsKeepsItOpen)
{
    XlsBook b;
    b.CreateNew(1);
    EXPECT_FALSE(b.Save());
    ASSERT_TRUE(b.SaveAs(path.c_str()));
    XlsBook other;
    EXPECT_FALSE(other.Load(path.c_str()));  // locked while the first keeps it open
    // Set after SaveAs, so the 7 can reach the file only through the Save that follows.
    b.GetSheet(0)->CellAt(2, 2)->Set(7);
    ASSERT_TRUE(b.Save());
    // Close does two things the next lines rely on: it detaches the book from its file, so Save
    // fails, and it lifts the lock, so the other book can load.
    b.Close();
    EXPECT_FALSE(b.Save());
    ASSERT_TRUE(other.Load(path.c_str()));
    EXPECT_EQ(7, other.GetSheet(0)->PeekCell(2, 2)->GetInt());
}

TEST_F(BookFile, LoadSaveLoadKeepsCellsAndFormats)
{
    {
        XlsBook b;
        b.CreateNew(2);
        XlsFormatTable table(b);
        XlsFormat f(table);
        // The format text is registered in the table, and the cell format carries only its index.
        // Both must survive for the text to be found again after loading.
        f.SetAlignment(0x19).SetFormatIndex(uint32_t(table.RegisterFormat(L"0.000")));
        XlsSheet* s = b.GetSheet(0);
        s->CellAt(0, 0)->Set(1);
        s->CellAt(0, 1)->Set(-2.5);
        s->CellAt(0, 2)->Set("text");
        s->CellAt(1, 0)->Set(L"宽字符");
        s->CellAt(1, 1)->Set(3.14159);
        s->CellAt(1, 1)->SetFormat(f);
        // The last two arguments are counts, not end positions: 2, 0, 2, 2 covers rows 2 to 3 and
        // columns 0 to 1, and is read back as 2 merged rows and 2 merged columns.
        s->MergeCells(2, 0, 2, 2);
        s->CellAt(2, 0)->Set("merged");  // an empty last row would not count for the extent on loading
        s->SetColumnWidth(1, 3000);
        b.GetSheet(1)->CellAt(4, 4)->Set(123456789);
        ASSERT_TRUE(b.SaveAs(path.c_str()));
    }
    for (int round = 0; round < 2; ++round) {
        XlsBook b;
        ASSERT_TRUE(b.Load(path.c_str()));
        ASSERT_EQ(2, b.GetSheetCount());
        XlsSheet* s = b.GetSheet(0);
        EXPECT_EQ(1, s->PeekCell(0, 0)->GetInt());
        EXPECT_EQ(XlsCell::INTEGER, s->PeekCell(0, 0)->GetKind());
        EXPECT_EQ(-2.5, s->PeekCell(0, 1)->GetReal());
        EXPECT_STREQ("text", s->PeekCell(0, 2)->GetText());
        EXPECT_STREQ(L"宽字符", s->PeekCell(1, 0)->GetWideText());
        EXPECT_EQ(3.14159, s->PeekCell(1, 1)->GetReal());
        EXPECT_EQ(2, s->PeekCell(2, 0)->GetMergedRows());
        EXPECT_EQ(2, s->PeekCell(2, 0)->GetMergedColumns());
        EXPECT_EQ(3000, s->GetColumnWidth(1));
        EXPECT_EQ(123456789, b.GetSheet(1)->PeekCell(4, 4)->GetInt());
        XlsFormatTable table(b);
        XlsFormat f(table);
        uint32_t xf = s->PeekCell(1, 1)->GetXFIndex();
        // Stops the test before a bad index is used on the xfs list below.
        ASSERT_LT(xf, b.Globals().xfs.size());
        // Rebuilds just enough of a format from the stored record to ask the new table for its
        // text.
        f.SetFormatIndex(b.Globals().xfs[xf].formatIndex);
        EXPECT_EQ(L"0.000", table.GetFormatText(f));
        EXPECT_EQ(0x19, b.Globals().xfs[xf].alignment);
        ASSERT_TRUE(b.Save());  // the second round reads what this save wrote
    }
}

TEST_F(BookFile, FormulasKeepTheirCachedResultsAndTextThroughASave)
{
    StreamBuilder sb(1);
    sb.BeginSheet();
    // The double 5.0 as eight little-endian bytes, used as the stored result of the first formula.
    Bytes five = {0, 0, 0, 0, 0, 0, 0x14, 0x40};
    sb.Record(0x0006, Cat({U16(0), U16(0), U16(0), five, U16(0), U32(0), U16(3), Bytes{0x1E, 5, 0}}));
    // The FF FF at the end of the result field says it is not a number; the text comes in the
    // 0x0207 record that must follow directly. The formula itself holds "x" while the stored
    // result is "xy", so the checks below can tell the two apart.
    sb.Record(0x0006, Cat({U16(0), U16(1), U16(0), Bytes{0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, U16(0), U32(0), U16(4),
                           Bytes{0x17, 1, 0, 'x'}}));
    sb.Record(0x0207, Bytes{2, 0, 0, 'x', 'y'});
    sb.Record(0x000A, {});
    ASSERT_TRUE(WriteWorkbookFile(path, sb.stream));
    // The second round loads what the first one saved, so a result lost on writing shows up there.
    for (int round = 0; round < 2; ++round) {
        XlsBook b;
        ASSERT_TRUE(b.Load(path.c_str()));
        XlsCell* number = b.GetSheet(0)->PeekCell(0, 0);
        XlsCell* text = b.GetSheet(0)->PeekCell(0, 1);
        ASSERT_EQ(XlsCell::FORMULA, number->GetKind());
        EXPECT_EQ(5.0, number->GetReal());
        EXPECT_EQ(5, number->GetInt());
        double d;
        EXPECT_FALSE(text->GetReal(d));
        EXPECT_STREQ("xy", text->GetText());
        EXPECT_STREQ(L"xy", text->GetWideText());
        ASSERT_TRUE(b.Save());
    }
    auto codes = Codes(Records(ReadWorkbookStream(path)));
    EXPECT_EQ(1, std::count(codes.begin(), codes.end(), 0x0207));  // the STRING record is written back
}

TEST_F(BookFile, WorkbooksWithOtherSubstreamsAreRefusedAndTheOldContentsStay)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> types;    // BOUNDSHEET sheet types
        std::vector<uint16_t> bofs;    // substreams after the globals
        bool embeddedChart;
    } cases[] = {
        {"chart sheet between worksheets", {0, 2, 0}, {0x10, 0x20, 0x10}, false},
        {"macro sheet", {0, 1}, {0x10, 0x40}, false},
        {"chart inside a worksheet", {0}, {0x10}, true},
        {"more sheets named than present", {0, 0}, {0x10}, false},
    };
    for (const Case& c : cases) {
        // The types decide which sheets the globals announce, while bofs decides which substreams
        // really follow. Keeping them apart lets the last case announce two sheets and supply one.
        StreamBuilder sb(int(c.types.size()), c.types);
        for (uint16_t type : c.bofs) {
            sb.BeginSheet(type);
            if (c.embeddedChart) {
                // Opens and closes a chart substream before the worksheet's own end record, so it
                // lies nested inside the worksheet.
                sb.Record(0x0809, Bof(0x20));
                sb.Record(0x000A, {});
            }
            sb.Record(0x000A, {});
        }
        ASSERT_TRUE(WriteWorkbookFile(path, sb.stream));
        XlsBook b;
        b.CreateNew(1);
        // The 11 marks the old contents: a refused Load must leave this one sheet and its cell as
        // they were.
        b.GetSheet(0)->CellAt(0, 0)->Set(11);
        EXPECT_FALSE(b.Load(path.c_str())) << c.what;
        ASSERT_EQ(1, b.GetSheetCount()) << c.what;
        EXPECT_EQ(11, b.GetSheet(0)->PeekCell(0, 0)->GetInt());
        EXPECT_FALSE(b.Save()) << "no file stays open: " << c.what;
    }
}

TEST_F(BookFile, MalformedFilesFailToLoad)
{
    StreamBuilder sb(1);
    sb.BeginSheet();
    sb.Record(0x0203, Cat({U16(0), U16(0), U16(0), Bytes(8, 0)}));
    sb.Record(0x000A, {});
    // The valid stream from which three of the bad cases are made. Its last record is a bare
    // four-byte header, so dropping 3 bytes leaves one byte of it. The final case appends a header
    // that claims 65535 bytes with none behind it.
    Bytes good = sb.stream;
    struct Case {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"empty stream", {}},
        {"no BOF at the start", Bytes{1, 2, 3, 4, 5, 6}},
        {"cut inside a record", Bytes(good.begin(), good.end() - 3)},
        {"worksheet before globals", Cat({[] { Bytes s; Put(s, 0x0809, Bof(0x10)); return s; }(), good})},
        {"record size past the end", Cat({good, Bytes{0x09, 0x08, 0xFF, 0xFF}})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWorkbookFile(path, c.stream));
        XlsBook b;
        EXPECT_FALSE(b.Load(path.c_str())) << c.what;
    }
    // Without a stream "Workbook".
    {
        // The storage is sound but its only stream is called Book, so the load must fail on the
        // name alone. The block ends the life of f before the file is loaded.
        StorageFile f;
        ASSERT_TRUE(f.Create(path.c_str()));
        ASSERT_EQ(1, f.MakeStream("Book"));
    }
    // The same book goes through two failed loads and then a good one, so a failure must not spoil
    // it for later use.
    XlsBook b;
    EXPECT_FALSE(b.Load(path.c_str()));
    EXPECT_FALSE(b.Load(TempPath("missing.xls").c_str()));
    // The good stream loads, and bytes behind the last substream are ignored.
    ASSERT_TRUE(WriteWorkbookFile(path, Cat({good, Bytes(100, 0)})));
    EXPECT_TRUE(b.Load(path.c_str()));
}

TEST_F(BookFile, ChineseFileNamesGivenNarrowOrWide)
{
    std::string narrow = TempPath("记录.xls");
    XlsBook b;
    b.CreateNew(1);
    ASSERT_TRUE(b.SaveAs(narrow.c_str()));
    // Lets go of the file, so that the load by its wide name opens it afresh.
    b.Close();
    std::wstring wide = WidenString(narrow.c_str());
    ASSERT_NE(std::wstring::npos, wide.find(L"记录.xls"));
    EXPECT_TRUE(b.Load(wide.c_str()));
    b.Close();
    // This test uses a name of its own, which TearDown does not know about.
    RemoveFile(narrow);
}
