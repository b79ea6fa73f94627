// The EPARA parameter send of layouts 2 and 4: the copy of the reported values, the written parameters
// and command, the check counter, both ends, the comparison by type and the parameter box texts.
#include <gtest/gtest.h>

#include <cstring>

#include "pelloran/customer/eparasend.h"
#include "tests/balancepages/balancetestutil.h"

namespace {

using balancetest::Chan;
using balancetest::Sig;

// The three channels of one module; the control and status frames hold a leading UINT8, the 14
// parameters (UINT32) and a time.
std::vector<Chan> ModuleChannels(const std::string& prefix, const std::string& address, bool withStatus = true)
{
    // Both frames list their signals in the same order: the mode at index 0, parameter p at p + 1
    // and the time last. The bad-box test relies on this when it retypes signals[3] of the control
    // frame to reach parameter 2.
    Chan control{"EPARA参数控制_" + address, {{prefix + "_C_Mode", "UINT8", 8}}, "SEND"};
    Chan status{"EPARA参数状态_" + address, {{prefix + "_S_Mode", "UINT8", 8}}};
    for (int p = 0; p < kEparaParameters; ++p) {
        control.signals.push_back({prefix + "_C_" + CEparaSend::Suffix(p), "UINT32", 32});
        status.signals.push_back({prefix + "_S_" + CEparaSend::Suffix(p), "UINT32", 32});
    }
    control.signals.push_back({prefix + "_C_Time", "UINT32", 32, "H:M:S-Y/M/D"});
    status.signals.push_back({prefix + "_S_Time", "UINT32", 32});
    Chan command{"下发控制使能开关_" + address, {{prefix + "_C_强制IO&Boot", "UINT8", 8}, {prefix + "_C_EPARA参数", "UINT8", 8}}, "SEND"};
    std::vector<Chan> all = {control};
    if (withStatus)
        all.push_back(status);
    all.push_back(command);
    return all;
}

// The values are distinct and non-zero, so a swapped or unwritten parameter shows up against the
// initial zeros. The last one is -5 as a 32-bit pattern and needs the full signal width.
uint32_t kValues[kEparaParameters] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 0xFFFFFFFB};

// Plays the module's answer in the status parameters. The mode and the time are left alone, so a
// test that needs a full match must see to those two itself.
void Report(CChannelManager& m, const std::string& prefix, const uint32_t* values)
{
    for (int p = 0; p < kEparaParameters; ++p)
        balancetest::Set(m, prefix + "_S_" + CEparaSend::Suffix(p), values[p]);
}

TEST(EparaSend, StartCopiesTheReportWritesTheParametersAndCommands)
{
    enginetest::Engine e(balancetest::Config(ModuleChannels("M13", "8C")));
    balancetest::ClearSendEnables(e.m);
    balancetest::Set(e.m, "M13_S_Mode", 7);
    balancetest::Set(e.m, "M13_S_Time", 123456);
    // This differs from the typed value 10 for the same parameter. If Start wrote the typed values
    // first and copied the report afterwards, M13_C_2223 would end as 999 and the loop below would
    // fail at p = 0.
    balancetest::Set(e.m, "M13_S_2223", 999);
    CEparaSend send(CEparaSend::kLayout2);
    send.Start(&e.m, 0x8C, "M13", kValues);
    EXPECT_TRUE(send.Pending());
    EXPECT_EQ(7u, balancetest::Get(e.m, "M13_C_Mode"));        // copied from the report
    EXPECT_EQ(123456u, balancetest::Get(e.m, "M13_C_Time"));
    for (int p = 0; p < kEparaParameters; ++p)                 // the typed values over the copy
        EXPECT_EQ(kValues[p], balancetest::Get(e.m, std::string("M13_C_") + CEparaSend::Suffix(p))) << p;
    EXPECT_EQ(0x38u, balancetest::Get(e.m, "M13_C_EPARA参数"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "EPARA参数控制_8C"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "EPARA参数状态_8C"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "下发控制使能开关_8C"));
}

TEST(EparaSend, AReportAtTheThirdCheckEndsTheSendConfirmed)
{
    for (CEparaSend::Layout layout : {CEparaSend::kLayout2, CEparaSend::kLayout4}) {
        // The layouts name one module differently. Layout 2 uses its number, counted from 1 at
        // address 0x80, so 0x8C - 0x80 + 1 = 13; layout 4 uses the address itself.
        const std::string prefix = layout == CEparaSend::kLayout2 ? "M13" : "M8C";
        enginetest::Engine e(balancetest::Config(ModuleChannels(prefix, "8C")));
        balancetest::ClearSendEnables(e.m);
        CEparaSend send(layout);
        send.Start(&e.m, 0x8C, prefix, kValues);
        EXPECT_EQ(CEparaSend::kWaiting, send.Check(&e.m));
        EXPECT_EQ(CEparaSend::kWaiting, send.Check(&e.m));
        Report(e.m, prefix, kValues);
        balancetest::Set(e.m, prefix + "_S_Time", 5);  // the time reads 5 later: still within 10
        balancetest::Set(e.m, prefix + "_C_Time", 0);
        EXPECT_EQ(CEparaSend::kConfirmed, send.Check(&e.m));
        EXPECT_FALSE(send.Pending());
        EXPECT_EQ(0, send.Checks());
        // The command byte is cleared in both layouts. This matters for layout 4, whose command
        // frame stays enabled but now holds 0 instead of the command.
        EXPECT_EQ(0u, balancetest::Get(e.m, prefix + "_C_EPARA参数"));
        EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_8C"));
        EXPECT_EQ(1, balancetest::SendEnable(e.m, "EPARA参数状态_8C"));  // the status channel stays on
        // Layout 2 switches the command frame off; layout 4 leaves it on.
        EXPECT_EQ(layout == CEparaSend::kLayout2 ? 0 : 1, balancetest::SendEnable(e.m, "下发控制使能开关_8C"));
    }
}

TEST(EparaSend, NoReportEndsTheSendAtTheEleventhCheckUnconfirmed)
{
    // There are two ways to get no confirmation: a status frame whose mode and time agree while
    // its parameters stay 0, and no status channel at all. The first shows that a partial match
    // does not count, the second that having nothing to compare is not taken for a match.
    for (bool withStatus : {true, false}) {
        enginetest::Engine e(balancetest::Config(ModuleChannels("M13", "8C", withStatus)));
        balancetest::ClearSendEnables(e.m);
        CEparaSend send(CEparaSend::kLayout2);
        send.Start(&e.m, 0x8C, "M13", kValues);
        for (int i = 1; i <= 10; ++i)
            ASSERT_EQ(CEparaSend::kWaiting, send.Check(&e.m)) << i;
        EXPECT_EQ(10, send.Checks());
        EXPECT_EQ(CEparaSend::kUnconfirmed, send.Check(&e.m));
        EXPECT_FALSE(send.Pending());
        EXPECT_EQ(0u, balancetest::Get(e.m, "M13_C_EPARA参数"));
        EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_8C"));
        // A new send counts afresh.
        send.Start(&e.m, 0x8C, "M13", kValues);
        EXPECT_EQ(0, send.Checks());
        EXPECT_EQ(CEparaSend::kWaiting, send.Check(&e.m));
        EXPECT_EQ(1, send.Checks());
    }
}

TEST(EparaSend, TheSendKeepsItsModuleAndStopEndsIt)
{
    std::vector<Chan> channels = ModuleChannels("M13", "8C");
    for (const Chan& c : ModuleChannels("M14", "8D"))
        channels.push_back(c);
    enginetest::Engine e(balancetest::Config(channels));
    balancetest::ClearSendEnables(e.m);
    CEparaSend send(CEparaSend::kLayout2);
    send.Start(&e.m, 0x8C, "M13", kValues);
    // Switched on by hand as a witness: the send was started for 0x8C, so a Stop that worked on
    // every EPARA control channel instead of the stored address would turn this one off.
    balancetest::SetSendEnable(e.m, "EPARA参数控制_8D", 1);
    send.Stop(&e.m);
    EXPECT_FALSE(send.Pending());
    EXPECT_EQ(0x8Cu, send.Address());
    EXPECT_EQ(0, balancetest::SendEnable(e.m, "EPARA参数控制_8C"));
    EXPECT_EQ(0u, balancetest::Get(e.m, "M13_C_EPARA参数"));
    EXPECT_EQ(1, balancetest::SendEnable(e.m, "EPARA参数控制_8D"));  // another module is not touched
    send.Stop(&e.m);  // nothing pending: nothing happens
}

TEST(EparaSend, ComparisonByTypeWithinBothSignals)
{
    // C plays the control channel and S the status channel, with the same names in both. Some
    // pairs differ in width on purpose, such as b with 8 against 16 bits, and the time format
    // stands in C alone.
    enginetest::Engine e(balancetest::Config({
        {"C", {{"t", "UINT32", 32, "H:M:S-Y/M/D"}, {"t2", "UINT32", 32, "h:m:s-y/m/d"}, {"u", "UINT32", 32},
               {"b", "UINT8", 8}, {"w", "INT16", 16}, {"i", "INT32", 32}, {"s", "STR", 32}, {"p", "PCHAR", 32},
               {"short", "PCHAR", 16}, {"s4", "STR", 32}}},
        {"S", {{"t", "UINT32", 32}, {"t2", "UINT32", 32}, {"u", "UINT32", 32}, {"b", "UINT16", 16},
               {"w", "INT16", 16}, {"i", "INT32", 32}, {"s", "STR", 48}, {"p", "PCHAR", 32},
               {"short", "PCHAR", 32}, {"s4", "STR", 32}}},
    }));
    balancetest::ClearSendEnables(e.m);
    // Pairs two signals of one name: c is the record FindSignal returns, which has to be the one
    // in C, and s is the last record after it. A name passed here must occur in both channels, or
    // s stays -1 and is no valid index.
    auto match = [&](const char* name, CEparaSend::Layout layout = CEparaSend::kLayout2) {
        const int c = e.m.FindSignal(name);
        int s = -1;
        for (uint32_t i = c + 1; i < e.m.signalCount; ++i)
            if (strcmp(e.m.signals[i].name, name) == 0)
                s = (int)i;
        return CEparaSend::Matches(&e.m, e.m.signals[c], e.m.signals[s], layout);
    };
    // Time pairs match while they differ by less than 10 in either direction: 1000 and 1009 agree,
    // 1000 and 1010 do not. The pair 0xFFFFFFFF and 9 fails even if the first is read as -1,
    // because the distance is then exactly 10. Without a time format, as in u, a difference of 1
    // is already a mismatch.
    struct Case {
        const char* name;
        uint32_t control, status;
        bool matches;
    } const cases[] = {
        {"t", 1000, 1009, true},   {"t", 1009, 1000, true}, {"t", 1000, 1010, false}, {"t", 1010, 1000, false},
        {"t2", 0, 9, true},        {"t2", 0xFFFFFFFF, 9, false},
        {"u", 1000, 1001, false},  {"u", 5, 5, true},
        {"b", 0x12, 0x1112, true},  // the low byte
        {"w", 0xFFFF, 0xFFFF, true},
        {"i", 0x80000000, 0x80000000, true}, {"i", 1, 2, false},
    };
    for (const Case& c : cases) {
        balancetest::Set(e.m, c.name, c.control, 0);
        balancetest::Set(e.m, c.name, c.status, 1);
        EXPECT_EQ(c.matches, match(c.name)) << c.name << " " << c.control << " " << c.status;
    }
    // STR: texts end at a zero byte (layout 2); the status signal's length counts.
    balancetest::SetText(e.m, "s", std::string("AB\0X", 4), 0);
    // The explicit lengths keep the bytes behind the first zero, which a plain literal would lose.
    // Both sides read as AB, so neither the X in the control signal nor the two extra status bytes
    // matter.
    balancetest::SetText(e.m, "s", std::string("AB\0\0\0\0", 6), 1);
    EXPECT_TRUE(match("s"));
    balancetest::SetText(e.m, "s", "ABCD", 0);
    balancetest::SetText(e.m, "s", std::string("ABCDE\0", 6), 1);
    EXPECT_FALSE(match("s"));  // the status text is longer than the control signal can hold
    // Layout 4 compares every byte of equally long texts.
    balancetest::SetText(e.m, "s4", std::string("AB\0X", 4), 0);
    // The texts differ only behind the zero byte, in X against Y, so the layouts disagree: layout
    // 2 has stopped after AB, layout 4 goes on to the fourth byte.
    balancetest::SetText(e.m, "s4", std::string("AB\0Y", 4), 1);
    EXPECT_TRUE(match("s4", CEparaSend::kLayout2));
    EXPECT_FALSE(match("s4", CEparaSend::kLayout4));
    // PCHAR: all bytes.
    balancetest::SetText(e.m, "p", std::string("\x01\x00\x02\x03", 4), 0);
    balancetest::SetText(e.m, "p", std::string("\x01\x00\x02\x03", 4), 1);
    EXPECT_TRUE(match("p"));
    balancetest::SetText(e.m, "p", std::string("\x01\x00\x02\x04", 4), 1);
    EXPECT_FALSE(match("p"));
    // A control byte array shorter than its partner never matches (its bytes end first).
    balancetest::SetText(e.m, "short", std::string("\x01\x02", 2), 0);
    balancetest::SetText(e.m, "short", std::string("\x01\x02\x00\x00", 4), 1);
    EXPECT_FALSE(match("short"));
}

TEST(EparaSend, AShorterStatusChannelNeverMatchesFully)
{
    enginetest::Engine e(balancetest::Config({
        {"EPARA参数控制_80", {{"a"}, {"b"}, {"c"}}, "SEND"},
        {"EPARA参数状态_80", {{"a"}, {"b"}}},
    }));
    balancetest::ClearSendEnables(e.m);
    int positions = 0;
    // The untouched signals read 0, so a and b match while c has no partner: 2 matches for 3
    // positions. The number of positions comes from the first channel given, as the swapped call
    // shows with 2.
    EXPECT_EQ(2, CEparaSend::CountMatches(&e.m, 0, 1, CEparaSend::kLayout2, &positions));
    EXPECT_EQ(3, positions);
    EXPECT_EQ(2, CEparaSend::CountMatches(&e.m, 1, 0, CEparaSend::kLayout2, &positions));  // 2 against 3
    EXPECT_EQ(2, positions);
    CEparaSend send(CEparaSend::kLayout4);
    // Start goes ahead although the parameter and command signals are absent here. With 2 matches
    // for 3 positions the send is not confirmed, and layout 4 gives up at the eleventh check just
    // as layout 2 does.
    send.Start(&e.m, 0x80, "M80", kValues);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(CEparaSend::kWaiting, send.Check(&e.m));
    EXPECT_EQ(CEparaSend::kUnconfirmed, send.Check(&e.m));
}

TEST(EparaSend, ParameterTextsMustBeWholeNumbersOfTheSignalType)
{
    // The expected value is a 32-bit pattern with negative numbers sign-extended, so -128 as INT8
    // becomes 0xFFFFFF80. Spaces around a number are accepted, inside it they are not. UINT32
    // takes -2147483648 to 4294967295, while UINT16 refuses -1. For a refused text the value
    // column is not compared.
    struct Case {
        const char* text;
        uint32_t type;
        bool valid;
        uint32_t value;
    } const cases[] = {
        {"12", DATATYPE_UINT16, true, 12},
        {" -5 ", DATATYPE_INT32, true, 0xFFFFFFFB},
        {"+7", DATATYPE_UINT8, true, 7},
        {"12abc", DATATYPE_UINT32, false, 0},
        {"", DATATYPE_UINT16, false, 0},
        {"   ", DATATYPE_UINT16, false, 0},
        {"-", DATATYPE_UINT16, false, 0},
        {"70000", DATATYPE_UINT16, false, 0},
        {"65535", DATATYPE_UINT16, true, 65535},
        {"-1", DATATYPE_UINT16, false, 0},
        {"-128", DATATYPE_INT8, true, 0xFFFFFF80},
        {"-129", DATATYPE_INT8, false, 0},
        {"127", DATATYPE_INT8, true, 127},
        {"255", DATATYPE_UINT8, true, 255},
        {"256", DATATYPE_UINT8, false, 0},
        {"-32768", DATATYPE_INT16, true, 0xFFFF8000},
        {"32768", DATATYPE_INT16, false, 0},
        {"4294967295", DATATYPE_UINT32, true, 0xFFFFFFFF},
        {"-1", DATATYPE_UINT32, true, 0xFFFFFFFF},  // the form the box shows above 2147483647
        {"-2147483648", DATATYPE_UINT32, true, 0x80000000},
        {"-2147483649", DATATYPE_UINT32, false, 0},
        {"4294967296", DATATYPE_UINT32, false, 0},
        {"2147483648", DATATYPE_INT32, false, 0},
        {"99999999999999999999999", DATATYPE_UINT32, false, 0},
        {"1 2", DATATYPE_UINT32, false, 0},
        {"100", DATATYPE_NONE, true, 100},  // no such signal: any 32-bit value
    };
    for (const Case& c : cases) {
        uint32_t value = 0;
        EXPECT_EQ(c.valid, CEparaSend::ParseValue(c.text, c.type, &value)) << "'" << c.text << "' " << c.type;
        if (c.valid) {
            EXPECT_EQ(c.value, value) << c.text;
        }
    }
}

TEST(EparaSend, ABadBoxRefusesTheWholeSendWithItsLabelAndText)
{
    std::vector<Chan> channels = ModuleChannels("M13", "8C");
    // Index 3 is parameter 2, because the mode comes first. Narrowing this one signal makes 70000
    // too large for box 2, though it would fit the UINT32 of its neighbours.
    channels[0].signals[3].type = "UINT16";  // M13_C_2425
    channels[0].signals[3].bits = 16;
    enginetest::Engine e(balancetest::Config(channels));
    balancetest::ClearSendEnables(e.m);
    std::string texts[kEparaParameters];
    for (int p = 0; p < kEparaParameters; ++p)
        texts[p] = std::to_string(p);
    uint32_t values[kEparaParameters] = {};
    std::string message;
    EXPECT_TRUE(CEparaSend::ParseBoxes(&e.m, 0x8C, "M13", texts, values, &message));
    EXPECT_EQ(13u, values[13]);
    struct Case {
        int box;
        const char* text;
        const char* message;
    } const cases[] = {
        {2, "70000", "参数S_2425的值“70000”无效，参数未下发！"},
        {0, "12abc", "参数S_2223的值“12abc”无效，参数未下发！"},
        {13, "", "参数S_35365的值“”无效，参数未下发！"},
    };
    for (const Case& c : cases) {
        std::string bad[kEparaParameters];
        for (int p = 0; p < kEparaParameters; ++p)
            bad[p] = p == c.box ? c.text : "1";
        uint32_t untouched[kEparaParameters] = {};
        EXPECT_FALSE(CEparaSend::ParseBoxes(&e.m, 0x8C, "M13", bad, untouched, &message));
        EXPECT_EQ(c.message, message);
        // When box 2 or 13 is the bad one, box 0 holds a valid 1. Storing values box by box would
        // leave that 1 here, so the texts have to be checked before the first value is stored.
        EXPECT_EQ(0u, untouched[0]);  // nothing converted
    }
}

}  // namespace
