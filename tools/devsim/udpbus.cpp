/*
 * Carries datagrams between one loopback UDP socket and the peers known by address and port. Open
 * must succeed before anything is sent or received. Frames wait in each peer's outgoing list until
 * FlushFrames packs them into numbered datagrams and hands them to Send.
 */
#include "tools/devsim/udpbus.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace vbus;

CUdpBus::~CUdpBus()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CUdpBus::Open(uint16_t port, std::string* error)
{
    // On a later failure the descriptor stays in m_fd, and the destructor closes it.
    m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd < 0) {
        *error = std::string("cannot make a UDP socket: ") + strerror(errno);
        return false;
    }
    int buffer = 4 << 20;
    // The results are ignored because the size is only a wish; the system may grant less than 4
    // MiB.
    setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    sockaddr_in local;
    memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_fd, (sockaddr*)&local, sizeof local) != 0) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + strerror(errno);
        return false;
    }
    socklen_t length = sizeof local;
    // Asked back from the socket because with port 0 the system picks the number.
    getsockname(m_fd, (sockaddr*)&local, &length);
    m_port = ntohs(local.sin_port);
    // Without this Receive would block when no datagram waits, and Send would never see EAGAIN.
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    return true;
}

bool CUdpBus::Receive(std::vector<char>* data, sockaddr_in* from)
{
    // Larger than any UDP payload over IPv4, so no datagram is cut. An empty datagram returns true
    // with empty data.
    data->resize(65536);
    socklen_t length = sizeof *from;
    ssize_t n = recvfrom(m_fd, data->data(), data->size(), 0, (sockaddr*)from, &length);
    if (n < 0)
        return false;
    data->resize((size_t)n);
    return true;
}

void CUdpBus::Send(const sockaddr_in& to, uint8_t kind, uint16_t count, uint32_t seq, const void* body, size_t length)
{
    std::vector<char> packet(sizeof(VbusHeader) + length);
    VbusHeader header = {kMagic, kVersion, kind, count, seq};
    memcpy(packet.data(), &header, sizeof header);
    if (length)
        memcpy(packet.data() + sizeof header, body, length);
    // Each wait lasts at most 10 ms, so a blocked socket holds the caller for about half a second
    // before the datagram is counted as failed.
    for (int attempt = 0; attempt < 50; attempt++) {
        if (sendto(m_fd, packet.data(), packet.size(), 0, (const sockaddr*)&to, sizeof to) >= 0)
            return;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOBUFS)
            break;
        // The socket's buffer is full: wait for room rather than lose the datagram.
        pollfd p = {m_fd, POLLOUT, 0};
        poll(&p, 1, 10);
    }
    m_sendFailures++;
}

bool CUdpBus::Same(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

CUdpBus::Peer* CUdpBus::FindPeer(const sockaddr_in& address)
{
    for (Peer& p : m_peers)
        if (Same(p.address, address))
            return &p;
    return nullptr;
}

// Does not look for an existing entry, so call FindPeer first. Adding or removing a peer can
// invalidate Peer pointers handed out earlier.
CUdpBus::Peer* CUdpBus::AddPeer(const sockaddr_in& address)
{
    Peer p;
    p.address = address;
    m_peers.push_back(p);
    return &m_peers.back();
}

void CUdpBus::RemovePeer(const sockaddr_in& address)
{
    for (size_t i = 0; i < m_peers.size(); i++)
        if (Same(m_peers[i].address, address)) {
            m_peers.erase(m_peers.begin() + i);
            return;
        }
}

void CUdpBus::FlushFrames(double now, double spacing)
{
    for (Peer& p : m_peers) {
        if (p.outgoing.empty())
            continue;
        // With a spacing of 2 ms, 40 frames wait if the last flush was 1 ms ago, while 256 go at
        // once.
        if (now - p.lastFlush < spacing && p.outgoing.size() < (size_t)kMaxFramesPerDatagram)
            continue;
        for (size_t done = 0; done < p.outgoing.size();) {
            size_t n = p.outgoing.size() - done;
            // 600 frames leave as 256, 256 and 88, each datagram with its own sequence number.
            if (n > (size_t)kMaxFramesPerDatagram)
                n = kMaxFramesPerDatagram;
            Send(p.address, KIND_FRAMES, (uint16_t)n, p.sendSeq++, p.outgoing.data() + done, n * sizeof(VbusFrame));
            done += n;
        }
        p.outgoing.clear();
        p.lastFlush = now;
    }
}

std::string CUdpBus::Describe(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}
