// Frame record and frame ring.
#include <gtest/gtest.h>

#include <cstring>

#include "pelloran/engine/canbuffer.h"
#include "pelloran/engine/commonfunc.h"

namespace {

// Identifier and data both follow from n, so a mixed-up record shows in memcmp. For n = 200 the
// data bytes are 200 to 207.
CanFrame Numbered(uint32_t n)
{
    CanFrame f;
    memset(&f, 0, sizeof f);
    f.info = 0x88;
    for (int i = 0; i < 8; ++i)
        f.data[i] = (uint8_t)(n + (uint32_t)i);
    SetRecvFrameId(f, n);
    return f;
}

TEST(CanBuffer, HoldsCapacityMinusOneAndCountsDrops)
{
    CCanBuffer ring(5000);
    CanFrame f = Numbered(1);
    // A ring of 5000 slots holds 4999 records, so this loop fills it exactly and the next push is
    // the first to be dropped.
    for (int i = 0; i < 4999; ++i)
        ASSERT_EQ(1, ring.Push(&f));
    EXPECT_EQ(4999u, ring.Count());
    EXPECT_EQ(0u, ring.DroppedCount());
    CanFrame lost = Numbered(7);
    EXPECT_EQ(1, ring.Push(&lost)) << "a push into a full ring still reports 1";
    EXPECT_EQ(4999u, ring.Count());
    EXPECT_EQ(1u, ring.DroppedCount());
    CanFrame out;
    ASSERT_EQ(&out, ring.Pop(&out));
    EXPECT_EQ(0, memcmp(&out, &f, sizeof f)) << "the queued records stay; the newest is the one dropped";
    EXPECT_EQ(1, ring.Push(&lost));
    EXPECT_EQ(4999u, ring.Count());
    EXPECT_EQ(1u, ring.DroppedCount());
}

// One slot less than the capacity can be used, which leaves none here: the push reports 1 but
// counts as a drop.
TEST(CanBuffer, CapacityOneNeverStores)
{
    CCanBuffer ring(1);
    CanFrame f = Numbered(3), out;
    EXPECT_EQ(1, ring.Push(&f));
    EXPECT_EQ(nullptr, ring.Pop(&out));
    EXPECT_EQ(1u, ring.DroppedCount());
}

TEST(CanBuffer, KeepsOrderAndBytesAcrossTheWrap)
{
    CCanBuffer ring(7);
    CanFrame out;
    // Three in, three out; then alternate far past the end of the slot array.
    for (uint32_t i = 0; i < 3; ++i) {
        CanFrame f = Numbered(i);
        ring.Push(&f);
    }
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(&out, ring.Pop(&out));
        CanFrame want = Numbered(i);
        EXPECT_EQ(0, memcmp(&out, &want, 13));
    }
    EXPECT_EQ(nullptr, ring.Pop(&out)) << "a fourth pop finds nothing";
    // Each round moves two records through the 7 slots, so 80 records pass the end of the array
    // many times. As 7 is odd, the end falls sometimes between a and b and sometimes between two
    // rounds.
    for (uint32_t i = 0; i < 40; ++i) {
        CanFrame a = Numbered(100 + i), b = Numbered(200 + i);
        ring.Push(&a);
        ring.Push(&b);
        ASSERT_EQ(&out, ring.Pop(&out));
        EXPECT_EQ(0, memcmp(&out, &a, 13));
        ASSERT_EQ(&out, ring.Pop(&out));
        EXPECT_EQ(0, memcmp(&out, &b, 13));
    }
}

TEST(CanBuffer, NullRecordsChangeNothing)
{
    CCanBuffer ring(4);
    CanFrame f = Numbered(9), out;
    // A null push also returns 1, so the return value does not tell whether a record was stored;
    // Count does.
    EXPECT_EQ(1, ring.Push(nullptr));
    EXPECT_EQ(0u, ring.Count());
    ring.Push(&f);
    // A pop without a target must not consume the record: the last pop still gets it.
    EXPECT_EQ(nullptr, ring.Pop(nullptr));
    EXPECT_EQ(1u, ring.Count());
    EXPECT_EQ(&out, ring.Pop(&out));
}

TEST(CanFrame, IdentifierByteOrderBySide)
{
    CanFrame send = {}, recv = {};
    SetSendFrameId(send, 0x18FF5001);
    SetRecvFrameId(recv, 0x18FF5001);
    const uint8_t sendBytes[] = {0x01, 0x50, 0xFF, 0x18};
    const uint8_t recvBytes[] = {0x18, 0xFF, 0x50, 0x01};
    EXPECT_EQ(0, memcmp(send.id, sendBytes, 4)) << "sending records: least significant byte first";
    EXPECT_EQ(0, memcmp(recv.id, recvBytes, 4)) << "received records: most significant byte first";
    EXPECT_EQ(0x18FF5001u, GetSendFrameId(send));
    EXPECT_EQ(0x18FF5001u, GetRecvFrameId(recv));
    // Four identifier bytes, one info byte and eight data bytes, with no padding; the 13 in the
    // memcmp calls above relies on this.
    EXPECT_EQ(13u, sizeof(CanFrame));
}

TEST(CommonFunc, OwnsAGlobalSendRingOf5000)
{
    // The ring must exist as soon as theCommonFunc can be used; with 5000 slots it takes 4999
    // frames.
    ASSERT_NE(nullptr, theCommonFunc.GlobalSendRing);
    EXPECT_EQ(5000u, theCommonFunc.GlobalSendRing->Capacity());
}

}  // namespace
