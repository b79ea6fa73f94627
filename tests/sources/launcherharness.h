#pragma once
// What the launcher window will do with the data sources, without the window: it owns the frame road,
// the sources, the forwarding switch and the send thread, and runs their start, stop and timer work the
// way CPelloranDlg's OnStartStop and OnTimer will. The Wine tests and the benchmark drive it.
#include <windows.h>

#include <functional>

#include "pelloran/sources/adapterconfig.h"
#include "pelloran/sources/canadaptersource.h"
#include "pelloran/sources/forwardswitch.h"
#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/sendthread.h"

class CLauncherHarness : public IFrameRoadHost {
public:
    CLauncherHarness() : Can(Road.Ring)
    {
        Road.SetHost(this);
        Can.SetForwardSwitch(&Forward);
    }
    ~CLauncherHarness() override { StopCan(); }

    // The CAN branch of OnStartStop: the adapter, then the send thread (timers 1 and 3 are the caller's
    // PumpUntil and RecordTick).
    bool StartCan(int channelSelection, int adapterSelection, int deviceIndex, int bitRateSelection)
    {
        AdapterConfig config;
        config.SetAdapterSelection(adapterSelection);
        config.DeviceIndex = (uint8_t)deviceIndex;
        config.SetBaudSelection(bitRateSelection);
        if (!Can.Start(channelSelection, config))
            return false;
        Road.SetSource(SOURCE_CAN);
        Send.Start(&Can);
        return true;
    }
    // The stop: send thread first, then the receive thread and the adapter, then the device rows.
    bool StopCan(CCanAdapterSource::StopKind kind = CCanAdapterSource::STOP_BUTTON)
    {
        Send.Stop();
        bool closed = Can.Stop(kind);
        Road.CloseAllRows();
        return closed;
    }

    // Timer 1 as the launcher runs it (every 1 ms) until `done` or `timeoutMs`.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000)
    {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > timeoutMs)
                return false;
            Road.PumpTick();
            Sleep(1);
        }
        return true;
    }

    // IFrameRoadHost: the test's rows never close themselves.
    bool DeviceWindowExists() override { return true; }
    void OnRowReleased(int) override {}
    void RequestRefresh(int row) override { Road.RefreshRow(row, 2); }
    void OnReplayEnded() override {}

    CFrameRoad Road;
    CForwardSwitch Forward;
    CCanAdapterSource Can;
    CSendThread Send;
};

// True when the thread of that id has ended (or is gone).
inline bool ThreadEnded(unsigned long id)
{
    if (id == 0)
        return false;
    HANDLE h = OpenThread(SYNCHRONIZE, FALSE, id);
    if (!h)
        return true;
    bool ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    CloseHandle(h);
    return ended;
}
