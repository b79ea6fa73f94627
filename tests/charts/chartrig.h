#pragma once
// What the curve window's Wine tests, screenshots and benchmark run it in: a device's channel engine fed
// by the CAN source from the devsim that tests/vbus/run_vbus_test.sh started (the launcher's receive
// thread, ring and 1 ms frame pump, as in the program), a host window in the device window's place, and the
// chart command's way of opening the window.
#include <windows.h>

#include <functional>
#include <string>

#include "framework/framework.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/sources/vsystem.h"
#include "tests/sources/launcherharness.h"

class CTChartDlg;

namespace chartstest {

// A device row whose frames go into a real channel engine.
class CEngineRow : public CVSystem {
public:
    explicit CEngineRow(uint8_t address) : m_address(address) {}
    uint8_t GetAddress() override { return m_address; }
    void ProcessFrames(uint32_t mode) override;
    CChannelManager Engine;
    unsigned long long Frames = 0;
    // Numbered frames (devsim's counter devices: the number big-endian in d0..d3, its complement in d4..d7)
    // of this identifier are counted and checked on their way into the table.
    uint32_t NumberedId = 0;
    unsigned long long Numbered = 0, NumberedLost = 0, NumberedBroken = 0;
    long long NextNumber = -1;

private:
    uint8_t m_address;
};

class CChartRig {
public:
    CChartRig() = default;
    ~CChartRig();
    CChartRig(const CChartRig&) = delete;
    CChartRig& operator=(const CChartRig&) = delete;

    // The engine from the channel configuration, the CAN source (CAN1, USBCAN_II, 500 kbit/s), the row at
    // `address`, the 1 ms pump, and a host window of `width` x `height` client pixels. False on a failure.
    bool Start(const std::string& configPath, uint8_t address, int width, int height);
    void Stop();

    CChannelManager& Engine() { return m_row->Engine; }
    CEngineRow& Row() { return *m_row; }
    CLauncherHarness& Launcher() { return m_launcher; }
    CWnd* Host() { return &m_host; }

    // The chart command's opening: construct, SetSource, Create(513, host), title by the English flag, show.
    CTChartDlg* OpenChart(const std::string& chartConfigPath, const std::string& paramsPath);

    // The message loop (the pump's timer included) for `ms`, or until `done` gives true.
    static void Run(DWORD ms);
    static bool RunUntil(const std::function<bool()>& done, DWORD timeoutMs);

private:
    static void CALLBACK PumpTimer(HWND, UINT, UINT_PTR, DWORD);

    CLauncherHarness m_launcher;
    CEngineRow* m_row = nullptr;  // owned by the launcher's rows once attached
    CWnd m_host;
    UINT_PTR m_timer = 0;
};

// Folders the chart files live in for a test: the program's own folder holds res\ (copied by the build).
std::string ProgramFolder();

// Driving a dialog by messages, as a user's clicks and typing reach it.
std::string Text(HWND dlg, int id);
void SetText(HWND dlg, int id, const char* text);
void Click(HWND dlg, int id);
void SelectCombo(HWND dlg, int id, int index);

}  // namespace chartstest
