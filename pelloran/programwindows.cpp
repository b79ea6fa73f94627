#include "pelloran/programwindows.h"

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

// The tab display configuration (CTabConfigDlg).
CWnd* CProgramWindows::CreateTabConfig(CWnd* launcher, const std::string& mainPath, const std::string& tabFile)
{
    (void)launcher;
    (void)mainPath;
    (void)tabFile;
    return nullptr;
}
