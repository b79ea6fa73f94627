// CAN, insulation, high-voltage, relay and AFE sections.
#include <gtest/gtest.h>

#include <string>

#include "tests/sarntest/plantestutil.h"
#include "SarnTest/testplan.h"

namespace {

// Loads small INI plans through CIniFile and compares the filled records, the return value and the
// text captured by Printed. The well-formed plan is read from full.ini, which must already be
// there; the other tests write their own file before opening it. A refused plan prints one
// INI_ERROR line and returns false, while an accepted CAN or insulation plan prints nothing. The
// AFE loader differs in that it prints every value it has read. Small wrapper functions give the
// loaders one signature, so tables of cases can pick a loader for each row.
const char kAfeZeroPrint[] =
    "测试标志: 0 \n工作最小电流: 0 \n工作最大电流: 0 \n休眠最小电流: 0 \n休眠最大电流: 0 \n"
    "休眠电流偏差: 0 \n电流表内阻: 0 \n最高串序号数量: 0 \n";

// Numbers the keys from zero so that no two lines share a key: Lines("c", 2, "1,2") gives c0=1,2
// and c1=1,2, each ended by CRLF. A count of zero gives an empty text.
std::string Lines(const char* key, int count, const char* value)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::string(key) + std::to_string(i) + "=" + value + "\r\n";
    return text;
}

TEST(TestPlanHv, FullPlan)
{
    CIniFile ini("full.ini");
    CanTestConfig can;
    InsulationTestConfig insulation;
    HighVoltageTestConfig hv;
    AfeCurrentTestConfig afe;
    ASSERT_TRUE(LoadCanItems(ini, can));
    ASSERT_TRUE(LoadInsulationItems(ini, insulation));
    ASSERT_TRUE(LoadHighVoltageItems(ini, hv));
    // The assertion inside the lambda leaves only the lambda when it fails, so the checks below
    // still run.
    std::string printed = Printed([&] { ASSERT_TRUE(LoadAfeCurrentItems(ini, afe)); });

    ASSERT_EQ(can.items.count, 2u);
    EXPECT_EQ(can.items.names[0], "CAN1");
    // The first argument is the column, the second the item. Text and number columns are counted
    // apart: in 1,2,250,CAN1 the 250 is number column 0, and CAN1 is text column 2, not 3.
    EXPECT_EQ(can.items.Text(0, 0), "1");
    EXPECT_EQ(can.items.Text(1, 0), "2");
    EXPECT_EQ(can.items.Number(0, 0), 250);
    EXPECT_EQ(can.items.Text(2, 0), "CAN1");
    EXPECT_EQ(can.items.Number(0, 1), 500);

    ASSERT_EQ(insulation.items.count, 2u);
    EXPECT_EQ(insulation.items.Text(1, 1), "负极2");
    EXPECT_EQ(insulation.items.Number(2, 1), 600);

    ASSERT_EQ(hv.points.count, 1u);
    EXPECT_EQ(hv.points.Text(0, 0), "HV1");
    EXPECT_EQ(hv.points.Number(2, 0), 5);
    ASSERT_EQ(hv.relays.count, 1u);
    EXPECT_EQ(hv.relays.Text(1, 0), "ON");
    EXPECT_EQ(hv.relays.Number(2, 0), 1);
    EXPECT_EQ(hv.outputFluctuation, 15);
    EXPECT_EQ(hv.checkTime, 3000);

    EXPECT_EQ(afe.present, 1u);
    EXPECT_EQ(afe.workMin, 100);
    EXPECT_EQ(afe.workMax, 900);
    EXPECT_EQ(afe.sleepMin, 1);
    EXPECT_EQ(afe.sleepMax, 50);
    EXPECT_EQ(afe.sleepDeviation, 5);
    EXPECT_EQ(afe.ammeterResistance, 10);
    // Stops here on a wrong count, so that index 2 below is a filled entry.
    ASSERT_EQ(afe.topCellCount, 3u);
    EXPECT_EQ(afe.topCells[2], 12);
    // The count line is followed by one line for each number, indexed from 0.
    EXPECT_EQ(printed,
              "测试标志: 1 \n工作最小电流: 100 \n工作最大电流: 900 \n休眠最小电流: 1 \n休眠最大电流: 50 \n"
              "休眠电流偏差: 5 \n电流表内阻: 10 \n最高串序号数量: 3 \n"
              "最高串序号0: 3 \n最高串序号1: 7 \n最高串序号2: 12 \n");
}

TEST(TestPlanHv, DefaultsWithoutTheSections)
{
    WritePlanFile("hv_none.ini", "[其他]\nx=1\n");
    CIniFile ini("hv_none.ini");
    CanTestConfig can;
    InsulationTestConfig insulation;
    HighVoltageTestConfig hv;
    AfeCurrentTestConfig afe;
    // A value no plan sets, so the later check for 0 proves that the loader writes the field even
    // when its section is missing.
    afe.present = 7;
    EXPECT_TRUE(LoadCanItems(ini, can));
    EXPECT_TRUE(LoadInsulationItems(ini, insulation));
    EXPECT_TRUE(LoadHighVoltageItems(ini, hv));
    // The eight fixed lines are printed as zeros, with no cell lines after a count of 0.
    EXPECT_EQ(Printed([&] { EXPECT_TRUE(LoadAfeCurrentItems(ini, afe)); }), kAfeZeroPrint);
    EXPECT_EQ(can.items.count, 0u);
    EXPECT_EQ(insulation.items.count, 0u);
    EXPECT_EQ(hv.points.count, 0u);
    EXPECT_EQ(hv.relays.count, 0u);
    EXPECT_EQ(hv.outputFluctuation, 0);
    EXPECT_EQ(hv.checkTime, 0);
    EXPECT_EQ(afe.present, 0u);
    EXPECT_EQ(afe.topCellCount, 0u);
}

// One plan, the exact output it must give and the loader to run. An empty message marks a plan
// that must load.
struct ShortCase {
    const char* text;
    const char* message;
    bool (*load)(const CIniFile&);
};

// Drops the filled record, since the table tests look only at the result and the output. The
// record types differ, so the loaders can't share a function pointer without such wrappers.
bool Can(const CIniFile& ini)
{
    CanTestConfig c;
    return LoadCanItems(ini, c);
}
bool Insulation(const CIniFile& ini)
{
    InsulationTestConfig c;
    return LoadInsulationItems(ini, c);
}
// One loader reads both the high-voltage and the relay section, so rows for either one use this
// wrapper.
bool HighVoltage(const CIniFile& ini)
{
    HighVoltageTestConfig c;
    return LoadHighVoltageItems(ini, c);
}

TEST(TestPlanHv, ShortLinesAndOverFullSectionsStop)
{
    const ShortCase cases[] = {
        {"[CAN测试项目]\nc=1,2,250\n", "INI_ERROR:CAN测试项目配置信息不全，请检查SECTION[CAN测试项目]\n", Can},
        {"[绝缘检测项目]\ni=a,b,1,2\n", "INI_ERROR:绝缘检测测试项目配置信息不全，请检查SECTION[绝缘检测项目]\n",
         Insulation},
        {"[高压检测项目]\nh=HV1,1,2\n", "INI_ERROR:SECTION[高压检测项目]第1行配置信息不全，请检查SECTION[高压检测项目]\n",
         HighVoltage},
        {"[继电器状态检测项目]\nr1=a,1,2,b,3\nr2=a,1,2,b,3\nr3=a,1,2,b\n",
         "INI_ERROR:SECTION[继电器状态检测项目]第3行配置信息不全，请检查SECTION[继电器状态检测项目]\n", HighVoltage},
        {"[CAN测试项目]\n", "", Can},
    };
    int i = 0;
    for (const ShortCase& c : cases) {
        std::string name = "hv_short" + std::to_string(i++) + ".ini";
        WritePlanFile(name, c.text);
        CIniFile ini(name.c_str());
        bool ok = true;
        EXPECT_EQ(Printed([&] { ok = c.load(ini); }), c.message) << c.text;
        // The expected result follows from the message: true only when it is empty.
        EXPECT_EQ(ok, *c.message == '\0') << c.text;
    }
}

TEST(TestPlanHv, LineLimits)
{
    // CAN takes 10 lines and insulation 40, each tried at the limit and one above it. The
    // high-voltage and relay sections are tried only with 11 lines, which is too many for both.
    struct Case {
        std::string text;
        bool ok;
        bool (*load)(const CIniFile&);
    } cases[] = {
        {"[CAN测试项目]\r\n" + Lines("c", 10, "1,2,250,CAN1"), true, Can},
        {"[CAN测试项目]\r\n" + Lines("c", 11, "1,2,250,CAN1"), false, Can},
        {"[绝缘检测项目]\r\n" + Lines("i", 40, "a,b,1,2,3"), true, Insulation},
        {"[绝缘检测项目]\r\n" + Lines("i", 41, "a,b,1,2,3"), false, Insulation},
        {"[高压检测项目]\r\n" + Lines("h", 11, "a,1,2,3"), false, HighVoltage},
        {"[继电器状态检测项目]\r\n" + Lines("r", 11, "a,1,2,b,3"), false, HighVoltage},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string name = "hv_limit" + std::to_string(i++) + ".ini";
        WritePlanFile(name, c.text);
        CIniFile ini(name.c_str());
        // Starts as the opposite of the expected result, so a value that is never assigned fails
        // the check.
        bool ok = !c.ok;
        std::string printed = Printed([&] { ok = c.load(ini); });
        EXPECT_EQ(ok, c.ok) << name;
        EXPECT_EQ(printed.empty(), c.ok) << printed;
        if (!c.ok) {
            // Only the ten characters of the prefix are compared; the wording after it is left
            // open here.
            EXPECT_EQ(printed.compare(0, 10, "INI_ERROR:"), 0);
        }
    }
}

TEST(TestPlanHv, TopCellNumbers)
{
    WritePlanFile("afe_20.ini",
                  "[AFE电流采样检测项目]\n最高串序号=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\n");
    WritePlanFile("afe_21.ini",
                  "[AFE电流采样检测项目]\n最高串序号=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21\n");
    AfeCurrentTestConfig afe;
    CIniFile ini20("afe_20.ini"), ini21("afe_21.ini");
    std::string printed = Printed([&] { EXPECT_TRUE(LoadAfeCurrentItems(ini20, afe)); });
    EXPECT_EQ(afe.topCellCount, 20u);
    EXPECT_EQ(afe.topCells[19], 20);
    EXPECT_NE(printed.find("最高串序号19: 20 \n"), std::string::npos);
    // A second record, so the 20 numbers of the first load can't be taken for a result of this
    // one.
    AfeCurrentTestConfig over;
    bool ok = true;
    printed = Printed([&] { ok = LoadAfeCurrentItems(ini21, over); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, "INI_ERROR:最高串序号共21项，超过上限20项，请检查SECTION[AFE电流采样检测项目]\n");
    // A list that is too long is dropped whole; the first 20 numbers are not kept.
    EXPECT_EQ(over.topCellCount, 0u);
}

}  // namespace
