// Signal access as SarnTest sees the table that Pelloran made: reads and writes by name and index, valid
// flags, send-enable bytes, clearing and filling, comparisons, lookups, and the waits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SarnTest/signalaccess.h"
#include "tests/sarntest/sarntable.h"

using namespace sarntest;
using enginetest::ChannelLine;
using enginetest::SignalLine;

namespace {

// One configuration serves all the table tests, so its order and sizes matter. "dup" stands first
// in SarnC_Cmd with 5 and later in SarnS_Stat with 9, CmpA has three signals against CmpB's four,
// and Empty has none. The last number of a SignalLine is its length in bits: 64 bits give 8 bytes,
// 12 bits take 2, 8200 bits are 1025 bytes and 8192 bits are 1024.
std::string Config()
{
    return ChannelLine("Status", "18FF0010", 0x10, "18FE0010", "RECV", 1000, "S") +
           SignalLine("st_u8", "UINT8", "", 8) + SignalLine("st_i8", "INT8", "", 8) +
           SignalLine("st_u16", "UINT16", "", 16) + SignalLine("st_i16", "INT16", "", 16) + "@end\r\n" +
           ChannelLine("Wide", "18FF0011", 0x11, "18FE0011", "RECV", 1000, "S") +
           SignalLine("st_u32", "UINT32", "", 32) + SignalLine("st_i32", "INT32", "", 32) + "@end\r\n" +
           ChannelLine("Text", "18FF0012", 0x12, "18FE0012", "RECV", 1000, "S") +
           SignalLine("tx_a", "STR", "", 64) + SignalLine("tx_b", "PCHAR", "", 64) +
           SignalLine("tx_short", "STR", "", 12) + SignalLine("tx_c", "STR", "", 64) + "@end\r\n" +
           ChannelLine("SarnC_Cmd", "18FF0020", 0x20, "00000000", "SEND", 100, "S", "L", "DISABLE") +
           SignalLine("SarnC_LEDR", "UINT8", "", 8) + SignalLine("dup", "UINT8", "", 8, "5") +
           SignalLine("cmd_u16", "UINT16", "", 16) + "@end\r\n" +
           ChannelLine("SarnS_Stat", "18FF0030", 0x30, "18FE0030", "RECV", 1000, "S") +
           SignalLine("dup", "UINT16", "", 16, "9") + SignalLine("SarnS_RLY2_Volt", "INT32", "", 32) + "@end\r\n" +
           ChannelLine("CmpA", "18FF0040", 0x40, "18FE0040", "RECV", 1000, "S") +
           SignalLine("a1", "UINT8", "", 8) + SignalLine("a2", "UINT8", "", 8) + SignalLine("a3", "UINT8", "", 8) +
           "@end\r\n" + ChannelLine("CmpB", "18FF0041", 0x41, "18FE0041", "RECV", 1000, "S") +
           SignalLine("b1", "UINT8", "", 8) + SignalLine("b2", "UINT8", "", 8) + SignalLine("b3", "UINT8", "", 8) +
           SignalLine("b4", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("Empty", "18FF0050", 0x50, "18FE0050", "RECV", 1000, "M") + "@end\r\n" +
           ChannelLine("Big", "18FF0060", 0x60, "18FE0060", "RECV", 1000, "E") +
           SignalLine("big1", "STR", "", 8200) + SignalLine("big2", "STR", "", 8200) +
           SignalLine("kb1", "STR", "", 8192) + SignalLine("kb2", "STR", "", 8192) + "@end\r\n";
}

// GoogleTest builds a new fixture for each test, so a test may rename signals or damage records
// without disturbing the next. Tests write through sarn's functions and look at the result through
// t.pelloran, or the other way round.
class SignalAccess : public ::testing::Test {
protected:
    SharedTable t{Config()};
    CChannelManager& sarn = SarnChannelManager();

    // What Pelloran's decoder does: the type's low bytes of the word, then valid.
    void Decode(const char* name, uint32_t low, uint32_t bytes)
    {
        SignalRecord& s = t.Sig(name);
        // Copies onto the low end of the little-endian word and leaves the bytes above as they
        // were: a word of 0 decoded with 0xFF and one byte becomes 255, not 0xFFFFFFFF.
        memcpy(&s.value, &low, bytes);
        s.valid = 1;
    }
    // For a byte string the record's value is an offset into the data area, not content. Use this
    // only for STR and PCHAR signals, because a numeric signal's value would give a meaningless
    // address.
    uint8_t* Bytes(const char* name) { return t.pelloran.dataArea + t.Sig(name).value; }
};

TEST_F(SignalAccess, AttachesToPelloransTableAndBothSeeEachOthersWrites)
{
    ASSERT_EQ(t.pelloran.channelCount, sarn.channelCount);
    ASSERT_EQ(t.pelloran.signalCount, sarn.signalCount);
    // Addresses differ between the two views while indexes agree, so the tests pass indexes from
    // one side to the other and never pointers.
    EXPECT_NE(t.pelloran.channels, sarn.channels) << "a view of its own onto the same block";

    // A reception decoded by Pelloran reaches SarnTest.
    enginetest::DrainSendRing();
    // After the leading 0x10 the bytes follow the order of Status's signals: 0x42 is st_u8, 0xFF
    // is st_i8, 0x34 0x12 is st_u16 with the low byte first (0x1234), and 0xFE 0xFF is st_i16,
    // which is 0xFFFE or -2.
    CanFrame f = enginetest::CheckedFrame(0x18FF0010, {0x10, 0x42, 0xFF, 0x34, 0x12, 0xFE, 0xFF});
    t.pelloran.OnFrame(&f);
    EXPECT_EQ(1, IsChannelValid("Status"));
    uint32_t v = 0;
    ASSERT_TRUE(GetSignalValue("st_u8", &v));
    EXPECT_EQ(0x42u, v);
    ASSERT_TRUE(GetSignalValue("st_u16", &v));
    EXPECT_EQ(0x1234u, v);
    EXPECT_TRUE(SignalInRange("st_i16", -2, -2));

    // SarnTest's command reaches Pelloran's sending.
    ASSERT_TRUE(SetSignalValue("cmd_u16", 0xBEEF));
    // The configuration gives this channel DISABLE, so its send-enable byte is set before
    // SendPeriodic runs.
    ASSERT_TRUE(SetChannelSendEnable("SarnC_Cmd", 1));
    EXPECT_EQ(1, t.Ch("SarnC_Cmd").sendEnable);
    t.pelloran.SendPeriodic();
    std::vector<CanFrame> sent = enginetest::DrainSendRing();
    // In SarnC_Cmd's frame byte 0 is 0x20, byte 1 SarnC_LEDR, byte 2 dup, and bytes 3 and 4 are
    // cmd_u16 with the low byte first, so 0xBEEF appears as EF BE. The search allows for other
    // frames in the ring.
    bool found = false;
    for (const CanFrame& s : sent)
        found = found || (s.data[0] == 0x20 && s.data[3] == 0xEF && s.data[4] == 0xBE);
    EXPECT_TRUE(found) << "Pelloran sends the value SarnTest wrote";
}

// The range checks turn the reading rule round. GetSignalValue returns the whole word and
// GetSignalValueAt cuts it to the type's width, but SignalInRange reads at the type's width and
// sign while SignalInRangeAt takes the whole word as a signed 32-bit number.
TEST_F(SignalAccess, NamedReadsGiveTheWholeWordIndexedReadsTheTypesWidth)
{
    // INT8 -1 as decoded (upper bytes 0).
    Decode("st_i8", 0xFF, 1);
    uint32_t v = 7;
    ASSERT_TRUE(GetSignalValue("st_i8", &v));
    EXPECT_EQ(255u, v);
    ASSERT_TRUE(GetSignalValueAt(t.SigIndex("st_i8"), &v));
    EXPECT_EQ(255u, v) << "zero-extended, no sign";
    EXPECT_TRUE(SignalInRange("st_i8", -1, -1));
    // The byte 0xFF is -1 once sign-extended, so it lies outside 0 to 255 although both reads
    // above return 255.
    EXPECT_FALSE(SignalInRange("st_i8", 0, 255));

    // A whole word written into a UINT8 stays whole.
    ASSERT_TRUE(SetSignalValue("st_u8", 0x1234));
    ASSERT_TRUE(GetSignalValue("st_u8", &v));
    EXPECT_EQ(0x1234u, v);
    ASSERT_TRUE(GetSignalValueAt(t.SigIndex("st_u8"), &v));
    EXPECT_EQ(0x34u, v);
    EXPECT_TRUE(SignalInRangeAt(t.SigIndex("st_u8"), 0x1234, 0x1234));
    EXPECT_TRUE(SignalInRange("st_u8", 0x34, 0x34)) << "read at its width";
    EXPECT_EQ(0x1234u, t.Sig("st_u8").value) << "Pelloran's view";

    // UINT32 with all bits set: unsigned by name, signed by index.
    ASSERT_TRUE(SetSignalValue("st_u32", 0xFFFFFFFFu));
    // By name the bounds of a UINT32 are taken as unsigned too, so an upper bound of -1 means
    // 0xFFFFFFFF and the range covers every value. By index the same word is -1 and falls below 0.
    EXPECT_TRUE(SignalInRange("st_u32", 0, -1));
    EXPECT_FALSE(SignalInRangeAt(t.SigIndex("st_u32"), 0, -1));
    EXPECT_TRUE(SignalInRangeAt(t.SigIndex("st_u32"), -1, -1));

    // INT16 and INT32 sign-extended, UINT16 not.
    Decode("st_i16", 0x8000, 2);
    EXPECT_TRUE(SignalInRange("st_i16", -32768, -32768));
    // The same two bytes as for st_i16 just above; only the type decides between -32768 and 32768.
    Decode("st_u16", 0x8000, 2);
    EXPECT_TRUE(SignalInRange("st_u16", 32768, 32768));
    ASSERT_TRUE(SetSignalValue("st_i32", (uint32_t)-5));
    // Both bounds are inclusive: -5 is accepted as its own upper limit.
    EXPECT_TRUE(SignalInRange("st_i32", -10, -5));
    EXPECT_FALSE(SignalInRange("st_i32", -4, 10));
}

TEST_F(SignalAccess, ValidWordsGateReadsAndWritesSetThem)
{
    t.Sig("st_u16").value = 77;
    t.Sig("st_u16").valid = 0;
    uint32_t v = 9;
    EXPECT_FALSE(GetSignalValue("st_u16", &v));
    EXPECT_EQ(9u, v) << "untouched on failure";
    // The two reads treat the output differently on failure: the named one leaves the caller's 9,
    // the indexed one stores 0 before it finds the signal not valid. A caller that keeps an old
    // value across a failed read can do so only with the named form.
    EXPECT_FALSE(GetSignalValueAt(t.SigIndex("st_u16"), &v));
    EXPECT_EQ(0u, v) << "the indexed read clears first";
    EXPECT_FALSE(SignalInRange("st_u16", 0, 100));
    EXPECT_FALSE(SignalInRangeAt(t.SigIndex("st_u16"), 0, 100));

    // Only the flag changes here. The 77 stored while the signal was not valid becomes readable
    // without another write.
    ASSERT_TRUE(SetSignalValid("st_u16", 1));
    EXPECT_TRUE(GetSignalValue("st_u16", &v));
    EXPECT_EQ(77u, v);
    ASSERT_TRUE(SetSignalValidAt(t.SigIndex("st_u16"), 0));
    EXPECT_EQ(0u, t.Sig("st_u16").valid);
    // The valid word is stored as given, so 3 stays 3 and is not reduced to 1.
    ASSERT_TRUE(SetSignalValid("tx_a", 3)) << "no type check";
    EXPECT_EQ(3u, t.Sig("tx_a").valid);

    // Starts from not valid to show that writing a value also sets the flag, so a written signal
    // can be read back at once.
    t.Sig("cmd_u16").valid = 0;
    ASSERT_TRUE(SetSignalValueAt(t.SigIndex("cmd_u16"), 0x55));
    EXPECT_EQ(1u, t.Sig("cmd_u16").valid);
    EXPECT_EQ(0x55u, t.Sig("cmd_u16").value);
}

TEST_F(SignalAccess, TypesThatDoNotFitAreRefused)
{
    uint32_t v = 3, n = 0;
    uint8_t buf[16];
    // Marked valid first, so that the refusals below come from the type and not from the valid
    // check.
    t.Sig("tx_a").valid = 1;
    uint32_t oldOffset = t.Sig("tx_a").value;
    EXPECT_FALSE(GetSignalValue("tx_a", &v));
    EXPECT_FALSE(SetSignalValue("tx_a", 5));
    EXPECT_EQ(oldOffset, t.Sig("tx_a").value) << "a byte string's offset is never overwritten";
    EXPECT_FALSE(SetSignalValueAt(t.SigIndex("tx_b"), 5));
    // The range 0 to 0x7FFFFFFF would contain any ordinary offset, so false here means the type
    // was refused before any comparison.
    EXPECT_FALSE(SignalInRange("tx_a", 0, 0x7FFFFFFF));
    EXPECT_FALSE(SignalInRangeAt(t.SigIndex("tx_a"), 0, 0x7FFFFFFF));
    t.Sig("st_u8").valid = 1;
    EXPECT_FALSE(GetSignalBytes("st_u8", buf, sizeof buf, &n));
    EXPECT_FALSE(SetSignalBytes("st_u8", buf, sizeof buf));
    // The kinds are 1 for a number, 2 for either byte string type and 0 for an unknown name.
    EXPECT_EQ(1, GetSignalKind("st_u8"));
    EXPECT_EQ(2, GetSignalKind("tx_a"));
    EXPECT_EQ(2, GetSignalKind("tx_b"));
    EXPECT_EQ(0, GetSignalKind("nothing"));
}

TEST_F(SignalAccess, ByNameTheFirstExactMatchWins)
{
    uint32_t first = 0;
    ASSERT_TRUE(FindSignal("dup", &first));
    EXPECT_EQ(t.SigIndex("dup"), first);
    EXPECT_EQ(0u, strcmp(t.pelloran.channels[t.ChIndex("SarnC_Cmd")].name, "SarnC_Cmd"));
    EXPECT_LT(first, t.pelloran.channels[t.ChIndex("SarnS_Stat")].firstSignal) << "the SEND channel's dup";
    ASSERT_TRUE(SetSignalValue("dup", 0x99));
    // The second "dup" cannot be reached by name. It is the first signal of SarnS_Stat, so the
    // channel's firstSignal gives its index.
    uint32_t second = t.pelloran.channels[t.ChIndex("SarnS_Stat")].firstSignal;
    EXPECT_EQ(0x99u, t.pelloran.signals[first].value);
    EXPECT_EQ(9u, t.pelloran.signals[second].value) << "the later one keeps its initial value";

    uint32_t index = 1234;
    // The comparison is exact in case and length: other case, a missing letter, a trailing blank,
    // an empty name and an extra control byte all miss, and the output index keeps its 1234.
    for (const char* name : {"DUP", "du", "dup ", "", "SarnC_LEDR\x01"}) {
        EXPECT_FALSE(FindSignal(name, &index)) << name;
        EXPECT_EQ(1234u, index);
    }
    EXPECT_FALSE(FindSignal(nullptr, &index));

    // A name rewritten in the table is found on the next call.
    strcpy(t.pelloran.signals[second].name, "renamed");
    // The lookup has to read the names in the table at each call; an index of names built when
    // attaching would still hold "dup" for this record.
    ASSERT_TRUE(FindSignal("renamed", &index));
    EXPECT_EQ(second, index);
}

TEST_F(SignalAccess, UnknownNamesAndIndexesOutOfRangeFailAndChangeNothing)
{
    const char* none = "no such signal";
    // The counts themselves are the smallest indexes out of range, so they catch a bound that is
    // off by one.
    uint32_t sig = sarn.signalCount, ch = sarn.channelCount;
    uint32_t v = 5, n = 5;
    uint8_t buf[8] = {};
    EXPECT_FALSE(GetSignalValue(none, &v));
    EXPECT_FALSE(GetSignalValueAt(sig, &v));
    EXPECT_EQ(0u, v);
    // The indexed read has just set v to 0, so the marker is put back; none of the later calls may
    // change it.
    v = 5;
    EXPECT_FALSE(SetSignalValue(none, 1));
    EXPECT_FALSE(SetSignalValueAt(sig, 1));
    // With the largest index, a check written as index + 1 <= count would wrap to 0 and let it
    // through.
    EXPECT_FALSE(SetSignalValueAt(0xFFFFFFFFu, 1));
    EXPECT_FALSE(GetSignalBytes(none, buf, 8, &n));
    EXPECT_FALSE(GetSignalBytesAt(sig, buf, 8, &n));
    EXPECT_FALSE(SetSignalBytes(none, buf, 8));
    EXPECT_FALSE(SetSignalBytesAt(sig, buf, 8));
    EXPECT_FALSE(SetSignalValid(none, 1));
    EXPECT_FALSE(SetSignalValidAt(sig, 1));
    EXPECT_FALSE(SignalsEqual(none, "st_u8"));
    EXPECT_FALSE(SignalsEqual("st_u8", none));
    EXPECT_FALSE(SignalsEqualAt(sig, 0));
    EXPECT_FALSE(SignalsEqualAt(0, sig));
    EXPECT_FALSE(SignalInRange(none, -100, 100));
    EXPECT_FALSE(SignalInRangeAt(sig, -100, 100));
    EXPECT_FALSE(CompareChannels(none, "CmpA", 0, 0, 0));
    EXPECT_FALSE(CompareChannelsAt(ch, 0, 0, 0, 0));
    EXPECT_FALSE(SetChannelSendEnable(none, 1));
    EXPECT_FALSE(SetChannelSendEnableAt(ch, 1));
    EXPECT_FALSE(SetChannelValid(none, 1));
    EXPECT_FALSE(SetChannelValidAt(ch, 1));
    EXPECT_FALSE(ClearChannel(none));
    EXPECT_FALSE(ClearChannelAt(ch));
    EXPECT_FALSE(FillChannel(none, 1));
    EXPECT_FALSE(FillChannelAt(ch, 1));
    EXPECT_EQ(0, IsChannelValid(none));
    EXPECT_EQ(0, IsChannelValidAt(ch));
    EXPECT_FALSE(GetChannelFirstSignal(none, &v));
    EXPECT_FALSE(GetChannelFirstSignalAt(ch, &v));
    EXPECT_FALSE(GetChannelLastSignal(none, &v));
    EXPECT_FALSE(GetChannelLastSignalAt(ch, &v));
    EXPECT_FALSE(GetChannelSignalCount(none, &v));
    EXPECT_FALSE(GetChannelSignalCountAt(ch, &v));
    EXPECT_EQ(5u, v);
    EXPECT_EQ(5u, n);
    // A channel name is not a signal name and the other way round.
    EXPECT_FALSE(SetSignalValue("Status", 1));
    EXPECT_FALSE(SetChannelSendEnable("st_u8", 1));
}

TEST_F(SignalAccess, ByteStringsKeepTheirBytesInTheDataArea)
{
    uint8_t in[8] = {'S', 'a', 'r', 'n', '-', '0', '1', 0};
    ASSERT_TRUE(SetSignalBytes("tx_a", in, sizeof in));
    EXPECT_EQ(1u, t.Sig("tx_a").valid);
    EXPECT_EQ(0, memcmp(Bytes("tx_a"), in, 8)) << "Pelloran's view";
    uint8_t out[16] = {};
    uint32_t n = 0;
    ASSERT_TRUE(GetSignalBytes("tx_a", out, sizeof out, &n));
    // The destination has 16 bytes but n reports the signal's own length, 64 bits or 8 bytes.
    EXPECT_EQ(8u, n);
    EXPECT_EQ(0, memcmp(out, in, 8));

    // 12 bits hold 2 bytes; a short destination or source is refused.
    uint8_t two[2] = {0xAB, 0xCD};
    // The length is rounded up to whole bytes: (12 + 7) / 8 = 2. A buffer of exactly that size is
    // enough.
    ASSERT_TRUE(SetSignalBytesAt(t.SigIndex("tx_short"), two, 2));
    ASSERT_TRUE(GetSignalBytesAt(t.SigIndex("tx_short"), out, 2, &n));
    EXPECT_EQ(2u, n);
    EXPECT_EQ(0xCD, out[1]);
    n = 77;
    // Seven bytes are one short of tx_a's eight. The read is refused as a whole, not cut off, and
    // n keeps its 77.
    EXPECT_FALSE(GetSignalBytes("tx_a", out, 7, &n));
    EXPECT_EQ(77u, n);
    EXPECT_FALSE(SetSignalBytes("tx_b", in, 7));
    // A refused write must not set the flag, or readers would take the old bytes for new ones.
    EXPECT_EQ(0, t.Sig("tx_b").valid);

    // Not valid: no read.
    t.Sig("tx_a").valid = 0;
    EXPECT_FALSE(GetSignalBytes("tx_a", out, sizeof out, &n));
}

TEST_F(SignalAccess, ClearAndFillTouchOneChannelAndAllItsSignals)
{
    // 0x1141 shows which part of the value is used: byte strings get its low byte 0x41, 'A', in
    // each of their bytes, while numeric signals get the whole word, as Status shows below.
    ASSERT_TRUE(FillChannel("Text", 0x1141));
    EXPECT_EQ(1, t.Ch("Text").valid);
    for (const char* s : {"tx_a", "tx_b", "tx_short", "tx_c"})
        EXPECT_EQ(1u, t.Sig(s).valid) << s;
    EXPECT_EQ(std::string(8, 'A'), std::string((char*)Bytes("tx_a"), 8)) << "the low byte of the value";
    EXPECT_EQ(std::string(2, 'A'), std::string((char*)Bytes("tx_short"), 2));

    ASSERT_TRUE(FillChannelAt(t.ChIndex("Status"), 0x12345678));
    EXPECT_EQ(0x12345678u, t.Sig("st_u8").value) << "the whole word";
    // CmpA is given a valid byte and a value here as a witness that clearing Text and Status
    // reaches no other channel.
    t.Ch("CmpA").valid = 1;
    t.Sig("a1").value = 4;
    t.Sig("a1").valid = 1;

    ASSERT_TRUE(ClearChannel("Text"));
    EXPECT_EQ(0, t.Ch("Text").valid);
    for (const char* s : {"tx_a", "tx_b", "tx_short", "tx_c"})
        EXPECT_EQ(0u, t.Sig(s).valid) << s;
    EXPECT_EQ(std::string(8, '\0'), std::string((char*)Bytes("tx_b"), 8));
    ASSERT_TRUE(ClearChannelAt(t.ChIndex("Status")));
    EXPECT_EQ(0u, t.Sig("st_i16").value);
    EXPECT_EQ(1, t.Ch("CmpA").valid) << "other channels untouched";
    EXPECT_EQ(4u, t.Sig("a1").value);

    // Valid bytes of channels alone.
    ASSERT_TRUE(SetChannelValid("Text", 1));
    EXPECT_EQ(1, IsChannelValid("Text"));
    EXPECT_EQ(0u, t.Sig("tx_a").valid) << "signals not touched";
    ASSERT_TRUE(SetChannelValidAt(t.ChIndex("Text"), 0));
    EXPECT_EQ(0, IsChannelValidAt(t.ChIndex("Text")));
    ASSERT_TRUE(SetAllChannelsValid(1));
    for (uint32_t i = 0; i < sarn.channelCount; ++i)
        EXPECT_EQ(1, t.pelloran.channels[i].valid);

    ASSERT_TRUE(ClearAllSignals());
    for (uint32_t i = 0; i < sarn.signalCount; ++i) {
        EXPECT_EQ(0u, t.pelloran.signals[i].valid);
        // The value word of a byte string is its offset and has to survive clearing, so only
        // numeric signals are expected to hold 0.
        bool numeric = t.pelloran.signals[i].dataType != DATATYPE_STR && t.pelloran.signals[i].dataType != DATATYPE_PCHAR;
        if (numeric)
            EXPECT_EQ(0u, t.pelloran.signals[i].value);
    }
    EXPECT_EQ(1, IsChannelValid("Text")) << "channel valid bytes stay";
    EXPECT_EQ(std::string(2, '\0'), std::string((char*)Bytes("tx_short"), 2));
}

TEST_F(SignalAccess, SendEnableBytes)
{
    // Status is a RECV channel; the byte is set all the same, as the call does not look at the
    // direction.
    ASSERT_TRUE(SetChannelSendEnable("Status", 1));
    EXPECT_EQ(1, t.Ch("Status").sendEnable);
    ASSERT_TRUE(SetChannelSendEnableAt(t.ChIndex("Status"), 0));
    EXPECT_EQ(0, t.Ch("Status").sendEnable);
    ASSERT_TRUE(SetAllChannelsSendEnable(1));
    for (uint32_t i = 0; i < sarn.channelCount; ++i)
        EXPECT_EQ(1, t.pelloran.channels[i].sendEnable);
    ASSERT_TRUE(SetAllChannelsSendEnable(0));
    for (uint32_t i = 0; i < sarn.channelCount; ++i)
        EXPECT_EQ(0, t.pelloran.channels[i].sendEnable);
}

TEST_F(SignalAccess, ChannelSignalRanges)
{
    uint32_t first = 0, last = 0, count = 0;
    ASSERT_TRUE(GetChannelFirstSignal("CmpB", &first));
    ASSERT_TRUE(GetChannelLastSignal("CmpB", &last));
    EXPECT_EQ(t.SigIndex("b1"), first);
    // The last index is inclusive, so CmpB's count is last - first + 1 = 4.
    EXPECT_EQ(t.SigIndex("b4"), last);
    ASSERT_TRUE(GetChannelSignalCount("CmpB", &count));
    EXPECT_EQ(4u, count);
    uint32_t ch = t.ChIndex("CmpA");
    ASSERT_TRUE(GetChannelFirstSignalAt(ch, &first));
    ASSERT_TRUE(GetChannelLastSignalAt(ch, &last));
    EXPECT_EQ(t.SigIndex("a3"), last);
    ASSERT_TRUE(GetChannelSignalCountAt(ch, &count));
    EXPECT_EQ(3u, count);
    count = 42;
    // A channel without signals is a failure, not a count of 0, and the caller's 42 stays.
    EXPECT_FALSE(GetChannelSignalCount("Empty", &count)) << "first > last";
    EXPECT_FALSE(GetChannelSignalCountAt(t.ChIndex("Empty"), &count));
    EXPECT_EQ(42u, count);
}

TEST_F(SignalAccess, SignalsEqualByNameComparesWholeWordsByIndexTheWidth)
{
    Decode("a1", 0x07, 1);
    Decode("b1", 0x07, 1);
    // Sets a bit above the UINT8's width: the words are now 0x07 and 0x107, which differ by name,
    // while the low bytes compared by index are both 0x07.
    t.Sig("b1").value |= 0x100;
    EXPECT_FALSE(SignalsEqual("a1", "b1"));
    EXPECT_TRUE(SignalsEqualAt(t.SigIndex("a1"), t.SigIndex("b1")));
    t.Sig("a1").valid = 0;
    EXPECT_TRUE(SignalsEqualAt(t.SigIndex("a1"), t.SigIndex("b1"))) << "valid words are not consulted";
    EXPECT_FALSE(SignalsEqual("a1", "st_u16")) << "types differ";
    t.Sig("st_u8").value = 7;
    t.Sig("st_u16").value = 7;
    EXPECT_FALSE(SignalsEqualAt(t.SigIndex("st_u8"), t.SigIndex("st_u16")));

    memcpy(Bytes("tx_a"), "ABCDEFGH", 8);
    memcpy(Bytes("tx_c"), "ABCDEFGH", 8);
    EXPECT_TRUE(SignalsEqual("tx_a", "tx_c"));
    EXPECT_TRUE(SignalsEqualAt(t.SigIndex("tx_a"), t.SigIndex("tx_c")));
    // Changes only the last of the eight bytes, so a comparison that stopped early would still
    // report equality.
    Bytes("tx_c")[7] = 'h';
    EXPECT_FALSE(SignalsEqual("tx_a", "tx_c"));
    EXPECT_FALSE(SignalsEqual("tx_a", "tx_b")) << "STR and PCHAR are different types";
    EXPECT_FALSE(SignalsEqual("tx_a", "tx_short")) << "lengths differ";

    // Byte strings above 1024 bytes never compare equal; 1024 bytes still do.
    EXPECT_FALSE(SignalsEqual("big1", "big2"));
    // 8200 bits are 1025 bytes, one above the limit, and kb1 and kb2 with 8192 bits are exactly at
    // it. The test writes to none of the four, so length alone separates the two results.
    EXPECT_FALSE(SignalsEqualAt(t.SigIndex("big1"), t.SigIndex("big2")));
    EXPECT_TRUE(SignalsEqual("kb1", "kb2"));

    // A type outside 0-7 is never equal.
    t.Sig("st_u8").dataType = 9;
    t.Sig("st_u16").dataType = 9;
    // Both records hold the value 7 and the same type 9, so only the check of the type's range can
    // make this false.
    EXPECT_FALSE(SignalsEqual("st_u8", "st_u16"));
}

TEST_F(SignalAccess, CompareChannelsSignalBySignal)
{
    // FillChannel also sets the channel's valid byte, without which the comparisons below would
    // return false at once.
    ASSERT_TRUE(FillChannel("CmpA", 3));
    ASSERT_TRUE(FillChannel("CmpB", 3));
    ConsoleRecorder console;
    EXPECT_TRUE(CompareChannels("CmpA", "CmpB", 0, 0, 0)) << "count 0: the shorter channel's signals";
    EXPECT_TRUE(CompareChannelsAt(t.ChIndex("CmpA"), t.ChIndex("CmpB"), 0, 0, 0));
    t.Sig("b4").value = 8;
    EXPECT_TRUE(CompareChannels("CmpA", "CmpB", 0, 0, 0)) << "b4 lies beyond CmpA's three";
    // The last three arguments are the offset in A, the offset in B and the count. With 0, 1, 0
    // the pairs are a1/b2, a2/b3 and a3/b4; the third compares 3 with 8, hence row 3 in the
    // message.
    EXPECT_FALSE(CompareChannels("CmpA", "CmpB", 0, 1, 0)) << "a1..a3 against b2..b4";
    EXPECT_EQ("第3行对比出错\n", console.transcript);
    console.transcript.clear();
    EXPECT_TRUE(CompareChannels("CmpA", "CmpB", 0, 1, 2)) << "two signals only";
    EXPECT_FALSE(CompareChannelsAt(t.ChIndex("CmpA"), t.ChIndex("CmpB"), 0, 1, 0));
    EXPECT_EQ("", console.transcript) << "the indexed form prints nothing";

    t.Sig("a2").value = 9;
    // The first pair, a2 against b2, already fails with 9 against 3. The row is offset 1 plus
    // position 0 plus 1, which is 2.
    EXPECT_FALSE(CompareChannels("CmpA", "CmpB", 1, 1, 5));
    EXPECT_EQ("第2行对比出错\n", console.transcript) << "the row within channel A, offset counted";
    console.transcript.clear();

    // An offset past a channel's signals: false without a message, also when the sum would wrap.
    EXPECT_FALSE(CompareChannels("CmpA", "CmpB", 3, 0, 0));
    // The offset has to be checked against the channel's signal count before it is added: first +
    // 0xFFFFFFFF wraps to first - 1, which can look like an index inside the table.
    EXPECT_FALSE(CompareChannels("CmpA", "CmpB", 0xFFFFFFFFu, 0, 0));
    EXPECT_FALSE(CompareChannelsAt(t.ChIndex("CmpA"), t.ChIndex("CmpB"), 0, 0xFFFFFFF0u, 0));
    EXPECT_EQ("", console.transcript);

    // Channels without fresh data are not compared.
    t.Ch("CmpB").valid = 0;
    EXPECT_TRUE(CompareChannels("CmpA", "CmpA", 0, 0, 0));
    EXPECT_FALSE(CompareChannels("CmpA", "CmpB", 0, 0, 0));
    EXPECT_FALSE(CompareChannelsAt(t.ChIndex("CmpB"), t.ChIndex("CmpA"), 0, 0, 0));
    // a2 still holds 9 against b2's 3, so the named call would have printed row 2 had it compared
    // anything. The empty transcript shows that the valid bytes are checked first.
    EXPECT_EQ("", console.transcript);
}

// A table damaged by a configuration that does not match (or by another writer) is never read or
// written outside its arrays.
TEST_F(SignalAccess, DamagedRecordsStayInsideTheTable)
{
    ConsoleRecorder console;
    uint8_t buf[16];
    uint32_t n = 0;
    // A byte string whose last bit lies before its first: a length of about 2^29 bytes.
    t.Sig("tx_a").firstBit = 8;
    t.Sig("tx_a").lastBit = 0;
    // Set so that the length check, not the valid check, has to refuse the calls below.
    t.Sig("tx_a").valid = 1;
    EXPECT_FALSE(GetSignalBytes("tx_a", buf, sizeof buf, &n));
    EXPECT_FALSE(SetSignalBytes("tx_a", buf, sizeof buf));
    // An offset beyond the data area.
    t.Sig("tx_b").value = 0x7FFFFFF0u;
    t.Sig("tx_b").valid = 1;
    EXPECT_FALSE(GetSignalBytes("tx_b", buf, sizeof buf, &n));
    // A signal compared with itself would be equal, so false can only come from the check of its
    // offset.
    EXPECT_FALSE(SignalsEqual("tx_b", "tx_b"));
    // Clearing and filling return true although tx_a and tx_b are damaged; the result does not
    // report such records.
    EXPECT_TRUE(ClearChannel("Text"));
    EXPECT_TRUE(FillChannel("Text", 1));
    EXPECT_TRUE(ClearAllSignals());

    // A channel whose last signal lies beyond the table.
    t.Ch("CmpB").lastSignal = 0xFFFFFFFFu;
    t.Ch("CmpB").valid = 1;
    t.Ch("CmpA").valid = 1;
    // The loop needs a limit from the table: with a 32-bit index, i <= 0xFFFFFFFF is true for
    // every i and would never end.
    EXPECT_TRUE(ClearChannel("CmpB"));
    EXPECT_TRUE(FillChannelAt(t.ChIndex("CmpB"), 2));
    EXPECT_EQ(1u, t.Ch("CmpB").valid);
    EXPECT_FALSE(GetChannelSignalCount("CmpB", &n));
    EXPECT_FALSE(GetChannelSignalCountAt(t.ChIndex("CmpB"), &n));
    // Both channels were marked valid above, so the refusal comes from the signal range.
    EXPECT_FALSE(CompareChannels("CmpA", "CmpB", 0, 0, 0));
    EXPECT_EQ("", console.transcript);
}

TEST(SignalAccessUnattached, BeforeOpeningEveryLookupFails)
{
    // The manager is shared by the whole process and may still be attached from an earlier test,
    // so it is detached before the empty state is checked.
    DetachSarnTest();
    uint32_t v = 0;
    EXPECT_EQ(0u, SarnChannelManager().signalCount);
    EXPECT_FALSE(SetSignalValue("SarnC_LEDR", 1));
    EXPECT_FALSE(GetSignalValueAt(0, &v));
    EXPECT_EQ(0, IsChannelValid("Status"));
    // The calls that act on everything name no single record, so with no channels or signals they
    // have nothing to do and still return true.
    EXPECT_TRUE(SetAllChannelsSendEnable(1));
    EXPECT_TRUE(ClearAllSignals());
}

TEST(SignalAccessUnattached, WithoutPelloransTableOpeningFails)
{
    os::RecordingSink messages;
    enginetest::TempDir dir;
    enginetest::CurrentDir cwd(dir.Path());  // the engine notes the missing table in its log here
    std::string path = dir.File("channels.txt");
    enginetest::WriteFile(path, Config());
    std::string name = enginetest::UniqueTableName();
    char arg0[] = "SarnTest", arg3[] = "0";
    // The order is program, configuration, table name, mode. The closing null is not part of the
    // count of 4, and the strings must outlive the call because only pointers to them are passed.
    char* argv[] = {arg0, &path[0], &name[0], arg3, nullptr};
    // Opening fails, yet the records are there afterwards, so a caller must look at this result or
    // IsShared: successful lookups and writes do not prove that another process sees them.
    EXPECT_FALSE(OpenChannelTable(4, argv));
    EXPECT_FALSE(SarnChannelManager().IsShared());
    EXPECT_TRUE(SetSignalValue("SarnC_LEDR", 1)) << "lookups work";
    EXPECT_EQ(0, IsChannelValid("Status")) << "nothing is ever received";
    DetachSarnTest();
}

// DelayMs is a busy wait on the tick count: it returns at the first read more than the span after the
// first one, across the counter's wrap as anywhere else.
TEST(Waits, DelayMsReturnsOnceMoreThanTheSpanHasPassed)
{
    struct Case {
        uint32_t start, ms;
    } cases[] = {{1000, 0}, {1000, 1}, {1000, 500}, {0xFFFFFFF0u, 100}, {0xFFFFFFFFu, 1}};
    for (const Case& c : cases) {
        FakeTicks ticks(c.start, 1);
        DelayMs(c.ms);
        // Each read hands out the counter and then moves it on by the step of 1, so the last value
        // handed out is one less than the counter.
        uint32_t lastRead = FakeTicks::now.load() - 1;
        // The unsigned difference stays right across the wrap: from 0xFFFFFFF0 with 100 ms the
        // last read is 0x55, and 0x55 - 0xFFFFFFF0 = 101.
        EXPECT_EQ(c.ms + 1, (uint32_t)(lastRead - c.start)) << c.start << " " << c.ms;
    }
}

TEST(Waits, TheLongestDelayEnds)
{
    FakeTicks ticks(123, 0x10000000u);  // the counter wraps every 16 reads
    DelayMs(0xFFFFFFFFu);
    // A 32-bit difference can never exceed 0xFFFFFFFF, so the elapsed time has to be summed in a
    // wider type. After 15 steps it is 0xF0000000, still too little; the 16th makes it
    // 0x100000000.
    EXPECT_EQ(17u, FakeTicks::reads.load()) << "the first read, then 16 steps: 2^32 ms, more than the span";
}

TEST(Waits, DelayMsZeroWaitsForTheCounterToMove)
{
    FakeTicks ticks(500, 0);
    // With a step of 0 the delay cannot end by itself, so the change has to come from the reads:
    // at the 50th the action gives the counter a step, and the loop can end only at a later read.
    FakeTicks::actionAt = 50;
    FakeTicks::action = [] { FakeTicks::step = 16; };  // GetTickCount's step under Wine
    DelayMs(0);
    EXPECT_GE(FakeTicks::reads.load(), 51u);
}

TEST(Waits, WaitUntilElapsedFollowsThePeriodTest)
{
    {
        FakeTicks ticks(100, 1);
        WaitUntilElapsed(0);
        EXPECT_LE(FakeTicks::reads.load(), 2u) << "a span of 0 returns at once";
    }
    for (uint32_t start : {100u, 0xFFFFFFE0u}) {
        FakeTicks ticks(start, 1);
        WaitUntilElapsed(50);
        uint32_t lastRead = FakeTicks::now.load() - 1;
        // This wait ends when the elapsed time reaches the span, exactly 50, where DelayMs(50)
        // would go on to 51. From 0xFFFFFFE0 the last read is 0x12, after the wrap.
        EXPECT_EQ(50u, (uint32_t)(lastRead - start)) << start;
    }
}

}  // namespace
