// "ChartConfig.txt": which lines are curves, how a line is cut into its four fields, the length rules, the
// right axis only with its closing separator, the default factor, the ten-curve limit, the line that ends
// the reading, and a file that does not open.
#include <gtest/gtest.h>

#include <string>

#include "pelloran/pages/chartcurveconfig.h"
#include "tests/charts/chartstest.h"

using chartstest::TempFolder;
using chartstest::WriteBytes;

namespace {

#define FW "\xA3\xAC"

struct LineCase {
    const char* line;
    const char* signal;
    const char* display;
    double scale;
    int right;
};

// Each line alone in a file.
const LineCase kLines[] = {
    {"@曲线,电压A,总电压,2,Y_RIGHT,\n", "电压A", "总电压", 2.0, 1},
    {"@曲线,电压A,总电压,2,Y_RIGHT\n", "电压A", "总电压", 2.0, 0},          // axis without its separator
    // Full-width commas (GBK A3 AC, also in the native build), alone and mixed with ASCII ones.
    {"@曲线" FW "电压A" FW "总电压" FW "0.5" FW "Y_LEFT" FW "\n", "电压A", "总电压", 0.5, 0},
    {"@曲线,电压A,总电压,1.5,Y_RIGHT" FW "\n", "电压A", "总电压", 1.5, 1},
    {"@曲线,电压A,总电压,\n", "电压A", "总电压", 1.0, 0},                    // no factor: 1
    {"@曲线,电压A,总电压,abc,Y_RIGHT,\n", "电压A", "总电压", 1.0, 1},        // no number: 1
    {"@曲线,电压A,总电压,-3e2,y_right,\n", "电压A", "总电压", -300.0, 0},    // the axis word is exact
    {"@曲线,电压A\n", "", "", 1.0, 0},                                       // name without its separator
    {"@曲线XYZ,A,B,3,Y_RIGHT,\n", "A", "B", 3.0, 1},                          // the word up to "," is skipped
    {"@曲线,,,,,\n", "", "", 1.0, 0},
    {"@曲线,A,B,4,Y_RIGHT ,\n", "A", "B", 4.0, 0},                            // a blank makes it another word
};

TEST(ChartConfig, EachLineIsCutIntoItsFields)
{
    TempFolder dir;
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        WriteBytes(dir.File("ChartConfig.txt"), c.line);
        CChartCurveConfig config;
        ASSERT_TRUE(config.Load(dir.File("ChartConfig.txt").c_str()));
        ASSERT_EQ(1, config.Count());
        EXPECT_STREQ(c.signal, config.Curve(0).signalName);
        EXPECT_STREQ(c.display, config.Curve(0).displayName);
        EXPECT_EQ(c.scale, config.Curve(0).scale);
        EXPECT_EQ(c.right, config.Curve(0).rightAxis);
    }
}

TEST(ChartConfig, NamesOf49BytesOrMoreAreDropped)
{
    const std::string name48(48, 'n'), name49(49, 'n');
    struct {
        std::string line;
        std::string signal, display;
        int right;
    } cases[] = {
        {"@曲线," + name48 + "," + name48 + ",1,Y_RIGHT,", name48, name48, 1},
        {"@曲线," + name49 + "," + name48 + ",1,Y_RIGHT,", "", name48, 1},
        {"@曲线," + name48 + "," + name49 + ",1," + name49 + ",", name48, "", 0},
#ifdef _WIN32
        // Texts are GBK here: 24 characters are 48 bytes and are kept, 25 are 50 bytes and are dropped.
        {"@曲线,电压电压电压电压电压电压电压电压电压电压电压电压,电压电压电压电压电压电压电压电压电压电压电压电压电,1,,",
         "电压电压电压电压电压电压电压电压电压电压电压电压", "", 0},
#endif
    };
    TempFolder dir;
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteBytes(dir.File("c.txt"), c.line + "\n");
        CChartCurveConfig config;
        config.Load(dir.File("c.txt").c_str());
        ASSERT_EQ(1, config.Count());
        EXPECT_EQ(c.signal, config.Curve(0).signalName);
        EXPECT_EQ(c.display, config.Curve(0).displayName);
        EXPECT_EQ(c.right, config.Curve(0).rightAxis);
    }
}

TEST(ChartConfig, TwelveCurveLinesGiveTenCurvesAndOtherLinesAreNotRead)
{
    std::string text = "// 曲线配置\n#if 0\n@曲线,隐藏的,不隐藏,1,,\n#endif\n曲线,X,Y,1,,\n@通道,A,B,1,,\n";
    for (int i = 1; i < 12; ++i)
        text += "@曲线,S" + std::to_string(i) + ",D" + std::to_string(i) + "," + std::to_string(i) + ",,\n";
    TempFolder dir;
    WriteBytes(dir.File("ChartConfig.txt"), text);
    CChartCurveConfig config;
    ASSERT_TRUE(config.Load(dir.File("ChartConfig.txt").c_str()));
    ASSERT_EQ(10, config.Count());
    // Only lines that begin with "@曲线" count, also inside "#if 0".
    EXPECT_STREQ("隐藏的", config.Curve(0).signalName);
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ("S" + std::to_string(i), config.Curve(i).signalName);
        EXPECT_EQ((double)i, config.Curve(i).scale);
    }
}

TEST(ChartConfig, ACurveLineWithoutSeparatorEndsTheReading)
{
    TempFolder dir;
    WriteBytes(dir.File("ChartConfig.txt"), "@曲线,A,B,1,,\n@曲线 without any\n@曲线,C,D,1,,\n");
    CChartCurveConfig config;
    config.Load(dir.File("ChartConfig.txt").c_str());
    ASSERT_EQ(1, config.Count());
    EXPECT_STREQ("A", config.Curve(0).signalName);
}

TEST(ChartConfig, LinesAreReadIn299BytePieces)
{
    // A long line's rest begins a line of its own: here it is a curve line again.
    std::string first = "@曲线,A,B,1,,";
    first += std::string(299 - first.size(), ' ');
    TempFolder dir;
    WriteBytes(dir.File("ChartConfig.txt"), first + "@曲线,C,D,2,Y_RIGHT,\n");
    CChartCurveConfig config;
    config.Load(dir.File("ChartConfig.txt").c_str());
    ASSERT_EQ(2, config.Count());
    EXPECT_STREQ("C", config.Curve(1).signalName);
    EXPECT_EQ(1, config.Curve(1).rightAxis);
}

TEST(ChartConfig, AFileThatDoesNotOpenGivesNoCurves)
{
    TempFolder dir;
    WriteBytes(dir.File("ChartConfig.txt"), "@曲线,A,B,1,,\n");
    CChartCurveConfig config;
    ASSERT_TRUE(config.Load(dir.File("ChartConfig.txt").c_str()));
    ASSERT_EQ(1, config.Count());
    EXPECT_FALSE(config.Load(dir.File("missing.txt").c_str()));
    EXPECT_EQ(0, config.Count());
    EXPECT_FALSE(config.Load(nullptr));
}

}  // namespace
