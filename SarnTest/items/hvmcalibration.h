#pragma once
// The high-voltage measurement channel calibration that follows the CS5480 steps when the plan enables
// HVM_CALIB. STEP23 writes the default block ("C_HVM_CALIB": offsets 0, gains 1000 per mille), measures
// the board's external-AD channels against the fixture's top voltage, computes each channel's gain and
// writes the block again; STEP24 checks the calibrated readings of "高压测量信息" at the fixture's test
// point within HVM_ERROR_COEF per mille. Channel 0 is RTP1 (reference "GPV") or GPV (reference "RTP1");
// channels 1 to 4 are RTP2 to RTP5.
#include <cstdint>

enum HvmOutcome : uint8_t {
    HVM_PASSED,
    HVM_CHECK_FAILED,  // a channel's check failed: the result is 0, the procedure goes on
    HVM_ENDED          // a wait, a gain limit or a channel without a usable reading ended it
};

HvmOutcome CalibrateHighVoltageChannels();

// gain = fixture × 1000 / (mean / 100); false for a mean whose hundredth is 0 (no division by zero).
bool ChannelGain(int32_t fixtureVolt, int32_t adMean, int32_t* gain);
