#pragma once
// The windows of the running program that the launcher asks for (ILauncherWindows): each subsystem's
// window is made here, where the whole program is known, so the launcher includes none of them. A Create
// that gives null means the window does not exist in the program (the launcher then opens nothing).
// CPelloranApp hands one to the launcher (CPelloranDlg::SetWindowMaker) in RunShell.
#include "pelloran/shell/launcherwindows.h"

class CProgramWindows : public ILauncherWindows {
public:
    CVSystem* CreateDeviceWindow(const DeviceWindowSetup& setup) override;
    ToolWindow CreateToolWindow(int tool, int address) override;
    CWnd* CreateToolSettings(CWnd* launcher, const std::string& mainPath) override;
    CWnd* CreateTabConfig(CWnd* launcher, const std::string& mainPath, const std::string& tabFile) override;
};
