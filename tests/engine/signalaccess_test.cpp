// Signal access by name through the global helper.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "pelloran/engine/commonfunc.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Reads and writes signals by name through theCommonFunc and checks how raw values turn into
// physical values and back, and how signals are copied and compared. Reading computes raw * factor
// + offset; decimal text takes the inverse road. The fixture builds a new Engine for each test, so
// raw values written straight into the signal records do not carry over. Names may occur twice:
// reading takes the first in table order, while setting from text reaches both. The last test
// checks the name index on which these lookups rest.
std::string AccessConfig()
{
    return ChannelLine("Pack", "00000100", 1, "00000000", "RECV", 0, "G") +
           SignalLine("temp", "UINT16", "", 16, "100", "0.5", "-40") + SignalLine("cur", "INT16", "", 16, "0xFFFE") +
           SignalLine("u8x2", "UINT8", "", 8, "0", "2") + SignalLine("hex", "UINT16", "", 16, "0", "3", "0", "HEX") +
           SignalLine("bin", "UINT8", "", 8, "0", "1", "1", "bin") +
           SignalLine("clock", "UINT32", "", 32, "0", "1", "0", "H:M:S-Y/M/D") +
           SignalLine("when", "UINT32", "", 32, "1000", "1", "0", "h:m:s-y/m/d") +
           SignalLine("whenB", "UINT32", "", 32, "1009") + SignalLine("i8", "INT8", "", 8, "0", "1", "0") +
           SignalLine("p4", "PCHAR", "", 32) + SignalLine("s4", "STR", "", 32) + SignalLine("dup", "UINT8", "", 8, "1") +
           SignalLine("dup", "UINT8", "", 8, "2") + SignalLine("zero", "UINT8", "", 8, "9", "0") +
           SignalLine("i32", "INT32", "", 32, "0", "0.25") + "@end\r\n" +
           ChannelLine("Copy", "00000101", 1, "00000000", "SEND", 100, "G", "L", "DISABLE") +
           SignalLine("c_temp", "UINT16", "", 16) + SignalLine("c_cur", "INT16", "", 16) +
           SignalLine("c_u8", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("Copy", "00000102", 1, "00000000", "SEND", 100, "G", "L", "DISABLE") +
           SignalLine("c2", "UINT8", "", 8) + "@end\r\n";
}

class Access : public ::testing::Test {
protected:
    Access() : e(AccessConfig()) {}
    // Gives the live record, so tests can set raw values past the helper. The name must exist,
    // because FindSignal answers -1 for an unknown one.
    SignalRecord& Sig(const char* name) { return e.m.signals[e.m.FindSignal(name)]; }
    double Double(const char* name)
    {
        // No test expects this start value. The getters have to write 0 for an unknown name, so an
        // output left untouched would show; 99 serves the same purpose in the two getters below.
        double v = -99;
        theCommonFunc.GetDouble(&e.m, name, v);
        return v;
    }
    uint32_t Unsigned(const char* name)
    {
        uint32_t v = 99;
        theCommonFunc.GetUnsigned(&e.m, name, v);
        return v;
    }
    int32_t Signed(const char* name)
    {
        int32_t v = 99;
        theCommonFunc.GetSigned(&e.m, name, v);
        return v;
    }
    void Text(const char* name, const char* text) { theCommonFunc.SetSignalFromText(&e.m, name, text); }
    Engine e;
};

TEST_F(Access, PhysicalValuesByType)
{
    EXPECT_DOUBLE_EQ(10.0, Double("temp"));
    EXPECT_EQ(10u, Unsigned("temp"));
    // 79 * 0.5 - 40 = -0.5.
    Sig("temp").value = 79;
    EXPECT_DOUBLE_EQ(-0.5, Double("temp"));
    EXPECT_EQ(0u, Unsigned("temp")) << "truncated toward zero";
    // 60 * 0.5 - 40 = -10, and 65536 - 10 = FFF6: a negative result wraps within the signal's own
    // 16 bits, not within the 32 of the output.
    Sig("temp").value = 60;
    EXPECT_EQ(0xFFF6u, Unsigned("temp")) << "-10 reduced to 16 bits";

    EXPECT_EQ(-2, Signed("cur"));
    EXPECT_DOUBLE_EQ(-2.0, Double("cur"));
    // The output becomes 0 here as for an absent name, so a caller cannot tell either case from a
    // true 0.
    EXPECT_EQ(0u, Unsigned("cur")) << "wrong type";
    EXPECT_EQ(0, Signed("temp")) << "wrong type";
    Sig("i8").value = 0x1280;  // only the first byte counts
    EXPECT_EQ(-128, Signed("i8"));
    // -10 * 0.25 = -2.5; rounding down would give -3.
    Sig("i32").value = (uint32_t)-10;
    EXPECT_EQ(-2, Signed("i32")) << "-2.5 truncated toward zero";

    EXPECT_DOUBLE_EQ(0.0, Double("s4")) << "text signals have no physical value";
    EXPECT_EQ(0u, Unsigned("absent"));
    EXPECT_EQ(0, Signed("absent"));
    EXPECT_DOUBLE_EQ(0.0, Double("absent"));
    EXPECT_DOUBLE_EQ(1.0, Double("dup")) << "the first of two names";
    uint32_t out = 7;
    // Without a manager the getter still writes its output: the 7 becomes 0.
    theCommonFunc.GetUnsigned(nullptr, "temp", out);
    EXPECT_EQ(0u, out);
}

TEST_F(Access, SetRawTakesUnsignedTypesOnly)
{
    // The value is cut to the signal's eight bits, 1234 to 34, and the factor 2 is not applied.
    theCommonFunc.SetRaw(&e.m, "u8x2", 0x1234);
    EXPECT_EQ(0x34u, Sig("u8x2").value);
    // cur is signed, so the call changes nothing and the configured FFFE stays.
    theCommonFunc.SetRaw(&e.m, "cur", 5);
    EXPECT_EQ(0xFFFEu, Sig("cur").value);
    theCommonFunc.SetRaw(&e.m, "absent", 5);
    EXPECT_EQ(0u, Sig("u8x2").valid) << "valid flags are not touched";
}

TEST_F(Access, TextIntoNumbers)
{
    struct Case {
        const char* signal;
        const char* text;
        uint32_t raw;
    };
    // Raw is (number - offset) / factor, rounded: 301 / 2 = 150.5 gives 151, and 10 for temp gives
    // (10 + 40) / 0.5 = 100. HEX text is stored without its factor 3, whereas the bin text 101,
    // which is 5, still loses the offset 1 and gives 4. Values out of range wrap: -40000 + 65536 =
    // 25536.
    const Case cases[] = {
        {"u8x2", "100", 50},       {"u8x2", "301", 151},       {"u8x2", "3.7", 2},      {"u8x2", "abc", 0},
        {"hex", "1A2B", 0x1A2B},   {"hex", "0x1A2B", 0x1A2B},  {"bin", "101", 4},       {"temp", "10", 100},
        {"cur", "-2", 0xFFFE},     {"cur", "-40000", 25536},   {"i8", "-1", 0xFF},      {"i32", "-3", 0xFFFFFFF4},
    };
    for (const Case& c : cases) {
        Text(c.signal, c.text);
        // Only the low bytes of value count for a narrow signal, so the others are masked off. The
        // chain of comparisons needs the DATATYPE constants in order of width, 8 bit types first.
        uint32_t width = Sig(c.signal).dataType <= DATATYPE_INT8 ? 0xFF
                         : Sig(c.signal).dataType <= DATATYPE_INT16 ? 0xFFFF
                                                                    : 0xFFFFFFFF;
        EXPECT_EQ(c.raw, Sig(c.signal).value & width) << c.signal << " " << c.text;
    }
    time_t before = time(nullptr);
    // The format of clock makes the call store the current time whatever the text says, hence
    // bounds taken before and after it instead of a fixed value.
    Text("clock", "ignored");
    EXPECT_GE(Sig("clock").value, (uint32_t)before);
    EXPECT_LE(Sig("clock").value, (uint32_t)time(nullptr));
}

TEST_F(Access, TextWithFactorZeroIsRefused)
{
    Text("zero", "5");
    EXPECT_EQ(9u, Sig("zero").value) << "no raw value gives a physical 5: the old one stays";
}

TEST_F(Access, TextIntoBytes)
{
    struct Case {
        const char* signal;
        const char* text;
        const char* bytes;
    };
    // Numbers for PCHAR are read as hex with or without 0x and cut to a byte, so 100 gives 00; a
    // fifth number finds no room. A comma ends the list. The order matters: the second case runs
    // over the 01 02 03 of the first and so shows that old bytes are cleared.
    const Case cases[] = {
        {"p4", "1 2 3", "01 02 03 00"}, {"p4", "12,34", "12 00 00 00"}, {"p4", "0x1F 0xff 100 7 8", "1F FF 00 07"},
        {"s4", "AB", "41 42 00 00"},    {"s4", "ABCDEF", "41 42 43 44"},
    };
    for (const Case& c : cases) {
        Text(c.signal, c.text);
        EXPECT_EQ(c.bytes, Hex(e.m.dataArea + Sig(c.signal).value, 4)) << c.signal << " " << c.text;
    }
}

TEST_F(Access, TextSetsEverySignalOfThatName)
{
    Text("dup", "7");
    int first = e.m.FindSignal("dup");
    EXPECT_EQ(7u, e.m.signals[first].value);
    // The two dup lines are neighbours in the configuration, so the second record is at first + 1.
    EXPECT_EQ(7u, e.m.signals[first + 1].value);
}

TEST_F(Access, ChannelSendEnableTypesCopyAndCompare)
{
    theCommonFunc.SetChannelSendEnable(&e.m, "Copy", 1);
    EXPECT_EQ(1, e.m.channels[1].sendEnable);
    EXPECT_EQ(0, e.m.channels[2].sendEnable) << "only the first channel of that name";
    theCommonFunc.SetChannelSendEnable(&e.m, "Nowhere", 1);

    EXPECT_EQ((uint32_t)DATATYPE_INT16, theCommonFunc.GetSignalType(&e.m, "Pack", "cur"));
    EXPECT_EQ((uint32_t)DATATYPE_UINT8, theCommonFunc.GetSignalType(&e.m, "Copy", "c2")) << "second channel of the name";
    // c2 is not in Pack; 8 is the answer for a signal that the channel does not have.
    EXPECT_EQ(8u, theCommonFunc.GetSignalType(&e.m, "Pack", "c2"));

    Sig("cur").value = 0x8001;
    Sig("u8x2").value = 0x33;
    // The channel named first receives. temp, cur and u8x2 go raw into c_temp, c_cur and c_u8,
    // without regard to names or factors.
    theCommonFunc.CopyChannelSignals(&e.m, "Copy", "Pack");
    EXPECT_EQ(100u, Sig("c_temp").value);
    EXPECT_EQ(0x8001u, Sig("c_cur").value);
    EXPECT_EQ(0x33u, Sig("c_u8").value) << "position by position";
    Sig("c_temp").value = 5;
    theCommonFunc.CopyChannelSignals(&e.m, "Copy", "Absent");
    EXPECT_EQ(5u, Sig("c_temp").value);

    EXPECT_TRUE(theCommonFunc.CompareSignals(&e.m, "cur", "c_cur"));
    EXPECT_FALSE(theCommonFunc.CompareSignals(&e.m, "temp", "c_temp"));
    EXPECT_FALSE(theCommonFunc.CompareSignals(&e.m, "temp", "absent"));
    // The time format of when makes differences below 10 count as equal in both directions: 1009
    // and 991 match 1000, while 1010 and 990 do not. whenB needs no such format itself.
    EXPECT_TRUE(theCommonFunc.CompareSignals(&e.m, "when", "whenB")) << "times 9 s apart";
    Sig("whenB").value = 1010;
    EXPECT_FALSE(theCommonFunc.CompareSignals(&e.m, "when", "whenB"));
    Sig("whenB").value = 990;
    EXPECT_FALSE(theCommonFunc.CompareSignals(&e.m, "when", "whenB"));
    Sig("whenB").value = 991;
    EXPECT_TRUE(theCommonFunc.CompareSignals(&e.m, "when", "whenB"));
}

TEST_F(Access, CompareTextSignals)
{
    Engine t(ChannelLine("T", "00000100", 1, "00000000", "RECV", 0, "G") +
             SignalLine("sa", "STR", "", 32, "\"AB\"") + SignalLine("sb", "STR", "", 32) +
             SignalLine("pa", "PCHAR", "", 16, "\"01 02\"") + SignalLine("pb", "PCHAR", "", 16, "\"01 02\"") +
             "@end\r\n");
    uint8_t* sb = t.m.dataArea + t.m.signals[t.m.FindSignal("sb")].value;
    // Written byte by byte, because a NUL inside the text would end the C string that
    // SetSignalFromText takes.
    sb[0] = 'A';
    sb[1] = 0;
    sb[2] = 'B';
    EXPECT_TRUE(theCommonFunc.CompareSignals(&t.m, "sa", "sb")) << "NUL bytes are skipped";
    EXPECT_TRUE(theCommonFunc.CompareSignals(&t.m, "pa", "pb"));
    theCommonFunc.SetSignalFromText(&t.m, "pb", "01 03");
    EXPECT_FALSE(theCommonFunc.CompareSignals(&t.m, "pa", "pb"));
}

TEST_F(Access, NameIndexFindsTheFirstInTableOrder)
{
    // A plain scan gives the expected position without help from the index under test.
    int first = -1;
    for (uint32_t i = 0; i < e.m.signalCount && first < 0; ++i)
        if (std::string(e.m.signals[i].name) == "dup")
            first = (int)i;
    EXPECT_EQ(first, e.m.FindSignal("dup"));
    EXPECT_EQ(1, e.m.FindChannel("Copy"));
    EXPECT_EQ(-1, e.m.FindSignal("du"));
    EXPECT_EQ(-1, e.m.FindSignal(""));
    EXPECT_EQ(-1, e.m.FindSignal(nullptr));
    // A record renamed after the index was built is not returned under its old name.
    int i = e.m.FindSignal("temp");
    strcpy(e.m.signals[i].name, "renamed");
    EXPECT_EQ(-1, e.m.FindSignal("temp"));
    // Renaming does not move the record, so after the rebuild the new name leads to the same
    // position.
    e.m.RebuildNameIndex();
    EXPECT_EQ(i, e.m.FindSignal("renamed"));
}

}  // namespace
