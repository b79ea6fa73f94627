// Frames of the device protocol against bytes worked out by hand from its byte tables.
#include <gtest/gtest.h>

#include <vector>

#include "tools/devsim/bitfield.h"
#include "tools/devsim/frameassembler.h"
#include "tools/devsim/framecodec.h"

namespace {

// Pins the byte layout of the protocol's frame types in both directions: framecodec cuts a payload
// into 8-byte frames, and CFrameAssembler gathers frames back into a payload. The building tests
// compare with literal bytes, while the assembler's multi-frame tests feed it frames that
// framecodec built, so a mistake common to both sides would show in the literal bytes alone.
// Channel supplies the settings for both, and Counting a payload whose values reveal which byte
// landed where. The bitfield tests stand apart and check how a signal's bits lie in a payload.
ConfigChannel Channel(int type, uint8_t command, uint32_t bufferSize, int direction = DIR_RECV)
{
    ConfigChannel c;
    c.frameType = type;
    c.command = command;
    c.bufferSize = bufferSize;
    c.direction = direction;
    c.frameId = 0x1810F400;
    // The cleared low byte is where the address goes: address 5 turns 0x1810F400 into 0x1810F405.
    // Keep the mask in step with nodeAddressed, which is set separately.
    c.frameIdMask = 0xFFFFFF00;
    c.nodeAddressed = true;
    c.requestId = 0x18FF0000;
    return c;
}

// Byte i holds the low eight bits of i, so the pattern repeats after 256 bytes.
std::vector<uint8_t> Counting(size_t n)
{
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; i++)
        p[i] = (uint8_t)i;
    return p;
}

std::vector<uint8_t> Bytes(const BusFrame& f)
{
    return std::vector<uint8_t>(f.data, f.data + 8);
}

TEST(FrameCodec, GFramesCarryNumberPayloadAndSum)
{
    // A G frame has room for four payload bytes beside the command, two number bytes and the sum,
    // hence three frames for 12 bytes. The sum is the low byte of the first seven added up: 0x21 +
    // 0x01 + 0x02 + 0x03 = 0x27 for frame 0.
    std::vector<BusFrame> frames = framecodec::BuildDataFrames(Channel(FRAME_G, 0x21, 12), Counting(12), 5, 0);
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(0x1810F405u, frames[0].id);
    EXPECT_TRUE(frames[0].extended);
    EXPECT_EQ((std::vector<uint8_t>{0x21, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x27}), Bytes(frames[0]));
    EXPECT_EQ((std::vector<uint8_t>{0x21, 0x00, 0x01, 0x04, 0x05, 0x06, 0x07, 0x38}), Bytes(frames[1]));
    EXPECT_EQ((std::vector<uint8_t>{0x21, 0x00, 0x02, 0x08, 0x09, 0x0A, 0x0B, 0x49}), Bytes(frames[2]));
}

TEST(FrameCodec, GFrameNumberIsBigEndianPast255)
{
    std::vector<BusFrame> frames = framecodec::BuildDataFrames(Channel(FRAME_G, 0x01, 4 * 300), Counting(1200), 5, 0);
    ASSERT_EQ(300u, frames.size());
    // frame 258 = 0x0102, payload bytes 1032..1035 (low bytes 08 09 0A 0B), sum 01+01+02+08+09+0A+0B = 0x2A
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x0B, 0x2A}), Bytes(frames[258]));
}

TEST(FrameCodec, SFrameIsCommandSixBytesAndSum)
{
    std::vector<BusFrame> frames =
        framecodec::BuildDataFrames(Channel(FRAME_S, 0x10, 6), {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, 5, 1);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(1, frames[0].channel);
    EXPECT_EQ((std::vector<uint8_t>{0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x25}), Bytes(frames[0]));
}

TEST(FrameCodec, NFrameIsThePayload)
{
    std::vector<uint8_t> payload = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18};
    std::vector<BusFrame> frames = framecodec::BuildDataFrames(Channel(FRAME_N, 0, 8), payload, 5, 0);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(payload, Bytes(frames[0]));
    EXPECT_EQ(0x1810F405u, frames[0].id);  // a device's N channel carries its address
}

TEST(FrameCodec, MFramesStartWithTheirNumber)
{
    // The size counts eight bytes to a frame, 24 / 8 = 3, although the number takes the place of
    // one, so 21 of the 24 bytes travel. The uniform fill doesn't show which three are left out.
    std::vector<uint8_t> payload(24, 0x77);
    std::vector<BusFrame> frames = framecodec::BuildDataFrames(Channel(FRAME_M, 0, 24), payload, 5, 0);
    ASSERT_EQ(3u, frames.size());
    for (uint8_t n = 0; n < 3; n++)
        EXPECT_EQ((std::vector<uint8_t>{n, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}), Bytes(frames[n]));
}

TEST(FrameCodec, EFramesNumberModulo256WithoutSum)
{
    // 1542 bytes at six to a frame make 257 frames, one more than a single number byte can tell
    // apart.
    std::vector<BusFrame> frames = framecodec::BuildDataFrames(Channel(FRAME_E, 0x30, 1542), Counting(1542), 5, 0);
    ASSERT_EQ(257u, frames.size());
    EXPECT_EQ((std::vector<uint8_t>{0x30, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05}), Bytes(frames[0]));
    // frame 255: payload 1530..1535 -> low bytes FA FB FC FD FE FF
    EXPECT_EQ((std::vector<uint8_t>{0x30, 0xFF, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}), Bytes(frames[255]));
    // frame 256 is number 0 of the next page: payload 1536..1541 -> 00 01 02 03 04 05
    EXPECT_EQ((std::vector<uint8_t>{0x30, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05}), Bytes(frames[256]));
}

TEST(FrameCodec, RequestFrame)
{
    BusFrame f = framecodec::BuildRequest(Channel(FRAME_G, 0x21, 12), 5, 0);
    EXPECT_EQ(0x18FF0005u, f.id);
    // The sum wraps: 0xFE + 0x21 + 0xFF + 0xFF + 0x02 = 0x31F, of which 0x1F is kept.
    EXPECT_EQ((std::vector<uint8_t>{0xFE, 0x21, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x1F}), Bytes(f));
    EXPECT_TRUE(framecodec::IsRequestFor(Channel(FRAME_G, 0x21, 12), f.data));
    f.data[7] ^= 1;
    EXPECT_FALSE(framecodec::IsRequestFor(Channel(FRAME_G, 0x21, 12), f.data));
}

TEST(FrameCodec, AckFrameCountsTheFrames)
{
    // Bytes 2 and 3 hold the frame count, high byte first: 1542 / 6 = 257 = 0x0101 for E.
    struct Case {
        int type;
        uint32_t size;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {FRAME_G, 12, {0xFF, 0x21, 0x00, 0x03, 0x00, 0x00, 0x00, 0x23}},
        {FRAME_S, 6, {0xFF, 0x21, 0x00, 0x01, 0x00, 0x00, 0x00, 0x21}},
        {FRAME_E, 1542, {0xFF, 0x21, 0x01, 0x01, 0x00, 0x00, 0x00, 0x22}},
    };
    for (const Case& c : cases) {
        BusFrame f = framecodec::BuildAck(Channel(c.type, 0x21, c.size), 5, 0);
        EXPECT_EQ(0x18FF0005u, f.id);
        EXPECT_EQ(c.bytes, Bytes(f)) << "type " << c.type;
        EXPECT_TRUE(framecodec::IsAckFor(Channel(c.type, 0x21, c.size), f.data));
    }
}

TEST(FrameCodec, IdentifiersTakeTheAddressOnlyWhenTheyEndInX)
{
    ConfigChannel c = Channel(FRAME_G, 1, 4);
    EXPECT_EQ(0x1810F47Fu, framecodec::FrameIdentifier(c, 0x7F));
    c.nodeAddressed = false;
    c.frameId = 0x1810F412;
    EXPECT_EQ(0x1810F412u, framecodec::FrameIdentifier(c, 0x7F));
    // The request identifier obeys the same flag: with nodeAddressed off it keeps its 00 ending.
    EXPECT_EQ(0x18FF0000u, framecodec::RequestIdentifier(c, 0x7F));
    // The program sends an N channel's identifier as configured, X digits as 0.
    ConfigChannel n = Channel(FRAME_N, 0, 8, DIR_SEND);
    EXPECT_EQ(0x1810F400u, framecodec::FrameIdentifier(n, 0x7F));
}

TEST(BitField, ReadsBothOrdersAsDocumented)
{
    // UINT16 from bit 4 to bit 15 over AB CD: L gives 0xCDA, B gives 0xACD.
    std::vector<uint8_t> p = {0xAB, 0xCD};
    // Bits count from the least significant one of byte 0, so bit 4 starts the high nibble A. L
    // takes the later byte as more significant, 0xCDAB >> 4 = 0xCDA; B puts the earlier byte on
    // top, 0xA followed by 0xCD.
    EXPECT_EQ(0xCDAu, bitfield::Extract(p, 4, 15, true));
    EXPECT_EQ(0xACDu, bitfield::Extract(p, 4, 15, false));
}

TEST(BitField, WritesWhatItReads)
{
    struct Case {
        uint32_t first, last;
        bool little;
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, 15, false, 0x1681, {0x16, 0x81, 0, 0}},        // big-endian word
        {0, 15, true, 0x1681, {0x81, 0x16, 0, 0}},         // little-endian word
        {4, 15, false, 0xACD, {0xA0, 0xCD, 0, 0}},
        {3, 3, true, 1, {0x08, 0, 0, 0}},                  // one bit
        {0, 31, false, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
        {2, 12, true, 0x7FF, {0xFC, 0x1F, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> p(4, 0);
        // Starting from zeros, the expected bytes also show that nothing is set outside the field:
        // 0x7FF from bit 2 is 0x1FFC, stored low byte first as FC 1F.
        bitfield::Insert(p, c.first, c.last, c.little, c.value);
        EXPECT_EQ(c.bytes, p) << c.first << ".." << c.last;
        EXPECT_EQ(c.value, bitfield::Extract(p, c.first, c.last, c.little));
    }
}

// The program's side, gathered by the device.
TEST(FrameAssembler, GInAnyOrderRepeatsCountOnce)
{
    ConfigChannel c = Channel(FRAME_G, 0x21, 12, DIR_SEND);
    CFrameAssembler a(c);
    std::vector<BusFrame> frames = framecodec::BuildDataFrames(c, Counting(12), 5, 0);
    EXPECT_EQ(CFrameAssembler::STORED, a.Feed(frames[0].data));
    EXPECT_EQ(CFrameAssembler::STORED, a.Feed(frames[2].data));
    // A repeat must not count towards completion: 0, 2 and 2 are three feeds but two distinct
    // numbers, so the payload still waits for frame 1.
    EXPECT_EQ(CFrameAssembler::REPEAT, a.Feed(frames[2].data));
    EXPECT_EQ(CFrameAssembler::COMPLETE, a.Feed(frames[1].data));
    EXPECT_EQ(Counting(12), a.Payload());
}

TEST(FrameAssembler, RejectsWhatIsNotItsOwn)
{
    ConfigChannel c = Channel(FRAME_G, 0x21, 12, DIR_SEND);
    CFrameAssembler a(c);
    // Each frame breaks one rule, so the result names the check that caught it. The right sum of
    // badSum is 0x27; the other two have valid sums, but one has command 0x22 and one has number 3
    // where 12 bytes allow 0 to 2.
    uint8_t badSum[8] = {0x21, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x28};
    uint8_t other[8] = {0x22, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x28};
    uint8_t beyond[8] = {0x21, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x24};
    EXPECT_EQ(CFrameAssembler::BAD_CHECKSUM, a.Feed(badSum));
    EXPECT_EQ(CFrameAssembler::NOT_MINE, a.Feed(other));
    EXPECT_EQ(CFrameAssembler::OUT_OF_RANGE, a.Feed(beyond));
}

TEST(FrameAssembler, ESpansPagesOf256)
{
    ConfigChannel c = Channel(FRAME_E, 0x30, 1542, DIR_SEND);
    CFrameAssembler a(c);
    std::vector<BusFrame> frames = framecodec::BuildDataFrames(c, Counting(1542), 5, 0);
    for (size_t i = 0; i + 1 < frames.size(); i++)
        ASSERT_EQ(CFrameAssembler::STORED, a.Feed(frames[i].data)) << i;
    // This frame has the same bytes as frame 0, so only what was received before it can mark it as
    // the second page and not a repeat.
    EXPECT_EQ(CFrameAssembler::COMPLETE, a.Feed(frames.back().data));
    EXPECT_EQ(Counting(1542), a.Payload());
}

TEST(FrameAssembler, SingleFrameTypes)
{
    ConfigChannel s = Channel(FRAME_S, 0x10, 6, DIR_SEND);
    CFrameAssembler as(s);
    uint8_t sFrame[8] = {0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x25};
    EXPECT_EQ(CFrameAssembler::COMPLETE, as.Feed(sFrame));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6}), as.Payload());
    sFrame[7] = 0x26;
    EXPECT_EQ(CFrameAssembler::BAD_CHECKSUM, as.Feed(sFrame));

    ConfigChannel n = Channel(FRAME_N, 0, 8, DIR_SEND);
    CFrameAssembler an(n);
    // N has no sum to check: the first seven bytes add up to 42, the last is 2, and the frame is
    // still accepted.
    uint8_t nFrame[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    EXPECT_EQ(CFrameAssembler::COMPLETE, an.Feed(nFrame));
    EXPECT_EQ((std::vector<uint8_t>{9, 8, 7, 6, 5, 4, 3, 2}), an.Payload());
}

}  // namespace
