/*
 * Simulates the high-voltage side of the station for the item tests: one function declares the
 * channels, and one callback computes the board's reply from the current commands. On each call
 * the callback first latches the source state, derives the applied voltage from it, and then fills
 * the read-back, chip, calibration, AD, relay and insulation signals from that one voltage.
 * Calibration blocks are taken before they are used, so a block sent now already shapes the
 * readings of the same call. The public switches and error values of the test class decide where
 * the reply departs from a good board.
 */
#include "tests/sarntest/items/hvboard.h"

#include <string>

namespace sarntest {

namespace {

// The order is that of block[10], entry by entry. The length is repeated as the literal 10
// wherever the table is used, so a new name needs those places and the array changed too.
const char* const kBlockFields[] = {"VIN_OFFSET", "VIN_GAIN", "VIN_REF", "IN1_OFFSET", "IN1_GAIN",
                                    "IN1_REF",    "IN2_OFFSET", "IN2_GAIN", "IN2_REF",  "X"};
// The same suffixes serve the C_ and S_ channels, which lets Board copy a received block by name.
// The literal 14 in HvConfig and in the constructor must match this table.
const char* const kHvmFields[] = {"GPV_Offset",  "GPV_Gain",  "RTP1_Offset", "RTP1_Gain", "RTP2_Offset",
                                  "RTP2_Gain",   "RTP3_Offset", "RTP3_Gain", "RTP4_Offset", "RTP4_Gain",
                                  "RTP5_Offset", "RTP5_Gain", "RTN_Offset",  "RTN_Gain"};

// Joins one 32-bit signal line per name. The count is not checked against the table, so it must
// not exceed the table's length.
std::string Fields(const char* prefix, const char* const* names, int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += enginetest::SignalLine(std::string(prefix) + names[i], "UINT32", "", 32);
    return lines;
}

// Maps a calibration step command to the state the chip reports for it. A command outside the list
// gives 99, a value that none of the listed commands produces.
uint32_t StepState(uint32_t command)
{
    switch (command) {
    case 255: return 0;
    case 1: return 2;
    case 3: return 5;
    case 6: return 10;
    case 127: return 0;
    default: return 99;
    }
}

}  // namespace

// Declares the channels and signals that Board reads and sets, so a name changed here has to
// change there as well.
std::string HvConfig()
{
    std::string c;
    c += SendChannel("SarnC_电压控制", {"SarnC_HIGHVOLT_State", "SarnC_BP2_State", "SarnC_GNV_State", "SarnC_RLY234_State",
                                      "SarnC_SHUNT_State"});
    // Check points and insulation levels: a command channel of their own (the station sends it always).
    c += SendChannel("SarnC_检测开关", {"SarnC_RLYCHECK1GB", "SarnC_RLYCHECK2GB", "SarnC_RLYCHECK3GB",
                                      "SarnC_RLYCHECK4GB", "SarnC_GPV80K", "SarnC_GNV80K", "SarnC_GPV4M", "SarnC_GNV4M",
                                      "SarnC_GPV80M", "SarnC_GNV80M"});
    c += RecvChannel("SarnS_电压控制", {"SarnS_HIGHVOLT_State", "SarnS_BP2_State", "SarnS_GNV_State",
                                      "SarnS_RLY234_State", "SarnS_SHUNT_State", "SarnS_RLY2_Volt:U32",
                                      "SarnS_SHUNT_Volt:U32"});
    c += RecvChannel("CS5480运行状态", {"S_CS5480_RunMode", "S_CS5480_CaliStep_VIN", "S_CS5480_CaliStep_IN1",
                                       "S_CS5480_VIN_OFFSET:U32", "S_CS5480_VIN_GAIN:U32", "S_CS5480_IN1_OFFSET:U32",
                                       "S_CS5480_IN1_GAIN:U32"});
    c += SendChannel("CS5480运行控制", {"C_CS5480_RunMode", "C_CS5480_CaliStep_VIN", "C_CS5480_CaliStep_IN1"});
    c += RecvChannel("ExtAD采集", {"S_ExtAD_GPV:U32", "S_ExtAD_RTP1:U32", "S_ExtAD_RTP2:U32", "S_ExtAD_RTP3:U32",
                                 "S_ExtAD_RTP4:U32", "S_ExtAD_RTP5:U32", "S_ExtAD_RTN:U32", "S_ExtAD_RTN1:U32",
                                 "S_ExtAD_SHUNT:U32"});
    c += RecvChannelOf("电压校准参数状态", Fields("S_FCalib_", kBlockFields, 10));
    c += SendChannelOf("电压校准参数", Fields("C_FCalib_", kBlockFields, 10));
    c += SendChannelOf("C_HVM_CALIB", Fields("C_", kHvmFields, 14));
    c += RecvChannelOf("S_HVM_CALIB", Fields("S_", kHvmFields, 14));
    c += RecvChannel("高压测量信息", {"继电器1电压:U32", "继电器2电压:U32", "继电器3电压:U32", "继电器4电压:U32",
                                   "继电器5电压:U32", "测量总压:U32"});
    c += SendChannel("继电器控制", {"C_RLY1", "C_RLY2", "C_RLY3", "C_RLY4", "C_RLY5", "C_RLYN"});
    c += RecvChannel("绝缘信息", {"正极绝缘:U32", "负极绝缘:U32"});
    c += SendChannel("DTUC_ParaDefaultConfig", {"C_配置参数", "DTUC_bForceOutEnableHighVolt"});
    c += RecvChannel("DTUS_ParaDefaultConfig", {"DTUS_bForceOutEnableHighVolt"});
    c += SendChannel("下发控制使能开关", {"issue"});
    return c;
}

HvBoardTest::HvBoardTest() : ItemBoardTest(HvConfig())
{
    // A gain of 0 stands for "no calibration taken yet": Board then scales by 1000/1000 and
    // reports the plain voltage.
    for (int i = 0; i < 14; ++i)
        Set((std::string("S_") + kHvmFields[i]).c_str(), 0);
}

// The order of the checks is a priority: HIGHVOLT at 1 gives topVolt even when GNV and RLY234 also
// ask for 0. Before the first command the latched states are all 0, so neither condition holds and
// testVolt is applied.
int32_t HvBoardTest::AppliedVolt()
{
    if (source[0] == 1)
        return topVolt;
    if (source[2] == 0 && source[3] == 1)
        return 0;
    return testVolt;
}

void HvBoardTest::Board(uint64_t)
{
    ++reads;
    // The fixture keeps the source state it last received while SarnC_电压控制 was sent.
    const char* sourceSignals[5] = {"SarnC_HIGHVOLT_State", "SarnC_BP2_State", "SarnC_GNV_State",
                                    "SarnC_RLY234_State", "SarnC_SHUNT_State"};
    // The state is copied only while the channel is sent, so stopping the channel keeps the last
    // voltage applied. It must come before AppliedVolt, which reads the copy.
    if (Requested("SarnC_电压控制"))
        for (int i = 0; i < 5; ++i)
            source[i] = Value(sourceSignals[i]);
    const int32_t volt = AppliedVolt();
    const uint32_t shuntState = source[4];
    // States 0, 1 and 2 give 0, 1150 and 600 by default; a higher state gives 0 and stays clear of
    // the array's end.
    const int32_t shunt = shuntState < 3 ? shuntVolt[shuntState] : 0;
    // The jitter lands on odd reads, starting with the first, so two successive reads differ by
    // exactly fixtureJitter.
    Set("SarnS_RLY2_Volt", (uint32_t)(volt + ((reads & 1) ? fixtureJitter : 0)));
    Set("SarnS_SHUNT_Volt", (uint32_t)shunt);
    Answer("SarnS_电压控制");

    // The CS5480.
    if (Requested("CS5480运行控制") && chipAnswers) {
        Set("S_CS5480_RunMode", Value("C_CS5480_RunMode"));
        Set("S_CS5480_CaliStep_VIN", StepState(Value("C_CS5480_CaliStep_VIN")));
        Set("S_CS5480_CaliStep_IN1", StepState(Value("C_CS5480_CaliStep_IN1")));
    }
    Set("S_CS5480_VIN_OFFSET", 0x00FFEE01);
    Set("S_CS5480_VIN_GAIN", 0x00412345);
    Set("S_CS5480_IN1_OFFSET", 0x00000102);
    Set("S_CS5480_IN1_GAIN", 0x003FEDCB);
    // With chipAnswers off the registers above are still written, but the channel gets no answer,
    // and run mode and steps keep their old values.
    if (chipAnswers)
        Answer("CS5480运行状态");

    // The voltage-calibration block.
    if (Requested("电压校准参数") && takesBlock)
        for (int i = 0; i < 10; ++i)
            block[i] = Value((std::string("C_FCalib_") + kBlockFields[i]).c_str());
    // The block is reported whether or not a new one was taken. With takesBlock off the tests read
    // back the old values, 1 to 10 at the start.
    for (int i = 0; i < 10; ++i)
        Set((std::string("S_FCalib_") + kBlockFields[i]).c_str(), block[i]);
    Answer("电压校准参数状态");

    // The external AD and the measurement channel with the HVM gains.
    const char* adNames[6] = {"S_ExtAD_GPV", "S_ExtAD_RTP1", "S_ExtAD_RTP2", "S_ExtAD_RTP3", "S_ExtAD_RTP4",
                              "S_ExtAD_RTP5"};
    // The factor 100 turns 0.1 mV into µV: 820000 becomes 82000000. A negative gpvError still
    // subtracts, because the unsigned sum wraps around.
    for (int i = 0; i < 6; ++i)
        Set(adNames[i], (uint32_t)((double)volt * 100 * adFactor[i]) + (i == 0 ? (uint32_t)gpvError : 0));
    Set("S_ExtAD_SHUNT", (uint32_t)(shunt * 100 + shuntError));
    const bool returnClosed = Value("C_RLYN") == 1 || (returnBehindRelay5 && Value("C_RLY5") == 1);
    // returnVolt is already in µV and does not depend on the applied voltage.
    Set("S_ExtAD_RTN", returnClosed ? (uint32_t)returnVolt : 0);
    Set("S_ExtAD_RTN1", 0);
    Answer("ExtAD采集");
    // This has to precede the relay readings, which use the S_ gains stored here. The offsets are
    // copied and reported too, but no reading takes them into account.
    if (Requested("C_HVM_CALIB") && takesHvmBlock)
        for (const char* f : kHvmFields)
            Set((std::string("S_") + f).c_str(), Value((std::string("C_") + f).c_str()));
    Answer("S_HVM_CALIB");
    for (int n = 1; n <= 5; ++n) {
        const std::string relay = "C_RLY" + std::to_string(n);
        // The fourth check point connects relays 4 and 5.
        const int point = n < 5 ? n : 4;
        const bool check = Value(("SarnC_RLYCHECK" + std::to_string(point) + "GB").c_str()) == 1;
        // A relay shows voltage when it is commanded, when its check point is connected or when it
        // is welded; otherwise it reads 0.
        const bool closed = Value(relay.c_str()) == 1 || check || weldedRelay == (uint32_t)n;
        const uint32_t gain = Value(("S_RTP" + std::to_string(n) + "_Gain").c_str());
        const double ad = (double)volt * adFactor[n];
        // The gain counts in thousandths: 820000 with a gain of 1010 reads 828200.
        const uint32_t reading = closed ? (uint32_t)(ad * (gain ? gain : 1000) / 1000.0) : 0;
        Set(("继电器" + std::to_string(n) + "电压").c_str(), reading);
    }
    const uint32_t gpvGain = Value("S_GPV_Gain");
    // The total is measured ahead of the relays, so it follows the applied voltage whatever their
    // state.
    Set("测量总压", (uint32_t)((double)volt * adFactor[0] * (gpvGain ? gpvGain : 1000) / 1000.0));
    Answer("高压测量信息");

    // Insulation levels and the forced output.
    const char* levels[3][2] = {{"SarnC_GPV80K", "SarnC_GNV80K"}, {"SarnC_GPV4M", "SarnC_GNV4M"},
                                {"SarnC_GPV80M", "SarnC_GNV80M"}};
    // A level is connected when both of its switches are 0. The loop has no early exit, so with
    // several levels connected the highest index is the one reported.
    for (int l = 0; l < 3; ++l)
        if (table.Sig(levels[l][0]).valid && Value(levels[l][0]) == 0 && Value(levels[l][1]) == 0) {
            Set("正极绝缘", insulationKohm[l]);
            Set("负极绝缘", insulationKohm[l] + (uint32_t)negativeOffset);
            Answer("绝缘信息");
        }
    // With forcedAnswers off the state signal keeps whatever a test put there, which imitates an
    // output that cannot be switched back.
    if (forcedAnswers && Requested("DTUC_ParaDefaultConfig")) {
        Set("DTUS_bForceOutEnableHighVolt", Value("DTUC_bForceOutEnableHighVolt"));
        Answer("DTUS_ParaDefaultConfig");
    }
}

}  // namespace sarntest
