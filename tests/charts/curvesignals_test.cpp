// Where the curves take their samples: the last numeric signal of the curve's name in the channel table,
// its physical value by type and sign, times the curve's factor; text signals never, a missing name 0.
#include <gtest/gtest.h>

#include <string>

#include "pelloran/pages/chartcurveconfig.h"
#include "pelloran/pages/curvesignals.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

std::string Table()
{
    return ChannelLine("Pack", "00000100", 1, "00000000", "RECV", 0, "G") +
           SignalLine("a", "INT16", "", 16, "0xFFF0", "0.5", "1") + SignalLine("dup", "UINT8", "", 8, "1") +
           SignalLine("t", "STR", "", 32) + SignalLine("i8", "INT8", "", 8, "0x80") +
           SignalLine("u32", "UINT32", "", 32, "0xFFFFFFFF") + SignalLine("i32", "INT32", "", 32, "0x80000000", "0.25") +
           SignalLine("dup", "UINT8", "", 8, "2") + SignalLine("p", "PCHAR", "", 16) + "@end\r\n";
}

TEST(CurveSignals, EachCurveTakesTheLastNumericSignalOfItsNameTimesItsFactor)
{
    Engine e(Table());
    const std::string curves = "@曲线,a,A,1,,\n@曲线,dup,D,10,,\n@曲线,t,T,1,,\n@曲线,i8,I,1,,\n@曲线,u32,U,1,,\n"
                               "@曲线,i32,J,2,,\n@曲线,nothing,N,5,,\n@曲线,p,P,1,,\n";
    CChartCurveConfig config;
    config.LoadText(curves.data(), curves.size());
    ASSERT_EQ(8, config.Count());
    CCurveSignals signals;
    signals.Resolve(&e.m, config);
    ASSERT_EQ(8, signals.Count());
    double values[10];
    signals.Read(values);
    const double expected[8] = {-7.0, 20.0, 0.0, -128.0, 4294967295.0, -2147483648.0 * 0.25 * 2, 0.0, 0.0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(expected[i], values[i]) << config.Curve(i).signalName;
        EXPECT_EQ(expected[i], CCurveSignals::CurveValue(&e.m, config.Curve(i).signalName, config.Curve(i).scale));
    }
    EXPECT_EQ(e.SigIndex("a"), signals.SignalIndex(0));
    EXPECT_GT(signals.SignalIndex(1), e.SigIndex("dup")) << "the later of the two";
    EXPECT_EQ(-1, signals.SignalIndex(2));
    EXPECT_EQ(-1, signals.SignalIndex(6));

    // The table's values of the moment, read anew at every tick.
    e.m.signals[e.SigIndex("a")].value = 4;  // raw 4: 4 x 0.5 + 1
    signals.Read(values);
    EXPECT_EQ(3.0, values[0]);
}

TEST(CurveSignals, WithoutATableEveryCurveIsZero)
{
    const std::string curves = "@曲线,a,A,3,,\n";
    CChartCurveConfig config;
    config.LoadText(curves.data(), curves.size());
    CCurveSignals signals;
    signals.Resolve(nullptr, config);
    double value = 99;
    signals.Read(&value);
    EXPECT_EQ(0.0, value);
    EXPECT_EQ(0.0, CCurveSignals::CurveValue(nullptr, "a", 3));
}

}  // namespace
