#pragma once
// The temperature item (温度测试) and the dynamic temperature calibration of run mode 3.
// External sensors are simulated by the fixture at the standard values of "温度校准值"; every sensor
// enabled in "温度校准使能" must read its standard within "外部温度允许偏差", and all of them agree within
// "外部温度一致性允许偏差". On a version-2 module (it has "内部温度校准使能") the internal sensors are
// compared within "内部温度允许偏差" with the references a dynamic calibration stored less than 24 hours
// before (RunningDat.ini). A missing channel or tolerance signal, more than 256 positions, mismatched enable
// channels, or a missing or outdated calibration halt.
#include <cstdint>
#include <ctime>

bool RunTemperatureTest(int runMode);

// Mode 3: records the internal sensors of a known-good board as the references. False (with a red line
// instead of "完成动态校准") when they could not be saved.
bool RunDynamicTemperatureCalibration();

// The clock of the calibration's age (tests); null restores time().
void SetTemperatureClock(time_t (*clock)());
