#pragma once
// A worker thread of the data sources (CAN receive, send, replay dispatch) with the stop-byte handshake:
// the GUI sets the stop byte and waits until the thread clears it as its last act; then the thread is
// joined, so after Stop() no thread of it runs. A thread may also end by itself (the replay's end).
#include <atomic>
#include <cstdint>
#include <thread>

class CWorkerThread {
public:
    typedef void (*BodyFn)(CWorkerThread& thread, void* context);  // returns when StopRequested() or done
    typedef void (*WaitStepFn)(void* context);

    CWorkerThread();
    ~CWorkerThread();  // stops the thread
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Starts the body on a new thread; false when a thread of this object still runs. A thread that
    // ended by itself is joined first.
    bool Start(BodyFn body, void* context);
    // Sets the stop byte and waits for the acknowledgement; `waitStep` (optional) runs between looks, for
    // instance to handle the messages that the thread sends to the waiting GUI thread. Then joins.
    void Stop(WaitStepFn waitStep = nullptr, void* context = nullptr);

    bool StopRequested() const { return m_stopByte.load(std::memory_order_acquire) == 1; }
    const std::atomic<uint8_t>& StopByte() const { return m_stopByte; }
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    // The system's id of the last thread started (0 before the first), for tests that check it ended.
    unsigned long ThreadId() const { return m_threadId.load(); }

    static unsigned long CurrentThreadId();

private:
    static void Run(CWorkerThread* self, BodyFn body, void* context);

    std::thread m_thread;
    std::atomic<uint8_t> m_stopByte;
    std::atomic<bool> m_running;
    std::atomic<unsigned long> m_threadId;
};
