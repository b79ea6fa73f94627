/*
 * Exchanges datagrams with devsim over one UDP socket. Start opens the socket and a thread that
 * receives until Stop; OnDatagram, on that thread, hands frames to the sink, arms faults and wakes
 * a waiting Hello. Sends go through SendRaw, from callers' threads as well as the link's own.
 * Frame datagrams are numbered, so that gaps on the receiving side can be counted as losses. Start
 * and Stop take no lock, so the caller must not run them at the same time.
 */
#include "tools/controlcan/buslink.h"

#include <cstring>
#include <vector>

using namespace vbus;

CBusLink::CBusLink(CFaultTable& faults, FrameSinkFn sink, void* context)
    : m_faults(faults), m_sink(sink), m_context(context), m_socket(INVALID_SOCKET), m_thread(nullptr), m_stop(0),
      m_sendSeq(0), m_expectedSeq(0), m_seqKnown(false), m_lostDatagrams(0)
{
    ZeroMemory(&m_peer, sizeof m_peer);
    // A manual-reset event: it stays set after a welcome until the next Hello resets it.
    m_welcomeEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    InitializeCriticalSection(&m_sendLock);
}

CBusLink::~CBusLink()
{
    Stop();
    DeleteCriticalSection(&m_sendLock);
    CloseHandle(m_welcomeEvent);
}

bool CBusLink::Start(const CLinkSettings& settings, DWORD* error)
{
    // The thread handle doubles as the running flag, so a second Start succeeds and keeps the
    // first one's settings.
    if (m_thread)
        return true;
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
        *error = ERR_LINK;
        return false;
    }
    m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (m_socket == INVALID_SOCKET) {
        WSACleanup();
        *error = ERR_LINK;
        return false;
    }
    // Room for bursts while the receiving thread is not scheduled.
    int buffer = 4 << 20;
    setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, (const char*)&buffer, sizeof buffer);
    setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, (const char*)&buffer, sizeof buffer);
    DWORD timeout = 250;  // the thread looks at its stop flag and sends its keep-alive this often
    setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeout, sizeof timeout);

    sockaddr_in local;
    // The port stays 0, so the system picks a free one.
    ZeroMemory(&local, sizeof local);
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_peer.sin_family = AF_INET;
    m_peer.sin_port = htons(settings.port);
    m_peer.sin_addr.s_addr = inet_addr(settings.host);
    // A socket bound to loopback cannot reach another host, so any other peer address needs the
    // open binding.
    if (m_peer.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
        local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(m_socket, (sockaddr*)&local, sizeof local) != 0) {
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
        WSACleanup();
        *error = ERR_LINK;
        return false;
    }
    // Both are reset before the thread exists, as it reads them as soon as it runs.
    m_stop = 0;
    m_seqKnown = false;
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    if (!m_thread) {
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
        WSACleanup();
        *error = ERR_LINK;
        return false;
    }
    return true;
}

void CBusLink::Stop()
{
    if (!m_thread)
        return;
    InterlockedExchange(&m_stop, 1);
    // A quiet receive ends after 250 ms at the latest, then the loop sees the flag. The caller
    // must not be the link's own thread or hold a lock that the sink needs.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
    // devsim forgets us at once rather than waiting for our hellos to stop.
    SendBye();
    // The socket is closed only now because the thread and the bye both needed it. INVALID_SOCKET
    // then makes later sends fail in SendRaw.
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    WSACleanup();
}

bool CBusLink::Hello(DWORD deviceType, DWORD deviceIndex, DWORD timeoutMs)
{
    VbusHello hello;
    hello.pid = GetCurrentProcessId();
    hello.deviceType = deviceType;
    hello.deviceIndex = deviceIndex;
    // Reset before the first hello, so that a welcome received for an earlier open does not count.
    ResetEvent(m_welcomeEvent);
    // Ask again every 100 ms: a datagram may be lost while devsim starts.
    DWORD start = GetTickCount();
    for (;;) {
        SendRaw(KIND_HELLO, 0, 0, &hello, sizeof hello);
        DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs)
            return WaitForSingleObject(m_welcomeEvent, 0) == WAIT_OBJECT_0;
        // The last wait is shortened to fit. With a timeout of 250 ms, hellos go out at about 0,
        // 100, 200 and 250 ms, the last followed by a check without waiting.
        DWORD slice = timeoutMs - waited < 100 ? timeoutMs - waited : 100;
        if (WaitForSingleObject(m_welcomeEvent, slice) == WAIT_OBJECT_0)
            return true;
    }
}

bool CBusLink::SendFrames(const VbusFrame* frames, int count)
{
    bool ok = true;
    for (int done = 0; done < count;) {
        int n = count - done < kMaxFramesPerDatagram ? count - done : kMaxFramesPerDatagram;
        EnterCriticalSection(&m_sendLock);
        // Taken under the lock so that two sending threads never share a number. It is used up
        // even if the send fails, and a failed part does not keep the later ones from being sent.
        uint32_t seq = m_sendSeq++;
        LeaveCriticalSection(&m_sendLock);
        if (!SendRaw(KIND_FRAMES, (uint16_t)n, seq, frames + done, n * (int)sizeof(VbusFrame)))
            ok = false;
        done += n;
    }
    return ok;
}

void CBusLink::SendChannelState(const VbusChannelState& state)
{
    SendRaw(KIND_CHANNEL, 0, 0, &state, sizeof state);
}

void CBusLink::SendBye()
{
    SendRaw(KIND_BYE, 0, 0, nullptr, 0);
}

DWORD CBusLink::TakeLostDatagrams()
{
    // Read and zeroed in one step, so a loss counted meanwhile is kept for the next call.
    return (DWORD)InterlockedExchange(&m_lostDatagrams, 0);
}

bool CBusLink::SendRaw(uint8_t kind, uint16_t count, uint32_t seq, const void* body, int bodyLength)
{
    if (m_socket == INVALID_SOCKET)
        return false;
    char packet[sizeof(VbusHeader) + kMaxFramesPerDatagram * sizeof(VbusFrame)];
    // The packet buffer is sized for a full frames datagram; a longer body is refused rather than
    // cut.
    if (bodyLength < 0 || bodyLength > (int)(sizeof packet - sizeof(VbusHeader)))
        return false;
    VbusHeader header;
    header.magic = kMagic;
    header.version = kVersion;
    header.kind = kind;
    header.count = count;
    header.seq = seq;
    memcpy(packet, &header, sizeof header);
    if (bodyLength > 0)
        memcpy(packet + sizeof header, body, bodyLength);
    int length = (int)sizeof header + bodyLength;
    return sendto(m_socket, packet, length, 0, (const sockaddr*)&m_peer, sizeof m_peer) == length;
}

DWORD WINAPI CBusLink::ThreadMain(void* self)
{
    static_cast<CBusLink*>(self)->Run();
    return 0;
}

void CBusLink::Run()
{
    // Larger than the longest UDP datagram, so none is truncated.
    std::vector<char> buffer(65536);
    DWORD lastHello = GetTickCount();
    while (!m_stop) {
        sockaddr_in from;
        int fromLength = sizeof from;
        int n = recvfrom(m_socket, buffer.data(), (int)buffer.size(), 0, (sockaddr*)&from, &fromLength);
        // Datagrams from another address or port are dropped.
        if (n > 0 && from.sin_port == m_peer.sin_port && from.sin_addr.s_addr == m_peer.sin_addr.s_addr)
            OnDatagram(buffer.data(), n);
        else if (n < 0 && WSAGetLastError() != WSAETIMEDOUT)
            Sleep(1);  // an unreachable devsim reports itself once per datagram; do not spin on it
        // Keep-alive, so that a devsim started (or restarted) after the open learns where we are.
        if (GetTickCount() - lastHello >= 1000) {
            VbusHello hello = {GetCurrentProcessId(), 0, 0xFFFFFFFFu};
            SendRaw(KIND_HELLO, 0, 0, &hello, sizeof hello);
            // The time is looked at once per receive, so on a quiet link the gap between
            // keep-alives can reach about 1250 ms.
            lastHello = GetTickCount();
        }
    }
}

void CBusLink::OnDatagram(const char* data, int length)
{
    VbusHeader header;
    if (length < (int)sizeof header)
        return;
    // Copied out because the buffer need not be aligned for the header.
    memcpy(&header, data, sizeof header);
    if (header.magic != kMagic || header.version != kVersion)
        return;
    const char* body = data + sizeof header;
    int bodyLength = length - (int)sizeof header;
    switch (header.kind) {
    case KIND_FRAMES: {
        // The count must fit both the local array and the bytes received, since it sets the size
        // of the copy below.
        if (header.count > kMaxFramesPerDatagram || bodyLength < header.count * (int)sizeof(VbusFrame))
            return;
        // With 5 expected and 8 received, datagrams 5, 6 and 7 are missing and 3 is added; 9 is
        // expected next. The first datagram after a start or welcome only sets the base.
        if (m_seqKnown && header.seq != m_expectedSeq)
            InterlockedExchangeAdd(&m_lostDatagrams, (LONG)(header.seq - m_expectedSeq));
        m_seqKnown = true;
        m_expectedSeq = header.seq + 1;
        VbusFrame frames[kMaxFramesPerDatagram];
        memcpy(frames, body, header.count * sizeof(VbusFrame));
        // The sink runs on this thread, and the array is gone once this returns, so it has to copy
        // what it keeps.
        m_sink(frames, header.count, m_context);
        break;
    }
    case KIND_WELCOME:
    case KIND_FAULT: {
        if (bodyLength < header.count * (int)sizeof(VbusFault))
            return;
        // Only an empty fault datagram disarms. A welcome without faults leaves those armed
        // earlier, and a filled datagram adds to them.
        if (header.kind == KIND_FAULT && header.count == 0)
            m_faults.DisarmAll();
        for (int i = 0; i < header.count; i++) {
            VbusFault fault;
            memcpy(&fault, body + i * sizeof fault, sizeof fault);
            m_faults.Arm(fault);
        }
        if (header.kind == KIND_WELCOME) {
            // A new devsim numbers its datagrams from 0 again.
            m_seqKnown = false;
            // Set after the faults are armed, so the open that this wakes already meets them.
            SetEvent(m_welcomeEvent);
        } else {
            // The acknowledgement repeats the number of the datagram it answers.
            SendRaw(KIND_FAULT_ACK, 0, header.seq, nullptr, 0);
        }
        break;
    }
    default:
        break;
    }
}
