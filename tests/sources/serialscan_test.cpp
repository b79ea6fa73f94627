// The serial frame scan (with and without CRC-32) and the wire frames of the send path.
#include <gtest/gtest.h>

#include "pelloran/sources/framering.h"
#include "pelloran/sources/serialframescanner.h"
#include "tests/sources/sourcestest.h"

using namespace sourcestest;

namespace {

std::vector<uint8_t> Wire(uint32_t id, uint32_t number, bool crc)
{
    CanFrame record = NumberedFrame(0, number);
    SetSendFrameId(record, id);  // as the global send ring holds it
    uint8_t out[17];
    size_t n = CSerialFrameScanner::BuildWireFrame(record, crc, out);
    return std::vector<uint8_t>(out, out + n);
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t from, size_t to)
{
    return std::vector<uint8_t>(v.begin() + from, v.begin() + to);
}

std::vector<long long> Drain(CFrameRing& ring)
{
    std::vector<long long> n;
    CanFrame f;
    while (ring.PopRingFrame(&f)) {
        EXPECT_EQ(0x88, f.info);
        n.push_back(NumberOf(f));
    }
    return n;
}

}  // namespace

TEST(SerialCrc, MatchesTheWordwiseMpeg2Form)
{
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(0x9C518B2Cu, CSerialFrameScanner::Crc32(abc, 3));
    EXPECT_EQ(0xFFFFFFFFu, CSerialFrameScanner::Crc32(abc, 0));
}

TEST(SerialWire, SendRecordGoesOutWithTheIdentifierMostSignificantByteFirst)
{
    std::vector<uint8_t> plain = Wire(0x1800F401, 5, false);
    ASSERT_EQ(13u, plain.size());
    EXPECT_EQ(0x88, plain[0]);
    EXPECT_EQ(0x18, plain[1]);
    EXPECT_EQ(0x01, plain[4]);
    std::vector<uint8_t> crc = Wire(0x1800F401, 5, true);
    ASSERT_EQ(17u, crc.size());
    uint32_t c = CSerialFrameScanner::Crc32(crc.data(), 13);
    EXPECT_EQ((uint8_t)(c >> 24), crc[13]);
    EXPECT_EQ((uint8_t)c, crc[16]);
}

TEST(SerialScan, FramesAmongJunkBadCrcAndSplitReads)
{
    std::vector<uint8_t> bad = Wire(0x18FF0001, 99, true);
    bad[16] ^= 1;
    std::vector<uint8_t> inner = Wire(0x18FF0001, 3, true);
    std::vector<uint8_t> one = Wire(0x18FF0001, 1, false);
    // A good frame that starts inside a frame whose CRC failed (its first bytes were lost).
    std::vector<uint8_t> damaged(inner.begin() + 2, inner.begin() + 9);
    damaged.insert(damaged.begin(), 0x88);
    struct Case {
        const char* what;
        bool crc;
        std::vector<std::vector<uint8_t>> reads;  // one scan per read
        std::vector<long long> frames;
        size_t left;
    };
    const Case cases[] = {
        {"junk before a frame", false, {Cat({{1, 2, 3}, Wire(0x18FF0001, 1, false)})}, {1}, 0},
        {"frames back to back", false, {Cat({Wire(0x18FF0001, 1, false), Wire(0x18FF0001, 2, false)})}, {1, 2}, 0},
        {"split across reads", false,
         {Slice(one, 0, 5), Slice(one, 5, 13)},
         {1},
         0},
        {"twelve bytes with 0x88 wait", false, {Slice(one, 0, 12)},
         {}, 12},
        {"twelve bytes without 0x88 after a frame are dropped", false,
         {Cat({Wire(0x18FF0001, 1, false), std::vector<uint8_t>(12, 0x11)})}, {1}, 0},
        {"with CRC", true, {Cat({{0x55}, Wire(0x18FF0001, 7, true), Wire(0x18FF0001, 8, true)})}, {7, 8}, 0},
        {"bad CRC skipped", true, {Cat({bad, Wire(0x18FF0001, 8, true)})}, {8}, 0},
        {"good frame inside a broken one", true, {Cat({damaged, inner})}, {3}, 0},
        {"CRC frame split in three", true,
         {Slice(inner, 0, 4), Slice(inner, 4, 15), Slice(inner, 15, 17)},
         {3},
         0},
    };
    for (const Case& c : cases) {
        CFrameRing ring;
        CSerialFrameScanner scanner;
        for (const auto& read : c.reads) {
            scanner.Append(read.data(), read.size());
            scanner.Scan(c.crc, ring);
        }
        EXPECT_EQ(c.frames, Drain(ring)) << c.what;
        EXPECT_EQ(c.left, scanner.Count()) << c.what;
    }
}

// Without CRC any 0x88 starts a frame, also one inside the data of a frame that was lost in part.
TEST(SerialScan, WithoutCrcA0x88InsideDataStartsAFrame)
{
    CFrameRing ring;
    CSerialFrameScanner scanner;
    std::vector<uint8_t> bytes = {0x88, 0x18, 0xFF, 0x00, 0x01, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<uint8_t> tail = {0x77, 0x88};  // the frame is taken first, then the lone 0x88 waits
    scanner.Append(bytes.data(), bytes.size());
    scanner.Append(tail.data(), tail.size());
    EXPECT_EQ(1, scanner.Scan(false, ring));
    EXPECT_EQ(1u, scanner.Count());
    // A full buffer drops what does not fit instead of overrunning it.
    std::vector<uint8_t> lots(CSerialFrameScanner::kBufferSize + 100, 0x01);
    scanner.Append(lots.data(), lots.size());
    EXPECT_EQ((uint16_t)CSerialFrameScanner::kBufferSize, scanner.Count());
    scanner.Scan(false, ring);
    EXPECT_EQ(0u, scanner.Count());
}
