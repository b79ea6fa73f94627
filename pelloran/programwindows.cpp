#include "pelloran/programwindows.h"

#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/serverdlg.h"
#include "pelloran/pages/tabconfigdlg.h"
#include "pelloran/resource.h"
#include "pelloran/tools/rtdsdlg.h"
#include "pelloran/tools/updatedlg.h"

namespace {

// The upgrade window and how the launcher reaches it (each call made by the launcher under its tool lock).
ToolWindow UpgradeWindow(int address)
{
    CUpdateDlg* window = new CUpdateDlg;
    if (address != ILauncherWindows::kNoAddress)
        window->SetDeviceAddress((uint8_t)address);
    if (!window->Create(IDD_UPDATE, CWnd::FromHandle(::GetDesktopWindow()))) {
        delete window;
        return ToolWindow();
    }
    ToolWindow made;
    made.Window = window;
    made.Context = window;
    made.Take = [](const CanFrame& frame, void* w) { static_cast<CUpdateDlg*>(w)->OnUpgradeAnswer(frame); };
    made.TakeCounted = [](const CanFrame& frame, void* w) { static_cast<CUpdateDlg*>(w)->OnUpgradeAnswerCounted(frame); };
    made.FeedMode = [](void* w) { return static_cast<CUpdateDlg*>(w)->MultiDevice(); };
    made.TakeFinished = [](void* w) { return static_cast<CUpdateDlg*>(w)->TakeFlushRequest(); };
    made.Producer.Pass = [](void* w) { static_cast<CUpdateDlg*>(w)->UpdateTick(); };
    made.Producer.PeriodUs = 500;
    made.Producer.Streaming = [](void* w) { return static_cast<CUpdateDlg*>(w)->Streaming(); };
    made.Producer.Context = window;
    return made;
}

// The flash-history reader: frames from the launcher's timer 5, its requests to the bus from the send
// thread, one per pass.
ToolWindow FlashHistoryWindow(int address)
{
    CRTDSDlg* window = new CRTDSDlg;
    if (address != ILauncherWindows::kNoAddress)
        window->SetDeviceAddress((uint32_t)(address & 0xFF));
    if (!window->Create(IDD_RTDS, CWnd::FromHandle(::GetDesktopWindow()))) {
        delete window;
        return ToolWindow();
    }
    ToolWindow made;
    made.Window = window;
    made.Context = window;
    made.Take = [](const CanFrame& frame, void* w) { static_cast<CRTDSDlg*>(w)->OnRtdsFrame(frame); };
    made.Producer.Pass = [](void* w) {
        CanFrame frame;
        static_cast<CRTDSDlg*>(w)->ForwardRequestFrame(&frame);
    };
    made.Producer.Context = window;
    return made;
}

// The pages of a device window (standard and customer pages, chart window); null until the program has
// them: every tab then keeps an empty slot.
IDevicePages* MakeDevicePages()
{
    return nullptr;
}

}  // namespace

// The device window (CServerDlg).
CVSystem* CProgramWindows::CreateDeviceWindow(const DeviceWindowSetup& setup)
{
    CServerDlg* window = new CServerDlg(NULL);
    window->SetSystemPath(setup.SystemPath.c_str());
    window->SetInstanceNumber(setup.InstanceNumber);
    window->SetAddress(setup.Address);
    window->SetAutoSavePeriod(setup.AutoSavePeriod);
    window->SetSaveMode(setup.SaveMode);
    window->SetPages(MakeDevicePages());
    if (!window->Create(IDD_SERVER_DIALOG, CWnd::GetDesktopWindow())) {
        delete window;
        return nullptr;
    }
    window->SetWindowText(setup.Title.c_str());
    window->ShowWindow(SW_SHOW);
    return window;
}

// Tool 0, the firmware upgrade (CUpdateDlg); tool 1, the flash-history reader (CRTDSDlg).
ToolWindow CProgramWindows::CreateToolWindow(int tool, int address)
{
    if (tool == 0)
        return UpgradeWindow(address);
    if (tool == 1)
        return FlashHistoryWindow(address);
    return ToolWindow();
}

// The tool settings (CToolSetDlg).
CWnd* CProgramWindows::CreateToolSettings(CWnd* launcher, const std::string& mainPath)
{
    (void)launcher;
    (void)mainPath;
    return nullptr;
}

// The tab display configuration (CTabConfigDlg). The window deletes itself when it is destroyed, also
// when its creation fails half way.
CWnd* CProgramWindows::CreateTabConfig(CWnd* launcher, const std::string& mainPath, const std::string& tabFile)
{
    CTabConfigDlg* window = new CTabConfigDlg(launcher);
    window->SetPaths(mainPath.c_str(), tabFile.c_str());
    if (!window->Create(CTabConfigDlg::IDD, launcher))
        return nullptr;
    return window;
}
