// StorageFile (the system's structured storage on Windows, CompoundFile natively) and CompoundFile
// checked against it: each reads what the other writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pelloran/xls/compoundfile.h"
#include "pelloran/xls/storagefile.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

namespace {

// These tests write compound files through StorageFile and check what comes back, and they parse
// and serialize the same format in memory with CompoundFile. Pattern supplies reproducible
// contents, so an expected stream can be rebuilt from its length and seed. The fixture gives a
// test a temporary path and one StorageFile, and a container is closed before its raw bytes are
// read or replaced, because an open one is locked. The calls report 1 for success and -1 for
// failure. A write in pieces runs BeginWriteStream with the total size, then WriteStreamPiece,
// then EndWriteStream, and the stream must already exist. Later tests compare such writes byte for
// byte with whole writes.
Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    // The i >> 9 term tells sectors apart: 31 * 512 is a multiple of 256, so without it 512-byte
    // blocks would be identical and a reader that mixed up sectors would pass. With it, byte 512
    // is one more than byte 0.
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 31 + seed + (i >> 9));
    return b;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { path = TempPath("storage.cfb"); }
    void TearDown() override
    {
        // Close comes first because an open container holds its file, and Windows would then
        // refuse to delete it. A false result, when the test closed the file itself, does not
        // matter here.
        file.Close();
        RemoveFile(path);
    }
    std::string path;
    StorageFile file;
};

}  // namespace

TEST_F(StorageTest, EmptyAndMissingStreams)
{
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    // The vector starts non-empty so that the reads below must be seen to clear it, both for an
    // empty stream (result 1) and for a missing one (result -1).
    Bytes bytes = {1, 2, 3};
    EXPECT_EQ(1, file.ReadStream("Workbook", bytes));
    EXPECT_TRUE(bytes.empty());
    bytes = {1, 2, 3};
    EXPECT_EQ(-1, file.ReadStream("Nothing", bytes));
    EXPECT_TRUE(bytes.empty());
    uint64_t size = 99;
    EXPECT_EQ(-1, file.GetStreamSize("Nothing", size));
    EXPECT_EQ(-1, file.WriteStream("Nothing", bytes, 0));
}

TEST_F(StorageTest, WritingLeavesExactlyTheBytesWritten)
{
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    // The two sizes lie on either side of the format's 4096-byte limit, below which a stream is
    // kept in the 64-byte sectors of the mini stream. The second write therefore has to move the
    // stream as well as shorten it.
    Bytes big = Pattern(9000, 1), small = Pattern(100, 2);
    ASSERT_EQ(1, file.WriteStream("Workbook", big, uint32_t(big.size())));
    ASSERT_EQ(1, file.WriteStream("Workbook", small, uint32_t(small.size())));  // shorter than before
    Bytes back;
    ASSERT_EQ(1, file.ReadStream("Workbook", back));
    EXPECT_EQ(small, back);
    // MakeStream on an existing stream empties it.
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    // Starts at 1 so that the zero below must come from the call.
    uint64_t size = 1;
    ASSERT_EQ(1, file.GetStreamSize("Workbook", size));
    EXPECT_EQ(0u, size);
    // Opening again shows that the emptied state reached the disk, not just the open object.
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(file.Open(path.c_str(), 3));
    ASSERT_EQ(1, file.GetStreamSize("Workbook", size));
    EXPECT_EQ(0u, size);
}

TEST_F(StorageTest, AShortReadFails)
{
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    Bytes b = Pattern(10, 3);
    ASSERT_EQ(1, file.WriteStream("Workbook", b, 10));
    uint8_t buffer[20];
    // Asking for 20 bytes of a 10-byte stream is an error, not a partial success. The next read
    // shows that the failure leaves the stream readable.
    EXPECT_EQ(-1, file.ReadStream("Workbook", buffer, 20));
    EXPECT_EQ(1, file.ReadStream("Workbook", buffer, 10));
}

TEST_F(StorageTest, OpenCloseAndCreate)
{
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.Open(path.c_str(), 3));  // missing
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_EQ(1, file.MakeStream("Old"));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
    ASSERT_TRUE(file.Create(path.c_str()));  // replaces the file
    Bytes b;
    // The stream made before the second Create must be gone, which proves that Create starts from
    // an empty container even when the path exists.
    EXPECT_EQ(-1, file.ReadStream("Old", b));
    EXPECT_TRUE(file.Close());
    // A file that is not a compound document does not open.
    ASSERT_TRUE(WriteFileBytes(path, Bytes(2048, 0x41)));
    // 2048 bytes is room for a header and three 512-byte sectors, so the content and not the
    // length makes the file unacceptable.
    EXPECT_FALSE(file.Open(path.c_str(), 3));
}

TEST_F(StorageTest, AnOpenContainerIsLockedAgainstOtherOpeners)
{
    ASSERT_TRUE(file.Create(path.c_str()));
    StorageFile other;
    // The lock must hold for both open modes these tests use, and it ends with Close, after which
    // the same object opens the file.
    EXPECT_FALSE(other.Open(path.c_str(), 3));
    EXPECT_FALSE(other.Open(path.c_str(), 1));
    file.Close();
    EXPECT_TRUE(other.Open(path.c_str(), 3));
}

TEST_F(StorageTest, NarrowChinesePathNamesTheSameFileAsTheWidePath)
{
    std::string narrow = TempPath("中文路径.xls");
    std::wstring wide = WidenString(narrow.c_str());
    // Checks the conversion itself first. If WidenString garbled the name, a failed open below
    // would say nothing about how StorageFile treats narrow paths.
    ASSERT_NE(std::wstring::npos, wide.find(L"中文路径.xls"));
    ASSERT_TRUE(file.Create(narrow.c_str()));
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    file.Close();
    StorageFile byWide;
    EXPECT_TRUE(byWide.Open(wide.c_str(), 3));
    byWide.Close();
    // TearDown removes just the fixture's own path, so this second file is removed here, after
    // both objects have closed it.
    RemoveFile(narrow);
}

TEST_F(StorageTest, LargeStreamsSmallStreamsAndManyNamesRoundTrip)
{
    // A stream over 7 MB needs more than 109 allocation-table sectors (DIFAT sectors on top).
    Bytes large = Pattern(7 * 1024 * 1024 + 123457, 4);
    ASSERT_TRUE(file.Create(path.c_str()));
    std::vector<std::string> names;
    // Gives Sa, Sbb, Sccc, Sdddd, Seeeee, Sf and so on. The format orders directory entries by
    // name length before letters, so mixed lengths exercise that order. With the root and Workbook
    // there are 14 entries, more than the four that fit a 512-byte directory sector.
    for (int i = 0; i < 12; ++i) names.push_back("S" + std::string(size_t(i % 5 + 1), char('a' + i)));
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(1, file.MakeStream(names[i].c_str()));
        // Sizes run from 0 to 7700 in steps of 700. Index 5 gives 3500 bytes, still in the mini
        // stream, and index 6 gives 4200, in ordinary sectors. Index 0 covers the empty stream.
        Bytes b = Pattern(i * 700, uint8_t(i));  // mini-stream and sector-sized streams
        ASSERT_EQ(1, file.WriteStream(names[i].c_str(), b, uint32_t(b.size())));
    }
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    ASSERT_EQ(1, file.WriteStream("Workbook", large, uint32_t(large.size())));
    file.Close();

    // Our own reader on the file the platform wrote.
    Bytes raw = ReadFileBytes(path);
    ASSERT_GT(raw.size(), large.size());
    CompoundFile parsed;
    ASSERT_TRUE(parsed.Parse(raw.data(), raw.size()));
    // The lower-case spelling must find the stream made as "Workbook", since lookup ignores case.
    ASSERT_NE(nullptr, parsed.FindStream(L"workbook"));
    EXPECT_TRUE(parsed.FindStream(L"Workbook")->data == large);
    for (size_t i = 0; i < names.size(); ++i) {
        CompoundFile::Entry* e = parsed.FindStream(WidenString(names[i].c_str()));
        ASSERT_NE(nullptr, e) << names[i];
        EXPECT_TRUE(e->data == Pattern(i * 700, uint8_t(i))) << names[i];
    }

    // The platform's reader on the file our writer makes.
    Bytes ours = parsed.Serialize();
    // The signature bytes D0 CF 11 E0 read as a little-endian number. The top byte is widened
    // before the shift, because 0xE0 << 24 does not fit a signed int.
    EXPECT_EQ(0xE011CFD0u, uint32_t(ours[0] | ours[1] << 8 | ours[2] << 16 | uint32_t(ours[3]) << 24));
    // The large stream is 7463489 bytes, or 14578 sectors of 512. One FAT sector maps 128 sectors,
    // so this stream alone needs 114 of them, while the header has room for 109.
    EXPECT_GT(ours[44] | ours[45] << 8, 109);  // FAT sectors: the header's list is not enough
    ASSERT_TRUE(WriteFileBytes(path, ours));
    ASSERT_TRUE(file.Open(path.c_str(), 1));
    Bytes back;
    ASSERT_EQ(1, file.ReadStream("Workbook", back));
    EXPECT_TRUE(back == large);
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(1, file.ReadStream(names[i].c_str(), back)) << names[i];
        EXPECT_TRUE(back == Pattern(i * 700, uint8_t(i))) << names[i];
    }
}

TEST(CompoundFile, RefusesMalformedContainers)
{
    CompoundFile good;
    CompoundFile::Entry* e = good.MakeStream(L"Workbook");
    ASSERT_NE(nullptr, e);
    e->data = Pattern(5000, 9);
    good.MakeStream(L"Small")->data = Pattern(100, 1);
    Bytes bytes = good.Serialize();
    CompoundFile parsed;
    // The unaltered bytes must parse, otherwise the refusals below would prove nothing about the
    // changes made to them.
    ASSERT_TRUE(parsed.Parse(bytes.data(), bytes.size()));

    // Each case overwrites one header field, little-endian. Sector 0x00FFFFFF would begin at
    // 0x01000000 * 512, 8 GiB into the file, and a sector shift of 0x10 would mean 65536-byte
    // sectors. The huge FAT count must be refused before it is used to size or index anything.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"signature", 0, 0},
        {"sector size", 30, 0x0010},
        {"FAT sector count", 44, 0x7FFFFFFF},
        {"directory outside the file", 48, 0x00FFFFFF},
        {"first FAT sector outside", 76, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        Bytes b = bytes;
        b[c.offset] = uint8_t(c.value);
        b[c.offset + 1] = uint8_t(c.value >> 8);
        // The field at offset 30 is 16 bits wide. Writing four bytes there would also change the
        // mini sector shift at 32, and the case would no longer test one field.
        if (c.offset != 30) {
            b[c.offset + 2] = uint8_t(c.value >> 16);
            b[c.offset + 3] = uint8_t(c.value >> 24);
        }
        EXPECT_FALSE(parsed.Parse(b.data(), b.size())) << c.what;
    }
    // A chain that loops back on itself.
    Bytes loop = bytes;
    // Two bytes are enough for the sector number because this file has few sectors. Sector n
    // starts at (n + 1) * 512, as the header fills the first 512 bytes.
    uint32_t fat0 = uint32_t(loop[76] | loop[77] << 8);
    size_t fatAt = size_t(fat0 + 1) * 512;
    uint32_t dir = uint32_t(loop[48] | loop[49] << 8);
    // Makes the directory sector its own successor. If dir were 3, the entry at fatAt + 12 would
    // read 3, and a reader following the chain without a bound would never finish.
    loop[fatAt + 4 * dir] = uint8_t(dir);
    loop[fatAt + 4 * dir + 1] = uint8_t(dir >> 8);
    loop[fatAt + 4 * dir + 2] = 0;
    loop[fatAt + 4 * dir + 3] = 0;
    EXPECT_FALSE(parsed.Parse(loop.data(), loop.size()));
    // Cut files.
    for (size_t cut : {size_t(0), size_t(100), size_t(512), bytes.size() / 2})
        EXPECT_FALSE(parsed.Parse(bytes.data(), cut)) << cut;
}

TEST(CompoundFile, StreamNamesTheFormatCannotHoldAreRefused)
{
    CompoundFile f;
    EXPECT_EQ(nullptr, f.MakeStream(L""));
    // A directory entry has 64 bytes for the name, which is 32 UTF-16 units including the
    // terminator. So 31 characters are the longest name, and 32 are refused.
    EXPECT_EQ(nullptr, f.MakeStream(std::wstring(32, L'x')));
    EXPECT_EQ(nullptr, f.MakeStream(L"a/b"));
    EXPECT_NE(nullptr, f.MakeStream(std::wstring(31, L'x')));
    // Names are compared without regard to case: the same stream again.
    f.MakeStream(L"Book")->data = {1};
    EXPECT_TRUE(f.MakeStream(L"BOOK")->data.empty());
    // The entries are the root, the 31-character name and Book. Refused names and the second
    // spelling of Book added nothing.
    EXPECT_EQ(3u, f.Entries().size());
}

// ---- streams written in pieces ----

namespace {

// Writes `bytes` into the stream "Workbook" of a fresh file, whole or in pieces of the given sizes
// (repeated), and returns the file.
Bytes WrittenFile(const std::string& path, const Bytes& before, const Bytes& bytes, const std::vector<size_t>& pieces)
{
    // EXPECT is used throughout because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns Bytes.
    StorageFile f;
    EXPECT_TRUE(f.Create(path.c_str()));
    EXPECT_EQ(1, f.MakeStream("Workbook"));
    if (!before.empty()) EXPECT_EQ(1, f.WriteStream("Workbook", before, uint32_t(before.size())));
    if (pieces.empty()) {
        EXPECT_EQ(1, f.WriteStream("Workbook", bytes, uint32_t(bytes.size())));
    } else {
        // The total size is announced before any data. For an empty stream the loop then runs zero
        // times and EndWriteStream follows at once.
        EXPECT_EQ(1, f.BeginWriteStream(L"Workbook", uint32_t(bytes.size())));
        for (size_t at = 0, k = 0; at < bytes.size(); ++k) {
            // The sizes repeat in turn and the last piece is cut to what is left. For 9000 bytes
            // and {1, 511, 4096} the pieces are 1, 511, 4096, 1, 511 and 3880.
            size_t n = std::min(pieces[k % pieces.size()], bytes.size() - at);
            EXPECT_EQ(1, f.WriteStreamPiece(bytes.data() + at, uint32_t(n)));
            at += n;
        }
        EXPECT_EQ(1, f.EndWriteStream());
    }
    Bytes back;
    EXPECT_EQ(1, f.ReadStream("Workbook", back));
    EXPECT_TRUE(back == bytes);
    // The container is closed before the file is read, so that the lock is gone and the returned
    // bytes are the finished file.
    f.Close();
    return ReadFileBytes(path);
}

}  // namespace

TEST_F(StorageTest, AStreamWrittenInPiecesMakesTheFileAWholeWriteMakes)
{
    // The first set starts off any sector boundary and reaches one after 1 + 511 bytes. The second
    // often takes the whole stream in a single piece, and the third keeps crossing boundaries in
    // the middle of a piece.
    const std::vector<size_t> pieceSizes[] = {{1, 511, 4096}, {70000}, {3}};
    for (size_t size : {size_t(0), size_t(100), size_t(4095), size_t(4096), size_t(9000), size_t(600000)})
        for (size_t before : {size_t(0), size_t(5000), size_t(800000)})
            for (const std::vector<size_t>& pieces : pieceSizes) {
                if (pieces[0] == 3 && size > 9000) continue;  // a piece of 3 bytes says enough on the small ones
                // The old content is shorter than, longer than or absent before the new one, so
                // the stream has to grow, shrink and cross the 4096-byte limit. Sizes 4095 and
                // 4096 sit exactly at that limit.
                Bytes bytes = Pattern(size, uint8_t(size)), old = Pattern(before, 7);
                Bytes whole = WrittenFile(path, old, bytes, {});
                Bytes inPieces = WrittenFile(path, old, bytes, pieces);
                EXPECT_TRUE(whole == inPieces) << size << " bytes over " << before << " in pieces of " << pieces[0];
            }
}

TEST_F(StorageTest, APieceWriteOfTheWrongSizeFails)
{
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    Bytes b = Pattern(20000, 5);
    EXPECT_EQ(-1, file.BeginWriteStream(L"Nothing", 10));
    // The failed Begin above must not leave a write open, so both the piece and the end are
    // refused.
    EXPECT_EQ(-1, file.WriteStreamPiece(b.data(), 10)) << "no write begun";
    EXPECT_EQ(-1, file.EndWriteStream());

    // One size falls in the mini stream and one in ordinary sectors, so both ways of storing a
    // stream see the same failures.
    for (uint32_t size : {100u, 10000u}) {
        ASSERT_EQ(1, file.BeginWriteStream(L"Workbook", size));
        EXPECT_EQ(1, file.WriteStreamPiece(b.data(), size / 2));
        EXPECT_EQ(-1, file.EndWriteStream()) << "short by half";
        // Beginning again must work, so a failed EndWriteStream still has to end the write it
        // belongs to.
        ASSERT_EQ(1, file.BeginWriteStream(L"Workbook", size));
        EXPECT_EQ(1, file.WriteStreamPiece(b.data(), size - 1));
        // With size 100, 99 bytes are in and 2 more would make 101. The single byte tried next
        // would fit exactly, yet it must fail too, because the write is already marked as failed.
        EXPECT_EQ(-1, file.WriteStreamPiece(b.data(), 2)) << "past the size";
        EXPECT_EQ(-1, file.WriteStreamPiece(b.data(), 1)) << "a write that failed stays failed";
        EXPECT_EQ(-1, file.EndWriteStream());
    }
    // The file works on: a whole write and a write in pieces after the failed ones.
    ASSERT_EQ(1, file.WriteStream("Workbook", b, 300));
    // Grows the stream from 300 to 20000 bytes, out of the mini stream. Opening the file afresh
    // below then checks what is on disk.
    ASSERT_EQ(1, file.BeginWriteStream(L"Workbook", 20000));
    ASSERT_EQ(1, file.WriteStreamPiece(b.data(), 20000));
    ASSERT_EQ(1, file.EndWriteStream());
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str(), 3));
    Bytes back;
    ASSERT_EQ(1, file.ReadStream("Workbook", back));
    EXPECT_TRUE(back == b);
}

TEST_F(StorageTest, OtherStreamsSurviveWritesInPiecesAndWholeWrites)
{
    const Bytes big = Pattern(600000, 1), small = Pattern(300, 2), first = Pattern(300000, 3),
                second = Pattern(700000, 4), bigger = Pattern(900000, 5);
    ASSERT_TRUE(file.Create(path.c_str()));
    for (const char* name : {"Big", "Small", "Workbook"}) ASSERT_EQ(1, file.MakeStream(name));
    ASSERT_EQ(1, file.WriteStream("Big", big, uint32_t(big.size())));
    ASSERT_EQ(1, file.WriteStream("Small", small, uint32_t(small.size())));
    ASSERT_EQ(1, file.WriteStream("Workbook", first, uint32_t(first.size())));
    file.Close();

    // An ASSERT inside the lambda leaves the lambda alone, so the test goes on after a failed
    // check, and `when` tells which stage it was. Small is compared with the same bytes at every
    // stage, as nothing rewrites it.
    auto expect = [&](const Bytes& wantBig, const Bytes& wantBook, const char* when) {
        Bytes back;
        ASSERT_EQ(1, file.ReadStream("Big", back)) << when;
        EXPECT_TRUE(back == wantBig) << when;
        ASSERT_EQ(1, file.ReadStream("Small", back)) << when;
        EXPECT_TRUE(back == small) << when;
        ASSERT_EQ(1, file.ReadStream("Workbook", back)) << when;
        EXPECT_TRUE(back == wantBook) << when;
    };
    ASSERT_TRUE(file.Open(path.c_str(), 3));
    expect(big, first, "opened");
    ASSERT_EQ(1, file.BeginWriteStream(L"Workbook", uint32_t(second.size())));
    // 700000 bytes go out as ten pieces of 65536 and a last one of 44640. The stream grows from
    // 300000 bytes, so it needs sectors beyond those it had, and these must not be taken from Big
    // or Small.
    for (size_t at = 0; at < second.size(); at += 65536)
        ASSERT_EQ(1, file.WriteStreamPiece(second.data() + at, uint32_t(std::min<size_t>(65536, second.size() - at))));
    ASSERT_EQ(1, file.EndWriteStream());
    expect(big, second, "after the write in pieces");
    ASSERT_EQ(1, file.WriteStream("Big", bigger, uint32_t(bigger.size())));  // the file written whole again
    expect(bigger, second, "after a whole write of another stream");
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str(), 3));
    expect(bigger, second, "opened again");
}

namespace {

// A compound file of version 4 (4096-byte sectors), made by hand: FAT in sector 0, directory in sector 1,
// the stream "Workbook" in sectors 2 onwards, its chain not in order.
Bytes Version4File(const Bytes& stream)
{
    const size_t S = 4096;
    const uint32_t free = 0xFFFFFFFF, end = 0xFFFFFFFE, fatSect = 0xFFFFFFFD;
    // Rounds up: 21480 bytes give 6 sectors, the last one partly filled.
    size_t count = (stream.size() + S - 1) / S;
    std::vector<uint32_t> order;  // sector of each piece of the stream: 3, 2, 5, 4, ...
    // i ^ 1 swaps neighbours, so 6 pieces go to sectors 3, 2, 5, 4, 7, 6. With an odd count the
    // last piece has no partner and would land one sector past the end, so 1 is taken off: 5
    // pieces go to 3, 2, 5, 4, 6.
    for (size_t i = 0; i < count; ++i) order.push_back(uint32_t(2 + (i ^ 1) - (i + 1 == count && i % 2 == 0 ? 1 : 0)));
    // The extra sector is the header, which takes a full 4096 bytes in this version. Sector n
    // therefore starts at (n + 1) * S.
    Bytes f((2 + count + 1) * S, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) f[at + k] = uint8_t(v >> (8 * k));
    };
    const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(signature, signature + 8, f.begin());
    // Minor version, major version 4, the byte order mark, then the sector sizes as powers of two:
    // 1 << 12 is 4096 and 1 << 6 is 64.
    f[24] = 0x3E, f[26] = 4, f[28] = 0xFE, f[29] = 0xFF, f[30] = 12, f[32] = 6;
    put32(40, 1);  // directory sectors
    put32(44, 1);  // FAT sectors
    put32(48, 1);  // first directory sector
    // The mini stream limit. The file has no mini stream, so the caller must pass a stream of at
    // least 4096 bytes.
    put32(56, 4096);
    put32(60, end);
    put32(68, end);
    put32(76, 0);
    for (int i = 1; i < 109; ++i) put32(76 + 4 * size_t(i), free);
    size_t fat = S;
    for (size_t i = 0; i < S / 4; ++i) put32(fat + 4 * i, free);
    put32(fat, fatSect);
    put32(fat + 4, end);
    // Each entry holds the sector that follows its own. With 6 pieces, entry 3 holds 2, 2 holds 5,
    // 5 holds 4, 4 holds 7, 7 holds 6, and 6 ends the chain.
    for (size_t i = 0; i < count; ++i) put32(fat + 4 * order[i], i + 1 < count ? order[i + 1] : end);
    size_t dir = 2 * S;
    for (size_t i = 0; i < S / 128; ++i)
        for (size_t link : {68, 72, 76}) put32(dir + 128 * i + link, free);
    const char* names[] = {"Root Entry", "Workbook"};
    for (size_t e = 0; e < 2; ++e) {
        size_t at = dir + 128 * e, n = std::strlen(names[e]);
        for (size_t k = 0; k < n; ++k) f[at + 2 * k] = uint8_t(names[e][k]);
        // The name length is in bytes and counts the terminator, so "Workbook" gives 18. Names are
        // UTF-16, and for ASCII the high bytes stay at the zero the buffer was filled with.
        f[at + 64] = uint8_t(2 * (n + 1));
        // Type 5 is the root storage and 2 a stream. The 1 below colours the node black in the
        // directory's red-black tree.
        f[at + 66] = e == 0 ? 5 : 2;
        f[at + 67] = 1;
    }
    put32(dir + 76, 1);  // the root's child
    put32(dir + 116, end);
    put32(dir + 128 + 116, order[0]);
    put32(dir + 128 + 120, uint32_t(stream.size()));
    for (size_t i = 0; i < count; ++i)
        std::copy(stream.begin() + i * S, stream.begin() + std::min(stream.size(), (i + 1) * S),
                  f.begin() + (order[i] + 1) * S);
    return f;
}

}  // namespace

TEST_F(StorageTest, AVersion4FileIsReadAndWrittenBack)
{
    const Bytes stream = Pattern(5 * 4096 + 1000, 6), other = Pattern(5000, 7), again = Pattern(8000, 8);
    ASSERT_TRUE(WriteFileBytes(path, Version4File(stream)));
    ASSERT_TRUE(file.Open(path.c_str(), 3));
    Bytes back;
    ASSERT_EQ(1, file.ReadStream("Workbook", back));
    EXPECT_TRUE(back == stream);
    // Another stream made: the file is written again (in 512-byte sectors) with the stream in it.
    ASSERT_EQ(1, file.MakeStream("Other"));
    ASSERT_EQ(1, file.WriteStream("Other", other, uint32_t(other.size())));
    // Reads the old stream from the still open file after the rewrite, so its scattered chain must
    // have been followed and carried over into the new layout.
    ASSERT_EQ(1, file.ReadStream("Workbook", back));
    EXPECT_TRUE(back == stream);
    ASSERT_EQ(1, file.BeginWriteStream(L"Other", uint32_t(again.size())));
    ASSERT_EQ(1, file.WriteStreamPiece(again.data(), uint32_t(again.size())));
    ASSERT_EQ(1, file.EndWriteStream());
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str(), 1));
    ASSERT_EQ(1, file.ReadStream("Workbook", back));
    EXPECT_TRUE(back == stream);
    ASSERT_EQ(1, file.ReadStream("Other", back));
    EXPECT_TRUE(back == again);
}
