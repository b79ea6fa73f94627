#pragma once
// The high-voltage item (高压测试): the fixture applies a high voltage and measures it (SarnS_RLY2_Volt,
// 0.1 mV); the board must report it on every point of [高压检测项目] within the point's limits and
// per-mille tolerance, and every relay of [继电器状态检测项目] must open, must not be welded (its
// neighbouring measuring points stay low while it is closed) and must carry the voltage when closed.
// While the checks run the relay-voltage monitor records the fixture voltage's spread, which must stay
// within [工装高压输出波动允许范围]. With a CS5480 fixture ("使用Sarn_CS5480" = ENABLE) production mode
// calibrates first (CalibrateCs5480) and tests only after a pass.
#include <cstdint>

bool RunHighVoltageTest(int runMode);

// One point: the signal must stay in min..max and in the fixture voltage ± tolerance (per mille) for more
// than [高压检测时间] × 10 polls of 500 ms (a fixture at 0 V: min..max once, within 62 polls).
bool CheckHighVoltagePoint(const char* signal, int32_t max, int32_t min, int32_t tolerance);

// One relay line: opening, weld and closed checks through the relay command `command`.
bool CheckRelayVoltages(const char* signal, int32_t max, int32_t min, const char* command, int32_t tolerance);
