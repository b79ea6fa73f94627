// BIFF strings and the shared string table: the CONTINUE split when writing, the join when reading.
#include <gtest/gtest.h>

#include "pelloran/xls/workbook.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

namespace {

// The tests build shared string tables whose strings end at chosen distances from the 8224-byte
// limit of a BIFF record, then check where the writer starts a CONTINUE record. Narrow and Wide
// make 8-bit and 16-bit strings, and WriteAndReadBack writes a table, splits the output into
// records, reads it back and returns the records for the exact size checks. Further tests
// hand-build records the writer would not produce, such as formatting runs, a change of character
// width at a CONTINUE, and counts larger than the data.
LargeString Narrow(size_t n, char c = 'a')
{
    LargeString s;
    std::string t(n, c);
    for (size_t i = 0; i < n; ++i) t[i] = char(c + i % 7);
    s = t.c_str();
    return s;
}

LargeString Wide(size_t n)
{
    LargeString s;
    std::wstring t(n, L'\0');
    // The characters start at 0x4E00, so they cannot be held in 8 bits and none is zero. A zero
    // would end the string early, because it is assigned through c_str(). The changing values
    // reveal lost or swapped characters.
    for (size_t i = 0; i < n; ++i) t[i] = wchar_t(0x4E00 + i % 1000);
    s = t.c_str();
    return s;
}

// Writes the table, checks the pieces, reads it back and compares the strings.
std::vector<Rec> WriteAndReadBack(Workbook::SharedStringTable& sst)
{
    // The counts are fields separate from the vector, and they have to be set before writing
    // because they go into the record's first 8 bytes.
    sst.unique = uint32_t(sst.strings.size());
    sst.total = sst.unique;
    Bytes out(sst.RecordSize());
    // RecordSize must predict exactly what Write produces, CONTINUE headers and repeated flag
    // bytes included, since the caller allocates the buffer from it.
    EXPECT_EQ(out.size(), sst.Write(out.data()));
    std::vector<Rec> recs = Records(out);
    for (const Rec& r : recs) EXPECT_LE(r.data.size(), 8224u);
    Workbook::SharedStringTable back;
    EXPECT_EQ(out.size(), back.Read(out.data(), out.size()));
    EXPECT_EQ(sst.strings.size(), back.strings.size());
    for (size_t i = 0; i < sst.strings.size() && i < back.strings.size(); ++i) {
        // Width is compared as well as text, because a narrow string read back as wide would still
        // have equal characters.
        EXPECT_EQ(sst.strings[i].IsWide(), back.strings[i].IsWide()) << i;
        EXPECT_TRUE(sst.strings[i].AsWide() == back.strings[i].AsWide()) << i;
    }
    return recs;
}

}  // namespace

TEST(SharedStrings, ATableThatFitsIsOneRecord)
{
    Workbook::SharedStringTable sst;
    for (size_t n : {0, 1, 5, 100}) sst.strings.push_back(Narrow(n));
    // 8 bytes of counts, then for each string 2 bytes of length, 1 flag byte and its characters:
    // 126 in total. The record header adds 4.
    EXPECT_EQ(8u + 3 + 4 + 8 + 103, sst.DataSize());
    EXPECT_EQ(8u + 3 + 4 + 8 + 103 + 4, sst.RecordSize());
    EXPECT_EQ(1u, WriteAndReadBack(sst).size());
}

TEST(SharedStrings, FewBytesLeftStartAContinueInFrontOfTheString)
{
    Workbook::SharedStringTable sst;
    // 8202 characters fill the record to 8213 of 8224 bytes. The 11 left are too few for the
    // writer to start a string, so the next one moves over whole.
    sst.strings.push_back(Narrow(8224 - 8 - 3 - 11));  // leaves 11 bytes
    sst.strings.push_back(Narrow(20, 'k'));
    auto recs = WriteAndReadBack(sst);
    ASSERT_EQ(2u, recs.size());
    EXPECT_EQ(0x003C, recs[1].code);
    // The CONTINUE opens with the string's own length and flag, not with the lone flag byte that
    // marks continued characters.
    EXPECT_EQ(Cat({U16(20), Bytes{0}}), Bytes(recs[1].data.begin(), recs[1].data.begin() + 3));
}

TEST(SharedStrings, TwelveBytesLeftSplitTheStringWithAFlagByte)
{
    Workbook::SharedStringTable sst;
    sst.strings.push_back(Narrow(8224 - 8 - 3 - 12));  // leaves 12 bytes
    sst.strings.push_back(Narrow(20, 'k'));
    auto recs = WriteAndReadBack(sst);
    ASSERT_EQ(2u, recs.size());
    // One byte more than in the test before and the string is split: 3 bytes of header and 9
    // characters fill the 12 exactly. The other 11 follow a flag byte.
    EXPECT_EQ(8224u, recs[0].data.size());
    EXPECT_EQ(0x00, recs[1].data[0]);            // the flag byte of the continued characters
    EXPECT_EQ(1u + 20 - 9, recs[1].data.size()); // 9 characters went into the first piece
}

TEST(SharedStrings, AWideSplitNeverCutsACharacter)
{
    Workbook::SharedStringTable sst;
    sst.strings.push_back(Narrow(8224 - 8 - 3 - 14));  // leaves 14 bytes: even
    sst.strings.push_back(Wide(30));
    auto recs = WriteAndReadBack(sst);
    ASSERT_EQ(2u, recs.size());
    // The 14 bytes hold the 3-byte header and 11 more, which is five 16-bit characters and one
    // byte over. That byte stays out of the record, and 25 characters go on in the next.
    EXPECT_EQ(8223u, recs[0].data.size());       // one byte early: 3 + 10 bytes of characters
    EXPECT_EQ(0x01, recs[1].data[0]);
    EXPECT_EQ(1u + 2 * 25, recs[1].data.size());
}

TEST(SharedStrings, LongStringsSpanSeveralContinueRecords)
{
    Workbook::SharedStringTable sst;
    sst.strings.push_back(Narrow(3));
    sst.strings.push_back(Narrow(30000));
    sst.strings.push_back(Wide(12000));
    sst.strings.push_back(Narrow(8222 * 2));
    sst.strings.push_back(Wide(8222));
    sst.strings.push_back(Narrow(1));
    auto recs = WriteAndReadBack(sst);
    EXPECT_GT(recs.size(), 8u);
    for (size_t i = 1; i < recs.size(); ++i) {
        EXPECT_EQ(0x003C, recs[i].code);
        // A record of one byte would mean that the writer opened a CONTINUE with no characters
        // left to put in it.
        EXPECT_GT(recs[i].data.size(), 1u) << "a CONTINUE of a flag byte alone, record " << i;
    }
}

TEST(SharedStrings, AStringFillingAFreshContinueExactlyIsNotSplit)
{
    Workbook::SharedStringTable sst;
    sst.strings.push_back(Narrow(8224 - 8 - 3 - 5));  // leaves 5 bytes
    // 3 + 8221 is 8224, a full record. The string after it must start a third record, which holds
    // 3 + 4 bytes.
    sst.strings.push_back(Narrow(8221));
    sst.strings.push_back(Narrow(4));
    auto recs = WriteAndReadBack(sst);
    ASSERT_EQ(3u, recs.size());
    EXPECT_EQ(8224u, recs[1].data.size());
    EXPECT_EQ(Cat({U16(8221), Bytes{0}}), Bytes(recs[1].data.begin(), recs[1].data.begin() + 3));
    EXPECT_EQ(7u, recs[2].data.size());
}

TEST(SharedStrings, RunsAndPhoneticDataAreSteppedOverAndNotWritten)
{
    // Flag 0x0C announces both extras of the first string: a count of 1 formatting run and 6 bytes
    // of phonetic data. They lie after the characters, 4 bytes for the run and then the 6, and
    // must be skipped to reach the next string.
    Bytes data = Cat({U32(3), U32(3),
                      U16(2), Bytes{0x0C}, U16(1), U32(6), Bytes{'h', 'i'}, Bytes(4, 7), Bytes(6, 9),
                      U16(0), Bytes{0},
                      U16(1), Bytes{0x01}, U16(0x4E2D)});
    Bytes s;
    Put(s, 0x00FC, data);
    Workbook::SharedStringTable sst;
    ASSERT_EQ(s.size(), sst.Read(s.data(), s.size()));
    ASSERT_EQ(3u, sst.strings.size());
    EXPECT_EQ(L"hi", sst.strings[0].AsWide());
    EXPECT_EQ(L"", sst.strings[1].AsWide());
    EXPECT_EQ(L"中", sst.strings[2].AsWide());
    sst.strings[0].runs = 0;  // as assigned texts are
    Bytes out(sst.RecordSize());
    sst.Write(out.data());
    // The first string starts at 12, after the 4-byte record header and 8 bytes of counts. Its
    // flag is 0, so neither extra is announced any more.
    EXPECT_EQ(Cat({U16(2), Bytes{0x00, 'h', 'i'}}), Bytes(out.begin() + 12, out.begin() + 17));
}

TEST(SharedStrings, AnEightBitStartContinuedInWideCharactersKeepsEveryCharacter)
{
    // "ab" in the record, then a CONTINUE whose piece is 16-bit: "中".
    Bytes s;
    // The length says 3 but the record ends after two characters. The CONTINUE brings its own
    // flag, here for 16-bit characters, so the two characters already read have to be widened.
    Put(s, 0x00FC, Cat({U32(1), U32(1), U16(3), Bytes{0x00, 'a', 'b'}}));
    Put(s, 0x003C, Cat({Bytes{0x01}, U16(0x4E2D)}));
    Workbook::SharedStringTable sst;
    ASSERT_EQ(s.size(), sst.Read(s.data(), s.size()));
    ASSERT_EQ(1u, sst.strings.size());
    EXPECT_TRUE(sst.strings[0].IsWide());
    EXPECT_EQ(L"ab中", sst.strings[0].AsWide());
}

TEST(SharedStrings, CountsBeyondTheDataReadOnlyTheStringsPresent)
{
    Bytes s;
    // The table claims a million strings and holds two, and the second claims 50 characters and
    // has one. Reading must be bounded by the data and not by the counts.
    Put(s, 0x00FC, Cat({U32(9), U32(1000000), U16(1), Bytes{0, 'x'}, U16(50), Bytes{0, 'y'}}));
    Workbook::SharedStringTable sst;
    ASSERT_EQ(s.size(), sst.Read(s.data(), s.size()));
    ASSERT_EQ(2u, sst.strings.size());
    EXPECT_EQ(L"x", sst.strings[0].AsWide());
    EXPECT_EQ(L"y", sst.strings[1].AsWide());  // cut where the data ends
}

TEST(LargeString, EmptyAndTopBitCounts)
{
    LargeString s;
    Bytes zero = Cat({U16(0), Bytes{0}});
    EXPECT_EQ(3u, s.Read(zero.data(), zero.size()));
    EXPECT_EQ(0u, s.Length());
    Bytes top = Cat({U16(0x8001), Bytes{0, 'a'}});
    // A count with the top bit set takes just the 3 header bytes, leaving the character after it
    // unread.
    EXPECT_EQ(3u, s.Read(top.data(), top.size()));
    s = "";
    Bytes out(s.DataSize());
    s.Write(out.data());
    EXPECT_EQ(Cat({U16(0), Bytes{0}}), out);
}
