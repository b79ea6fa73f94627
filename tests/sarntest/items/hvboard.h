#pragma once
// The high-voltage side of the fixture and a board for the high-voltage, insulation and calibration items:
// - the fixture's calibration source (SarnC_电压控制 with its SarnS_ read-backs, which the fake fixture
//   echoes; the fixture keeps what it received while the channel was sent) applies `topVolt` (HIGHVOLT 1), 0 (GNV 0 with RLY234 1) or `testVolt` otherwise, and a shunt
//   voltage per SHUNT state; it measures both (SarnS_RLY2_Volt, SarnS_SHUNT_Volt, 0.1 mV);
// - the board's CS5480 follows its run mode and step commands, reports its registers, takes the
//   voltage-calibration block when "电压校准参数" is sent and reports it on "电压校准参数状态";
// - its external AD ("ExtAD采集", µV) reads the applied voltage on GPV and RTP1..5 (each with its own
//   error factor) and the shunt; "高压测量信息" reports the relay voltages (0.1 mV) through the gains of the
//   "C_HVM_CALIB" block it took, for closed relays (C_RLYn = 1) and connected check points;
// - the insulation channel reports the fixture's level resistance while its two switches are 0;
// - the forced high-voltage output follows DTUC_bForceOutEnableHighVolt.
#include <cstdint>
#include <string>

#include "tests/sarntest/items/itemboard.h"

namespace sarntest {

std::string HvConfig();

class HvBoardTest : public ItemBoardTest {
protected:
    HvBoardTest();
    void Board(uint64_t now) override;
    int32_t AppliedVolt();
    // What the board does; the tests change these to make faults.
    int32_t topVolt = 1650000, testVolt = 820000;
    int32_t shuntVolt[3] = {0, 1150, 600};
    double adFactor[6] = {1, 1, 1, 1, 1, 1};  // GPV, RTP1..RTP5
    int32_t gpvError = 0, shuntError = 0;        // µV added to the AD readings
    int32_t fixtureJitter = 0;                   // added to SarnS_RLY2_Volt at every other read
    bool chipAnswers = true, takesBlock = true, takesHvmBlock = true;
    uint32_t weldedRelay = 0;                    // reads the voltage also when open
    int32_t returnVolt = 10000000;               // S_ExtAD_RTN while C_RLYN is closed (µV)
    bool returnBehindRelay5 = false;             // relay 5 also closes the return line
    bool forcedAnswers = true;
    uint32_t insulationKohm[3] = {80, 4000, 80000};
    int32_t negativeOffset = 0;
    uint64_t reads = 0;
    uint32_t source[5] = {};
    uint32_t block[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // the board's voltage-calibration block  // HIGHVOLT, BP2, GNV, RLY234, SHUNT as the fixture received them
};

}  // namespace sarntest
