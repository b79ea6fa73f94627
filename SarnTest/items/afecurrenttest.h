#pragma once
// Test item AFE电流测试: the supply currents that the board's analogue front ends draw from the cell stack,
// read from the fixture's ammeters (one per AFE), first while the board works, then after it has been sent
// to sleep (within 80 s, and agreeing within the configured spread).

// Runs the item (run mode 1 or 2, both alike); true when both parts passed. The default wake-up source is
// left off afterwards.
bool RunAfeCurrentTest(int runMode);
