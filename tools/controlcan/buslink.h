#pragma once
// The process's one socket to devsim. A thread of its own receives datagrams: frames go to the sink,
// armed failures into the fault table. Sending is allowed from any thread.
#include <winsock2.h>
#include <windows.h>

#include "tools/controlcan/faulttable.h"
#include "tools/controlcan/linksettings.h"
#include "tools/vbus/vbuswire.h"

// Receives the frames of one datagram, on the link's thread.
typedef void (*FrameSinkFn)(const vbus::VbusFrame* frames, int count, void* context);

class CBusLink {
public:
    CBusLink(CFaultTable& faults, FrameSinkFn sink, void* context);
    ~CBusLink();
    CBusLink(const CBusLink&) = delete;
    CBusLink& operator=(const CBusLink&) = delete;

    // Opens the socket and starts the thread; false (with the reason in `error`) when it cannot.
    bool Start(const CLinkSettings& settings, DWORD* error);
    void Stop();
    bool IsRunning() const { return m_thread != nullptr; }

    // Announces an adapter and waits for devsim's welcome, which brings the failures in force.
    bool Hello(DWORD deviceType, DWORD deviceIndex, DWORD timeoutMs);
    // Sends the frames in datagrams of up to 256; false when the socket refuses.
    bool SendFrames(const vbus::VbusFrame* frames, int count);
    void SendChannelState(const vbus::VbusChannelState& state);
    // Datagrams of frames from devsim that never arrived, since the last call.
    DWORD TakeLostDatagrams();

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    void OnDatagram(const char* data, int length);
    void SendBye();
    bool SendRaw(uint8_t kind, uint16_t count, uint32_t seq, const void* body, int bodyLength);

    CFaultTable& m_faults;
    FrameSinkFn m_sink;
    void* m_context;
    SOCKET m_socket;
    sockaddr_in m_peer;
    HANDLE m_thread;
    volatile LONG m_stop;
    HANDLE m_welcomeEvent;
    CRITICAL_SECTION m_sendLock;
    uint32_t m_sendSeq;
    uint32_t m_expectedSeq;
    bool m_seqKnown;
    volatile LONG m_lostDatagrams;
};
