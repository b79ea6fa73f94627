#pragma once
// The CS5480 calibration of a board with a CS5480 fixture (run by the high-voltage item in production
// mode): the chip's total-voltage (VIN) and current (IN1) channels are calibrated through the board's
// step protocol against the fixture's zero and top points (STEP1-15), the offsets, gains and fixture
// references are written into the board's voltage-calibration block (STEP16), the chip goes back to
// sampling (STEP17-18), and total voltage and current are checked at a test point with the board's
// external AD (STEP19-22). With HVM_CALIB the high-voltage measurement channels follow (STEP23-24).
// Every wait follows the poll rule of calibrationsteps.h; a failed wait ends the procedure at once with
// 0, without its closing steps; a failed check only clears the result.
#include <cstdint>

// 1 pass, 0 fail.
uint8_t CalibrateCs5480();
