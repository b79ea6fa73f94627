#pragma once
// Test-plan sections of the configuration-parameter, wake-up, EEPROM, RTC, SPI-flash, SPI-erase,
// external-communication and power-consumption items. Switches are on only for exactly "ENABLE"
// (IsEnabled); "signal" fields hold the name of a signal of the shared channel table.
#include <cstdint>
#include <string>
#include <vector>

#include "SarnTest/configentry.h"

class CIniFile;

// [配置参数测试项目开关] (first section only).
struct ConfigParamTestConfig {
    ConfigEntry fparaTest;         // FPARA参数测试
    ConfigEntry calibTest;         // 校准参数测试
    ConfigEntry factoryInfoTest;   // 出厂信息参数测试
    ConfigEntry vehicleInfoTest;   // 车辆信息参数测试
    ConfigEntry customerInfoTest;  // 客户信息参数测试
    ConfigIntEntry itemCount;      // 配置参数测试项目数: blocks that must pass
    ConfigEntry fparaDownload;     // FPARA参数下发
};

// One line of [IO输入唤醒测试项目] or [禁止IO唤醒测试项目]: label=control signal,status signal.
struct WakeupIoItem {
    std::string label;
    std::string control;
    std::string status;
};

// [唤醒测试项目开关] and the wake-up list sections (every section of those names; a later list section
// replaces the list of an earlier one).
struct WakeupTestConfig {
    ConfigEntry pwmWake;               // PWM波唤醒
    ConfigEntry ioInputWake;           // IO输入唤醒
    ConfigEntry rtcWake;               // RTC唤醒
    ConfigEntry canWake;               // CAN通讯唤醒
    ConfigEntry ioWakeDisabled;        // 禁止IO唤醒
    ConfigEntry pwmWakeDisabled;       // 禁止PWM唤醒
    ConfigEntry mcuHoldTest;           // MCUHOLD测试
    ConfigEntry mcuHoldSignal;         // MCUHOUD信号 (so spelt in the plan)
    ConfigEntry defaultWakeSource;     // 默认唤醒源: fixture signal of the default wake-up source
    ConfigEntry singlePwmWake;         // 单次PWM唤醒 (read, not used)
    ConfigEntry singleIoInputWake;     // 单次IO输入唤醒 (read, not used)
    ConfigEntry powerDownTest;         // POWERDOWN测试
    ConfigEntry powerDownSignal;       // POWERDOWN信号
    ConfigEntry clearPowerOnSelfWake;  // 清除上电自唤醒 (read, not used)
    int32_t powerOnSelfWakeMs = 0;     // 上电自唤醒时间

    std::vector<WakeupIoItem> ioInputItems;        // [IO输入唤醒测试项目]
    std::vector<WakeupIoItem> ioDisabledItems;     // [禁止IO唤醒测试项目]
    std::vector<ConfigIntEntry> pwmItems;          // [PWM波唤醒测试项目]: label, PWM source value
    std::vector<ConfigIntEntry> pwmDisabledItems;  // [禁止PWM波唤醒测试项目]
    std::vector<ConfigEntry> canMessages[3];       // [CAN0唤醒测试报文配置] .. [CAN2唤醒测试报文配置]
};

// [CAN唤醒测试项目开关]: keys CAN0, CAN1, CAN2.
struct CanWakeupSwitchConfig {
    ConfigEntry can[3];
};

// [EEPROM测试开关] and [EEPROM参数比对区间] (every section).
struct EepromTestConfig {
    ConfigEntry powerLossTest;     // 掉电测试
    ConfigEntry pbcuFlag;          // PBCU标志; "DISABLE" after LoadEepromItems when missing
    ConfigEntry paramCompare;      // 参数比对
    ConfigEntry resetCountSignal;  // 复位次数信号
    std::vector<ConfigIntEntry> compareRanges;  // pairs: start number, length
};

struct RtcTestConfig {
    ConfigEntry selfTestSignal;  // [RTC测试项目] RTC自检结果信号
};

struct SpiTestConfig {
    ConfigEntry selfTestSignal;  // [SPI测试项目] SPI自检结果信号
};

struct SpiClearConfig {
    ConfigEntry resultSignal;        // [SPI清除数据项目] 清除SPI数据结果信号
    ConfigEntry flashModuleVersion;  // SPI_FLASH模块版本: "2" selects module version 2
};

// [外部通讯测试项目] (first section only): signal name and the first comma-separated number of the value.
struct ExternalCommTestConfig {
    std::vector<ConfigIntEntry> items;
};

// [功耗测试项目] (every section). Ranges give the upper limit first: "50,10" accepts 10 to 50.
struct PowerTestConfig {
    int32_t workMax = 0, workMin = 0;            // 工作功耗范围
    int32_t sleepMax = 0, sleepMin = 0;          // 休眠功耗范围
    int32_t powerDownMax = 0, powerDownMin = 0;  // 掉电功耗范围
    uint8_t workTestOn = 0;                      // 工作功耗测试开关 (low byte; on when not 0)
    uint8_t sleepTestOn = 0;                     // 休眠功耗测试开关
    uint8_t powerDownTestOn = 0;                 // 掉电功耗测试开关
    int32_t powerDownPrepareMs = 0;              // 掉电延时准备
    int32_t wakeSourceRemoveDelayMs = 0;         // 去唤醒源延时; 1000 after LoadPowerItems when missing
};

extern ConfigParamTestConfig g_ConfigParamTest;
extern WakeupTestConfig g_WakeupTest;
extern CanWakeupSwitchConfig g_CanWakeupSwitches;
extern EepromTestConfig g_EepromTest;
extern RtcTestConfig g_RtcTest;
extern SpiTestConfig g_SpiTest;
extern SpiClearConfig g_SpiClear;
extern ExternalCommTestConfig g_ExternalCommTest;
extern PowerTestConfig g_PowerTest;

void LoadConfigParamItems(const CIniFile& ini, ConfigParamTestConfig& out);
void LoadWakeupItems(const CIniFile& ini, WakeupTestConfig& out, CanWakeupSwitchConfig& canOut);
bool LoadEepromItems(const CIniFile& ini, EepromTestConfig& out);  // false: odd range count (printed)
void LoadRtcItems(const CIniFile& ini, RtcTestConfig& out);
void LoadSpiItems(const CIniFile& ini, SpiTestConfig& out);
void LoadSpiClearItems(const CIniFile& ini, SpiClearConfig& out);
void LoadExternalCommItems(const CIniFile& ini, ExternalCommTestConfig& out);
void LoadPowerItems(const CIniFile& ini, PowerTestConfig& out);

// Releases the lists of these records (part of FreeConfig).
void FreeItemConfig();
