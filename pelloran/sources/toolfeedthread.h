#pragma once
// The upgrade tool's high-rate feed (the launcher's ToolFeedThread): about once a millisecond it takes one
// frame of the launcher's source for the upgrade window's counted handler (CUpdateDlg::
// OnUpgradeAnswerCounted) while the window runs with feed mode 1; otherwise it sleeps 1 ms a pass. The
// launcher's tool handlers start and stop it; ToolFeedStopByte is the worker thread's stop byte, which the
// thread clears as its last act.
#include <atomic>
#include <cstdint>

#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/workerthread.h"

class CToolFeedThread {
public:
    enum { kPassMs = 1 };

    // `ready`: the upgrade window exists, its ToolWindowState is 11 and its feed mode is 1 (asked on the
    // feed thread every pass). False, starting nothing, while a feed thread still runs: at most one runs,
    // a new one only after Stop.
    bool Start(CFrameRoad& road, ToolFrameFn takeCounted, ToolFlagFn ready, void* context);
    // Sets ToolFeedStopByte and waits until the thread has cleared it and ended.
    void Stop() { m_thread.Stop(); }
    bool IsRunning() const { return m_thread.IsRunning(); }
    const std::atomic<uint8_t>& ToolFeedStopByte() const { return m_thread.StopByte(); }

private:
    static void ToolFeedThread(CWorkerThread& thread, void* context);

    CWorkerThread m_thread;
    CFrameRoad* m_road = nullptr;
    ToolFrameFn m_take = nullptr;
    ToolFlagFn m_ready = nullptr;
    void* m_context = nullptr;
};
