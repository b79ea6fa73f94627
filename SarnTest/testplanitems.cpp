/*
 * Turns plan sections into the records of the separate test items. Key tables pair a key text with
 * a member, small readers turn lines into lists, and each Load function joins a section name with
 * the tables or readers it needs. Most loaders reach their sections through ForEachSection, while
 * the wake-up loader walks the plan itself because it sorts many section names in one pass. Only
 * the EEPROM loader can refuse a plan. The loaders write to the record they are given, but
 * FreeItemConfig works on the globals.
 */
#include "SarnTest/testplanitems.h"

#include "SarnTest/inifile.h"
#include "SarnTest/plansections.h"

ConfigParamTestConfig g_ConfigParamTest;
WakeupTestConfig g_WakeupTest;
CanWakeupSwitchConfig g_CanWakeupSwitches;
EepromTestConfig g_EepromTest;
RtcTestConfig g_RtcTest;
SpiTestConfig g_SpiTest;
SpiClearConfig g_SpiClear;
ExternalCommTestConfig g_ExternalCommTest;
PowerTestConfig g_PowerTest;

namespace {

const TextKey<ConfigParamTestConfig> kConfigParamKeys[] = {
    {"FPARA\xB2\xCE\xCA\xFD\xB2\xE2\xCA\xD4" /* FPARA参数测试 */, &ConfigParamTestConfig::fparaTest},
    {"\xD0\xA3\xD7\xBC\xB2\xCE\xCA\xFD\xB2\xE2\xCA\xD4" /* 校准参数测试 */, &ConfigParamTestConfig::calibTest},
    {"\xB3\xF6\xB3\xA7\xD0\xC5\xCF\xA2\xB2\xCE\xCA\xFD\xB2\xE2\xCA\xD4" /* 出厂信息参数测试 */, &ConfigParamTestConfig::factoryInfoTest},
    {"\xB3\xB5\xC1\xBE\xD0\xC5\xCF\xA2\xB2\xCE\xCA\xFD\xB2\xE2\xCA\xD4" /* 车辆信息参数测试 */, &ConfigParamTestConfig::vehicleInfoTest},
    {"\xBF\xCD\xBB\xA7\xD0\xC5\xCF\xA2\xB2\xCE\xCA\xFD\xB2\xE2\xCA\xD4" /* 客户信息参数测试 */, &ConfigParamTestConfig::customerInfoTest},
    {"FPARA\xB2\xCE\xCA\xFD\xCF\xC2\xB7\xA2" /* FPARA参数下发 */, &ConfigParamTestConfig::fparaDownload},
};
// Kept apart from the text keys because the target is a ConfigIntEntry, which holds the key
// together with a number, and so needs another reader.
const IntEntryKey<ConfigParamTestConfig> kConfigParamIntKeys[] = {
    {"\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xCA\xFD" /* 配置参数测试项目数 */, &ConfigParamTestConfig::itemCount},
};

const TextKey<WakeupTestConfig> kWakeupKeys[] = {
    {"PWM\xB2\xA8\xBB\xBD\xD0\xD1" /* PWM波唤醒 */, &WakeupTestConfig::pwmWake},
    {"IO\xCA\xE4\xC8\xEB\xBB\xBD\xD0\xD1" /* IO输入唤醒 */, &WakeupTestConfig::ioInputWake},
    {"RTC\xBB\xBD\xD0\xD1" /* RTC唤醒 */, &WakeupTestConfig::rtcWake},
    {"CAN\xCD\xA8\xD1\xB6\xBB\xBD\xD0\xD1" /* CAN通讯唤醒 */, &WakeupTestConfig::canWake},
    {"\xBD\xFB\xD6\xB9IO\xBB\xBD\xD0\xD1" /* 禁止IO唤醒 */, &WakeupTestConfig::ioWakeDisabled},
    {"\xBD\xFB\xD6\xB9PWM\xBB\xBD\xD0\xD1" /* 禁止PWM唤醒 */, &WakeupTestConfig::pwmWakeDisabled},
    {"MCUHOLD\xB2\xE2\xCA\xD4" /* MCUHOLD测试 */, &WakeupTestConfig::mcuHoldTest},
    {"MCUHOUD\xD0\xC5\xBA\xC5" /* MCUHOUD信号 */, &WakeupTestConfig::mcuHoldSignal},
    {"\xC4\xAC\xC8\xCF\xBB\xBD\xD0\xD1\xD4\xB4" /* 默认唤醒源 */, &WakeupTestConfig::defaultWakeSource},
    {"\xB5\xA5\xB4\xCEPWM\xBB\xBD\xD0\xD1" /* 单次PWM唤醒 */, &WakeupTestConfig::singlePwmWake},
    {"\xB5\xA5\xB4\xCEIO\xCA\xE4\xC8\xEB\xBB\xBD\xD0\xD1" /* 单次IO输入唤醒 */, &WakeupTestConfig::singleIoInputWake},
    {"POWERDOWN\xB2\xE2\xCA\xD4" /* POWERDOWN测试 */, &WakeupTestConfig::powerDownTest},
    {"POWERDOWN\xD0\xC5\xBA\xC5" /* POWERDOWN信号 */, &WakeupTestConfig::powerDownSignal},
    {"\xC7\xE5\xB3\xFD\xC9\xCF\xB5\xE7\xD7\xD4\xBB\xBD\xD0\xD1" /* 清除上电自唤醒 */, &WakeupTestConfig::clearPowerOnSelfWake},
};
// The target is a plain int32_t, so only the number is kept and not the key, unlike with an
// IntEntryKey table.
const NumberKey<WakeupTestConfig> kWakeupNumberKeys[] = {
    {"\xC9\xCF\xB5\xE7\xD7\xD4\xBB\xBD\xD0\xD1\xCA\xB1\xBC\xE4" /* 上电自唤醒时间 */, &WakeupTestConfig::powerOnSelfWakeMs},
};

// The index is the bus number and also the index into CanWakeupSwitchConfig::can, so the order
// matters. The loops that use this table run to 3 as well.
const char* const kCanWakeupKeys[3] = {"CAN0", "CAN1", "CAN2"};

const TextKey<EepromTestConfig> kEepromKeys[] = {
    {"\xB5\xF4\xB5\xE7\xB2\xE2\xCA\xD4" /* 掉电测试 */, &EepromTestConfig::powerLossTest},
    {"PBCU\xB1\xEA\xD6\xBE" /* PBCU标志 */, &EepromTestConfig::pbcuFlag},
    {"\xB2\xCE\xCA\xFD\xB1\xC8\xB6\xD4" /* 参数比对 */, &EepromTestConfig::paramCompare},
    {"\xB8\xB4\xCE\xBB\xB4\xCE\xCA\xFD\xD0\xC5\xBA\xC5" /* 复位次数信号 */, &EepromTestConfig::resetCountSignal},
};

const TextKey<RtcTestConfig> kRtcKeys[] = {{"RTC\xD7\xD4\xBC\xEC\xBD\xE1\xB9\xFB\xD0\xC5\xBA\xC5" /* RTC自检结果信号 */, &RtcTestConfig::selfTestSignal}};
const TextKey<SpiTestConfig> kSpiKeys[] = {{"SPI\xD7\xD4\xBC\xEC\xBD\xE1\xB9\xFB\xD0\xC5\xBA\xC5" /* SPI自检结果信号 */, &SpiTestConfig::selfTestSignal}};
const TextKey<SpiClearConfig> kSpiClearKeys[] = {
    {"\xC7\xE5\xB3\xFDSPI\xCA\xFD\xBE\xDD\xBD\xE1\xB9\xFB\xD0\xC5\xBA\xC5" /* 清除SPI数据结果信号 */, &SpiClearConfig::resultSignal},
    {"SPI_FLASH\xC4\xA3\xBF\xE9\xB0\xE6\xB1\xBE" /* SPI_FLASH模块版本 */, &SpiClearConfig::flashModuleVersion},
};

const char kSectionConfigParam[] = "\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xBF\xAA\xB9\xD8" /* 配置参数测试项目开关 */;
const char kSectionWakeup[] = "\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xBF\xAA\xB9\xD8" /* 唤醒测试项目开关 */;
const char kSectionIoWake[] = "IO\xCA\xE4\xC8\xEB\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* IO输入唤醒测试项目 */;
const char kSectionIoWakeDisabled[] = "\xBD\xFB\xD6\xB9IO\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* 禁止IO唤醒测试项目 */;
const char kSectionPwmWake[] = "PWM\xB2\xA8\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* PWM波唤醒测试项目 */;
const char kSectionPwmWakeDisabled[] = "\xBD\xFB\xD6\xB9PWM\xB2\xA8\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* 禁止PWM波唤醒测试项目 */;
const char kSectionCanWakeup[] = "CAN\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF\xBF\xAA\xB9\xD8" /* CAN唤醒测试项目开关 */;
// The index is the bus number, the same as in kCanWakeupKeys, and picks the canMessages list that
// the section fills.
const char* const kSectionCanMessages[3] = {
    "CAN0\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xB1\xA8\xCE\xC4\xC5\xE4\xD6\xC3" /* CAN0唤醒测试报文配置 */,
    "CAN1\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xB1\xA8\xCE\xC4\xC5\xE4\xD6\xC3" /* CAN1唤醒测试报文配置 */,
    "CAN2\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4\xB1\xA8\xCE\xC4\xC5\xE4\xD6\xC3" /* CAN2唤醒测试报文配置 */,
};
const char kSectionEeprom[] = "EEPROM\xB2\xE2\xCA\xD4\xBF\xAA\xB9\xD8" /* EEPROM测试开关 */;
const char kSectionEepromRanges[] = "EEPROM\xB2\xCE\xCA\xFD\xB1\xC8\xB6\xD4\xC7\xF8\xBC\xE4" /* EEPROM参数比对区间 */;
const char kSectionRtc[] = "RTC\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* RTC测试项目 */;
const char kSectionSpi[] = "SPI\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* SPI测试项目 */;
const char kSectionSpiClear[] = "SPI\xC7\xE5\xB3\xFD\xCA\xFD\xBE\xDD\xCF\xEE\xC4\xBF" /* SPI清除数据项目 */;
const char kSectionExternalComm[] = "\xCD\xE2\xB2\xBF\xCD\xA8\xD1\xB6\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* 外部通讯测试项目 */;
const char kSectionPower[] = "\xB9\xA6\xBA\xC4\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBF" /* 功耗测试项目 */;

// Splits each line twice, first at the key and then at the comma: "Door=K1,S1" becomes label Door,
// control K1 and status S1.
std::vector<WakeupIoItem> ReadWakeupIoItems(const std::vector<std::string>& lines)
{
    // Sized before the loop so that item i belongs to line i. Each line takes a slot, even one
    // without the expected separators.
    std::vector<WakeupIoItem> items(lines.size());
    for (size_t i = 0; i < lines.size(); i++) {
        std::string value;
        CIniFile::SplitKeyValue(lines[i], items[i].label, value);
        CIniFile::SplitPair(value, ",", items[i].control, items[i].status);
    }
    return items;
}

// Gives one key and number per line in line order. LoadEepromItems depends on that order, as it
// treats neighbouring entries as a pair.
std::vector<ConfigIntEntry> ReadIntEntries(const std::vector<std::string>& lines)
{
    std::vector<ConfigIntEntry> entries(lines.size());
    for (size_t i = 0; i < lines.size(); i++)
        CIniFile::SplitKeyInt(lines[i], entries[i].key, entries[i].value);
    return entries;
}

std::vector<ConfigEntry> ReadEntries(const std::vector<std::string>& lines)
{
    std::vector<ConfigEntry> entries(lines.size());
    for (size_t i = 0; i < lines.size(); i++)
        CIniFile::SplitKeyValue(lines[i], entries[i].key, entries[i].value);
    return entries;
}

// The comma-separated numbers of a value; missing items read as 0.
int32_t ListNumber(const std::vector<std::string>& items, size_t index)
{
    // The index is tested first because operator[] on a vector does no range check.
    return index < items.size() ? CIniFile::ToInt(items[index]) : 0;
}

// Serves the sections that hold nothing but text keys. Taking the table as an array reference lets
// the compiler deduce N, so a key added to a table is read without a change here. The callback has
// nothing to refuse and returns true, which is why the result of ForEachSection is dropped.
template <typename Record, size_t N>
void LoadSignalSection(const CIniFile& ini, const char* section, const TextKey<Record> (&keys)[N], Record& out)
{
    ForEachSection(ini, section, true, [&](const std::vector<std::string>& lines) {
        ReadTextKeys(lines, keys, out);
        return true;
    });
}

}  // namespace

void LoadConfigParamItems(const CIniFile& ini, ConfigParamTestConfig& out)
{
    // The true argument limits the reading to the first section of this name. The same lines are
    // read twice, once per table, because the two tables have different target types.
    ForEachSection(ini, kSectionConfigParam, true, [&](const std::vector<std::string>& lines) {
        ReadTextKeys(lines, kConfigParamKeys, out);
        ReadIntEntryKeys(lines, kConfigParamIntKeys, out);
        return true;
    });
}

// Sorts all wake-up sections in a single pass and fills two records: the CAN switches go to canOut
// and the rest to out. A list section is assigned as a whole, while the switch sections are merged
// key by key.
void LoadWakeupItems(const CIniFile& ini, WakeupTestConfig& out, CanWakeupSwitchConfig& canOut)
{
    for (size_t s = 0; s < ini.SectionCount(); s++) {
        const std::string& name = ini.SectionName(s);
        const std::vector<std::string>& lines = ini.SectionLines(s);
        if (name == kSectionWakeup) {
            ReadTextKeys(lines, kWakeupKeys, out);
            ReadNumberKeys(lines, kWakeupNumberKeys, out);
        } else if (name == kSectionIoWake) {
            out.ioInputItems = ReadWakeupIoItems(lines);
        } else if (name == kSectionIoWakeDisabled) {
            out.ioDisabledItems = ReadWakeupIoItems(lines);
        } else if (name == kSectionPwmWake) {
            out.pwmItems = ReadIntEntries(lines);
        } else if (name == kSectionPwmWakeDisabled) {
            out.pwmDisabledItems = ReadIntEntries(lines);
        } else if (name == kSectionCanWakeup) {
            // Keys must match exactly, and other keys are ignored. "CAN1=ENABLE" sets can[1] and
            // leaves can[0] and can[2] alone; a later line for the same bus overwrites the earlier
            // one.
            for (const std::string& line : lines) {
                std::string key, value;
                CIniFile::SplitKeyValue(line, key, value);
                for (int bus = 0; bus < 3; bus++)
                    if (key == kCanWakeupKeys[bus]) {
                        canOut.can[bus].key = key;
                        canOut.can[bus].value = value;
                    }
            }
        } else {
            // Reached only when no name above matched. The three names differ, so at most one bus
            // takes the section, and any other section of the plan passes through here unused.
            for (int bus = 0; bus < 3; bus++)
                if (name == kSectionCanMessages[bus])
                    out.canMessages[bus] = ReadEntries(lines);
        }
    }
}

// The switches are read before the ranges, so they are already stored in the record when an odd
// range count makes the function return false.
bool LoadEepromItems(const CIniFile& ini, EepromTestConfig& out)
{
    // Set before the reading so that a plan line can overwrite it. Moved behind the reading, it
    // would wipe out the plan's own value.
    out.pbcuFlag.value = "DISABLE";
    ForEachSection(ini, kSectionEeprom, false, [&](const std::vector<std::string>& lines) {
        ReadTextKeys(lines, kEepromKeys, out);
        return true;
    });
    // A false from the callback becomes the result of the whole function. A plan without this
    // section never enters the callback.
    return ForEachSection(ini, kSectionEepromRanges, false, [&](const std::vector<std::string>& lines) {
        // Replaces the list of an earlier section before the check. After a refusal the record
        // therefore holds blank entries, three of them for three lines, and not the old ranges.
        out.compareRanges.assign(lines.size(), ConfigIntEntry());
        // Two neighbouring lines form one range, a start number and then a length, so four lines
        // give two ranges and three are refused. An empty section counts as even and gives an
        // empty list.
        if (lines.size() % 2 != 0) {
            PlanMessage("INI_ERROR:\xC7\xF8\xBC\xE4\xB1\xC8\xBD\xCF\xC6\xF0\xCA\xBC\xBA\xC5\xBA\xCD\xB1\xC8\xB6\xD4\xB3\xA4\xB6\xC8\xB1\xD8\xD0\xEB\xB3\xC9\xB6\xD4\xB3\xF6\xCF\xD6\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[EEPROM\xB2\xCE\xCA\xFD\xB1\xC8\xB6\xD4\xC7\xF8\xBC\xE4]\n" /* INI_ERROR:区间比较起始号和比对长度必须成对出现，请检查SECTION[EEPROM参数比对区间] */);
            return false;
        }
        out.compareRanges = ReadIntEntries(lines);
        return true;
    });
}

void LoadRtcItems(const CIniFile& ini, RtcTestConfig& out)
{
    LoadSignalSection(ini, kSectionRtc, kRtcKeys, out);
}

void LoadSpiItems(const CIniFile& ini, SpiTestConfig& out)
{
    LoadSignalSection(ini, kSectionSpi, kSpiKeys, out);
}

void LoadSpiClearItems(const CIniFile& ini, SpiClearConfig& out)
{
    LoadSignalSection(ini, kSectionSpiClear, kSpiClearKeys, out);
}

// Keeps the key and the first number of each line: "SIG=100,5" stores SIG with 100, and the 5 is
// dropped.
void LoadExternalCommItems(const CIniFile& ini, ExternalCommTestConfig& out)
{
    ForEachSection(ini, kSectionExternalComm, true, [&](const std::vector<std::string>& lines) {
        // Empties the old list even when the section has no lines. Without such a section in the
        // plan the callback never runs and the list stays as it was.
        out.items.assign(lines.size(), ConfigIntEntry());
        for (size_t i = 0; i < lines.size(); i++) {
            std::string value;
            std::vector<std::string> fields;
            CIniFile::SplitKeyValue(lines[i], out.items[i].key, value);
            CIniFile::SplitList(value, ",", fields);
            out.items[i].value = ListNumber(fields, 0);
        }
        return true;
    });
}

// Splits each line once and then offers it to three tables: limits take two numbers, flags one
// byte and delays one number. All keys differ, so a line is stored by at most one table row, and a
// line with an unknown key changes nothing.
void LoadPowerItems(const CIniFile& ini, PowerTestConfig& out)
{
    // Holds max before min, the order in which the plan gives the two numbers.
    struct RangeKey {
        const char* key;
        int32_t PowerTestConfig::*max;
        int32_t PowerTestConfig::*min;
    };
    static const RangeKey ranges[] = {
        {"\xB9\xA4\xD7\xF7\xB9\xA6\xBA\xC4\xB7\xB6\xCE\xA7" /* 工作功耗范围 */, &PowerTestConfig::workMax, &PowerTestConfig::workMin},
        {"\xD0\xDD\xC3\xDF\xB9\xA6\xBA\xC4\xB7\xB6\xCE\xA7" /* 休眠功耗范围 */, &PowerTestConfig::sleepMax, &PowerTestConfig::sleepMin},
        {"\xB5\xF4\xB5\xE7\xB9\xA6\xBA\xC4\xB7\xB6\xCE\xA7" /* 掉电功耗范围 */, &PowerTestConfig::powerDownMax, &PowerTestConfig::powerDownMin},
    };
    struct FlagKey {
        const char* key;
        uint8_t PowerTestConfig::*flag;
    };
    static const FlagKey flags[] = {
        {"\xB9\xA4\xD7\xF7\xB9\xA6\xBA\xC4\xB2\xE2\xCA\xD4\xBF\xAA\xB9\xD8" /* 工作功耗测试开关 */, &PowerTestConfig::workTestOn},
        {"\xD0\xDD\xC3\xDF\xB9\xA6\xBA\xC4\xB2\xE2\xCA\xD4\xBF\xAA\xB9\xD8" /* 休眠功耗测试开关 */, &PowerTestConfig::sleepTestOn},
        {"\xB5\xF4\xB5\xE7\xB9\xA6\xBA\xC4\xB2\xE2\xCA\xD4\xBF\xAA\xB9\xD8" /* 掉电功耗测试开关 */, &PowerTestConfig::powerDownTestOn},
    };
    static const NumberKey<PowerTestConfig> delays[] = {
        {"\xB5\xF4\xB5\xE7\xD1\xD3\xCA\xB1\xD7\xBC\xB1\xB8" /* 掉电延时准备 */, &PowerTestConfig::powerDownPrepareMs},
        {"\xC8\xA5\xBB\xBD\xD0\xD1\xD4\xB4\xD1\xD3\xCA\xB1" /* 去唤醒源延时 */, &PowerTestConfig::wakeSourceRemoveDelayMs},
    };

    // These defaults must come before the reading, and they apply even when the plan has no such
    // section. The limits and flags are not preset here: they keep what the record already held
    // unless a line names them.
    out.powerDownPrepareMs = 0;
    out.wakeSourceRemoveDelayMs = 1000;
    // The false argument takes in every section of this name, so when a key is repeated the last
    // line wins.
    ForEachSection(ini, kSectionPower, false, [&](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            std::string key, value;
            std::vector<std::string> items;
            CIniFile::SplitKeyValue(line, key, value);
            CIniFile::SplitList(value, ",", items);
            for (const RangeKey& r : ranges)
                if (key == r.key) {
                    // "50,10" stores 50 as the upper and 10 as the lower limit. "50" alone has no
                    // second item, so the lower limit becomes 0.
                    out.*r.max = ListNumber(items, 0);
                    out.*r.min = ListNumber(items, 1);
                }
            // Only the low byte is kept, so 1 stays 1 and 257 also becomes 1, while 256 becomes 0
            // and reads as off.
            for (const FlagKey& f : flags)
                if (key == f.key)
                    out.*f.flag = (uint8_t)(ListNumber(items, 0) & 0xFF);
            for (const NumberKey<PowerTestConfig>& d : delays)
                if (key == d.key)
                    out.*d.field = ListNumber(items, 0);
        }
        return true;
    });
}

// Empties the lists only; switches, signal names and numbers stay as loaded. A list added to one
// of these records needs its own line here, whereas the global records not named below have no
// lists.
void FreeItemConfig()
{
    g_WakeupTest.ioInputItems.clear();
    g_WakeupTest.ioDisabledItems.clear();
    g_WakeupTest.pwmItems.clear();
    g_WakeupTest.pwmDisabledItems.clear();
    for (std::vector<ConfigEntry>& messages : g_WakeupTest.canMessages)
        messages.clear();
    g_EepromTest.compareRanges.clear();
    g_ExternalCommTest.items.clear();
}
