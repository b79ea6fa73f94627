#pragma once
// A battery-management device described by a main channel configuration. For each RECV channel (which
// the device sends) it answers the program's FE requests, or sends the channel every period when the
// program does not request it; signal values come from the scenario. It gathers the SEND channels the
// program writes, checks the program's acknowledges, and applies the echo rules.
//
// Scenario lines of its section:
//   config PATH                      the main channel configuration (relative to the scenario)
//   address N                        node address put into identifiers that end in X (default 0)
//   bus CAN1|CAN2                    (default CAN1)
//   reply-delay DURATION             between a request and the answer (default 0)
//   seed N                           random source of noise
//   channel NAME on-request | periodic PERIOD [while GATE] | off
//                                    with `while`, a periodic channel goes out only while the program
//                                    writes the SEND channel GATE (its last write at most three GATE periods
//                                    ago, at least 1.5 s): a slave that reports while its master asks
//   SIGNAL = VALUE-SOURCE            SIGNAL may end in * to match many (see valuesource.h)
//   echo A -> B [bits SHIFT WIDTH] [map V:W ...] [after DURATION | never] [if SIGNAL = V]
//                                    with `bits`, the written raw value goes into WIDTH bits of B's raw
//                                    value from bit SHIFT, the other bits kept (a state byte of fields);
//                                    with `map`, a written V makes B report W (other values: no echo);
//                                    with `if`, a write of A is echoed only while SIGNAL has the physical
//                                    value V (a SEND signal: as the program last wrote it, else as the
//                                    configuration starts it; a RECV signal: what the device reports now)
// Commands: set SIGNAL = VALUE-SOURCE
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/devsim/channelconfig.h"
#include "tools/devsim/echomap.h"
#include "tools/devsim/device.h"
#include "tools/devsim/frameassembler.h"
#include "tools/devsim/random.h"
#include "tools/devsim/valuesource.h"

class CBmsDevice : public CDevice {
public:
    CBmsDevice(const std::string& name, const std::string& configOverride, int addressOverride);

    bool ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error) override;
    bool Finish(std::string* error) override;
    void OnFrame(const BusFrame& frame, double now, CDeviceBus& bus) override;
    void Tick(double now, CDeviceBus& bus) override;
    bool Command(const std::vector<std::string>& w, double now, bool check, std::string* reply) override;
    std::string Stats() const override;

    const CChannelConfig& Config() const { return m_config; }
    uint8_t Address() const { return m_address; }
    // The payload the device would send for channel `index` at scenario time t.
    std::vector<uint8_t> BuildPayload(int index, double t);

protected:
    // Hooks of derived models (a board that sleeps, a fixture that answers its commands):
    // whether the device sends RECV channel `index` now (a sleeping board answers nothing), and a complete
    // write of SEND channel `index` whose raw values WrittenRaw now holds.
    virtual bool Answers(int index, double now) { return true; }
    virtual void OnChannelWritten(int index, double now) {}
    // The raw value of a SEND signal as last written (0 before), and a RECV signal's value from now on.
    uint32_t WrittenRaw(int signal) const { return m_writtenRaw[signal]; }
    void SetRaw(int signal, uint32_t raw);
    int FindChannel(const std::string& name) const;
    int FindSignal(const std::string& name) const;

private:
    enum Mode { ON_REQUEST, PERIODIC, OFF };
    struct ChannelState {
        Mode mode = OFF;
        double period = 1.0;
        double nextDue = 0;
        int gate = -1;            // periodic only while this SEND channel is written
        std::vector<double> answers;  // times at which requested transfers go out
    };
    struct SignalState {
        CValueSource source;
        uint32_t k = 0;  // position among the signals a pattern matched
    };
    struct EchoRule {
        int from;
        int to;
        double delay;
        bool never;
        int gate;          // -1: always; else the signal whose value decides
        double gateValue;  // physical
        CEchoMap map;      // empty: B takes the written value
        int shift = 0;     // with width > 0: the raw value goes into these bits of B
        int width = 0;
    };
    struct PendingEcho {
        double at;
        int to;
        double physical;
        std::vector<uint8_t> bytes;
        bool isBytes;
        int shift;
        int width;
        uint32_t raw;
    };

    bool LoadConfig(const std::string& path, std::string* error);
    bool NeedConfig(std::string* error) const;
    // Signals whose name matches (with * at the end or anywhere); `recvOnly` keeps those the device sends.
    std::vector<int> FindSignals(const std::string& pattern, bool recvOnly, std::string* error) const;
    bool Assign(const std::vector<std::string>& w, size_t nameAt, bool apply, std::string* error);
    bool ParseEcho(const std::vector<std::string>& w, std::string* error);
    void SendTransfer(int index, double now, CDeviceBus& bus);
    void OnWrite(int index, const std::vector<uint8_t>& payload, double now, CDeviceBus& bus);
    uint32_t ToRaw(const ConfigSignal& s, double value, bool isRaw) const;
    double ToPhysical(const ConfigSignal& s, uint32_t raw) const;
    double CurrentValue(int signal, double now);
    std::string ChannelName(int index) const;

    std::string m_configOverride;
    int m_addressOverride;
    std::string m_folder;
    CChannelConfig m_config;
    bool m_configLoaded = false;
    uint8_t m_address = 0;
    double m_replyDelay = 0;
    CRandom m_random;
    std::vector<ChannelState> m_channels;
    std::vector<SignalState> m_signals;
    std::vector<double> m_written;  // physical value of each SEND signal as last written (initial before)
    std::vector<uint32_t> m_writtenRaw;  // raw values of the SEND signals as last written (0 before)
    std::vector<CFrameAssembler> m_assemblers;  // one per channel (used for SEND channels)
    std::vector<EchoRule> m_echoes;
    std::vector<double> m_lastWrite;  // per channel: when the program last wrote it (-1: never)
    std::vector<PendingEcho> m_pending;
    std::map<int, Mode> m_modeOverrides;
    std::map<int, double> m_periodOverrides;
    double m_rate = 0;  // frames per second of the "rate" line; 0: each channel at its own period
    uint64_t m_frames = 0;

    uint64_t m_requests = 0;
    uint64_t m_transfers = 0;
    uint64_t m_acks = 0;
    uint64_t m_badAcks = 0;
    uint64_t m_writes = 0;
    uint64_t m_badFrames = 0;
};
