/*
 * Turns the sections of the parsed plan file into the process-wide records that the test items
 * read later. Fixed key tables pair a plan key with an enum index or with a member of
 * DeviceInfoConfig, and small loaders run a section's lines through those tables. LoadConfig calls
 * these loaders and those of the neighbouring plan modules in one fixed order and stops at the
 * first that reports an error. A key missing from the plan leaves its field at the initial or
 * default value. FreeConfig empties the lists at the end and works on the global records directly.
 */
#include "SarnTest/testplan.h"

#include <cstdio>
#include <string>

#include "SarnTest/pathtext.h"
#include "SarnTest/plansections.h"

// The loaders take their record as a parameter, so they can fill any instance; LoadConfig is what
// ties them to these globals.
ChannelRoleConfig g_ChannelRoles;
DebugCommandConfig g_DebugCommands;
TestSwitchConfig g_TestSwitches;
TestOrderConfig g_TestOrder;
DeviceInfoConfig g_DeviceInfo;

namespace {

// Indexed by ChannelRole: entry i must be the key of enumerator i, because ReadKeyedEntries stores
// a match at the table index and Channel(role) reads it back by the enum. For example 高压测量通道
// stands at index 13, the value of ROLE_HIGH_VOLTAGE_MEASURE. A role added to the enum without a
// key here still compiles but leaves a null pointer, which the comparison with std::string cannot
// take.
const char* const kRoleKeys[CHANNEL_ROLE_COUNT] = {
    "DEBUG\xB5\xF7\xCA\xD4\xC3\xFC\xC1\xEE\xCD\xA8\xB5\xC0" /* DEBUG调试命令通道 */,
    "FPARA\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* FPARA配置参数状态通道 */,
    "EPARA\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* EPARA配置参数状态通道 */,
    "\xD0\xA3\xD7\xBC\xB2\xCE\xCA\xFD\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* 校准参数状态通道 */,
    "\xBF\xCD\xBB\xA7\xD0\xC5\xCF\xA2\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* 客户信息状态通道 */,
    "\xB3\xF6\xB3\xA7\xD0\xC5\xCF\xA2\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* 出厂信息状态通道 */,
    "\xB3\xB5\xC1\xBE\xD0\xC5\xCF\xA2\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* 车辆信息状态通道 */,
    "\xC9\xE8\xB1\xB8\xD0\xC5\xCF\xA2\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* 设备信息状态通道 */,
    "IO\xCA\xFD\xC1\xBF\xCD\xA8\xB5\xC0" /* IO数量通道 */,
    "IO\xCA\xE4\xC8\xEB\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* IO输入状态通道 */,
    "IO\xCA\xE4\xB3\xF6\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* IO输出状态通道 */,
    "AD\xB2\xC9\xD1\xF9\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* AD采样状态通道 */,
    "PWM\xB2\xC9\xD1\xF9\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* PWM采样状态通道 */,
    "\xB8\xDF\xD1\xB9\xB2\xE2\xC1\xBF\xCD\xA8\xB5\xC0" /* 高压测量通道 */,
    "\xBE\xF8\xD4\xB5\xBC\xEC\xB2\xE2\xCD\xA8\xB5\xC0" /* 绝缘检测通道 */,
    "\xB5\xE7\xC1\xF7\xB2\xC9\xD1\xF9\xCD\xA8\xB5\xC0" /* 电流采样通道 */,
    "\xB5\xE7\xD1\xB9\xB2\xC9\xD1\xF9\xCD\xA8\xB5\xC0" /* 电压采样通道 */,
    "\xB5\xE7\xD1\xB9\xC9\xCF\xB1\xA8\xCD\xA8\xB5\xC0" /* 电压上报通道 */,
    "\xB5\xE7\xD1\xB9\xD0\xA3\xD7\xBC\xD6\xB5\xCD\xA8\xB5\xC0" /* 电压校准值通道 */,
    "\xB5\xE7\xD1\xB9\xD0\xA3\xD7\xBC\xCA\xB9\xC4\xDC\xCD\xA8\xB5\xC0" /* 电压校准使能通道 */,
    "\xB3\xF6\xB3\xA7\xB5\xE7\xD1\xB9\xBB\xF9\xD7\xBC\xD6\xB5\xCD\xA8\xB5\xC0" /* 出厂电压基准值通道 */,
    "\xCE\xC2\xB6\xC8\xD0\xA3\xD7\xBC\xD6\xB5\xCD\xA8\xB5\xC0" /* 温度校准值通道 */,
    "\xCE\xC2\xB6\xC8\xD0\xA3\xD7\xBC\xD6\xB5\xCA\xB9\xC4\xDC\xCD\xA8\xB5\xC0" /* 温度校准值使能通道 */,
    "\xC4\xDA\xB2\xBF\xCE\xC2\xB6\xC8\xD0\xA3\xD7\xBC\xD6\xB5\xCA\xB9\xC4\xDC\xCD\xA8\xB5\xC0" /* 内部温度校准值使能通道 */,
    "RTC\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* RTC状态通道 */,
    "SPI\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* SPI状态通道 */,
    "SPI\xCA\xFD\xBE\xDD\xC7\xE5\xB3\xFD\xCD\xA8\xB5\xC0" /* SPI数据清除通道 */,
    "IO\xCA\xE4\xB3\xF6\xBF\xD8\xD6\xC6" /* IO输出控制 */,
    "\xC9\xE8\xB1\xB8\xD0\xC5\xCF\xA2\xD0\xB4\xC8\xEB\xCD\xA8\xB5\xC0" /* 设备信息写入通道 */,
    "\xB3\xF6\xB3\xA7\xD0\xC5\xCF\xA2\xD0\xB4\xC8\xEB\xCD\xA8\xB5\xC0" /* 出厂信息写入通道 */,
    "\xB3\xB5\xC1\xBE\xD0\xC5\xCF\xA2\xD0\xB4\xC8\xEB\xCD\xA8\xB5\xC0" /* 车辆信息写入通道 */,
    "\xBF\xCD\xBB\xA7\xD0\xC5\xCF\xA2\xD0\xB4\xC8\xEB\xCD\xA8\xB5\xC0" /* 客户信息写入通道 */,
    "\xD0\xA3\xD7\xBC\xD0\xC5\xCF\xA2\xD0\xB4\xC8\xEB\xCD\xA8\xB5\xC0" /* 校准信息写入通道 */,
    "FPARA\xD0\xC5\xCF\xA2\xD0\xB4\xC8\xEB\xCD\xA8\xB5\xC0" /* FPARA信息写入通道 */,
    "EPARA\xD0\xC5\xCF\xA2\xD0\xB4\xC8\xEB\xCD\xA8\xB5\xC0" /* EPARA信息写入通道 */,
    "CAN1\xB2\xE2\xCA\xD4\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* CAN1测试状态通道 */,
    "CAN2\xB2\xE2\xCA\xD4\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* CAN2测试状态通道 */,
    "CAN3\xB2\xE2\xCA\xD4\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* CAN3测试状态通道 */,
    "CAN4\xB2\xE2\xCA\xD4\xD7\xB4\xCC\xAC\xCD\xA8\xB5\xC0" /* CAN4测试状态通道 */,
    "CAN\xB2\xE2\xCA\xD4\xBF\xD8\xD6\xC6\xCD\xA8\xB5\xC0" /* CAN测试控制通道 */,
    "\xD6\xF7\xBF\xD8\xCE\xC2\xB6\xC8\xB2\xE2\xC1\xBF\xCD\xA8\xB5\xC0" /* 主控温度测量通道 */,
};

// Indexed by TestItem under the same rule; the switch and order sections share this table, so an
// item has one spelling for both. A hex escape swallows every hex digit after it: \xFD followed by
// SPI is fine because S is no hex digit, but a key that goes on with a digit or a letter from A to
// F needs its literal split in two.
const char* const kItemKeys[TEST_ITEM_COUNT] = {
    "\xC9\xE8\xB1\xB8\xD0\xC5\xCF\xA2\xB2\xE2\xCA\xD4" /* 设备信息测试 */,
    "\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD\xB2\xE2\xCA\xD4" /* 配置参数测试 */,
    "\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4" /* 唤醒测试 */,
    "EEPROM\xB2\xE2\xCA\xD4" /* EEPROM测试 */,
    "RTC\xB2\xE2\xCA\xD4" /* RTC测试 */,
    "RTC\xBB\xBD\xD0\xD1\xB2\xE2\xCA\xD4" /* RTC唤醒测试 */,
    "SPI\xB2\xE2\xCA\xD4" /* SPI测试 */,
    "\xB8\xDF\xD1\xB9\xBB\xA5\xCB\xF8\xB2\xE2\xCA\xD4" /* 高压互锁测试 */,
    "IO\xB2\xE2\xCA\xD4" /* IO测试 */,
    "CAN\xB2\xE2\xCA\xD4" /* CAN测试 */,
    "\xCD\xE2\xB2\xBF\xCD\xA8\xD1\xB6\xB2\xE2\xCA\xD4" /* 外部通讯测试 */,
    "\xB9\xA6\xBA\xC4\xB2\xE2\xCA\xD4" /* 功耗测试 */,
    "\xBE\xF8\xD4\xB5\xB2\xE2\xCA\xD4" /* 绝缘测试 */,
    "\xB8\xDF\xD1\xB9\xB2\xE2\xCA\xD4" /* 高压测试 */,
    "\xB5\xE7\xD1\xB9\xD0\xA3\xD7\xBC" /* 电压校准 */,
    "\xBE\xF9\xBA\xE2\xB2\xE2\xCA\xD4" /* 均衡测试 */,
    "\xCE\xC2\xB6\xC8\xB2\xE2\xCA\xD4" /* 温度测试 */,
    "\xC7\xE5\xB3\xFDSPI\xCA\xFD\xBE\xDD" /* 清除SPI数据 */,
    "SOC\xC9\xE8\xD6\xC3" /* SOC设置 */,
    "AFE\xB5\xE7\xC1\xF7\xB2\xE2\xCA\xD4" /* AFE电流测试 */,
    "\xB2\xE2\xCA\xD4\xB1\xA8\xB8\xE6\xC9\xCF\xB4\xAB\xB2\xE2\xCA\xD4" /* 测试报告上传测试 */,
};

const char kSectionChannels[] = "\xCD\xA8\xB5\xC0\xD0\xC5\xCF\xA2" /* 通道信息 */;
const char kSectionSwitches[] = "\xB2\xE2\xCA\xD4\xBF\xAA\xB9\xD8" /* 测试开关 */;
const char kSectionOrder[] = "\xB2\xE2\xCA\xD4\xCB\xB3\xD0\xF2" /* 测试顺序 */;
// Same text as the first entry of kRoleKeys but a different use: here it names a section whose
// lines are signals, there a key inside [通道信息] whose value is a channel name.
const char kSectionDebug[] = "DEBUG\xB5\xF7\xCA\xD4\xC3\xFC\xC1\xEE\xCD\xA8\xB5\xC0" /* DEBUG调试命令通道 */;
const char kSectionDeviceInfo[] = "\xC9\xE8\xB1\xB8\xD0\xC5\xCF\xA2" /* 设备信息 */;
const char kSectionBootCompare[] = "BOOT\xD0\xC5\xCF\xA2\xB1\xC8\xBD\xCF\xBF\xAA\xB9\xD8" /* BOOT信息比较开关 */;
const char kSectionStageRanges[] = "StageComparion\xC7\xF8\xBC\xE4" /* StageComparion区间 */;

// Each row ties a key to a pointer to member, so a new text field needs a member and a row here
// but no further branch in LoadDeviceInfo. The member type selects the table: ConfigEntry here,
// ConfigIntEntry and plain int32_t in the two tables below.
const TextKey<DeviceInfoConfig> kDeviceTextKeys[] = {
    {"\xC9\xE8\xB1\xB8ID\xD7\xB4\xCC\xAC\xCF\xEE" /* 设备ID状态项 */, &DeviceInfoConfig::deviceIdStatusItem},
    {"\xC9\xE8\xB1\xB8ID\xBF\xD8\xD6\xC6\xCF\xEE" /* 设备ID控制项 */, &DeviceInfoConfig::deviceIdControlItem},
    {"\xC9\xE8\xB1\xB8\xD3\xB2\xBC\xFE\xB0\xE6\xB1\xBE\xBF\xD8\xD6\xC6\xCF\xEE" /* 设备硬件版本控制项 */, &DeviceInfoConfig::hardwareVersionItem},
    {"\xC9\xE8\xB1\xB8\xC8\xED\xBC\xFE\xB0\xE6\xB1\xBE\xBF\xD8\xD6\xC6\xCF\xEE" /* 设备软件版本控制项 */, &DeviceInfoConfig::softwareVersionItem},
    {"\xC9\xE8\xB1\xB8\xB3\xA7\xC9\xCC\xBA\xC5" /* 设备厂商号 */, &DeviceInfoConfig::vendorNumber},
    {"\xC9\xE8\xB1\xB8ID\xD7\xD4\xD4\xF6\xBF\xD8\xD6\xC6\xBF\xAA\xB9\xD8" /* 设备ID自增控制开关 */, &DeviceInfoConfig::idAutoIncrement},
    {"\xC9\xE8\xB1\xB8\xB5\xE7\xD1\xB9\xD0\xA3\xD7\xBC\xB2\xCE\xCA\xFD\xCF\xC2\xB7\xA2" /* 设备电压校准参数下发 */, &DeviceInfoConfig::voltageCalibDownload},
    {"\xCA\xB9\xD3\xC3Sarn_CS5480" /* 使用Sarn_CS5480 */, &DeviceInfoConfig::useCs5480},
    {"5480\xD0\xA3\xD7\xBC\xBB\xF9\xD7\xBC" /* 5480校准基准 */, &DeviceInfoConfig::cs5480Base},
    {"\xCA\xB9\xD3\xC3\xCD\xA8\xD3\xC3PWM\xBC\xEC\xB2\xE2" /* 使用通用PWM检测 */, &DeviceInfoConfig::genericPwmCheck},
    {"HVM_CALIB", &DeviceInfoConfig::hvmCalib},
    {"\xC9\xE8\xB1\xB8ID\xBD\xF8\xD6\xC6" /* 设备ID进制 */, &DeviceInfoConfig::idRadix},
    {"\xC9\xE8\xB1\xB8\xD0\xCD\xBA\xC5" /* 设备型号 */, &DeviceInfoConfig::model},
    {"FTP\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xD8\xD6\xB7" /* FTP服务器地址 */, &DeviceInfoConfig::ftpServer},
    {"FTP\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xC7\xC2\xBC\xD3\xC3\xBB\xA7\xC3\xFB" /* FTP服务器登录用户名 */, &DeviceInfoConfig::ftpUser},
    {"FTP\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xC7\xC2\xBC\xC3\xDC\xC2\xEB" /* FTP服务器登录密码 */, &DeviceInfoConfig::ftpPassword},
};

const IntEntryKey<DeviceInfoConfig> kDeviceIntEntryKeys[] = {
    {"\xC9\xE8\xB1\xB8\xB5\xE7\xD1\xB9\xC9\xFA\xB2\xFA\xD0\xA3\xD7\xBC\xBB\xF9\xD7\xBC" /* 设备电压生产校准基准 */, &DeviceInfoConfig::productionVoltageBase},
    {"\xC9\xE8\xB1\xB8\xB5\xE7\xD1\xB9\xB3\xF6\xB3\xA7\xD0\xA3\xD7\xBC\xBB\xF9\xD7\xBC" /* 设备电压出厂校准基准 */, &DeviceInfoConfig::factoryVoltageBase},
    {"\xC9\xE8\xB1\xB8ID\xCF\xEE\xC4\xBF\xBA\xC5" /* 设备ID项目号 */, &DeviceInfoConfig::idProjectNumber},
    {"\xC9\xE8\xB1\xB8ID\xCF\xC2\xB7\xA2\xC4\xA3\xCA\xBD\xD1\xA1\xD4\xF1" /* 设备ID下发模式选择 */, &DeviceInfoConfig::idDownloadMode},
};

// Without their keys the two gain limits stay 0, while the two error values get their defaults in
// LoadDeviceInfo. The spelling must equal the plan's key, HVM_CALIB_GAININ included, or the member
// is not filled.
const NumberKey<DeviceInfoConfig> kDeviceNumberKeys[] = {
    {"HVM_CALIB_GAININ", &DeviceInfoConfig::hvmCalibGainMin},
    {"HVM_CALIB_GAINMAX", &DeviceInfoConfig::hvmCalibGainMax},
    {"HVM_ERROR_COEF", &DeviceInfoConfig::hvmErrorCoef},
    {"HVM_GPV_ERROR", &DeviceInfoConfig::hvmGpvError},
};

// These keys stand in a section of their own, yet fill the same DeviceInfoConfig record as the
// tables above.
const TextKey<DeviceInfoConfig> kBootCompareKeys[] = {
    {"StageComparion", &DeviceInfoConfig::stageComparison},
    {"TypicalComparion", &DeviceInfoConfig::typicalComparison},
};

// Kept out of the tables because their fields are uint8_t, which none of the three row types can
// point to; LoadDeviceInfo compares them by hand.
const char kKeyIdStart[] = "\xC9\xE8\xB1\xB8ID\xC6\xF0\xCA\xBC\xCE\xBB" /* 设备ID起始位 */;
const char kKeyIdLength[] = "\xC9\xE8\xB1\xB8ID\xB3\xA4\xB6\xC8" /* 设备ID长度 */;

// Entry i takes the line whose key is keys[i]; a key given twice keeps the later line.
void ReadKeyedEntries(const std::vector<std::string>& lines, const char* const* keys, size_t count,
                      ConfigEntry* entries)
{
    // A line whose key is not in the table is dropped without a message, and an entry that no line
    // names is left untouched. With kItemKeys the line "RTC测试=3" puts "3" into entry 4, which is
    // ITEM_RTC.
    for (const std::string& line : lines) {
        std::string key, value;
        CIniFile::SplitKeyValue(line, key, value);
        for (size_t i = 0; i < count; i++)
            if (key == keys[i]) {
                // The key is stored along with the value, so in a fresh record an empty key marks
                // an entry that the plan did not give.
                entries[i].key = key;
                entries[i].value = value;
            }
    }
}

}  // namespace

// An index outside the table, CHANNEL_ROLE_COUNT included, yields an empty string and not null, so
// the result can be printed or turned into a std::string unchecked.
const char* ChannelRoleKey(ChannelRole role)
{
    return role >= 0 && role < CHANNEL_ROLE_COUNT ? kRoleKeys[role] : "";
}

const char* TestItemKey(TestItem item)
{
    return item >= 0 && item < TEST_ITEM_COUNT ? kItemKeys[item] : "";
}

// Compares text, not numbers: "3" runs at position 3, "03" does not. An item without an entry has
// an empty text, which equals no position, so it does not run. Two items may carry the same
// position; both then match, and the caller's evaluation order decides which comes first.
bool TestOrderConfig::RunsAt(TestItem item, int position) const
{
    return item >= 0 && item < TEST_ITEM_COUNT && items[item].value == std::to_string(position);
}

void LoadTestSwitches(const CIniFile& ini, TestSwitchConfig& out)
{
    // The argument true limits the reading to the first section of this name; a repeated section
    // is ignored. The callback returns true because no content of this section counts as an error.
    ForEachSection(ini, kSectionSwitches, true, [&](const std::vector<std::string>& lines) {
        ReadKeyedEntries(lines, kItemKeys, TEST_ITEM_COUNT, out.items);
        return true;
    });
}

// Stores the positions as raw text without checking for gaps, duplicates or non-numbers; RunsAt
// does the interpreting.
void LoadTestOrder(const CIniFile& ini, TestOrderConfig& out)
{
    ForEachSection(ini, kSectionOrder, true, [&](const std::vector<std::string>& lines) {
        ReadKeyedEntries(lines, kItemKeys, TEST_ITEM_COUNT, out.items);
        return true;
    });
}

// Stores channel names only; whether a channel of that name exists is not checked here.
void LoadChannelRoles(const CIniFile& ini, ChannelRoleConfig& out)
{
    ForEachSection(ini, kSectionChannels, true, [&](const std::vector<std::string>& lines) {
        ReadKeyedEntries(lines, kRoleKeys, CHANNEL_ROLE_COUNT, out.entries);
        return true;
    });
}

// Goes by line position and not by key, so the order of the lines in the plan matters: the first
// line becomes entry 0 whatever its signal is called. With fewer than seven lines the remaining
// entries keep their state.
void LoadDebugChannel(const CIniFile& ini, DebugCommandConfig& out)
{
    ForEachSection(ini, kSectionDebug, true, [&](const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); i++) {
            // A surplus line is reported and skipped without failing the load: nine lines fill
            // entries 0 to 6 and print the message twice. The check must precede the write, since
            // the array has exactly kEntries places.
            if (i >= (size_t)DebugCommandConfig::kEntries) {
                PlanMessage("config error\n");
                continue;
            }
            CIniFile::SplitKeyInt(lines[i], out.entries[i].key, out.entries[i].value);
        }
        return true;
    });
}

// Reads three kinds of section into one record. A rejected model ends the load before the BOOT and
// range sections are read, so their fields then keep their former state.
bool LoadDeviceInfo(const CIniFile& ini, DeviceInfoConfig& out)
{
    // Set before the sections are read, so that a value from the plan replaces the default; set
    // afterwards they would wipe out the plan's values.
    out.hvmErrorCoef = 5;
    out.hvmGpvError = 400000;
    // The argument false visits every section of this name, so when a key is repeated in a later
    // section the later value wins.
    ForEachSection(ini, kSectionDeviceInfo, false, [&](const std::vector<std::string>& lines) {
        ReadTextKeys(lines, kDeviceTextKeys, out);
        ReadIntEntryKeys(lines, kDeviceIntEntryKeys, out);
        ReadNumberKeys(lines, kDeviceNumberKeys, out);
        // A second pass over the same lines for the two byte-sized fields. Only the low byte is
        // kept: 12 stays 12, while 300 becomes 300 & 0xFF = 44.
        for (const std::string& line : lines) {
            std::string key;
            int32_t value;
            CIniFile::SplitKeyInt(line, key, value);
            if (key == kKeyIdStart)
                out.idStartPosition = (uint8_t)(value & 0xFF);
            else if (key == kKeyIdLength)
                out.idLength = (uint8_t)(value & 0xFF);
        }
        return true;
    });
    // Checked after all device sections have been read, so the test applies to the model that
    // finally holds and not to one that a later section replaces.
    if (!IsPathSafeText(out.model.value)) {
        // The model names the reports and their folders on the server.
        char text[512];
        snprintf(text, sizeof text,
                 "INI_ERROR:设备型号“%s”含有文件名不允许的字符（%s）或“..”，请检查SECTION[设备信息]\n",
                 out.model.value.c_str(), PATH_UNSAFE_CHARACTERS);
        PlanMessage(text);
        return false;
    }
    ForEachSection(ini, kSectionBootCompare, false, [&](const std::vector<std::string>& lines) {
        ReadTextKeys(lines, kBootCompareKeys, out);
        return true;
    });
    // The result of this last step is the result of the whole function; an odd number of lines is
    // what makes the callback fail.
    return ForEachSection(ini, kSectionStageRanges, false, [&](const std::vector<std::string>& lines) {
        // Starts from fresh entries, so a further section of this name replaces the earlier list
        // instead of extending it. The count is that of the lines, not of the pairs: four lines
        // give a count of 4 and two ranges.
        out.comparisonRanges.assign(lines.size(), ConfigIntEntry());
        out.comparisonRangeCount = (uint32_t)lines.size();
        if (lines.size() % 2 != 0) {
            PlanMessage("INI_ERROR:\xC7\xF8\xBC\xE4\xB1\xC8\xBD\xCF\xC6\xF0\xCA\xBC\xBA\xC5\xBA\xCD\xB1\xC8\xB6\xD4\xB3\xA4\xB6\xC8\xB1\xD8\xD0\xEB\xB3\xC9\xB6\xD4\xB3\xF6\xCF\xD6\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[StageComparion\xC7\xF8\xBC\xE4]\n" /* INI_ERROR:区间比较起始号和比对长度必须成对出现，请检查SECTION[StageComparion区间] */);
            return false;
        }
        for (size_t i = 0; i < lines.size(); i++)
            CIniFile::SplitKeyInt(lines[i], out.comparisonRanges[i].key, out.comparisonRanges[i].value);
        return true;
    });
}

// The error-returning loaders are tested one by one so that their message is the last thing
// printed. Records filled before the failure keep their contents; nothing is rolled back.
bool LoadConfig(const CIniFile& ini)
{
    LoadTestSwitches(ini, g_TestSwitches);
    LoadTestOrder(ini, g_TestOrder);
    LoadChannelRoles(ini, g_ChannelRoles);
    LoadDebugChannel(ini, g_DebugCommands);
    if (!LoadDeviceInfo(ini, g_DeviceInfo))
        return false;
    LoadConfigParamItems(ini, g_ConfigParamTest);
    // Fills two records in one call: the wake-up items and the CAN wake-up switches.
    LoadWakeupItems(ini, g_WakeupTest, g_CanWakeupSwitches);
    if (!LoadEepromItems(ini, g_EepromTest))
        return false;
    LoadRtcItems(ini, g_RtcTest);
    LoadSpiItems(ini, g_SpiTest);
    LoadSpiClearItems(ini, g_SpiClear);
    if (!LoadIoItems(ini, g_IoTest))
        return false;
    if (!LoadInsulationItems(ini, g_InsulationTest))
        return false;
    if (!LoadCanItems(ini, g_CanTest))
        return false;
    LoadExternalCommItems(ini, g_ExternalCommTest);
    LoadPowerItems(ini, g_PowerTest);
    if (!LoadHighVoltageItems(ini, g_HighVoltageTest))
        return false;
    // Comes last, so the value listing that this loader prints appears only when the loaders
    // before it have succeeded.
    return LoadAfeCurrentItems(ini, g_AfeCurrentTest);
}

// Covers the variable-length lists; switches, positions, channel roles and the other fixed-size
// records keep their values.
void FreeConfig()
{
    g_DeviceInfo.comparisonRanges.clear();
    // Reset together with the list, since a count left over would point readers at entries that
    // are gone.
    g_DeviceInfo.comparisonRangeCount = 0;
    FreeItemConfig();
    FreeIoConfig();
    FreeHvConfig();
}
