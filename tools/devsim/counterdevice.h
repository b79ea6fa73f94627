#pragma once
// Numbered frames for measuring the bus: it sends frames carrying a running number at a set rate, and
// checks the numbers of the frames that come back. The number is d0..d3 big-endian, its bitwise
// complement d4..d7 (so that a damaged frame shows).
//
// Scenario lines of its section:
//   bus CAN1|CAN2
//   id ID            identifier of the frames it sends (default 0x1F000000 + bus)
//   check-id ID      identifier of the frames it counts (default 0x1F000010 + bus)
//   rate N           frames per second it sends (default 0)
// Commands: flood [CAN1|CAN2] N [for DURATION]  (N frames/s, 0 stops)   counter reset
#include <cstdint>

#include "tools/devsim/device.h"

class CCounterDevice : public CDevice {
public:
    explicit CCounterDevice(const std::string& name);

    bool ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error) override;
    bool Finish(std::string* error) override;
    void OnFrame(const BusFrame& frame, double now, CDeviceBus& bus) override;
    void Tick(double now, CDeviceBus& bus) override;
    bool Command(const std::vector<std::string>& w, double now, bool check, std::string* reply) override;
    std::string Stats() const override;

    // Fills a numbered frame as this device and the test programs write them.
    static void Number(uint32_t n, uint8_t d[8]);

private:
    void StartFlood(double rate, double now, double duration);

    bool m_idSet = false;
    bool m_checkIdSet = false;
    uint32_t m_id = 0;
    uint32_t m_checkId = 0;
    double m_rate = 0;
    double m_floodStart = 0;
    double m_floodEnd = -1;     // < 0: no end
    uint64_t m_floodSent = 0;   // frames of the current flood
    uint32_t m_next = 0;        // number of the next frame sent
    uint64_t m_sent = 0;
    uint64_t m_received = 0;
    uint64_t m_lost = 0;
    uint64_t m_backwards = 0;
    uint64_t m_damaged = 0;
    bool m_expectKnown = false;
    uint32_t m_expect = 0;
    double m_firstAt = 0;
    double m_lastAt = 0;
};
