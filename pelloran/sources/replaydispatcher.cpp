/*
 * Plays a replay on a worker thread that calls DispatchRound until the replay ends or a stop is
 * seen. Start prepares the road and then the thread; Stop stops the thread before it closes the
 * reader.
 */
#include "pelloran/sources/replaydispatcher.h"

#include "os/tick.h"
#include "pelloran/sources/sourcemessage.h"

bool CReplayDispatcher::Start(CFrameRoad& road)
{
    if (m_thread.IsRunning())
        return true;
    if (!road.Replay.Rewind()) {
        SourceMessage::Show("文件打开失败，请检查路径!", "错误提示", "File open failed,Please check the path!", "tips",
                            SOURCE_ICON_WARNING);
        return false;
    }
    // The road is set up before the thread starts, because FrameDispatchThread dereferences m_road
    // at once and ResetClock writes plain fields that DispatchRound uses.
    m_road = &road;
    road.SetSource(SOURCE_REPLAY);
    road.ResetClock();
    return m_thread.Start(FrameDispatchThread, this);
}

void CReplayDispatcher::Stop(CWorkerThread::WaitStepFn waitStep, void* context)
{
    m_thread.Stop(waitStep, context);
    // m_road stays null until a Start gets past the rewind.
    if (m_road)
        m_road->Replay.Close();
}

void CReplayDispatcher::FrameDispatchThread(CWorkerThread& thread, void* context)
{
    CFrameRoad& road = *static_cast<CReplayDispatcher*>(context)->m_road;
    while (true) {
        CFrameRoad::DispatchResult result = road.DispatchRound(thread.StopByte());
        if (result == CFrameRoad::DISPATCH_ENDED || result == CFrameRoad::DISPATCH_STOPPED)
            return;
        if (result == CFrameRoad::DISPATCH_WAITING)
            os::SleepMs(kWaitPollMs);
    }
}
