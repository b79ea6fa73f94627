// The format table: number formats, XF records for descriptors, fonts.
#include <gtest/gtest.h>

#include "pelloran/xls/xlsbook.h"
#include "pelloran/xls/xlsformattable.h"

using namespace Xls;

// RegisterFormat answers with the index of a format whose text is already known, so "0.00" gives
// the built-in 2. An unknown text takes the next custom index, and those begin at 164.
TEST(FormatTable, BuiltInAndCustomNumberFormats)
{
    XlsBook b;
    b.CreateNew(1);
    XlsFormatTable t(b);
    XlsFormat f(t);
    struct Case {
        uint32_t index;
        const wchar_t* text;
    } cases[] = {{0, L"General"}, {14, L"M/D/YY"}, {49, L"@"}, {13, L"# ?\?/?\?"}, {23, L"General"}, {5, L"\"$\"#,##0_);(\"$\"#,##0)"}};
    // One descriptor serves all cases, so GetFormatText must follow the index set last. Index 23
    // has no text of its own in the table and reads as General.
    for (const Case& c : cases) {
        f.SetFormatIndex(c.index);
        EXPECT_EQ(c.text, t.GetFormatText(f)) << c.index;
    }
    EXPECT_EQ(2, t.RegisterFormat(L"0.00"));
    EXPECT_EQ(164, t.RegisterFormat(L"0.000"));
    EXPECT_EQ(165, t.RegisterFormat(L"yyyy-mm-dd"));
    EXPECT_EQ(164, t.RegisterFormat(L"0.000"));
    // The built-in match for "0.00" and the repeated "0.000" add no record, which leaves two
    // records for four calls.
    ASSERT_EQ(2u, b.Globals().formats.size());
    EXPECT_EQ(165, b.Globals().formats[1].index);
    // The refusal value 0 is also the index of General, so a caller cannot tell the two apart from
    // the return value alone.
    EXPECT_EQ(0, t.RegisterFormat(std::wstring(256, L'0')));  // longer than a format may be
    EXPECT_EQ(2u, b.Globals().formats.size());
}

TEST(FormatTable, ExistingFormatRecordsMoveTheNextIndex)
{
    XlsBook b;
    b.CreateNew(1);
    b.Globals().formats.resize(2);
    b.Globals().formats[0].index = 164;
    b.Globals().formats[0].text = L"0.0";
    b.Globals().formats[1].index = 170;
    b.Globals().formats[1].text = "0.0000";  // 8-bit text
    XlsFormatTable t(b);
    // The next index follows the highest one in use, 170 + 1 = 171. Counting records instead would
    // give 164 + 2 = 166.
    EXPECT_EQ(171, t.RegisterFormat(L"#"));
    // The record holds 8-bit text and the argument is wide, so texts are matched by their
    // characters, not by how they are stored.
    EXPECT_EQ(170, t.RegisterFormat(L"0.0000"));
}

TEST(FormatTable, DescriptorsFindOrAddXfRecords)
{
    XlsBook b;
    b.CreateNew(1);
    XlsFormatTable t(b);
    XlsFormat fresh(t);
    // An untouched descriptor matches record 0 of the 21 a new workbook has. The first record
    // added therefore gets index 21.
    EXPECT_EQ(0u, fresh.GetXFIndex());
    EXPECT_EQ(21u, b.Globals().xfs.size());
    fresh.SetAlignment(0x20);
    // Setting 0x20 leaves the descriptor equal to record 0, so no record is added.
    EXPECT_EQ(0u, fresh.GetXFIndex());
    XlsFormat left(t);
    left.SetAlignment(0x19);
    EXPECT_EQ(21u, left.GetXFIndex());
    XlsFormat same(t);
    same.SetAlignment(0x19);
    EXPECT_EQ(21u, same.GetXFIndex());
    EXPECT_EQ(22u, b.Globals().xfs.size());
    EXPECT_EQ(0x0078, b.Globals().xfs[21].protectionType);
    XlsCell cell;
    EXPECT_EQ(21u, cell.SetFormat(same));
    EXPECT_EQ(21u, cell.GetXFIndex());
    // The attributes changed after the last lookup, so the next GetXFIndex searches again and adds
    // a record instead of returning the earlier 21.
    same.SetFillColours(0x1234);
    EXPECT_EQ(22u, same.GetXFIndex());
}

TEST(FormatTable, FontsSkipIndexFour)
{
    XlsBook b;
    b.CreateNew(1);
    XlsFormatTable t(b);
    XlsFont font;
    EXPECT_EQ(0, t.RegisterFont(font));  // equal to the default record
    for (int i = 1; i <= 3; ++i) {
        font.height = uint16_t(200 + 20 * i);
        EXPECT_EQ(i, t.RegisterFont(font));
    }
    font.height = 400;
    // No font is given index 4, so from position 4 on the index is one more than the position:
    // position 4 is font 5 and position 5 is font 6.
    EXPECT_EQ(5, t.RegisterFont(font));  // appended at position 4
    font.weight = 700;
    EXPECT_EQ(6, t.RegisterFont(font));
    EXPECT_EQ(6, t.RegisterFont(font));
    XlsFormat f(t);
    f.SetFontIndex(5);
    ASSERT_NE(nullptr, t.GetFont(f));
    EXPECT_EQ(&b.Globals().fonts[4], t.GetFont(f));
    // The skipped index 4 still resolves, to the record at position 4, which is also what index 5
    // gives.
    f.SetFontIndex(4);
    EXPECT_EQ(&b.Globals().fonts[4], t.GetFont(f));
    b.Globals().fonts.resize(2);
    // An index past the table falls back to the first font. Only an empty table gives a null
    // pointer, so callers must allow for it.
    f.SetFontIndex(9);
    EXPECT_EQ(&b.Globals().fonts[0], t.GetFont(f));
    b.Globals().fonts.clear();
    EXPECT_EQ(nullptr, t.GetFont(f));
}
