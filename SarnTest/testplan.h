#pragma once
// SarnTest's test plan ".\\SarntestIni\\Sarntest.ini": the channel roles, the switch and position of every
// test item, the debug command channel's defaults and the device information, plus (through the headers
// included below) the sections of the single test items. All records are process-wide globals, filled
// once by LoadConfig on the main thread and read only afterwards. A missing section or key leaves its
// fields empty, 0 or at the default noted with the field.
#include <cstdint>
#include <vector>

#include "SarnTest/configentry.h"
#include "SarnTest/inifile.h"
#include "SarnTest/testplanhv.h"
#include "SarnTest/testplanio.h"
#include "SarnTest/testplanitems.h"

// The plan file, relative to the working folder (CIniFile prefixes ".//").
#define SARNTEST_PLAN_FILE ".\\SarntestIni\\Sarntest.ini"

// The program's plan, read whole before main (SarnTest/testplanfile.cpp); without any section in it the
// program has printed ERR110 and halts before main. main passes it to LoadConfig.
extern CIniFile g_TestPlanIni;

// Channels of the shared channel table that play fixed roles, section [通道信息].
enum ChannelRole {
    ROLE_DEBUG_COMMAND,            // DEBUG调试命令通道
    ROLE_FPARA_STATUS,             // FPARA配置参数状态通道
    ROLE_EPARA_STATUS,             // EPARA配置参数状态通道
    ROLE_CALIBRATION_STATUS,       // 校准参数状态通道
    ROLE_CUSTOMER_INFO_STATUS,     // 客户信息状态通道
    ROLE_FACTORY_INFO_STATUS,      // 出厂信息状态通道
    ROLE_VEHICLE_INFO_STATUS,      // 车辆信息状态通道
    ROLE_DEVICE_INFO_STATUS,       // 设备信息状态通道
    ROLE_IO_COUNT,                 // IO数量通道
    ROLE_IO_INPUT_STATUS,          // IO输入状态通道
    ROLE_IO_OUTPUT_STATUS,         // IO输出状态通道
    ROLE_AD_SAMPLING_STATUS,       // AD采样状态通道
    ROLE_PWM_SAMPLING_STATUS,      // PWM采样状态通道
    ROLE_HIGH_VOLTAGE_MEASURE,     // 高压测量通道
    ROLE_INSULATION_MEASURE,       // 绝缘检测通道
    ROLE_CURRENT_SAMPLING,         // 电流采样通道
    ROLE_VOLTAGE_SAMPLING,         // 电压采样通道
    ROLE_VOLTAGE_REPORT,           // 电压上报通道
    ROLE_VOLTAGE_CALIB_VALUE,      // 电压校准值通道
    ROLE_VOLTAGE_CALIB_ENABLE,     // 电压校准使能通道
    ROLE_FACTORY_VOLTAGE_BASE,     // 出厂电压基准值通道
    ROLE_TEMP_CALIB_VALUE,         // 温度校准值通道
    ROLE_TEMP_CALIB_ENABLE,        // 温度校准值使能通道
    ROLE_INTERNAL_TEMP_CALIB_ENABLE,  // 内部温度校准值使能通道
    ROLE_RTC_STATUS,               // RTC状态通道
    ROLE_SPI_STATUS,               // SPI状态通道
    ROLE_SPI_CLEAR,                // SPI数据清除通道
    ROLE_IO_OUTPUT_CONTROL,        // IO输出控制
    ROLE_DEVICE_INFO_WRITE,        // 设备信息写入通道
    ROLE_FACTORY_INFO_WRITE,       // 出厂信息写入通道
    ROLE_VEHICLE_INFO_WRITE,       // 车辆信息写入通道
    ROLE_CUSTOMER_INFO_WRITE,      // 客户信息写入通道
    ROLE_CALIB_INFO_WRITE,         // 校准信息写入通道
    ROLE_FPARA_WRITE,              // FPARA信息写入通道
    ROLE_EPARA_WRITE,              // EPARA信息写入通道
    ROLE_CAN1_TEST_STATUS,         // CAN1测试状态通道
    ROLE_CAN2_TEST_STATUS,         // CAN2测试状态通道
    ROLE_CAN3_TEST_STATUS,         // CAN3测试状态通道
    ROLE_CAN4_TEST_STATUS,         // CAN4测试状态通道
    ROLE_CAN_TEST_CONTROL,         // CAN测试控制通道
    ROLE_MAIN_TEMPERATURE,         // 主控温度测量通道
    CHANNEL_ROLE_COUNT
};

// The test items in the key order of [测试开关] and [测试顺序].
enum TestItem {
    ITEM_DEVICE_INFO,          // 设备信息测试
    ITEM_CONFIG_PARAM,         // 配置参数测试
    ITEM_WAKEUP,               // 唤醒测试
    ITEM_EEPROM,               // EEPROM测试
    ITEM_RTC,                  // RTC测试
    ITEM_RTC_WAKEUP,           // RTC唤醒测试 (read, not run: the wake-up item holds that check)
    ITEM_SPI,                  // SPI测试
    ITEM_HVIL,                 // 高压互锁测试
    ITEM_IO,                   // IO测试
    ITEM_CAN,                  // CAN测试
    ITEM_EXTERNAL_COMM,        // 外部通讯测试
    ITEM_POWER,                // 功耗测试
    ITEM_INSULATION,           // 绝缘测试
    ITEM_HIGH_VOLTAGE,         // 高压测试
    ITEM_VOLTAGE_CALIBRATION,  // 电压校准
    ITEM_BALANCING,            // 均衡测试
    ITEM_TEMPERATURE,          // 温度测试
    ITEM_SPI_CLEAR,            // 清除SPI数据
    ITEM_SOC_SETTING,          // SOC设置
    ITEM_AFE_CURRENT,          // AFE电流测试
    ITEM_REPORT_UPLOAD,        // 测试报告上传测试
    TEST_ITEM_COUNT
};

// The GBK key of a role or item in the plan.
const char* ChannelRoleKey(ChannelRole role);
const char* TestItemKey(TestItem item);

struct ChannelRoleConfig {
    ConfigEntry entries[CHANNEL_ROLE_COUNT];  // value: the channel's name
    const std::string& Channel(ChannelRole role) const { return entries[role].value; }
};

// [DEBUG调试命令通道]: seven lines "signal=value" by position. The fixture defaults write entries 0 to 5;
// the device-information items also use entry 5 and the value of entry 6.
struct DebugCommandConfig {
    static const int kEntries = 7;
    ConfigIntEntry entries[kEntries];
};

struct TestSwitchConfig {
    ConfigEntry items[TEST_ITEM_COUNT];
    bool IsOn(TestItem item) const { return IsEnabled(items[item]); }
};

struct TestOrderConfig {
    ConfigEntry items[TEST_ITEM_COUNT];
    // True when the item's position text is exactly `position` in decimal (no sign, zero or blank).
    bool RunsAt(TestItem item, int position) const;
};

// [设备信息], [BOOT信息比较开关] and [StageComparion区间].
struct DeviceInfoConfig {
    ConfigEntry deviceIdStatusItem;     // 设备ID状态项
    ConfigEntry deviceIdControlItem;    // 设备ID控制项
    ConfigEntry hardwareVersionItem;    // 设备硬件版本控制项
    ConfigEntry softwareVersionItem;    // 设备软件版本控制项
    ConfigEntry vendorNumber;           // 设备厂商号
    ConfigEntry idAutoIncrement;        // 设备ID自增控制开关
    ConfigEntry voltageCalibDownload;   // 设备电压校准参数下发 ("DISABLE" skips the calibration)
    ConfigEntry useCs5480;              // 使用Sarn_CS5480
    ConfigEntry cs5480Base;             // 5480校准基准 ("GPV" or "RTP1")
    ConfigEntry genericPwmCheck;        // 使用通用PWM检测
    ConfigEntry hvmCalib;               // HVM_CALIB
    int32_t hvmCalibGainMin = 0;        // HVM_CALIB_GAININ
    int32_t hvmCalibGainMax = 0;        // HVM_CALIB_GAINMAX
    int32_t hvmErrorCoef = 0;           // HVM_ERROR_COEF, per mille; 5 after LoadDeviceInfo when missing
    int32_t hvmGpvError = 0;            // HVM_GPV_ERROR, µV; 400000 after LoadDeviceInfo when missing
    ConfigEntry idRadix;                // 设备ID进制 ("HEX" or decimal)
    ConfigIntEntry productionVoltageBase;  // 设备电压生产校准基准
    ConfigIntEntry factoryVoltageBase;     // 设备电压出厂校准基准
    ConfigEntry model;                  // 设备型号
    ConfigIntEntry idProjectNumber;     // 设备ID项目号
    ConfigIntEntry idDownloadMode;      // 设备ID下发模式选择 (compared with the run mode)
    ConfigEntry stageComparison;        // StageComparion
    ConfigEntry typicalComparison;      // TypicalComparion
    std::vector<ConfigIntEntry> comparisonRanges;  // pairs: start number, length
    uint32_t comparisonRangeCount = 0;
    uint8_t idStartPosition = 0;        // 设备ID起始位 (low byte), 1-based
    uint8_t idLength = 0;               // 设备ID长度 (low byte)
    ConfigEntry ftpServer;              // FTP服务器地址
    ConfigEntry ftpUser;                // FTP服务器登录用户名
    ConfigEntry ftpPassword;            // FTP服务器登录密码
};

extern ChannelRoleConfig g_ChannelRoles;
extern DebugCommandConfig g_DebugCommands;
extern TestSwitchConfig g_TestSwitches;
extern TestOrderConfig g_TestOrder;
extern DeviceInfoConfig g_DeviceInfo;

// Section loaders. Those that return bool return false after printing the plan error that makes testing
// impossible (the caller then stops); the others cannot fail.
void LoadTestSwitches(const CIniFile& ini, TestSwitchConfig& out);
void LoadTestOrder(const CIniFile& ini, TestOrderConfig& out);
void LoadChannelRoles(const CIniFile& ini, ChannelRoleConfig& out);
void LoadDebugChannel(const CIniFile& ini, DebugCommandConfig& out);
bool LoadDeviceInfo(const CIniFile& ini, DeviceInfoConfig& out);

// Loads every record of the plan into the globals, in the plan's fixed order. False after a plan error
// has been printed: the program must then halt (print nothing more and not exit) so that the operator
// sees the message; the loaders after the failing one have not run.
bool LoadConfig(const CIniFile& ini);
bool LoadConfig();  // from g_TestPlanIni

// Releases the variable-length lists of all records; called once on the way out.
void FreeConfig();
