/*
 * Fills an IoTestConfig from the sections of a plan and empties the lists of the global record
 * again. LoadIoItems walks the sections in file order and hands each one either to the switch
 * table or to the row of kLists that bears its name. That row holds everything the list reader
 * needs, and FreeIoConfig goes through the same rows to clear. Loading ends at the first refused
 * list, so the output record then keeps what earlier sections stored.
 */
#include "SarnTest/testplanio.h"

#include "SarnTest/inifile.h"
#include "SarnTest/plansections.h"

IoTestConfig g_IoTest;

namespace {

// Keys are compared byte for byte and spelt here as GBK bytes, so the strings from CIniFile must
// carry that encoding too. The comment beside each key shows its text.
const TextKey<IoTestConfig> kSwitchKeys[] = {
    {"IO\xCA\xE4\xC8\xEB\xB2\xE2\xCA\xD4" /* IO输入测试 */, &IoTestConfig::ioInputTest},
    {"IO\xCA\xE4\xB3\xF6\xB2\xE2\xCA\xD4" /* IO输出测试 */, &IoTestConfig::ioOutputTest},
    {"AD\xB2\xC9\xD1\xF9\xB2\xE2\xCA\xD4" /* AD采样测试 */, &IoTestConfig::adSamplingTest},
    {"PWM\xCA\xE4\xC8\xEB\xB2\xE2\xCA\xD4" /* PWM输入测试 */, &IoTestConfig::pwmInputTest},
    {"\xB2\xA8\xCC\xD8\xC2\xCA\xC7\xD0\xBB\xBB\xB2\xE2\xCA\xD4" /* 波特率切换测试 */, &IoTestConfig::baudSwitchTest},
};

// Ties a section name to its field layout, its error text and its target. The member pointer lets
// one loop serve all lists of any IoTestConfig.
struct ListSection {
    const char* name;
    const char* layout;
    // 50 in the first four rows, 0 in the three PWM rows; the header sets a line limit only for
    // the first four lists.
    uint32_t limit;
    const char* message;
    ConfigItemList IoTestConfig::*list;
};

// A new list needs one row here to be both loaded and cleared. The layout has one letter per
// field, so "TTTTTNN" means five texts followed by two numbers.
const ListSection kLists[] = {
    {"IO\xCA\xE4\xC8\xEB\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* IO输入测试项目 */, "TTTTTNN", IoTestConfig::kItemLimit,
     "INI_ERROR:IO\xCA\xE4\xC8\xEB\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[IO\xCA\xE4\xC8\xEB\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:IO输入测试项目信息不全，请检查SECTION[IO输入测试项目] */, &IoTestConfig::ioInputs},
    {"IO\xCA\xE4\xB3\xF6\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* IO输出测试项目 */, "TTTNNNN", IoTestConfig::kItemLimit,
     "INI_ERROR:IO\xCA\xE4\xB3\xF6\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[IO\xCA\xE4\xB3\xF6\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:IO输出测试项目信息不全，请检查SECTION[IO输出测试项目] */, &IoTestConfig::ioOutputs},
    {"RLY\xCA\xE4\xB3\xF6\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* RLY输出测试项目 */, "TTTNNNNN", IoTestConfig::kItemLimit,
     "INI_ERROR:RLY\xCA\xE4\xB3\xF6\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[RLY\xCA\xE4\xB3\xF6\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:RLY输出测试项目信息不全，请检查SECTION[RLY输出测试项目] */, &IoTestConfig::relayOutputs},
    {"AD\xB2\xC9\xD1\xF9\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* AD采样测试项目 */, "TTTNNNNNNN", IoTestConfig::kItemLimit,
     "INI_ERROR:AD\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xC5\xE4\xD6\xC3\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[AD\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:AD测试项目配置信息不全，请检查SECTION[AD测试项目] */, &IoTestConfig::adSampling},
    {"PWM\xCA\xE4\xC8\xEB\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* PWM输入测试项目 */, "TT", 0,
     "INI_ERROR:PWM\xCA\xE4\xC8\xEB\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xC5\xE4\xD6\xC3\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[PWM\xCA\xE4\xC8\xEB\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:PWM输入测试项目配置信息不全，请检查SECTION[PWM输入测试项目] */, &IoTestConfig::pwmInputs},
    {"PWM\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF" /* PWM检测项目 */, "TTTTTTTTTTTT", 0,
     "INI_ERROR:PWM\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF\xC5\xE4\xD6\xC3\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[PWM\xBC\xEC\xB2\xE2\xCF\xEE\xC4\xBF]\n" /* INI_ERROR:PWM检测项目配置信息不全，请检查SECTION[PWM检测项目] */, &IoTestConfig::pwmChecks},
    {"PWM\xBC\xEC\xB2\xE2\xC7\xB0\xC6\xDA\xD7\xBC\xB1\xB8" /* PWM检测前期准备 */, "TTT", 0,
     "INI_ERROR:PWM\xC7\xB0\xC6\xDA\xD7\xBC\xB1\xB8\xCF\xEE\xC4\xBF\xC5\xE4\xD6\xC3\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[PWM\xB2\xE2\xCA\xD4\xC7\xB0\xC6\xDA\xD7\xBC\xB1\xB8]\n" /* INI_ERROR:PWM前期准备项目配置信息不全，请检查SECTION[PWM测试前期准备] */, &IoTestConfig::pwmPreparation},
};

const char kSectionSwitches[] = "IO\xB2\xE2\xCA\xD4\xBF\xAA\xB9\xD8" /* IO测试开关 */;

}  // namespace

bool LoadIoItems(const CIniFile& ini, IoTestConfig& out)
{
    for (size_t s = 0; s < ini.SectionCount(); s++) {
        const std::string& name = ini.SectionName(s);
        const std::vector<std::string>& lines = ini.SectionLines(s);
        // A repeated switch section is read again into the same fields. No list row has this name,
        // so the row search is skipped.
        if (name == kSectionSwitches) {
            ReadTextKeys(lines, kSwitchKeys, out);
            continue;
        }
        // The row names differ, so at most one row takes the section, and a section with an
        // unknown name passes without effect.
        for (const ListSection& section : kLists)
            if (name == section.name &&
                !LoadPlanItems(lines, section.name, section.layout, section.limit, section.message, out.*section.list))
                return false;
    }
    return true;
}

// Clears the lists of g_IoTest, whatever record LoadIoItems was given; the switches keep their
// values.
void FreeIoConfig()
{
    for (const ListSection& section : kLists)
        (g_IoTest.*section.list).Clear();
}
