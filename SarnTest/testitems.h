#pragma once
// The test items the sequence can run, in the fixed order in which it evaluates them within one position
// of [测试顺序]. Every item the plan can enable has its runner here; the sequence still accepts an entry
// without a runner (a table of tests) and then notes the item and goes on.
#include <cstddef>

#include "SarnTest/testplan.h"

// Runs one item for the board under test: receives the run mode (1 production, 2 factory), writes its own
// console and report lines (WriteReport on ReportFile) and returns true when the board passed it.
typedef bool (*TestItemRunner)(int runMode);

struct TestItemEntry {
    TestItem item;       // its key in [测试开关] and [测试顺序]
    TestItemRunner run;  // null: not in this build
};

// The 20 items in evaluation order (RTC唤醒测试 is not one: the wake-up item holds that check).
extern const TestItemEntry kTestItemTable[];
extern const size_t kTestItemTableSize;

// The dynamic temperature calibration of run mode 3: false when its references could not be saved.
typedef bool (*CalibrationRunner)();
extern const CalibrationRunner kDynamicTemperatureCalibration;
