#include "pelloran/programwindows.h"

#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/serverdlg.h"

// The pages of a device window (standard and customer pages, chart window); null until the program has
// them: every tab then keeps an empty slot.
static IDevicePages* MakeDevicePages()
{
    return nullptr;
}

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
    (void)tool;
    (void)address;
    return ToolWindow();
}

// The tool settings (CToolSetDlg).
CWnd* CProgramWindows::CreateToolSettings(CWnd* launcher, const std::string& mainPath)
{
    (void)launcher;
    (void)mainPath;
    return nullptr;
}

// The tab display configuration (CTabConfigDlg).
CWnd* CProgramWindows::CreateTabConfig(CWnd* launcher, const std::string& mainPath, const std::string& tabFile)
{
    (void)launcher;
    (void)mainPath;
    (void)tabFile;
    return nullptr;
}
