#pragma once
// devsim's main loop: the UDP socket, the devices of the scenario, the link faults, the injected adapter
// failures, the frame log and the commands (from UDP clients, standard input or the scenario's times).
#include <netinet/in.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/busframe.h"
#include "tools/devsim/device.h"
#include "tools/devsim/faultplan.h"
#include "tools/devsim/framelog.h"
#include "tools/devsim/linkfaults.h"
#include "tools/devsim/random.h"
#include "tools/devsim/scenario.h"
#include "tools/devsim/udpbus.h"

struct SimulatorOptions {
    std::string scenarioPath;
    DeviceOptions devices;
    uint16_t port = vbus::kDefaultPort;
    std::string portFile;
    std::string logPath;
    uint64_t seed = 1;
    bool readStdin = true;
    bool quiet = false;
};

class CSimulator : private CDeviceBus {
public:
    CSimulator();
    ~CSimulator();
    CSimulator(const CSimulator&) = delete;
    CSimulator& operator=(const CSimulator&) = delete;

    // Reads the scenario and opens the socket and the log; false with a message.
    bool Start(const SimulatorOptions& options, std::string* error);
    // Runs until a quit command or RequestStop; returns the exit code.
    int Run();
    // Safe from a signal handler.
    static void RequestStop();

    // Checks a command's words without running it; false with a message.
    bool CheckCommand(const std::vector<std::string>& w, std::string* error);

private:
    enum Origin { FROM_UDP, FROM_STDIN, FROM_SCENARIO };
    struct PendingReply {
        Origin origin;
        sockaddr_in client;
        uint32_t faultSeq;
        std::vector<sockaddr_in> waiting;
        size_t asked = 0;
        vbus::VbusFault fault;
        bool clear = false;
        double deadline;
    };

    // CDeviceBus, for the devices
    void Send(const BusFrame& frame) override;
    void Event(const std::string& text) override;

    double Now() const;
    void OnDatagram(const std::vector<char>& data, const sockaddr_in& from, double now);
    void OnFrames(const vbus::VbusFrame* frames, int count, const sockaddr_in& from, double now);
    // Runs a command (words in GBK); the reply may come later (fault delivery) and goes to `origin`.
    void Execute(const std::vector<std::string>& w, double now, Origin origin, const sockaddr_in* client);
    // Runs or checks a command; false when the reply must wait for acknowledges (then `pending` is set).
    bool Dispatch(const std::vector<std::string>& w, double now, bool check, std::string* reply, PendingReply* pending);
    void Reply(Origin origin, const sockaddr_in* client, const std::string& text);
    void Emit(const BusFrame& frame, double now);
    void QueueToPeers(const BusFrame& frame, const sockaddr_in* except, double now);
    std::string StatsText() const;
    void ReadStdin(double now);
    void CheckPeers(double now);
    void CheckPendingReplies(double now);

    SimulatorOptions m_options;
    CRandom m_random;
    CScenario m_scenario;
    CUdpBus m_bus;
    CFrameLog m_log;
    CLinkFaults m_linkFaults;
    CFaultPlan m_faultPlan;
    std::vector<PendingReply> m_pending;
    uint32_t m_faultSeq = 0;
    size_t m_nextCommand = 0;
    std::vector<TimedCommand> m_commands;  // sorted by time
    double m_start = 0;
    double m_now = 0;
    bool m_stdinOpen = false;
    std::string m_stdinBuffer;
    bool m_quit = false;
    uint64_t m_framesIn[2] = {0, 0};
    uint64_t m_framesOut[2] = {0, 0};
};
