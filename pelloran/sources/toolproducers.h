#pragma once
// The tool windows on the launcher's send thread (the launcher's ISendThreadTools). A running tool window
// has a producer slot (slot 0 the upgrade window's CUpdateDlg::UpdateTick, slot 1 the flash-history
// reader's CRTDSDlg::ForwardRequestFrame). Every pass of the send thread calls each slot's producer while
// the slot's ToolWindowState word is 11: at every pass, or, with a period, once more than that has passed
// since its previous call (high-resolution counter, whose start the thread's start sets).
//
// The test of the word and the call are made under the tool windows' lock (CPelloranApp::ToolWindowLock),
// which a tool window's destructor also takes when it sets its word to 10: no window is deleted while the
// send thread is inside its producer. Lock order: this lock, then the window's own, then GlobalSendRing's.
//
// While a producer says it streams (an upgrade runs), the thread idles only until that producer's next due
// call (short sleeps, then yields) instead of the millisecond it sleeps otherwise: a 1 ms sleep would halve
// the upgrade's 0.5 ms pace. How the thread idles changes nothing of what is sent or its order.
//
// Who calls what: the launcher (GUI thread) Set and Clear a slot when its tool starts and stops; the send
// thread runs OnSendThreadStart, OnSendPass and Idle.
#include <cstdint>

#include "os/lock.h"
#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/sendthread.h"

// A tool window's producer on the send thread.
typedef void (*ToolPassFn)(void* context);

struct ToolProducer {
    ToolPassFn Pass = nullptr;
    uint32_t PeriodUs = 0;           // 0: every pass
    ToolFlagFn Streaming = nullptr;  // asked on the send thread (null: never streams)
    void* Context = nullptr;
};

class CToolProducers : public ISendThreadTools {
public:
    enum { kSlots = 2, kAlive = 11, kMaxIdleUs = 1000, kWakeAheadUs = 150 };

    // `states[slot]` is the slot's ToolWindowState word, read under `lock`.
    CToolProducers(os::Lock& lock, const uint32_t* states);
    CToolProducers(const CToolProducers&) = delete;
    CToolProducers& operator=(const CToolProducers&) = delete;

    void Set(int slot, const ToolProducer& producer);
    void Clear(int slot);

    void OnSendThreadStart() override;
    void OnSendPass() override;
    void Idle() override;

    // Tests: a counter of their own with its counts per second.
    void SetCounter(int64_t (*now)(), int64_t frequency);

private:
    int64_t PeriodCounts(int slot) const;
    bool Due(int slot, int64_t now) const;
    // The earliest counter reading at which a streaming slot is due, or -1 when none streams. Under the lock.
    int64_t StreamingDue();

    os::Lock& m_lock;
    const uint32_t* m_states;
    ToolProducer m_slots[kSlots];
    int64_t m_lastCall[kSlots];
    int64_t (*m_now)();
    int64_t m_frequency;
};
