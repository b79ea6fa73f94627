#pragma once
// The EEPROM item (EEPROM测试): the board's EPara store is compared with the batch's values over the
// ranges of [EEPROM参数比对区间] (production mode downloads up to three times when it differs), and its
// retention across a power loss is proven by the reset counter ([EEPROM测试开关] 复位次数信号) growing by
// one or two: through the power relay, or for PBCU boards through a deep-sleep power-down ("休眠控制",
// "C_深度休眠_CtrlStatus" = 20) and a wake-up by the default wake-up source.

bool RunEepromTest(int runMode);
bool VerifyEepromParams(const char* status, const char* write, const char* label, int runMode);
bool TestEParaPowerLoss(const char* status, const char* resetCounter);
bool TestPbcuEParaPowerLoss(const char* status, const char* resetCounter);
