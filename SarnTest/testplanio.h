#pragma once
// Test-plan sections of the IO test item: its switches and its seven item lists. Each list holds one item
// per line (name = key); the field layouts below name the text (T) and number (N) fields in order.
#include "SarnTest/configentry.h"
#include "SarnTest/configitemlist.h"

class CIniFile;

struct IoTestConfig {
    // [IO测试开关]
    ConfigEntry ioInputTest;     // IO输入测试
    ConfigEntry ioOutputTest;    // IO输出测试
    ConfigEntry adSamplingTest;  // AD采样测试
    ConfigEntry pwmInputTest;    // PWM输入测试
    ConfigEntry baudSwitchTest;  // 波特率切换测试

    static const uint32_t kItemLimit = 50;  // lines of each of the first four lists
    ConfigItemList ioInputs;        // [IO输入测试项目]   TTTTTNN
    ConfigItemList ioOutputs;       // [IO输出测试项目]   TTTNNNN
    ConfigItemList relayOutputs;    // [RLY输出测试项目]  TTTNNNNN
    ConfigItemList adSampling;      // [AD采样测试项目]   TTTNNNNNNN
    ConfigItemList pwmInputs;       // [PWM输入测试项目]  TT
    ConfigItemList pwmChecks;       // [PWM检测项目]      12 texts
    ConfigItemList pwmPreparation;  // [PWM检测前期准备]  TTT
};

extern IoTestConfig g_IoTest;

// Every section of these names (a repeated list section replaces the earlier list). False after the
// message of a line with too few fields or of a list over its limit.
bool LoadIoItems(const CIniFile& ini, IoTestConfig& out);

void FreeIoConfig();
