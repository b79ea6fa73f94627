#pragma once
// What the screenshot programs of the customer pages share (tests/customer/shots.cpp and
// tests/balancepages/shots.cpp, run per sample by their screenshots.sh): a real device window of the sample
// in the current folder, opened as the launcher opens it and fed by the launcher's CAN source (CAN1 of the
// stand-in adapter, which reads devsim at VBUS_PORT), and its capture from the screen. Single-threaded: the
// program's main drives it between the steps of its layout.
#include <windows.h>

#include <functional>
#include <string>

#include "pelloran/devicewindow/serverdlg.h"
#include "tests/sources/launcherharness.h"

namespace dwtest {

class ShotWindow {
public:
    // Starts the CAN source, then opens the device window of the system named in "ServerConfig.txt" at
    // address 1 with `pages` (the window owns them). False, with a message, when either fails.
    bool Open(IDevicePages* pages);
    // The launcher's frame pump and every window's messages for `ms`, or until `done` (then true).
    bool Run(DWORD ms, const std::function<bool()>& done = {});
    // The window as it stands on the screen, redrawn, saved to `path`; prints "saved PATH" or "FAILED PATH".
    bool Capture(const std::string& path);
    void Stop() { m_harness.StopCan(); }

    CServerDlg* Window = nullptr;

private:
    CLauncherHarness m_harness;
};

// The system of a "ServerConfig.txt": its first line up to the colon.
std::string SystemOf(const std::string& serverConfig);

}  // namespace dwtest
