#pragma once
#include <cstdint>

// The wake-up item (唤醒测试): the board must fall asleep with no wake-up source, wake from every enabled
// source (PWM level, IO input, CAN message), stay asleep with a disabled source, hold its own supply through
// MCUHOLD, power down when released (and, with POWERDOWN测试, when forced) and wake from its RTC. Whether
// the board is awake is judged only by its communication: the probe channel ([通道信息] IO数量通道) is
// received while it is awake and falls silent when it sleeps.

bool RunWakeupTest(int runMode);

// Powers the board and waits until it sleeps (it may answer first); true when it is asleep afterwards.
bool ClearPowerOnSelfWake();

bool TestPwmWake(const char* label, int32_t value, const char* probe);
bool TestPwmWakeDisabled(const char* label, int32_t value, const char* probe);
bool TestIoInputWake(const char* label, const char* control, const char* status, const char* probe);
bool TestIoInputWakeDisabled(const char* label, const char* control, const char* status, const char* probe);
bool TestCanWake(const char* label, const char* wakeChannel, const char* probe);
bool TestMcuHold();
bool RunRtcWakeupTest();
