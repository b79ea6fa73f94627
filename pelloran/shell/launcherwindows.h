#pragma once
// The windows the launcher opens that other parts of the program make: the device window of a row, the
// upgrade and flash-history tools, the tool settings and the tab display configuration. The launcher does
// the checks, the texts, the timers and the bookkeeping of each; an ILauncherWindows only creates the window.
// Until a window exists in the program its Create gives null and the launcher opens nothing; the tests give
// windows of their own.
#include <cstdint>
#include <string>

#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/toolproducers.h"
#include "framework/framework.h"
#include "pelloran/sources/vsystem.h"

// What a device window is handed before its window exists.
struct DeviceWindowSetup {
    int Row = 0;
    std::string SystemPath;     // the system's main channel configuration
    uint8_t InstanceNumber = 0;
    uint8_t Address = 0;
    uint16_t AutoSavePeriod = 0;  // low 16 bits of the save cycle (ms)
    uint8_t SaveMode = 0;
    std::string Title;          // "Server_%X_%X" (address, instance number)
};

// A running tool window and how the launcher feeds it (each null: not offered). All get `Context`.
struct ToolWindow {
    CWnd* Window = nullptr;
    void* Context = nullptr;
    ToolFrameFn Take = nullptr;          // timers 4 and 5: every frame of the source
    // The upgrade tool only: the feed thread's counted handler, whether the window wants that thread
    // (feed mode 1; asked on the thread), and timer 6's "finished" flag (true once, then cleared).
    ToolFrameFn TakeCounted = nullptr;
    ToolFlagFn FeedMode = nullptr;
    ToolFlagFn TakeFinished = nullptr;
    // Tools 0 and 1: what the window produces on the launcher's send thread (CUpdateDlg::UpdateTick every
    // 0.5 ms, CRTDSDlg::ForwardRequestFrame every pass); its Context is the window's own.
    ToolProducer Producer;
};

class ILauncherWindows {
public:
    // CreateToolWindow's address when none is handed (the hidden upgrade button's window keeps its own).
    enum { kNoAddress = -1 };

    virtual ~ILauncherWindows() {}
    // A device window: handed SetSystemPath, SetInstanceNumber, SetAddress, SetAutoSavePeriod and SetSaveMode
    // in this order, then created over the desktop with the title and shown; its CVSystem part (it deletes
    // itself when the user closes it; the launcher deletes it through CVSystem otherwise).
    virtual CVSystem* CreateDeviceWindow(const DeviceWindowSetup& setup) = 0;
    // Tool 0 (upgrade) or 1 (flash history), handed the device address (0 to 255; kNoAddress: none):
    // modeless, owned by the desktop, not yet shown. It keeps its ToolWindowState word (11 while it lives,
    // 10 once destroyed, set under CPelloranApp::ToolWindowLock) and deletes itself. The launcher calls its
    // handlers and producer only under that lock, and only while the word is 11.
    virtual ToolWindow CreateToolWindow(int tool, int address) = 0;
    // The tool settings window for the system's main channel configuration (empty when too long), modeless
    // with the launcher as parent, not yet shown.
    virtual CWnd* CreateToolSettings(CWnd* launcher, const std::string& mainPath) = 0;
    // The tab display configuration for the main configuration and its "TabPageControl.txt", likewise.
    virtual CWnd* CreateTabConfig(CWnd* launcher, const std::string& mainPath, const std::string& tabFile) = 0;
};
