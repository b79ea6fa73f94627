#include "pelloran/sources/frameroad.h"

#include "os/tick.h"

CFrameRoad::CFrameRoad()
    : m_host(nullptr), m_source(SOURCE_CAN), m_windowOpen(0), m_tick(os::TickMs), m_currentTime(0), m_lastRefreshTime(0)
{
}

CanFrame* CFrameRoad::PopFrame(CanFrame* frame)
{
    switch (m_source.load()) {
    case SOURCE_CAN:
    case SOURCE_SERIAL:
        return Ring.PopRingFrame(frame);
    case SOURCE_REPLAY:
        return Replay.PopFrame(frame);
    default:
        return nullptr;
    }
}

void CFrameRoad::AttachWindow(int row, CVSystem* window)
{
    Rows.SetRow(row, window);
    if (window)
        SetWindowOpen(true);
}

void CFrameRoad::CloseRow(int row)
{
    SetWindowOpen(false);
    CVSystem* window;
    {
        os::LockHolder hold(Rows.Lock());
        window = Rows.Row(row);
        Rows.SetRow(row, nullptr);
    }
    // A window the user closed has deleted itself; the pump had not looked yet: only forget it.
    if (window && m_host && !m_host->RowWindowExists(row))
        window = nullptr;
    if (window) {
        window->CloseSystem();
        delete window;
    }
}

void CFrameRoad::CloseAllRows()
{
    for (int i = 0; i < CDeviceRows::kRowCount; i++)
        if (Rows.Row(i))
            CloseRow(i);
}

void CFrameRoad::ReleaseRow(int row)
{
    Rows.SetRow(row, nullptr);
    SetWindowOpen(false);
    if (m_host)
        m_host->OnRowReleased(row);
}

void CFrameRoad::ReleaseGoneRows()
{
    if (!m_host)
        return;
    for (int i = 0; i < CDeviceRows::kRowCount; i++)
        if (Rows.Row(i) && !m_host->RowWindowExists(i))
            ReleaseRow(i);
}

void CFrameRoad::DrainRows()
{
    bool onlyOne = Rows.OnlyOneDevice();
    for (int i = 0; i < CDeviceRows::kRowCount; i++) {
        CVSystem* window = Rows.Row(i);
        if (!window)
            continue;
        window->ProcessFrames(1);
        if (onlyOne)
            break;
    }
}

uint32_t CFrameRoad::PumpTick()
{
    if (!WindowOpen())
        return 0;
    // The device window closes itself on the GUI thread, never while this tick runs, so one look per
    // tick releases a closed window's rows as soon as looking per pass would.
    ReleaseGoneRows();
    uint32_t routed = 0;
    os::LockHolder hold(Rows.Lock());
    for (int pass = 0; pass < kPassesPerTick; pass++) {
        DrainRows();
        CanFrame frame;
        for (int k = 0; k < kPopsPerPass && PopFrame(&frame); k++)
            routed += Rows.RouteFrame(frame) ? 1 : 0;

        bool replaying = m_source.load() == SOURCE_REPLAY;
        m_currentTime = replaying ? Replay.CurrentTime() : m_tick();
        if (m_currentTime < m_lastRefreshTime)
            m_lastRefreshTime = 0;
        if (m_lastRefreshTime != 0 && m_currentTime - m_lastRefreshTime < (uint32_t)kRefreshMs)
            continue;
        m_lastRefreshTime = m_currentTime;
        for (int i = 0; i < CDeviceRows::kRowCount; i++) {
            CVSystem* window = Rows.Row(i);
            if (!window)
                continue;
            window->SetTime(replaying ? m_currentTime : 0);
            window->ProcessFrames(2);
        }
    }
    return routed;
}

void CFrameRoad::RecordTick()
{
    if (!WindowOpen())
        return;
    if (Rows.Row(0) && m_host && !m_host->RowWindowExists(0)) {
        ReleaseRow(0);
        return;
    }
    if (CVSystem* window = Rows.Row(0))
        window->ProcessFrames(3);
}

uint32_t CFrameRoad::UpgradeFeedTick(ToolFrameFn take, void* context, ToolFlagFn threadFeeds)
{
    uint32_t handed = 0;
    CanFrame frame;
    while (!(threadFeeds && threadFeeds(context)) && PopFrame(&frame)) {
        if (!take)
            break;  // the window is gone or not running: the frame is discarded
        take(frame, context);
        handed++;
    }
    return handed;
}

uint32_t CFrameRoad::FlashHistoryFeedTick(ToolFrameFn take, void* context)
{
    if (!take)
        return 0;
    uint32_t handed = 0;
    CanFrame frame;
    while (PopFrame(&frame)) {
        take(frame, context);
        handed++;
    }
    return handed;
}

void CFrameRoad::RefreshRow(int row, uint32_t mode)
{
    os::LockHolder hold(Rows.Lock());
    if (CVSystem* window = Rows.Row(row))
        window->ProcessFrames(mode);
}

bool CFrameRoad::ToolFeedPass(ToolFrameFn takeCounted, ToolFlagFn ready, void* context)
{
    if (!takeCounted || !ready || !ready(context))
        return false;
    CanFrame frame;
    if (PopFrame(&frame) && ready(context))
        takeCounted(frame, context);
    return true;
}

int CFrameRoad::ReplayRecordStep()
{
    m_currentTime = Replay.CurrentTime();
    if (m_currentTime < m_lastRefreshTime)
        m_lastRefreshTime = 0;
    if (m_lastRefreshTime != 0 && m_currentTime - m_lastRefreshTime < (uint32_t)kReplayRefreshMs)
        return -1;
    m_lastRefreshTime = m_currentTime;
    int row = Rows.FirstOpenRow();
    if (CVSystem* window = Rows.Row(row)) {
        window->SetTime(m_currentTime);
        window->WriteRecordTxt();
    }
    return row;
}

CFrameRoad::DispatchResult CFrameRoad::DispatchRound(const std::atomic<uint8_t>& stop)
{
    if (stop.load())
        return DISPATCH_STOPPED;
    if (!WindowOpen())
        return DISPATCH_WAITING;
    // No timer 1 runs during a replay: this thread looks for a window the user closed, once a round
    // (outside the rows' lock, since the host touches the launcher's controls).
    ReleaseGoneRows();
    if (!WindowOpen())
        return DISPATCH_WAITING;
    for (int pass = 0; pass < kPassesPerTick; pass++) {
        if (stop.load())
            return DISPATCH_STOPPED;
        int refreshRow = -1;
        bool ended = false;
        {
            os::LockHolder hold(Rows.Lock());
            DrainRows();
            CanFrame frame;
            if (Replay.PopFrame(&frame))
                Rows.RouteFrame(frame);
            else
                ended = Replay.UsedUp();
            if (ended)
                Replay.Close();
            else
                refreshRow = ReplayRecordStep();
        }
        // The host is told outside the rows' lock: it works on the launcher's window, whose thread may be
        // waiting for that lock (opening or closing a row, handling the refresh).
        if (ended) {
            if (m_host)
                m_host->OnReplayEnded();
            return DISPATCH_ENDED;
        }
        if (refreshRow >= 0 && m_host)
            m_host->RequestRefresh(refreshRow);
    }
    return DISPATCH_MORE;
}
