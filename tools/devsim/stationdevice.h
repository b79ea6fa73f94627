#pragma once
// The production station of SarnTest on the virtual bus: the fixture and one board under test, played
// from the station's main channel configuration (samples/station). The fixture echoes every command
// (SarnC_X into its read-back SarnS_X), keeps what it last received, measures the high voltage and the
// shunt it applies, switches insulation levels and its CAN ports, and reads the board's supply currents.
// The board sleeps unless a wake-up source (the default source SarnC_ON, the PWM level 600, input DIN1 or
// the CAN0 wake-up message) or its own hold (for a while after it started, until MCUHOLD = 0) keeps it
// awake; asleep it answers nothing. `rtc` after the one-key test mode was left its RTC wakes it (unless a
// forced power-down or the supply's loss cancelled the alarm). Awake it answers
// every status channel SarnTest asks for: device information and parameter blocks (downloads are kept
// across power cycles), its reset counter, self-tests, the SPI erase, SOC and QMax, the interlock loop,
// outputs, CAN and external-port results, insulation, the CS5480 step protocol and calibration blocks,
// relay voltages through the measurement gains, cell voltages through the calibration offsets, and
// temperatures.
//
// Scenario lines of its section (besides those of a bms device):
//   hold DURATION      how long the board holds its own supply after it started (default 20s)
//   rtc DURATION       when the board wakes by its RTC after leaving the one-key test mode (default 3s)
//   fail ITEM          a board with a fault: can (replies 0xA4), insulation (reads 10 kOhm), none
//   scale N            the station runs N times as fast as its times say (a line test with SarnTest and the
//                      station table at the same pace): every duration above and the board's own are /N
// Commands: station board (a new board: fresh stores, counters and state), station fail ITEM,
//           station hold DURATION, station rtc DURATION, station scale N, and the bms device's set.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/devsim/bmsdevice.h"

class CStationDevice : public CBmsDevice {
public:
    CStationDevice(const std::string& name, const std::string& configOverride, int addressOverride);

    bool ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error) override;
    bool Finish(std::string* error) override;
    void Tick(double now, CDeviceBus& bus) override;
    bool Command(const std::vector<std::string>& w, double now, bool check, std::string* reply) override;
    std::string Stats() const override;

protected:
    bool Answers(int index, double now) override;
    void OnChannelWritten(int index, double now) override;

private:
    enum Fault { FAULT_NONE, FAULT_CAN, FAULT_INSULATION };

    int Sig(const char* name);                 // signal index, cached; -1 when the configuration lacks it
    uint32_t W(const char* name);              // last written raw value of a command signal
    void R(const char* name, uint32_t raw);    // the value a status signal reports from now on
    // Written within the last `within` seconds (a quarter by default: several periods of a command).
    bool Sent(const char* channel, double now, double within = 0.25);
    bool ParseFault(const std::string& word, Fault* fault);
    void NewBoard();
    void UpdateAwake(double now);
    void UpdateFixture(double now);
    void UpdateBoard(double now);
    int32_t AppliedVolt() const;

    std::map<std::string, int> m_signalIndex;
    std::vector<double> m_lastWrite;      // per channel
    std::vector<bool> m_fixtureChannel;   // per channel: the fixture answers it (not the board)

    double m_scale = 1;
    double m_holdSeconds = 20;
    double m_rtcSeconds = 3;
    Fault m_fault = FAULT_NONE;

    // The fixture.
    uint32_t m_source[5] = {};  // HIGHVOLT, BP2, GNV, RLY234, SHUNT as last received
    uint32_t m_baudCodes[3] = {2, 2, 2};

    // The board.
    bool m_awake = false;
    bool m_holdEnabled = true;
    bool m_lightSleep = false;
    bool m_deepSleep = false;
    bool m_wasFactory = false;
    bool m_lastOn = false;
    double m_wokeAt = -1e9;       // when the board last started
    double m_poweredAt = -1;      // when its supply came on (-1 while it is off)
    bool m_forcedDown = false;
    double m_rtcAlarm = -1;
    double m_eraseStarted = -1;
    double m_selfTestStarted = -1;
    uint32_t m_resets = 3;
    std::map<std::string, uint32_t> m_store;  // the board's kept values by status signal name
    uint64_t m_boots = 0;
    double m_lastUpdate = -1;
    uint64_t m_boards = 0;
};
