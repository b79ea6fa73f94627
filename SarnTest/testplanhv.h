#pragma once
// Test-plan sections of the CAN, insulation, high-voltage and relay, and AFE current items. Item lists
// hold one item per line (name = key) with the field layouts noted (T text, N number).
#include <cstdint>

#include "SarnTest/configitemlist.h"

class CIniFile;

// [CAN测试项目] (first section only), TTNT: two texts, the baud rate, the bus ("CAN0" .. "CAN2").
struct CanTestConfig {
    static const uint32_t kItemLimit = 10;
    ConfigItemList items;
};

// [绝缘检测项目] (first section only), TTNNN.
struct InsulationTestConfig {
    static const uint32_t kItemLimit = 40;
    ConfigItemList items;
};

// Every section of these names.
struct HighVoltageTestConfig {
    static const uint32_t kItemLimit = 10;
    ConfigItemList points;          // [高压检测项目] TNNN
    ConfigItemList relays;          // [继电器状态检测项目] TNNTN
    int32_t outputFluctuation = 0;  // [工装高压输出波动允许范围] 波动允许范围
    int32_t checkTime = 0;          // [高压检测时间] 高压检测时间
};

// [AFE电流采样检测项目] (every section); all 0 when missing.
struct AfeCurrentTestConfig {
    static const uint32_t kMaxTopCells = 20;
    uint32_t present = 0;            // 1 when the section exists
    int32_t workMin = 0;             // 工作最小电流
    int32_t workMax = 0;             // 工作最大电流
    int32_t sleepMin = 0;            // 休眠最小电流
    int32_t sleepMax = 0;            // 休眠最大电流
    int32_t sleepDeviation = 0;      // 休眠电流偏差
    int32_t ammeterResistance = 0;   // 电流表内阻
    int32_t topCells[kMaxTopCells] = {};  // 最高串序号, comma-separated
    uint32_t topCellCount = 0;
};

extern CanTestConfig g_CanTest;
extern InsulationTestConfig g_InsulationTest;
extern HighVoltageTestConfig g_HighVoltageTest;
extern AfeCurrentTestConfig g_AfeCurrentTest;

// Each returns false after the message of a line with too few fields or a list over its limit.
bool LoadCanItems(const CIniFile& ini, CanTestConfig& out);
bool LoadInsulationItems(const CIniFile& ini, InsulationTestConfig& out);
bool LoadHighVoltageItems(const CIniFile& ini, HighVoltageTestConfig& out);
// Prints the loaded values (every start, also with the item off); false, without that print, after the
// message of more than 20 top cell numbers.
bool LoadAfeCurrentItems(const CIniFile& ini, AfeCurrentTestConfig& out);

void FreeHvConfig();
