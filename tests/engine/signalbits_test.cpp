// Encoding and decoding are inverse, for L and B order and all eight data types, through the real roads:
// a sending channel's frames, turned into received records, decoded by a receiving channel of the same layout.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/engine/signalbits.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Packs raw values into bit ranges and takes them back, first with InsertSignalBits and
// ExtractSignalBits on plain buffers, then through whole channels. For the second part Layout
// describes the same signals twice, as a sending tx channel and a receiving rx channel. The test
// sets the tx signals, lets SendPeriodic build the frames, gives each the receiver's identifier
// and hands it to OnFrame; the rx signals must then equal the tx ones in both byte orders.
TEST(SignalBits, InsertThenExtractGivesTheValueBack)
{
    std::mt19937 rng(12345);
    for (int i = 0; i < 5000; ++i) {
        uint8_t buf[16] = {};
        uint32_t first = rng() % 64;
        uint32_t len = 1 + rng() % 32;
        // At most 63 + 31 = 94, so the 128 bits of buf hold each range tried.
        uint32_t last = first + len - 1;
        bool little = rng() & 1;
        uint32_t v = rng();
        // Length 32 is left out because shifting a 32 bit 1 by 32 is undefined; such a value needs
        // no mask anyway.
        if (len < 32)
            v &= (1u << len) - 1;
        InsertSignalBits(buf, first, last, little, v, false);
        ASSERT_EQ(v, ExtractSignalBits(buf, first, last, little)) << first << " " << len << " " << little;
        // Nothing outside the signal's bits was touched.
        for (uint32_t p = 0; p < 128; ++p) {
            // Positions count from the low bit of each byte in both orders: B changes where the
            // value's bits lie inside the range, not the range itself.
            if (p < first || p > last) {
                ASSERT_EQ(0, buf[p / 8] >> (p % 8) & 1) << p;
            }
        }
    }
}

TEST(SignalBits, WiderThanTheTypeGetsZerosOrSignCopies)
{
    uint8_t buf[4] = {};
    InsertSignalBits(buf, 0, 15, true, 0xFFFFFFFEu, true);
    EXPECT_EQ("FE FF 00 00", Hex(buf, 4));
    memset(buf, 0, sizeof buf);
    InsertSignalBits(buf, 0, 15, true, 0xFE, false);
    EXPECT_EQ("FE 00 00 00", Hex(buf, 4));
    uint8_t wide[8] = {};
    // The value fills the last four bytes, 80 00 00 01; the 16 bits above it come first in B order
    // and repeat the sign as FF FF.
    InsertSignalBits(wide, 0, 47, false, 0x80000001u, true);  // B order, 48 bits of a negative INT32
    EXPECT_EQ("FF FF 80 00 00 01 00 00", Hex(wide, 8));
}

// The prefix picks direction and identifier and keeps the signal names of both sides apart. The
// widths before _str add up to 3 + 8 + 8 + 16 + 16 + 32 + 32 + 5 = 120 bits, fifteen whole bytes,
// so a change to one of them has to be balanced in _pad2. The 3 bit pad in front puts the numbers
// off the byte boundaries.
std::string Layout(const std::string& prefix, const char* order)
{
    const char* dir = prefix == "tx" ? "SEND" : "RECV";
    const char* id = prefix == "tx" ? "00000100" : "00000101";
    return ChannelLine(prefix, id, 0x11, "00000000", dir, 100, "G", order, "ENABLE") +
           SignalLine(prefix + "_pad", "UINT8", "", 3) + SignalLine(prefix + "_u8", "UINT8", "", 8) +
           SignalLine(prefix + "_i8", "INT8", "", 8) + SignalLine(prefix + "_u16", "UINT16", "", 16) +
           SignalLine(prefix + "_i16", "INT16", "", 16) + SignalLine(prefix + "_u32", "UINT32", "", 32) +
           SignalLine(prefix + "_i32", "INT32", "", 32) +
           SignalLine(prefix + "_pad2", "UINT8", "", 5) +  // text values are copied whole bytes: align them
           SignalLine(prefix + "_str", "STR", "", 24) +
           SignalLine(prefix + "_pchar", "PCHAR", "", 16) + SignalLine(prefix + "_u12", "UINT16", "", 12) +
           SignalLine(prefix + "_i12", "INT16", "", 12) + "@end\r\n";
}

TEST(SignalBits, EncodeAndDecodeAreInverseForEveryTypeAndOrder)
{
    for (const char* order : {"L", "B"}) {
        SCOPED_TRACE(order);
        Engine e(Layout("tx", order) + Layout("rx", order));
        CChannelManager& m = e.m;
        struct Value {
            const char* name;
            uint32_t raw;
        };
        // u12 has the top one of its 12 bits set and must come back as 0ABC, not sign-extended to
        // FABC.
        const Value values[] = {{"u8", 0xA5},         {"i8", 0x9C},           {"u16", 0xBEEF},
                                {"i16", 0xCFC7},      {"u32", 0xDEADBEEF},    {"i32", (uint32_t)-123456789},
                                {"u12", 0xABC},       {"i12", 0x7FB},         {"pad", 0x5}};
        for (const Value& v : values)
            m.signals[m.FindSignal(("tx_" + std::string(v.name)).c_str())].value = v.raw;
        memcpy(m.dataArea + e.Sig("tx_str").value, "abc", 3);
        memcpy(m.dataArea + e.Sig("tx_pchar").value, "\x01\xFE", 2);

        // Empties the ring so that the count below covers only the frames of this order.
        DrainSendRing();
        m.SendPeriodic();
        std::vector<CanFrame> sent = DrainSendRing();
        // tx stands first in the configuration, so runtime[0] belongs to it; each G frame carries
        // four bytes of its buffer.
        ASSERT_EQ(m.runtime[0].bufferSize / 4, sent.size());
        // A copy, since identifier and info are changed. The sum in the last byte stays right
        // because it covers data bytes only.
        for (CanFrame f : sent) {
            // The receiving side's record: identifier most significant byte first, the receiver's id.
            SetRecvFrameId(f, 0x101);
            f.info = 0x88;
            m.OnFrame(&f);
        }
        ASSERT_EQ(1, e.Ch("rx").valid);
        for (const Value& v : values) {
            const SignalRecord& g = e.Sig(("rx_" + std::string(v.name)).c_str());
            uint32_t width = g.dataType <= DATATYPE_INT8 ? 0xFF : g.dataType <= DATATYPE_INT16 ? 0xFFFF : 0xFFFFFFFF;
            EXPECT_EQ(v.raw & width, g.value & width) << v.name;
            EXPECT_EQ(1u, g.valid) << v.name;
        }
        EXPECT_EQ("61 62 63", Hex(m.dataArea + e.Sig("rx_str").value, 3));
        EXPECT_EQ("01 FE", Hex(m.dataArea + e.Sig("rx_pchar").value, 2));
        int32_t i32 = 0;
        theCommonFunc.GetSigned(&m, "rx_i32", i32);
        EXPECT_EQ(-123456789, i32);
        // CFC7 is 53191, and 53191 - 65536 = -12345.
        int32_t i16 = 0;
        theCommonFunc.GetSigned(&m, "rx_i16", i16);
        EXPECT_EQ(-12345, i16);
    }
}

}  // namespace
