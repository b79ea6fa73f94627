#pragma once
// The reader's window-free roads wired to devsim's history device on a simulated clock, as the program
// wires them: requests leave one per send-thread pass (here one per millisecond), the device ticks every
// millisecond, received frames reach the handlers on the "GUI thread", timer 0 ticks every 100 ms during a
// stream read, timers 1 and 2 every 2 s. A pause of the GUI thread (the waits between requests) lets the
// device and the send thread run while frames wait.
#include <string>
#include <vector>

#include "pelloran/tools/rtdsdecoder.h"
#include "pelloran/tools/rtdsparseconfig.h"
#include "pelloran/tools/rtdsrequests.h"
#include "pelloran/tools/storageaccess.h"
#include "pelloran/tools/streamread.h"
#include "tools/devsim/historydevice.h"

namespace historytest {

class HistoryRig : public CDeviceBus, public IStreamReadHost, public IStorageAccessHost {
public:
    explicit HistoryRig(uint8_t address = 0x21);

    // One line of the device's scenario section; false fails the test.
    void DeviceLine(const std::string& line);
    void DeviceCommand(const std::string& line);

    // Runs the simulated clock for `ms` milliseconds.
    void Run(unsigned ms);
    // Runs until the stream read is over (or `limitMs`); true when it ended.
    bool RunStreamRead(unsigned limitMs = 120000);
    // Runs until the item read or preview is no longer active (or `limitMs`).
    bool RunUntilIdle(unsigned limitMs = 60000);

    // CDeviceBus
    void Send(const BusFrame& frame) override;
    void Event(const std::string& text) override { Events.push_back(text); }
    // IStreamReadHost
    void AppendLog(const char* text) override { Log += text; }
    size_t LogLength() override { return Log.size(); }
    void ClearLog() override { Log.clear(); }
    void ShowMessage(const char* text) override { Messages.push_back(text); }
    bool BigEndianChosen() override { return BigEndian; }
    // IStorageAccessHost
    void ShowStorageStatus() override { ++StatusShown; }
    void FillPreviewList(uint32_t first, uint32_t last) override { PreviewFills.push_back({first, last}); }
    void SetProgress(int percent) override { Progress.push_back(percent); }
    void DecodeItems() override;
    void Pause(unsigned milliseconds) override;

    // Events that begin with `prefix`.
    std::vector<std::string> EventsWith(const std::string& prefix) const;

    CRtdsRequests Requests;
    CRtdsParseConfig Config;
    CStreamRead Stream;
    CStorageAccess Storage;
    CHistoryDevice Device;

    std::string Log;
    std::vector<std::string> Messages;
    std::vector<std::string> Events;
    bool BigEndian = true;
    int StatusShown = 0;
    std::vector<std::pair<uint32_t, uint32_t>> PreviewFills;
    std::vector<int> Progress;
    int Decoded = 0;
    std::vector<uint32_t> ItemTimes;
    std::string TextPath;  // where DecodeItems writes the text file (empty: none)
    double Now = 0;

private:
    void Step(bool deliver);
    void Deliver(const CanFrame& frame);

    std::vector<CanFrame> m_waiting;  // received while the GUI thread pauses
    unsigned m_ms = 0;
    bool m_streamTimer = false;
};

}  // namespace historytest
