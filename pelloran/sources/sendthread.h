#pragma once
// The launcher's send thread, for the CAN and the serial source alike: each pass lets the running tool
// windows produce their frames (ISendThreadTools::OnSendPass), then makes one transmit pass of the source
// (SendPendingFrames), which drains GlobalSendRing to the adapter or the port. When nothing was waiting
// the thread idles: 1 ms, or, through the tools, only until a streaming tool's next due pass.
#include "pelloran/sources/workerthread.h"

class IFrameTransmitter {
public:
    virtual ~IFrameTransmitter() {}
    // One transmit pass: pops frames of GlobalSendRing and sends them; false when none was waiting.
    virtual bool SendPendingFrames() = 0;
};

// What the tool windows do on the send thread (the upgrade tick every 0.5 ms, the flash-history requests).
class ISendThreadTools {
public:
    virtual ~ISendThreadTools() {}
    virtual void OnSendThreadStart() = 0;  // the producers' clock
    virtual void OnSendPass() = 0;
    // Nothing was waiting to be sent: sleep 1 ms, or less while a tool streams.
    virtual void Idle() = 0;
};

class CSendThread {
public:
    // Starts the thread on `transmitter` (and the tools, optional); false when it runs already.
    bool Start(IFrameTransmitter* transmitter, ISendThreadTools* tools = nullptr);
    // SendStopByte handshake, then joined.
    void Stop() { m_thread.Stop(); }
    bool IsRunning() const { return m_thread.IsRunning(); }
    unsigned long ThreadId() const { return m_thread.ThreadId(); }

private:
    static void SendThread(CWorkerThread& thread, void* context);

    CWorkerThread m_thread;
    IFrameTransmitter* m_transmitter = nullptr;
    ISendThreadTools* m_tools = nullptr;
};
