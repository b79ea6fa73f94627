/*
 * Loads the plan sections for the CAN, insulation, high-voltage and AFE current tests into four
 * global records. Sections with one item per line go through LoadPlanItems, which gets a field
 * layout and an item limit; single numbers go through key tables that point at record members. A
 * loader returns false to stop the whole plan load. The AFE loader also prints what it has read,
 * and FreeHvConfig empties the item lists at the end.
 */
#include "SarnTest/testplanhv.h"

#include <cstdio>

#include "SarnTest/inifile.h"
#include "SarnTest/plansections.h"

CanTestConfig g_CanTest;
InsulationTestConfig g_InsulationTest;
HighVoltageTestConfig g_HighVoltageTest;
AfeCurrentTestConfig g_AfeCurrentTest;

namespace {

const char kSectionCan[] = "CAN\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* CAN测试项目 */;
const char kSectionInsulation[] = "\xBE\xF8\xD4\xB5\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF" /* 绝缘检测项目 */;
const char kSectionHvPoints[] = "\xB8\xDF\xD1\xB9\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF" /* 高压检测项目 */;
const char kSectionRelays[] = "\xBC\xCC\xB5\xE7\xC6\xF7\xD7\xB4\xCC\xAC\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF" /* 继电器状态检测项目 */;
const char kSectionFluctuation[] = "\xB9\xA4\xD7\xB0\xB8\xDF\xD1\xB9\xCA\xE4\xB3\xF6\xB2\xA8\xB6\xAF\xD4\xCA\xD0\xED\xB7\xB6\xCE\xA7" /* 工装高压输出波动允许范围 */;
const char kSectionCheckTime[] = "\xB8\xDF\xD1\xB9\xBC\xEC\xB2\xE2\xCA\xB1\xBC\xE4" /* 高压检测时间 */;
const char kSectionAfe[] = "AFE\xB5\xE7\xC1\xF7\xB2\xC9\xD1\xF9\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF" /* AFE电流采样检测项目 */;

// One-row tables, so that these single values take the same ReadNumberKeys path as the larger AFE
// table.
const NumberKey<HighVoltageTestConfig> kFluctuationKeys[] = {
    {"\xB2\xA8\xB6\xAF\xD4\xCA\xD0\xED\xB7\xB6\xCE\xA7" /* 波动允许范围 */, &HighVoltageTestConfig::outputFluctuation},
};
// The key has the same text as its section name kSectionCheckTime; the one is matched against
// lines, the other against section names.
const NumberKey<HighVoltageTestConfig> kCheckTimeKeys[] = {
    {"\xB8\xDF\xD1\xB9\xBC\xEC\xB2\xE2\xCA\xB1\xBC\xE4" /* 高压检测时间 */, &HighVoltageTestConfig::checkTime},
};

const NumberKey<AfeCurrentTestConfig> kAfeKeys[] = {
    {"\xB9\xA4\xD7\xF7\xD7\xEE\xD0\xA1\xB5\xE7\xC1\xF7" /* 工作最小电流 */, &AfeCurrentTestConfig::workMin},
    {"\xB9\xA4\xD7\xF7\xD7\xEE\xB4\xF3\xB5\xE7\xC1\xF7" /* 工作最大电流 */, &AfeCurrentTestConfig::workMax},
    {"\xD0\xDD\xC3\xDF\xD7\xEE\xD0\xA1\xB5\xE7\xC1\xF7" /* 休眠最小电流 */, &AfeCurrentTestConfig::sleepMin},
    {"\xD0\xDD\xC3\xDF\xD7\xEE\xB4\xF3\xB5\xE7\xC1\xF7" /* 休眠最大电流 */, &AfeCurrentTestConfig::sleepMax},
    {"\xD0\xDD\xC3\xDF\xB5\xE7\xC1\xF7\xC6\xAB\xB2\xEE" /* 休眠电流偏差 */, &AfeCurrentTestConfig::sleepDeviation},
    {"\xB5\xE7\xC1\xF7\xB1\xED\xC4\xDA\xD7\xE8" /* 电流表内阻 */, &AfeCurrentTestConfig::ammeterResistance},
};
// Not in kAfeKeys because its value is a comma-separated list, while a row there fills one
// int32_t.
const char kKeyTopCells[] = "\xD7\xEE\xB8\xDF\xB4\xAE\xD0\xF2\xBA\xC5" /* 最高串序号 */;

// The parameter is wide enough for both the int32_t and the uint32_t fields; the cast then matches
// the %d in the format. A format passed here must hold exactly one %d. The unsigned values printed
// this way are a 0 or 1 flag and a count of at most 20, so the cast does not change them.
void PrintNumber(const char* format, long long value)
{
    char text[128];
    snprintf(text, sizeof text, format, (int)value);
    PlanMessage(text);
}

}  // namespace

// The layout string sets how many fields a line needs, four for TTNT, and which of them are
// numbers. It must agree with the code that later reads the items by field position.
bool LoadCanItems(const CIniFile& ini, CanTestConfig& out)
{
    return ForEachSection(ini, kSectionCan, true, [&](const std::vector<std::string>& lines) {
        return LoadPlanItems(lines, kSectionCan, "TTNT", CanTestConfig::kItemLimit,
                             "INI_ERROR:CAN\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xC5\xE4\xD6\xC3\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[CAN\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:CAN测试项目配置信息不全，请检查SECTION[CAN测试项目] */, out.items);
    });
}

// Works like LoadCanItems but with five fields, the last three of them numbers, and room for 40
// items.
bool LoadInsulationItems(const CIniFile& ini, InsulationTestConfig& out)
{
    return ForEachSection(ini, kSectionInsulation, true, [&](const std::vector<std::string>& lines) {
        return LoadPlanItems(lines, kSectionInsulation, "TTNNN", InsulationTestConfig::kItemLimit,
                             "INI_ERROR:\xBE\xF8\xD4\xB5\xBC\xEC\xB2\xE2\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xC5\xE4\xD6\xC3\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[\xBE\xF8\xD4\xB5\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:绝缘检测测试项目配置信息不全，请检查SECTION[绝缘检测项目] */, out.items);
    });
}

// Walks the sections itself because four names are handled in one pass. They are taken in file
// order, so the first faulty list ends the load and sections after it are not read. Other section
// names match no branch and are passed over; a plan with none of the four still succeeds.
bool LoadHighVoltageItems(const CIniFile& ini, HighVoltageTestConfig& out)
{
    for (size_t s = 0; s < ini.SectionCount(); s++) {
        const std::string& name = ini.SectionName(s);
        const std::vector<std::string>& lines = ini.SectionLines(s);
        if (name == kSectionHvPoints) {
            // Passes nullptr where the CAN and insulation loaders hand over a message text of
            // their own.
            if (!LoadPlanItems(lines, kSectionHvPoints, "TNNN", HighVoltageTestConfig::kItemLimit, nullptr,
                               out.points))
                return false;
        } else if (name == kSectionRelays) {
            if (!LoadPlanItems(lines, kSectionRelays, "TNNTN", HighVoltageTestConfig::kItemLimit, nullptr,
                               out.relays))
                return false;
        } else if (name == kSectionFluctuation) {
            ReadNumberKeys(lines, kFluctuationKeys, out);
        } else if (name == kSectionCheckTime) {
            ReadNumberKeys(lines, kCheckTimeKeys, out);
        }
    }
    return true;
}

// Works in two phases: first it reads every section of the name, then it prints the result. A
// failure in the first phase returns before the listing.
bool LoadAfeCurrentItems(const CIniFile& ini, AfeCurrentTestConfig& out)
{
    // Cleared first so that the flag reflects this plan alone; the callback runs, and sets it to
    // 1, only when the section is found.
    out.present = 0;
    bool ok = ForEachSection(ini, kSectionAfe, false, [&](const std::vector<std::string>& lines) {
        out.present = 1;
        ReadNumberKeys(lines, kAfeKeys, out);
        for (const std::string& line : lines) {
            std::string key, value;
            CIniFile::SplitKeyValue(line, key, value);
            if (key != kKeyTopCells)
                continue;
            std::vector<std::string> items;
            CIniFile::SplitList(value, ",", items);
            // Must come before the copy, because topCells is a fixed array of 20: twenty numbers
            // fit, twenty-one are refused. On refusal the count and the array are still unchanged
            // by this line.
            if (items.size() > AfeCurrentTestConfig::kMaxTopCells) {
                char text[256];
                snprintf(text, sizeof text,
                         "INI_ERROR:\xD7\xEE\xB8\xDF\xB4\xAE\xD0\xF2\xBA\xC5\xB9\xB2%u\xCF\xEE\xA3\xAC\xB3\xAC\xB9\xFD\xC9\xCF\xCF\xDE%u\xCF\xEE\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[AFE\xB5\xE7\xC1\xF7\xB2\xC9\xD1\xF9\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:最高串序号共%u项，超过上限%u项，请检查SECTION[AFE电流采样检测项目] */,
                         (unsigned)items.size(), (unsigned)AfeCurrentTestConfig::kMaxTopCells);
                PlanMessage(text);
                return false;
            }
            // The list replaces an earlier one: "16,32,48" sets the count to 3 and fills places 0
            // to 2. Places beyond the count may hold older numbers, so readers must stop at
            // topCellCount.
            out.topCellCount = (uint32_t)items.size();
            for (size_t i = 0; i < items.size(); i++)
                out.topCells[i] = CIniFile::ToInt(items[i]);
        }
        return true;
    });
    if (!ok)
        return false;

    // Reached without the section too; the flag is then printed as 0, followed by the values the
    // record holds.
    PrintNumber("\xB2\xE2\xCA\xD4\xB1\xEA\xD6\xBE: %d \n" /* 测试标志: %d */, out.present);
    PrintNumber("\xB9\xA4\xD7\xF7\xD7\xEE\xD0\xA1\xB5\xE7\xC1\xF7: %d \n" /* 工作最小电流: %d */, out.workMin);
    PrintNumber("\xB9\xA4\xD7\xF7\xD7\xEE\xB4\xF3\xB5\xE7\xC1\xF7: %d \n" /* 工作最大电流: %d */, out.workMax);
    PrintNumber("\xD0\xDD\xC3\xDF\xD7\xEE\xD0\xA1\xB5\xE7\xC1\xF7: %d \n" /* 休眠最小电流: %d */, out.sleepMin);
    PrintNumber("\xD0\xDD\xC3\xDF\xD7\xEE\xB4\xF3\xB5\xE7\xC1\xF7: %d \n" /* 休眠最大电流: %d */, out.sleepMax);
    PrintNumber("\xD0\xDD\xC3\xDF\xB5\xE7\xC1\xF7\xC6\xAB\xB2\xEE: %d \n" /* 休眠电流偏差: %d */, out.sleepDeviation);
    PrintNumber("\xB5\xE7\xC1\xF7\xB1\xED\xC4\xDA\xD7\xE8: %d \n" /* 电流表内阻: %d */, out.ammeterResistance);
    PrintNumber("\xD7\xEE\xB8\xDF\xB4\xAE\xD0\xF2\xBA\xC5\xCA\xFD\xC1\xBF: %d \n" /* 最高串序号数量: %d */, out.topCellCount);
    // Formats its own text because the line carries two numbers. The index printed is the array
    // index and starts at 0.
    for (uint32_t i = 0; i < out.topCellCount; i++) {
        char text[128];
        snprintf(text, sizeof text, "\xD7\xEE\xB8\xDF\xB4\xAE\xD0\xF2\xBA\xC5%d: %d \n" /* 最高串序号%d: %d */, (int)i, (int)out.topCells[i]);
        PlanMessage(text);
    }
    return true;
}

// The AFE record is not listed because its numbers sit in a fixed array and own no list.
void FreeHvConfig()
{
    g_CanTest.items.Clear();
    g_InsulationTest.items.Clear();
    g_HighVoltageTest.points.Clear();
    g_HighVoltageTest.relays.Clear();
}
