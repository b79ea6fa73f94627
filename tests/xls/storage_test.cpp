// StorageFile (the system's structured storage on Windows, CompoundFile natively) and CompoundFile
// checked against it: each reads what the other writes.
#include <gtest/gtest.h>

#include "pelloran/xls/compoundfile.h"
#include "pelloran/xls/storagefile.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

namespace {

Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 31 + seed + (i >> 9));
    return b;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { path = TempPath("storage.cfb"); }
    void TearDown() override
    {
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
    Bytes big = Pattern(9000, 1), small = Pattern(100, 2);
    ASSERT_EQ(1, file.WriteStream("Workbook", big, uint32_t(big.size())));
    ASSERT_EQ(1, file.WriteStream("Workbook", small, uint32_t(small.size())));  // shorter than before
    Bytes back;
    ASSERT_EQ(1, file.ReadStream("Workbook", back));
    EXPECT_EQ(small, back);
    // MakeStream on an existing stream empties it.
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    uint64_t size = 1;
    ASSERT_EQ(1, file.GetStreamSize("Workbook", size));
    EXPECT_EQ(0u, size);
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
    EXPECT_EQ(-1, file.ReadStream("Old", b));
    EXPECT_TRUE(file.Close());
    // A file that is not a compound document does not open.
    ASSERT_TRUE(WriteFileBytes(path, Bytes(2048, 0x41)));
    EXPECT_FALSE(file.Open(path.c_str(), 3));
}

TEST_F(StorageTest, AnOpenContainerIsLockedAgainstOtherOpeners)
{
    ASSERT_TRUE(file.Create(path.c_str()));
    StorageFile other;
    EXPECT_FALSE(other.Open(path.c_str(), 3));
    EXPECT_FALSE(other.Open(path.c_str(), 1));
    file.Close();
    EXPECT_TRUE(other.Open(path.c_str(), 3));
}

TEST_F(StorageTest, NarrowChinesePathNamesTheSameFileAsTheWidePath)
{
    std::string narrow = TempPath("中文路径.xls");
    std::wstring wide = WidenString(narrow.c_str());
    ASSERT_NE(std::wstring::npos, wide.find(L"中文路径.xls"));
    ASSERT_TRUE(file.Create(narrow.c_str()));
    ASSERT_EQ(1, file.MakeStream("Workbook"));
    file.Close();
    StorageFile byWide;
    EXPECT_TRUE(byWide.Open(wide.c_str(), 3));
    byWide.Close();
    RemoveFile(narrow);
}

TEST_F(StorageTest, LargeStreamsSmallStreamsAndManyNamesRoundTrip)
{
    // A stream over 7 MB needs more than 109 allocation-table sectors (DIFAT sectors on top).
    Bytes large = Pattern(7 * 1024 * 1024 + 123457, 4);
    ASSERT_TRUE(file.Create(path.c_str()));
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("S" + std::string(size_t(i % 5 + 1), char('a' + i)));
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(1, file.MakeStream(names[i].c_str()));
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
    ASSERT_NE(nullptr, parsed.FindStream(L"workbook"));
    EXPECT_TRUE(parsed.FindStream(L"Workbook")->data == large);
    for (size_t i = 0; i < names.size(); ++i) {
        CompoundFile::Entry* e = parsed.FindStream(WidenString(names[i].c_str()));
        ASSERT_NE(nullptr, e) << names[i];
        EXPECT_TRUE(e->data == Pattern(i * 700, uint8_t(i))) << names[i];
    }

    // The platform's reader on the file our writer makes.
    Bytes ours = parsed.Serialize();
    EXPECT_EQ(0xE011CFD0u, uint32_t(ours[0] | ours[1] << 8 | ours[2] << 16 | uint32_t(ours[3]) << 24));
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
    ASSERT_TRUE(parsed.Parse(bytes.data(), bytes.size()));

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
        if (c.offset != 30) {
            b[c.offset + 2] = uint8_t(c.value >> 16);
            b[c.offset + 3] = uint8_t(c.value >> 24);
        }
        EXPECT_FALSE(parsed.Parse(b.data(), b.size())) << c.what;
    }
    // A chain that loops back on itself.
    Bytes loop = bytes;
    uint32_t fat0 = uint32_t(loop[76] | loop[77] << 8);
    size_t fatAt = size_t(fat0 + 1) * 512;
    uint32_t dir = uint32_t(loop[48] | loop[49] << 8);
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
    EXPECT_EQ(nullptr, f.MakeStream(std::wstring(32, L'x')));
    EXPECT_EQ(nullptr, f.MakeStream(L"a/b"));
    EXPECT_NE(nullptr, f.MakeStream(std::wstring(31, L'x')));
    // Names are compared without regard to case: the same stream again.
    f.MakeStream(L"Book")->data = {1};
    EXPECT_TRUE(f.MakeStream(L"BOOK")->data.empty());
    EXPECT_EQ(3u, f.Entries().size());
}
