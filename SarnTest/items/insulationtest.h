#pragma once
#include <cstdint>

// The insulation item (绝缘测试): the fixture connects known resistances between the high-voltage sides
// and ground (level 0: 80 kΩ, 1: 4 MΩ, 2: 80 MΩ, switched by SarnC_GPV80K/SarnC_GNV80K and their 4M and
// 80M twins, 1 at rest); for each line of [绝缘检测项目] the board's positive- and negative-side readings
// (kΩ) must both come into the line's window within 82 checks, 500 ms apart.

bool RunInsulationTest(int runMode);

// One level: the fixture switches 0, the board's high voltage forced on, the poll, then everything back.
bool TestInsulationLevel(const char* channel, const char* positive, const char* negative, int32_t max, int32_t min,
                         int32_t level, const char* name);
