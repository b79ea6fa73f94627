#pragma once
// The high-voltage interlock item (高压互锁测试): with the fixture's interlock relay closed the board must
// measure a pulse train inside fixed period and high-time windows, with it open the open-loop values.

// Runs the item on the board under test (the run mode is not used); true when both loops passed.
bool RunHvilTest(int runMode);
