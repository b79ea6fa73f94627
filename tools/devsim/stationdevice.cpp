/*
 * Plays a test station and the board under test as one device on the virtual bus. Written channels
 * arrive in OnChannelWritten, which echoes the fixture's commands at once and, while the board is
 * awake, stores its downloads in m_store. Tick then decides whether the board is awake, recomputes
 * the reported signals from the last written raw values and the store, and leaves the rest to
 * CBmsDevice. Finish has to run first, since it sizes the per-channel tables and fills the store
 * through NewBoard. Times are divided by m_scale wherever they are compared, so a changed scale
 * takes effect at once.
 */
#include "tools/devsim/stationdevice.h"

#include <cmath>
#include <cstdio>

#include "tools/devsim/textcodec.h"
#include "tools/devsim/words.h"

namespace {

// GBK names of the configuration, written here in UTF-8 (converted once each).
const std::string& G(const char* utf8)
{
    // References into a std::map stay valid while others are added, so callers may keep the
    // returned string while more names are converted.
    static std::map<std::string, std::string> converted;
    auto found = converted.find(utf8);
    if (found != converted.end())
        return found->second;
    std::string gbk;
    // A name that GBK cannot express is cached as its UTF-8 text, so the lookup still has a key
    // and the conversion is not tried again.
    if (!textcodec::Utf8ToGbk(utf8, &gbk))
        gbk = utf8;
    return converted.emplace(utf8, gbk).first->second;
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
    // A string shorter than the prefix compares unequal; position 0 is valid even for an empty
    // string, so nothing is thrown.
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The board's CS5480 acknowledges its step commands with these states.
uint32_t StepState(uint32_t command)
{
    // Reported back by UpdateBoard for both the VIN and IN1 steps. A command outside the list
    // gives 99, and one that was never configured reads as 0 and so gives 99 too.
    switch (command) {
    case 255: return 0;
    case 1: return 2;
    case 3: return 5;
    case 6: return 10;
    case 127: return 0;
    default: return 99;
    }
}

const int kCells = 8;
// The offsets are what calibration has to add back: cell 1 reads 4096 - 3 = 4093 and reports 4096
// once an offset of 3 is stored.
const int32_t kCellOffset[kCells] = {3, -2, 1, 0, 2, -1, 0, 1};  // raw reading = base - offset
const int32_t kInternalTemp[4] = {28, 29, 27, 28};
const int32_t kExternalTemp[4] = {25, 26, 24, 25};
const double kAdFactor[6] = {1.0, 1.0, 1.02, 0.98, 1.01, 1.0};  // GPV, RTP1 .. RTP5
// In volts these are 165 V and 82 V.
const uint32_t kTopVolt = 1650000, kTestVolt = 820000;           // 0.1 mV
const uint32_t kShuntVolt[3] = {0, 1150, 600};

// Channels whose writes the board keeps: C… into S… of the same name after the first letter.
const char* const kStoredWrites[] = {"设备信息写入", "FPARA写入", "出厂信息写入", "车辆信息写入", "客户信息写入",
                                     "校准信息写入", "EPARA写入", "电压校准参数", "C_HVM_CALIB"};

}  // namespace

CStationDevice::CStationDevice(const std::string& name, const std::string& configOverride, int addressOverride)
    : CBmsDevice(name, configOverride, addressOverride)
{
    m_kind = "station";
}

bool CStationDevice::ParseFault(const std::string& word, Fault* fault)
{
    if (word == "none")
        *fault = FAULT_NONE;
    else if (word == "can")
        *fault = FAULT_CAN;
    else if (word == "insulation")
        *fault = FAULT_INSULATION;
    else
        return false;
    return true;
}

bool CStationDevice::ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error)
{
    // The caller must pass at least one word. A hold or rtc line with another word count is not
    // refused here but falls through to the base class.
    if ((w[0] == "hold" || w[0] == "rtc") && w.size() == 2) {
        double seconds = 0;
        if (!words::Duration(w[1], &seconds)) {
            *error = w[0] + " needs a duration with a unit (ms, s, min)";
            return false;
        }
        (w[0] == "hold" ? m_holdSeconds : m_rtcSeconds) = seconds;
        return true;
    }
    if (w[0] == "scale" && w.size() == 2) {
        double scale = 0;
        // Every duration is divided by m_scale, so a scale of 0 must not get in; Command applies
        // the same limit.
        if (!words::Number(w[1], &scale) || scale < 1) {
            *error = "scale needs a number of at least 1";
            return false;
        }
        m_scale = scale;
        return true;
    }
    if (w[0] == "fail") {
        // ParseFault writes its target only on a match, so a bad word leaves m_fault as it was.
        if (w.size() != 2 || !ParseFault(w[1], &m_fault)) {
            *error = "fail takes one of none, can, insulation";
            return false;
        }
        return true;
    }
    return CBmsDevice::ParseLine(w, folder, error);
}

// The base class goes first, and its failure ends the call before the tables are sized from
// Config(). NewBoard comes last because it looks up channels and signals by name.
bool CStationDevice::Finish(std::string* error)
{
    if (!CBmsDevice::Finish(error))
        return false;
    const std::vector<ConfigChannel>& channels = Config().Channels();
    // A time far in the past makes each channel count as not sent until its first write.
    m_lastWrite.assign(channels.size(), -1e9);
    m_fixtureChannel.assign(channels.size(), false);
    for (size_t i = 0; i < channels.size(); ++i)
        m_fixtureChannel[i] = StartsWith(channels[i].name, "Sarn") || StartsWith(channels[i].name, G("UCS"));
    NewBoard();
    return true;
}

// A missing name is cached as -1 as well, so the search through the configuration happens once per
// name. The cache is never cleared, so indexes must not change after the first lookup.
int CStationDevice::Sig(const char* name)
{
    auto found = m_signalIndex.find(name);
    if (found != m_signalIndex.end())
        return found->second;
    int index = FindSignal(name);
    m_signalIndex[name] = index;
    return index;
}

uint32_t CStationDevice::W(const char* name)
{
    int index = Sig(name);
    // A command signal the configuration lacks reads as 0, the same as one written with 0; a test
    // for 0 that must tell them apart has to ask Sig first.
    return index < 0 ? 0 : WrittenRaw(index);
}

void CStationDevice::R(const char* name, uint32_t raw)
{
    SetRaw(Sig(name), raw);
}

bool CStationDevice::Sent(const char* channel, double now, double within)
{
    int index = FindChannel(channel);
    if (index < 0)
        return false;
    // Four of the channel's periods at least, at the station's pace.
    const double periods = 4 * Config().Channels()[index].periodMs / 1000.0;
    // With a period of 100 ms the window is 4 * 100 / 1000 = 0.4 s, which beats the default 0.25
    // s; at scale 2 it shrinks to 0.2 s.
    return now - m_lastWrite[index] < (within > periods ? within : periods) / m_scale;
}

// Replaces the board only: the fixture's sources and baud codes, the injected fault and the boot
// count carry on. The new board starts asleep, and the next Tick wakes it if a source is active.
void CStationDevice::NewBoard()
{
    ++m_boards;
    m_store.clear();
    // A new board carries the batch's values except for what the line must set: its FPARA block, its
    // device information, SOC and QMax, and its calibrations.
    for (const char* channelName : kStoredWrites) {
        int channel = FindChannel(G(channelName));
        if (channel < 0)
            continue;
        const ConfigChannel& c = Config().Channels()[channel];
        for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; ++i) {
            const ConfigSignal& s = Config().Signals()[i];
            // The status name swaps the first letter, so C_FPARA1 is kept as S_FPARA1. The keys
            // made here also decide which later writes are kept, since OnChannelWritten updates
            // existing keys only. Byte signals are left out because the store holds 32-bit
            // numbers.
            if (!s.IsBytes() && s.name.size() > 1)
                m_store["S" + s.name.substr(1)] = s.initialValue;
        }
    }
    // These come after the loop so that they override the configuration's initial values.
    m_store[G("S_FPARA1")] = 0;
    m_store[G("S_设备硬件版本")] = 0x0101;
    m_store["soc"] = 500;
    m_store["qmax"] = 1000;
    for (int r = 1; r <= kCells; ++r)
        m_store["S_B" + std::to_string(r)] = 0;
    m_resets = 3;
    m_awake = false;
    m_holdEnabled = true;
    m_lightSleep = m_deepSleep = false;
    m_wokeAt = -1e9;
    m_rtcAlarm = -1;
    m_eraseStarted = -1;
    m_selfTestStarted = -1;
}

int32_t CStationDevice::AppliedVolt() const
{
    // The order matters: state 1 in the first source wins over the pair that would give 0. With
    // nothing received yet all sources are 0, which gives the test voltage.
    if (m_source[0] == 1)
        return kTopVolt;
    if (m_source[2] == 0 && m_source[3] == 1)
        return 0;
    return kTestVolt;
}

// The part up to the m_awake check belongs to the fixture and runs even when the board sleeps; the
// rest belongs to the board.
void CStationDevice::OnChannelWritten(int index, double now)
{
    m_lastWrite[index] = now;
    const ConfigChannel& c = Config().Channels()[index];
    const std::string& name = c.name;
    // The fixture's read-backs follow its commands.
    for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; ++i) {
        const std::string& s = Config().Signals()[i].name;
        // The prefix SarnC_ is six characters long, so substr(6) keeps the rest of the name.
        if (StartsWith(s, "SarnC_"))
            R(("SarnS_" + s.substr(6)).c_str(), WrittenRaw(i));
    }
    if (name == G("SarnC_电压控制")) {
        // This order fixes the indexes that AppliedVolt, UpdateFixture and UpdateBoard use: 0 is
        // HIGHVOLT, 2 GNV, 3 RLY234 and 4 SHUNT.
        const char* states[5] = {"SarnC_HIGHVOLT_State", "SarnC_BP2_State", "SarnC_GNV_State", "SarnC_RLY234_State",
                                 "SarnC_SHUNT_State"};
        for (int k = 0; k < 5; ++k)
            m_source[k] = W(states[k]);
    } else if (name == G("Sarn下发控制使能开关") && W("SarnC_PARA4") == 86) {
        // The codes are taken over only when SarnC_PARA4 reads 86; otherwise the earlier ones go
        // on being reported.
        const char* codes[3] = {"SarnC_CAN0BUAD", "SarnC_CAN1BUAD", "SarnC_CAN2BUAD"};
        for (int p = 0; p < 3; ++p)
            m_baudCodes[p] = W(codes[p]);
    }
    // A sleeping board stores nothing, but m_lastWrite is already set by now, so a wake-up message
    // still counts in UpdateAwake.
    if (!m_awake)
        return;
    // The board keeps what it is written.
    for (const char* stored : kStoredWrites)
        if (name == G(stored))
            for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; ++i) {
                const ConfigSignal& s = Config().Signals()[i];
                std::string status = "S" + s.name.substr(1);
                if (!s.IsBytes() && m_store.count(status))
                    m_store[status] = WrittenRaw(i);
            }
    if (name == G("SOC_QMAX控制")) {
        m_store["soc"] = W(G("C_SOC").c_str());
        m_store["qmax"] = W(G("C_QMax").c_str());
    } else if (name == G("休眠控制")) {
        // Any other value clears the flag again. The board does not fall asleep here but in the
        // next UpdateAwake.
        m_lightSleep = W(G("C_浅休眠_CtrlStatus").c_str()) == 10;
        m_deepSleep = W(G("C_深度休眠_CtrlStatus").c_str()) == 20;
    } else if (name == G("IO输出控制") && W(G("C_MCUHOLD").c_str()) == 0) {
        m_holdEnabled = false;
    } else if (name == G("清除历史数据") && m_eraseStarted < 0) {
        // Only the first write starts the clock. Repeats of a cyclic command would otherwise push
        // the end back forever; NewBoard alone resets it. The self-test below works the same way.
        m_eraseStarted = now;
    } else if (name == G("均衡自检控制") && m_selfTestStarted < 0) {
        m_selfTestStarted = now;
    }
}

bool CStationDevice::Answers(int index, double now)
{
    (void)now;
    // The fixture's channels answer whether or not the board is awake.
    return m_fixtureChannel[index] || m_awake;
}

// Runs before the reported values are updated, because they depend on m_awake, m_deepSleep and
// m_forcedDown. Within it, loss of supply is handled first, then the events that clear sleep or
// raise the alarm, and last the decision itself.
void CStationDevice::UpdateAwake(double now)
{
    const bool powered = W("SarnC_HRLY1") == 1;
    const bool on = W("SarnC_ON") == 1;
    // The one-key test mode counts as left after a second without its frames: then the board sets its RTC
    // alarm (it sleeps when nothing else keeps it awake).
    const bool factory =
        Sent(G("一键检测模式").c_str(), now, 1.0) && W("C_FACTORY1") == 0x5A && W("C_FACTORY2") == 0xA5;
    // Only the change from test mode to no test mode sets the alarm, and a running alarm is not
    // moved. With 3 s at scale 2 it fires 1.5 s later.
    if (m_wasFactory && !factory && m_rtcAlarm < 0)
        m_rtcAlarm = now + m_rtcSeconds / m_scale;
    m_wasFactory = factory;
    // Losing the supply clears sleep, hold and alarm, but not m_store, so downloads survive the
    // power cycle.
    if (!powered) {
        m_awake = false;
        m_lightSleep = m_deepSleep = false;
        m_holdEnabled = true;
        m_rtcAlarm = -1;
        m_lastOn = on;
        m_poweredAt = -1;
        return;
    }
    if (m_poweredAt < 0)
        m_poweredAt = now;
    // Only a rising edge clears the sleep flags. A board sent to sleep while SarnC_ON stays at 1
    // remains asleep until that signal has gone to another value and back to 1.
    if (on && !m_lastOn)
        m_lightSleep = m_deepSleep = false;  // the default source wakes it from any sleep
    m_lastOn = on;
    bool rtcWake = false;
    // The alarm is used up when it fires, and rtcWake is true for this one call; after a start the
    // hold counted from m_wokeAt keeps the board up.
    if (m_rtcAlarm >= 0 && now >= m_rtcAlarm) {
        m_rtcAlarm = -1;
        rtcWake = !m_awake;
    }
    // A CAN wake-up message counts only when the board received it while powered.
    const int canWake = FindChannel(G("CAN0唤醒报文"));
    // If the supply came on at 10.0 s, a message last written at 9.9 s does not count, although it
    // still lies inside the window of Sent.
    const bool canSource = Sent(G("CAN0唤醒报文").c_str(), now) && canWake >= 0 && m_lastWrite[canWake] >= m_poweredAt;
    const bool source = on || W(G("高电平").c_str()) == 600 || W("SarnC_DIN1") == 1 || canSource;
    // The command counts only while its channel keeps being sent; the last written value alone
    // would hold the board down for good.
    const bool forcedDown = Sent(G("IO输出控制").c_str(), now) && W(G("C_POWERDOWN").c_str()) == 1;
    m_forcedDown = forcedDown;
    // A forced power-down switches the MCU off, and with it the RTC alarm it had set.
    if (forcedDown)
        m_rtcAlarm = -1;
    // The MCU holds its own supply for a while after it started, until MCUHOLD = 0 releases it.
    const bool held = m_awake && m_holdEnabled && now - m_wokeAt < m_holdSeconds / m_scale;
    const bool awake = !forcedDown && !m_lightSleep && !m_deepSleep && (source || held || rtcWake);
    // A start, whatever caused it, renews the hold and counts as a reset: a new board begins at 3
    // and reports 4 after its first start.
    if (awake && !m_awake) {
        m_holdEnabled = true;
        m_wokeAt = now;
        ++m_resets;
        ++m_boots;
    }
    m_awake = awake;
}

void CStationDevice::UpdateFixture(double)
{
    const int32_t volt = AppliedVolt();
    R("SarnS_RLY2_Volt", (uint32_t)volt);
    // The bound keeps the index inside kShuntVolt; a state of 3 or more measures 0.
    R("SarnS_SHUNT_Volt", m_source[4] < 3 ? kShuntVolt[m_source[4]] : 0);
    const char* codes[3] = {"SarnS_CAN0BUAD", "SarnS_CAN1BUAD", "SarnS_CAN2BUAD"};
    for (int p = 0; p < 3; ++p)
        R(codes[p], m_baudCodes[p]);
    // Awake, asleep (light or by itself), or powered down (deep sleep, forced down or no supply).
    const bool powered = W("SarnC_HRLY1") == 1;
    // No supply, deep sleep and forced down win over the rest and give 0. Otherwise an awake board
    // draws 500 and a sleeping one 50, and the second current reads 505 or 55.
    const uint32_t supply = !powered || m_deepSleep || m_forcedDown ? 0 : m_awake ? 500 : 50;
    R("UCSS_CA_CUR1", supply);
    R("UCSS_CA_CUR2", supply ? supply + 5 : 0);
    R("SarnS_IOCount", 2);
}

void CStationDevice::UpdateBoard(double now)
{
    // The keys are status signal names and go out as they are, except soc and qmax, which are
    // reported further down under several names each.
    for (const auto& kv : m_store)
        if (kv.first != "soc" && kv.first != "qmax")
            R(kv.first.c_str(), kv.second);
    R(G("S_复位次数").c_str(), m_resets);
    R(G("S_IO输入数量").c_str(), 2);
    R(G("S_IO输出数量").c_str(), 1);
    const uint32_t out = W("C_OUT1");
    R("S_OUT1", out);
    R("S_AD_OUT1", out ? 12000 : 50);
    R(G("S_RTC自检").c_str(), 1);
    R(G("S_SPI自检").c_str(), 1);
    // Reports 3 once a second, divided by the scale, has passed since the erase command, and 2
    // both before that and when none was given.
    R(G("芯片擦除状态").c_str(), m_eraseStarted >= 0 && now - m_eraseStarted >= 1.0 / m_scale ? 3 : 2);
    R(G("S_清除结果").c_str(), 1);
    const uint32_t soc = m_store["soc"], qmax = m_store["qmax"];
    R(G("S_SOC设置状态").c_str(), 1);
    R(G("电池组VSOC").c_str(), soc);
    R(G("电池组SOC").c_str(), soc);
    R("S_QMax", qmax);
    R("SOC", soc);
    R("S_QMax2", qmax);
    const bool interlock = W("SarnC_HRLY2") == 1;
    R(G("S_HVIL_IN周期时间").c_str(), interlock ? 1200 : 0xFFFF);
    R(G("S_HVIL_IN高电平时间").c_str(), interlock ? 450 : 0);
    R(G("S_RS485结果").c_str(), 1);
    R(G("S_LIN结果").c_str(), 1);
    R(G("S_ETH结果").c_str(), 1);
    R(G("S_CAN1回复").c_str(), W(G("C_CAN1探测").c_str()) == 0x55 ? (m_fault == FAULT_CAN ? 0xA4 : 0xA5) : 0);

    // Insulation: the level whose two switches are 0.
    uint32_t kohm = 100000;
    const char* levels[3][2] = {{"SarnC_GPV80K", "SarnC_GNV80K"}, {"SarnC_GPV4M", "SarnC_GNV4M"},
                                {"SarnC_GPV80M", "SarnC_GNV80M"}};
    const uint32_t levelKohm[3] = {80, 4000, 80000};
    // When several levels qualify the last one wins, and when none does 100000 stays. The Sig
    // check keeps a level that is not configured from counting as switched to 0.
    for (int l = 0; l < 3; ++l)
        if (Sig(levels[l][0]) >= 0 && WrittenRaw(Sig(levels[l][0])) == 0 && W(levels[l][1]) == 0)
            kohm = levelKohm[l];
    // Placed after the levels so that the fault overrides whichever was chosen.
    if (m_fault == FAULT_INSULATION)
        kohm = 10;
    R(G("S_正极绝缘").c_str(), kohm);
    R(G("S_负极绝缘").c_str(), kohm);
    R("DTUS_bForceOutEnableHighVolt", W("DTUC_bForceOutEnableHighVolt"));

    // The CS5480.
    R("S_CS5480_RunMode", W("C_CS5480_RunMode"));
    R("S_CS5480_CaliStep_VIN", StepState(W("C_CS5480_CaliStep_VIN")));
    R("S_CS5480_CaliStep_IN1", StepState(W("C_CS5480_CaliStep_IN1")));
    R("S_CS5480_VIN_OFFSET", 0x00FFEE01);
    R("S_CS5480_VIN_GAIN", 0x00412345);
    R("S_CS5480_IN1_OFFSET", 0x00000102);
    R("S_CS5480_IN1_GAIN", 0x003FEDCB);

    // The external AD and the measurement channel through the gains of the block the board keeps.
    const int32_t volt = AppliedVolt();
    const char* ad[6] = {"S_ExtAD_GPV", "S_ExtAD_RTP1", "S_ExtAD_RTP2", "S_ExtAD_RTP3", "S_ExtAD_RTP4", "S_ExtAD_RTP5"};
    // At 820000 and a factor of 1.02 this gives 83640000. Even the top voltage stays below 170
    // million, well inside 32 bits.
    for (int i = 0; i < 6; ++i)
        R(ad[i], (uint32_t)std::lround(volt * 100.0 * kAdFactor[i]));
    R("S_ExtAD_RTN", 0);
    R("S_ExtAD_SHUNT", (m_source[4] < 3 ? kShuntVolt[m_source[4]] : 0) * 100);
    for (int n = 1; n <= 5; ++n) {
        // Relay 5 has no check signal of its own here and shares that of relay 4.
        const std::string check = "SarnC_RLYCHECK" + std::to_string(n < 5 ? n : 4) + "GB";
        const bool closed = W(("C_RLY" + std::to_string(n)).c_str()) == 1 || W(check.c_str()) == 1;
        uint32_t gain = m_store["S_RTP" + std::to_string(n) + "_Gain"];
        // Gains are in thousandths and 0 counts as 1000, so an unset gain leaves the reading
        // unchanged. For relay 2 a gain of 980 turns 820000 * 1.02 = 836400 into 819672.
        gain = gain ? gain : 1000;
        const double reading = closed ? volt * kAdFactor[n] * gain / 1000.0 : 0;
        R(G(("继电器" + std::to_string(n) + "电压").c_str()).c_str(), (uint32_t)std::lround(reading));
    }
    uint32_t gpvGain = m_store["S_GPV_Gain"];
    gpvGain = gpvGain ? gpvGain : 1000;
    R(G("测量总压").c_str(), (uint32_t)std::lround(volt * kAdFactor[0] * gpvGain / 1000.0));

    // Cells through the calibration offsets; temperatures; the balancing self-test.
    for (int r = 1; r <= kCells; ++r) {
        const int32_t raw = 4096 - kCellOffset[r - 1];
        // Only the low byte counts, read as signed: a stored 0xFE is -2, which brings cell 2 from
        // 4098 to 4096.
        const int32_t offset = (int8_t)(uint8_t)m_store["S_B" + std::to_string(r)];
        R(G(("采样单体" + std::to_string(r)).c_str()).c_str(), (uint32_t)raw);
        R(G(("上报单体" + std::to_string(r)).c_str()).c_str(), (uint32_t)(raw + offset));
    }
    for (int t = 1; t <= 4; ++t) {
        R(G(("采样温度" + std::to_string(t)).c_str()).c_str(), (uint32_t)(uint8_t)kInternalTemp[t - 1]);
        R(G(("上报温度" + std::to_string(t)).c_str()).c_str(), (uint32_t)(uint8_t)kExternalTemp[t - 1]);
    }
    R(G("上报就位").c_str(), 1);
    R(G("自检完成项目").c_str(), m_selfTestStarted >= 0 && now - m_selfTestStarted >= 1.0 / m_scale ? 0x08 : 0);
}

void CStationDevice::Tick(double now, CDeviceBus& bus)
{
    UpdateAwake(now);
    // The reported values change with what was written; a hundred times a second (at the station's pace)
    // is plenty.
    if (now - m_lastUpdate >= 0.01 / m_scale) {
        m_lastUpdate = now;
        UpdateFixture(now);
        UpdateBoard(now);
    }
    // The base class runs last, after this pass has settled the wake state and the values.
    CBmsDevice::Tick(now, bus);
}

// With check set, the words are parsed in full but nothing changes, so a command can be tested
// before its time comes. Words that do not start with station go to the base class.
bool CStationDevice::Command(const std::vector<std::string>& w, double now, bool check, std::string* reply)
{
    if (w[0] != "station")
        return CBmsDevice::Command(w, now, check, reply);
    *reply = "ok";
    if (w.size() == 2 && w[1] == "board") {
        if (!check)
            NewBoard();
        return true;
    }
    // Parsed into a local first, so neither a check nor a wrong word touches m_fault.
    Fault fault;
    if (w.size() == 3 && w[1] == "fail" && ParseFault(w[2], &fault)) {
        if (!check)
            m_fault = fault;
        return true;
    }
    double seconds = 0;
    if (w.size() == 3 && (w[1] == "hold" || w[1] == "rtc") && words::Duration(w[2], &seconds)) {
        if (!check)
            (w[1] == "hold" ? m_holdSeconds : m_rtcSeconds) = seconds;
        return true;
    }
    double scale = 0;
    if (w.size() == 3 && w[1] == "scale" && words::Number(w[2], &scale) && scale >= 1) {
        if (!check)
            m_scale = scale;
        return true;
    }
    *reply = "error: station board | station fail none|can|insulation | station hold|rtc DURATION | "
             "station scale N";
    // True here means the reply is complete, not that the command worked; failure shows only in
    // the text.
    return true;
}

std::string CStationDevice::Stats() const
{
    char b[160];
    // A very long name is cut to fit the buffer, with the counters behind it.
    snprintf(b, sizeof b, "station %s: boards %llu, boots %llu, awake %d; ", m_name.c_str(),
             (unsigned long long)m_boards, (unsigned long long)m_boots, m_awake ? 1 : 0);
    return b + CBmsDevice::Stats();
}
