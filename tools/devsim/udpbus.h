#pragma once
// devsim's socket on 127.0.0.1 and the adapters (peers) that talk to it. Frames for a peer are gathered
// and go out in datagrams of up to 256 frames, at most one datagram per peer every couple of
// milliseconds while frames keep coming: under Wine every socket call of the adapter library costs
// about a millisecond, so it is the number of datagrams, not of frames, that limits the bus.
#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vbus/vbuswire.h"

class CUdpBus {
public:
    struct Peer {
        sockaddr_in address;
        uint32_t pid = 0;
        double lastSeen = 0;
        uint32_t sendSeq = 0;
        double lastFlush = -1;
        std::vector<vbus::VbusFrame> outgoing;
    };

    CUdpBus() = default;
    ~CUdpBus();
    CUdpBus(const CUdpBus&) = delete;
    CUdpBus& operator=(const CUdpBus&) = delete;

    // Port 0 takes any free port; Port() tells which.
    bool Open(uint16_t port, std::string* error);
    int Fd() const { return m_fd; }
    uint16_t Port() const { return m_port; }

    // One waiting datagram; false when none waits.
    bool Receive(std::vector<char>* data, sockaddr_in* from);
    void Send(const sockaddr_in& to, uint8_t kind, uint16_t count, uint32_t seq, const void* body, size_t length);

    std::vector<Peer>& Peers() { return m_peers; }
    size_t PeerCount() const { return m_peers.size(); }
    Peer* FindPeer(const sockaddr_in& address);
    Peer* AddPeer(const sockaddr_in& address);
    void RemovePeer(const sockaddr_in& address);
    // Sends the gathered frames of every peer whose last datagram is at least `spacing` seconds old, or
    // that has a full datagram's worth.
    void FlushFrames(double now, double spacing);

    // Datagrams the socket would not take.
    uint64_t SendFailures() const { return m_sendFailures; }

    static std::string Describe(const sockaddr_in& address);
    static bool Same(const sockaddr_in& a, const sockaddr_in& b);

private:
    int m_fd = -1;
    uint16_t m_port = 0;
    std::vector<Peer> m_peers;
    uint64_t m_sendFailures = 0;
};
