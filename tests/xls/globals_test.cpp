// The workbook globals substream: record sizes, what is written, what the reader skips.
#include <gtest/gtest.h>

#include "pelloran/xls/workbook.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

// Each size counts the 4-byte record header. The font is 4 + 14 fixed bytes + 2 for length and
// flags + 5 wide characters of 2 bytes = 30; the sheet is 4 + 6 + 2 + 6 = 18. The eight sizes add
// up to the 138 bytes of the whole substream.
TEST(Globals, NewRecordsHaveTheirBiff8Sizes)
{
    Workbook g;
    g.fonts.resize(1);
    g.xfs.resize(1);
    g.styles.resize(1);
    g.sheets.resize(1);
    EXPECT_EQ(20u, g.bof.RecordSize());
    EXPECT_EQ(22u, g.window.RecordSize());
    EXPECT_EQ(30u, g.fonts[0].RecordSize());   // "Arial", wide
    EXPECT_EQ(24u, g.xfs[0].RecordSize());
    EXPECT_EQ(8u, g.styles[0].RecordSize());
    EXPECT_EQ(18u, g.sheets[0].RecordSize());  // "Sheet1", 8-bit
    EXPECT_EQ(12u, g.sst.RecordSize());
    EXPECT_EQ(4u, g.eof.RecordSize());
    Bytes out(g.RecordSize());
    ASSERT_EQ(138u, out.size());
    ASSERT_EQ(138u, g.Write(out.data()));
    EXPECT_EQ((std::vector<uint16_t>{0x0809, 0x003D, 0x0031, 0x00E0, 0x0293, 0x0085, 0x00FC, 0x000A}),
              Codes(Records(out)));
    // The substream type follows the 4-byte header and the 2-byte version, hence offset 6.
    EXPECT_EQ(0x0005, out[6]);  // globals substream
}

TEST(Globals, ReadSkipsUnknownRecordsAndWritesOnlyCustomFormats)
{
    Bytes s;
    Put(s, 0x0809, Bof(5));
    Put(s, 0x0042, U16(1200));                 // CODEPAGE
    Put(s, 0x008C, Cat({U16(1), U16(86)}));   // COUNTRY
    // All five formats carry the same text, so only the index decides which of them is written
    // back.
    for (uint16_t index : {5, 6, 7, 8, 164})
        Put(s, 0x041E, Cat({U16(index), U16(3), Bytes{0}, Bytes{'0', '.', '0'}}));
    Put(s, 0x0092, Bytes(58, 0));              // PALETTE
    Put(s, 0x0293, Cat({U16(0x0010), U16(2), Bytes{0, 'M', 'y'}}));
    // The top bit of the first field marks a built-in style. Its body is then an id and a level
    // byte in place of a name.
    Put(s, 0x0293, Cat({U16(0x8010), Bytes{3, 0xFF}}));
    Put(s, 0x0085, Cat({U32(0), Bytes{0, 0, 2, 0}, Bytes{'S', '1'}}));
    Put(s, 0x00FF, Bytes(10, 0));              // EXTSST
    Put(s, 0x000A, {});
    // The offset is taken before a second BOF is added: Read has to stop right after the end
    // record and leave the sheet's substream to its own reader.
    size_t end = s.size();
    Put(s, 0x0809, Bof(0x10));
    Workbook g;
    ASSERT_EQ(end, g.Read(s.data(), s.size()));
    ASSERT_EQ(5u, g.formats.size());
    EXPECT_EQ(L"0.0", g.formats[4].text.AsWide());
    ASSERT_EQ(2u, g.styles.size());
    EXPECT_FALSE(g.styles[0].IsBuiltIn());
    EXPECT_EQ(L"My", g.styles[0].name.AsWide());
    // The header takes 4 bytes, the XF field 2, the string's length and flags 3, and the two 8-bit
    // characters 2.
    EXPECT_EQ(4u + 2 + 3 + 2, g.styles[0].RecordSize());
    EXPECT_TRUE(g.styles[1].IsBuiltIn());
    EXPECT_EQ(3, g.styles[1].builtInId);
    EXPECT_EQ(8u, g.styles[1].RecordSize());
    ASSERT_EQ(1u, g.sheets.size());
    EXPECT_STREQ("S1", g.sheets[0].name.Narrow());

    // RecordSize has to leave out the same records as Write, otherwise the buffer and the count
    // written would disagree.
    Bytes out(g.RecordSize());
    ASSERT_EQ(out.size(), g.Write(out.data()));
    auto codes = Codes(Records(out));
    // Formats 5 to 8 are kept in memory after reading, as the count of five above shows, but are
    // dropped on writing.
    EXPECT_EQ(1, std::count(codes.begin(), codes.end(), 0x041E));  // only index 164
    EXPECT_EQ(0, std::count(codes.begin(), codes.end(), 0x00FF));
    EXPECT_EQ(0, std::count(codes.begin(), codes.end(), 0x0042));
}

TEST(Globals, ReadFailsWhenARecordPassesTheEndOfTheStream)
{
    Bytes s;
    Put(s, 0x0809, Bof(5));
    Put(s, 0x0031, Bytes(20, 0));
    Workbook g;
    // The last byte of the font record is missing, so the whole read fails with 0, although the
    // BOF before it was complete.
    EXPECT_EQ(0u, g.Read(s.data(), s.size() - 1));
    // Without an end record the globals are read until the data ends.
    Workbook h;
    EXPECT_EQ(s.size(), h.Read(s.data(), s.size()));
}
