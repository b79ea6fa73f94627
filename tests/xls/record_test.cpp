// Record framing with CONTINUE records, little-endian fields and the shared pointer.
#include <gtest/gtest.h>

#include "pelloran/common/lebytes.h"
#include "pelloran/xls/refcount.h"
#include "pelloran/xls/xlsrecord.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

// The arguments after the value are the byte offset and the width. Without a width the size of the
// value's type is used.
TEST(LeBytes, ReadsAndWritesLittleEndianOfGivenWidth)
{
    std::vector<uint8_t> v = {0x80, 0x01, 0xFF};
    uint32_t x = 0;
    LeBytes::Read(v, x, 0, 2);
    EXPECT_EQ(0x0180u, x);
    std::vector<uint8_t> out(3, 0xAA);
    // With width 1 only the low byte 0x09 goes out, and the 0xAA bytes beside it must stay as they
    // were.
    LeBytes::Write(out, uint32_t(0x0309), 0, 1);
    EXPECT_EQ((std::vector<uint8_t>{0x09, 0xAA, 0xAA}), out);
    // Bytes past the vector read as 0 and are not written.
    uint16_t y = 0xFFFF;
    // Starting from 0xFFFF shows that the missing high byte is cleared to 0, not merely left
    // alone.
    LeBytes::Read(v, y, 2);
    EXPECT_EQ(0x00FF, y);
    // Only the low byte 0x44 fits at offset 2. The other three are dropped and the vector does not
    // grow.
    LeBytes::Write(out, uint32_t(0x11223344), 2);
    EXPECT_EQ(3u, out.size());
    EXPECT_EQ(0x44, out[2]);
}

// Each piece holds at most 8224 bytes and costs a 4-byte header, so 8225 bytes take 8224 + 1 + 2 *
// 4 = 8233. An empty record still writes one header.
TEST(Record, WritesDataOver8224BytesWithContinueRecords)
{
    struct Case {
        uint32_t size;
        uint32_t streamSize;
        std::vector<uint16_t> pieces;
    } cases[] = {
        {0, 4, {0}},
        {8224, 8228, {8224}},
        {8225, 8233, {8224, 1}},
        {3 * 8224 + 5, 3 * 8224 + 5 + 16, {8224, 8224, 8224, 5}},
    };
    for (const Case& c : cases) {
        Record r;
        r.code = 0x1234;
        r.data.assign(c.size, 0);
        // The pattern repeats every 256 bytes, while 8224 is 32 more than a multiple of 256, so
        // pieces joined in the wrong order would not match.
        for (uint32_t i = 0; i < c.size; ++i) r.data[i] = uint8_t(i * 7);
        r.dataSize = c.size;
        ASSERT_EQ(c.streamSize, r.RecordSize()) << c.size;
        Bytes out(c.streamSize + 8, 0xEE);
        ASSERT_EQ(c.streamSize, r.Write(out.data()));
        auto recs = Records(out, 0, c.streamSize);
        ASSERT_EQ(c.pieces.size(), recs.size());
        Bytes joined;
        for (size_t i = 0; i < recs.size(); ++i) {
            EXPECT_EQ(i == 0 ? 0x1234 : 0x003C, recs[i].code);
            EXPECT_EQ(c.pieces[i], recs[i].data.size());
            joined.insert(joined.end(), recs[i].data.begin(), recs[i].data.end());
        }
        EXPECT_EQ(r.data, joined);
    }
}

TEST(Record, ReadJoinsContinueRecordsAndWritesThemBackAtTheSameOffsets)
{
    Bytes s;
    Put(s, 0x00FC, Bytes(10, 1));
    Put(s, 0x003C, Bytes(20, 2));
    Put(s, 0x003C, Bytes(30, 3));
    Put(s, 0x0809, Bof(5));
    Record r;
    ASSERT_EQ(10u + 20 + 30 + 12, r.Read(s.data(), s.size()));
    EXPECT_EQ(60u, r.dataSize);
    // The entries are the offsets in the joined data where each CONTINUE began: 10, then 10 + 20 =
    // 30. Write splits there again, even though 60 bytes would fit in one record.
    EXPECT_EQ((std::vector<uint32_t>{10, 30}), r.continuations);
    Bytes out(r.RecordSize());
    ASSERT_EQ(72u, r.Write(out.data()));
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 72), out);
}

// The first record fills bytes 0 to 13, the CONTINUE header 14 to 17 and its data 18 to 25. The
// cuts fall before the first header, inside it, one byte short of its data, and twice inside the
// CONTINUE data. Once a CONTINUE header is complete, missing data fails the whole record.
TEST(Record, ReadStopsAtTheEndOfTheStream)
{
    Bytes s;
    Put(s, 0x0031, Bytes(10, 1));
    Put(s, 0x003C, Bytes(8, 2));
    Record r;
    for (size_t cut : {size_t(0), size_t(3), size_t(13), size_t(20), size_t(25)}) {
        EXPECT_EQ(0u, r.Read(s.data(), cut)) << cut;
    }
    // A CONTINUE header cut short is not part of the record.
    EXPECT_EQ(14u, r.Read(s.data(), 16));
    EXPECT_EQ(26u, r.Read(s.data(), s.size()));
}

namespace {
// SmartPtr counts in the target's own refCount, which therefore starts at 0 and is raised by the
// first pointer.
struct Counted {
    uint32_t refCount = 0;
    static int deleted;
    ~Counted() { ++deleted; }
};
// The counter is shared by the tests below, so each sets it to 0 before it creates a target.
int Counted::deleted = 0;
}  // namespace

TEST(SmartPtr, DeletesTheTargetOnceWhenTheLastPointerGoes)
{
    Counted::deleted = 0;
    {
        RefCount::SmartPtr<Counted> a(new Counted);
        RefCount::SmartPtr<Counted> b(a);
        RefCount::SmartPtr<Counted> c(b);
        EXPECT_EQ(3u, a->refCount);
    }
    EXPECT_EQ(1, Counted::deleted);
}

TEST(SmartPtr, AssigningTheHeldTargetKeepsIt)
{
    Counted::deleted = 0;
    Counted* t = new Counted;
    RefCount::SmartPtr<Counted> a(t);
    a = t;  // lowering first would free the target before keeping it
    EXPECT_EQ(0, Counted::deleted);
    EXPECT_EQ(1u, a->refCount);
    a = a;
    EXPECT_EQ(0, Counted::deleted);
    // Assigning null gives up the only reference, so the target is deleted here and not at the end
    // of the scope.
    a = nullptr;
    EXPECT_EQ(1, Counted::deleted);
}
