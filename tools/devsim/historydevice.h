#pragma once
// The flash-history store of a battery-management device, both roads of its protocol:
//  - storage access (requests on 0x18FB1000 + address): storage information (commands 7, 8, 9), the index
//    of entry times (3), item reads in blocks of 256 entries, each block waiting for the resume (command
//    4, flag 1, the next block's first position), resends from a position (4), stop (5), erase (6: erase
//    states 1, 2, 3, then nothing readable);
//  - stream (commands on 0x00FB1200 + address): the information answer, windows of AckFram items each
//    closed by a status frame, the next or the same window on the acknowledgement, stop.
// Items and stream records come from files our fixture scripts write. Every request is an EV line.
//
// Scenario lines of its section:
//   address N                                     device address (default 0)
//   bus CAN1|CAN2
//   rate N                                        frames per second it sends at most (default 5000)
//   apps N                                        number of apps it reports (default: its app lines)
//   app N items FILE item-length L [index FILE] [capacity C] [lock B] [transfer B]
//       entries of app N: FILE holds them item after item (L bytes each); the index file one u32 time per
//       entry, most significant byte first (0: no time; without the file every entry has none)
//   stream APPID FILE datalen N                   the records the stream road sends for APPID
// Commands (also as scenario lines): history lose-frame N (the N-th data frame from now is not sent),
// history ignore-resume [N], history silent-after N (then it sends and answers nothing), history talk,
// history wrong-ackfram [on|off].
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/devsim/device.h"

class CHistoryDevice : public CDevice {
public:
    explicit CHistoryDevice(const std::string& name);

    bool ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error) override;
    bool Finish(std::string* error) override;
    void OnFrame(const BusFrame& frame, double now, CDeviceBus& bus) override;
    void Tick(double now, CDeviceBus& bus) override;
    bool Command(const std::vector<std::string>& w, double now, bool check, std::string* reply) override;
    std::string Stats() const override;

    uint8_t Address() const { return m_address; }

private:
    struct App {
        uint32_t itemLength = 0;
        uint32_t capacity = 0;
        uint32_t readable = 0;
        uint8_t lock = 0;
        uint8_t transfer = 0;
        uint8_t erase = 0;
        std::vector<uint8_t> items;
        std::vector<uint32_t> times;
    };
    struct Stream {
        std::vector<uint8_t> records;
        uint16_t dataLen = 0;
    };
    // A running read of the storage-access road: entries first..last of an app, sent from `cursor`
    // (relative to first) frame by frame.
    struct ItemRead {
        bool active = false;
        bool waiting = false;  // at a block end, for the resume
        uint8_t app = 0;
        uint32_t first = 0, last = 0;
        uint32_t cursor = 0;
        uint32_t frame = 0;
    };
    struct IndexRead {
        bool active = false;
        uint8_t app = 0;
        uint32_t first = 0, last = 0;
        uint32_t cursor = 0;
    };
    struct StreamRead {
        bool active = false;
        bool waitingAck = false;
        uint8_t appId = 0, ackFram = 0;
        uint32_t windowStart = 0;
        uint32_t item = 0;   // within the window
        uint32_t frame = 0;
        bool statusDue = false;
    };

    void OnRequest(const uint8_t* d, double now, CDeviceBus& bus);
    void OnStreamCommand(const uint8_t* d, CDeviceBus& bus);
    void Answer(uint32_t base, const uint8_t d[8], CDeviceBus& bus);
    // A data frame through the injected faults; false when the device has gone silent.
    bool SendData(uint32_t base, const uint8_t d[8], CDeviceBus& bus);
    bool NextIndexFrame(CDeviceBus& bus);
    bool NextItemFrame(CDeviceBus& bus);
    bool NextStreamFrame(CDeviceBus& bus);
    App* AppAt(uint8_t index);
    uint32_t StreamCount() const;
    bool LoadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error);

    uint8_t m_address = 0;
    double m_rate = 5000;
    int m_reportedApps = -1;
    uint8_t m_currentApp = 0;
    std::map<uint8_t, App> m_apps;
    std::map<uint8_t, Stream> m_streams;
    ItemRead m_itemRead;
    IndexRead m_indexRead;
    StreamRead m_stream;
    Stream* m_streamSource = nullptr;
    double m_budget = 0;
    double m_lastTick = -1;
    double m_eraseStarted = -1;
    uint8_t m_eraseApp = 0;

    // Injected faults.
    long m_loseIn = 0;        // > 0: the data frame at this count is lost
    int m_ignoreResumes = 0;
    long m_silentIn = 0;      // > 0: silent after this many more frames
    bool m_silent = false;
    bool m_wrongAckFram = false;

    uint64_t m_framesSent = 0, m_requests = 0, m_framesLost = 0;
};
