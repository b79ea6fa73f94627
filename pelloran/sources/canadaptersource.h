#pragma once
// The CAN adapter source: opens and starts a USB CAN adapter through the vendor's ControlCAN.dll (loaded
// by name beside the program), runs the receive thread that turns received extended data frames into
// frame records for the launcher's ring and forwards frames between the two channels while the forwarding
// switch is on, and transmits GlobalSendRing in batches of up to 128 frames (SendPendingFrames, run by
// the launcher's send thread). Adapter failures show their message box and go to "errinfo.txt".
//
// The launcher: Start on the start button (CAN selected); when it succeeds, timers 1 and 3 and the send
// thread; on the stop: the send thread first, then Stop (receive thread, VCI_CloseDevice).
#include <atomic>
#include <string>
#include <vector>

#include "pelloran/sources/adapterconfig.h"
#include "pelloran/engine/canframe.h"
#include "pelloran/sources/canerrorlog.h"
#include "pelloran/sources/sendthread.h"
#include "tools/controlcan/controlcan.h"
#include "pelloran/sources/workerthread.h"

class CFrameRing;
class CForwardSwitch;

class CCanAdapterSource : public IFrameTransmitter {
public:
    enum StopKind { STOP_BUTTON, STOP_LAUNCHER_CLOSE };
    enum { kSendBatch = 128 };
    // Frames taken by one VCI_Receive at most (what the launcher's ring holds): a larger waiting count
    // is read as this many; a receive that reports more than it was asked for is an adapter error.
    enum { kReceiveBuffer = 29999 };

    explicit CCanAdapterSource(CFrameRing& ring);
    ~CCanAdapterSource() override;  // stops the receive thread and closes the adapter, without messages
    CCanAdapterSource(const CCanAdapterSource&) = delete;
    CCanAdapterSource& operator=(const CCanAdapterSource&) = delete;

    // The receive thread forwards while this switch says so (and the adapter has two channels).
    void SetForwardSwitch(const CForwardSwitch* forward) { m_forward = forward; }
    // Where LogCanError appends ("errinfo.txt" in the working folder unless a test says otherwise).
    void SetErrorLogPath(const std::string& path) { m_errorLogPath = path; }

    // The CAN start: `channelSelection` of list 249 (0 CAN1, 1 CAN2, anything else is refused before the
    // adapter is touched), the adapter from `config`. Opens, sets the bit rate, initialises, clears and
    // starts the channel and, with two channels, the standby channel (whose failures only warn), then
    // starts the receive thread. False when the start ended (the adapter is then closed).
    bool Start(int channelSelection, const AdapterConfig& config);
    // The stop: ReceiveStopByte handshake, then VCI_CloseDevice; a failing close is shown (the text of
    // the button's stop or of the launcher's close) and logged. The source counts as stopped either way.
    bool Stop(StopKind kind = STOP_BUTTON);
    bool IsRunning() const { return m_running; }
    const AdapterConfig& Config() const { return m_config; }

    // The send thread's CAN pass: up to 128 records of GlobalSendRing in one VCI_Transmit; false when the
    // ring was empty (the send thread then idles). A failed transmit loses the frames (debug trace
    // "send failed!").
    bool SendPendingFrames() override;
    // One frame sent at once on the channel (the launcher's SerialSendFrame with the CAN source running):
    // a record whose identifier is big-endian, as a TaggedCanFrame carries it, built into a frame object
    // as SendPendingFrames builds them. False when the adapter is not running or the transmit failed.
    bool SendFrame(const CanFrame& record);

    // VCI_ReadErrInfo of a channel (VCI_DEVICE_CHANNEL for the device) appended to "errinfo.txt".
    void LogError(DWORD channel);
    void LogCanError(const VciErrorInfo& record);

    unsigned long ReceiveThreadId() const { return m_receiveThread.ThreadId(); }
    bool ReceiveThreadRunning() const { return m_receiveThread.IsRunning(); }
    // Counters since construction (receive thread and send thread), for tests and benchmarks.
    unsigned long long FramesPushed() const { return m_pushed.load(); }
    unsigned long long FramesForwarded() const { return m_forwarded.load(); }
    unsigned long long FramesSent() const { return m_sent.load(); }

private:
    bool LoadControlCan();
    void CloseAfterFailedStart();
    bool StartChannels();
    static void CanReceiveThread(CWorkerThread& thread, void* context);
    bool ReceiveAndForward(DWORD from, DWORD to, bool push, bool forward);
    static void BuildFrameObject(uint32_t id, const uint8_t data[8], VciCanObject& object);

    CFrameRing& m_ring;
    const CForwardSwitch* m_forward = nullptr;
    std::string m_errorLogPath;
    AdapterConfig m_config;
    bool m_running = false;
    CWorkerThread m_receiveThread;
    std::vector<VciCanObject> m_receiveBuffer;
    std::vector<VciCanObject> m_standbyBuffer;
    std::atomic<unsigned long long> m_pushed{0}, m_forwarded{0}, m_sent{0};

    HMODULE m_library = nullptr;
    PfnVciOpenDevice VCI_OpenDevice = nullptr;
    PfnVciCloseDevice VCI_CloseDevice = nullptr;
    PfnVciInitCan VCI_InitCAN = nullptr;
    PfnVciReadErrInfo VCI_ReadErrInfo = nullptr;
    PfnVciSetReference VCI_SetReference = nullptr;
    PfnVciGetReceiveNum VCI_GetReceiveNum = nullptr;
    PfnVciClearBuffer VCI_ClearBuffer = nullptr;
    PfnVciStartCan VCI_StartCAN = nullptr;
    PfnVciTransmit VCI_Transmit = nullptr;
    PfnVciReceive VCI_Receive = nullptr;
};
