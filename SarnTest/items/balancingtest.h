#pragma once
// Test item 均衡测试: starts the board's self-test of its cell-balancing circuits and reads, per balancing
// channel, its balancing-fault, open-circuit and short-circuit bits.

// Runs the item (run mode 1 or 2, both alike); true when the self-test completed in time without a fault
// bit. A missing sampling or self-test channel halts the program.
bool RunBalancingTest(int runMode);
