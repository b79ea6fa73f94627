// "chartpara.bin": the 40-byte record field by field, little-endian; a shorter file counts as missing; a
// longer one gives its first 40 bytes; saving writes exactly the record and replaces the old file.
#include <gtest/gtest.h>

#include <cstring>

#include "pelloran/pages/chartparamsrecord.h"
#include "tests/charts/chartstest.h"

using chartstest::ReadBytes;
using chartstest::TempFolder;
using chartstest::WriteBytes;

namespace {

// The values differ from field to field, so swapped fields or a wrong byte order show up in the
// bytes.
ChartParamsRecord Sample()
{
    ChartParamsRecord r;
    r.LeftMin = 1.5;         // 3FF8000000000000
    r.LeftMax = -2.0;        // C000000000000000
    r.RightMin = 0.1;        // 3FB999999999999A
    r.RightMax = 1000.0;     // 408F400000000000
    r.LocationTime = -3;     // FDFFFFFF
    r.SpanIndex = 5;
    r.Reserved = 0xA5;
    r.Cycle = 0x1234;
    return r;
}

// Four doubles at bytes 0, 8, 16 and 24, then LocationTime in four bytes at 32, SpanIndex at 36,
// Reserved at 37 and Cycle in two bytes at 38. 0x1234 is stored as 34 12.
const uint8_t kSampleBytes[40] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  //
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F,  //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0x40,  //
    0xFD, 0xFF, 0xFF, 0xFF, 0x05, 0xA5, 0x34, 0x12,
};

TEST(ChartParams, TheRecordIsFortyLittleEndianBytes)
{
    uint8_t bytes[ChartParamsRecord::kSize];
    Sample().Serialize(bytes);
    EXPECT_EQ(0, memcmp(kSampleBytes, bytes, sizeof bytes));

    ChartParamsRecord read;
    ASSERT_TRUE(read.Parse(kSampleBytes, sizeof kSampleBytes));
    EXPECT_EQ(1.5, read.LeftMin);
    EXPECT_EQ(-2.0, read.LeftMax);
    // An exact comparison is right even for 0.1, as the same 64 bits are stored and read back.
    EXPECT_EQ(0.1, read.RightMin);
    EXPECT_EQ(1000.0, read.RightMax);
    EXPECT_EQ(-3, read.LocationTime);
    EXPECT_EQ(5, read.SpanIndex);
    EXPECT_EQ(0xA5, read.Reserved);
    EXPECT_EQ(0x1234, read.Cycle);
}

TEST(ChartParams, SavingWritesTheRecordAndLoadingReadsItBack)
{
    TempFolder dir;
    const std::string path = dir.File("chartpara.bin");
    // The old file is longer than the record: a save that did not cut it off would leave 100
    // bytes.
    WriteBytes(path, std::string(100, 'x'));
    ASSERT_TRUE(Sample().Save(path));
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(40u, bytes.size());
    EXPECT_EQ(0, memcmp(kSampleBytes, bytes.data(), 40));
    ChartParamsRecord read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(0x1234, read.Cycle);
    EXPECT_EQ(0xA5, read.Reserved);
}

TEST(ChartParams, AShortFileCountsAsMissingAndALongOneGivesItsFirstFortyBytes)
{
    TempFolder dir;
    const std::string path = dir.File("chartpara.bin");
    ChartParamsRecord r;
    // A marker that the failed loads must leave alone.
    r.Cycle = 77;
    // The length is given because the bytes begin with zeros, which would end a C string at once.
    WriteBytes(path, std::string((const char*)kSampleBytes, 39));
    EXPECT_FALSE(r.Load(path));
    EXPECT_EQ(77, r.Cycle) << "nothing is taken from a short file";
    EXPECT_FALSE(r.Load(dir.File("missing.bin")));
    EXPECT_EQ(77, r.Cycle);

    WriteBytes(path, std::string((const char*)kSampleBytes, 40) + "trailing bytes");
    ASSERT_TRUE(r.Load(path));
    EXPECT_EQ(0x1234, r.Cycle);
    EXPECT_EQ(1.5, r.LeftMin);
}

TEST(ChartParams, ANewRecordIsZero)
{
    uint8_t bytes[ChartParamsRecord::kSize];
    // Bytes that Serialize failed to write would stay 0xEE and be noticed.
    memset(bytes, 0xEE, sizeof bytes);
    ChartParamsRecord().Serialize(bytes);
    for (uint8_t b : bytes)
        EXPECT_EQ(0, b);
}

}  // namespace
