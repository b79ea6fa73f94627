// The value texts of the three page families (TAB pages, main and display pages, control pages), and
// the reading of typed texts back into raw values with the refusals.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "pelloran/pages/controlvaluetext.h"
#include "pelloran/pages/tabvaluetext.h"
#include "pelloran/pages/viewvaluetext.h"
#include "tests/pages/pagestest.h"

using namespace pagestest;
using enginetest::Engine;

namespace {

const uint32_t U8 = DATATYPE_UINT8, I8 = DATATYPE_INT8, U16 = DATATYPE_UINT16, I16 = DATATYPE_INT16,
               U32 = DATATYPE_UINT32, I32 = DATATYPE_INT32;

// raw is the bit pattern at the width of the type, so -5 as INT16 is written 0xFFFB. The expected
// number is raw * factor + offset: 65 * 1 - 40 shows as 25.
struct TextCase {
    uint32_t type;
    const char* format;
    double factor;
    double offset;
    uint32_t raw;
    const char* text;
};

// A new fixture, and with it a newly loaded engine, is made for each test, so values changed
// through Sig do not reach the next one.
class ValueText : public ::testing::Test {
protected:
    Engine e{Configuration()};
};

TEST_F(ValueText, TabPageTextsByTypeAndDisplayFormat)
{
    // HEX and BIN are padded to the width of the type: two digits a byte and one digit a bit.
    // Scaled numbers show six significant digits without trailing zeros, so 3650 * 0.001 is
    // "3.65". With factor 1 whole numbers are printed in full, as 4000000000 shows.
    const TextCase cases[] = {
        {U8, "HEX", 1, 0, 10, "0A"},
        {U8, "hex", 1, 0, 10, "0A"},
        {U8, "Hex", 1, 0, 10, "10"},  // another spelling is no keyword
        {U16, "HEX", 1, 5, 300, "012C"},  // HEX shows the raw value
        {U32, "HEX", 1, 0, 0xDEADBEEF, "DEADBEEF"},
        {U16, "BIN", 1, 0, 5, "0000000000000101"},
        {U8, "bin", 1, 0, 5, "00000101"},
        {I16, "HEX", 1, 0, 0xFFFB, "-5"},  // signed types have the numeric form only
        {I16, "", 1, 0, 0xFFFB, "-5"},
        {I16, "", 0.1, 0, 0xFFFB, "-0.5"},
        {U16, "V", 0.001, 0, 3650, "3.65"},
        {U32, "", 0.001, 0, 1234567, "1234.57"},
        {U32, "", 1, 0, 4000000000u, "4000000000"},
        {I32, "", 1, 0, 0xFFFFFFFF, "-1"},
        {U8, "C", 1, -40, 65, "25"},
        {U8, "C", 1, -40, 20, "-20"},  // a negative temperature keeps its sign
        {U16, "H:M:S-Y/M/D", 1, 0, 7, "7"},  // the time form is UINT32's only
    };
    for (const TextCase& c : cases) {
        SignalRecord s = Numeric(c.type, c.format, c.factor, c.offset, c.raw);
        EXPECT_EQ(c.text, CTabValueText::Text(e.m, s)) << c.type << " " << c.format << " " << c.raw;
    }
}

TEST_F(ValueText, TabPageConnectedTexts)
{
    // Unlike the plain tab text, BIN is not padded here, and the form of a scaled number depends
    // on the type: UINT8 gives "2.5", while UINT16 and INT8 give six decimals. 0xFB is -5 as INT8,
    // so half of it is -2.5.
    const TextCase cases[] = {
        {U16, "BIN", 1, 0, 5, "101"},
        {U8, "", 0.5, 0, 5, "2.5"},
        {U16, "", 0.5, 0, 5, "2.500000"},
        {I8, "", 0.5, 0, 0xFB, "-2.500000"},
        {U8, "HEX", 1, 0, 10, "0A"},
        {I16, "", 1, 0, 0xFFFE, "-2"},
    };
    for (const TextCase& c : cases) {
        SignalRecord s = Numeric(c.type, c.format, c.factor, c.offset, c.raw);
        EXPECT_EQ(c.text, CTabValueText::ConnectedText(e.m, s)) << c.type << " " << c.format << " " << c.raw;
    }
}

TEST_F(ValueText, MainPageTextsUseTheItemsFactor)
{
    // Here the factor is the item's.
    const TextCase cases[] = {
        {U8, "HEX", 1, 0, 10, "A"},
        {I8, "HEX", 1, 0, 10, "0A"},
        {I16, "HEX", 1, 0, 0xFFFE, "FFFFFFFE"},
        {I16, "", 1, 0, 0xFFFE, "-2"},
        {I16, "", 0.1, 0, 0xFFFE, "-0.200"},
        {U16, "V", 0.1, 0, 5761, "576.100"},
        {U16, "V", 0.001, 0, 3, " 0.003"},
        {U16, "HEX", 1, 0, 300, "012C"},
        {U16, "BIN", 1, 0, 5, "101"},
        {U32, "", 1, 0, 4000000000u, "4000000000"},
        {I32, "HEX", 1, 0, 0xFFFFFFFF, "FFFFFFFF"},
        {U8, "C", 1, -40, 20, "-20"},
    };
    for (const TextCase& c : cases) {
        // The signal itself gets factor 1.0 and the case's factor goes to Text as an argument. A
        // text made from the signal's own factor would show 5761 instead of 576.100.
        SignalRecord s = Numeric(c.type, c.format, 1.0, c.offset, c.raw);
        std::string text;
        ASSERT_TRUE(CViewValueText::Text(e.m, s, c.factor, &text));
        EXPECT_EQ(c.text, text) << c.type << " " << c.format << " " << c.raw;
    }
}

TEST_F(ValueText, ControlPageTexts)
{
    // These pages mix the other two styles: HEX is padded as on the tab page, BIN is not, and
    // scaled numbers have three decimals, so 3650 * 0.001 reads "3.650" and not "3.65".
    const TextCase cases[] = {
        {U16, "HEX", 1, 0, 300, "012C"},
        {U16, "BIN", 1, 0, 5, "101"},
        {U8, "HEX", 1, 0, 10, "0A"},
        {U8, "", 1, 0, 200, "200"},
        {I8, "", 1, 0, 0xFE, "-2"},
        {U16, "V", 0.001, 0, 3650, "3.650"},
        {I16, "", 0.1, 0, 0xFFFE, "-0.200"},
        {U32, "", 1, 0, 4000000000u, "4000000000"},
    };
    for (const TextCase& c : cases) {
        SignalRecord s = Numeric(c.type, c.format, c.factor, c.offset, c.raw);
        EXPECT_EQ(c.text, CControlValueText::Text(e.m, s)) << c.type << " " << c.format << " " << c.raw;
    }
}

TEST_F(ValueText, TimesShowTheLocalTimeOfTheSeconds)
{
    time_t zero = 0;
    // Copied at once, because localtime returns a pointer to shared storage that a later call may
    // overwrite. Building the expected text from local time keeps the test independent of the
    // zone: at UTC+8 second 0 reads 08:00:00-1970/01/01.
    struct tm t = *localtime(&zero);
    char expected[64];
    snprintf(expected, sizeof expected, "%02d:%02d:%02d-%04d/%02d/%02d", t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900,
             t.tm_mon + 1, t.tm_mday);
    for (const char* format : {"H:M:S-Y/M/D", "h:m:s-y/m/d"}) {
        SignalRecord s = Numeric(U32, format, 1, 0, 0);
        std::string view;
        ASSERT_TRUE(CViewValueText::Text(e.m, s, 1.0, &view));
        EXPECT_EQ(expected, CTabValueText::Text(e.m, s));
        EXPECT_EQ(expected, view);
        EXPECT_EQ(expected, CControlValueText::Text(e.m, s));
    }
}

TEST_F(ValueText, EnumeratedSignalsShowTheirTablesText)
{
    // A reference into the engine, so setting value below changes the record that the texts are
    // made from.
    SignalRecord& mode = Sig(e, "Mode");
    mode.value = 1;
    std::string view;
    EXPECT_EQ("On", CTabValueText::Text(e.m, mode));
    ASSERT_TRUE(CViewValueText::Text(e.m, mode, 1.0, &view));
    EXPECT_EQ("On", view);
    // The pages part ways on a code without an entry: the tab page shows an empty cell, the main
    // page falls back to the number.
    mode.value = 3;  // no entry
    EXPECT_EQ("", CTabValueText::Text(e.m, mode));
    ASSERT_TRUE(CViewValueText::Text(e.m, mode, 1.0, &view));
    EXPECT_EQ("3", view);
    // Codes compare at the signal's width: 255 is the UINT8 pattern FF.
    SignalRecord& level = Sig(e, "Level");
    level.value = 0xFF;
    EXPECT_EQ("Top", CTabValueText::Text(e.m, level));
    // A table name that no table has: the numeric forms.
    SignalRecord s = Numeric(U8, "", 1, 0, 7);
    // A name that matches no table is treated like no name at all, unlike a known table that
    // merely lacks the code.
    strcpy(s.typeName, "Nobody");
    EXPECT_EQ("7", CTabValueText::Text(e.m, s));
    ASSERT_TRUE(CViewValueText::Text(e.m, s, 1.0, &view));
    EXPECT_EQ("7", view);
}

TEST_F(ValueText, BytesOfStrAndPcharSignals)
{
    const SignalRecord& name = Sig(e, "Name");
    const SignalRecord& serial = Sig(e, "Serial");
    std::string view;
    EXPECT_EQ("ab", CTabValueText::Text(e.m, name));
    EXPECT_EQ("01 A0 FF ", CTabValueText::Text(e.m, serial));
    EXPECT_EQ("01 A0 FF ", CControlValueText::Text(e.m, serial));
    ASSERT_TRUE(CViewValueText::Text(e.m, name, 1.0, &view));
    EXPECT_EQ("ab", view);
    // A copy, so that the engine's own signal keeps its empty table name. With a table name on a
    // byte signal the main page reports false, meaning there is nothing to write, and the tab page
    // gives an empty text.
    SignalRecord named = name;
    strcpy(named.typeName, "State");
    EXPECT_FALSE(CViewValueText::Text(e.m, named, 1.0, &view)) << "not written";
    EXPECT_EQ("", CTabValueText::Text(e.m, named));
}

// raw is the pattern expected at the width of the type. For refused texts it is not looked at and
// is simply 0.
struct ParseCase {
    uint32_t type;
    const char* format;
    double factor;
    double offset;
    const char* text;
    bool accepted;
    uint32_t raw;
};

TEST_F(ValueText, TabCellsReadBackOrAreRefused)
{
    // Parsing undoes raw * factor + offset and rounds: -12.36 / 0.1 is -123.6, which becomes -124
    // or 0xFF84. With offset -40, "-20" gives raw 20, while "-41" would need -1 and is refused for
    // an unsigned type. Range is checked on the result, not on the typed text.
    const ParseCase cases[] = {
        {U16, "", 0.1, 0, "12.34", true, 123},
        {I16, "", 0.1, 0, "-12.36", true, 0xFF84},  // -124
        {U8, "HEX", 1, 0, "FF", true, 255},
        {U8, "HEX", 1, 0, "0xff", true, 255},
        {U8, "HEX", 1, 0, "1FF", false, 0},  // does not fit: refused, not cut
        {I8, "HEX", 1, 0, "FF", true, 0xFF},  // the pattern of -1
        {U16, "BIN", 1, 0, "101", true, 5},
        {U8, "BIN", 1, 0, "102", false, 0},
        {U8, "", 1, 0, "255", true, 255},
        {U8, "", 1, 0, "256", false, 0},
        {U8, "", 1, 0, "12.5", false, 0},  // the factor-1 column takes whole numbers
        {U8, "", 1, 0, "12abc", false, 0},
        {U8, "", 1, 0, "", false, 0},
        {U8, "C", 1, -40, "-20", true, 20},
        {U8, "C", 1, -40, "-41", false, 0},
        {I16, "", 1, 0, "-32768", true, 0x8000},
        {I16, "", 1, 0, "32768", false, 0},
        {U32, "", 0.001, 0, "1234.567", true, 1234567},
        {U32, "", 1, 0, "4294967295", true, 0xFFFFFFFF},
        {U32, "", 1, 0, "4294967296", false, 0},
        {U16, "", 0, 0, "5", false, 0},  // no raw value gives a value with factor 0
        {U32, "h:m:s-y/m/d", 1, 0, "00:00:00-0000/01/01", true, 0},
        {U32, "h:m:s-y/m/d", 1, 0, "25:00:00-2024/01/01", false, 0},
        {U32, "h:m:s-y/m/d", 1, 0, "12:00:00-2023/02/29", false, 0},
        {U32, "h:m:s-y/m/d", 1, 0, "12:00:00-2024/02/29 ", false, 0},  // 20 characters
        {U32, "h:m:s-y/m/d", 1, 0, "12:00:00-2024/0x/29", false, 0},
    };
    for (const ParseCase& c : cases) {
        SignalRecord s = Numeric(c.type, c.format, c.factor, c.offset, 0);
        signaltext::RawWrite w;
        bool ok = CTabValueText::Parse(s, c.text, &w);
        EXPECT_EQ(c.accepted, ok) << c.type << " " << c.format << " '" << c.text << "'";
        if (ok && c.accepted) {
            EXPECT_FALSE(w.bytes);
            // Only the bits of the signal's width are compared, because the upper bits of a
            // negative result are not part of the promise. The line before makes sure that a
            // number arrives in raw and not as bytes.
            EXPECT_EQ(c.raw, w.raw & signaltext::WidthMask(c.type)) << c.type << " '" << c.text << "'";
        }
    }
}

TEST_F(ValueText, TimeTextsReadAsTheLocalTimeTheyShow)
{
    SignalRecord s = Numeric(U32, "H:M:S-Y/M/D", 1, 0, 0);
    // Each value goes through Text and back through Parse, so the zone cancels out. An hour
    // repeated when clocks go back has one text for two values, so seconds added here should stay
    // clear of such hours.
    for (uint32_t seconds : {86400u * 365 * 30, 1700000000u, 2000000000u}) {
        s.value = seconds;
        signaltext::RawWrite w;
        ASSERT_TRUE(CTabValueText::Parse(s, CTabValueText::Text(e.m, s).c_str(), &w));
        EXPECT_EQ(seconds, w.raw);
    }
}

TEST_F(ValueText, ControlBoxesReadBackOrAreRefused)
{
    // "6553.6" with factor 0.1 needs raw 65536, one more than a UINT16 holds. "301" in a UINT8
    // would turn into 45 if it were cut, so it has to be refused instead.
    const ParseCase cases[] = {
        {U16, "", 0.1, 0, "12.300", true, 123},  // the fraction is kept and the result rounded
        {U16, "V", 0.001, 0, "3.650", true, 3650},
        {I16, "", 0.1, 0, "-0.200", true, 0xFFFE},
        {U8, "", 1, 0, "301", false, 0},  // not cut modulo 256
        {U8, "", 1, 0, "200", true, 200},
        {U16, "HEX", 1, 0, "012C", true, 300},
        {U8, "HEX", 1, 0, "1FF", false, 0},
        {U16, "BIN", 1, 0, "101", true, 5},
        {U16, "", 0.1, 0, "abc", false, 0},
        {U16, "", 0.1, 0, "6553.6", false, 0},
        {I8, "", 1, 0, "-128", true, 0x80},
    };
    for (const ParseCase& c : cases) {
        SignalRecord s = Numeric(c.type, c.format, c.factor, c.offset, 0);
        signaltext::RawWrite w;
        bool ok = CControlValueText::Parse(s, c.text, 1234, &w);
        EXPECT_EQ(c.accepted, ok) << c.type << " " << c.format << " '" << c.text << "'";
        if (ok && c.accepted) {
            EXPECT_EQ(c.raw, w.raw & signaltext::WidthMask(c.type)) << c.type << " '" << c.text << "'";
        }
    }
    // A time signal takes the clock when its text is a valid time.
    SignalRecord time = Numeric(U32, "h:m:s-y/m/d", 1, 0, 0);
    signaltext::RawWrite w;
    // The typed time is only checked for validity; what gets stored is the clock passed in, here
    // 1234. Passing the clock as an argument keeps the result the same on every run.
    ASSERT_TRUE(CControlValueText::Parse(time, "10:00:00-2024/05/01", 1234, &w));
    EXPECT_EQ(1234u, w.raw);
    EXPECT_FALSE(CControlValueText::Parse(time, "now", 1234, &w));
}

TEST_F(ValueText, TextAndByteSignalsTakeAnyText)
{
    const SignalRecord& name = Sig(e, "Name");
    const SignalRecord& serial = Sig(e, "Serial");
    signaltext::RawWrite w;
    ASSERT_TRUE(CTabValueText::Parse(name, "AB", &w));
    // "Name" holds four bytes: a shorter text is filled up with zeros and a longer one is cut at
    // four. Neither is refused, in contrast to numbers that do not fit.
    EXPECT_EQ((std::vector<uint8_t>{'A', 'B', 0, 0}), w.data);
    ASSERT_TRUE(CTabValueText::Parse(name, "ABCDEF", &w));
    EXPECT_EQ((std::vector<uint8_t>{'A', 'B', 'C', 'D'}), w.data);
    ASSERT_TRUE(CTabValueText::Parse(serial, "01 A0 FF ", &w));
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0xA0, 0xFF}), w.data);
    // A comma does not separate bytes the way a blank does: 12 is taken, 34 is not, and the rest
    // of the three bytes is zero.
    ASSERT_TRUE(CControlValueText::Parse(serial, "12,34", 0, &w));
    EXPECT_EQ((std::vector<uint8_t>{0x12, 0, 0}), w.data);
}

}  // namespace
