#include "pelloran/programwindows.h"

#include "pelloran/pages/tabconfigdlg.h"

// The device window (CServerDlg).
CVSystem* CProgramWindows::CreateDeviceWindow(const DeviceWindowSetup& setup)
{
    (void)setup;
    return nullptr;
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
