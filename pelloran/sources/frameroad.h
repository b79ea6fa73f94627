#pragma once
// The launcher's frame road: every received frame passes through here on its way to a device window.
// The launcher (CPelloranDlg) owns one CFrameRoad and calls it from its timers and threads:
//
//   timer 1 (1 ms, CAN or serial source running)    PumpTick()
//   timer 3 (save cycle, at least 50 ms)            RecordTick()
//   timer 4 (1 ms, upgrade window open)             UpgradeFeedTick(...)
//   timer 5 (1 ms, flash-history/forwarding open)   FlashHistoryFeedTick(...)
//   timer 6 (100 ms, upgrade finished)              OnUpgradeFinished()
//   WM_DEVICE_REFRESH (row, mode)                   RefreshRow(row, mode)
//   the CAN receive thread and timer 2's serial scan push into Ring (PushFrame);
//   the replay dispatch thread (CReplayDispatcher) runs DispatchRound();
//   the upgrade tool's feed thread (CToolFeedThread) runs ToolFeedPass().
//
// The road asks its host what only the window knows (does the device window still exist) and tells it
// what the window must show (a row released, the replay ended, a refresh to run on the GUI thread).
#include <atomic>
#include <cstdint>

#include "pelloran/sources/devicerows.h"
#include "pelloran/sources/framering.h"
#include "pelloran/sources/replayreader.h"

enum FrameSource : uint32_t { SOURCE_CAN = 0, SOURCE_SERIAL = 1, SOURCE_REPLAY = 2 };

// WM_DEVICE_REFRESH = WM_USER + 1001: (row, mode) from the dispatch thread to the launcher.
enum { WM_DEVICE_REFRESH = 0x0400 + 1001, DEVICE_REFRESH_MESSAGE = WM_DEVICE_REFRESH };

class IFrameRoadHost {
public:
    virtual ~IFrameRoadHost() {}
    // True while a top-level window with the device-window title ("Server_%X_%X") exists. Asked on the
    // GUI thread, and during a replay on the dispatch thread.
    virtual bool DeviceWindowExists() = 0;
    // The same for one row's window (its own title). The road asks this one: with several rows open, one
    // window that still exists must not keep a closed one's row alive, nor the other way round.
    virtual bool RowWindowExists(int row)
    {
        (void)row;
        return DeviceWindowExists();
    }
    // The user closed the row's window (it deleted itself): restore the enter-system images, enable the
    // row's check box and address edit. The row and WindowOpenFlag are already cleared. Called on the GUI
    // thread, during a replay on the dispatch thread.
    virtual void OnRowReleased(int row) = 0;
    // Dispatch thread: run RefreshRow(row, 2) on the GUI thread (send WM_DEVICE_REFRESH) and return once
    // it has run.
    virtual void RequestRefresh(int row) = 0;
    // Dispatch thread: the last replay file has ended (enable the start button 128 again).
    virtual void OnReplayEnded() = 0;
    // The road calls none of these while it holds the rows' lock, so the host may wait for the GUI
    // thread, which may be waiting for that lock.
};

// A tool window's frame handler (CUpdateDlg::OnUpgradeAnswer and OnUpgradeAnswerCounted,
// CRTDSDlg::OnRtdsFrame).
typedef void (*ToolFrameFn)(const CanFrame& frame, void* context);
// A yes/no question to a tool window, asked again before every frame (its feed mode, whether it runs).
typedef bool (*ToolFlagFn)(void* context);

class CFrameRoad {
public:
    enum { kPassesPerTick = 100, kPopsPerPass = 100, kRefreshMs = 500, kReplayRefreshMs = 100 };
    enum DispatchResult { DISPATCH_WAITING, DISPATCH_MORE, DISPATCH_ENDED, DISPATCH_STOPPED };

    CFrameRoad();
    CFrameRoad(const CFrameRoad&) = delete;
    CFrameRoad& operator=(const CFrameRoad&) = delete;

    CFrameRing Ring;
    CDeviceRows Rows;
    CReplayReader Replay;

    void SetHost(IFrameRoadHost* host) { m_host = host; }
    void SetSource(uint32_t source) { m_source.store(source); }
    uint32_t Source() const { return m_source.load(); }
    // The pump's clock (the system tick count); tests give their own.
    void SetTickSource(uint32_t (*tick)()) { m_tick = tick; }

    // WindowOpenFlag: set when a device window is created, cleared when it is closed or found gone.
    void SetWindowOpen(bool open) { m_windowOpen.store(open ? 1 : 0); }
    bool WindowOpen() const { return m_windowOpen.load() != 0; }

    void PushFrame(const CanFrame* frame) { Ring.PushFrame(frame); }
    CanFrame* PopRingFrame(CanFrame* frame) { return Ring.PopRingFrame(frame); }
    // The next frame of the active source: the ring for CAN and serial, the next replay record for replay
    // files, null for any other source.
    CanFrame* PopFrame(CanFrame* frame);
    // The upgrade window finished: the ring is emptied (read index moved to the write index).
    void OnUpgradeFinished() { Ring.Empty(); }

    // Device rows. AttachWindow stores the window and sets WindowOpenFlag; CloseRow is the launcher's own
    // close: clears WindowOpenFlag, forgets the row and, unless the device window is gone already (the
    // user closed it and it deleted itself), calls CloseSystem() and deletes the window.
    void AttachWindow(int row, CVSystem* window);
    void CloseRow(int row);
    void CloseAllRows();
    // The row's window was closed by the user: forgets the row, clears WindowOpenFlag, tells the host.
    void ReleaseRow(int row);

    // Timer 1: 100 passes of (ProcessFrames(1) of the open rows, up to 100 frames routed, the refresh
    // every 500 ms of tick time). Returns the number of frames routed.
    uint32_t PumpTick();
    // Timer 3: one record row of row 0 (ProcessFrames(3)).
    void RecordTick();
    // Timer 4: frames of the source to the upgrade window until none is left, while the window is absent
    // (null `threadFeeds`) or its feed mode is not 1 (`threadFeeds` false, asked before every frame: once
    // the window hands its answers to the feed thread, the rest stays in the ring for that thread). A
    // null `take` (the window is absent or its ToolWindowState is not 11) discards one frame and stops.
    uint32_t UpgradeFeedTick(ToolFrameFn take, void* context, ToolFlagFn threadFeeds = nullptr);
    // Timer 5: the same for the flash-history window; while it does not run (null `take`) nothing is
    // taken, so the forwarding window alone never takes frames from a device window.
    uint32_t FlashHistoryFeedTick(ToolFrameFn take, void* context);
    // WM_DEVICE_REFRESH: ProcessFrames(mode) of the row's window, when it has one.
    void RefreshRow(int row, uint32_t mode);
    // One pass of the upgrade tool's feed thread: false (nothing taken; the thread sleeps 1 ms) unless
    // `ready` says the upgrade window exists, runs (ToolWindowState 11) and its feed mode is 1; else one
    // frame of the source, handed to `takeCounted` when `ready` still holds (else discarded).
    bool ToolFeedPass(ToolFrameFn takeCounted, ToolFlagFn ready, void* context);

    // The dispatch thread's round: WAITING while no device window is open, else up to 100 passes of
    // (ProcessFrames(1) of the open rows, one replay record routed, the record row and refresh every
    // 100 ms of replay time). A row whose window the user closed is released first, as the pump does,
    // so the round never uses a window that deleted itself. ENDED when the replay list is used up (the host was told), STOPPED when
    // `stop` was set (tested once per pass).
    DispatchResult DispatchRound(const std::atomic<uint8_t>& stop);

    // Timer 3's period for a save cycle (ms): 0 (no timer) for 0, at least 50.
    static uint32_t RecordTickPeriod(uint32_t saveCycleMs) { return saveCycleMs == 0 ? 0 : saveCycleMs < 50 ? 50 : saveCycleMs; }

    uint32_t CurrentTime() const { return m_currentTime; }
    uint32_t LastRefreshTime() const { return m_lastRefreshTime; }
    void ResetClock() { m_currentTime = m_lastRefreshTime = 0; }

private:
    void DrainRows();        // ProcessFrames(1) of the open rows (only the first with only-one-device)
    void ReleaseGoneRows();  // the user closed the device window: forget its rows
    // The replay's clock after a record: every 100 ms of replay time the first open row writes its text
    // record row; that row (to refresh) or -1. Under the rows' lock.
    int ReplayRecordStep();

    IFrameRoadHost* m_host;
    std::atomic<uint32_t> m_source;
    std::atomic<uint8_t> m_windowOpen;
    uint32_t (*m_tick)();
    uint32_t m_currentTime;
    uint32_t m_lastRefreshTime;
};
