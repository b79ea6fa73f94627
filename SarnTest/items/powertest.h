#pragma once
// The power consumption item (功耗测试): the board's supply current, read from the fixture's ammeter, in
// the working, light-sleep and power-down states ([功耗测试项目]); after each low-power state the board
// must wake again through the default wake-up source.

// Runs the item on the board under test (the run mode is not used); true when no step failed.
bool RunPowerConsumptionTest(int runMode);
