#pragma once
// The cell-voltage item (电压校准): the fixture's cell simulator drives every cell input to its base
// voltage. Production mode samples the raw cell voltages (phase A, within "校准前电压允许偏差"), computes
// and downloads a gain K and offset B per cell, power-cycles the board and checks the read-back (phase B);
// both modes then check the reported cell voltages (phase C, within "校准后电压允许偏差") against the
// production or factory bases. Configuration errors (missing channels or tolerance signals, no or more
// than 128 cells, bases outside the standard) halt; board errors fail the item through its closing steps.
#include <cstdint>

bool RunVoltageCalibration(int runMode);

// The role channels in this order: sampling, report, calibration status, calibration write, production
// base, cell enable, factory base. 1 pass, 0 fail.
uint8_t CalibrateCellVoltages(const char* sampling, const char* report, const char* calibStatus,
                              const char* calibWrite, const char* productionBase, const char* enable,
                              const char* factoryBase, int runMode);
