#pragma once
// The replay pump: FrameDispatchThread plays the replay files of the road's CReplayReader into the device
// rows (CFrameRoad::DispatchRound), waiting while no device window is open, and ends by itself after the
// last file. The launcher's start button (source 2) calls Start; the launcher's close calls Stop, handling
// the messages the thread sends meanwhile (WM_DEVICE_REFRESH) in `waitStep`.
#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/workerthread.h"

class CReplayDispatcher {
public:
    enum { kWaitPollMs = 10 };  // how often the thread looks for a device window

    // The replay start: does nothing (true) while a replay runs; otherwise rewinds the file list and starts
    // the thread. False, after "文件打开失败，请检查路径!", when the list is empty or its first file does
    // not open. The road's source becomes SOURCE_REPLAY.
    bool Start(CFrameRoad& road);
    void Stop(CWorkerThread::WaitStepFn waitStep = nullptr, void* context = nullptr);
    bool IsRunning() const { return m_thread.IsRunning(); }
    unsigned long ThreadId() const { return m_thread.ThreadId(); }

private:
    static void FrameDispatchThread(CWorkerThread& thread, void* context);

    CWorkerThread m_thread;
    CFrameRoad* m_road = nullptr;
};
