// Customer layout 6: the dial, bar and caption arithmetic of the overview page and the texts of its tab
// pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "pelloran/customer/layout6dashboard.h"
#include "pelloran/customer/layout6tabvalues.h"
#include "tests/customer/customertestutil.h"

namespace {

using customertest::SignalSpec;

// The cases fit v / 5000 in whole numbers: 4999 gives 0, 5000 gives 1 and 899999 gives 179. At
// 900000 the quotient would be 180, and from there on the call returns false and leaves the angle
// as it was.
TEST(Layout6Dashboard, VoltagePointerTurnsUpTo179DegreesAndStaysFrom900V)
{
    struct Case {
        uint32_t v;
        bool moves;
        int angle;
    } const cases[] = {{0, true, 0}, {4999, true, 0}, {5000, true, 1}, {450000, true, 90}, {899999, true, 179},
                       {900000, false, 0}, {0xFFFFFFFF, false, 0}};
    for (const Case& c : cases) {
        // -1 is no possible angle, so finding it again after a refused value shows that the output
        // was not written. A caller needs that to leave the pointer where it stood.
        int angle = -1;
        EXPECT_EQ(c.moves, Layout6Dashboard::VoltageAngle(c.v, angle)) << c.v;
        if (c.moves)
            EXPECT_EQ(c.angle, angle) << c.v;
        else
            EXPECT_EQ(-1, angle) << c.v;
    }
}

// The cases fit (i + 300000) * 180 / 600000 with the fraction dropped. Moving the range to start
// at zero before the division is what makes -1 give 89 (299999 * 180 / 600000 = 89.99); scaling
// first and adding 90 afterwards would cut toward zero and give 90.
TEST(Layout6Dashboard, CurrentPointerSpansMinusToPlus300AWith90AtZero)
{
    // The ends of int32_t are here because negating INT32_MIN or adding 300000 to INT32_MAX
    // overflows a signed 32-bit number, so the range has to be tested before such arithmetic.
    struct Case {
        int32_t i;
        bool moves;
        int angle;
    } const cases[] = {{-300000, true, 0}, {0, true, 90}, {300000, true, 180}, {-1, true, 89}, {1, true, 90},
                       {300001, false, 0}, {-300001, false, 0}, {INT32_MIN, false, 0}, {INT32_MAX, false, 0}};
    for (const Case& c : cases) {
        int angle = -1;
        EXPECT_EQ(c.moves, Layout6Dashboard::CurrentAngle(c.i, angle)) << c.i;
        EXPECT_EQ(c.moves ? c.angle : -1, angle) << c.i;
    }
}

// The value counts tenths of a percent and the full bar is 210 wide, so the width is s * 210 /
// 1000 cut to a whole number: 555 gives 116.55 and so 116.
TEST(Layout6Dashboard, BatteryBarFollowsSocUpTo1000)
{
    struct Case {
        uint32_t s;
        bool moves;
        int width;
    } const cases[] = {{1000, true, 210}, {555, true, 116}, {0, true, 0}, {1001, false, 0}};
    for (const Case& c : cases) {
        int width = -1;
        EXPECT_EQ(c.moves, Layout6Dashboard::BarWidth(c.s, width)) << c.s;
        EXPECT_EQ(c.moves ? c.width : -1, width) << c.s;
    }
    // A value past the bar's range still has a text, so the caption can show 100.1% while the bar
    // keeps its width.
    EXPECT_EQ("SOC：100.1%", Layout6Dashboard::SocText(1001));
}

// Voltage and current come in thousandths and are shown with three decimals, 576123 as 576.123;
// SOC has one decimal, 555 as 55.5. The English captions keep the full-width colon.
TEST(Layout6Dashboard, CaptionTextsInBothLanguages)
{
    EXPECT_EQ("总电压：576.123V", Layout6Dashboard::VoltageText(576123, false));
    EXPECT_EQ("Voltage：0.000V", Layout6Dashboard::VoltageText(0, true));
    EXPECT_EQ("总电流：-12.345A", Layout6Dashboard::CurrentText(-12345, false));
    EXPECT_EQ("Current：300.000A", Layout6Dashboard::CurrentText(300000, true));
    EXPECT_EQ("SOC：55.5%", Layout6Dashboard::SocText(555));
    // Pins the byte encoding: the caption has to come out as these GBK bytes. The literal is split
    // before 1.000V because a hex escape takes in as many hex digits as follow, so \xBA would
    // swallow the 1.
    EXPECT_EQ("\xD7\xDC\xB5\xE7\xD1\xB9\xA3\xBA" "1.000V", Layout6Dashboard::VoltageText(1000, false));
}

#ifndef _WIN32
// Puts the process in UTC for the life of one object, so that local time conversions give the same
// text on any machine. The environment belongs to the whole process, so the destructor has to put
// it back or later tests would run in UTC too.
class UtcZone {
public:
    UtcZone()
    {
        const char* tz = getenv("TZ");
        // A missing TZ and an empty one are different settings, so this flag is kept beside the
        // text: the destructor removes the variable in the first case and restores it in the
        // second.
        m_had = tz != nullptr;
        // The pointer from getenv may become invalid once setenv changes the variable, so the text
        // is copied first.
        if (tz)
            m_old = tz;
        setenv("TZ", "UTC0", 1);
        // The C library keeps its own idea of the zone, and tzset makes it read the changed
        // variable; the destructor needs the same call after restoring it.
        tzset();
    }
    ~UtcZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// The top value needs the seconds taken as unsigned: 0xFFFFFFFF as a signed 32-bit number is -1,
// one second before 1970, instead of a moment in 2106.
TEST(Layout6Dashboard, ClockShowsEveryU32SecondAsADate)
{
    UtcZone utc;
    EXPECT_EQ("RTC：1970/01/01 00:00:00", Layout6Dashboard::ClockText(0));
    EXPECT_EQ("RTC：2106/02/07 06:28:15", Layout6Dashboard::ClockText(0xFFFFFFFFu));
    EXPECT_EQ("RTC：2018/10/20 11:25:33", Layout6Dashboard::ClockText(1540034733u));
}
#endif

// Runs in whatever zone the machine has, so the form is checked and not the date; west of UTC,
// second 0 falls in 1969. The values lie on both sides of 0x7FFFFFFF, after which a signed 32-bit
// time turns negative.
TEST(Layout6Dashboard, ClockTextIsAlwaysADateInTheLocalZone)
{
    for (uint32_t t : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        const std::string text = Layout6Dashboard::ClockText(t);
        // The length counts bytes: 3 for RTC, 2 for the full-width colon in GBK and 19 for date
        // and time.
        ASSERT_EQ(24u, text.size()) << text;  // "RTC：" and "YYYY/MM/DD hh:mm:ss"
        EXPECT_EQ("RTC：", text.substr(0, 5));
        EXPECT_NE("RTC：0000/00/00 00:00:00", text) << t;
    }
}

TEST(Layout6Dashboard, AnyAlarmWordSetRaisesTheAlarmEvenWhenTheirSumWraps)
{
    // Two rows have words whose 32-bit sum is 0: 0xFFFFFFFF + 1, and 0x80000000 twice. A test on
    // the sum would miss them.
    struct Case {
        uint32_t a1, a2, a3;
        bool alarmed;
    } const cases[] = {{0, 0, 0, false}, {0xFFFFFFFF, 1, 0, true}, {0, 0, 1, true}, {0, 0x80000000, 0x80000000, true},
                       {0x10, 0, 0, true}};
    for (const Case& c : cases) {
        Layout6Readings r;
        r.alarms[0] = c.a1;
        r.alarms[1] = c.a2;
        r.alarms[2] = c.a3;
        EXPECT_EQ(c.alarmed, Layout6Dashboard::Alarmed(r)) << c.a1 << " " << c.a2 << " " << c.a3;
    }
}

TEST(Layout6Dashboard, ReadingsComeFromTheirSignalsByGetterType)
{
    std::vector<SignalSpec> specs = {
        {"总压", "UINT32", 32}, {"电流值", "INT32", 32}, {"电池组SOX", "UINT16", 16}, {"AbsoluteTime", "UINT32", 32},
        {"电池报警1", "UINT32", 32}, {"电池报警2", "UINT32", 32}, {"电池报警3", "UINT16", 16},
    };
    enginetest::Engine e(customertest::ConfigOf(specs));
    customertest::SetRaw(e.m, "总压", 450000);
    // Raw values go in as unsigned bit patterns and come back by the signal's type, so this one is
    // read as a negative current because the signal is INT32.
    customertest::SetRaw(e.m, "电流值", (uint32_t)-150000);
    customertest::SetRaw(e.m, "电池组SOX", 555);
    customertest::SetRaw(e.m, "AbsoluteTime", 1540034733u);
    customertest::SetRaw(e.m, "电池报警1", 0xFFFFFFFF);
    customertest::SetRaw(e.m, "电池报警2", 1);
    Layout6Readings r;
    // Both reads fill the same record and the checks come after the second, which therefore has to
    // keep what the first one stored.
    Layout6Dashboard::ReadPower(&e.m, r);
    Layout6Dashboard::ReadStatus(&e.m, r);
    EXPECT_EQ(450000u, r.voltage);
    EXPECT_EQ(-150000, r.current);
    EXPECT_EQ(555u, r.soc);
    EXPECT_EQ(1540034733u, r.clock);
    EXPECT_TRUE(Layout6Dashboard::Alarmed(r));
    int angle = 0;
    // The current read from the engine goes straight into the angle: (-150000 + 300000) * 180 /
    // 600000 = 45.
    ASSERT_TRUE(Layout6Dashboard::CurrentAngle(r.current, angle));
    EXPECT_EQ(45, angle);
}

TEST(Layout6TabValues, StatisticsTextsInBothLanguages)
{
    std::vector<SignalSpec> specs = {
        {"最高电压单体", "UINT8", 8}, {"最高单体值", "UINT16", 16}, {"最低电压单体", "UINT8", 8},
        {"最低单体值", "UINT16", 16}, {"最高温度点", "UINT8", 8},   {"最高温度", "INT8", 8},
        {"最低温度点", "UINT8", 8},   {"最低温度", "INT8", 8},     {"S_继电器1", "UINT8", 8},
        {"S_继电器2", "UINT8", 8},    {"电池报警1", "UINT32", 32}, {"电池报警2", "UINT32", 32},
        {"电池报警3", "UINT32", 32},
    };
    enginetest::Engine e(customertest::ConfigOf(specs));
    customertest::SetRaw(e.m, "最高电压单体", 17);
    customertest::SetRaw(e.m, "最高单体值", 3300);
    customertest::SetRaw(e.m, "最低电压单体", 3);
    customertest::SetRaw(e.m, "最低单体值", 3310);  // above the highest: a negative difference
    customertest::SetRaw(e.m, "最高温度点", 5);
    // An 8-bit pattern: -2 is stored as 0xFE and comes back as -2 through INT8.
    customertest::SetRaw(e.m, "最高温度", (uint8_t)-2);
    customertest::SetRaw(e.m, "最低温度点", 9);
    customertest::SetRaw(e.m, "最低温度", (uint8_t)-20);
    customertest::SetRaw(e.m, "S_继电器1", 2);
    customertest::SetRaw(e.m, "电池报警1", 0x1F);
    customertest::SetRaw(e.m, "电池报警3", 0xABCDEF12);
    std::string zh[kLayout6StatFields], en[kLayout6StatFields];
    Layout6TabValues::StatisticsTexts(&e.m, false, zh);
    Layout6TabValues::StatisticsTexts(&e.m, true, en);
    // Indexes 4 and 9 are worked out, not read: 3300 - 3310 = -10 and -2 - (-20) = 18. A relay
    // value of 2 counts as closed and an unset relay as open. The last three are alarm words 3, 1
    // and 2 in that order, as eight upper-case hex digits with leading zeros.
    const char* const want[kLayout6StatFields] = {"17", "3300", "3", "3310", "-10", "5", "-2", "9", "-20", "18",
                                                  "闭合", "断开", "ABCDEF12", "0000001F", "00000000"};
    for (int i = 0; i < kLayout6StatFields; ++i)
        EXPECT_EQ(want[i], zh[i]) << i;
    EXPECT_EQ("Close", en[10]);
    EXPECT_EQ("Break", en[11]);
    EXPECT_EQ("0000001F", en[13]);
    EXPECT_STREQ("压差(mv)：", Layout6TabValues::StatisticsLabel(4, false));
    EXPECT_STREQ("SecondaryAlarm:", Layout6TabValues::StatisticsLabel(14, true));
}

// The names are for looking up signals, the labels for the screen. Index 47 is therefore signal
// 上报电压47 but label CellVoltage48; mixing the two would pair a label with its neighbour's value.
TEST(Layout6TabValues, CellAndPointNamesCountFromZeroWhileLabelsCountFromOne)
{
    EXPECT_EQ("上报电压0", Layout6TabValues::CellName(0));
    EXPECT_EQ("上报电压47", Layout6TabValues::CellName(47));
    EXPECT_EQ("单体电压1：", Layout6TabValues::CellLabel(0, false));
    EXPECT_EQ("CellVoltage48:", Layout6TabValues::CellLabel(47, true));
    EXPECT_EQ("上报温度23", Layout6TabValues::PointName(23));
    EXPECT_EQ("Temp1:", Layout6TabValues::PointLabel(0, true));
    EXPECT_EQ("温度点24：", Layout6TabValues::PointLabel(23, false));
    std::vector<SignalSpec> specs = {{"上报电压0", "UINT16", 16}, {"上报温度5", "INT8", 8}};
    enginetest::Engine e(customertest::ConfigOf(specs));
    customertest::SetRaw(e.m, "上报电压0", 3456);
    customertest::SetRaw(e.m, "上报温度5", (uint8_t)-20);
    EXPECT_EQ("3456", Layout6TabValues::CellText(&e.m, 0));
    EXPECT_EQ("-20", Layout6TabValues::PointText(&e.m, 5));
    // Cell 1 has no signal in this configuration, and its text is then 0, not empty.
    EXPECT_EQ("0", Layout6TabValues::CellText(&e.m, 1));
}

}  // namespace
